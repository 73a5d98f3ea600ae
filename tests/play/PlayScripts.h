#ifndef KV_PLAY_SCRIPTS_H
#define KV_PLAY_SCRIPTS_H

// Whole games as a player plays them: for each stage, its keys (step, key,
// down or up; steps counted from 1 in each stage) and the step in which the
// stage ends. A stage holds only from the state the stages before it leave, in
// a fresh process: the hero's hurt countdown and the engine's generator are
// process-wide. Every stage lets go of its keys by its end.
//
// Level 3's bats come from the engine's generator, which gives the same
// sequence on every system, so one set of stages plays everywhere.
//
// Found by kv-solve through the game's own frames (see tools/solve_levels.cpp):
//   kv-solve --plan win --stage 1 --goals level,level,level,level --tries 3 --simplify 60
//   kv-solve --plan losses --stage 1 --goals mole,level,arrow,level,fall --tries 3 --simplify 60

#include "InputScript.h"

#include <vector>

namespace kvplay {

namespace keys {
constexpr kv::KeyCode Space = kv::KeyCode::Space;
constexpr kv::KeyCode A = kv::KeyCode::A;
constexpr kv::KeyCode D = kv::KeyCode::D;
constexpr kv::KeyCode P = kv::KeyCode::P;
constexpr Move Down = Move::Down;
constexpr Move Up = Move::Up;
} // namespace keys

// P on the start screen builds level 1 in step 1; P goes up in step 2.
inline const Stage START = {{{1, keys::P, keys::Down}, {2, keys::P, keys::Up}}, 2};

// Levels 1 to 4, each ending in the step in which the hero touches the
// checkpoint (the fourth touch wins).
inline const std::vector<Stage> WIN = [] {
    using namespace keys;
    std::vector<Stage> levelsOneAndTwo{
        // Level 1: up the ledges (30, 55), (50, 35), (15, 25) to the checkpoint at (10, 10).
        {{
             {1, A, Down},
             {75, A, Up},
             {75, Space, Down},
             {119, D, Down},
             {130, Space, Up},
             {130, A, Down},
             {135, A, Up},
             {155, D, Up},
             {156, Space, Down},
             {202, Space, Up},
             {202, D, Down},
             {226, D, Up},
             {227, A, Down},
             {227, Space, Down},
             {252, Space, Up},
             {284, A, Up},
             {284, Space, Down},
             {303, Space, Up},
         },
         316},
        // Level 2: onto the ledge (25, 63); a bat's knock lifts the hero to the checkpoint at (20, 10).
        {{
             {13, A, Down},
             {74, A, Up},
             {188, D, Down},
             {212, D, Up},
             {221, Space, Down},
             {276, Space, Up},
             {281, D, Down},
             {292, A, Down},
             {292, D, Up},
             {324, Space, Down},
             {364, Space, Up},
             {366, D, Down},
             {379, D, Up},
             {404, D, Down},
             {404, A, Up},
             {420, D, Up},
         },
         421},
    };
    std::vector<Stage> fromLevelThree{
        // Level 3: no ledges; three bats' knocks lift the hero to the checkpoint at (30, 10).
        {{
             {23, Space, Down},
             {28, A, Down},
             {28, Space, Up},
             {63, A, Up},
             {90, A, Down},
             {98, Space, Down},
             {110, A, Up},
             {137, D, Down},
             {140, Space, Up},
             {144, D, Up},
             {172, D, Down},
             {191, A, Down},
             {191, D, Up},
             {203, A, Up},
         },
         203},
        // Level 4: past the moles by the ledges (50, 65), (75, 50), (50, 35) to the checkpoint at (40, 10).
        {{
             {1, A, Down},       {96, Space, Down}, {96, A, Up},        {108, D, Down},     {132, Space, Up},
             {158, Space, Down}, {192, Space, Up},  {212, D, Up},       {216, Space, Down}, {216, A, Down},
             {237, Space, Up},   {242, A, Up},      {243, D, Down},     {260, D, Up},       {275, Space, Down},
             {309, Space, Up},   {309, A, Down},    {330, Space, Down}, {375, Space, Up},   {375, A, Up},
         },
         396},
    };
    levelsOneAndTwo.insert(levelsOneAndTwo.end(), fromLevelThree.begin(), fromLevelThree.end());
    return levelsOneAndTwo;
}();

// Every life lost a different way. Stages that lose a life end in the step in
// which the life goes; the others in the step that touches the checkpoint.
inline const std::vector<Stage> LOSSES = [] {
    using namespace keys;
    std::vector<Stage> levelsOneAndTwo{
        // Level 1: onto the end of the ledge (70, 65), into the mole pacing it.
        {{
             {1, D, Down},
             {17, Space, Down},
             {37, A, Down},
             {51, Space, Up},
             {72, A, Up},
             {77, D, Up},
         },
         80},
        // Level 1 climbed from where the hero comes back, (70, 70): ledges (30, 55), (50, 35), (15, 25).
        {{
             {1, A, Down},
             {66, D, Down},
             {66, Space, Down},
             {120, Space, Up},
             {120, D, Up},
             {148, Space, Down},
             {149, D, Down},
             {251, Space, Up},
             {251, A, Up},
             {274, D, Up},
             {275, Space, Down},
             {275, A, Down},
             {300, Space, Up},
             {332, A, Up},
             {332, Space, Down},
             {351, Space, Up},
         },
         364},
        // Level 2: a bat knocks the hero up within 50 cells of the skeleton, whose arrow strikes.
        {{
             {1, D, Down},
             {37, D, Up},
             {48, Space, Down},
             {97, Space, Up},
             {164, A, Down},
             {176, A, Up},
         },
         176},
        // Level 2 climbed from (70, 70): two bats' knocks, the ledges (50, 50) and (20, 25).
        {{
             {1, D, Down},
             {40, D, Up},
             {102, A, Down},
             {117, A, Up},
             {137, A, Down},
             {159, Space, Down},
             {160, A, Up},
             {176, Space, Up},
             {202, A, Down},
             {214, Space, Down},
             {264, Space, Up},
             {268, D, Down},
             {284, D, Up},
             {327, Space, Down},
             {327, A, Up},
             {345, Space, Up},
         },
         360},
    };
    std::vector<Stage> fromLevelThree{
        // Level 3: knocked up by two bats, over the right wall (its top at y = 4)
        // and out of the world's right side.
        {{
             {9, Space, Down},
             {62, Space, Up},
             {62, D, Down},
             {189, D, Up},
         },
         189},
    };
    levelsOneAndTwo.insert(levelsOneAndTwo.end(), fromLevelThree.begin(), fromLevelThree.end());
    return levelsOneAndTwo;
}();

} // namespace kvplay

#endif

#ifndef KV_INPUT_SCRIPT_H
#define KV_INPUT_SCRIPT_H

#include "EventKeyboard.h"

#include <functional>
#include <string>
#include <vector>

// A player's keys as a table: at step n (counted from 1, the first frame the
// script runs) the key goes down or up. The events of a step are queued just
// before that step's frame, so its input stage delivers them as it delivers
// window keys. Shared by the play tests and the level solver (kv-solve).
namespace kvplay {

enum class Move { Down, Up };

struct KeyEvent {
    int step;
    kv::KeyCode key;
    Move move;

    bool operator==(const KeyEvent &other) const
    {
        return step == other.step && key == other.key && move == other.move;
    }
};

using Script = std::vector<KeyEvent>;

/// One stretch of play: its keys, and the step at which it must end (the
/// level changed, the game was won, ...).
struct Stage {
    Script keys;
    int endStep;
};

/// Runs frames with the script's keys until done() holds after a frame or
/// maxSteps frames ran. Returns the number of frames run when done() held,
/// else -1. Events scheduled after the last frame run are not sent.
int play(const Script &script, int maxSteps, const std::function<bool()> &done);

/// Runs exactly steps frames with the script's keys.
void playSteps(const Script &script, int steps);

/// The keys held down after the whole script, in key order.
std::vector<kv::KeyCode> heldAfter(const Script &script);

/// The events of the script up to and including step, in order.
Script upTo(const Script &script, int step);

/// "12 D+ 30 D- ..." with + for down and - for up; and back. Parsing returns
/// false on a word it cannot read.
std::string toText(const Script &script);
bool fromText(const std::string &text, Script &script);

/// The script as C++ table rows: {12, D, Down}, ...
std::string toTable(const Script &script, const std::string &indent);

/// Short key names used by both formats: Space, A, D, P, Q (others by number).
std::string keyName(kv::KeyCode key);

// What a playthrough watches in the running game.

/// The level of the checkpoint in the world; 0 when there is none.
int checkpointLevel();

/// True when a win screen is in the world.
bool winShown();

/// What took a life in a frame, judged from where the hero stood before it:
/// falling out of the world (the hero at the edge of the boundary), a mole's
/// touch or an arrow (one next to the hero), or something else.
enum class Loss { Fall, Mole, Arrow, Other };
Loss lossAt(float heroX, float heroY);

} // namespace kvplay

#endif

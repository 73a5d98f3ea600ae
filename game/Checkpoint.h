#ifndef KAVRIN_CHECKPOINT_H
#define KAVRIN_CHECKPOINT_H

#include "Object.h"
#include "ObjectRef.h"

class Hero;

/// The goal of each level. The hero's touch moves it 10 cells right and
/// builds the next level; on level 4 it wins the game instead.
class Checkpoint : public kv::Object {
public:
    /// Makes the objects of a level, handing the hero to its skeletons.
    using LevelBuilder = void (*)(int level, Hero *hero);

    /// The hero is put back at each level's start, handed to every skeleton
    /// and moved by the win, while it lives. buildLevel makes each new level.
    Checkpoint(Hero *hero, LevelBuilder buildLevel);

    /// 1 for a collision, whoever took part; 0 for anything else.
    int handleEvent(const kv::Event *event) override;

    /// Takes every object of a level out of the world, keeping the permanent
    /// ones, and builds the next level.
    void nextLevel();

    /// Clears away everything but the hero and shows the win screen.
    void winGame();

    int getLevel() const;

    /// True for the types that stay in the world at a level change.
    static bool isKeptType(const std::string &type);

private:
    void clearLevel();

    int level = 1;
    kv::ObjectRef hero;
    LevelBuilder levelBuilder;
};

#endif

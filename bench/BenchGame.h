#ifndef KV_BENCH_GAME_H
#define KV_BENCH_GAME_H

#include <benchmark/benchmark.h>

/// Makes a scratch directory holding links to the run files (font, sprites,
/// sounds) the working directory, as the program expects them, once per
/// process; it is removed when the process ends. False when that fails.
bool enterRunFilesDir();

/// Enters the run files and loads the game's resources, once per process
/// (the log too, on the silent audio device). False when that fails.
bool loadGameOnce();

/// Builds a level (1 to 4) afresh, as the player would reach it: the start
/// screen, P, and a level change for each level after the first.
void reachLevel(int level);

/// Times whole game frames (step, input, update, draw, present) of a level
/// (1 to 4; 4 is the busiest) with the hero standing, the level rebuilt
/// untimed every few hundred frames so that it stays as a player finds it.
void runLevelFrames(benchmark::State &state, int level);

#endif

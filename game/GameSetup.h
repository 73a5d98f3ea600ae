#ifndef KAVRIN_GAME_SETUP_H
#define KAVRIN_GAME_SETUP_H

#include <string>

/// Where the game reads its run-time files and writes its log.
struct GameFolders {
    /// The sprites, sounds, music and font; empty for the working directory.
    std::string files;
    /// The log's folder; empty for the working directory.
    std::string log;
};

/// Finds the game's run-time files wherever the program was started from: in
/// the working directory when it holds them (a run folder of the build), else
/// beside the program (the build's run folder), else in the data folder of an
/// install, whose log then goes to the player's state folder, made if need
/// be. A log otherwise lies with the files. 0; or -1 when no folder holds the
/// files, with one line on the standard error stream naming those looked in.
[[nodiscard]] int findGameFolders(GameFolders &folders);

/// What the command line asks of a session: to record it, or to replay a
/// recording, in the window or without one.
struct SessionOptions {
    std::string recordFile;
    /// The most bytes the recording may take; 0 for no bound.
    unsigned long recordFileLimit = 0;
    std::string replayFile;
    bool headless = false;
};

/// The game's name in its recordings.
inline constexpr const char *GAME_NAME = "Kavrin";

/// Sets the world's boundary to the game's: corner (0, 0), 160 by 100 cells.
void setWorldBoundary();

/// Starts the game as the program does: the world boundary, the managers,
/// the log flushed at every message, and every resource loaded, all in the
/// given folders (by default the working directory), recording or replaying
/// as the options ask. 0; or -1 when the game manager could not start
/// (a recording to replay that does not fit, too), logged and with nothing loaded.
[[nodiscard]] int startUp(const GameFolders &folders = GameFolders(), const SessionOptions &session = SessionOptions());

/// Loads every sprite, sound and piece of music the game uses, by label.
void loadResources();

/// 0 when the game's window is open; otherwise -1, with a message on the
/// standard error stream. The engine runs on without a window, unseen.
[[nodiscard]] int checkWindowOpened();

/// 0 when every sprite the levels are built of has loaded; otherwise -1, with
/// one line on the standard error stream naming each missing sprite file.
[[nodiscard]] int checkEssentialSprites();

/// Puts the start screen into the world.
void populateWorld();

#endif

// The real program, end to end: started as a player starts it, typed on with
// real key events, judged by the pixels of its window, its console output and
// its log file.

#include "Color.h"
#include "GameScreens.h"
#include "ProgramRunner.h"
#include "TestSupport.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using kvtest::EXIT_TIMEOUT_MS;
using kvtest::expectShutDownLine;
using kvtest::ProgramRunner;
using kvtest::RunOptions;
using kvtest::SCREEN_TIMEOUT_MS;
using kvtest::Screenshot;
using kvtest::showsFirstLevel;
using kvtest::showsGameOver;
using kvtest::showsStartScreen;
using kvtest::WINDOW_TIMEOUT_MS;
// Two dozen frames at ~30 per second.
constexpr int TWO_DOZEN_FRAMES_MS = 800;

// The screenshot's colour lookups take the colour as its int value.
int colour(kv::Color c) { return static_cast<int>(c); }

/// Where the hero is: the middle of the only green on the screen.
bool heroAt(const Screenshot &shot, float &x)
{
    // Only x is wanted. centroid returns false when no green pixel shows, which the callers take
    // to mean no hero.
    float y = 0;
    return shot.centroid(shot.all(), colour(kv::Color::Green), x, y);
}

int occurrences(const std::string &text, const std::string &part)
{
    int n = 0;
    // The search goes on after the end of each match, so matches that overlap count once: "aa" is
    // found once in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

/// Messages the program only prints when a resource of its run directory is missing or bad.
void expectNoResourceErrors(const ProgramRunner &run)
{
    const std::string out = run.output();
    const std::string err = run.errors();
    // Each message is checked on both streams, because the program prints some errors to standard
    // output and some to standard error.
    for (const char *message : {"FAILED TO OPEN FILE", "Error:", "Unable"}) {
        EXPECT_EQ(std::string::npos, out.find(message)) << message;
        EXPECT_EQ(std::string::npos, err.find(message)) << message;
    }
}

/// A fresh working directory with every run-time file, and runs of the
/// program in it. A failed test prints the program's output and leaves its
/// last screenshot behind.
class ProgramTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Only a failed test with a run leaves a report. A parameterised test's name holds '/',
        // which would otherwise put a directory into the screenshot's path.
        if (!HasFailure() || !program)
            return;
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        kvtest::reportFailedRun(*program, "/tmp/kv-program-" + name + ".png");
    }

    /// Starts a run of the program in the working directory (by default the
    /// test's one); an earlier run still going is ended first.
    ProgramRunner &launch(RunOptions options = {}, const std::string &workDir = "")
    {
        // Resetting first ends the earlier run before the new one starts, so two runs never
        // overlap in one directory.
        program.reset();
        program = std::make_unique<ProgramRunner>(workDir.empty() ? dir.path() : workDir, std::move(options));
        // An EXPECT and not an ASSERT: a function that returns a value cannot hold an ASSERT.
        EXPECT_TRUE(program->start());
        return *program;
    }

    /// Starts the program and waits for its window.
    void launchWithWindow() { ASSERT_TRUE(launch().waitForWindow(WINDOW_TIMEOUT_MS)) << "no window"; }

    /// From the start screen into the first level.
    void playFromStartScreen() { kvtest::playFromStartScreen(*program); }

    /// Gives up with Q during play and waits for the game-over picture and the end.
    void giveUp() { kvtest::giveUp(*program); }

    // Each test gets a fresh working directory, and only the tests that call linkRunFiles put the
    // run-time files in it.
    kvtest::ScratchDir dir;
    std::unique_ptr<ProgramRunner> program;
};

/// Holds a key until the hero has moved the given number of pixels (negative:
/// to the left) from where it stood; its position then.
bool walk(ProgramRunner &run, unsigned long key, float from, float pixels, float &reached)
{
    // Once the key is down it is released even when the wait fails, because release is the left
    // operand of the && below and is always called. A key left held would leak into the next step.
    if (!run.press(key))
        return false;
    const bool moved = run.waitForScreen(
        [&](const Screenshot &shot) {
            // With pixels negative the hero must reach from + pixels or less. For example, from
            // 100 and -25 it must reach 75.
            return heroAt(shot, reached) && (pixels > 0 ? reached >= from + pixels : reached <= from + pixels);
        },
        SCREEN_TIMEOUT_MS);
    return run.release(key) && moved;
}

TEST_F(ProgramTest, PlaysFromStartScreenThroughFirstLevelToGameOver)
{
    dir.linkRunFiles();
    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    ASSERT_NO_FATAL_FAILURE(playFromStartScreen());
    ProgramRunner &run = *program;

    float start = 0, right = 0, left = 0;
    ASSERT_TRUE(run.waitForScreen([&](const Screenshot &shot) { return heroAt(shot, start); }, SCREEN_TIMEOUT_MS))
        << "no hero";
    // The walk left starts from where the walk right ended, so each key is judged on its own 25
    // pixels.
    EXPECT_TRUE(walk(run, XK_d, start, 25, right)) << "D did not move the hero right from x=" << start;
    EXPECT_TRUE(walk(run, XK_a, right, -25, left)) << "A did not move the hero left from x=" << right;

    ASSERT_NO_FATAL_FAILURE(giveUp());

    const std::string out = run.output();
    EXPECT_NE(std::string::npos, out.find("GameStarted")) << out;
    EXPECT_NE(std::string::npos, out.find("PRESSED")) << out;
    expectNoResourceErrors(run);

    const std::string log = dir.read("kavrin.log");
    // One run writes exactly one start line and one shutdown line to the log, in that order.
    EXPECT_EQ(1, occurrences(log, "LogManager started.\n")) << log;
    EXPECT_EQ(1, occurrences(log, "LogManager shutting down.\n")) << log;
    EXPECT_LT(log.find("LogManager started.\n"), log.find("LogManager shutting down.\n")) << log;
}

TEST_F(ProgramTest, QuitOnStartScreenEndsAtOnceAndEachRunAppendsToTheLog)
{
    dir.linkRunFiles();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("run " + std::to_string(round + 1));
        ASSERT_NO_FATAL_FAILURE(launchWithWindow());
        ASSERT_TRUE(program->waitForScreen(showsStartScreen, SCREEN_TIMEOUT_MS)) << "no start screen";
        ASSERT_TRUE(program->tap(XK_q));
        ASSERT_EQ(0, program->waitForExit(EXIT_TIMEOUT_MS));
        EXPECT_EQ(std::string::npos, program->output().find("PRESSED")) << "a level was built";
        expectNoResourceErrors(*program);
    }
    const std::string log = dir.read("kavrin.log");
    // The log is appended to and not rewritten, so two runs leave exactly two pairs of lines.
    EXPECT_EQ("LogManager started.\nLogManager shutting down.\nLogManager started.\nLogManager shutting down.\n", log);
}

/// A run directory with one file missing, and what the program says about it.
struct MissingFile {
    // The file that is removed from the run directory.
    const char *name;
    const char *message;
    bool onStandardError;
    bool drawsText; // false when the missing file is the font
};

// With this, a failing parameterised test prints the file's name and not the struct's bytes.
void PrintTo(const MissingFile &missing, std::ostream *out) { *out << missing.name; }

class ProgramWithoutFile : public ProgramTest, public ::testing::WithParamInterface<MissingFile> {};

TEST_P(ProgramWithoutFile, ReportsItAndStillPlays)
{
    const MissingFile missing = GetParam();
    dir.linkRunFiles();
    ASSERT_EQ(0, unlink((dir.path() + "/" + missing.name).c_str()));

    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    ProgramRunner &run = *program;
    // Without the font the start screen cannot be recognised on screen, so the level is reached
    // blind.
    if (missing.drawsText) {
        ASSERT_NO_FATAL_FAILURE(playFromStartScreen());
        ASSERT_NO_FATAL_FAILURE(giveUp());
    } else {
        // Nothing to see without a font. The hero logs every pointer move, so
        // a logged move shows that P has built the level before Q is sent.
        ASSERT_TRUE(run.tap(XK_p));
        int nudge = 0;
        ASSERT_TRUE(kvtest::waitUntil(
            [&] {
                // The pointer alternates between x 320 and 300, so every call is a real move the
                // hero can log.
                run.movePointer(300 + (++nudge % 2) * 20, 700);
                return dir.read("kavrin.log").find("MOUSE EVENT HAPPENED") != std::string::npos;
            },
            SCREEN_TIMEOUT_MS))
            << "no hero after P\n"
            << dir.read("kavrin.log");
        ASSERT_TRUE(run.tap(XK_q));
        EXPECT_EQ(0, run.waitForExit(EXIT_TIMEOUT_MS));
    }

    // The expected message is looked for on the stream the case names, while "PRESSED" and "Should
    // be deleted" always come on standard output.
    const std::string stream = missing.onStandardError ? run.errors() : run.output();
    EXPECT_NE(std::string::npos, stream.find(missing.message));
    EXPECT_NE(std::string::npos, run.output().find("PRESSED"));
    EXPECT_NE(std::string::npos, run.output().find("Should be deleted")) << "the hero never gave up";
}

INSTANTIATE_TEST_SUITE_P(
    MissingFiles, ProgramWithoutFile,
    ::testing::Values(MissingFile{"background.txt", "FAILED TO OPEN FILE", false, true},
                      MissingFile{"explosion-spr.txt", "Error: Unable to open file explosion-spr.txt\n", true, true},
                      MissingFile{"menu-music.wav", "Error: Could not load music from menu-music.wav", true, true},
                      MissingFile{"kv-font.ttf", "Error! Unable to load font 'kv-font.ttf'.", false, false}),
    [](const ::testing::TestParamInfo<MissingFile> &info) {
        std::string name;
        // Characters outside letters and digits become '_', so "background.txt" names the test
        // "background_txt".
        for (const char *c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

/// Puts a copy of the build's program into the folder, where it runs as from
/// a run folder of its own: a link would lead it back to the build's.
std::string copyProgramInto(const std::string &folder)
{
    const std::string copy = folder + "/kavrin";
    std::error_code error;
    // copy_file fails when the target already exists, so any earlier copy is removed first. The
    // error_code overloads do not throw, and an empty path tells the caller the copy failed.
    std::filesystem::remove(copy, error);
    std::filesystem::copy_file(kvtest::runDir() + "/kavrin", copy, error);
    return error ? "" : copy;
}

TEST_F(ProgramTest, StartedFromAnotherFolderReadsTheFilesBesideItAndLogsThere)
{
    dir.linkRunFiles();
    RunOptions options;
    options.program = copyProgramInto(dir.path());
    ASSERT_FALSE(options.program.empty());
    kvtest::ScratchDir elsewhere;

    ProgramRunner &run = launch(options, elsewhere.path());
    ASSERT_TRUE(run.waitForWindow(WINDOW_TIMEOUT_MS)) << "no window";
    ASSERT_TRUE(run.waitForScreen(showsStartScreen, SCREEN_TIMEOUT_MS)) << "no start screen";
    ASSERT_TRUE(run.tap(XK_q));
    EXPECT_EQ(0, run.waitForExit(EXIT_TIMEOUT_MS));

    expectNoResourceErrors(run);
    // The log lands beside the program, in dir, and not in the working directory.
    EXPECT_EQ("LogManager started.\nLogManager shutting down.\n", dir.read("kavrin.log"));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "the run left files where it was started";
}

TEST_F(ProgramTest, WithoutItsFilesAnywhereSaysWhereItLookedInOneLine)
{
    // No run files are linked, so dir holds only the copied program.
    RunOptions options;
    options.program = copyProgramInto(dir.path());
    ASSERT_FALSE(options.program.empty());
    kvtest::ScratchDir elsewhere;

    ProgramRunner &run = launch(options, elsewhere.path());
    EXPECT_EQ(1, run.waitForExit(EXIT_TIMEOUT_MS));
    const std::string looked = "Error: Kavrin cannot find its sprite, sound and font files in the working "
                               "directory, in "
                               + dir.path() + " or in ";
    const std::string ending = "; it ends here.\n";
    const std::string err = run.errors();
    // The message must start at position 0, end with the ending, and hold a single newline: one
    // line and nothing else on standard error.
    EXPECT_EQ(0u, err.find(looked)) << err;
    EXPECT_EQ(err.size() - ending.size(), err.find(ending)) << err;
    EXPECT_EQ(1, occurrences(err, "\n")) << err;
    EXPECT_EQ("", run.output());
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "a log was left where the program was started";
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/kavrin.log"));
}

TEST_F(ProgramTest, PlaysWithoutALogFile)
{
    dir.linkRunFiles();
    // Tests run as root, so a read-only directory would not stop the log:
    // a directory in its place does.
    ASSERT_EQ(0, mkdir((dir.path() + "/kavrin.log").c_str(), 0755));

    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    ASSERT_NO_FATAL_FAILURE(playFromStartScreen());
    ASSERT_NO_FATAL_FAILURE(giveUp());

    EXPECT_NE(std::string::npos, program->errors().find("Error opening log file, try again!\n"));
    EXPECT_NE(std::string::npos, program->errors().find("Log file is not open!\n"));
}

TEST_F(ProgramTest, EndsWithAMessageWhenNoWindowCanBeOpened)
{
    dir.linkRunFiles();
    RunOptions noDisplay;
    // One run has no DISPLAY at all, the other names a server that is not there. The trace tells
    // them apart by display.
    noDisplay.display = false;
    RunOptions noServer;
    noServer.environment = {"DISPLAY=:9876"};
    for (const RunOptions &options : {noDisplay, noServer}) {
        SCOPED_TRACE(options.display ? "DISPLAY names no server" : "DISPLAY unset");
        // The log is removed so each round's log holds only its own lines.
        std::remove((dir.path() + "/kavrin.log").c_str());
        ProgramRunner &run = launch(options);
        // Without a window there is no way to play or to quit: the program must not go on invisibly.
        EXPECT_EQ(1, run.waitForExit(EXIT_TIMEOUT_MS));
        EXPECT_NE(std::string::npos, run.output().find("Error! Unable to allocate renderwindow\n"));
        EXPECT_NE(std::string::npos, run.errors().find("Error: Kavrin cannot open its window"));
        EXPECT_EQ(std::string::npos, run.output().find("GameStarted"));
        EXPECT_EQ("LogManager started.\nLogManager shutting down.\n", dir.read("kavrin.log"));
    }
}

TEST_F(ProgramTest, MissingEssentialSpritesAreAllNamedAndTheGameDoesNotStart)
{
    dir.linkRunFiles();
    for (const char *name : {"checkpoint.txt", "ground.txt"})
        ASSERT_EQ(0, unlink((dir.path() + "/" + name).c_str()));
    ProgramRunner &run = launch();
    EXPECT_EQ(1, run.waitForExit(EXIT_TIMEOUT_MS));
    EXPECT_NE(std::string::npos,
              run.errors().find("Error: Kavrin cannot be played without the sprite file checkpoint.txt\n"));
    EXPECT_NE(std::string::npos,
              run.errors().find("Error: Kavrin cannot be played without the sprite file ground.txt\n"));
    // ledge.txt is still there, so it must not be named: only the files that are missing are
    // reported.
    EXPECT_EQ(std::string::npos, run.errors().find("ledge.txt"));
    EXPECT_EQ(std::string::npos, run.output().find("GameStarted"));
    expectShutDownLine(dir.read("kavrin.log"));
}

TEST_F(ProgramTest, HangUpEndsTheGameLikeAnInterrupt)
{
    dir.linkRunFiles();
    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    ASSERT_TRUE(program->waitForScreen(showsStartScreen, SCREEN_TIMEOUT_MS)) << "no start screen";
    ASSERT_TRUE(program->signal(SIGHUP));
    EXPECT_EQ(0, program->waitForExit(EXIT_TIMEOUT_MS));
    EXPECT_EQ("LogManager started.\nLogManager shutting down.\n", dir.read("kavrin.log"));
}

TEST_F(ProgramTest, AKilledRunStillLeavesTheLogsFirstLineOnDisk)
{
    dir.linkRunFiles();
    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    ASSERT_TRUE(program->waitForScreen(showsStartScreen, SCREEN_TIMEOUT_MS)) << "no start screen";
    ASSERT_TRUE(program->signal(SIGKILL));
    // The runner reports a death by signal as 128 plus the signal's number. The start line is on
    // disk even though nothing after it ran.
    EXPECT_EQ(128 + SIGKILL, program->waitForExit(EXIT_TIMEOUT_MS));
    EXPECT_EQ("LogManager started.\n", dir.read("kavrin.log"));
}

TEST_F(ProgramTest, LosingTheXServerEndsWithAMessageAndTheShutDownLine)
{
    dir.linkRunFiles();
    kvtest::PrivateXServer server;
    const std::string display = server.start();
    ASSERT_FALSE(display.empty()) << "no Xvfb";
    RunOptions own;
    own.environment = {"DISPLAY=" + display};
    ProgramRunner &run = launch(own);
    // Sprites load once the window is open, and their lines are flushed at once.
    ASSERT_TRUE(run.waitForOutput("OPEN FILE\n", WINDOW_TIMEOUT_MS)) << run.describe();

    // Stopping the private server breaks the program's connection to X while it runs.
    server.stop();
    EXPECT_EQ(1, run.waitForExit(EXIT_TIMEOUT_MS));
    EXPECT_NE(std::string::npos, run.errors().find("Error! Lost the connection to the X display; the game ends.\n"));
    const std::string log = dir.read("kavrin.log");
    EXPECT_NE(std::string::npos, log.find("Lost the connection to the X display.\n")) << log;
    expectShutDownLine(log);
}

TEST_F(ProgramTest, AWindowDestroyedFromOutsideEndsTheGameWithAMessageAndTheShutDownLine)
{
    dir.linkRunFiles();
    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    ASSERT_TRUE(program->waitForScreen(showsStartScreen, SCREEN_TIMEOUT_MS)) << "no start screen";

    ASSERT_TRUE(program->destroyWindow());
    EXPECT_EQ(1, program->waitForExit(EXIT_TIMEOUT_MS));
    const std::string errors = program->errors();
    EXPECT_NE(std::string::npos, errors.find("Error! The game's window was closed from outside; the game ends.\n"))
        << errors;
    // This is the text Xlib's default handler prints before it exits on its own, which would skip
    // the game's message and its shutdown line.
    EXPECT_EQ(std::string::npos, errors.find("X Error of failed request")) << "Xlib's own exit";
    const std::string log = dir.read("kavrin.log");
    EXPECT_NE(std::string::npos, log.find("The game's window was closed from outside.\n")) << log;
    expectShutDownLine(log);
}

TEST_F(ProgramTest, AStandardOutputNobodyReadsDoesNotEndTheGame)
{
    dir.linkRunFiles();
    RunOptions closedPipe;
    // Standard output goes into a pipe whose reading end is closed, so every write to it fails.
    closedPipe.outputToClosedPipe = true;
    ASSERT_TRUE(launch(closedPipe).waitForWindow(WINDOW_TIMEOUT_MS)) << "no window";
    ASSERT_NO_FATAL_FAILURE(playFromStartScreen());
    ASSERT_NO_FATAL_FAILURE(giveUp());
    const std::string log = dir.read("kavrin.log");
    EXPECT_EQ(1, occurrences(log, "LogManager started.\n")) << log;
    expectShutDownLine(log);
}

TEST_F(ProgramTest, AStopRequestedBeforeMainStillLeavesTheLogsFirstAndLastLines)
{
    dir.linkRunFiles();
    RunOptions early;
    early.signalBeforeMain = SIGTERM;
    ProgramRunner &run = launch(early);
    EXPECT_EQ(0, run.waitForExit(EXIT_TIMEOUT_MS));
    EXPECT_EQ("LogManager started.\nLogManager shutting down.\n", dir.read("kavrin.log"));
}

/// The log's lines that hold the text.
std::vector<std::string> linesWith(const std::string &log, const std::string &text)
{
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < log.size()) {
        // The last line may have no newline: find then gives npos, and min turns that into the end
        // of the log. A trailing newline adds no empty line.
        const std::size_t end = std::min(log.find('\n', start), log.size());
        const std::string line = log.substr(start, end - start);
        if (line.find(text) != std::string::npos)
            found.push_back(line);
        start = end + 1;
    }
    return found;
}

TEST_F(ProgramTest, EveryFileThatFailsToLoadIsNamedInTheLog)
{
    dir.linkRunFiles();
    const char *const missing[] = {"background.txt", "jump-sound.wav", "menu-music.wav", "kv-font.ttf"};
    for (const char *name : missing)
        ASSERT_EQ(0, unlink((dir.path() + "/" + name).c_str())) << name;
    const char *const unreadable = "saucer-spr.txt";
    ASSERT_EQ(0, unlink((dir.path() + "/" + unreadable).c_str()));
    // "0\n" declares zero frames, which the loader refuses, so the file is there but cannot be
    // read as a sprite.
    dir.write(unreadable, "0\n");

    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    // Without a font nothing shows, but the start screen still hears Q once the loop runs.
    ASSERT_TRUE(program->tap(XK_q));
    EXPECT_EQ(0, program->waitForExit(EXIT_TIMEOUT_MS));

    const std::string log = dir.read("kavrin.log");
    for (const char *name : missing)
        EXPECT_EQ(1u, linesWith(log, name).size()) << name << " in\n" << log;
    EXPECT_EQ(std::vector<std::string>{"Error: Invalid frame count in file saucer-spr.txt"}, linesWith(log, unreadable))
        << log;
    expectShutDownLine(log);
}

TEST_F(ProgramTest, ALogThatCannotBeWrittenIsReportedOnce)
{
    dir.linkRunFiles();
    // Every write to /dev/full fails with "No space left on device", and the program must report
    // that once and not for each line.
    ASSERT_EQ(0, symlink("/dev/full", (dir.path() + "/kavrin.log").c_str()));
    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    ASSERT_NO_FATAL_FAILURE(playFromStartScreen());
    ASSERT_NO_FATAL_FAILURE(giveUp());
    EXPECT_EQ(1,
              occurrences(program->errors(), "Error: Unable to write log file kavrin.log: No space left on device\n"))
        << program->errors();
}

TEST_F(ProgramTest, InterruptDuringPlayShutsDownCleanly)
{
    dir.linkRunFiles();
    ASSERT_NO_FATAL_FAILURE(launchWithWindow());
    ASSERT_NO_FATAL_FAILURE(playFromStartScreen());
    ProgramRunner &run = *program;

    ASSERT_TRUE(run.interrupt());
    EXPECT_EQ(0, run.waitForExit(EXIT_TIMEOUT_MS));
    expectShutDownLine(dir.read("kavrin.log"));
}

TEST_F(ProgramTest, WithoutAnAudioDeviceItSaysSoOnceAndPlaysSilently)
{
    dir.linkRunFiles();
    const std::string noDevice = "Warning: No audio device: sounds and music stay silent.\n";
    RunOptions noAudio;
    // OpenAL Soft (SFML 2) is told of no driver; miniaudio (SFML 3) finds no sound
    // server, and no sound card is there to fall back on.
    noAudio.environment = {"ALSOFT_DRIVERS=no-such-driver", "PULSE_SERVER=unix:/nonexistent/kv-no-audio"};
    ASSERT_TRUE(launch(noAudio).waitForWindow(WINDOW_TIMEOUT_MS)) << "no window";
    ASSERT_NO_FATAL_FAILURE(playFromStartScreen());
    ASSERT_NO_FATAL_FAILURE(giveUp());
    // Besides the one line, only what the GL driver has SFML say of the window.
    std::string errors = program->errors();
    const std::string driverLine = "Setting vertical sync not supported\n";
    // Only the first copy of the driver line is removed, so a second one would still fail the
    // comparison.
    if (const std::size_t at = errors.find(driverLine); at != std::string::npos)
        errors.erase(at, driverLine.size());
    EXPECT_EQ(noDevice, errors);
    const std::string log = dir.read("kavrin.log");
    EXPECT_EQ(1, occurrences(log, noDevice));
    EXPECT_EQ(std::string::npos, log.find("Unable")) << "every sound and music loaded, silent";
}

TEST_F(ProgramTest, AHeadlessRunIsToldAsAskedForAndAnUnreadableOneIsRefused)
{
    dir.linkRunFiles();
    struct Case {
        const char *value;
        const char *message; // null: the window opens
    };
    const char *const ASKED = "Error: Kavrin cannot open its window: KV_HEADLESS keeps it off the window system";
    // The value is read without regard to case ("No", "TRUE"). Anything outside the six accepted
    // words ends the run, naming the value and the words it accepts.
    const Case cases[] = {
        {"false", nullptr},
        {"No", nullptr},
        {"1", ASKED},
        {"TRUE", ASKED},
        {"maybe", "Error: KV_HEADLESS is 'maybe': it takes 1, true or yes, or 0, false or no.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        RunOptions options;
        options.environment = {std::string("KV_HEADLESS=") + c.value};
        ProgramRunner &run = launch(options);
        if (!c.message) {
            EXPECT_TRUE(run.waitForWindow(WINDOW_TIMEOUT_MS)) << "no window";
            continue;
        }
        EXPECT_EQ(1, run.waitForExit(EXIT_TIMEOUT_MS));
        EXPECT_NE(std::string::npos, run.errors().find(c.message)) << run.errors();
        // A refused headless run must not blame DISPLAY, which has nothing to do with why the
        // window stays shut.
        EXPECT_EQ(std::string::npos, run.errors().find("DISPLAY")) << run.errors();
    }
}

} // namespace

// A whole game recorded as it is played, then replayed by the real program
// without a window: every frame must come out as recorded, and a recording
// with one key changed must be caught at the first frame it changes.
#include "GameHarness.h"
#include "InputScript.h"
#include "PlayScripts.h"

#include "GameManager.h"
#include "RecordingFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/wait.h>
#endif

using namespace kvtest;
using namespace kvplay;

namespace {

const char RECORDING[] = "won.kvrec";

/// The program's exit status and the last line it wrote.
struct Outcome {
    int status = -1;
    std::string lastLine;
    std::string output;
};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int exitStatusOf(int raw)
{
#ifdef _WIN32
    return raw;
#else
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}

/// A path as the system's shell takes it: quoted where it holds a space.
std::string forShell(std::string path)
{
#ifdef _WIN32
    // A build made on Linux and run under Wine knows its run folder by its
    // Linux path, which Wine's shell finds on the drive that maps the root.
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char &ch : path)
        if (ch == '/')
            ch = '\\';
#endif
    return path.find(' ') == std::string::npos ? path : '"' + path + '"';
}

/// Runs the program in dir (the working directory) as a player would:
/// kavrin --replay FILE --headless.
Outcome replayWithProgram(const ScratchDir &dir, const std::string &recording)
{
    const std::string output = dir.path() + "/replay-output.txt";
    // Unquoted where it can be, the program first: cmd /c and Wine's cmd
    // treat a command that starts with a quote each their own way.
    const std::string command = forShell(runDir() + "/kavrin") + " --replay " + forShell(dir.path() + "/" + recording)
                                + " --headless > " + forShell(output) + " 2>&1";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = exitStatusOf(raw);
    outcome.output = readFile(output);
    std::istringstream lines(outcome.output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            outcome.lastLine = line;
    }
    return outcome;
}

/// Plays the start screen and the four levels with the win's keys, as
/// WinTest does, recording every frame into dir's RECORDING; then the win
/// screen until the game ends. The frames run.
int recordWholeGameWon(const ScratchDir &dir)
{
    SessionOptions session;
    session.recordFile = dir.path() + "/" + RECORDING;
    GameHarness game(session);
    game.populate();
    playSteps(START.keys, START.endStep);
    int frames = START.endStep;
    for (const Stage &stage : WIN) {
        playSteps(stage.keys, stage.endStep);
        frames += stage.endStep;
    }
    frames += game.frameUntil([] { return kv::GameManager::instance().isFinished(); }, 1000);
    EXPECT_TRUE(winShown() || kv::GameManager::instance().isFinished());
    game.stop();
    return frames;
}

#ifdef KV_CROSS_SYSTEM_RECORDING
/// A recording kept from an earlier run must not stand for one that failed.
void forgetKeptRecording()
{
    std::error_code ignored;
    std::filesystem::remove(KV_CROSS_SYSTEM_RECORDING, ignored);
    std::filesystem::remove(KV_CROSS_SYSTEM_RECORDING ".line", ignored);
}

/// Keeps a recording that replayed with every frame matched, and the line its
/// replay ended with, where the Windows build's tests replay it under Wine.
void leaveForOtherSystems(const std::string &recording, const std::string &lastLine)
{
    const std::filesystem::path kept = KV_CROSS_SYSTEM_RECORDING;
    std::error_code fault;
    std::filesystem::create_directories(kept.parent_path(), fault);
    std::filesystem::copy_file(recording, kept, std::filesystem::copy_options::overwrite_existing, fault);
    ASSERT_FALSE(fault) << "cannot keep the recording at " << kept << ": " << fault.message();
    std::ofstream(kept.string() + ".line", std::ios::binary) << lastLine << '\n';
}
#endif

} // namespace

TEST(Replay, AWholeGameWonReplaysWithoutAWindowWithEveryFrameMatched)
{
#ifdef KV_CROSS_SYSTEM_RECORDING
    forgetKeptRecording();
#endif
    ScratchDir dir;
    dir.linkRunFiles();
    const int frames = recordWholeGameWon(dir);
    ASSERT_TRUE(kv::GameManager::instance().isFinished()) << "the win screen ends the game";

    const Outcome outcome = replayWithProgram(dir, RECORDING);
    EXPECT_EQ(outcome.lastLine, "replay: " + std::to_string(frames) + " frames, all matched") << outcome.output;
    EXPECT_EQ(outcome.status, 0);
#ifdef KV_CROSS_SYSTEM_RECORDING
    if (!HasFailure())
        leaveForOtherSystems(dir.path() + "/" + RECORDING, outcome.lastLine);
#endif
}

TEST(Replay, OneKeyChangedIsCaughtAtTheFrameItChanges)
{
    ScratchDir dir;
    dir.linkRunFiles();
    (void)recordWholeGameWon(dir);
    kv::Recording recording;
    std::string why;
    ASSERT_EQ(kv::decodeRecording(readFile(dir.path() + "/" + RECORDING), recording, why), 0) << why;

    // Level 1's first key, A down in its first step, becomes D down: the hero
    // takes the walk up at its next step, and goes right instead of left.
    const int changedFrame = START.endStep + 1;
    const int firstDifferentFrame = changedFrame + 1;
    kv::RecordedFrame &frame = recording.frames[changedFrame - 1];
    ASSERT_EQ(frame.inputs.size(), 1u);
    ASSERT_EQ(frame.inputs[0].key, static_cast<int>(kv::KeyCode::A));
    frame.inputs[0].key = static_cast<int>(kv::KeyCode::D);
    std::string bytes;
    kv::encodeHeader(recording.header, bytes);
    for (const kv::RecordedFrame &each : recording.frames)
        kv::encodeFrame(each, bytes);
    kv::encodeEnd(static_cast<std::uint32_t>(recording.frames.size()), kv::crc32(0, bytes.data(), bytes.size()), bytes);
    dir.write("changed.kvrec", bytes);

    const Outcome outcome = replayWithProgram(dir, "changed.kvrec");
    EXPECT_EQ(outcome.lastLine.rfind(
                  "replay: frame " + std::to_string(firstDifferentFrame) + " differs: the world's objects", 0),
              0u)
        << outcome.output;
    EXPECT_NE(outcome.status, 0);
}

// Recordings: what a recorded frame keeps, and the recordings a replay refuses,
// each with the one line that says why.

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GameManager.h"
#include "InputManager.h"
#include "Random.h"
#include "RecordingFormat.h"
#include "RecordingSession.h"
#include "TestSupport.h"
#include "Version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kv::GameManager;

/// A well-formed recording of three frames made by a game with these settings.
std::string wholeRecording(const kv::Settings &settings, const std::string &gameName = "",
                           const std::string &engineVersion = kv::VERSION)
{
    // Builds the bytes in the order a recorder writes them: the header, three frames, then the
    // end, whose checksum is crc32 over every byte before it.
    kv::RecordingHeader header;
    header.engineVersion = engineVersion;
    // An empty gameName argument means the settings' own name, so only a case that passes a name
    // makes the header disagree with the game.
    header.gameName = gameName.empty() ? settings.gameName : gameName;
    header.settings = kv::RecordingSession::settingsText(settings);
    std::string bytes;
    kv::encodeHeader(header, bytes);
    for (int i = 0; i < 3; ++i) {
        kv::RecordedFrame frame;
        // Only the first frame carries the generator's state; each frame holds one press of the A
        // key.
        frame.setsGenerator = i == 0;
        kv::RecordedInput key;
        key.key = static_cast<int>(kv::KeyCode::A);
        key.action = static_cast<int>(kv::KeyAction::Pressed);
        frame.inputs.push_back(key);
        kv::encodeFrame(frame, bytes);
    }
    // The frame count and the checksum are what let a reader tell a whole recording from a cut or
    // changed one.
    kv::encodeEnd(3, kv::crc32(0, bytes.data(), bytes.size()), bytes);
    return bytes;
}

// One way a recording is refused: the test's name, how its bytes are made, and the start of the
// reason the replay must give.
struct Refusal {
    const char *name;
    /// The file's bytes, from a whole recording of a game with default settings.
    std::string (*bytes)(const std::string &whole);
    // Matched as a prefix of the status's reason, so text after it, such as a byte offset or a
    // version, is not checked.
    const char *reason;
};

// Default settings except a 20 ms frame time, the difference that WithOtherSettings expects to be
// named.
kv::Settings otherSettings()
{
    kv::Settings settings;
    settings.frameTimeMs = 20;
    return settings;
}

// Lambdas without captures convert to the bytes function pointer; cases that ignore whole build
// their own file. Dropping the last 9 bytes leaves all three frames and no end, so the reason
// names frame 3; dropping 10 more cuts into the last frame, leaving frame 2 as the last whole one.
const Refusal REFUSALS[] = {
    {"NotARecording", [](const std::string &) { return std::string("level 1, then left"); }, "not a kv recording"},
    {"Empty", [](const std::string &) { return std::string(); }, "the recording is cut short before its first frame"},
    {"CutInTheHeader", [](const std::string &whole) { return whole.substr(0, 12); },
     "the recording is cut short before its first frame"},
    {"CutInTheSecondFrame", [](const std::string &whole) { return whole.substr(0, whole.size() - 9 - 10); },
     "the recording is cut short after frame 2"},
    {"WithoutItsEnd", [](const std::string &whole) { return whole.substr(0, whole.size() - 9); },
     "the recording is cut short after frame 3"},
    {"AByteChanged",
     [](const std::string &whole) {
         std::string bytes = whole;
         // A flipped bit 20 bytes from the end still leaves frames that decode, so the refusal
         // comes from the checksum in the end.
         bytes[bytes.size() - 20] ^= 0x10;
         return bytes;
     },
     "the recording is damaged (its checksum does not match)"},
    {"AFrameTagDamaged",
     [](const std::string &whole) {
         std::string bytes = whole;
         // The first 'F' found from offset 40 on is taken as a frame's tag; replacing it must be
         // refused with the byte where decoding stopped.
         bytes[bytes.find('F', 40)] = 'X';
         return bytes;
     },
     "the recording is damaged at byte"},
    {"FromANewerKv",
     [](const std::string &whole) {
         std::string bytes = whole;
         // Byte 8 holds the format number, as the expected reason's "format 2" shows; this reader
         // takes formats up to 1.
         bytes[8] = 2;
         return bytes;
     },
     "made by a newer kv (recording format 2, this one reads up to 1)"},
    {"FromAnotherGame", [](const std::string &) { return wholeRecording(kv::Settings(), "Bricks"); },
     "made by another game (\"Bricks\", this is \"kv game\")"},
    {"FromAnotherKv", [](const std::string &) { return wholeRecording(kv::Settings(), "", "0.9.0"); },
     "made with kv 0.9.0, this is kv "},
    {"WithOtherSettings", [](const std::string &) { return wholeRecording(otherSettings()); },
     "made with other settings (frame time 20 ms"},
};

class RefusedRecording : public ::testing::TestWithParam<Refusal> {};

} // namespace

TEST_P(RefusedRecording, StartsNothingAndSaysWhyInOneLine)
{
    // Headless and without a window, so only the recording can make the start fail.
    kvtest::runWithoutWindow();
    kvtest::ScratchDir dir;
    dir.write("game.kvrec", GetParam().bytes(wholeRecording(kv::Settings())));
    kv::Settings settings;
    settings.replayFile = dir.path() + "/game.kvrec";
    settings.headless = true;
    int started = 0;
    // Stderr is captured to check that the refusal is told in exactly one line, the status's
    // summary.
    const kvtest::Captured out = kvtest::capture([&] { started = GameManager::instance().start(settings); });
    EXPECT_EQ(started, -1);
    EXPECT_FALSE(GameManager::instance().isStarted());
    const kv::ReplayStatus &status = GameManager::instance().getReplayStatus();
    EXPECT_EQ(status.state, kv::ReplayStatus::State::Refused);
    EXPECT_EQ(status.reason.rfind(GetParam().reason, 0), 0u) << status.reason;
    EXPECT_EQ(out.err, status.summary() + "\n");
    EXPECT_EQ(status.summary().rfind("replay: refused: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Recording, RefusedRecording, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

TEST(Recording, AMissingFileIsRefusedByName)
{
    kv::Settings settings;
    settings.replayFile = "no-such-recording.kvrec";
    const kvtest::Captured out = kvtest::capture([&] { EXPECT_EQ(GameManager::instance().start(settings), -1); });
    // The line starts with the file name as given; what follows the colon and space is not
    // checked.
    EXPECT_EQ(out.err.rfind("replay: refused: cannot read no-such-recording.kvrec: ", 0), 0u) << out.err;
}

// Keys and the mouse arrive through the input stage and are kept frame by
// frame; the generator's state goes in with the first frame and again
// whenever something drew from it or seeded it between frames.
TEST(Recording, KeepsEachFramesInputAndTheGeneratorWhereItWasSet)
{
    kvtest::runWithoutWindow();
    kvtest::ScratchDir dir;
    kv::Settings settings;
    settings.recordFile = dir.path() + "/session.kvrec";
    ASSERT_EQ(GameManager::instance().start(settings), 0);
    kv::InputManager &input = kv::InputManager::instance();
    GameManager &game = GameManager::instance();
    input.injectKey(kv::KeyCode::Space, kv::KeyAction::Pressed);
    input.injectMouse(kv::MouseAction::Moved, kv::Vector(350, 768));
    // The Space press and the mouse move injected before it both land in this first frame, in the
    // order given.
    game.runFrame();
    (void)kv::rand();
    // The draw between frames changes the shared generator, so this second frame records its state
    // though it has no input.
    game.runFrame();
    // Seeding with 7 before the third frame must be recorded as the state a fresh Random(7) has.
    kv::srand(7);
    input.injectKey(kv::KeyCode::Space, kv::KeyAction::Released);
    game.runFrame();
    // Once stopped, the file must decode as a whole recording, end included.
    game.stop();

    kv::Recording recording;
    std::string why;
    ASSERT_EQ(kv::decodeRecording(dir.read("session.kvrec"), recording, why), 0) << why;
    EXPECT_EQ(recording.header.gameName, "kv game");
    EXPECT_EQ(recording.header.engineVersion, kv::VERSION);
    ASSERT_EQ(recording.frames.size(), 3u);
    const auto &first = recording.frames[0].inputs;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, kv::RecordedInput::Kind::Key);
    EXPECT_EQ(first[0].key, static_cast<int>(kv::KeyCode::Space));
    EXPECT_EQ(first[0].action, static_cast<int>(kv::KeyAction::Pressed));
    EXPECT_EQ(first[1].kind, kv::RecordedInput::Kind::Mouse);
    EXPECT_EQ(first[1].action, static_cast<int>(kv::MouseAction::Moved));
    EXPECT_EQ(first[1].x, 350.0f);
    EXPECT_EQ(first[1].y, 768.0f);
    EXPECT_TRUE(recording.frames[1].inputs.empty());
    EXPECT_EQ(recording.frames[2].inputs.size(), 1u);

    EXPECT_TRUE(recording.frames[0].setsGenerator);
    EXPECT_EQ(recording.frames[0].generator, kv::Random().getState());
    EXPECT_TRUE(recording.frames[1].setsGenerator) << "drawn from between frames";
    EXPECT_TRUE(recording.frames[2].setsGenerator);
    EXPECT_EQ(recording.frames[2].generator, kv::Random(7).getState());
}

// At its bound a recording ends as a whole one, of the frames that fitted.
TEST(Recording, ABoundedRecordingEndsWholeAtItsBound)
{
    kvtest::runWithoutWindow();
    kvtest::ScratchDir dir;
    kv::Settings settings;
    settings.recordFile = dir.path() + "/bounded.kvrec";
    settings.recordFileLimit = 400; // the header, the first frame with the generator's state, and a few more
    ASSERT_EQ(GameManager::instance().start(settings), 0);
    for (int i = 0; i < 100; ++i)
        GameManager::instance().runFrame();
    GameManager::instance().stop();

    const std::string bytes = dir.read("bounded.kvrec");
    // The file stays within the bound and still decodes without a reason, so its end was written.
    EXPECT_LE(bytes.size(), settings.recordFileLimit);
    kv::Recording recording;
    std::string why;
    ASSERT_EQ(kv::decodeRecording(bytes, recording, why), 0) << why;
    EXPECT_GT(recording.frames.size(), 1u);
    EXPECT_LT(recording.frames.size(), 100u);
}

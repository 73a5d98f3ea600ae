// The command line that records or replays a game: its words are taken into
// the settings and out of argv, the game's own arguments left in order; a
// wrong one is refused in one line, nothing taken.
#include "ReplayArguments.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ArgumentCase {
    const char *name;
    std::vector<std::string> words; // after the program's name
    std::string recordFile, replayFile;
    bool headless;
    std::vector<std::string> left; // the game's own, after the program's name
    std::string refusal;           // empty when taken
};

const ArgumentCase CASES[] = {
    {"None", {}, "", "", false, {}, ""},
    {"OnlyTheGamesOwn", {"200", "3"}, "", "", false, {"200", "3"}, ""},
    {"Record", {"--record", "a.kvrec", "200"}, "a.kvrec", "", false, {"200"}, ""},
    {"HeadlessReplayAmongTheGamesOwn",
     {"200", "--headless", "--replay", "b.kvrec", "3"},
     "",
     "b.kvrec",
     true,
     {"200", "3"},
     ""},
    {"RecordWithoutFile", {"200", "--record"}, "", "", false, {}, "game: --record needs a file name\n"},
    {"HeadlessWithoutReplay",
     {"--headless", "--record", "a.kvrec"},
     "",
     "",
     false,
     {},
     "game: --headless is for replays: give --replay FILE\n"},
};

// Test names and failures show a case by its name.
void PrintTo(const ArgumentCase &c, std::ostream *out) { *out << c.name; }

class ReplayArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ReplayArguments, AreTakenIntoTheSettingsAndOutOfArgv)
{
    const ArgumentCase &c = GetParam();
    std::vector<std::string> words = {"/usr/games/game"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::vector<char *> given = argv;
    int argc = static_cast<int>(words.size());

    kv::Settings settings;
    settings.gameName = "game";
    int taken = 0;
    const kvtest::Captured out = kvtest::capture([&] { taken = kv::takeReplayArguments(argc, argv.data(), settings); });

    EXPECT_EQ(out.err, c.refusal);
    if (!c.refusal.empty()) {
        EXPECT_EQ(taken, -1);
        EXPECT_EQ(argc, static_cast<int>(words.size()));
        EXPECT_EQ(argv, given);
        EXPECT_TRUE(settings.recordFile.empty() && settings.replayFile.empty() && !settings.headless);
        return;
    }
    ASSERT_EQ(taken, 0);
    EXPECT_EQ(settings.recordFile, c.recordFile);
    EXPECT_EQ(settings.replayFile, c.replayFile);
    EXPECT_EQ(settings.headless, c.headless);
    EXPECT_EQ(settings.gameName, "game") << "nothing else changes";
    ASSERT_EQ(argc, static_cast<int>(c.left.size()) + 1);
    EXPECT_STREQ(argv[0], "/usr/games/game");
    for (int i = 1; i < argc; ++i)
        EXPECT_EQ(argv[i], c.left[i - 1]);
    EXPECT_EQ(argv[argc], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Command, ReplayArguments, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ArgumentCase> &info) { return info.param.name; });

} // namespace

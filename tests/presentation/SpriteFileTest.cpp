// Sprite files read from disk: what loads, what fails and what each failure says.

#include "Frame.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

using kv::ResourceManager;
using kvtest::Captured;

namespace {

const std::string GOOD = "2\n3\n2\n4\ngreen\nabc\ndef\nghi\njkl\n";

struct LoadResult {
    int result;
    Captured output;
};

std::string logContent()
{
    std::ifstream in(kv::LOG_FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Loads a sprite; whatever the load says on the standard error stream must
/// reach the log too, word for word.
LoadResult load(const std::string &file, const std::string &label)
{
    LoadResult loaded{0, {}};
    const std::size_t logged = logContent().size();
    loaded.output = kvtest::capture([&] { loaded.result = ResourceManager::instance().loadSprite(file, label); });
    EXPECT_EQ(loaded.output.err, logContent().substr(logged)) << "the log's lines of loading " << file;
    return loaded;
}

class SpriteFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, kv::LogManager::instance().start());
        kv::LogManager::instance().setAutoFlush(true);
    }
    void TearDown() override
    {
        ResourceManager::instance().stop();
        kv::LogManager::instance().stop();
    }
    kvtest::ScratchDir scratch;
};

} // namespace

TEST_F(SpriteFileTest, LoadsAWellFormedFile)
{
    scratch.write("two.txt", GOOD);
    const LoadResult loaded = load("two.txt", "two");
    EXPECT_EQ(0, loaded.result);
    EXPECT_EQ("OPEN FILE\n", loaded.output.out);
    EXPECT_EQ("", loaded.output.err);

    const kv::Sprite *sprite = ResourceManager::instance().getSprite("two");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(2, sprite->getFrameCount());
    EXPECT_EQ(3, sprite->getWidth());
    EXPECT_EQ(2, sprite->getHeight());
    EXPECT_EQ(4, sprite->getSlowdown());
    EXPECT_EQ(kv::Color::Green, sprite->getColor());
    EXPECT_EQ("two", sprite->getLabel());
    EXPECT_EQ("abcdef", sprite->getFrame(0).getCharacters());
    EXPECT_EQ("ghijkl", sprite->getFrame(1).getCharacters());
    EXPECT_EQ(3, sprite->getFrame(1).getWidth());
    EXPECT_EQ(2, sprite->getFrame(1).getHeight());
}

TEST_F(SpriteFileTest, LineEndsAndWhatMayFollowTheLastRow)
{
    struct Case {
        const char *name;
        std::string content;
        bool loads;
        const char *error = "";
    };
    const char *const EXTRA = "Error: Lines after the last frame in file sprite.txt\n";
    const char *const MALFORMED = "Error: Missing or malformed frame rows in file sprite.txt\n";
    const Case cases[] = {
        {"Windows line ends", "2\r\n3\r\n2\r\n4\r\ngreen\r\nabc\r\ndef\r\nghi\r\njkl\r\n", true},
        {"no line feed after the last row", "2\n3\n2\n4\ngreen\nabc\ndef\nghi\njkl", true},
        {"Windows line ends, none after the last row", "2\r\n3\r\n2\r\n4\r\ngreen\r\nabc\r\ndef\r\nghi\r\njkl", true},
        {"an empty line after the last row", GOOD + "\n", false, EXTRA},
        {"an empty Windows line after the last row", GOOD + "\r\n", false, EXTRA},
        {"another row after the last", GOOD + "mno\n", false, EXTRA},
        {"a carriage return ending the file keeps its place in the row", "2\n3\n2\n4\ngreen\nabc\ndef\nghi\njkl\r",
         false, MALFORMED},
        {"spaces are characters", "1\n3\n1\n0\nwhite\n   \n", true},
        {"a carriage return inside a row is a character", "1\n3\n1\n0\nwhite\na\rc\n", true},
    };
    int count = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scratch.write("sprite.txt", c.content);
        const LoadResult loaded = load("sprite.txt", c.name);
        EXPECT_EQ(c.loads ? 0 : -1, loaded.result);
        EXPECT_EQ("OPEN FILE\n", loaded.output.out);
        EXPECT_EQ(c.error, loaded.output.err);
        count += c.loads ? 1 : 0;
        EXPECT_EQ(count, ResourceManager::instance().getSpriteCount());
        const kv::Sprite *sprite = ResourceManager::instance().getSprite(c.name);
        ASSERT_EQ(c.loads, sprite != nullptr);
        if (c.loads && sprite->getFrameCount() == 2) {
            EXPECT_EQ("abcdef", sprite->getFrame(0).getCharacters());
            EXPECT_EQ("ghijkl", sprite->getFrame(1).getCharacters());
            EXPECT_EQ(4, sprite->getSlowdown());
        }
    }
}

TEST_F(SpriteFileTest, HeaderFailuresNameTheLineOnStandardError)
{
    struct Case {
        const char *name;
        std::string content;
        const char *message; // null: the file loads
    };
    const char *frameCount = "Error: Invalid frame count in file ";
    const char *width = "Error: Invalid width in file ";
    const char *height = "Error: Invalid height in file ";
    const char *slowdown = "Error: Invalid slowdown value in file ";
    const char *missingColor = "Error: Missing color value in file ";
    const char *color = "Error: Invalid color in file ";
    const Case cases[] = {
        {"empty file", "", frameCount},
        {"frame count 0", "0\n1\n1\n0\nred\nx\n", frameCount},
        {"frame count -1", "-1\n1\n1\n0\nred\nx\n", frameCount},
        {"frame count a word", "three\n1\n1\n0\nred\nx\n", frameCount},
        {"frame count then a word", "1 frame\n1\n1\n0\nred\nx\n", nullptr},
        {"frame count after spaces and a sign", "  +1\n1\n1\n0\nred\nx\n", nullptr},
        {"width 0", "1\n0\n1\n0\nred\nx\n", width},
        {"width missing", "1\n", width},
        {"height 0", "1\n1\n0\n0\nred\nx\n", height},
        {"height missing", "1\n1\n", height},
        {"slowdown 0", "1\n1\n1\n0\nred\nx\n", nullptr},
        {"slowdown -1", "1\n1\n1\n-1\nred\nx\n", slowdown},
        {"slowdown missing", "1\n1\n1\n", slowdown},
        {"only four lines", "1\n1\n1\n0\n", missingColor},
        {"colour with a capital", "1\n1\n1\n0\nRed\nx\n", color},
        {"colour with a trailing space", "1\n1\n1\n0\nred \nx\n", color},
        {"colour empty", "1\n1\n1\n0\n\nx\n", color},
        {"colour unknown", "1\n1\n1\n0\norange\nx\n", color},
        {"frame count below int", "-99999999999\n1\n1\n0\nred\nx\n", frameCount},
        {"width below int", "1\n-99999999999\n1\n0\nred\nx\n", width},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".txt";
        scratch.write(file, c.content);
        const int before = ResourceManager::instance().getSpriteCount();
        const LoadResult loaded = load(file, c.name);
        EXPECT_EQ("OPEN FILE\n", loaded.output.out);
        if (c.message) {
            EXPECT_EQ(-1, loaded.result);
            EXPECT_EQ(std::string(c.message) + file + "\n", loaded.output.err);
            EXPECT_EQ(before, ResourceManager::instance().getSpriteCount());
            EXPECT_EQ(nullptr, ResourceManager::instance().getSprite(c.name));
        } else {
            EXPECT_EQ(0, loaded.result);
            EXPECT_EQ("", loaded.output.err);
        }
    }
    const kv::Sprite *colours = nullptr;
    const std::pair<const char *, kv::Color> names[] = {
        {"black", kv::Color::Black},   {"red", kv::Color::Red},     {"green", kv::Color::Green},
        {"yellow", kv::Color::Yellow}, {"blue", kv::Color::Blue},   {"magenta", kv::Color::Magenta},
        {"cyan", kv::Color::Cyan},     {"white", kv::Color::White},
    };
    for (const auto &[name, value] : names) {
        scratch.write("colour.txt", std::string("1\n1\n1\n0\n") + name + "\nx\n");
        ASSERT_EQ(0, load("colour.txt", name).result) << name;
        colours = ResourceManager::instance().getSprite(name);
        ASSERT_NE(nullptr, colours);
        EXPECT_EQ(value, colours->getColor()) << name;
    }
}

TEST_F(SpriteFileTest, BadRowsFailNamingTheFile)
{
    const std::pair<const char *, std::string> cases[] = {
        {"row one short", "1\n3\n2\n0\nred\nabc\nde\n"},
        {"row one long", "1\n3\n2\n0\nred\nabc\ndefg\n"},
        {"rows missing", "2\n3\n2\n0\nred\nabc\ndef\nghi\n"},
        {"no rows at all", "1\n3\n2\n0\nred\n"},
        {"a long row makes up for a missing one", "1\n3\n2\n0\nred\nabcdefg\n"},
    };
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name);
        scratch.write("rows.txt", content);
        const LoadResult loaded = load("rows.txt", name);
        EXPECT_EQ(-1, loaded.result);
        EXPECT_EQ("OPEN FILE\n", loaded.output.out);
        EXPECT_EQ("Error: Missing or malformed frame rows in file rows.txt\n", loaded.output.err);
        EXPECT_EQ(0, ResourceManager::instance().getSpriteCount());
    }
    scratch.write("extra.txt", "1\n1\n1\n0\nred\nx\n\n");
    const LoadResult extra = load("extra.txt", "extra");
    EXPECT_EQ(-1, extra.result);
    EXPECT_EQ("Error: Lines after the last frame in file extra.txt\n", extra.output.err);
}

TEST_F(SpriteFileTest, GiantHeadersAreRefusedWithoutTakingMemory)
{
    // Each header promises far more than the file holds, or more than any
    // sprite may have; nothing may be allocated for the promise, and numbers
    // beyond int must not overflow.
    std::string manyRows;
    for (int i = 0; i < 1000; ++i)
        manyRows += "x\n";
    const char *const TOO_LARGE = "Error: Sprite too large in file giant.txt\n";
    const char *const TOO_SHORT = "Error: Missing or malformed frame rows in file giant.txt\n";
    const std::tuple<const char *, std::string, const char *> cases[] = {
        {"frame count 2000000000", "2000000000\n1\n1\n0\nred\n" + manyRows, TOO_LARGE},
        {"width 2000000000", "1\n2000000000\n1\n0\nred\nx\n", TOO_LARGE},
        {"height 2000000000", "1\n1\n2000000000\n0\nred\n" + manyRows, TOO_LARGE},
        {"frame count 99999999999", "99999999999\n1\n1\n0\nred\n" + manyRows, TOO_LARGE},
        {"width 99999999999", "1\n99999999999\n1\n0\nred\nx\n", TOO_LARGE},
        {"height 99999999999", "1\n1\n99999999999\n0\nred\n" + manyRows, TOO_LARGE},
        {"all three 2000000000", "2000000000\n2000000000\n2000000000\n0\nred\nx\n", TOO_LARGE},
        {"one cell over the ceiling", "33554433\n1\n1\n0\nred\n" + manyRows, TOO_LARGE},
        {"at the ceiling, with a file far too short", "1\n4096\n8192\n0\nred\n" + manyRows, TOO_SHORT},
        {"one byte short", "2\n1\n1\n0\nred\nx\n", TOO_SHORT},
    };
    const long before = kvtest::peakMemoryKb();
    if (before < 0)
        GTEST_SKIP() << "the system does not tell a process its peak memory";
    for (const auto &[name, content, message] : cases) {
        SCOPED_TRACE(name);
        scratch.write("giant.txt", content);
        const LoadResult loaded = load("giant.txt", name);
        EXPECT_EQ(-1, loaded.result);
        EXPECT_EQ("OPEN FILE\n", loaded.output.out);
        EXPECT_EQ(message, loaded.output.err);
        EXPECT_EQ(0, ResourceManager::instance().getSpriteCount());
    }
    EXPECT_LT(kvtest::peakMemoryKb() - before, 16 * 1024) << "kilobytes taken while loading";

    scratch.write("slow.txt", "1\n1\n1\n99999999999\nred\nx\n");
    EXPECT_EQ(0, load("slow.txt", "slow").result) << "a slowdown beyond int is still not below 0";
    EXPECT_GT(ResourceManager::instance().getSprite("slow")->getSlowdown(), 0);
}

TEST_F(SpriteFileTest, ManySmallFramesTakeMemoryOfTheFileSize)
{
    // Four million one-cell frames: 8 MB of file. Kept one allocation per
    // frame they took some 40 bytes each, twice over while the table grew.
    constexpr int FRAMES = 4000000;
    std::string content = std::to_string(FRAMES) + "\n1\n1\n0\nred\n";
    content.reserve(content.size() + 2 * FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        content += static_cast<char>('a' + i % 26);
        content += '\n';
    }
    scratch.write("many.txt", content);
    content = std::string();

    const long before = kvtest::peakMemoryKb();
    if (before < 0)
        GTEST_SKIP() << "the system does not tell a process its peak memory";
    ASSERT_EQ(0, load("many.txt", "many").result);
    const long taken = kvtest::peakMemoryKb() - before;
    EXPECT_LT(taken, 3 * 8 * 1024) << "kilobytes taken for an 8 MB file";

    const kv::Sprite *sprite = ResourceManager::instance().getSprite("many");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(FRAMES, sprite->getFrameCount());
    EXPECT_EQ("a", sprite->getFrame(0).getCharacters());
    EXPECT_EQ("b", sprite->getFrame(27).getCharacters());
    EXPECT_EQ(std::string(1, static_cast<char>('a' + (FRAMES - 1) % 26)), sprite->getFrame(FRAMES - 1).getCharacters());
}

TEST_F(SpriteFileTest, MissingFileSaysSoWithoutALineEndAndNamesItOnStandardError)
{
    const LoadResult loaded = load("no-such-file.txt", "none");
    EXPECT_EQ(-1, loaded.result);
    EXPECT_EQ("FAILED TO OPEN FILE", loaded.output.out);
    EXPECT_EQ("Error: Unable to open file no-such-file.txt\n", loaded.output.err);
    EXPECT_EQ(0, ResourceManager::instance().getSpriteCount());
}

TEST_F(SpriteFileTest, WithoutALogAFailedLoadSaysOnlyItsOneLine)
{
    // A tool or a game that loads sprites before starting the log.
    kvtest::capture([] { kv::LogManager::instance().stop(); });
    scratch.write("zero.txt", "0\n1\n1\n0\nred\nx\n");
    scratch.write("short.txt", "1\n3\n2\n0\nred\nabc\n");
    const std::pair<const char *, const char *> cases[] = {
        {"no-such-file.txt", "Error: Unable to open file no-such-file.txt\n"},
        {"zero.txt", "Error: Invalid frame count in file zero.txt\n"},
        {"short.txt", "Error: Missing or malformed frame rows in file short.txt\n"},
    };
    for (const auto &[file, line] : cases) {
        SCOPED_TRACE(file);
        int result = 0;
        const Captured output = kvtest::capture([&] { result = ResourceManager::instance().loadSprite(file, file); });
        EXPECT_EQ(-1, result);
        EXPECT_EQ(line, output.err);
    }
    ASSERT_EQ(0, kv::LogManager::instance().start()) << "for the fixture's stop";
}

TEST_F(SpriteFileTest, FiveHundredSpritesFillTheTable)
{
    scratch.write("dot.txt", "1\n1\n1\n0\nred\n.\n");
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(0, load("dot.txt", "dot" + std::to_string(i)).result) << i;
    EXPECT_EQ(500, ResourceManager::instance().getSpriteCount());

    // The 501st is refused before the file is even opened: a missing file says only that the table is full.
    const LoadResult refused = load("no-such-file.txt", "dot500");
    EXPECT_EQ(-1, refused.result);
    EXPECT_EQ("", refused.output.out);
    EXPECT_EQ("Error: Sprite table full, not loading file no-such-file.txt\n", refused.output.err);
    EXPECT_EQ(500, ResourceManager::instance().getSpriteCount());
    EXPECT_NE(nullptr, ResourceManager::instance().getSprite("dot499"));
    EXPECT_EQ(nullptr, ResourceManager::instance().getSprite("dot500"));
}

TEST_F(SpriteFileTest, LookupsByLabel)
{
    scratch.write("red.txt", "1\n1\n1\n0\nred\nr\n");
    scratch.write("blue.txt", "1\n1\n1\n0\nblue\nb\n");
    ResourceManager &resources = ResourceManager::instance();
    EXPECT_EQ(nullptr, resources.getSprite(""));
    ASSERT_EQ(0, load("red.txt", "same").result);
    ASSERT_EQ(0, load("blue.txt", "same").result);
    ASSERT_NE(nullptr, resources.getSprite("same"));
    EXPECT_EQ(kv::Color::Red, resources.getSprite("same")->getColor()) << "the first loaded wins";
    EXPECT_EQ(nullptr, resources.getSprite("Same"));
    EXPECT_EQ(nullptr, resources.getSprite("same "));
    EXPECT_EQ(nullptr, resources.getSprite("never loaded"));
    EXPECT_EQ(nullptr, resources.getSprite(""));
    ASSERT_EQ(0, load("blue.txt", "").result);
    ASSERT_NE(nullptr, resources.getSprite(""));
    EXPECT_EQ(kv::Color::Blue, resources.getSprite("")->getColor());
}

TEST_F(SpriteFileTest, StartAndStopEmptyTheTable)
{
    scratch.write("dot.txt", "1\n1\n1\n0\nred\n.\n");
    ResourceManager &resources = ResourceManager::instance();
    ASSERT_EQ(0, load("dot.txt", "a").result);
    ASSERT_EQ(0, load("dot.txt", "b").result);
    EXPECT_EQ(0, resources.start());
    EXPECT_TRUE(resources.isStarted());
    EXPECT_EQ(0, resources.getSpriteCount());
    EXPECT_EQ(nullptr, resources.getSprite("a"));
    ASSERT_EQ(0, load("dot.txt", "c").result);
    resources.stop();
    EXPECT_FALSE(resources.isStarted());
    EXPECT_EQ(0, resources.getSpriteCount());
    EXPECT_EQ(nullptr, resources.getSprite("c"));
}

TEST(SpriteTest, KeepsAtMostItsFrameCount)
{
    kv::Sprite sprite(2);
    EXPECT_EQ(0, sprite.getFrameCount());
    EXPECT_EQ(kv::Color::White, sprite.getColor());
    EXPECT_EQ(0, sprite.getSlowdown());
    EXPECT_EQ("", sprite.getLabel());
    for (const char *characters : {"a", "b", "c"})
        sprite.addFrame(kv::Frame(1, 1, characters));
    EXPECT_EQ(2, sprite.getFrameCount());
    EXPECT_EQ("b", sprite.getFrame(1).getCharacters());
    EXPECT_EQ("", sprite.getFrame(2).getCharacters());
    EXPECT_EQ(0, sprite.getFrame(-1).getWidth());

    const kv::Frame empty;
    EXPECT_EQ(0, empty.getWidth());
    EXPECT_EQ(0, empty.getHeight());
    EXPECT_EQ("", empty.getCharacters());
}

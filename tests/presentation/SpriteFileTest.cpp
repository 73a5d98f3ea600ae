// Sprite files read from disk, plain and many-coloured: what loads, what fails and what each failure says.

#include "Frame.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>

using kv::ConsoleCell;
using kv::ResourceManager;
using kv::Rgb;
using kvtest::Captured;

namespace {

// Writes sprite files into a scratch directory, loads them through the ResourceManager singleton,
// and checks the result code, the captured output and what the sprite table then holds via
// getSprite and getSpriteCount. Every fixture load goes through load(), which also requires each
// byte the load writes to standard error to appear at the end of the log file. For that reason
// SetUp starts the log with auto-flush before any load, and TearDown stops both singletons so each
// test begins with an empty table. A plain file is five header lines (frame count, width, height,
// slowdown, colour name) followed by height rows of width bytes per frame, as GOOD shows for two 3
// × 2 frames. A file whose first line is exactly the mark is many-coloured, with keyword headers,
// a palette and optional per-frame layers, and its errors carry a line number.
const std::string GOOD = "2\n3\n2\n4\ngreen\nabc\ndef\nghi\njkl\n";

// Bundles what one load produced: result is loadSprite's return, which these tests expect to be 0
// on success and -1 on failure, and output is what was written to standard output and standard
// error during that call.
struct LoadResult {
    int result;
    Captured output;
};

// Returns the whole log file as bytes; binary mode keeps the byte count equal to the file's size,
// so load() can cut off exactly the part written before a load.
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
    // Only the log's new tail is compared. For example, if the log holds 120 bytes before the load
    // and the load appends one 40-byte error line, substr(120) is that line alone.
    const std::size_t logged = logContent().size();
    loaded.output = kvtest::capture([&] { loaded.result = ResourceManager::instance().loadSprite(file, label); });
    // For a load that succeeds, err is empty, so this also requires that a clean load adds nothing
    // to the log; the "OPEN FILE" line on standard output is never expected there.
    EXPECT_EQ(loaded.output.err, logContent().substr(logged)) << "the log's lines of loading " << file;
    return loaded;
}

/// Two frames of 3 × 2: box drawing and blocks, a colour layer of named and
/// arbitrary colours, a background layer with "no background", and a second
/// frame with no layers at all.
const std::string TWO_FRAMES = "kv-sprite colours\n"
                               "frames 2\n"
                               "width 3\n"
                               "height 2\n"
                               "slowdown 4\n"
                               "colour #12ab9F\n"
                               "palette\n"
                               "r red\n"
                               "o #ff8000\n"
                               "# #010203\n"
                               ". none\n"
                               "frame\n"
                               "╔═╗\n"
                               "█▒ \n"
                               "colours\n"
                               "ro#\n"
                               " r.\n"
                               "background\n"
                               "..o\n"
                               "#  \n"
                               "frame\n"
                               "abc\n"
                               "déf\n";

// Replaces only the first occurrence. If the pattern is absent, a failure is recorded and the text
// comes back unchanged, so a case built on a stale pattern still fails the test rather than
// passing quietly.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Turns every line feed, including the last one, into a carriage return and line feed, so the
// result has the same lines as the input in Windows form.
std::string withWindowsLineEnds(const std::string &text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

class SpriteFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log must be running and flushing on every write before any load, because load()
        // reads the log file back straight after each call.
        ASSERT_EQ(0, kv::LogManager::instance().start());
        kv::LogManager::instance().setAutoFlush(true);
    }
    void TearDown() override
    {
        // Both managers are process-wide singletons, so stopping them here is what lets later
        // tests expect a sprite count of 0 and labels that are free again.
        ResourceManager::instance().stop();
        kv::LogManager::instance().stop();
    }
    /// Writes the file, then loads it as load() does.
    LoadResult writeAndLoad(const std::string &file, const std::string &content, const std::string &label)
    {
        scratch.write(file, content);
        return load(file, label);
    }

    // Tests pass bare names such as "two.txt" to loadSprite for files written here, and the same
    // name may be rewritten between loads.
    kvtest::ScratchDir scratch;
};

} // namespace

// The frame's characters are its rows joined without line ends, "abc" then "def". Standard output
// says "OPEN FILE" even when nothing goes wrong.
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
    // error defaults to the empty string, so cases that load leave it out and still expect nothing
    // on standard error.
    struct Case {
        const char *name;
        std::string content;
        bool loads;
        const char *error = "";
    };
    const char *const EXTRA = "Error: Lines after the last frame in file sprite.txt\n";
    const char *const MALFORMED = "Error: Missing or malformed frame rows in file sprite.txt\n";
    // A carriage return directly before a line feed is dropped as part of the line end, but
    // anywhere else it is a byte of the row. So "jkl\r" at the end of the file is four bytes for a
    // width of 3 and fails, while "a\rc" is exactly three bytes and loads.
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
    // Counts the sprites loaded so far, because the table is not emptied between cases of one
    // test. After the three loading cases it is 3, and it stays 3 through the four failing ones.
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
        // ASSERT rather than EXPECT, so a missing sprite ends the case before the dereference
        // below; labels are case names and so are unique.
        ASSERT_EQ(c.loads, sprite != nullptr);
        // Only the two-frame cases are checked for content; the single-frame cases about spaces
        // and carriage returns only have to load.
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
    // Numbers are read as a leading integer: "  +1" and "1 frame" both count as 1. Slowdown 0 is
    // allowed, but -1 is not. Colour names must match exactly in lower case, with no trailing
    // space. A value below the range of int is rejected, not wrapped.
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
        // Each case gets its own file named after it, such as "empty file.txt", and the expected
        // message carries that name.
        const std::string file = std::string(c.name) + ".txt";
        scratch.write(file, c.content);
        // Taken per case, because the cases that load add to the table as the loop runs.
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
    // Every colour name the plain header accepts, with the value each must map to; the same file
    // is rewritten for each, under a distinct label.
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
    // Rows are checked one line at a time against the width, not as a byte total. "abcdefg" holds
    // more than the 6 bytes two rows of 3 need, yet it still fails, as do a second frame with only
    // one row and a header with no rows at all.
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
        // Stays 0 because no case here loads and the fixture began with an empty table.
        EXPECT_EQ(0, ResourceManager::instance().getSpriteCount());
    }
    // A single empty line after the last row counts as an extra line, not as a harmless end of
    // file.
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
    // 1000 one-byte rows, 2000 bytes in all. Files with a huge frame count or height still hold
    // many rows, yet they must fail on size, before any rows are read.
    for (int i = 0; i < 1000; ++i)
        manyRows += "x\n";
    const char *const TOO_LARGE = "Error: Sprite too large in file giant.txt\n";
    const char *const TOO_SHORT = "Error: Missing or malformed frame rows in file giant.txt\n";
    // The ceiling here is 33554432 cells, counting frames × width × height. 1 × 4096 × 8192 is
    // exactly that, so it passes the size check and only fails when the rows run out, while
    // 33554433 one-cell frames is one over and is refused as too large.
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
    // Peak resident memory in kilobytes; a negative value means the platform cannot report it, and
    // then the test is skipped before any case runs.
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
    // The peak is a high-water mark, so this bounds the largest moment across all ten cases
    // together at under 16 MB; reserving room for 2000000000 cells would go far past it.
    EXPECT_LT(kvtest::peakMemoryKb() - before, 16 * 1024) << "kilobytes taken while loading";

    scratch.write("slow.txt", "1\n1\n1\n99999999999\nred\nx\n");
    // A slowdown past the range of int still loads, and only its sign is checked; the lookup below
    // takes the sprite's existence as given by that success.
    EXPECT_EQ(0, load("slow.txt", "slow").result) << "a slowdown beyond int is still not below 0";
    EXPECT_GT(ResourceManager::instance().getSprite("slow")->getSlowdown(), 0);
}

TEST_F(SpriteFileTest, ManySmallFramesTakeMemoryOfTheFileSize)
{
    // Four million one-cell frames: 8 MB of file. Kept one allocation per
    // frame they took some 40 bytes each, twice over while the table grew.
    constexpr int FRAMES = 4000000;
    std::string content = std::to_string(FRAMES) + "\n1\n1\n0\nred\n";
    // Two bytes per frame, a letter and a line feed, so the test's own 8 MB string is built
    // without growing again.
    content.reserve(content.size() + 2 * FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        content += static_cast<char>('a' + i % 26);
        content += '\n';
    }
    scratch.write("many.txt", content);
    // Drops the test's 8 MB copy once it is on disk, so it does not sit in memory alongside what
    // the load allocates.
    content = std::string();

    const long before = kvtest::peakMemoryKb();
    if (before < 0)
        GTEST_SKIP() << "the system does not tell a process its peak memory";
    ASSERT_EQ(0, load("many.txt", "many").result);
    const long taken = kvtest::peakMemoryKb() - before;
    // 3 × 8 × 1024 kilobytes, three times the size of the file.
    EXPECT_LT(taken, 3 * 8 * 1024) << "kilobytes taken for an 8 MB file";

    const kv::Sprite *sprite = ResourceManager::instance().getSprite("many");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(FRAMES, sprite->getFrameCount());
    EXPECT_EQ("a", sprite->getFrame(0).getCharacters());
    // Letters cycle every 26 frames, so frame 27 is 27 % 26 = 1, that is 'b', and the last frame,
    // 3999999, is 3999999 % 26 = 3, that is 'd'.
    EXPECT_EQ("b", sprite->getFrame(27).getCharacters());
    EXPECT_EQ(std::string(1, static_cast<char>('a' + (FRAMES - 1) % 26)), sprite->getFrame(FRAMES - 1).getCharacters());
}

TEST_F(SpriteFileTest, MissingFileSaysSoWithoutALineEndAndNamesItOnStandardError)
{
    // Standard output gets a bare "FAILED TO OPEN FILE" with no line feed, while the error line
    // goes to standard error and, through load(), to the log as well.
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
        // Called directly instead of through load(), since there is no log to compare the error
        // against.
        const Captured output = kvtest::capture([&] { result = ResourceManager::instance().loadSprite(file, file); });
        EXPECT_EQ(-1, result);
        EXPECT_EQ(line, output.err);
    }
    ASSERT_EQ(0, kv::LogManager::instance().start()) << "for the fixture's stop";
}

TEST_F(SpriteFileTest, FiveHundredSpritesFillTheTable)
{
    scratch.write("dot.txt", "1\n1\n1\n0\nred\n.\n");
    // ASSERT so that the first refused load stops the test and reports its index.
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(0, load("dot.txt", "dot" + std::to_string(i)).result) << i;
    EXPECT_EQ(500, ResourceManager::instance().getSpriteCount());

    // The 501st is refused before the file is even opened: a missing file says only that the table is full.
    const LoadResult refused = load("no-such-file.txt", "dot500");
    EXPECT_EQ(-1, refused.result);
    // Nothing on standard output, because the table is checked before any file is opened.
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
    // An empty label finds nothing while no sprite has that label; below, an empty label becomes
    // valid once a sprite is loaded under it.
    EXPECT_EQ(nullptr, resources.getSprite(""));
    ASSERT_EQ(0, load("red.txt", "same").result);
    // Loading under a label already taken still returns 0, but lookups keep finding the first
    // sprite.
    ASSERT_EQ(0, load("blue.txt", "same").result);
    ASSERT_NE(nullptr, resources.getSprite("same"));
    EXPECT_EQ(kv::Color::Red, resources.getSprite("same")->getColor()) << "the first loaded wins";
    // Labels match exactly, so case and a trailing space both matter.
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
    // start() on a manager that already holds sprites returns 0, empties the table and leaves it
    // usable for further loads.
    EXPECT_EQ(0, resources.start());
    EXPECT_TRUE(resources.isStarted());
    EXPECT_EQ(0, resources.getSpriteCount());
    EXPECT_EQ(nullptr, resources.getSprite("a"));
    ASSERT_EQ(0, load("dot.txt", "c").result);
    // stop() empties the table as well; this is what TearDown relies on between tests.
    resources.stop();
    EXPECT_FALSE(resources.isStarted());
    EXPECT_EQ(0, resources.getSpriteCount());
    EXPECT_EQ(nullptr, resources.getSprite("c"));
}

TEST(SpriteTest, KeepsAtMostItsFrameCount)
{
    // The constructor's argument caps the number of frames; a new sprite is white, with slowdown
    // 0, an empty label and no frames.
    kv::Sprite sprite(2);
    EXPECT_EQ(0, sprite.getFrameCount());
    EXPECT_EQ(kv::Color::White, sprite.getColor());
    EXPECT_EQ(0, sprite.getSlowdown());
    EXPECT_EQ("", sprite.getLabel());
    for (const char *characters : {"a", "b", "c"})
        sprite.addFrame(kv::Frame(1, 1, characters));
    EXPECT_EQ(2, sprite.getFrameCount());
    EXPECT_EQ("b", sprite.getFrame(1).getCharacters());
    // Indexes outside the frames, 2 past the end or -1 before the start, give an empty frame with
    // width 0 and no characters instead of failing.
    EXPECT_EQ("", sprite.getFrame(2).getCharacters());
    EXPECT_EQ(0, sprite.getFrame(-1).getWidth());

    const kv::Frame empty;
    EXPECT_EQ(0, empty.getWidth());
    EXPECT_EQ(0, empty.getHeight());
    EXPECT_EQ("", empty.getCharacters());
}

TEST_F(SpriteFileTest, ManyColouredCellsHaveTheirGlyphsAndColours)
{
    const LoadResult loaded = writeAndLoad("two.txt", TWO_FRAMES, "two");
    ASSERT_EQ(0, loaded.result) << loaded.output.err;
    EXPECT_EQ("OPEN FILE\n", loaded.output.out);
    EXPECT_EQ("", loaded.output.err);

    const kv::Sprite *sprite = ResourceManager::instance().getSprite("two");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(2, sprite->getFrameCount());
    EXPECT_EQ(3, sprite->getWidth());
    EXPECT_EQ(2, sprite->getHeight());
    EXPECT_EQ(4, sprite->getSlowdown());
    // The header colour #12ab9F is not one of the named colours, so getColor reports White, while
    // the cells use its exact value.
    EXPECT_EQ(kv::Color::White, sprite->getColor()) << "a colour of no name";

    const Rgb black(0, 0, 0);
    const Rgb teal(0x12, 0xab, 0x9f);
    const Rgb red(255, 0, 0);
    const Rgb orange(255, 0x80, 0);
    const Rgb odd(1, 2, 3);
    const kv::Frame first = sprite->getFrame(0);
    ASSERT_TRUE(first.hasColours());
    // Traced from TWO_FRAMES. In the colours layer, 'r', 'o' and '#' give red, orange and 1,2,3; a
    // space gives the header's teal, and '.' (none) gives no foreground. In the background layer,
    // '.' gives no background, 'o' gives orange, '#' gives 1,2,3, and a space gives opaque black.
    const std::vector<ConsoleCell> expected = {
        {U'╔', red, Rgb::none()}, {U'═', orange, Rgb::none()}, {U'╗', odd, orange},
        {U'█', teal, odd},        {U'▒', red, black},          {U' ', Rgb::none(), black},
    };
    EXPECT_EQ(expected, first.getCells());
    EXPECT_EQ(U'╗', first.getGlyph(2, 0));
    EXPECT_EQ(odd, first.getForeground(2, 0));
    EXPECT_EQ(orange, first.getBackground(2, 0));
    EXPECT_TRUE(first.getBackground(0, 0).isNone());
    // The glyphs are encoded back to UTF-8: five three-byte box and block glyphs plus one space
    // make 16 bytes for 6 cells.
    EXPECT_EQ("╔═╗█▒ ", first.getCharacters()) << "the glyphs in UTF-8";
    // getCell takes the column first; x 3 is one past the width of 3, and y -1 is above the first
    // row.
    EXPECT_EQ(ConsoleCell(), first.getCell(3, 0)) << "beyond the frame, a blank cell";
    EXPECT_EQ(ConsoleCell(), first.getCell(0, -1));

    const kv::Frame second = sprite->getFrame(1);
    ASSERT_TRUE(second.hasColours());
    EXPECT_EQ("abcdéf", second.getCharacters());
    EXPECT_EQ(U'é', second.getGlyph(1, 1));
    for (const ConsoleCell &cell : second.getCells()) {
        EXPECT_EQ(teal, cell.foreground) << "a frame without layers is in the header's colour";
        EXPECT_EQ(black, cell.background) << "on opaque black, as plain sprites are";
    }
}

TEST_F(SpriteFileTest, ManyColouredFilesThatLoad)
{
    struct Case {
        const char *name;
        std::string content;
    };
    // A byte order mark at the start is skipped. A layer after the last frame's rows applies to
    // that frame, the two layers may come in either order, and hex digits may be capital letters;
    // each case must still give cell (2, 0) its glyph and colours.
    const Case cases[] = {
        {"Windows line ends", withWindowsLineEnds(TWO_FRAMES)},
        {"no line feed after the last row", TWO_FRAMES.substr(0, TWO_FRAMES.size() - 1)},
        {"a byte order mark first", "\xEF\xBB\xBF" + TWO_FRAMES},
        {"a layer after the last frame", TWO_FRAMES + "colours\nrrr\nooo\n"},
        {"background before colours", replaced(TWO_FRAMES, "colours\nro#\n r.\nbackground\n..o\n#  \n",
                                               "background\n..o\n#  \ncolours\nro#\n r.\n")},
        {"hex in capitals", replaced(TWO_FRAMES, "#ff8000", "#FF8000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult loaded = writeAndLoad("sprite.txt", c.content, c.name);
        ASSERT_EQ(0, loaded.result) << loaded.output.err;
        const kv::Sprite *sprite = ResourceManager::instance().getSprite(c.name);
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ(U'╗', sprite->getFrame(0).getGlyph(2, 0));
        EXPECT_EQ(Rgb(1, 2, 3), sprite->getFrame(0).getForeground(2, 0));
        EXPECT_EQ(Rgb(255, 0x80, 0), sprite->getFrame(0).getBackground(2, 0));
    }
    // A named header colour sets getColor, and frames with no layers use its RGB value, (0, 255,
    // 255) for cyan, as their foreground.
    const LoadResult named = writeAndLoad("named.txt", replaced(TWO_FRAMES, "colour #12ab9F", "colour cyan"), "named");
    ASSERT_EQ(0, named.result);
    EXPECT_EQ(kv::Color::Cyan, ResourceManager::instance().getSprite("named")->getColor());
    EXPECT_EQ(Rgb(0, 255, 255), ResourceManager::instance().getSprite("named")->getFrame(1).getForeground(0, 0));
}

TEST_F(SpriteFileTest, ManyColouredFaultsNameTheFileAndTheLine)
{
    struct Case {
        const char *name;
        std::string content;
        const char *message;
        int line;
    };
    const std::string header = "kv-sprite colours\nframes 1\nwidth 2\nheight 1\nslowdown 0\ncolour white\n";
    const std::string palette = "palette\nr red\n. none\n";
    const std::string good = header + palette + "frame\nab\n";
    const Case cases[] = {
        {"only the mark", "kv-sprite colours\n", "Invalid frame count", 2},
        {"frames 0", replaced(good, "frames 1", "frames 0"), "Invalid frame count", 2},
        {"frames -1", replaced(good, "frames 1", "frames -1"), "Invalid frame count", 2},
        {"frames without a number", replaced(good, "frames 1", "frames"), "Invalid frame count", 2},
        {"frames then a word", replaced(good, "frames 1", "frames 1 x"), "Invalid frame count", 2},
        {"a bare number for frames", replaced(good, "frames 1", "1"), "Invalid frame count", 2},
        {"width 0", replaced(good, "width 2", "width 0"), "Invalid width", 3},
        {"height with two spaces", replaced(good, "height 1", "height  1"), "Invalid height", 4},
        {"too large", replaced(good, "height 1", "height 99999999999"), "Sprite too large", 4},
        {"frames beyond int", replaced(good, "frames 1", "frames 99999999999"), "Sprite too large", 4},
        {"slowdown missing", "kv-sprite colours\nframes 1\nwidth 2\nheight 1\n", "Invalid slowdown value", 5},
        {"colour missing", header.substr(0, header.find("colour white")), "Missing color value", 6},
        {"colour misspelt", replaced(good, "colour white", "color white"), "Invalid color", 6},
        {"colour none", replaced(good, "colour white", "colour none"), "Invalid color", 6},
        {"colour of five digits", replaced(good, "colour white", "colour #12345"), "Invalid color", 6},
        {"colour not hex", replaced(good, "colour white", "colour #12345g"), "Invalid color", 6},
        {"no palette line", header + "frame\nab\n", "Missing palette", 7},
        {"a palette entry of two letters", replaced(good, "r red", "rr red"), "Invalid palette entry", 8},
        {"a palette entry without a colour", replaced(good, "r red", "r"), "Invalid palette entry", 8},
        {"a space as a letter", replaced(good, "r red", "  red"), "Invalid palette entry", 8},
        {"a palette colour unknown", replaced(good, "r red", "r orange"), "Invalid color", 8},
        {"a palette colour of seven digits", replaced(good, "r red", "r #1234567"), "Invalid color", 8},
        {"a palette letter repeated", replaced(good, ". none", "r #ff0000"), "Palette letter repeated", 9},
        {"no frame at all", header + palette, "Missing frame", 10},
        {"an empty line before the frame", replaced(good, "frame\n", "\nframe\n"), "Invalid palette entry", 10},
        {"a frame row short", replaced(good, "ab\n", "a\n"), "Missing or malformed frame rows", 11},
        {"a frame row long", replaced(good, "ab\n", "abc\n"), "Missing or malformed frame rows", 11},
        {"a frame row missing", header + palette + "frame\n", "Missing or malformed frame rows", 11},
        {"two bytes of one glyph count once", replaced(good, "ab\n", "é\n"), "Missing or malformed frame rows", 11},
        {"a stray continuation byte", replaced(good, "ab\n", "a\x80\n"), "Invalid UTF-8", 11},
        {"a glyph cut short", replaced(good, "ab\n", "a\xE2\x95\n"), "Invalid UTF-8", 11},
        {"an overlong slash", replaced(good, "ab\n", "a\xC0\xAF\n"), "Invalid UTF-8", 11},
        {"a surrogate", replaced(good, "ab\n", "a\xED\xA0\x80\n"), "Invalid UTF-8", 11},
        {"beyond U+10FFFF", replaced(good, "ab\n", "a\xF4\x90\x80\x80\n"), "Invalid UTF-8", 11},
        {"a tab", replaced(good, "ab\n", "a\t\n"), "Control character in a frame row", 11},
        {"a colour row short", good + "colours\nr\n", "Missing or malformed colour layer rows", 13},
        {"a colour row missing", good + "colours\n", "Missing or malformed colour layer rows", 13},
        {"a background row long", good + "background\n...\n", "Missing or malformed background layer rows", 13},
        {"a letter not in the palette", good + "colours\nrx\n", "Letter not in the palette", 13},
        {"a glyph as a letter", good + "colours\n█\n", "Missing or malformed colour layer rows", 13},
        {"a byte beyond ASCII as a letter", good + "colours\nr\xE9\n", "Letter not in the palette", 13},
        {"a layer twice", good + "colours\nrr\ncolours\nrr\n", "Layer given twice for one frame", 14},
        {"an empty line after the last frame", good + "\n", "Lines after the last frame", 12},
        {"another frame after the last", good + "frame\nab\n", "Lines after the last frame", 12},
        {"a frame missing", replaced(good, "frames 1", "frames 2"), "Missing frame", 12},
        {"something else between frames", replaced(good, "frames 1", "frames 2") + "colour\nab\n", "Missing frame", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult loaded = writeAndLoad("bad.txt", c.content, c.name);
        EXPECT_EQ(-1, loaded.result);
        EXPECT_EQ("OPEN FILE\n", loaded.output.out);
        // Many-coloured messages add ", line N" after the file name, unlike the plain messages of
        // the earlier tests.
        EXPECT_EQ("Error: " + std::string(c.message) + " in file bad.txt, line " + std::to_string(c.line) + "\n",
                  loaded.output.err);
        EXPECT_EQ(0, ResourceManager::instance().getSpriteCount());
    }
}

TEST_F(SpriteFileTest, PlainFilesAreNeverReadAsManyColoured)
{
    // Bytes beyond ASCII in a plain file are characters of their own, a byte
    // a cell, as they always were; and a first line that only looks like the
    // mark is a frame count that is no number.
    const LoadResult plain = writeAndLoad("plain.txt", "2\n2\n1\n3\nred\n\xC3\xA9\nab\n", "plain");
    // The err text is shown when the load fails, to explain why.
    ASSERT_EQ(0, plain.result) << plain.output.err;
    const kv::Sprite *sprite = ResourceManager::instance().getSprite("plain");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(kv::Color::Red, sprite->getColor());
    for (int f = 0; f < 2; ++f) {
        const kv::Frame frame = sprite->getFrame(f);
        EXPECT_FALSE(frame.hasColours());
        // Plain frames keep no cells at all; their content stays as bytes in getCharacters.
        EXPECT_TRUE(frame.getCells().empty());
        EXPECT_EQ(2, frame.getWidth());
        EXPECT_EQ(1, frame.getHeight());
    }
    EXPECT_EQ("\xC3\xA9", sprite->getFrame(0).getCharacters());
    EXPECT_EQ("ab", sprite->getFrame(1).getCharacters());
    // In a plain frame getGlyph gives the byte at that place, so the first byte of "é" comes back
    // alone.
    EXPECT_EQ(char32_t(0xC3), sprite->getFrame(0).getGlyph(0, 0)) << "a byte, not a code point";
    EXPECT_EQ(U'b', sprite->getFrame(1).getGlyph(1, 0));

    for (const char *lookalike : {"kv-sprite colors", "kv-sprite colours ", " kv-sprite colours", "kv-sprite"}) {
        SCOPED_TRACE(lookalike);
        const LoadResult loaded =
            writeAndLoad("look.txt", std::string(lookalike) + "\n" + TWO_FRAMES.substr(18), lookalike);
        EXPECT_EQ(-1, loaded.result);
        EXPECT_EQ("Error: Invalid frame count in file look.txt\n", loaded.output.err);
    }
}

TEST_F(SpriteFileTest, TheExamplesTorchLoadsWithTenColoursOrMore)
{
    // Loads a sprite shipped under the source tree's examples, directly rather than through
    // load(), and counts distinct packed colours among all foregrounds and backgrounds, leaving
    // out "no colour".
    const std::string torch = std::string(KV_SOURCE_DIR) + "/examples/sprites/torch.txt";
    int result = -1;
    const Captured output = kvtest::capture([&] { result = ResourceManager::instance().loadSprite(torch, "torch"); });
    ASSERT_EQ(0, result) << output.err;
    const kv::Sprite *sprite = ResourceManager::instance().getSprite("torch");
    ASSERT_NE(nullptr, sprite);
    EXPECT_GE(sprite->getFrameCount(), 2);
    std::set<std::uint32_t> colours;
    for (int f = 0; f < sprite->getFrameCount(); ++f) {
        const kv::Frame frame = sprite->getFrame(f);
        for (const ConsoleCell &cell : frame.getCells())
            for (const Rgb &colour : {cell.foreground, cell.background})
                if (!colour.isNone())
                    colours.insert(colour.packed());
    }
    EXPECT_GE(colours.size(), 10u);
}

TEST_F(SpriteFileTest, HeadersWhoseCellsPassSixtyFourBitsAreTooLarge)
{
    // 4194304 cubed is 2 to the 66th: counted in 64 bits it wraps to 0 cells.
    const std::string big = "4194304";
    // 4194304 is 2 to the 22nd, so frames, width and height each hold 4194304; the plain path must
    // refuse the product rather than let it wrap to 0.
    const LoadResult plain = writeAndLoad("wrap.txt", big + "\n" + big + "\n" + big + "\n0\nred\nx\n", "plain");
    EXPECT_EQ(-1, plain.result);
    EXPECT_EQ("Error: Sprite too large in file wrap.txt\n", plain.output.err);
    const LoadResult coloured = writeAndLoad(
        "wrap.txt", "kv-sprite colours\nframes 2147483648\nwidth 2147483648\nheight 2147483648\n", "coloured");
    EXPECT_EQ(-1, coloured.result);
    EXPECT_EQ("Error: Sprite too large in file wrap.txt, line 4\n", coloured.output.err);
}

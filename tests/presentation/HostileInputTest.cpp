// What a hostile setup hands the engine: resource names that are no regular
// file, and picture and grid sizes at and past every limit.

#include "DisplaySupport.h"
#include "GameManager.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "WindowFit.h"

#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using kv::GameManager;
using kv::ResourceManager;
using kv::Settings;

namespace {

/// Watches a FIFO for a reader: one that opened it would wait for a writer
/// for ever, so the watcher opens the writing end (never blocking) and lets
/// the reader go on, and the test learns that the FIFO was opened.
class FifoWatch {
public:
    // The watcher thread starts in the initializer list. Members are built in declaration order,
    // so path, done and opened are all set before watch() first reads them.
    explicit FifoWatch(std::string path) : path(std::move(path)), watcher([this] { watch(); }) {}
    ~FifoWatch()
    {
        // Setting done before the join ends the polling loop within one 5 ms sleep; without it the
        // join would wait for ever. Where _WIN32 is defined, watch() is empty and the join returns
        // at once.
        done = true;
        watcher.join();
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    // True once any open of the writing end succeeded while the watcher ran. On a FIFO, that
    // happens only while some reader has the reading end open.
    bool wasOpened() const { return opened; }

private:
    void watch()
    {
#ifndef _WIN32
        while (!done) {
            // With O_NONBLOCK, opening a FIFO's writing end fails at once when no reader has it
            // open, so the loop polls instead of blocking. For the directory, a write-only open
            // always fails, so opened stays false.
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                // Closing at once ends the only writer, so a reader that was stuck in open goes on
                // and then reads end of file instead of hanging.
                close(fd);
            }
            // The 5 ms pause bounds both how long the destructor waits and how long a stuck reader
            // waits to be let go.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
#endif
    }

    std::string path;
    std::atomic<bool> done{false};
    std::atomic<bool> opened{false};
    std::thread watcher;
};

/// The loaders of every kind of resource, and what each says of a file that
/// is not a regular one: the captured output and the log's new lines together.
struct Loader {
    // Used in the trace text and to single out the font case, whose error stream is left out of
    // the comparison.
    const char *kind;
    // Returns the loader's status; the test expects -1 for every name that is not a regular file.
    std::function<int(const std::string &)> load;
    // Builds the whole expected text for a name: standard output, then the error stream (skipped
    // for font), then the log lines the load appended, joined in that order.
    std::function<std::string(const std::string &)> says;
};

} // namespace

TEST(HostileInputTest, ResourcesAreReadOnlyFromRegularFilesAndOtherFilesAreNamed)
{
    kvtest::ScratchDir scratch;
    scratch.linkRunFiles();
    ASSERT_TRUE(std::filesystem::create_directory("folder"));
    // A directory is the non-regular name on every platform. The FIFO is added only where mkfifo
    // exists.
    std::vector<std::string> names = {"folder"};
#ifndef _WIN32
    // mkfifo returns 0 on success, so a name left over from an earlier run would stop the test
    // here.
    ASSERT_EQ(0, mkfifo("fifo", 0644));
    names.push_back("fifo");
#endif
    // Auto-flush puts each logged line in the file before the test reads the log back after each
    // load.
    ASSERT_EQ(0, kv::LogManager::instance().start());
    kv::LogManager::instance().setAutoFlush(true);
    ResourceManager &resources = ResourceManager::instance();
    DisplayManager &display = DisplayManager::instance();
    const Loader loaders[] = {
        {"sprite", [&](const std::string &name) { return resources.loadSprite(name, name); },
         [](const std::string &name) {
             const std::string line = "Error: Not a regular file, not loading file " + name + "\n";
             // The sprite message has no newline of its own, so the two copies of the log line
             // follow it directly.
             return "FAILED TO OPEN FILE" + line + line;
         }},
        {"sound", [&](const std::string &name) { return resources.loadSound(name, name); },
         [](const std::string &name) { return "Unable to load from file (" + name + ": it is not a regular file)\n"; }},
        {"music", [&](const std::string &name) { return resources.loadMusic(name, name); },
         [](const std::string &name) {
             return "Error: Could not load music from " + name + "\nUnable to load music from file. (" + name
                    + ": it is not a regular file)\n";
         }},
        {"font",
         [&](const std::string &name) {
             // A font is loaded only when the display starts. So the test puts the name into fresh
             // settings, starts the display and stops it again, and the next load begins with no
             // window.
             Settings settings;
             settings.fontFile = name;
             display.useSettings(settings);
             const int started = display.start();
             display.stop();
             return started;
         },
         [](const std::string &name) {
             const std::string lines =
                 "Error! Unable to load font '" + name + "'.\nError: " + name + " is not a regular file.\n";
             // The two-line message is expected twice.
             return lines + lines;
         }},
    };
    for (const std::string &name : names) {
        for (const Loader &loader : loaders) {
            SCOPED_TRACE(loader.kind + (" from " + name));
            // The log's length before the load marks where the new lines start, so only what this
            // load wrote is compared.
            const std::size_t loggedBefore = scratch.read("kavrin.log").size();
            // Made before the load and destroyed at the end of the iteration. A reader that opened
            // the FIFO would be stuck until the watcher opened the writing end.
            const FifoWatch watch(name);
            int result = 0;
            const kvtest::Captured seen = kvtest::capture([&] { result = loader.load(name); });
            EXPECT_EQ(-1, result);
            // opened being true means a loader opened the FIFO for reading instead of refusing it
            // as not a regular file.
            EXPECT_FALSE(watch.wasOpened()) << "the loader waited on the FIFO";
            // The window the font is loaded for has SFML say on the error stream what the driver lacks.
            const std::string err = std::string(loader.kind) == "font" ? "" : seen.err;
            EXPECT_EQ(loader.says(name), seen.out + err + scratch.read("kavrin.log").substr(loggedBefore));
        }
    }
    // Both singletons are stopped before the test ends.
    resources.stop();
    kv::LogManager::instance().stop();
}

TEST(HostileInputTest, PictureAndGridSizesPastTheirLimitsAreRefusedNamingTheField)
{
    kvtest::ScratchDir scratch;
    constexpr float INF = std::numeric_limits<float>::infinity();
    // pictureWidth is one past MAX_PICTURE_SIDE, and the message gives the limit as 16384.
    const std::string tooWide = "pictureWidth is 16385 pixels, more than a window can be (at most 16384)";
    // One message covers every non-finite grid size: infinity, minus infinity and NaN in either
    // field.
    const std::string grid = "the grid needs a finite width and height in pixels above 0";
    struct Case {
        const char *name;
        void (*spoil)(Settings &);
        std::string problem; // empty: usable
    };
    // The first four cases are extremes that must still be accepted and run. The rest must be
    // refused with the exact problem text.
    const Case cases[] = {
        {"the largest picture", [](Settings &s) { s.pictureWidth = s.pictureHeight = kv::MAX_PICTURE_SIDE; }, ""},
        {"one pixel", [](Settings &s) { s.pictureWidth = s.pictureHeight = 1; }, ""},
        {"the largest finite grid", [](Settings &s) { s.gridPixelWidth = s.gridPixelHeight = FLT_MAX; }, ""},
        {"the smallest grid", [](Settings &s) { s.gridPixelWidth = s.gridPixelHeight = FLT_MIN; }, ""},
        {"a pixel too wide", [](Settings &s) { s.pictureWidth = kv::MAX_PICTURE_SIDE + 1; }, tooWide},
        {"a width that wraps", [](Settings &s) { s.pictureWidth = UINT_MAX; },
         "pictureWidth is 4294967295 pixels, more than a window can be (at most 16384)"},
        {"a height that wraps", [](Settings &s) { s.pictureHeight = UINT_MAX - 15; },
         "pictureHeight is 4294967280 pixels, more than a window can be (at most 16384)"},
        {"both past the limit", [](Settings &s) { s.pictureWidth = s.pictureHeight = 65535 + 2; },
         "pictureWidth is 65537 pixels, more than a window can be (at most 16384)"},
        {"an infinite grid width", [](Settings &s) { s.gridPixelWidth = INF; }, grid},
        {"an infinite grid height", [](Settings &s) { s.gridPixelHeight = INF; }, grid},
        {"a grid of minus infinity", [](Settings &s) { s.gridPixelWidth = -INF; }, grid},
        {"a grid of NaN", [](Settings &s) { s.gridPixelHeight = std::nanf(""); }, grid},
    };
    GameManager &game = GameManager::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        // Each case starts from default settings and changes only the fields its spoil function
        // sets.
        c.spoil(settings);
        EXPECT_EQ(c.problem, settings.problem());
        // -2 is neither 0 nor -1, so a start that never ran fails both checks below.
        int started = -2;
        const kvtest::Captured seen = kvtest::capture([&] { started = game.start(settings); });
        if (!c.problem.empty()) {
            EXPECT_EQ(-1, started);
            // The problem is wrapped in a fixed prefix and a closing full stop on the error
            // stream.
            EXPECT_EQ("Error! Unusable settings: " + c.problem + ".\n", seen.err);
            // A refused start leaves nothing to stop, so the loop goes to the next case.
            continue;
        }
        // A usable extreme runs its frames in a real window.
        ASSERT_EQ(0, started) << seen.out << seen.err;
        EXPECT_TRUE(game.hasWindow());
        for (int frame = 0; frame < 3; ++frame) {
            DisplayManager::instance().drawText(kv::Vector(5, 5), "EDGE", kv::Color::Yellow);
            game.runFrame();
        }
        // The game and the display are stopped so that the next case opens its own window.
        game.stop();
        DisplayManager::instance().stop();
    }
}

TEST(HostileInputTest, AWindowForAPictureOfAnySizeFitsTheDesktop)
{
    // A 1920 x 1080 desktop. A picture fits when it is at least 16 pixels narrower and 64 pixels
    // shorter.
    const sf::Vector2u desktop(1920, 1080);
    // 1904 is the widest side that fits (1904 + 16 = 1920), and 1905 is one too wide. UINT_MAX -
    // 63 and UINT_MAX - 15 are the sides where adding 64 or 16 wraps a 32-bit unsigned to 0.
    const unsigned sides[] = {1, 700, 1904, 1905, kv::MAX_PICTURE_SIDE, 65535, UINT_MAX - 63, UINT_MAX - 15, UINT_MAX};
    for (const unsigned width : sides) {
        for (const unsigned height : sides) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            const sf::Vector2u window = kv::fit::windowSizeFor(desktop, sf::Vector2u(width, height));
            EXPECT_GE(window.x, 1u);
            EXPECT_GE(window.y, 1u);
            EXPECT_LE(window.x, desktop.x);
            EXPECT_LE(window.y, desktop.y);
            // The 16ULL and 64ULL make the sums 64-bit, so UINT_MAX - 15 + 16 is 4294967296, not
            // 0, and huge sides never count as fitting. For example, 1904 x 700 must keep its
            // size, while 1905 x 700 must shrink.
            if (width + 16ULL <= desktop.x && height + 64ULL <= desktop.y) {
                EXPECT_EQ(sf::Vector2u(width, height), window) << "a picture that fits keeps its size";
            }
        }
    }
}

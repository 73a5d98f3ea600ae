// Settings a game chooses before the start: their defaults, where the log and
// the resources are read and written, the frame time, the grid, and settings
// that cannot be used. Headless: the display cannot open here, the rest can.

#include "Settings.h"
#include "DisplayManager.h"
#include "GameManager.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "TestSupport.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using kv::GameManager;
using kv::Settings;

// Checks each part of a box exactly, so a failure names the part that differs.
void expectBox(const kv::Box &box, kv::Vector corner, float width, float height)
{
    EXPECT_EQ(box.corner, corner);
    EXPECT_EQ(box.width, width);
    EXPECT_EQ(box.height, height);
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { kvtest::runWithoutWindow(); }
    void TearDown() override
    {
        // Stops quietly after every test, so the next one begins with a stopped game.
        kvtest::capture([] { GameManager::instance().stop(); });
    }

    /// Starts the game manager quietly (the display complains that it has no window).
    int start(const Settings &settings)
    {
        // -2 is neither 0 nor -1, so a start that never ran shows up as a distinct value.
        int started = -2;
        // Kept in output so a test can check what the start wrote to stderr.
        output = kvtest::capture([&] { started = GameManager::instance().start(settings); });
        return started;
    }

    kvtest::ScratchDir scratch;
    kvtest::Captured output;
};

TEST_F(SettingsTest, DefaultsAreThoseOfTheEnginesOwnGame)
{
    const Settings s;
    EXPECT_EQ(s.title, "SFML - Hello, World!");
    EXPECT_EQ(s.pictureWidth, 700u);
    EXPECT_EQ(s.pictureHeight, 1536u);
    EXPECT_EQ(s.columns, 320);
    EXPECT_EQ(s.rows, 96);
    EXPECT_EQ(s.gridPixelWidth, 2048.0f);
    EXPECT_EQ(s.gridPixelHeight, 1536.0f);
    EXPECT_EQ(s.fontFile, "kv-font.ttf");
    EXPECT_EQ(s.logFile, "kavrin.log");
    EXPECT_EQ(s.logFolder, "");
    EXPECT_EQ(s.resourceFolder, "");
    EXPECT_EQ(s.frameTimeMs, 33);
    EXPECT_FALSE(s.keyRepeat);
    EXPECT_FALSE(s.pointerVisible);
    EXPECT_FALSE(s.fullInput);
    EXPECT_EQ(s.problem(), "");

    ASSERT_EQ(start(s), 0);
    // The start succeeds without a window system; the game can tell.
    EXPECT_FALSE(GameManager::instance().hasWindow());
    EXPECT_FALSE(GameManager::instance().hasFont());
    // With no log folder the path is the bare name, and the file is read back from the scratch
    // directory.
    EXPECT_EQ(kv::LogManager::instance().getFilePath(), "kavrin.log");
    EXPECT_EQ(GameManager::instance().getFrameTime(), 33);
    // The cell size is the grid's pixel size over its cells: 2048 / 320 = 6.4 wide and 1536 / 96 =
    // 16 high.
    EXPECT_EQ(DisplayManager::instance().getCellWidth(), 6.4f);
    EXPECT_EQ(DisplayManager::instance().getCellHeight(), 16.0f);
    // rfind at position 0 checks only that the log begins with the start line.
    EXPECT_EQ(scratch.read("kavrin.log").rfind("LogManager started.\n", 0), 0u);
}

TEST_F(SettingsTest, TheLogGoesToItsFolderUnderItsName)
{
    ASSERT_TRUE(std::filesystem::create_directory(scratch.path() + "/logs"));
    Settings settings;
    settings.logFolder = scratch.path() + "/logs";
    settings.logFile = "breakout.log";
    ASSERT_EQ(start(settings), 0);
    kv::LogManager::instance().log("hello\n");
    GameManager::instance().stop();

    // The log holds the start line, the game's line and the shutdown line in that order; the
    // default name gets nothing.
    EXPECT_EQ(scratch.read("logs/breakout.log"), "LogManager started.\nhello\nLogManager shutting down.\n");
    EXPECT_EQ(scratch.read("kavrin.log"), "");
}

TEST_F(SettingsTest, RelativeResourceNamesAreReadFromTheResourceFolder)
{
    Settings settings;
    // Relative resource names are resolved against runDir.
    settings.resourceFolder = kvtest::runDir();
    ASSERT_EQ(start(settings), 0);
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    // Written into the scratch directory, not the resource folder, so the two lookups can be told
    // apart.
    scratch.write("here.txt", "1\n1\n1\n0\nred\n@\n");

    kvtest::Captured seen = kvtest::capture([&] {
        EXPECT_EQ(resources.loadSprite("wall.txt", "wall"), 0);
        EXPECT_EQ(resources.loadSound("fire.wav", "fire"), 0);
        EXPECT_EQ(resources.loadMusic("wind.wav", "wind"), 0);
        // An absolute name is read where it says.
        EXPECT_EQ(resources.loadSprite(scratch.path() + "/here.txt", "here"), 0);
        // The working directory is not looked in.
        EXPECT_EQ(resources.loadSprite("here.txt", "lost"), -1);
    });
    EXPECT_NE(resources.getSprite("wall"), nullptr);
    EXPECT_NE(resources.getSprite("here"), nullptr);
    EXPECT_EQ(resources.getSprite("lost"), nullptr);
    // The failed load names the full path it tried: runDir joined with the name.
    EXPECT_NE(seen.err.find((std::filesystem::path(kvtest::runDir()) / "here.txt").string()), std::string::npos)
        << "the failure names where the file was looked for: " << seen.err;
    resources.stop();
}

TEST_F(SettingsTest, TheFrameTimeIsTheSettings)
{
    Settings settings;
    settings.frameTimeMs = 10;
    ASSERT_EQ(start(settings), 0);
    GameManager &game = GameManager::instance();
    EXPECT_EQ(game.getFrameTime(), 10);
    // The sleep is the frame time less the work: 10 - 3 = 7 ms; work of 12 ms, past the frame,
    // gives 0 rather than -2.
    EXPECT_EQ(game.sleepTimeAfter(3), 7);
    EXPECT_EQ(game.sleepTimeAfter(12), 0);
}

TEST_F(SettingsTest, TheGridGivesTheCellSizeAndTheDefaultView)
{
    // A 120 by 30 grid over 960 by 540 pixels gives cells of 960 / 120 = 8 by 540 / 30 = 18.
    const Settings settings = kvtest::landscapeOf120By30();
    EXPECT_EQ(settings.gridPixelWidth, 960.0f);
    EXPECT_EQ(settings.gridPixelHeight, 540.0f);
    ASSERT_EQ(start(settings), 0);

    const DisplayManager &display = DisplayManager::instance();
    EXPECT_EQ(display.getColumns(), 120);
    EXPECT_EQ(display.getRows(), 30);
    EXPECT_EQ(display.getCellWidth(), 8.0f);
    EXPECT_EQ(display.getCellHeight(), 18.0f);
    // With no view set, the view covers the whole grid from (0, 0): 120 columns by 30 rows.
    expectBox(kv::WorldManager::instance().getView(), kv::Vector(0, 0), 120, 30);

    // A view the game chose stays its own through a later start.
    GameManager::instance().stop();
    const kv::Box chosen(kv::Vector(5, 5), 40, 20);
    // Set while stopped; the next start, with another grid, keeps it though the cell width goes
    // back to the default's 6.4.
    kv::WorldManager::instance().setView(chosen);
    ASSERT_EQ(start(Settings()), 0);
    expectBox(kv::WorldManager::instance().getView(), chosen.corner, chosen.width, chosen.height);
    EXPECT_EQ(display.getCellWidth(), 6.4f);
}

TEST_F(SettingsTest, TheGeometryTellsWhatShowsOfTheGrid)
{
    const Settings fitted = kvtest::landscapeOf120By30();
    Settings wide; // the default grid in a landscape picture
    wide.pictureWidth = 1280;
    wide.pictureHeight = 720;
    struct Case {
        const char *name;
        Settings settings;
        unsigned pictureWidth, pictureHeight;
        int columns, rows;         // cells of objects that show
        int viewColumns, viewRows; // cells of view objects that show
        float aspect;
    };
    // Visible cells are the picture over the cell size, rounded down: 700 / 6.4 = 109.375 gives
    // 109, 1536 / 16 = 96; the landscape default gives 1280 / 6.4 = 200 and 720 / 16 = 45. The
    // aspect is cell height over width: 16 / 6.4 = 2.5, 18 / 8 = 2.25.
    const Case cases[] = {
        {"default", Settings(), 700, 1536, 109, 96, 78, 68, 2.5f},
        {"grid fitted to a landscape picture", fitted, 960, 540, 120, 30, 85, 21, 2.25f},
        {"default grid, landscape picture", wide, 1280, 720, 200, 45, 142, 32, 2.5f},
    };
    const DisplayManager &display = DisplayManager::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(start(c.settings), 0);
        EXPECT_EQ(display.getPictureWidth(), c.pictureWidth);
        EXPECT_EQ(display.getPictureHeight(), c.pictureHeight);
        EXPECT_EQ(display.getVisibleColumns(), c.columns);
        EXPECT_EQ(display.getVisibleRows(), c.rows);
        // View objects are counted at VIEW_CELL_SCALE, and fewer of their cells show than of plain
        // objects.
        EXPECT_EQ(display.getVisibleColumns(kv::VIEW_CELL_SCALE), c.viewColumns);
        EXPECT_EQ(display.getVisibleRows(kv::VIEW_CELL_SCALE), c.viewRows);
        EXPECT_FLOAT_EQ(display.getCellAspect(), c.aspect);
        // Stopped after each case so the next start takes its own settings.
        GameManager::instance().stop();
    }
}

TEST_F(SettingsTest, SettingsThatCannotBeUsedStartNothing)
{
    struct Case {
        const char *name;
        void (*spoil)(Settings &);
    };
    // Each spoils one field of otherwise default settings, so that field alone makes problem()
    // non-empty.
    const Case cases[] = {
        {"no picture width", [](Settings &s) { s.pictureWidth = 0; }},
        {"no picture height", [](Settings &s) { s.pictureHeight = 0; }},
        {"no columns", [](Settings &s) { s.columns = 0; }},
        {"negative rows", [](Settings &s) { s.rows = -4; }},
        {"no grid width", [](Settings &s) { s.gridPixelWidth = 0; }},
        {"no font name", [](Settings &s) { s.fontFile.clear(); }},
        {"no log name", [](Settings &s) { s.logFile.clear(); }},
        {"negative frame time", [](Settings &s) { s.frameTimeMs = -1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        c.spoil(settings);
        EXPECT_NE(settings.problem(), "");
        EXPECT_EQ(start(settings), -1);
        // The refusal line carries problem()'s own text, so this check needs no wording of its own
        // per case.
        EXPECT_EQ(output.err, "Error! Unusable settings: " + settings.problem() + ".\n");
        // A refused start must leave both the log and the world unstarted.
        EXPECT_FALSE(kv::LogManager::instance().isStarted());
        EXPECT_FALSE(kv::WorldManager::instance().isStarted());
    }
    // No refused start wrote anything to the default log.
    EXPECT_EQ(scratch.read("kavrin.log"), "");
}

} // namespace

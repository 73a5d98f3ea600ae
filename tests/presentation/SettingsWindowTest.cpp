// The window a game's settings ask for: its title, its picture's size, the
// pointer over it and the font it draws with, found where the settings say.

#include "DisplaySupport.h"
#include "GameManager.h"
#include "ProgramRunner.h"
#include "SfmlCompat.h"
#include "XInput.h"

#include <string>

using kv::GameManager;
using kv::Settings;

namespace {

// The settings kvtest::landscapeOf120By30 returns, given a title, so the tests can check the title
// and the picture size on one window.
Settings landscape()
{
    Settings settings = kvtest::landscapeOf120By30();
    settings.title = "Breakout";
    return settings;
}

// Each test starts the game itself. TearDown stops the game manager and then the display manager,
// so a window or font left over by a failed assertion does not carry into the next test. SetUp
// fails at once, with the connection's error, when the X connection is not usable.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.ok()) << x.error(); }
    void TearDown() override
    {
        GameManager::instance().stop();
        DisplayManager::instance().stop();
    }

    // The display manager is asked every time rather than the handle being kept, as a restart may
    // open a new window.
    unsigned long windowHandle() { return kv::sfml::nativeHandle(*DisplayManager::instance().getWindow()); }

    kvtest::ScratchDir scratch;
    kvtest::XInput x;
};

TEST_F(SettingsWindowTest, TheWindowHasTheTitleAndThePictureSizeOfTheSettings)
{
    scratch.linkRunFiles();
    ASSERT_EQ(GameManager::instance().start(landscape()), 0);
    ASSERT_TRUE(DisplayManager::instance().isStarted());
    const unsigned long window = windowHandle();
    ASSERT_TRUE(x.focus(window));
    EXPECT_EQ(x.title(window), "Breakout");
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(x.place(window, left, top, width, height));
    // 960 by 540 is 120 columns of 8 pixels and 30 rows of 18, the cell size the corner box below
    // is built from.
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 540);

    // The last column and row of the grid show, whole, at the picture's far corner.
    DisplayManager &display = DisplayManager::instance();
    // The window is cleared first, so the lit pixels counted below come from the one '#' alone.
    kvtest::clearWindow();
    display.drawChar(kv::Vector(119, 29), '#', kv::Color::Green);
    const sf::Image frame = kvtest::readFrame();
    EXPECT_EQ(frame.getSize(), sf::Vector2u(960, 540));
    // Column 119 starts at 119 × 8 = 952 and row 29 at 29 × 18 = 522, so this cell ends exactly at
    // the frame's 960 × 540 corner.
    const kvtest::PixelBox corner = kvtest::coveredPixels(119 * 8.0f, 29 * 18.0f, 8.0f, 18.0f);
    EXPECT_GT(kvtest::countLit(frame, corner), 0);
}

TEST_F(SettingsWindowTest, ANewPictureSizeOnARestartOpensTheWindowAnew)
{
    scratch.linkRunFiles();
    // With no settings the picture has its default size, 1536 pixels high here.
    ASSERT_EQ(GameManager::instance().start(), 0);
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(x.focus(windowHandle()));
    ASSERT_TRUE(x.place(windowHandle(), left, top, width, height));
    EXPECT_EQ(height, 1536);
    GameManager::instance().stop();

    // Apart from the title these are default settings, so the picture keeps the size of the run
    // before.
    Settings renamed;
    renamed.title = "Same picture";
    ASSERT_EQ(GameManager::instance().start(renamed), 0);
    // The new title travels on the game's own X connection; it may reach the
    // server a moment after this one asks.
    (void)kvtest::waitUntil([&] { return x.title(windowHandle()) == "Same picture"; }, 2000);
    // The wait's result is ignored; this check reports a title that never arrived.
    EXPECT_EQ(x.title(windowHandle()), "Same picture") << "a new title alone keeps the window";
    GameManager::instance().stop();

    // The landscape picture differs in size from the default one, so the window is opened anew
    // with the new size and title.
    ASSERT_EQ(GameManager::instance().start(landscape()), 0);
    ASSERT_TRUE(DisplayManager::instance().isStarted());
    ASSERT_TRUE(x.focus(windowHandle()));
    ASSERT_TRUE(x.place(windowHandle(), left, top, width, height));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 540);
    EXPECT_EQ(x.title(windowHandle()), "Breakout");
}

TEST_F(SettingsWindowTest, ThePointerShowsOnlyWhenTheSettingsSaySo)
{
    scratch.linkRunFiles();
    Settings settings;
    ASSERT_EQ(GameManager::instance().start(settings), 0);
    const unsigned long window = windowHandle();
    ASSERT_TRUE(x.focus(window));
    ASSERT_TRUE(x.movePointer(window, 300, 300));
    // Default settings leave pointerVisible unset, so the cursor is hidden.
    EXPECT_FALSE(x.cursorShows()) << "hidden by default";

    GameManager::instance().stop();
    settings.pointerVisible = true;
    ASSERT_EQ(GameManager::instance().start(settings), 0);
    ASSERT_TRUE(x.movePointer(window, 310, 300));
    EXPECT_TRUE(x.cursorShows());
}

TEST_F(SettingsWindowTest, TheFontIsFoundWhereTheSettingsSay)
{
    // The scratch directory holds no font: only the settings lead to one.
    const std::string runFont = kvtest::runDir() + "/kv-font.ttf";
    // resourceFolder and fontFile go into the settings, installedFont is noted as the installed
    // font file, starts tells whether start() returns 0, and a non-empty message must appear in
    // the captured output.
    struct Case {
        const char *name;
        std::string resourceFolder;
        std::string fontFile;
        std::string installedFont;
        bool starts;
        std::string message;
    };
    const Case cases[] = {
        {"nowhere", "", "kv-font.ttf", "", false, "Error! Unable to load font 'kv-font.ttf'.\n"},
        {"in the resource folder", kvtest::runDir(), "kv-font.ttf", "", true, ""},
        {"by an absolute name", "", runFont, "", true, ""},
        {"the installed one", "", "kv-font.ttf", runFont, true, ""},
        {"a font of the game's own is not replaced", "", "mine.ttf", runFont, false,
         "Error! Unable to load font 'mine.ttf'.\n"},
        {"named with its folder when missing", scratch.path(), "kv-font.ttf", "", false,
         "Error! Unable to load font '" + scratch.path() + "/kv-font.ttf'.\n"},
    };
    DisplayManager &display = DisplayManager::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.resourceFolder = c.resourceFolder;
        settings.fontFile = c.fontFile;
        (void)kv::noteInstalledFontFile(c.installedFont.c_str());
        display.useSettings(settings);
        int started = -2;
        // started begins at -2, so a start that never ran matches neither 0 nor -1.
        const kvtest::Captured seen = kvtest::capture([&] { started = display.start(); });
        EXPECT_EQ(started, c.starts ? 0 : -1);
        EXPECT_EQ(display.isStarted(), c.starts);
        // The window opens even when the font fails: hasWindow holds in every case, hasFont only
        // when the start succeeds.
        EXPECT_TRUE(GameManager::instance().hasWindow());
        EXPECT_EQ(GameManager::instance().hasFont(), c.starts);
        if (!c.message.empty()) {
            EXPECT_NE(seen.out.find(c.message), std::string::npos) << seen.out;
        }
        // Stopping closes both the window and the font, so each case starts from nothing.
        display.stop();
        EXPECT_FALSE(GameManager::instance().hasWindow());
        EXPECT_FALSE(GameManager::instance().hasFont());
    }
    (void)kv::noteInstalledFontFile("");
}

} // namespace

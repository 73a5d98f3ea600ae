// The dungeon example's world, built in this tree from the example's own
// sources: its labels answer clicks on the cells they draw, and light up
// while the pointer is over them; its hero walks the floors only.

#include "Dungeon.h"

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GameHarness.h"
#include "GameManager.h"
#include "InputManager.h"
#include "TestSupport.h"
#include "ViewObject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Copies the dungeon example's hero and brazier sprites into a scratch directory, starts the game
// with the example's settings aimed there, loads the sprites and populates an Adventure. The tests
// read that Adventure's health, gold, goblin health and messages as the example's visible effects.
// Each injected click or key is followed by runFrame, so the game handles it before any check.
// middleOf turns view-cell coordinates into picture pixels. The tests cover click hit-testing on
// labels, hover, quitting and how far the hero can walk. exampleFile returns a file's bytes as a
// string.
std::string exampleFile(const std::string &name)
{
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/examples/dungeon/assets/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DungeonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::runWithoutWindow(); // clicks and cells need no window
        for (const char *sprite : {"hero.txt", "brazier.txt"})
            scratch.write(sprite, exampleFile(sprite));
        // started holds start's result; sprites are loaded only after it is asserted to be 0.
        kvtest::capture([this] { started = kv::GameManager::instance().start(dungeon::settings(scratch.path())); });
        ASSERT_EQ(started, 0);
        int loaded = -1;
        kvtest::capture([&loaded] { loaded = dungeon::loadSprites(); });
        ASSERT_EQ(loaded, 0);
        // Labels and the hero are created here, and clicking them changes adventure, which the
        // tests inspect.
        dungeon::populate(adventure);
    }
    void TearDown() override { kv::GameManager::instance().stop(); }

    // Searches every object for a view whose label equals text. The first match wins, and nullptr
    // means none was found, so callers assert before use.
    kv::ViewObject *label(const std::string &text) const
    {
        for (kv::Object *object : kvtest::allObjects()) {
            auto *view = dynamic_cast<kv::ViewObject *>(object);
            if (view && view->getLabel() == text)
                return view;
        }
        return nullptr;
    }

    /// A picture pixel in the middle of a view-object cell.
    static kv::Vector middleOf(float column, float row)
    {
        const float width = 14.0f, height = 28.0f; // cells of 10 × 20 at VIEW_CELL_SCALE
        // For example, middleOf(2, 1) gives (35, 42), the centre of the cell in column 2, row 1.
        return kv::Vector(width * (column + 0.5f), height * (row + 0.5f));
    }

    // Pairs the injected click with one frame, so its effect is visible when this returns.
    void click(kv::Vector pixel)
    {
        kv::InputManager::instance().injectMouse(kv::MouseAction::Clicked, pixel);
        kv::GameManager::instance().runFrame();
    }

    kvtest::ScratchDir scratch;
    dungeon::Adventure adventure;
    int started = -1;
};

} // namespace

TEST_F(DungeonTest, ALabelAnswersAClickOnEveryCellItDrawsAndNowhereElse)
{
    kv::ViewObject *rest = label("Rest");
    ASSERT_NE(rest, nullptr);
    const kv::Box box = rest->getCellBox();
    EXPECT_EQ(box.width, 6.0f) << "the label and a frame around it";
    EXPECT_EQ(box.height, 3.0f);
    int rested = 0;
    // Walks a ring one cell wider than the box on every side: with width 6 and height 3 that is 8
    // × 5 = 40 clicks, and only the 18 inside the box may rest.
    for (float row = box.corner.y - 1; row <= box.corner.y + box.height; ++row)
        for (float column = box.corner.x - 1; column <= box.corner.x + box.width; ++column) {
            const bool onLabel = column >= box.corner.x && column < box.corner.x + box.width && row >= box.corner.y
                                 && row < box.corner.y + box.height;
            // Health is reset to 1 before every click, so a rest shows only as the jump to 4 (+3)
            // and nothing carries over between cells.
            adventure.health = 1;
            click(middleOf(column, row));
            EXPECT_EQ(adventure.health, onLabel ? 4 : 1) << column << ", " << row;
            rested += adventure.health > 1 ? 1 : 0;
        }
    EXPECT_EQ(rested, 18);
    EXPECT_EQ(adventure.messages.back(), "You rest a while. {yellow}+3 HP{/}.");
}

TEST_F(DungeonTest, ThePointerOverALabelIsWhatLightsItUp)
{
    kv::ViewObject *fight = label("Fight");
    ASSERT_NE(fight, nullptr);
    const kv::Box box = fight->getCellBox();
    // Before any move event, the pointer lies in no label's cells.
    EXPECT_FALSE(kv::InputManager::instance().getPointer().isInViewCells(box)) << "no pointer yet";
    kv::InputManager::instance().injectMouse(kv::MouseAction::Moved, middleOf(box.corner.x + 2, box.corner.y + 1));
    kv::GameManager::instance().runFrame();
    EXPECT_TRUE(kv::InputManager::instance().getPointer().isInViewCells(box));
    // The same pointer position must not count as over a different label.
    EXPECT_FALSE(kv::InputManager::instance().getPointer().isInViewCells(label("Rest")->getCellBox()));

    // Fighting until the goblin falls, then once more.
    for (int blow = 0; blow < 4; ++blow)
        click(middleOf(box.corner.x + 2, box.corner.y + 1));
    // The last blows may take the goblin's health below zero, hence less-or-equal.
    EXPECT_LE(adventure.goblinHealth, 0);
    EXPECT_EQ(adventure.gold, 17);
    EXPECT_EQ(adventure.messages.back(), "Nothing is left to fight.");
}

TEST_F(DungeonTest, QuitEndsTheGame)
{
    kv::ViewObject *quit = label("Quit");
    ASSERT_NE(quit, nullptr);
    const kv::Box box = quit->getCellBox();
    // The click lands inside the Quit box; one more frame follows before isFinished is checked.
    click(middleOf(box.corner.x + 1, box.corner.y + 1));
    kv::GameManager::instance().runFrame();
    EXPECT_TRUE(kv::GameManager::instance().isFinished());
}

TEST_F(DungeonTest, TheHeroWalksTheFloorsAndStopsAtTheWalls)
{
    // Keeps the last object of type Hero; the assertion below requires that populate made one.
    const kv::Object *hero = nullptr;
    for (const kv::Object *object : kvtest::allObjects())
        if (object->getType() == "Hero")
            hero = object;
    ASSERT_NE(hero, nullptr);
    // Each step is a fresh Pressed event followed by one frame, so steps counts single moves.
    const auto walk = [](kv::KeyCode key, int steps) {
        for (int i = 0; i < steps; ++i) {
            kv::InputManager::instance().injectKey(key, kv::KeyAction::Pressed);
            kv::GameManager::instance().runFrame();
        }
    };
    walk(kv::KeyCode::ArrowUp, 10); // the first room's floor ends at row 3
    // There are more presses than the floor allows, so ending exactly on row 3 shows the wall
    // stopped the rest.
    EXPECT_EQ(hero->getPosition().y, 3.0f);
    // Three steps down take the hero from row 3 to row 6, the doorway row.
    walk(kv::KeyCode::ArrowDown, 3);
    walk(kv::KeyCode::ArrowRight, 60); // through the doorway at row 6, into the second room
    EXPECT_EQ(hero->getPosition().y, 6.0f);
    // 60 steps right are more than the way to column 56, so the final x shows where the second
    // room's wall stopped the hero.
    EXPECT_EQ(hero->getPosition().x, 56.0f) << "the second room's floor ends at column 56";
}

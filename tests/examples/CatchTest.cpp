// The catch example's world, built in this tree from the example's own
// sources: everything it makes must be where the picture shows it.

#include "Catch.h"

#include "DisplayManager.h"
#include "GameHarness.h"
#include "GameManager.h"
#include "TestSupport.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string exampleFile(const std::string &name)
{
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/examples/catch/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::runWithoutWindow(); // the world's places need no window
        for (const char *sprite : {"drop.txt", "paddle.txt"})
            scratch.write(sprite, exampleFile(sprite));
        kvtest::capture([this] { started = kv::GameManager::instance().start(); });
    }
    void TearDown() override { kv::GameManager::instance().stop(); }

    kvtest::ScratchDir scratch;
    int started = -1;
};

TEST_F(CatchTest, EverythingItMakesIsInsideThePicture)
{
    ASSERT_EQ(started, 0);
    int loaded = -1;
    kvtest::capture([&loaded] { loaded = loadCatch(); });
    ASSERT_EQ(loaded, 0);
    populateCatch(0);
    const DisplayManager &display = DisplayManager::instance();
    const float columns = static_cast<float>(display.getVisibleColumns());
    const float viewColumns = static_cast<float>(display.getVisibleColumns(kv::VIEW_CELL_SCALE));

    int scores = 0, drops = 0;
    for (int frame = 0; frame < 400; ++frame) {
        kv::GameManager::instance().runFrame();
        for (const kv::Object *object : kvtest::allObjects()) {
            if (const auto *view = dynamic_cast<const kv::ViewObject *>(object)) {
                const auto [first, last] = kvtest::viewColumnsOf(*view);
                EXPECT_GE(first, 0.0f) << view->getLabel();
                EXPECT_LT(last, viewColumns) << view->getLabel();
                scores += frame == 0;
            } else if (object->getType() == "Drop" || object->getType() == "Paddle") {
                const kv::Box box = kv::worldBoxAt(object, object->getPosition());
                EXPECT_GE(box.corner.x, 0.0f) << object->getType();
                EXPECT_LE(box.corner.x + box.width, columns) << object->getType();
                drops += object->getType() == "Drop";
            }
        }
    }
    EXPECT_EQ(scores, 2);
    EXPECT_GT(drops, 0);
}

} // namespace

#ifndef KV_TESTS_SHOWN_DISPLAY_H
#define KV_TESTS_SHOWN_DISPLAY_H

#include "DisplayManager.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WorldManager.h"
#include "XInput.h"

#include <gtest/gtest.h>

namespace kvtest {

/// The real display, started afresh in a scratch folder holding the game's
/// files, its window on screen so that what it shows can be read back.
class ShownDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.linkRunFiles();
        ASSERT_EQ(0, DisplayManager::instance().start()) << "no window under this display";
        ASSERT_TRUE(x.ok()) << x.error();
        // Found on the display: asking the display for it would hand it out,
        // and a window handed out is drawn in full.
        window = x.windowTitled(kv::Settings().title);
        ASSERT_NE(0u, window);
        ASSERT_TRUE(x.placeOnScreen(window));
    }

    void TearDown() override { kv::WorldManager::instance().stop(); }

    ScratchDir scratch;
    XInput x;
    unsigned long window = 0;
};

} // namespace kvtest

#endif

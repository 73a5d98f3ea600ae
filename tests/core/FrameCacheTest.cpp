// Whether and why the display draws a frame, decided by the frame cache alone.

#include "FrameCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Reason = kv::FrameCache::Reason;

// Builds a frame of `cells` cells placed one unit apart along x from `x`, with every other field
// the same, so two frames differ only in count or offset. For example, frameOf(3, 0.5f) puts cells
// at 0.5, 1.5 and 2.5.
std::vector<kv::Cell> frameOf(int cells, float x = 0)
{
    std::vector<kv::Cell> frame;
    for (int i = 0; i < cells; ++i)
        frame.push_back(kv::Cell{x + static_cast<float>(i), 1, 1.0f, 0x4107});
    return frame;
}

/// Decides, and shows the frame when it must be drawn, as the display does.
Reason present(kv::FrameCache &cache, std::vector<kv::Cell> frame, bool fullRedraw = false)
{
    const Reason why = cache.decide(frame, fullRedraw);
    // shown is called only when a frame is really drawn, so the cache's record of the screen
    // always matches what was last drawn.
    if (why != Reason::None)
        cache.shown(frame);
    // endFrame runs after every frame, drawn or not; the two-frame foreign-drawing case depends on
    // it.
    cache.endFrame();
    return why;
}

TEST(FrameCache, DrawsAFrameOnlyWhenThereIsAReason)
{
    kv::FrameCache cache;
    // A new cache has nothing recorded, so even this first frame has a reason to be drawn.
    EXPECT_EQ(Reason::NothingShown, present(cache, frameOf(3)));
    EXPECT_EQ(Reason::None, present(cache, frameOf(3)));
    EXPECT_EQ(Reason::CellsChanged, present(cache, frameOf(4)));
    EXPECT_EQ(Reason::CellsChanged, present(cache, frameOf(4, 0.5f))) << "moved by half a cell";
    EXPECT_EQ(Reason::CellsChanged, present(cache, frameOf(0)));
    EXPECT_EQ(Reason::None, present(cache, frameOf(0))) << "two empty frames are the same frame";

    cache.pictureLost();
    EXPECT_EQ(Reason::PictureLost, present(cache, frameOf(0)));
    EXPECT_EQ(Reason::None, present(cache, frameOf(0)));

    EXPECT_EQ(Reason::FullRedraw, present(cache, frameOf(0), true));
    EXPECT_EQ(Reason::None, present(cache, frameOf(0)));

    // After forget the cache compares against nothing, so the same empty frame that was just
    // skipped counts as NothingShown again.
    cache.forget();
    EXPECT_EQ(Reason::NothingShown, present(cache, frameOf(0)));
}

TEST(FrameCache, ForeignDrawingDrawsThatFrameAndTheNext)
{
    kv::FrameCache cache;
    (void)present(cache, frameOf(2));
    // One foreignDrawing call is expected to give two drawn frames, so the mark has to outlast the
    // first endFrame.
    cache.foreignDrawing();
    EXPECT_EQ(Reason::ForeignDrawing, present(cache, frameOf(2)));
    EXPECT_EQ(Reason::ForeignDrawing, present(cache, frameOf(2))) << "the screen still shows the foreign drawing";
    EXPECT_EQ(Reason::None, present(cache, frameOf(2)));
}

} // namespace

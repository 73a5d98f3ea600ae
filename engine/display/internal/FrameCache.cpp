#include "FrameCache.h"

#include <cstring>

namespace kv {

namespace {

bool sameCells(const std::vector<Cell> &a, const std::vector<Cell> &b)
{
    if (a.size() != b.size())
        return false;
    // memcmp must not be handed the null data of two empty frames.
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Cell)) == 0;
}

} // namespace

void FrameCache::pictureLost()
{
    known = false;
    unknownBecause = Reason::PictureLost;
}

void FrameCache::foreignDrawing() { drewForeign = true; }

FrameCache::Reason FrameCache::decide(const std::vector<Cell> &queued, bool fullRedraw) const
{
    if (fullRedraw)
        return Reason::FullRedraw;
    if (drewForeign)
        return Reason::ForeignDrawing;
    if (!known)
        return unknownBecause;
    return sameCells(queued, onScreen) ? Reason::None : Reason::CellsChanged;
}

void FrameCache::shown(std::vector<Cell> &queued)
{
    onScreen.swap(queued);
    // Only a frame made of queued cells alone is known by its cells.
    known = !drewForeign;
    unknownBecause = Reason::ForeignDrawing;
}

const std::vector<Cell> &FrameCache::cellsOnScreen() const { return onScreen; }

void FrameCache::endFrame() { drewForeign = false; }

void FrameCache::forget()
{
    onScreen.clear();
    known = false;
    unknownBecause = Reason::NothingShown;
    drewForeign = false;
}

} // namespace kv

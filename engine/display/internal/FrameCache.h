#ifndef KV_FRAME_CACHE_H
#define KV_FRAME_CACHE_H

#include "Cell.h"

#include <vector>

namespace kv {

/// Remembers the cells of the frame on screen and decides whether a queued
/// frame must be drawn and shown: only when it differs, or when the screen may
/// no longer show the frame remembered. The reason is kept, so "why was this
/// frame drawn?" has one answer.
class FrameCache {
public:
    /// Why a frame is drawn; None when the window keeps showing the last one.
    enum class Reason {
        None,
        NothingShown,   ///< no frame is known to be on screen (first frame, after stop)
        PictureLost,    ///< exposure, regained focus or a resize
        ForeignDrawing, ///< this or the last shown frame holds drawing not made of cells
        FullRedraw,     ///< every frame is drawn, by setting
        CellsChanged,   ///< the queued cells differ from those on screen
    };

    /// The screen may no longer show the remembered frame.
    void pictureLost();

    /// The frame being drawn holds drawing the cells do not describe.
    void foreignDrawing();

    /// Whether and why the queued frame must be drawn.
    [[nodiscard]] Reason decide(const std::vector<Cell> &queued, bool fullRedraw) const;

    /// The queued frame was drawn and shown; its cells are taken (queued is
    /// left with the old frame's, to be cleared and reused).
    void shown(std::vector<Cell> &queued);

    /// The cells of the frame on screen; known only while decide() finds no
    /// reason but changed cells.
    [[nodiscard]] const std::vector<Cell> &cellsOnScreen() const;

    /// The frame drawn is over, shown or not.
    void endFrame();

    /// Forgets the frame on screen.
    void forget();

private:
    std::vector<Cell> onScreen;
    bool known = false; ///< false once the screen may show anything else
    Reason unknownBecause = Reason::NothingShown;
    bool drewForeign = false; ///< this frame holds drawing not made of cells
};

} // namespace kv

#endif

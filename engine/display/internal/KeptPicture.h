#ifndef KV_KEPT_PICTURE_H
#define KV_KEPT_PICTURE_H

#include "Cell.h"
#include "FrameDiff.h"
#include "Platform.h"

#include <SFML/System/Vector2.hpp>

#include <vector>

namespace sf {
class RenderWindow;
}

namespace kv {

class CellBatch;

/// Keeps the picture on screen in the window's back buffer, where the platform
/// can show parts of a back buffer without a swap: a frame that changes a few
/// cells is then drawn and shown only in the areas those cells reach, and
/// every frame, whole or not, is shown without a swap. Elsewhere each frame is
/// drawn in full and swapped.
class KeptPicture {
public:
    /// Learns whether the window can keep its picture; makes its GL context current.
    void attach(sf::RenderWindow &window);

    /// The window is gone.
    void detach();

    /// True while frames are shown without a swap.
    [[nodiscard]] bool isAvailable() const;

    /// Draws the changes from the cells on screen to the batch's queued cells
    /// into the areas they reach and shows those areas: false when that cannot
    /// be done, and then nothing was drawn.
    [[nodiscard]] bool showChanges(sf::RenderWindow &window, CellBatch &batch, const std::vector<Cell> &onScreen);

    /// Draws the batch's frame in full into the back buffer and shows it. A
    /// swap leaves a back buffer GLX promises nothing of; it is used where
    /// nothing else can show the frame, or when asked for.
    void showWhole(sf::RenderWindow &window, CellBatch &batch, bool swapAsked);

private:
    /// Shows the back buffer by a swap, after which it holds nothing known.
    void swap(sf::RenderWindow &window);
    void collectAreas(const sf::RenderWindow &window, CellBatch &batch);
    void addArea(WindowArea area);

    bool available = false;
    bool holdsScreen = false; ///< the back buffer holds the picture on screen
    sf::Vector2u shownSize;   ///< the window's size when a frame was last shown
    FrameDiff diff;
    std::vector<WindowArea> areas;
};

} // namespace kv

#endif

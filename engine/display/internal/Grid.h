#ifndef KV_GRID_H
#define KV_GRID_H

// The grid of character cells and the picture it is shown in, in one place.

#include "Settings.h"

namespace kv {

/// The grid and the picture as the settings give them.
struct Grid {
    /// Columns and rows of the grid.
    int columns;
    int rows;
    /// The whole grid's size in picture pixels.
    float pixelWidth;
    float pixelHeight;
    /// The picture the window shows, in its own pixels, whatever the window's size.
    unsigned pictureWidth;
    unsigned pictureHeight;

    [[nodiscard]] static Grid of(const Settings &settings)
    {
        return Grid{settings.columns,         settings.rows,         settings.gridPixelWidth,
                    settings.gridPixelHeight, settings.pictureWidth, settings.pictureHeight};
    }

    /// A cell's width in picture pixels at a cell scale.
    [[nodiscard]] float cellWidth(float scale) const { return scale * pixelWidth / static_cast<float>(columns); }
    /// A cell's height in picture pixels at a cell scale.
    [[nodiscard]] float cellHeight(float scale) const { return scale * pixelHeight / static_cast<float>(rows); }
};

namespace grid {

/// A cell's width in picture pixels at a cell scale, on the default grid.
inline float cellWidth(float scale) { return Grid::of(Settings()).cellWidth(scale); }
/// A cell's height in picture pixels at a cell scale, on the default grid.
inline float cellHeight(float scale) { return Grid::of(Settings()).cellHeight(scale); }

} // namespace grid

} // namespace kv

#endif

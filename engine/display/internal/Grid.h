#ifndef KV_GRID_H
#define KV_GRID_H

// The grid of character cells and the picture it is shown in, in one place.

namespace kv::grid {

/// Columns and rows of the grid.
constexpr int COLUMNS = 320;
constexpr int ROWS = 96;
/// The whole grid's size in picture pixels.
constexpr float PIXEL_WIDTH = 2048.0f;
constexpr float PIXEL_HEIGHT = 1536.0f;
/// The picture the window shows, in its own pixels, whatever the window's size.
constexpr unsigned PICTURE_WIDTH = 700;
constexpr unsigned PICTURE_HEIGHT = 1536;

/// A cell's width in picture pixels at a cell scale.
constexpr float cellWidth(float scale) { return scale * PIXEL_WIDTH / static_cast<float>(COLUMNS); }
/// A cell's height in picture pixels at a cell scale.
constexpr float cellHeight(float scale) { return scale * PIXEL_HEIGHT / static_cast<float>(ROWS); }

} // namespace kv::grid

#endif

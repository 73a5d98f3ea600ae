#ifndef KV_FRAME_H
#define KV_FRAME_H

#include "ConsoleCell.h"
#include "Rgb.h"

#include <string>
#include <vector>

namespace kv {

/// One picture of a sprite: width × height characters, row by row from the top.
///
/// A frame is plain or many-coloured. A plain frame holds one byte per cell
/// and is drawn in its sprite's one colour (Sprite::getColor()). A
/// many-coloured frame holds a ConsoleCell per cell: a Unicode glyph, its
/// foreground and its background, as a sprite file with a palette gives them
/// (see "Many-coloured sprites" on the main page).
class Frame {
public:
    /// An empty frame, 0 × 0.
    Frame() = default;
    /// A frame of width × height characters, given row by row in one string.
    Frame(int width, int height, const std::string &characters);
    /// A many-coloured frame of width × height cells, given row by row from
    /// the top. Its characters are the cells' glyphs in UTF-8. (A named maker
    /// rather than a constructor, so that Frame(w, h, {}) still means an
    /// empty string of characters, as it always has.)
    [[nodiscard]] static Frame ofCells(int width, int height, std::vector<ConsoleCell> cells);

    /// Width in characters.
    int getWidth() const;
    /// Height in characters.
    int getHeight() const;
    /// The characters, row by row from the top, without line ends; for a
    /// many-coloured frame the glyphs in UTF-8, so a cell may take several bytes.
    const std::string &getCharacters() const;

    /// True for a many-coloured frame: each cell has its own colours and glyph.
    [[nodiscard]] bool hasColours() const;
    /// The cells of a many-coloured frame, row by row from the top; empty for a plain frame.
    [[nodiscard]] const std::vector<ConsoleCell> &getCells() const;
    /// The cell at column and row, counted from 0 at the top left. A plain
    /// frame gives its character (a byte, 0 to 255) white on opaque black,
    /// since the colour it is drawn in is its sprite's. Outside the frame, or
    /// beyond the cells a frame was given, a space white on opaque black.
    [[nodiscard]] ConsoleCell getCell(int column, int row) const;
    /// The glyph at column and row: a Unicode code point (see getCell()).
    [[nodiscard]] char32_t getGlyph(int column, int row) const;
    /// The glyph's colour at column and row (see getCell()).
    [[nodiscard]] Rgb getForeground(int column, int row) const;
    /// The cell's background at column and row; Rgb::none() when the cell
    /// leaves what is under it showing (see getCell()).
    [[nodiscard]] Rgb getBackground(int column, int row) const;

private:
    int width = 0;
    int height = 0;
    std::string characters;
    std::vector<ConsoleCell> cells;
    bool coloured = false;
};

} // namespace kv

#endif

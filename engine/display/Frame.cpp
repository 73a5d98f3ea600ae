/*
 * Implements frames that store cells in one of two forms: plain frames keep one byte per cell in
 * characters, and many-coloured frames keep a ConsoleCell per cell plus their glyphs as UTF-8
 * text. getCell reads either form by row-major index, and the glyph and colour getters all go
 * through it.
 */
#include "Frame.h"

#include "Utf8.h"

#include <utility>

namespace kv {

Frame::Frame(int newWidth, int newHeight, const std::string &newCharacters)
    : width(newWidth), height(newHeight), characters(newCharacters)
{
}

Frame Frame::ofCells(int width, int height, std::vector<ConsoleCell> cells)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.cells = std::move(cells);
    frame.coloured = true;
    // Glyphs may take several UTF-8 bytes, so characters can be longer than the cell count;
    // getCell never indexes it for coloured frames.
    for (const ConsoleCell &cell : frame.cells)
        appendUtf8(cell.glyph, frame.characters);
    return frame;
}

int Frame::getWidth() const { return width; }
int Frame::getHeight() const { return height; }
const std::string &Frame::getCharacters() const { return characters; }

bool Frame::hasColours() const { return coloured; }

const std::vector<ConsoleCell> &Frame::getCells() const { return cells; }

ConsoleCell Frame::getCell(int column, int row) const
{
    if (column < 0 || column >= width || row < 0 || row >= height)
        return ConsoleCell();
    // Row-major index, computed in size_t so large sizes do not overflow int: width 4, column 1,
    // row 2 gives 9.
    const std::size_t at =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
    if (coloured)
        return at < cells.size() ? cells[at] : ConsoleCell();
    ConsoleCell plain;
    if (at < characters.size())
        plain.glyph = static_cast<unsigned char>(characters[at]);
    return plain;
}

char32_t Frame::getGlyph(int column, int row) const { return getCell(column, row).glyph; }
Rgb Frame::getForeground(int column, int row) const { return getCell(column, row).foreground; }
Rgb Frame::getBackground(int column, int row) const { return getCell(column, row).background; }

} // namespace kv

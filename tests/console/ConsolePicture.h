// A console's glyphs as text, one line a row, for tests to compare at a glance.

#ifndef KV_TEST_CONSOLE_PICTURE_H
#define KV_TEST_CONSOLE_PICTURE_H

#include "Console.h"

#include <string>

namespace kvtest {

inline void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// The console's glyphs row by row, each row ended by a line end; the cell a
/// wide glyph covers adds nothing, so "日本" is four cells.
inline std::string picture(const kv::Console &console)
{
    std::string rows;
    for (int y = 0; y < console.getRows(); ++y) {
        for (int x = 0; x < console.getColumns(); ++x)
            if (console.at(x, y).glyph != kv::WIDE_GLYPH_CONTINUATION)
                appendUtf8(rows, console.at(x, y).glyph);
        rows += '\n';
    }
    return rows;
}

/// A console of dots, so that what was drawn stands out.
inline kv::Console dottedConsole(int columns, int rows)
{
    kv::Console console(columns, rows);
    console.clear(kv::ConsoleCell{U'.'});
    return console;
}

} // namespace kvtest

#endif

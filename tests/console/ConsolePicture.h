// A console's glyphs as text, one line a row, for tests to compare at a glance.

#ifndef KV_TEST_CONSOLE_PICTURE_H
#define KV_TEST_CONSOLE_PICTURE_H

#include "Console.h"
#include "Utf8.h"

#include <string>

namespace kvtest {

/// The console's glyphs row by row, each row ended by a line end; the cell a
/// wide glyph covers adds nothing, so "日本" is four cells.
inline std::string picture(const kv::Console &console)
{
    std::string rows;
    for (int y = 0; y < console.getRows(); ++y) {
        for (int x = 0; x < console.getColumns(); ++x)
            if (console.at(x, y).glyph != kv::WIDE_GLYPH_CONTINUATION)
                kv::appendUtf8(console.at(x, y).glyph, rows);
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

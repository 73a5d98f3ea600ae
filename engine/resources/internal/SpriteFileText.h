#ifndef KV_SPRITE_FILE_TEXT_H
#define KV_SPRITE_FILE_TEXT_H

#include "Color.h"
#include "Rgb.h"

#include <istream>
#include <memory>
#include <string>

namespace kv {

class Sprite;

/// Reads one line of a sprite file; a carriage return directly before its
/// line feed is not part of it. A last line without a line feed keeps all its
/// characters.
bool readSpriteLine(std::istream &in, std::string &line);

/// The colour a sprite file names with one of the eight lower-case names.
bool colorFromName(const std::string &name, Color &color);

/// True when frames × width × height, all at least 1, is more cells than a
/// sprite may hold (MAX_SPRITE_CELLS). Asked factor by factor, since the
/// product of three header numbers can pass 64 bits and wrap to a small one.
[[nodiscard]] bool exceedsSpriteCells(long long frames, long long width, long long height);

/// True when a sprite file's first line says that a many-coloured sprite
/// follows. Such a line is no number, so no file of plain sprites had it.
[[nodiscard]] bool marksManyColouredSprite(const std::string &firstLine);

/// Why a many-coloured sprite file did not load: the message, which ends in
/// "in file ", and the line, counted from 1, that it is about.
struct SpriteFileFault {
    const char *message = "";
    long long line = 0;
};

/// Reads a many-coloured sprite file whose first line has been read: the
/// sprite, its label not yet set, or null with the fault.
[[nodiscard]] std::unique_ptr<Sprite> readManyColouredSprite(std::istream &in, SpriteFileFault &fault);

} // namespace kv

#endif

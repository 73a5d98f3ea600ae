#include "CellTally.h"

#include <cstring>

namespace kv {

CellTally &CellTally::instance()
{
    static CellTally tally;
    return tally;
}

void CellTally::setActive(bool value) { active = value; }

bool CellTally::isActive() const { return active; }

void CellTally::reset()
{
    count = 0;
    hash = 0;
}

void CellTally::add(float x, float y, char ch, Color color, float scale)
{
    ++count;
    hash = mixHash(hash, static_cast<std::uint64_t>(floatBits(x)) << 32 | floatBits(y));
    const auto look = static_cast<std::uint64_t>(static_cast<unsigned char>(ch))
                      | static_cast<std::uint64_t>(static_cast<std::uint8_t>(color)) << 8;
    hash = mixHash(hash, look | static_cast<std::uint64_t>(floatBits(scale)) << 32);
}

void CellTally::add(float x, float y, const ConsoleCell &cell, float scale)
{
    // A character cell's look fills 16 bits; a console cell's sets bit 31 of
    // its own, so that no console cell hashes as a character cell.
    constexpr std::uint64_t CONSOLE_MARK = 1ull << 31;
    ++count;
    hash = mixHash(hash, static_cast<std::uint64_t>(floatBits(x)) << 32 | floatBits(y));
    const std::uint64_t look = (static_cast<std::uint64_t>(cell.glyph) & 0x7fffffffu) | CONSOLE_MARK;
    hash = mixHash(hash, look | static_cast<std::uint64_t>(floatBits(scale)) << 32);
    hash = mixHash(hash, static_cast<std::uint64_t>(cell.foreground.packed()) << 32 | cell.background.packed());
}

std::uint32_t CellTally::getCount() const { return count; }

std::uint32_t CellTally::getHash() const { return foldHash(hash); }

std::uint64_t mixHash(std::uint64_t hash, std::uint64_t word)
{
    // A multiply and two rotations: cheap, and every input bit reaches every output bit.
    hash ^= word;
    hash *= 0x9e3779b97f4a7c15ull;
    return (hash << 29 | hash >> 35) ^ (hash >> 17);
}

std::uint32_t floatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint32_t foldHash(std::uint64_t hash) { return static_cast<std::uint32_t>(hash ^ hash >> 32); }

} // namespace kv

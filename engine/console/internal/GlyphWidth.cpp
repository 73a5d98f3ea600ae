/*
 * Sorts a code point into 0, 1 or 2 cells by binary search over two sorted range tables, trying
 * the zero-width table first, so a code point found there is never looked up in the wide one.
 */
#include "GlyphWidth.h"

#include <algorithm>
#include <iterator>

namespace kv {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Sorted, so that a binary search finds a code point's range.
constexpr Range wideRanges[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

constexpr Range zeroWidthRanges[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
};

template <std::size_t N>
bool inRanges(const Range (&ranges)[N], char32_t codePoint)
{
    // upper_bound gives the first range that starts above the code point, so only the range just
    // before it can hold it: 0x3042 stops at {0x3400, 0x4DBF}, and the range before it, {0x3041,
    // 0x33FF}, holds it.
    const Range *after = std::upper_bound(std::begin(ranges), std::end(ranges), codePoint,
                                          [](char32_t c, const Range &range) { return c < range.first; });
    return after != std::begin(ranges) && codePoint <= std::prev(after)->last;
}

} // namespace

int glyphWidth(char32_t codePoint)
{
    if (inRanges(zeroWidthRanges, codePoint))
        return 0;
    if (inRanges(wideRanges, codePoint))
        return 2;
    return 1;
}

} // namespace kv

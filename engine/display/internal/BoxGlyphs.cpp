#include "BoxGlyphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv {

namespace {

constexpr char32_t FIRST_LINE = 0x2500;
constexpr char32_t FIRST_BLOCK = 0x2580;
constexpr char32_t LAST_BLOCK = 0x259f;

// The arms of each line glyph from U+2500, left, up, right and down: '.' none,
// 'l' light, 'h' heavy, 'd' double. Arcs are drawn as corners; dashes and
// diagonals have no arms here ("").
const char *const LINE_ARMS[] = {
    "l.l.", "h.h.", ".l.l", ".h.h", "",     "",     "",     "",     "",     "",     "",     "",     // 2500
    "..ll", "..hl", "..lh", "..hh", "l..l", "h..l", "l..h", "h..h", ".ll.", ".lh.", ".hl.", ".hh.", // 250C
    "ll..", "hl..", "lh..", "hh..", ".lll", ".lhl", ".hll", ".llh", ".hlh", ".hhl", ".lhh", ".hhh", // 2518
    "ll.l", "hl.l", "lh.l", "ll.h", "lh.h", "hh.l", "hl.h", "hh.h", "l.ll", "h.ll", "l.hl", "h.hl", // 2524
    "l.lh", "h.lh", "l.hh", "h.hh", "lll.", "hll.", "llh.", "hlh.", "lhl.", "hhl.", "lhh.", "hhh.", // 2530
    "llll", "hlll", "llhl", "hlhl", "lhll", "lllh", "lhlh", "hhll", "lhhl", "hllh", "llhh", "hhhl", // 253C
    "hlhh", "hhlh", "lhhh", "hhhh", "",     "",     "",     "",     "d.d.", ".d.d", "..dl", "..ld", // 2548
    "..dd", "d..l", "l..d", "d..d", ".ld.", ".dl.", ".dd.", "dl..", "ld..", "dd..", ".ldl", ".dld", // 2554
    ".ddd", "dl.l", "ld.d", "dd.d", "d.dl", "l.ld", "d.dd", "dld.", "ldl.", "ddd.", "dldl", "ldld", // 2560
    "dddd", "..ll", "l..l", "ll..", ".ll.", "",     "",     "",     "l...", ".l..", "..l.", "...l", // 256C
    "h...", ".h..", "..h.", "...h", "l.h.", ".l.h", "h.l.", ".h.l",                                 // 2578
};

/// A dashed line: its direction, weight and number of dashes.
struct Dashes {
    char32_t code;
    bool horizontal;
    char weight;
    int count;
};

const Dashes DASHES[] = {
    {0x2504, true, 'l', 3}, {0x2505, true, 'h', 3}, {0x2506, false, 'l', 3}, {0x2507, false, 'h', 3},
    {0x2508, true, 'l', 4}, {0x2509, true, 'h', 4}, {0x250a, false, 'l', 4}, {0x250b, false, 'h', 4},
    {0x254c, true, 'l', 2}, {0x254d, true, 'h', 2}, {0x254e, false, 'l', 2}, {0x254f, false, 'h', 2},
};

/// A block's rectangles in eighths of the cell: left, top, right, bottom.
struct Eighths {
    int left, top, right, bottom;
};

struct Block {
    int count;
    Eighths parts[3];
    float opacity;
};

constexpr Eighths UPPER_LEFT{0, 0, 4, 4}, UPPER_RIGHT{4, 0, 8, 4}, LOWER_LEFT{0, 4, 4, 8}, LOWER_RIGHT{4, 4, 8, 8};
constexpr Eighths WHOLE{0, 0, 8, 8};

const Block BLOCKS[] = {
    {1, {{0, 0, 8, 4}}, 1.0f}, // 2580 upper half
    {1, {{0, 7, 8, 8}}, 1.0f},
    {1, {{0, 6, 8, 8}}, 1.0f},
    {1, {{0, 5, 8, 8}}, 1.0f},
    {1, {{0, 4, 8, 8}}, 1.0f},
    {1, {{0, 3, 8, 8}}, 1.0f},
    {1, {{0, 2, 8, 8}}, 1.0f},
    {1, {{0, 1, 8, 8}}, 1.0f}, // lower eighths
    {1, {WHOLE}, 1.0f},        // 2588 full block
    {1, {{0, 0, 7, 8}}, 1.0f},
    {1, {{0, 0, 6, 8}}, 1.0f},
    {1, {{0, 0, 5, 8}}, 1.0f},
    {1, {{0, 0, 4, 8}}, 1.0f},
    {1, {{0, 0, 3, 8}}, 1.0f},
    {1, {{0, 0, 2, 8}}, 1.0f},
    {1, {{0, 0, 1, 8}}, 1.0f}, // left eighths
    {1, {{4, 0, 8, 8}}, 1.0f}, // 2590 right half
    {1, {WHOLE}, 0.25f},
    {1, {WHOLE}, 0.5f},
    {1, {WHOLE}, 0.75f},       // shades
    {1, {{0, 0, 8, 1}}, 1.0f}, // 2594 upper eighth
    {1, {{7, 0, 8, 8}}, 1.0f}, // 2595 right eighth
    {1, {LOWER_LEFT}, 1.0f},
    {1, {LOWER_RIGHT}, 1.0f},
    {1, {UPPER_LEFT}, 1.0f}, // quadrants
    {3, {UPPER_LEFT, LOWER_LEFT, LOWER_RIGHT}, 1.0f},
    {2, {UPPER_LEFT, LOWER_RIGHT}, 1.0f},
    {3, {UPPER_LEFT, UPPER_RIGHT, LOWER_LEFT}, 1.0f},
    {3, {UPPER_LEFT, UPPER_RIGHT, LOWER_RIGHT}, 1.0f},
    {1, {UPPER_RIGHT}, 1.0f},
    {2, {UPPER_RIGHT, LOWER_LEFT}, 1.0f},
    {3, {UPPER_RIGHT, LOWER_LEFT, LOWER_RIGHT}, 1.0f},
};

/// A light line's thickness in pixels for a cell: whole pixels, so that a line
/// lights the same number of pixel rows or columns wherever the cell lies.
float lightThickness(const PixelRect &box)
{
    const float side = std::min(box.right - box.left, box.bottom - box.top);
    return std::max(1.0f, std::round(side / 8.0f));
}

/// How far from the middle of the cell a line of this weight reaches across.
float halfWidth(char weight, float light)
{
    switch (weight) {
    case 'l': return light / 2;
    case 'h': return light;
    case 'd': return light * 1.5f;
    default: return 0.0f;
    }
}

void add(BoxPieces &pieces, float left, float top, float right, float bottom)
{
    pieces.rects[pieces.count++] = PixelRect{left, top, right, bottom};
}

/// Where one line of a double arm begins at the middle, seen from the side
/// arm beside it (toward) and the one across (away): it meets a double arm
/// beside it at that arm's inner line, a single one at its edge, and with
/// nothing beside it, rounds the outer corner of the arm across.
float doubleLineStart(char toward, char away, float light)
{
    if (toward == 'd')
        return -light / 2;
    if (toward != '.')
        return halfWidth(toward, light);
    if (away == 'd')
        return light * 1.5f;
    return away != '.' ? halfWidth(away, light) : light * 1.5f;
}

/// Adds the lines of a glyph's four arms.
void addArms(const char *arms, const PixelRect &box, BoxPieces &pieces)
{
    const float light = lightThickness(box);
    const float cx = (box.left + box.right) / 2;
    const float cy = (box.top + box.bottom) / 2;
    const char left = arms[0], up = arms[1], right = arms[2], down = arms[3];
    // A single line runs on into the middle as far as the widest arm across it.
    const float acrossVertical = std::max(halfWidth(up, light), halfWidth(down, light));
    const float acrossHorizontal = std::max(halfWidth(left, light), halfWidth(right, light));
    const auto horizontal = [&](char weight, bool toRight) {
        if (weight == '.')
            return;
        if (weight != 'd') {
            const float w = halfWidth(weight, light);
            const float reach = std::max(w, acrossVertical);
            if (toRight)
                add(pieces, cx - reach, cy - w, box.right, cy + w);
            else
                add(pieces, box.left, cy - w, cx + reach, cy + w);
            return;
        }
        const float upper = doubleLineStart(up, down, light);
        const float lower = doubleLineStart(down, up, light);
        const float h = light / 2;
        if (toRight) {
            add(pieces, cx - upper, cy - light - h, box.right, cy - light + h);
            add(pieces, cx - lower, cy + light - h, box.right, cy + light + h);
        } else {
            add(pieces, box.left, cy - light - h, cx + upper, cy - light + h);
            add(pieces, box.left, cy + light - h, cx + lower, cy + light + h);
        }
    };
    const auto vertical = [&](char weight, bool downward) {
        if (weight == '.')
            return;
        if (weight != 'd') {
            const float w = halfWidth(weight, light);
            const float reach = std::max(w, acrossHorizontal);
            if (downward)
                add(pieces, cx - w, cy - reach, cx + w, box.bottom);
            else
                add(pieces, cx - w, box.top, cx + w, cy + reach);
            return;
        }
        const float leftLine = doubleLineStart(left, right, light);
        const float rightLine = doubleLineStart(right, left, light);
        const float h = light / 2;
        if (downward) {
            add(pieces, cx - light - h, cy - leftLine, cx - light + h, box.bottom);
            add(pieces, cx + light - h, cy - rightLine, cx + light + h, box.bottom);
        } else {
            add(pieces, cx - light - h, box.top, cx - light + h, cy + leftLine);
            add(pieces, cx + light - h, box.top, cx + light + h, cy + rightLine);
        }
    };
    horizontal(left, false);
    vertical(up, false);
    horizontal(right, true);
    vertical(down, true);
}

void addDashes(const Dashes &dashes, const PixelRect &box, BoxPieces &pieces)
{
    const float w = halfWidth(dashes.weight, lightThickness(box));
    const float cx = (box.left + box.right) / 2;
    const float cy = (box.top + box.bottom) / 2;
    const float length = dashes.horizontal ? box.right - box.left : box.bottom - box.top;
    const float step = length / static_cast<float>(dashes.count);
    for (int i = 0; i < dashes.count; ++i) {
        // Each dash takes the middle of its share, leaving a quarter of it on either side.
        const float from = step * (static_cast<float>(i) + 0.25f);
        const float to = step * (static_cast<float>(i) + 0.75f);
        if (dashes.horizontal)
            add(pieces, box.left + from, cy - w, box.left + to, cy + w);
        else
            add(pieces, cx - w, box.top + from, cx + w, box.top + to);
    }
}

void addBlock(const Block &block, const PixelRect &box, BoxPieces &pieces)
{
    const float width = box.right - box.left;
    const float height = box.bottom - box.top;
    // Whole halves and the cell's own edges are kept exact: a block meets its
    // neighbours' without a seam.
    const auto atX = [&](int eighths) {
        return eighths == 8 ? box.right : box.left + width * static_cast<float>(eighths) / 8.0f;
    };
    const auto atY = [&](int eighths) {
        return eighths == 8 ? box.bottom : box.top + height * static_cast<float>(eighths) / 8.0f;
    };
    for (int i = 0; i < block.count; ++i) {
        const Eighths &part = block.parts[i];
        add(pieces, atX(part.left), atY(part.top), atX(part.right), atY(part.bottom));
    }
    pieces.opacity = block.opacity;
}

} // namespace

bool boxPiecesOf(char32_t code, const PixelRect &box, BoxPieces &pieces)
{
    pieces = BoxPieces{};
    if (code < FIRST_LINE || code > LAST_BLOCK)
        return false;
    if (code >= FIRST_BLOCK) {
        addBlock(BLOCKS[code - FIRST_BLOCK], box, pieces);
        return true;
    }
    for (const Dashes &dashes : DASHES)
        if (dashes.code == code) {
            addDashes(dashes, box, pieces);
            return true;
        }
    const char *arms = LINE_ARMS[code - FIRST_LINE];
    if (std::strlen(arms) != 4)
        return false;
    addArms(arms, box, pieces);
    return true;
}

} // namespace kv

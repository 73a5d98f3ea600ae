#include "FrameDiff.h"

#include <algorithm>
#include <cstring>

namespace kv {

namespace {

/// Cells are equal when their bytes are: the same bytes paint the same pixels.
int compareCells(const Cell &a, const Cell &b) { return std::memcmp(&a, &b, sizeof(Cell)); }
bool sameCell(const Cell &a, const Cell &b) { return compareCells(a, b) == 0; }

} // namespace

bool FrameDiff::compare(const std::vector<Cell> &before, const std::vector<Cell> &after, std::size_t most)
{
    found.clear();
    // Most of a frame is usually the frame before, from its start and from its end.
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && sameCell(before[head], after[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && sameCell(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
        ++tail;
    const Span middleBefore{before.data() + head, before.size() - head - tail};
    const Span middleAfter{after.data() + head, after.size() - head - tail};
    // Frames of one length mostly change cells in place (a sprite's next
    // frame, a moving object, a number counting); a frame where every cell
    // changes costs no more than a pass over it before it is drawn in full.
    if (middleBefore.count == middleAfter.count)
        return comparePlaceByPlace(middleBefore, middleAfter, most);
    return compareAsSets(middleBefore, middleAfter, most);
}

bool FrameDiff::comparePlaceByPlace(Span before, Span after, std::size_t most)
{
    for (std::size_t i = 0; i < before.count; ++i) {
        if (sameCell(before.cells[i], after.cells[i]))
            continue;
        if (found.size() + 2 > most)
            return false;
        found.push_back(before.cells[i]);
        found.push_back(after.cells[i]);
    }
    return true;
}

bool FrameDiff::compareAsSets(Span before, Span after, std::size_t most)
{
    const std::size_t apart = before.count > after.count ? before.count - after.count : after.count - before.count;
    if (apart > most)
        return false;
    sortByLook(before, beforeOrder);
    sortByLook(after, afterOrder);
    beforeOnly.assign(before.count, false);
    afterOnly.assign(after.count, false);
    // Equal cells pair up in their frames' order, the first with the first.
    std::size_t i = 0, j = 0, unmatched = 0;
    while (i < before.count || j < after.count) {
        const int order = i == before.count  ? 1
                          : j == after.count ? -1
                                             : compareCells(before.cells[beforeOrder[i]], after.cells[afterOrder[j]]);
        if (order == 0) {
            ++i;
            ++j;
            continue;
        }
        if (order < 0)
            beforeOnly[beforeOrder[i++]] = true;
        else
            afterOnly[afterOrder[j++]] = true;
        if (++unmatched > most)
            return false;
    }
    if (!sameOrderOfTheRest(before, after))
        return false;
    for (std::size_t k = 0; k < before.count; ++k)
        if (beforeOnly[k])
            found.push_back(before.cells[k]);
    for (std::size_t k = 0; k < after.count; ++k)
        if (afterOnly[k])
            found.push_back(after.cells[k]);
    return true;
}

void FrameDiff::sortByLook(Span span, std::vector<std::uint32_t> &order)
{
    order.resize(span.count);
    for (std::size_t k = 0; k < span.count; ++k)
        order[k] = static_cast<std::uint32_t>(k);
    std::sort(order.begin(), order.end(), [&span](std::uint32_t a, std::uint32_t b) {
        const int bytes = compareCells(span.cells[a], span.cells[b]);
        return bytes < 0 || (bytes == 0 && a < b);
    });
}

bool FrameDiff::sameOrderOfTheRest(Span before, Span after) const
{
    // Cells both frames have, drawn in another order, cover each other otherwise.
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < before.count && beforeOnly[i])
            ++i;
        while (j < after.count && afterOnly[j])
            ++j;
        if (i == before.count || j == after.count)
            return i == before.count && j == after.count;
        if (!sameCell(before.cells[i++], after.cells[j++]))
            return false;
    }
}

const std::vector<Cell> &FrameDiff::changed() const { return found; }

} // namespace kv

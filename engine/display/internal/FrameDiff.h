#ifndef KV_FRAME_DIFF_H
#define KV_FRAME_DIFF_H

#include "Cell.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

/// The cells that one of two frames has and the other lacks: outside the
/// pixels those cells reach, both frames paint the same picture, provided the
/// cells both have are drawn in the same order.
class FrameDiff {
public:
    /// Compares two frames' cells: true when at most `most` cells are in only
    /// one of them and the cells in both stand in the same order; changed()
    /// then holds the cells in only one. False when the new frame must be
    /// drawn in full.
    [[nodiscard]] bool compare(const std::vector<Cell> &before, const std::vector<Cell> &after, std::size_t most);

    /// The cells of either frame found by the last compare that gave true.
    [[nodiscard]] const std::vector<Cell> &changed() const;

private:
    struct Span {
        const Cell *cells;
        std::size_t count;
    };

    bool comparePlaceByPlace(Span before, Span after, std::size_t most);
    bool compareAsSets(Span before, Span after, std::size_t most);
    void sortByLook(Span span, std::vector<std::uint32_t> &order);
    bool sameOrderOfTheRest(Span before, Span after) const;

    std::vector<Cell> found;
    std::vector<std::uint32_t> beforeOrder, afterOrder;
    std::vector<bool> beforeOnly, afterOnly;
};

} // namespace kv

#endif

#ifndef KV_CELL_TALLY_H
#define KV_CELL_TALLY_H

#include "Color.h"
#include "ConsoleCell.h"

#include <cstdint>

namespace kv {

/// A running hash of the cells drawn in a frame, in order, for recordings and
/// their replays to compare. It counts the cells that lie wholly inside the
/// picture, by the grid's arithmetic alone, so that a frame drawn into a
/// window of any size and one drawn with no window at all tally the same.
class CellTally {
public:
    static CellTally &instance();

    /// On, the display tallies its cells and draws them also without a window.
    void setActive(bool active);
    [[nodiscard]] bool isActive() const;

    /// Starts the next frame's tally.
    void reset();

    /// A cell at (x, y) cells from the view's corner, of the given scale.
    void add(float x, float y, char ch, Color color, float scale);

    /// A console cell at (x, y) cells from the view's corner: its code point
    /// and both colours count, and it never tallies as a character cell does.
    void add(float x, float y, const ConsoleCell &cell, float scale);

    [[nodiscard]] std::uint32_t getCount() const;
    [[nodiscard]] std::uint32_t getHash() const;

private:
    bool active = false;
    std::uint32_t count = 0;
    std::uint64_t hash = 0;
};

/// Folds a 64-bit word into a running hash: the same result on every system.
[[nodiscard]] std::uint64_t mixHash(std::uint64_t hash, std::uint64_t word);

/// The raw bits of a float, which compare as the value does on every system (but for NaNs).
[[nodiscard]] std::uint32_t floatBits(float value);

/// A 64-bit hash folded to 32 bits.
[[nodiscard]] std::uint32_t foldHash(std::uint64_t hash);

} // namespace kv

#endif

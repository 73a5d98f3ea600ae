#ifndef KV_CLOCK_H
#define KV_CLOCK_H

#include "SystemTime.h"

#include <cstdint>

namespace kv {

/// Measures time in microseconds from the wall clock, to the millisecond.
/// Readings wrap in 32 bits and leave out the month, so differences are true
/// for readings less than about 35 minutes apart within one month.
class Clock {
public:
    /// Takes the first reading.
    Clock();

    /// Returns the microseconds since the previous reading and makes now the previous one.
    std::int32_t restart();

    /// Returns the microseconds since the previous reading.
    std::int32_t elapsed() const;

    /// The reading a given time gives, in wrapping 32-bit arithmetic.
    [[nodiscard]] static std::int32_t reading(const SystemTime &time);

private:
    static std::int32_t now();

    std::int32_t previous;
};

} // namespace kv

#endif

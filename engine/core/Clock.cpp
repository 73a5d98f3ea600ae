/*
 * Makes a wrapping 32-bit microsecond reading from the system time's day of month, hour, minute,
 * second and millisecond, and keeps the previous one, so that restart and elapsed return the time
 * passed since.
 */
#include "Clock.h"

#include "Platform.h"

namespace kv {

namespace {
// Unsigned arithmetic wraps by definition; the result is read back as signed.
std::int32_t wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
} // namespace

Clock::Clock() : previous(now()) {}

std::int32_t Clock::reading(const SystemTime &time)
{
    std::uint32_t micros =
        static_cast<std::uint32_t>(time.dayOfMonth) * 86400000000ULL
        + static_cast<std::uint32_t>(time.hour) * 3600000000ULL + static_cast<std::uint32_t>(time.minute) * 60000000ULL
        + static_cast<std::uint32_t>(time.second) * 1000000ULL + static_cast<std::uint32_t>(time.millisecond) * 1000ULL;
    return wrap(micros);
}

std::int32_t Clock::now() { return reading(readSystemTime()); }

std::int32_t Clock::restart()
{
    std::int32_t current = now();
    // Subtracting as unsigned and reading the result back as signed keeps the delta right across a
    // wrap: a previous 2147483640 and a current -2147483640 give 16.
    std::int32_t delta = wrap(static_cast<std::uint32_t>(current) - static_cast<std::uint32_t>(previous));
    previous = current;
    return delta;
}

std::int32_t Clock::elapsed() const
{
    return wrap(static_cast<std::uint32_t>(now()) - static_cast<std::uint32_t>(previous));
}

} // namespace kv

#ifndef KV_SYSTEM_TIME_H
#define KV_SYSTEM_TIME_H

namespace kv {

/// The UTC wall-clock fields the game clock is built from.
struct SystemTime {
    int dayOfMonth = 1;  ///< 1 to 31
    int hour = 0;        ///< 0 to 23
    int minute = 0;      ///< 0 to 59
    int second = 0;      ///< 0 to 59
    int millisecond = 0; ///< 0 to 999
};

} // namespace kv

#endif

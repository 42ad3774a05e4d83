// The guard's clock and shutdown as its tests drive them: the seconds the
// guard reads, and the shutdowns it asked for (their ask argument).
#pragma once

#include <cstdint>
#include <vector>

inline int64_t guard_clock_now;
inline int64_t guard_test_clock() {
    return guard_clock_now;
}
inline std::vector<int> guard_shutdowns;
inline int record_guard_shutdown(int ask) {
    guard_shutdowns.push_back(ask);
    return 0;
}

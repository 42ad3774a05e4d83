// 1 March 2025 at noon as the program's today, for tests of what lies
// ahead of today (plat_set_time_source takes it).
#pragma once

#include <cstdint>
#include <ctime>

// Noon of a day (month 1 to 12) in local time, as seconds of the epoch.
inline int64_t noon_of(int day, int month, int year) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return (int64_t)mktime(&t);
}

inline int64_t first_of_march() {
    return noon_of(1, 3, 2025);
}

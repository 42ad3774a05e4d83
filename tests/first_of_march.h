// 1 March 2025 at noon as the program's today, for tests of what lies
// ahead of today (plat_set_time_source takes it).
#pragma once

#include <cstdint>
#include <ctime>

inline int64_t first_of_march() {
    std::tm t{};
    t.tm_year = 125;
    t.tm_mon = 2;
    t.tm_mday = 1;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return (int64_t)mktime(&t);
}

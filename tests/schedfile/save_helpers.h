// Helpers of the writer's tests: a fixed moment, user and zone for the save
// information, and a save into a string.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "schedfile/writer.h"

// 9:05 on 4 March 2025, user "scheduler", US Eastern in standard time.
inline void set_fixed_moment(sch_save_info *info) {
    info->now = plat_tm{2025, 3, 4, 9, 5, 0, 2, 0};
    info->checkout_user = "scheduler";
    info->build_day = 10210;
    info->build_text = "Dec 15 2024";
    info->zone_name = "Eastern";
    info->utc_hours_west = 5;
    info->today_jd = 10290;
}

// The whole file written for info; *errors gets write_schedule's answer.
inline std::string write_to_string(const sch_save_info &info, int *errors = nullptr) {
    char *buf = nullptr;
    size_t size = 0;
    FILE *fp = open_memstream(&buf, &size);
    int e = write_schedule(fp, &info);
    if (errors) *errors = e;
    fclose(fp);
    std::string s(buf, size);
    free(buf);
    return s;
}

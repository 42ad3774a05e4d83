// A clock and local zone for calendar tests: a fixed moment, a standard
// offset and one of three daylight-saving rules.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/calendar.h"

enum fake_dst_rule { DST_NONE, DST_US, DST_SOUTH };

struct fake_zone {
    int64_t now = 0;
    int bias_minutes = 0; // minutes west of UTC in standard time
    fake_dst_rule rule = DST_NONE;
    const char *name = "Coordinated Universal Time";
    int fail = 0; // local time cannot be had
};

extern fake_zone fake;

// Installs the fake clock at a UTC date and time.
void fake_clock_at(int year, int month, int day, int hour, int minute = 0, int second = 0);
void fake_clock_install();

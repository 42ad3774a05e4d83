// The day indexes that the tallies and the autoscheduler walk.
#pragma once

// 1165 normally; 2330 while two academic years are merged.
extern int day_slots;

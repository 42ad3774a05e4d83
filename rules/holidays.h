// The holiday table.
#pragma once

// Fills the holiday table for a year (flag 0: the standard holidays).
// Holidays are not built yet: the table keeps what it holds.
void init_holidays(int flag, int year);

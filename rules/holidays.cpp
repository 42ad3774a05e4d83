// The holiday table.
#include "rules/holidays.h"

void init_holidays(int, int) {}

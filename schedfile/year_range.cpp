// The account's schedule years as the web client last received them. The
// client's exchange fills them; until it has, they stay 0.
#include "schedfile/year_range.h"

int kavri_year_range[2];

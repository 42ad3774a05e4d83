// What the web client last learned of the account's schedule years.
#pragma once

// The first and last year the web client last received for the account;
// 0 and 0 until it has received them.
extern int kavri_year_range[2];

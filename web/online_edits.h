// Online edits: changes made at the Kavri service after the last upload
// come back as "OLED=" lines in the data part of a downloaded schedule.
//
// Applying them is the web client's work; until it exists here the reader's
// edits are kept, in file order and without repeats, so that none is lost,
// and nothing in the document changes.
#pragma once

// Edits handed over by the last loads and not applied.
extern int oled_pending_count;
// Edits applied by the last load; first and last day they touched.
extern int oled_applied_count;
extern int oled_first_day, oled_last_day;

// Takes one OLED value of a downloaded file. An edit already held is
// skipped.
void apply_oled(const char *value);
// The n-th held edit (0 first), or null.
const char *oled_pending(int n);
// Forgets the held edits.
void free_oled_list();

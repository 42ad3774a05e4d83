// The cursor-cell setter of the native clipboard: puts an entry into the
// cursor cell with one undo step.
#pragma once

// Puts into the cursor cell the record with that id, or the record the text
// names (found by exact name, else by name or shown abbreviation ignoring
// case, else created as a record of the cell's kind), or nothing (id 0 and
// no text: clears). Returns 1 when the cell was written.
int set_cursor_cell(int id, const char *text, int prereq_check);
// set_cell_by_text finding the entry by exact name, else by name or shown
// abbreviation ignoring case, else creating it.
int set_cell_by_entry_text(const char *text);

// The export of a view as text: while `export_mode` is set the painters and
// the word wrap hand every cell to export_cell instead of drawing it.
//
// This holds the tab-text form only, kept in memory: a cell on a later row
// starts new lines, a cell on a later column is preceded by the tabs that
// reach it. The HTML form and the export file come with the view export.
#pragma once

#include <cstdint>

extern uint8_t export_mode; // 0 off, 1 tab text, 2 HTML

// Writes one cell; 0 while export_mode is 0, else 1.
int export_cell(int column, int row, const char *text, int color);
// The text written since the last reset, and starting again.
const char *export_text();
void export_reset();

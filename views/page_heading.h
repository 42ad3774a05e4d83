// The page title in the band between the toolbar and the column headings,
// and, on paper, the date stamp with the sheet's number above it.
#pragma once

// The sheet being printed and how many sheets the job prints (0 when no
// job runs); set by the print run.
extern int heading_sheet, heading_sheets;
// Leaves the date stamp off printed sheets.
extern unsigned char heading_no_stamp;
// The preset's own title of the current page, when it has one (set by the
// panels at start; null or an empty answer: the view's own title).
extern const char *(*page_title_source)();

// Draws the title centred over the page's columns, x the place of the
// printed date stamp. On screen only with "Pa&ge title onscreen", and not
// while the count row shows a staffing level rule's time slots; skipped
// when the clip starts more than 2 pixels below the title drawn before.
// Returns 1 when drawn, else 0.
int draw_page_heading(int x);

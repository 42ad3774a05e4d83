// The GME page (page type 21): one row per rotation or person, one column
// per GME field, the texts from the fields and the headings from their
// names.
#pragma once

struct page_rec;

// Sets the field table up for the page's rows when it is not yet: the
// rotation record for a page of services, the person record otherwise.
void gme_page_fields(const page_rec *page);
// Paints one cell of the GME page's pass (views/table_frame.h): the
// field's text. Returns 0.
int paint_gme_cell(int c, int r, int inside);
// Paints a column heading of the GME page: the field's name. Returns 0.
int paint_gme_heading(int c);
// Paints the GME page's body: its rows counted, the grid lines, the
// cursor cell's background (colour 14) and the cells of the table pass.
// Returns 0.
int paint_gme_page(page_rec *page);

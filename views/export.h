// The export of a view as text: while `export_mode` is set the painters and
// the word wrap hand every cell to export_cell instead of drawing it.
//
// Two forms. Tab text: a cell on a later row starts new lines, a cell on a
// later column is preceded by the tabs that reach it, and the column is not
// advanced after a text. HTML (the clinic layer of a block schedule): one
// table whose rows and cells open as the cells arrive and close when the
// next cell lies elsewhere; the attributes the painters set for a cell
// (export_attr) are used by that cell and then cleared.
//
// What is written goes to the export file while one is open and is kept in
// memory as well (export_text), so that tests and the file see one text.
#pragma once

#include <cstdint>

extern uint8_t export_mode; // 0 off, 1 tab text, 2 HTML

// The per-cell attributes of the HTML form, set by the painters before
// export_cell; all but the trailing spacers are cleared when a cell uses them.
struct export_attr_rec {
    int cell_bg;          // the cell's background colour code, -1 none
    uint8_t center;       // ALIGN=CENTER
    char valign[12];      // VALIGN text, empty none
    int row_bg;           // the row's background colour code, -1 none
    uint8_t row_spacer;   // a spacer row goes before a row of colour 37
    int trailing_spacers; // " &nbsp; " written after each cell's text
};
extern export_attr_rec export_attr;
extern uint8_t export_skip_rows;    // rows skipped between cells are written as empty rows (1 at start)
extern uint8_t export_render_html;  // the table renderer's HTML flag: 2 gives cells VALIGN=top
extern uint8_t export_cal_unshaded; // the calendar painter marks its rows as never shaded

// Writes one cell; 0 while export_mode is 0, else 1.
int export_cell(int column, int row, const char *text, int color);
// Writes a text unchanged at a cell's place (tab text: after the tabs and
// line ends that reach it).
int export_raw_cell(int column, int row, const char *text);
// Writes a text to the export (file and memory).
void export_write(const char *text);
// Close the open HTML cell, row and table (nothing in tab text). Ending the
// table writes "<BR>\n" after it when br is set.
void export_close_cell();
void export_end_row();
void export_end_table(int br);

// The two queued texts (slot 0 before, slot 1 after the next cell's text).
// mode 0 replaces, > 0 appends, < 0 puts in front; a result longer than
// 1219 bytes leaves the queued text as it was. Returns 1, 0 when refused.
int export_queue_text(const char *text, int slot, int mode);
void export_drop_text(int slot);
void export_clear_texts();
// Writes the queued text of a slot and drops it.
void export_flush_text(int slot);
// Copies n 16-bit values into row 0 or 1 of the value store kept beside
// the next cell (cleared after it).
void store_row_values(const uint16_t *values, int n, int row);

// Six lower-case hex digits of a colour code's RGB for HTML (code 24 is
// always "fbfdd3"); out holds at least 7 bytes.
const char *export_color_hex(int code, char *out);
// Escapes "<", ">", "&" and '"' of a record's text for an HTML cell into
// out of size bytes (cut to fit); returns out.
const char *html_escape(const char *text, char *out, int size);

// Exports the current page through the export file ("Tarvex.tmp") and puts
// it on the clipboard as text. Returns 1; 0 without a page, when the file
// cannot be opened (told in a message naming it) or the clipboard refuses.
int export_view_file();

// The text written since the last reset, and starting again.
const char *export_text();
void export_reset();

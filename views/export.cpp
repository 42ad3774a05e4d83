// The export of a view as tab text or as an HTML table. See export.h.
//
// Every byte goes through export_write, which writes the open export file
// and keeps the same text in memory. The HTML form keeps a table, a row and
// a cell open between calls: a cell at the same place adds to the open
// cell, so a painter may hand one cell over in several pieces.
#include "views/export.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "model/calendar.h"
#include "model/records.h"
#include "model/text.h"
#include "model/tmp_file.h"
#include "model/view_flags.h"
#include "schedfile/clipboard.h"
#include "shell/messages.h"
#include "platform/utf8.h"
#include "shell/settings.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/repaint.h"
#include "views/view_layout.h"

uint8_t export_mode;
export_attr_rec export_attr = {-1, 0, "", -1, 0, 0};
uint8_t export_skip_rows = 1;
uint8_t export_render_html;
uint8_t export_cal_unshaded;

enum { QUEUED_MAX = 1219 };

static FILE *export_fp;
static std::string out;      // what was written since the last reset
static int out_col, out_row; // the export position
static uint8_t table_open, row_open, cell_open;
static int row_color = -1;  // the open row's background colour
static int font_color = -1; // the colour of the open font tag, -1 none
static uint8_t nobr;        // spaces alternate between " " and "&nbsp;"
static char queued[2][QUEUED_MAX + 1];
static uint16_t value_store[2][120];

// While an HTML document is written its file is UTF-8, as its head
// declares; the text kept in memory stays in the program's code page.
static uint8_t file_utf8;

void export_write(const char *text) {
    if (!text || !*text) return;
    if (export_fp) fputs(file_utf8 ? cp_to_utf8(text).c_str() : text, export_fp);
    out += text;
}

const char *export_text() {
    return out.c_str();
}

static void reset_html_state() {
    table_open = row_open = cell_open = 0;
    row_color = font_color = -1;
    export_attr = {-1, 0, "", -1, 0, 0};
    export_skip_rows = 1;
    export_clear_texts();
}

void export_reset() {
    out.clear();
    out_col = out_row = 0;
    reset_html_state();
}

// ---------------------------------------------------------------------------
// Queued texts and the value store

int export_queue_text(const char *text, int slot, int mode) {
    if (slot < 0 || slot > 1) return 0;
    if (!text) text = "";
    size_t have = strlen(queued[slot]), add = strlen(text);
    if (mode == 0) {
        if (add > QUEUED_MAX) return 0;
        snprintf(queued[slot], sizeof queued[slot], "%s", text);
        return 1;
    }
    if (have + add > QUEUED_MAX) return 0;
    char joined[QUEUED_MAX + 1];
    if (mode > 0)
        snprintf(joined, sizeof joined, "%s%s", queued[slot], text);
    else
        snprintf(joined, sizeof joined, "%s%s", text, queued[slot]);
    memcpy(queued[slot], joined, sizeof joined);
    return 1;
}

void export_drop_text(int slot) {
    if (slot >= 0 && slot <= 1) queued[slot][0] = 0;
}

void export_clear_texts() {
    queued[0][0] = queued[1][0] = 0;
}

void export_flush_text(int slot) {
    if (slot < 0 || slot > 1) return;
    export_write(queued[slot]);
    queued[slot][0] = 0;
}

void store_row_values(const uint16_t *values, int n, int row) {
    if (!values || row < 0 || row > 1) return;
    if (n > 120) n = 120;
    for (int i = 0; i < n; i++) value_store[row][i] = values[i];
}

// ---------------------------------------------------------------------------
// Colours and escaping

const char *export_color_hex(int code, char *hex) {
    if (code == 24) {
        snprintf(hex, 7, "fbfdd3");
        return hex;
    }
    uint32_t bgr = code >= 0 && code < 90 ? color_table[code] : 0;
    int ch[3] = {(int)(bgr & 255), (int)((bgr >> 8) & 255), (int)((bgr >> 16) & 255)};
    if (fade_percent > 0 && code <= 22)
        for (int &c : ch) c += (255 - c) * fade_percent / 100;
    snprintf(hex, 7, "%06x", (unsigned)((ch[0] << 16) | (ch[1] << 8) | ch[2]));
    return hex;
}

const char *html_escape(const char *text, char *dst, int size) {
    if (size <= 0) return dst;
    int n = 0;
    for (const char *p = text ? text : ""; *p; p++) {
        const char *rep = *p == '<'   ? "&lt;"
                          : *p == '>' ? "&gt;"
                          : *p == '&' ? "&amp;"
                          : *p == '"' ? "&quot;"
                                      : nullptr;
        int len = rep ? (int)strlen(rep) : 1;
        if (n + len >= size) break;
        if (rep)
            memcpy(dst + n, rep, (size_t)len);
        else
            dst[n] = *p;
        n += len;
    }
    dst[n] = 0;
    return dst;
}

// ---------------------------------------------------------------------------
// Tab text

// Moves the tab-text position to (column, row) with line ends and tabs.
static void text_position(int column, int row) {
    while (out_row < row) {
        export_write("\n");
        out_col = 0;
        out_row++;
    }
    while (out_col < column) {
        export_write("\t");
        out_col++;
    }
}

// ---------------------------------------------------------------------------
// HTML

// The table's last column for the empty cells that end a row.
static int last_column() {
    if (swapped_axes) return page_row_count;
    if (calendar_view) return cal_last_col + 1 + (cal_margin ? 1 : 0);
    return page_col_count + clinic_display_cols;
}

void export_close_cell() {
    if (export_mode != 2 || !cell_open) return;
    // A font opened in the cell ends with it, so that the markup stays whole.
    if (font_color >= 0) export_write("</font>");
    export_write("</TD>");
    cell_open = 0;
    out_col++;
    font_color = -1;
}

void export_end_row() {
    if (export_mode != 2) return;
    export_close_cell();
    if (row_open) {
        for (int last = last_column(); out_col <= last; out_col++) export_write("<td >&nbsp;</td>");
        export_write("</tr>\n");
    }
    row_open = 0;
    row_color = -1;
    out_col = 0;
}

void export_end_table(int br) {
    if (export_mode != 2) return;
    if (table_open) {
        export_end_row();
        export_write("\n</table>\n");
    }
    table_open = 0;
    if (br) export_write("<BR>\n");
}

// Opens the row of a cell: a spacer row first where the painter asks for
// one, then the row with its background.
static void open_row(int row) {
    int bg = export_attr.row_bg;
    if (bg == 37 && export_attr.row_spacer && row > 1) {
        char sp[80];
        snprintf(sp, sizeof sp, "<tr><td colspan=%d>&nbsp;</td></tr>\n", last_column() + 1);
        export_write(sp);
    }
    if (bg < 0 && settings.print_row_shade && !transposed_view && !swapped_axes && !export_cal_unshaded)
        bg = 34;
    export_write("<TR");
    char hex[8], attr[40];
    if (bg == 59) {
        export_write(" class=grbg");
    } else if (bg >= 0) {
        snprintf(attr, sizeof attr, " BGCOLOR=#%s", export_color_hex(bg, hex));
        export_write(attr);
    }
    export_write(">");
    row_open = 1;
    row_color = bg;
    out_col = 0;
}

// The class codes of the heading columns' cells: 35 one heading column,
// 37 the first of several, 47 with the dark online setting.
static int heading_class(int code) {
    return code == 35 || code == 37 || code == 47;
}

// The head of the HTML document: the character set, the title and the
// style of the heading classes.
static void write_html_head(const char *title) {
    char esc[400], line[600], hex[8];
    export_write("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    snprintf(line, sizeof line, "<title>%s</title>\n<style>\n",
             html_escape(title && *title ? title : "Tarvex", esc, sizeof esc));
    export_write(line);
    for (int code : {35, 37, 47}) {
        snprintf(line, sizeof line, ".c%d { background-color: #%s; }\n", code, export_color_hex(code, hex));
        export_write(line);
    }
    export_write("</style>\n</head>\n<body>\n");
}

// Opens a cell's TD with its class or background, alignment; returns 1
// when the class already gives the text's colour.
static int open_cell(int color) {
    char hex[8], attr[48];
    int no_font = 0, bg = export_attr.cell_bg;
    export_write("<td");
    int done = 0;
    if (transposed_view && clinic_page) {
        if (bg == 14 && (color == 15 || color == 14)) {
            export_write(color == 15 ? " class=ab" : " class=ay");
            no_font = done = 1;
        } else if (bg < 0 && color == 35) {
            export_write(" class=pw");
            no_font = done = 1;
        }
    }
    // The heading columns' empty cells carry their class (the head's style
    // sheet gives their look).
    if (!done && bg < 0 && heading_class(color)) {
        snprintf(attr, sizeof attr, " class=c%d", color);
        export_write(attr);
        no_font = done = 1;
    }
    if (!done && bg >= 0 && bg != row_color) {
        if (bg == 11) {
            export_write(" class=hl1");
        } else {
            snprintf(attr, sizeof attr, " BGCOLOR=#%s", export_color_hex(bg, hex));
            export_write(attr);
        }
    }
    if (export_attr.center) export_write(" ALIGN=CENTER");
    const char *valign = export_attr.valign[0] ? export_attr.valign : export_render_html == 2 ? "top" : "";
    if (*valign) {
        snprintf(attr, sizeof attr, " VALIGN=%s", valign);
        export_write(attr);
    }
    export_write(">");
    cell_open = 1;
    return no_font;
}

// Writes a cell's text: line breaks as "<br>", spaces as "&nbsp;" (in
// no-break mode every second space of a run); tags are left as they are.
static void write_html_text(const char *text) {
    std::string s;
    int run = 0, in_tag = 0;
    for (const char *p = text; *p; p++) {
        // The painters' own tags pass whole: a space inside one separates
        // its attributes.
        if (*p == '<') in_tag = 1;
        if (in_tag) {
            s += *p;
            if (*p == '>') in_tag = 0;
            run = 0;
        } else if (*p == '\r' || *p == '\n') {
            s += "<br>";
            run = 0;
        } else if (*p == ' ') {
            s += nobr && run % 2 == 0 ? " " : "&nbsp;";
            run++;
        } else {
            s += *p;
            run = 0;
        }
    }
    export_write(s.c_str());
}

static void clear_cell_attrs() {
    int spacers = export_attr.trailing_spacers;
    export_attr = {-1, 0, "", -1, 0, spacers};
    memset(value_store, 0, sizeof value_store);
}

static int html_cell(int column, int row, const char *text, int color) {
    if (swapped_axes) {
        int t = column;
        column = row;
        row = t;
        if (row == 0 && column <= 1) export_attr.row_bg = 37;
    }
    if (cell_open && (column != out_col || row != out_row)) export_close_cell();
    if (row != out_row) {
        if (row_open) export_end_row();
        for (int r = out_row + 1; r < row; r++)
            if (export_skip_rows && table_open) {
                export_write("<TR><TD> &nbsp; </TD>");
                row_open = 1;
                out_col = 1;
                export_end_row();
            }
        out_row = row;
    }
    if (!text || !*text) {
        clear_cell_attrs();
        return 1;
    }
    if (!table_open) {
        export_write("<table cellspacing=0 border=0 cellpadding=0 >\n");
        table_open = 1;
    }
    if (!row_open) open_row(row);
    while (out_col < column) {
        export_write(row == 0 ? "<td ></td>" : "<td >&nbsp;</td>");
        out_col++;
    }
    uint8_t saved_nobr = nobr;
    int no_font = 0;
    if (!cell_open) {
        no_font = open_cell(color);
        if (strncmp(text, "<nobr>", 6) == 0) nobr = 1;
    }
    export_flush_text(0);
    int want = no_font || (color == 15 && !fade_percent) ? -1 : color;
    if (want != font_color) {
        if (font_color >= 0) export_write("</font>");
        if (want >= 0) {
            char hex[8], tag[40];
            snprintf(tag, sizeof tag, "<font color=#%s>", export_color_hex(want, hex));
            export_write(tag);
        }
        font_color = want;
    }
    write_html_text(text);
    for (int i = 0; i < export_attr.trailing_spacers; i++) export_write(" &nbsp; ");
    export_flush_text(1);
    nobr = saved_nobr;
    clear_cell_attrs();
    return 1;
}

// ---------------------------------------------------------------------------
// Cells

int export_cell(int column, int row, const char *text, int color) {
    if (!export_mode) return 0;
    if (export_mode == 2) return html_cell(column, row, text, color);
    // A days-down pass paints with columns and rows exchanged; the text
    // keeps the page as it stands on the screen.
    if (swapped_axes == 2) {
        int t = column;
        column = row;
        row = t;
    }
    text_position(column, row);
    if (text && text[0]) export_write(text);
    return 1;
}

int export_raw_cell(int column, int row, const char *text) {
    if (!export_mode) return 0;
    if (export_mode == 1) text_position(column, row);
    export_write(text);
    return 1;
}

// ---------------------------------------------------------------------------
// The export of the current page

int export_view_file() {
    if (!cpg || !tmp_fn) return 0;
    export_fp = fopen(tmp_fn, "w");
    if (!export_fp) {
        char msg[400];
        snprintf(msg, sizeof msg, "Unable to open %s\r\rNothing was copied to the Clipboard.", tmp_fn);
        msg_ok(msg);
        return 0;
    }
    export_reset();
    export_mode = 1;
    uint8_t saved_on = repaint_on;
    repaint_on = 0;
    if (clinic_layer && acad_sched) {
        // A whole document around the table, so that every reader takes it.
        export_mode = 2;
        export_render_html = 2;
        file_utf8 = 1;
        write_html_head(view_title());
        char esc[400];
        export_write("<p>");
        export_write(html_escape(view_title(), esc, sizeof esc));
        export_write("</p>\n");
        nobr = 1;
    } else {
        if (page_col_count > 1 && page_col_count < 90)
            for (int i = 0; i < page_col_count / 2; i++) export_write("\t");
        // The page's own title, as the page heading shows it.
        export_write(view_title());
        export_write("\n\n");
    }
    int sx = cpg->scrlx, sy = cpg->scrly;
    cpg->scrlx = cpg->scrly = 0;
    if (calendar_view) {
        export_calendar();
    } else {
        repaint_on = 245;
        layout_paint_page();
    }
    cpg->scrlx = sx;
    cpg->scrly = sy;
    int html = export_mode == 2;
    if (html) {
        export_end_table(0);
        export_write("</body>\n</html>\n");
        export_render_html = 0;
        nobr = 0;
    }
    fclose(export_fp);
    export_fp = nullptr;
    file_utf8 = 0;
    export_mode = 0;
    repaint_on = saved_on ? saved_on : 1;
    repaint_page();
    if (!html) return file_to_clipboard(tmp_fn) ? 1 : 0;
    // The Clipboard takes the program's code page (the file is UTF-8), with
    // its lines ending CR LF.
    std::string crlf;
    crlf.reserve(out.size() + out.size() / 16);
    for (char ch : out) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    return text_to_clipboard(crlf.c_str());
}

// The owner-drawn list item painter that the side boxes and many other
// boxes and panels use for their lists.
#pragma once

struct draw_item_rec;
struct obj_rec;
struct rect_rec;

// Pending for the next item only (cleared after each item).
extern int list_item_override;      // background colour code, -1 none
extern int list_item_override_fade; // its fade percent
extern int list_col_widths[10];     // column widths in percent of the item (negative: add the width of "W")
extern int list_col_count;          // how many of them are set, 0 none

// An item drawn with LI_ID_MARKS (the outside-id list): draws the markers
// of the rows that carry the id (the text after the item's first TAB) from
// x leftwards in the item's rectangle; set by the web client.
extern int (*list_item_id_marks)(const char *id, int x, const rect_rec *r);

// Flags of draw_list_item.
enum {
    LI_CHECK = 0x001,    // a chosen item gets a check mark at its left
    LI_FILL = 0x002,     // a chosen item is filled (without a background mode)
    LI_DOT = 0x008,      // a filled dot left of the text
    LI_ID_MARKS = 0x200, // the markers of the rows carrying the item's id (list_item_id_marks)
    LI_NOROUND = 0x400,  // column widths are not rounded up to twenty pixels
    LI_INSET = 0x800,    // the background starts four pixels in
};
// Background modes.
enum { LI_MODE_OUTLINE_SELECTED = 32, LI_MODE_PLAIN = 64, LI_MODE_FILL_SELECTED = 0x200 };

// Paints one owner-drawn item: text (tab-separated columns, a column may
// begin "<#" and a colour code), chosen (the item's mark), colour (text
// colour code, -1: the default), background (a mode, 0 none), flags, and
// the record it stands for (may be null; a rotation with a cross-cover
// colour slot is drawn with its marker glyph before the text). Returns the
// share of the item's width, in percent, that a text without tabs took.
int draw_list_item(const draw_item_rec *item, const char *text, int chosen, int colour, int background,
                   int flags, const obj_rec *record);
// The painter that does it (views/list_item.h), set by the shell at start;
// null paints nothing.
extern int (*list_item_painter)(const draw_item_rec *item, const char *text, int chosen, int colour,
                                int background, int flags, const obj_rec *record);

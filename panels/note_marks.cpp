// Note markers and info flags. See note_marks.h.
//
// Every marker registers its hover text where it is drawn; a hover text is
// cut to the region's 118 + 138 characters, never written past them, so a
// long note (1340 characters with attendees and times) only loses its
// tail in the tip. While printing nothing goes to the screen's hover list:
// no squares, no ticks, no info flags, and private notes only with their
// preference.
#include "panels/note_marks.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/note_ops.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/legend.h"
#include "views/page_layout.h"

// Draws the marks that notes and flags leave on the schedule and registers the hover text that
// goes with them. draw_cell_notes finds the first note of a day and hands its chain to draw_notes,
// which gives each note it draws a shape, a legend number when numbering is on, and on screen a
// tip and a hotspot. The staff type, person and who's-on triangles go through draw_flag_info
// instead, where the kind decides direction, fill and who receives the tip. Printing,
// calendar_view, legend_numbering and the open note box are shared state that changes what the
// same call draws. Print colours swapped in by note_colors_for_print stay until it is called again
// with 0.
win_rec *flag_info_dialog;
unsigned char legend_numbering;
// How many entries of numbered are in use. It falls back to 0 only in draw_note_number, when the
// legend holds no notes.
int legend_numbered;
// The number the latest draw_note_number call drew, or 0 when that call drew none.
int last_note_number;
unsigned char note_box_open;
// Position in the day's chain of the note shown in the box, counted from 0. It is compared with
// the upper bits of a marker's key.
int note_list_pos;

// MARKER is both the index into scaled_px and the pixel size marker_size falls back to.
enum { MARKER = 8, NOTE_COLOR_WEIGHT = 5 };

// Indexed with (month + 11) % 12, so month 1 gives entry 0 and month 12 gives entry 11.
static const char *const short_months[12] = {"Jan",  "Feb", "Mar",  "Apr", "May", "June",
                                             "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

// The legend's numbered notes, their identity kept to share numbers.
struct numbered_rec {
    // Notes share a number only when publish, color and the first 119 characters of text all
    // agree.
    uint8_t publish, color;
    char text[120];
};
static numbered_rec numbered[LEGEND_NUMBERS_MAX];

// ============================================================================
// Texts
// ============================================================================

int note_span_text(const note_rec *note, int first_day, char *buf, int size) {
    // Leaves an empty string and returns 0 for a note of one day, so draw_notes can use the result
    // as a test. Otherwise the result is snprintf's, the length the full text needs, which can
    // exceed what fitted in buf.
    if (!buf || size < 1) return 0;
    buf[0] = 0;
    if (!note || note->span < 2) return 0;
    // The span counts its first day: 3 days from the 10th end on the 12th.
    int last = first_day + note->span - 1;
    date_rec a, b;
    day_to_date(first_day, &a);
    day_to_date(last, &b);
    const char *ma = short_months[(a.month + 11) % 12], *mb = short_months[(b.month + 11) % 12];
    if (note->span < 3) return snprintf(buf, (size_t)size, "%s %d & %d", ma, a.day, b.day);
    // Within one month the name is given once, as in "Mar 4 - 6, 3 days". Across months both are
    // named: 4 days from March 30 give "Mar 30 - Apr 2, 4 days".
    if (a.month == b.month)
        return snprintf(buf, (size_t)size, "%s %d - %d, %d days", ma, a.day, b.day, note->span);
    return snprintf(buf, (size_t)size, "%s %d - %s %d, %d days", ma, a.day, mb, b.day, note->span);
}

// Appends to a tip, never past its room.
static void tip_add(char *buf, int size, const char *text) {
    // buf must already hold a terminated string. With no room left for even one more character the
    // text is dropped, otherwise snprintf cuts it to the remaining room.
    size_t len = strlen(buf);
    if ((int)len + 1 >= size) return;
    snprintf(buf + len, (size_t)size - len, "%s", text);
}

// Besides building the tip this draws on the page: a one-pixel tick at (x, y) for an attendee list
// and another for a meeting time. Printing stops after the plain text, before either tick. Returns
// the length of the text in buf.
int note_tip_text(const note_rec *note, int x, int y, int offset, char *buf, int size) {
    if (!buf || size < 1) return 0;
    buf[0] = 0;
    if (!note) return 0;
    tip_add(buf, size, note->text ? note->text : "");
    if (printing) return (int)strlen(buf);
    int attendees = 0;
    // A negative recipient is a list that is switched off, so it gets neither tick nor line.
    const obj_rec *rule = note->recipient > 0 ? find_obj(OBJ_RULE, note->recipient) : nullptr;
    if (rule) {
        fill_rect(x, y, x + 1, y + 1, 1);
        tip_add(buf, size, "\r\rAttendee list:  ");
        tip_add(buf, size, rule->name);
        attendees = 1;
        // Moves the time tick below the attendee tick. Without a list the caller's offset places
        // it instead.
        y += 3;
    }
    // Both times at 0 mean no meeting time. One of them alone is enough to show the line, so a
    // start of 0 with a later end still counts.
    if (note->start || note->end) {
        if (!attendees) y += offset;
        fill_rect(x, y, x + 1, y + 1, 12);
        char a[24] = "", b[24] = "", t[60];
        format_time_of_day(note->start, a, 0, 0, note->options[0]);
        format_time_of_day(note->end, b, 0, 0, note->options[1]);
        // The time follows the attendee line directly, but is set off from the note's text by a
        // blank line when there is no list.
        snprintf(t, sizeof t, "%s%s - %s", attendees ? "\r" : "\r\r", a, b);
        tip_add(buf, size, t);
    }
    return (int)strlen(buf);
}

// ============================================================================
// Legend numbers
// ============================================================================

int draw_note_number(const note_rec *note, int x, int y, int size, int colour) {
    // Cleared before any early return, so a stale number is never left behind.
    last_note_number = 0;
    if (!note || !legend_numbering) return 0;
    // An empty legend starts the numbering again at 1, which also forgets the old entries without
    // clearing them.
    if (legend_note_count() == 0) legend_numbered = 0;
    const char *text = note->text ? note->text : "";
    int n = 0;
    // Colour 7 skips the search, so such a note takes a new number even when an equal one is
    // listed.
    if (colour != 7)
        for (int i = 0; i < legend_numbered && !n; i++)
            if (numbered[i].publish == note->publish && numbered[i].color == note->color &&
                strncmp(numbered[i].text, text, sizeof numbered[i].text - 1) == 0)
                n = i + 1;
    if (!n) {
        // A full table leaves new notes without a number, while notes matching an entry still get
        // theirs.
        if (legend_numbered >= LEGEND_NUMBERS_MAX) return 0;
        numbered_rec *r = &numbered[legend_numbered];
        r->publish = note->publish;
        r->color = note->color;
        // The stored copy is cut to 119 characters, the same length the search compares. The
        // legend itself is handed the whole text.
        snprintf(r->text, sizeof r->text, "%s", text);
        legend_add_note(text, colour);
        n = ++legend_numbered;
    }
    char t[8];
    snprintf(t, sizeof t, "%d", n);
    set_text_colors(colour == 1 || colour == 15 ? 0 : 15, -2);
    int w = text_width(t, (int)strlen(t));
    // Centres the number across the marker and sets two digits higher than one: at size 10 the y
    // offset is 8 for number 9 and 6 for number 10.
    draw_text(t, x + (size - w) / 2, y + size * (n > 9 ? 68 : 80) / 100, (int)strlen(t));
    last_note_number = n;
    return n;
}

// ============================================================================
// Markers
// ============================================================================

static int marker_size() {
    // A scaled size of 2 or less would be too small to see, so the unscaled 8 is used instead.
    int s = scaled_px[MARKER];
    return s > 2 ? s : MARKER;
}

// Draws the triangle in the top left corner of r. The key carries flags in its low four bits and
// the note's position above them. Returns 0 without drawing when r is missing or empty.
int do_draw_note_marker(const note_rec *note, const rect_rec *r, int color, const char *hover, int key,
                        int dot) {
    if (!r || r->right <= r->left || r->bottom <= r->top) return 0;
    int size = marker_size();
    if (printing && !settings.print_color) color = 16;
    int fill = color;
    // On screen a private note keeps its coloured outline but is filled with 0. A negative
    // adjustment, tested after it, overrides that fill with 16.
    if (note && !printing && note->publish == 0) fill = 0;
    if (note && note->adjust < 0) fill = 16;
    plat_point corner[4] = {{r->left, r->top}, {r->left + size, r->top}, {r->left, r->top + size}, {0, 0}};
    fill_polygon(corner, 3, fill);
    draw_polygon(corner, 3, color, 0);
    // Key 0 would also shift down to position 0, so it is ruled out and such a marker is never
    // shown as the open one. A key of 1 does stand for position 0.
    if (note_box_open && (key >> 4) == note_list_pos && key) fill_polygon(corner, 3, 0);
    char tip[NOTE_TIP_SIZE + 1] = "";
    // The dot replaces the ticks and the composed tip, so the hover text below falls back to the
    // note's plain text. Bit 2 in the key records that the dot was drawn.
    if (dot) {
        fill_rect(r->left + size / 3, r->top + size / 3, r->left + size / 3 + 1, r->top + size / 3 + 1, 8);
        key |= 2;
    } else if (note && !printing) {
        note_tip_text(note, r->left + size + 2, r->top + 1, 0, tip, sizeof tip);
    }
    if (note && legend_numbering) draw_note_number(note, r->left + size / 5, r->top + size / 5, size, color);
    // The caller's text wins, then the composed tip, then the bare note text. With none of them no
    // hotspot is added.
    const char *text = hover ? hover : note ? (tip[0] ? tip : note->text) : nullptr;
    if (text && !printing)
        add_hotspot(main_hwnd, text, 0, key, r->left, r->top, r->left + size, r->top + size);
    return 1;
}

// The folded-corner note shape of a calendar cell at (x, y).
static void folded_corner(int x, int y, int colour, int filled) {
    // The top right corner is cut by 3 pixels: at size 8 the edge runs from (x + 5, y) to (x + 8,
    // y + 3).
    int s = marker_size();
    plat_point p[6] = {{x, y}, {x + s - 3, y}, {x + s, y + 3}, {x + s, y + s}, {x, y + s}, {0, 0}};
    if (filled) fill_polygon(p, 5, colour);
    draw_polygon(p, 5, colour, 0);
}

// The small triangle of a tally-weight adjustment at a cell's bottom:
// filled for a positive weight, only outlined for a negative one.
static void weight_triangle(const note_rec *note, int x, int bottom) {
    // At marker size 8 this gives s = 5, a triangle 10 wide and 5 high.
    int s = marker_size() / 2 + 1;
    x += note->adjust < 0 ? scaled_px[2] : scaled_px[1];
    plat_point p[4] = {{x, bottom}, {x + 2 * s, bottom}, {x + s, bottom - s}, {0, 0}};
    // The ground is filled first, so a negative weight's outline does not show what lies beneath
    // it.
    fill_polygon(p, 3, printing ? 0 : 16);
    if (note->adjust > 0) fill_polygon(p, 3, 41);
    draw_polygon(p, 3, 41, 0);
}

// The three strokes of a private note's tick.
static void private_tick(int x, int y, int colour, int filled) {
    // The tick's colour depends on the shape under it, and for colour 14 also on whether that
    // shape is filled. The stroke offsets are fixed pixels and do not scale with the marker.
    int c = colour == 1 ? 0 : colour == 14 ? (filled ? 7 : 15) : 15;
    draw_line(x + 1, y + 4, x + 3, y + 6, c);
    draw_line(x + 3, y + 6, x + 7, y + 1, c);
    draw_line(x + 2, y + 4, x + 3, y + 5, c);
}

// The publish, colour and filled arguments apply to the first note only; later notes use their own
// publish and colour and are always filled. Returns a width in pixels, or 0 when nothing applies.
int draw_notes(const note_rec *note, int publish, int x, int y, int colour, int filled, int day,
               const rect_rec *r) {
    if (!note) return 0;
    if (person_view && !calendar_view) return 0;
    int size = marker_size();
    // Outside the calendar a cell has room for one triangle, so only the first note of the chain
    // is marked.
    if (!calendar_view && r) {
        draw_note_marker(note, r, colour, nullptr, 0, 0);
        if (note->color == NOTE_COLOR_WEIGHT && note->adjust != 0) weight_triangle(note, r->left, r->bottom);
        return size;
    }
    int shift = 0, pos = 0;
    // pos advances even for a private note skipped in print, so it stays the true place in the
    // chain. shift does not, so the skipped note leaves no gap.
    for (const note_rec *n = note; n; n = n->next, pos++) {
        int pub = n == note ? publish : n->publish;
        if (printing && pub == 0 && !settings.print_private_notes) continue;
        // Colour 7 on the first note carries over to the whole chain.
        int c = n == note ? colour : colour == 7 ? 7 : note_color(n, 0);
        int fill = n == note ? filled : 1;
        if (printing) c = !settings.print_color ? 44 : c == 14 ? 25 : c;
        int px = x + shift;
        folded_corner(px, y, c, fill);
        // Only a day with several notes needs to show which one is in the box. The outline turns
        // to 0 in the cursor's cell; elsewhere it is redrawn in its own colour.
        if (note_box_open && pos == note_list_pos && note->next)
            folded_corner(px, y, cursor_row == 0 && day == cursor_col ? 0 : c, 0);
        if (legend_numbering) draw_note_number(n, px, y, size, c);
        if (!printing && pub == 0) private_tick(px, y, c, fill);
        if (!printing) {
            char tip[NOTE_TIP_SIZE + 1], span[60];
            note_tip_text(n, px + size + 2, y, 3, tip, sizeof tip);
            // A note with its own start_day counts from there, so the tip gives the same range on
            // whichever day of the span it is drawn. Otherwise the cell's day is the first day.
            if (n->span > 1 &&
                note_span_text(n, day_of_index(n->start_day > 0 ? n->start_day : day), span, sizeof span)) {
                tip_add(tip, sizeof tip, "\r\r");
                tip_add(tip, sizeof tip, span);
            }
            // The hotspot is a fixed 11 pixels square whatever the marker's size. Its key packs
            // the fill in bit 0 and the position from bit 4 up: the third note, filled, gives 1 |
            // (2 << 4) = 33. drag_column_items gets a position back with key / 16.
            rect_rec hr{px, y, px + 11, y + 11};
            add_hotspot_rect(main_hwnd, tip, NOTE_HOVER_KIND, (fill & 1) | (pos << 4), &hr);
        }
        if (n->color == NOTE_COLOR_WEIGHT && n->adjust != 0) weight_triangle(n, px, y + size + 4);
        shift += size + 2;
    }
    // Two notes at size 8 shift by 10 each, so the result is 20 + 8 = 28.
    return shift + size;
}

// ============================================================================
// Info flags
// ============================================================================

int draw_flag_info(const char *text, int flag, int x, int y, int kind, int size, int colour, int key) {
    // Returns 1 once the triangle is drawn, with or without a tip, and 0 when printing.
    // draw_whos_on_marks adds these results up to place its next marker.
    if (printing) return 0;
    // Without a size the side is 7 with a flag and 8 without, plus 2 for a who's-on marker.
    int d = size > 0 ? size : (flag ? 7 : 8) + (kind == FLAG_WHOS_ON ? 2 : 0);
    // These kinds extend to the right of x, the rest to the left. The right angle is at (x, y)
    // either way.
    int right = kind == 3 || kind == -4 || kind == FLAG_WHOS_ON || kind == FLAG_VALUE;
    int w = kind == -2 && !calendar_view ? 8 * d : d;
    int h = kind == -2 && !calendar_view ? d - 1 : d;
    int x2 = right ? x + w : x - w;
    plat_point p[4] = {{x, y}, {x2, y}, {x, y + h}, {0, 0}};
    // -2 stands for no fill.
    int fill = -2;
    if (kind >= 0 && flag) {
        // A temporary note carries the flag into note_color, so the flag gets the same colour as a
        // note of that colour index.
        note_rec n{};
        n.color = (uint8_t)flag;
        fill = note_color(&n, 0);
    } else if (kind == FLAG_WHOS_ON) {
        if (!calendar_view) fill = flag;
    } else if (kind < 0 && !calendar_view) {
        fill = colour;
    }
    if (fill != -2) fill_polygon(p, 3, fill);
    if (kind == FLAG_WHOS_ON && calendar_view) draw_polygon(p, 3, flag, 0);
    if (!flag && kind != 3) draw_polygon(p, 3, colour, 0);
    if (!text || kind == 0) return 1;
    // Puts the edges in left to right order for a triangle that runs leftwards too.
    rect_rec r{right ? x : x2, y, right ? x2 : x, y + h};
    // The two dialog kinds attach the tip to a control and drop it when their window is not open.
    // The others register a hotspot in the main window.
    if (kind == FLAG_LIST) {
        if (infobox_hwnd) set_item_tip(infobox_hwnd, 1047, text, &r);
    } else if (kind == FLAG_WRITER) {
        if (flag_info_dialog) set_item_tip(flag_info_dialog, 1434, text, &r);
    } else if (kind == FLAG_VALUE || kind == FLAG_WHOS_ON) {
        add_hotspot_rect(main_hwnd, text, 311 | (8 << 16), kind == FLAG_VALUE ? -1 : key, &r);
    } else {
        add_hotspot_rect(main_hwnd, text, 0, 0, &r);
    }
    return 1;
}

// The triangle is drawn regardless, but the tip appears only while flag_info_dialog is set.
int draw_flag_info_text(const char *text, int x, int y) {
    return draw_flag_info(text, 0, x, y, FLAG_WRITER);
}

// The value travels as the colour argument; its hotspot gets key -1.
int draw_flag_info_value(const char *text, int value, int x, int y) {
    return draw_flag_info(text, 0, x, y, FLAG_VALUE, 0, value);
}

// The staff type and person flags of a row heading: a small triangle to
// the right of the point in the flag's colour, its text saying how to
// change it.
static int contact_triangle(const char *text, int colour, int size, int x, int y) {
    return draw_flag_info(text, 0, x, y, FLAG_CONTACT, size, colour);
}

int draw_skill_request_flag(const skill_rec *t, int x, int y) {
    if (!t || !t->rqyn) return 0;
    // Kept 24 shorter than the tip so that the closing click hint, 23 characters with its break,
    // still fits after a long name.
    char what[NOTE_TIP_SIZE - 24], text[NOTE_TIP_SIZE + 1];
    int n =
        snprintf(what, sizeof what, "At kavri, %s staff submit requests by day only, not by shift.", t->name);
    // snprintf returns the length it wanted, so n at or beyond the size means the text was cut and
    // what + n would lie outside the array.
    if (t->aopd && n > 0 && n < (int)sizeof what)
        snprintf(what + n, sizeof what - (size_t)n, "\rShow all %s staff in pager directory.", t->name);
    snprintf(text, sizeof text, "%s\rRight click to change.", what);
    return contact_triangle(text, 44, t->aopd ? 5 : 2, x, y);
}

// Nothing is drawn unless aopd or hfrl is set. When both are, the text describes aopd.
int draw_skill_contact_flag(const skill_rec *t, int x, int y) {
    if (!t || (!t->aopd && !t->hfrl)) return 0;
    char text[NOTE_TIP_SIZE + 1];
    if (t->aopd)
        snprintf(text, sizeof text, "Show all %s staff in pager directory.\rRight click to change.", t->name);
    else
        snprintf(text, sizeof text,
                 "Hide all %s contact info from Kavri staffing links.\r<Ctrl> right click to change.",
                 t->name);
    return contact_triangle(text, t->rqyn ? 1 : t->hfrl ? 12 : 7, 2, x, y);
}

int draw_person_contact_flag(const staff_rec *p, int x, int y) {
    if (!p || (!p->aopd && !p->hfrl)) return 0;
    char text[NOTE_TIP_SIZE + 1];
    if (p->aopd)
        snprintf(text, sizeof text,
                 "Show %s in pager directory even if not on the schedule.\rRight click to change.", p->name);
    else
        snprintf(text, sizeof text,
                 "Hide contact info for %s from Kavri staffing links.\r<Ctrl> right click to change.",
                 p->name);
    return contact_triangle(text, p->hfrl ? 12 : 7, 2, x, y);
}

// Returns how many markers were drawn, which is 0 while printing because draw_flag_info then draws
// nothing.
int draw_whos_on_marks(const service_rec *s, int x, int y) {
    if (!s) return 0;
    int drawn = 0;
    // A line whose membership a rule decides: the rule's marker, keyed by
    // the rule so that a click can open it.
    obj_rec *rule = s->owru > 0 ? find_obj(OBJ_RULE, s->owru) : nullptr;
    if (rule) {
        char t[NOTE_TIP_SIZE + 1];
        snprintf(t, sizeof t, "Conditionally in %s\"Who's on\" list:\rOn who's-on rule: %s",
                 site_list ? "site-wide " : "", rule->name);
        drawn += draw_flag_info(t, 7, x, y, FLAG_WHOS_ON, 0, 7, rule->id);
    } else if ((int8_t)s->onwo <= 0) {
        // Left out of the list: a line chosen with Shift (stored negative)
        // stays on its own group's daily list, which a second marker,
        // outlined only, shows; a line of 0 is on neither.
        int single_group = (int8_t)s->onwo < 0;
        // The cast restores the sign of the stored byte: 255 reads as -1, a line kept on its
        // single-group list.
        char t[NOTE_TIP_SIZE + 1];
        snprintf(t, sizeof t, "Not included in %s\"Who's on\" list%s", site_list ? "site-wide " : "",
                 single_group ? "" : "\ror on single-group daily list");
        drawn += draw_flag_info(t, 7, x, y, FLAG_WHOS_ON, 0, 7, 0);
        if (single_group) {
            // draw_flag_info outlines a who's-on marker only in calendar view, so the view is
            // switched for this one call and must be put back, as other drawing depends on it. The
            // null text keeps this marker without a hotspot.
            unsigned char was = calendar_view;
            calendar_view = 1;
            drawn += draw_flag_info(nullptr, 46, x + 11, y, FLAG_WHOS_ON, 0, 7, 0);
            calendar_view = was;
        }
    }
    if (!s->whos_on_separator) return drawn;
    char t[NOTE_TIP_SIZE + 1];
    snprintf(t, sizeof t, "Separator bar above this shift in \"Who's on\" list");
    const char *bar = s->wohd;
    if (bar && *bar) {
        char cut[64];
        // A heading over 60 characters becomes its first 57 plus three dots, 60 in all.
        if (strlen(bar) > 60)
            snprintf(cut, sizeof cut, "%.57s...", bar);
        else
            snprintf(cut, sizeof cut, "%s", bar);
        tip_add(t, sizeof t, "\r\r");
        tip_add(t, sizeof t, cut);
    }
    // Beside the rule's marker when there is one.
    return drawn +
           draw_flag_info(t, s->bar_color, x + 11 * drawn, y, FLAG_WHOS_ON, 0, 7, rule ? rule->id : 0);
}

// index is the day's place in the record's notes. Returns the width draw_notes reports, or 0 when
// the day has no note.
int draw_cell_notes(const obj_rec *record, int index, const rect_rec *r) {
    if (!record || !record->notes || !r) return 0;
    const note_rec *n = note_at_day(record, index);
    if (!n) return 0;
    return draw_notes(n, n->publish, r->left, r->top, note_color(n, 0), 1, index, r);
}

static int screen_note_colors[6]; // the five index colours and the plain one
static uint8_t note_colors_swapped;

// A nonzero swap installs the print colours and 0 brings the screen colours back. Restoring
// without an earlier swap does nothing.
void note_colors_for_print(int swap, int mono) {
    if (!swap) {
        if (!note_colors_swapped) return;
        memcpy(note_index_colors, screen_note_colors, sizeof note_index_colors);
        note_plain_color = screen_note_colors[5];
        note_colors_swapped = 0;
        return;
    }
    // Saved only on the first swap; a second one would otherwise store the print colours as the
    // screen's and lose the real ones.
    if (!note_colors_swapped) {
        memcpy(screen_note_colors, note_index_colors, sizeof note_index_colors);
        screen_note_colors[5] = note_plain_color;
        note_colors_swapped = 1;
    }
    if (mono) {
        for (int &c : note_index_colors) c = 16;
        note_plain_color = 16;
    } else {
        // In colour only the first two index colours are replaced; the others and the plain one
        // keep their current values.
        note_index_colors[0] = 45;
        note_index_colors[1] = 48;
    }
}

// ============================================================================
// The legend's notes
// ============================================================================

void collect_legend_notes() {
    if (!cpg) return;
    // end is exclusive: it is the day after the last one shown. Both bounds are clamped so that
    // the loop stays within indexes 1 to NOTE_DAYS - 1.
    int first = day_index(cpg->jd), end = day_index(cpg->jd + cpg->ndays);
    if (first < 1) first = 1;
    if (end > NOTE_DAYS) end = NOTE_DAYS;
    for (obj_rec *o = line_list; o; o = o->next) {
        // A line without any notes has no array to index.
        if (!o->notes) continue;
        for (int i = first; i < end; i++)
            for (const note_rec *n = o->notes[i]; n; n = n->next)
                if (n->text && n->text[0]) legend_add_note(n->text, note_color(n, 0));
    }
}

// The font cache, the formatted-text engine and the word wrap.
//
// The engine walks a text character by character, asking the markup
// tokenizer at each position whether a token starts there; style switches
// and point sizes change the font, scripts lay their group out as a run of
// its own on a raised or lowered baseline in a smaller font, and every other
// character is drawn (or only measured) at the text position, which then
// moves on by the character's width less its overlap with the next one.
//
// Index (each part begins at its banner below):
//   - Fonts
//   - The engine
//   - Word wrap
//   - Cursors
//   - Float rectangles
#include "views/text_layout.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/markup.h"
#include "views/print_extent.h"

#include "model/memory.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/queue.h"

#include <cstdio>
#include <cstring>
#include <string>

// Chooses and caches fonts, lays out text with inline markup, wraps cell text into boxes and
// converts rectangles between y-down and y-up. font_select leaves the chosen font's metrics in
// globals that the engine and the wrap read, so a font has to be selected before either runs.
// draw_formatted_text cuts a text at carriage returns and gives each line to layout_text_line,
// which runs layout_run once to measure where needed and once more at the final place; scripts
// re-enter layout_run through layout_script. Position, style and size are shared globals, so
// whoever changes them for a while saves them and puts them back.
font_cache_rec *font_cache;
static char default_face[] = "Arial", system_face[] = "System", symbol_face[] = "Symbol";
char *face_names[3] = {default_face, system_face, symbol_face};

int font_size, font_cell_h;
float font_cell_hf;
int font_ascent, font_descent;
int text_escapement;
uint8_t text_style[6], default_text_style[6];

int text_pos_x, text_pos_y;
int engine_size = 14;
uint8_t text_draw_on = 1;
float text_scale;
rect_rec text_box, ink_box;
uint8_t editor_drawing;
dc_rec *measure_dc2;

float script_raise = 0.5f, script_drop = 0.4f, text_box_factor = 1.0f;

// ---------------------------------------------------------------------------
// Fonts

// A context to read metrics from when no target can be taken.
static dc_rec *metrics_dc() {
    static dc_rec *dc = nullptr;
    if (!dc) dc = dc_create_record(1, 1);
    return dc;
}

int font_cache_cell_h(const gdi_obj *font) {
    for (font_cache_rec *e = font_cache; e; e = e->next)
        if (e->font == font) return e->cell_h;
    return -1;
}

// Copies the entry's metrics into the font globals. Each successful way out of font_select passes
// through here, which keeps those globals in step with the cell height it returns.
static void take_entry(font_cache_rec *e) {
    sf(e->font);
    font_cell_h = e->cell_h;
    font_cell_hf = (float)e->cell_h;
    font_ascent = (int)e->ascent;
    font_descent = (int)e->descent;
}

// The last font asked for and the entry the cache answered with: a repaint
// asks for the same font once a cell. Forgotten whenever an entry is added,
// widened or freed, since the walk might then answer otherwise.
static struct {
    font_cache_rec *entry;
    int height, slot, weight, orientation;
    uint8_t italic, underline;
} last_font;

// Tries the remembered entry, then the cache by requested height, and only then makes a font and
// measures it. When making or measuring fails, the earlier font's metrics stay and its cell height
// is returned, though font_size already holds the new request.
int font_select(int height, int slot) {
    if (slot < 0 || slot > 2) slot = 0;
    if (height == 0) height = 4;
    font_size = height;
    int weight = text_style[1] ? WEIGHT_BOLD : WEIGHT_NORMAL;
    uint8_t italic = text_style[2] ? 1 : 0, underline = text_style[3] ? 1 : 0;
    // Degrees become tenths of a degree with the sign turned: 270 gives -2700.
    int orientation = text_escapement * -10;
    if (last_font.entry && last_font.height == height && last_font.slot == slot &&
        last_font.weight == weight && last_font.orientation == orientation && last_font.italic == italic &&
        last_font.underline == underline) {
        take_entry(last_font.entry);
        return last_font.entry->cell_h;
    }
    for (font_cache_rec *e = font_cache; e; e = e->next) {
        if (e->slot == slot && e->orientation == orientation && e->weight == weight && e->italic == italic &&
            e->underline == underline && height >= e->min_h && height <= e->max_h) {
            last_font = {e, height, slot, weight, orientation, italic, underline};
            take_entry(e);
            return e->cell_h;
        }
    }
    last_font.entry = nullptr;
    log_font_rec lf = {};
    lf.height = height;
    lf.escapement = lf.orientation = orientation;
    lf.weight = weight;
    lf.italic = italic;
    lf.underline = underline;
    lf.charset = slot == 2 ? CHARSET_SYMBOL : CHARSET_ANSI;
    lf.pitch_and_family = FAMILY_SWISS;
    snprintf(lf.face, sizeof lf.face, "%s", face_names[slot] ? face_names[slot] : "Arial");
    gdi_obj *font = gdi_create_font(&lf);
    if (!font) return font_cell_h;
    ensure_draw_target();
    dc_rec *m = measure_dc ? measure_dc : metrics_dc();
    gdi_obj *old = dc_select_object(m, font);
    text_metrics_rec tm;
    int ok = dc_get_text_metrics(m, &tm);
    // The new font leaves the context here, before any of the paths below may delete it.
    dc_select_object(m, old);
    if (!ok) {
        gdi_delete_object(font);
        return font_cell_h;
    }
    // Another requested height can measure to a cell height already cached. The new font is then
    // dropped and the old entry's range widened: an entry for 14 to 16 that also answers 17
    // becomes 14 to 17, and the next request for 17 ends in the walk above.
    for (font_cache_rec *e = font_cache; e; e = e->next) {
        if (e->slot == slot && e->cell_h == tm.height && e->orientation == orientation &&
            e->weight == weight && e->italic == italic && e->underline == underline) {
            gdi_delete_object(font);
            if (height < e->min_h) e->min_h = height;
            if (height > e->max_h) e->max_h = height;
            take_entry(e);
            return e->cell_h;
        }
    }
    font_cache_rec *e = (font_cache_rec *)local_alloc(sizeof(font_cache_rec));
    if (!e) {
        gdi_delete_object(font);
        return font_cell_h;
    }
    e->slot = slot;
    // The range spans the request and the measured height, so a request of 14 that measures 16
    // also answers 15 without making a font.
    e->min_h = height < tm.height ? height : tm.height;
    e->max_h = height > tm.height ? height : tm.height;
    e->cell_h = tm.height;
    e->ascent = (unsigned)tm.ascent;
    e->descent = (unsigned)tm.descent;
    e->orientation = orientation;
    e->weight = weight;
    e->italic = italic;
    e->underline = underline;
    e->font = font;
    e->next = font_cache;
    font_cache = e;
    take_entry(e);
    return e->cell_h;
}

void free_font_cache(int all) {
    last_font.entry = nullptr;
    sf(gdi_stock_object(STOCK_SYSTEM_FONT));
    // The link points at the pointer that leads to the current entry, so the head and later
    // entries are unlinked alike. It moves on only past an entry that is kept.
    font_cache_rec **link = &font_cache;
    while (*link) {
        font_cache_rec *e = *link;
        if (!all && e->slot == 1) {
            link = &e->next;
            continue;
        }
        *link = e->next;
        gdi_delete_object(e->font);
        local_free(e);
    }
}

// Both arrays are written because draw_formatted_text starts each text from the default style and
// would otherwise lose the setting. No font is selected here; the change shows from the next
// font_select on. Flags 5 gives bold and underline.
void text_style_set(int flags) {
    text_style[1] = default_text_style[1] = flags & 1 ? 1 : 0;
    text_style[2] = default_text_style[2] = flags & 2 ? 1 : 0;
    text_style[3] = default_text_style[3] = flags & 4 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The engine

static int script_depth;
// The part of an italic character's overlap that is still owed; the next character steps back by
// it before it is placed. Each pass over a line starts with none.
static int carried_overhang;
static uint8_t prev_italic;
// The text index of the character being placed, under which the editor's per-character tables are
// filled. layout_run has to set it before each draw_text_char.
static int char_index;
static rect_rec line_box, line_ink;
static int line_box_set, line_ink_set;
static uint8_t in_symbol;    // the character is drawn in the Symbol face
static int editor_fill_x;    // how far the editor's line band is filled
static rect_rec editor_band; // the editor line being drawn, as measured

// The first rectangle replaces the box instead of joining it, so stale or zero coordinates never
// stretch the result.
static void grow_box(rect_rec *b, int *set, int l, int t, int r, int bt) {
    if (!*set) {
        *b = {l, t, r, bt};
        *set = 1;
        return;
    }
    if (l < b->left) b->left = l;
    if (t < b->top) b->top = t;
    if (r > b->right) b->right = r;
    if (bt > b->bottom) b->bottom = bt;
}

static int char_w(const char *s, int n) {
    return text_width(s, n);
}

// Draws (or measures) one character at the text position.
static void draw_text_char(char c, char next) {
    text_pos_x -= carried_overhang;
    carried_overhang = 0;
    char nx = next ? next : ' ';
    char pair[2] = {c, nx};
    // The overlap is the two single widths less the width of the pair: 8 and 7 with a pair of 13
    // give 2, so an upright character advances 6. Without a next character a space stands in.
    int d = char_w(&c, 1) + char_w(&nx, 1) - char_w(pair, 2);
    int italic = text_style[2] != 0;
    int advance = char_w(&c, 1) - d;
    // An italic run starts a third of the overlap further left. Inside it a character advances its
    // full width and leaves half the overlap to its follower; the last one takes that half off
    // itself. With width 10 and overlap 6 the first steps back 2 and advances 10, the follower
    // steps back 3, and a last character advances 7.
    if (italic) {
        if (!prev_italic) text_pos_x -= d / 3;
        d /= 2;
        advance = char_w(&c, 1) - (next ? 0 : d);
        if (next) carried_overhang = d;
    }
    prev_italic = (uint8_t)italic;
    int x = text_pos_x, y = text_pos_y;
    if (text_draw_on && repaint_on && draw_dc) draw_text(&c, x, y, 1);
    int top = y - (int)(font_ascent * text_box_factor), bottom = y + (int)(font_descent * text_box_factor);
    text_pos_x += advance;
    grow_box(&line_box, &line_box_set, x, top, text_pos_x, bottom);
    grow_box(&line_ink, &line_ink_set, x, top, text_pos_x, y);
    // The tables are filled on measuring passes too; the second pass of layout_text_line, at the
    // final position, writes over what the first one stored.
    if (editor_drawing) {
        if (markup_edit.char_rects)
            markup_edit.char_rects[char_index] = {x, top, text_pos_x, y + font_descent - 1};
        if (markup_edit.baselines) markup_edit.baselines[char_index] = y;
        if (markup_edit.style_bits)
            markup_edit.style_bits[char_index] = (uint8_t)(in_symbol | (text_style[1] ? 2 : 0) |
                                                           (text_style[2] ? 4 : 0) | (text_style[3] ? 8 : 0));
        if (text_draw_on) {
            // The band above and below the character, from where the filling reached.
            int back = markup_edit.back_code, from = editor_fill_x < x ? editor_fill_x : x;
            if (top > editor_band.top) fill_rect_brush(from, editor_band.top, text_pos_x - 1, top - 1, back);
            if (bottom < editor_band.bottom)
                fill_rect_brush(from, bottom, text_pos_x - 1, editor_band.bottom, back);
            editor_fill_x = text_pos_x;
        }
    }
}

// In the editor, every second character looks for a keystroke waiting in
// the queue; one that waits stops the layout so the editor can take it.
static int layout_interrupted() {
    static int every_second;
    if (!editor_drawing || !markup_edit.interruptible || markup_edit.mouse_selecting) return 0;
    // Once set, the flag stops the enclosing runs and the following lines as well, until
    // draw_formatted_text clears it for the next text.
    if (markup_edit.aborted) return 1;
    if (++every_second & 1) return 0;
    msg_rec m;
    if (peek_message(&m, nullptr, MSG_KEYFIRST, MSG_KEYLAST, PEEK_NOREMOVE | PEEK_NOYIELD))
        markup_edit.aborted = 1;
    return markup_edit.aborted;
}

static void layout_run(const char *text, int start, int end);

// Lays out a script token's group (or single character) on a moved
// baseline in a smaller font; returns the position after it.
static int layout_script(const char *text, const markup_token_rec &t) {
    // A braced group ends one past its content, to step over the closing brace; a single character
    // ends with its content.
    int after = text[t.pos + 1] == '{' ? t.content_end + 1 : t.content_end;
    // This bounds the recursion: a group nested deeper than seven levels is stepped over without
    // being drawn.
    if (script_depth >= 7) return after;
    int cell = font_cell_h, keep_size = engine_size, base = text_pos_y;
    // The shift follows the cell height of the font now selected, so it is taken before the
    // smaller font comes in, and nested scripts move by smaller steps. With a cell of 20 and the
    // default settings a raised script goes up 10 and a lowered one down 8.
    int shift = t.kind == '^' ? -(int)(script_raise * cell) : (int)(script_drop * cell);
    // Each level takes 70 percent, cut to a whole number and never below 5: 14 gives 9, then 6,
    // then 5.
    engine_size = (int)(0.7f * keep_size);
    if (engine_size < 5) engine_size = 5;
    text_pos_y = base + shift;
    script_depth++;
    layout_run(text, t.content_start, t.content_end);
    script_depth--;
    // The group's run leaves its small font selected, so size, baseline and font are all put back.
    // text_pos_x stays where the group ended, since the text goes on from there.
    engine_size = keep_size;
    text_pos_y = base;
    font_select(engine_size, 0);
    return after;
}

// Lays out the characters from start up to, but not including, end, beginning at the text position
// and leaving it after the last one. Style and size switches stay in force when the run ends; the
// callers decide what to restore.
static void layout_run(const char *text, int start, int end) {
    font_select(engine_size, 0);
    for (int pos = start; pos < end && text[pos];) {
        if (layout_interrupted()) break;
        char k = markup_on && !text_style[5] ? markup_token(text, pos, 1) : 0;
        if (markup_on && text_style[5]) {
            // Literal mode: only its closing switch is markup.
            k = markup_token(text, pos, 0);
            if (k != 'l') k = 0;
        }
        if (k) {
            // Copies are needed because laying out a script group calls the tokenizer again, which
            // replaces the tokens it left behind.
            markup_token_rec t = markup_tok, next = markup_next;
            if (t.code >= 1 && t.code <= 5 && k != 'p') {
                // A capital letter turns the style on and a small one turns it off, which is why
                // the small l above is what closes literal mode. The font is selected again at
                // once because the style is part of what identifies it.
                uint8_t on = k >= 'A' && k <= 'Z';
                static const int BYTE_OF_CODE[6] = {0, 1, 2, 3, 0, 5};
                text_style[BYTE_OF_CODE[t.code]] = on;
                font_select(engine_size, 0);
                pos = t.content_start;
                continue;
            }
            if (k == 'p') {
                engine_size = (int)t.point_size;
                if (engine_size <= 0) engine_size = 4;
                font_select(engine_size, 0);
                pos = t.content_start;
                continue;
            }
            // One character is drawn in the Symbol face, then the text face returns. It is given
            // no next character, as a width paired across two faces would mean nothing.
            if (k == 'g') {
                font_select(engine_size, 2);
                in_symbol = 1;
                char_index = t.content_start;
                draw_text_char(text[t.content_start], 0);
                in_symbol = 0;
                font_select(engine_size, 0);
                char_index = t.content_start + 1;
                pos = t.content_start + 1;
                continue;
            }
            if (k == 'c') {
                char_index = t.content_start;
                draw_text_char(text[t.content_start], 0);
                pos = t.content_start + 1;
                continue;
            }
            if (t.script) {
                // Two scripts in direct succession share one starting x, so they stand above each
                // other, and the text goes on after the wider. If both start at 100 and end at 112
                // and 108, the next character is placed at 112.
                int x0 = text_pos_x;
                int after = layout_script(text, t);
                if (next.script && next.pos == after) {
                    int end1 = text_pos_x;
                    text_pos_x = x0;
                    after = layout_script(text, next);
                    if (end1 > text_pos_x) text_pos_x = end1;
                }
                pos = after;
                continue;
            }
            pos++;
            continue;
        }
        char nx = pos + 1 < end ? text[pos + 1] : 0;
        // When markup follows, its characters are not drawn, so they must not count as the
        // neighbour in the overlap; the character is measured as if nothing followed.
        if (nx && markup_on && markup_token(text, pos + 1, 0)) nx = 0;
        char_index = pos;
        draw_text_char(text[pos], nx);
        pos++;
    }
}

static int line_index;

// Whether the editor wants a line drawn: the caret is in it (no
// selection), the selection overlaps it, or the redraw reaches it. A line
// whose bottom moved since it was drawn makes every line drawn again.
static int editor_line_wanted(int start, int end) {
    markup_edit_rec &e = markup_edit;
    if (line_index < 6) {
        rect_rec &stored = e.line_rects[line_index];
        if (stored.bottom != line_box.bottom) e.redraw_from = 0;
    }
    // The drawing pass builds line_box anew, so the measured box is kept here for draw_text_char,
    // which fills the background up to its top and bottom.
    editor_band = line_box;
    // A selection may run backwards; start 9 and end 4 give s = 4 and t = 9. Equal ends mean there
    // is none, and the caret decides instead.
    int s = e.sel_start < e.sel_end ? e.sel_start : e.sel_end,
        t = e.sel_start < e.sel_end ? e.sel_end : e.sel_start;
    if (s == t && e.caret >= start && e.caret <= end) return 1;
    if (s != t && s <= end && t >= start) return 1;
    return e.redraw_from < end;
}

// Lays out one line; returns its baseline and leaves its box in line_box.
static int layout_text_line(const char *text, int start, int end, int x, int y, float factor, int first,
                            int prev_bottom) {
    uint8_t drawing = text_draw_on;
    uint8_t style[6];
    memcpy(style, text_style, sizeof style);
    int keep_size = engine_size;
    // Measuring first is needed to align the line, to set it below the one before, or to let the
    // editor compare it. A first line with factor 0 outside the editor is drawn in a single pass.
    if (factor != 0 || !first || editor_drawing) {
        text_draw_on = 0;
        text_pos_x = x, text_pos_y = y;
        line_box_set = 0;
        carried_overhang = 0;
        prev_italic = 0;
        layout_run(text, start, end);
        int measured_x = x, measured_y = y;
        x += (int)(factor * (float)(text_pos_x - x));
        if (!first) {
            // The line drops until its top meets the bottom of the one before. Measured at
            // baseline 100 with its top at 88, after a bottom of 104, it moves to baseline 116. An
            // empty line has no box and moves down one cell height.
            if (line_box_set && line_box.bottom > line_box.top)
                y += prev_bottom - line_box.top;
            else
                y += font_cell_h;
        }
        // The measured box where the line will be drawn.
        line_box.left += x - measured_x, line_box.right += x - measured_x;
        line_box.top += y - measured_y, line_box.bottom += y - measured_y;
        // Markup met while measuring has changed style and size, and the drawing pass has to start
        // from the same state. Nothing is put back after that pass, so a switch left open carries
        // on into the next line.
        memcpy(text_style, style, sizeof style);
        engine_size = keep_size;
    }
    int drawn = drawing;
    if (editor_drawing) drawn = drawing && editor_line_wanted(start, end);
    text_draw_on = (uint8_t)drawn;
    text_pos_x = x, text_pos_y = y;
    line_box_set = line_ink_set = 0;
    carried_overhang = 0;
    prev_italic = 0;
    editor_fill_x = x;
    layout_run(text, start, end);
    text_draw_on = drawing;
    if (!line_box_set) line_box = line_ink = {x, y, x, y};
    if (editor_drawing && drawn)
        fill_rect_brush(editor_fill_x, line_box.top, line_box.right + 6, line_box.bottom,
                        markup_edit.back_code);
    return y;
}

int draw_formatted_text(const char *text, int x, int y, float factor) {
    if (!text) return 0;
    engine_size = font_size;
    // Each font_select overwrites font_size, so the caller's size is kept here to be selected
    // again at the end.
    int keep_size = font_size;
    uint8_t caller_style[6];
    memcpy(caller_style, text_style, sizeof caller_style);
    draw_begin(nullptr);
    memcpy(text_style, default_text_style, sizeof text_style);
    rect_rec total = {x, y, x, y}, ink = total;
    int total_set = 0, ink_set = 0, prev_bottom = y, first = 1;
    line_index = 0;
    if (editor_drawing) markup_edit.aborted = 0;
    int len = (int)strlen(text);
    // Running while start is at most len gives an empty text one line, and a text ending in a
    // carriage return a last empty one: "a\r" has two lines.
    for (int start = 0; start <= len;) {
        int end = start;
        while (end < len && text[end] != '\r') end++;
        y = layout_text_line(text, start, end, x, y, factor, first, prev_bottom);
        grow_box(&total, &total_set, line_box.left, line_box.top, line_box.right, line_box.bottom);
        grow_box(&ink, &ink_set, line_ink.left, line_ink.top, line_ink.right, line_ink.bottom);
        prev_bottom = line_box.bottom;
        if (editor_drawing && line_index < 6) markup_edit.line_rects[line_index] = line_box;
        line_index++;
        first = 0;
        if (end >= len) break;
        start = end + 1;
    }
    text_box = total;
    ink_box = ink;
    if (editor_drawing) {
        markup_edit_rec &e = markup_edit;
        const rect_rec &b = e.box;
        if (text_draw_on && b.bottom > prev_bottom)
            fill_rect_brush(b.left, prev_bottom + 1, b.right, b.bottom, e.back_code);
        // The impossible bottom of an unused entry differs from that of any line that later
        // appears there, which then forces a full redraw. With redraw_from at 32000 no line is
        // drawn for its sake until it is lowered again.
        for (int i = line_index; i < 6; i++) e.line_rects[i] = {-32000, -32000, -32000, -32000};
        e.redraw_from = 32000;
    }
    if (printing) {
        track_drawn_extent(text_box.left, text_box.top);
        track_drawn_extent(text_box.right, text_box.bottom);
    }
    // The style goes back before the font is selected, because font_select reads it; the other way
    // round the caller would be left with the style the text ended in.
    memcpy(text_style, caller_style, sizeof text_style);
    font_select(keep_size, 0);
    draw_end();
    return text_box.right - text_box.left;
}

// Runs the whole engine with drawing switched off. text_scale keeps the factor afterwards, for a
// null text too. The mirrored box turns top 88 and bottom 104 about y 100 into 96 and 112.
int measure_formatted_text(const char *text, int x, int y, float factor, rect_rec *box) {
    text_scale = factor;
    if (!text) {
        if (box) *box = {x, y, x, y};
        return 0;
    }
    uint8_t keep = text_draw_on;
    text_draw_on = 0;
    int w = draw_formatted_text(text, x, y, factor);
    text_draw_on = keep;
    if (box) *box = {text_box.left, 2 * y - text_box.bottom, text_box.right, 2 * y - text_box.top};
    return w;
}

void set_text_scale(float factor) {
    text_scale = factor;
}

int draw_text_at(const char *text, int x, int y) {
    if (!text) return 0;
    if (markup_on || text_scale != 0) return draw_formatted_text(text, x, y, text_scale);
    int n = (int)strlen(text);
    ensure_draw_target();
    draw_text(text, x, y, n);
    return text_width(text, n);
}

int group_text(const char *src, char *dst) {
    // The depth starts at one for the brace already passed: "a{b}c}d" gives 5. The result counts
    // the whole group even when the copy is cut, and dst needs room for 249 bytes.
    int depth = 1, n = 0;
    for (; src[n]; n++) {
        if (src[n] == '{')
            depth++;
        else if (src[n] == '}' && --depth == 0)
            break;
    }
    if (dst) {
        int c = n < 248 ? n : 248;
        memcpy(dst, src, (size_t)c);
        dst[c] = 0;
    }
    return n;
}

// ---------------------------------------------------------------------------
// Word wrap

struct wrap_line {
    int start, len, baseline;
};

static std::string line_text(const char *text, const wrap_line &l) {
    return std::string(text + l.start, (size_t)l.len);
}

// Cuts the text into lines no wider than w where it can.
static int cut_lines(const char *text, int w, int top, int bottom, int lh, wrap_line *lines) {
    // Fills each line as far as it goes and falls back to the last break once the width is
    // exceeded. A word with no break before it stays whole and too wide, for the caller to shrink.
    // Text left after 20 lines, or after a baseline at or below the bottom, is not laid out.
    int n = 0, start = 0, len = (int)strlen(text);
    while (start < len && n < 20) {
        if (n > 0 && lines[n - 1].baseline >= bottom) break;
        int best = -1, end = -1, next = -1;
        for (int i = start;; i++) {
            char c = text[i];
            int cand = (c == ' ' || c == '-') && i > 0;
            int upto = c == '-' ? i + 1 : i; // a hyphen stays on its line
            int width = text_width(text + start, (c ? upto : i) - start);
            // In "on call now", if "on call n" is too wide, the best break is the space at 7: the
            // line is "on call" and the next starts at 8. The test comes before a new break is
            // noted, so a hyphen that would itself overflow is not taken.
            if (width > w && best >= 0) {
                end = text[best] == '-' ? best + 1 : best;
                next = best + 1;
                break;
            }
            if (!c) {
                end = i;
                next = i;
                break;
            }
            // A break at the very start is refused, as it would make an empty line.
            if (cand && i > start) best = i;
        }
        lines[n].start = start;
        lines[n].len = end - start;
        lines[n].baseline = top + (n + 1) * lh;
        n++;
        start = next;
    }
    return n;
}

static int wrapping_upright;

int wrap_text_in_box(char *text, const rect_rec *box, int export_arg) {
    if (!text || !box) return 0;
    int w = box->right - box->left - 2, lh = font_cell_h;
    // With a cell height of 14, a box 30 wide and 100 high qualifies, as 84 is below 98 and 28
    // below 42. The flag keeps the nested call from turning the box a second time.
    if (!wrapping_upright && 3 * w < box->bottom - box->top - 2 && w < 3 * lh) {
        int keep_size = font_size, keep_esc = text_escapement;
        wrapping_upright = 1;
        text_escapement = 270;
        font_select(font_size - 1, 0);
        rect_rec turned = {box->top, box->left, box->bottom, box->right};
        int n = wrap_text_in_box(text, &turned, export_arg);
        // The angle is restored before the font is selected, since it is part of the font's
        // identity.
        text_escapement = keep_esc;
        font_select(keep_size, 0);
        wrapping_upright = 0;
        return n;
    }
    wrap_line lines[20];
    int n = cut_lines(text, w, box->top, box->bottom, lh, lines);
    if (n == 0) return 0;
    // Half the room below the last baseline is added to all lines: baselines 14 and 28 in a box
    // ending at 60 become 30 and 44. If the lines run past the bottom, the shift is negative and
    // moves them up.
    int shift = (box->bottom - lines[n - 1].baseline) >> 1;
    for (int i = 0; i < n; i++) lines[i].baseline += shift;
    if (export_mode) {
        for (int i = 0; i < n; i++) {
            if (i) export_cell(export_arg, 0, " ", 15);
            export_cell(export_arg, 0, line_text(text, lines[i]).c_str(), 15);
        }
        return n;
    }
    if (wrapping_upright) {
        // The box's axes are exchanged: a line's baseline is its x, and it
        // reads upward from the middle of the original box's height.
        int middle = (box->left + box->right) / 2;
        for (int i = 0; i < n; i++) {
            std::string s = line_text(text, lines[i]);
            int lw = text_width(s.c_str(), (int)s.size());
            draw_text(s.c_str(), lines[i].baseline, middle + lw / 2, (int)s.size());
        }
        return n;
    }
    int size = font_size, start_size = font_size, lowered = 0, steps = 0;
    // Shrinks the font until no line reaches the width; the line breaks stay as they were cut. A
    // line more than a fifth too wide costs two sizes at once: for a width of 50, 64 takes two and
    // 55 takes one. No size of 6 or less is tried, so a line may stay too wide.
    for (;;) {
        int widest = -1;
        for (int i = 0; i < n && widest < 0; i++) {
            std::string s = line_text(text, lines[i]);
            int lw = text_width(s.c_str(), (int)s.size());
            if (lw >= w) widest = lw;
        }
        if (widest < 0) break;
        int next = (float)widest > 1.2f * (float)w ? size - 2 : size - 1;
        if (next <= 6) break;
        size = next;
        font_select(size, 0);
        lowered = 1;
        // Every second step draws the first and last lines a pixel inward, closing the gaps that
        // the smaller letters leave.
        if (n > 1 && ++steps % 2 == 0) {
            lines[0].baseline++;
            lines[n - 1].baseline--;
        }
    }
    int middle = (box->left + box->right) / 2;
    for (int i = 0; i < n; i++) draw_text_at(line_text(text, lines[i]).c_str(), middle, lines[i].baseline);
    if (lowered) font_select(start_size, 0);
    return n;
}

// ---------------------------------------------------------------------------
// Cursors

int current_cursor = CURSOR_ARROW;

void cursor_wait() {
    set_cursor(CURSOR_WAIT);
    current_cursor = CURSOR_WAIT;
}

void cursor_arrow() {
    set_cursor(CURSOR_ARROW);
    current_cursor = CURSOR_ARROW;
}

// ---------------------------------------------------------------------------
// Float rectangles

void frect_to_rect(const frect_rec *f, rect_rec *r) {
    // Heights are rounded and then counted down from the client bottom: with 600 there, a top of
    // 580.4 becomes 20.
    int cb = client_rect.bottom;
    r->left = (int)(f->left + 0.5f);
    r->right = (int)(f->right + 0.5f);
    r->top = cb - (int)(f->top + 0.5f);
    r->bottom = cb - (int)(f->bottom + 0.5f);
    rect_normalize(r);
}

void rect_to_frect(const rect_rec *r, frect_rec *f) {
    float cb = (float)client_rect.bottom;
    f->left = (float)r->left;
    f->right = (float)r->right;
    f->bottom = cb - (float)r->bottom;
    f->top = cb - (float)r->top;
}

// Shrinks one side about the unchanged centre until height is ratio times width. With a ratio of
// 0.5, a 200 by 60 rectangle becomes 120 by 60. A factor of 0 counts as 1, and a ratio of 0 or
// less leaves the rectangle alone, which also avoids dividing by zero.
void fit_frect_aspect(frect_rec *f, float factor) {
    float ratio = print_aspect * (factor != 0 ? factor : 1.0f);
    if (ratio <= 0) return;
    float w = f->right - f->left, h = f->top - f->bottom;
    float cx = (f->left + f->right) / 2, cy = (f->top + f->bottom) / 2;
    if (ratio * w > h)
        w = h / ratio;
    else
        h = ratio * w;
    f->left = cx - w / 2, f->right = cx + w / 2;
    f->bottom = cy - h / 2, f->top = cy + h / 2;
}

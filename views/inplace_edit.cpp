// The in-place text editor drawn over the grid.
//
// The one idea: the editor owns a working copy of the text with its markup
// characters, and the text engine (views/text_layout.cpp) fills the
// per-character boxes, baselines and styles each time it draws that copy
// (markup_edit). The caret and the selection are indexes into the copy;
// every key edits the copy and redraws it, and the boxes the draw left
// place the caret and find the character under the mouse. A level byte
// per character (the brace depth, or LEVEL_MARKUP for syntax that is not
// shown) tells which characters the user sees.
//
// Sections: state; helpers; changing the text; markup commands; drawing,
// caret and selection; keys; messages; the modal loop.
#include "views/inplace_edit.h"

#include <cstdlib>
#include <cstring>

#include "model/rect.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/dc.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "schedfile/save.h"
#include "model/cells.h"
#include "shell/messages.h"
#include "views/cell_sizes.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/markup.h"
#include "views/text_layout.h"

// ===========================================================================
// State
// ===========================================================================

char *editor_text;
int editor_capacity;
uint8_t editor_end_reason;
uint8_t editor_insert = 1;
uint8_t editor_mouse_sel;
uint8_t editor_forward;
msg_rec editor_last_msg;
win_rec *editor_hwnd;
uint8_t keystroke_saver_on;
int typed_match_count;
rect_rec editor_damage;
int (*infobox_match_hook)(int cell_kind, const char *text);

namespace {

enum {
    CMD_ACCEPT = 1,
    CMD_RESTORE_ACCEPT = 2,
    CMD_NOTHING_150 = 150,
    CMD_DELETE_SEL = 151,
    CMD_NOTHING_152 = 152,
    CMD_NOTHING_153 = 153,
    CMD_SUPER = 881,
    CMD_SUB = 882,
    CMD_BOLD = 883,
    CMD_ITALIC = 884,
    CMD_UNDERLINE = 885,
    MAX_DEPTH = 7,
    HIDDEN = LEVEL_MARKUP,
    NO_BOX = -32000,
};

char *orig_text;         // the caller's text as the editor started
char *caller_buf;        // where the result goes
int buf_size;            // the caller's size (characters)
int pos_x, pos_y;        // where the text is drawn
int fg_code, bg_code;    // colour codes
float align_factor;      // 0 left at x, -0.5 centred, -1 right at x
uint8_t keep_flag;       // the caller's keep
uint8_t repaint_owed;    // a redraw waits for the queued keys
uint8_t alt_down;        // Alt is held
uint8_t caret_made;      // a caret exists
uint8_t caret_visible;   // it is shown
uint8_t empty_probe_due; // an empty text must renew its caret place
uint8_t *inverted;       // per character: drawn inverted as selected
win_rec *editor_window;  // where the editor draws

int &caret = markup_edit.caret;
int &sel_a = markup_edit.sel_start;
int &sel_b = markup_edit.sel_end;

// ===========================================================================
// Helpers
// ===========================================================================

int text_len() {
    return (int)strlen(editor_text);
}

int hidden(int i) {
    return markup_edit.level_map && markup_edit.level_map[i] == HIDDEN;
}

int has_sel() {
    return sel_a != sel_b;
}

int sel_lo() {
    return sel_a < sel_b ? sel_a : sel_b;
}

int sel_hi() {
    return sel_a < sel_b ? sel_b : sel_a;
}

void clear_sel() {
    sel_a = sel_b = caret;
}

int is_space_like(char c) {
    return c == ' ' || c == '\r' || c == '{' || c == '}';
}

int word_start_at(int i) {
    return i > 0 && !is_space_like(editor_text[i]) && is_space_like(editor_text[i - 1]);
}

void relevel() {
    build_level_map(editor_text);
}

// Inserts s at pos, keeping the text within the caller's size; returns how
// many characters went in (0 when the text is full).
int insert_at(int pos, const char *s) {
    int len = text_len(), n = (int)strlen(s);
    if (len + n > buf_size) return 0;
    memmove(editor_text + pos + n, editor_text + pos, (size_t)(len - pos + 1));
    memcpy(editor_text + pos, s, (size_t)n);
    return n;
}

void remove_span(int from, int to) {
    if (to <= from) return;
    delete_markup_span(editor_text, to, from);
}

// The index of the closing brace of the group whose "{" is at open.
int group_close(int open) {
    int depth = 0;
    for (int i = open; editor_text[i]; i++) {
        if (editor_text[i] == '\\' && editor_text[i + 1]) {
            i++;
            continue;
        }
        if (editor_text[i] == '{') depth++;
        if (editor_text[i] == '}' && --depth == 0) return i;
    }
    return text_len();
}

// The style escape starting at i ("\Bo/" and friends): its code 1 to 3
// and whether it switches on; 0 when none starts there.
const char style_letters[3][2] = {{'B', 'o'}, {'I', 't'}, {'U', 'l'}};

int style_escape_at(int i, int *on) {
    const char *t = editor_text;
    if (t[i] != '\\' || !t[i + 1] || !t[i + 2] || t[i + 3] != '/') return 0;
    for (int k = 0; k < 3; k++) {
        if (t[i + 2] != style_letters[k][1]) continue;
        if (t[i + 1] == style_letters[k][0]) return *on = 1, k + 1;
        if (t[i + 1] == style_letters[k][0] + 32) return *on = 0, k + 1;
    }
    return 0;
}

// Whether the style is on just before position pos.
int style_on_at(int code, int pos) {
    int on = 0;
    for (int i = 0; i < pos && editor_text[i]; i++) {
        int o = 0;
        if (style_escape_at(i, &o) == code) on = o, i += 3;
    }
    return on;
}

// ===========================================================================
// Changing the text
// ===========================================================================

void editor_draw(int changed);

// Redraws now unless more keys wait; then the redraw is owed until the
// loop has taken them.
void editor_repaint() {
    msg_rec m;
    if (!tutorial_playing &&
        peek_message(&m, nullptr, MSG_KEYFIRST, MSG_KEYLAST, PEEK_NOREMOVE | PEEK_NOYIELD)) {
        relevel();
        repaint_owed = 1;
        return;
    }
    editor_draw(1);
}

// Removes the shown characters of the selection; markup not shown stays.
void delete_selection() {
    int lo = sel_lo(), hi = sel_hi();
    for (int i = hi - 1; i >= lo; i--)
        if (!hidden(i)) {
            remove_span(i, i + 1);
            relevel();
        }
    caret = lo;
    if (caret > text_len()) caret = text_len();
    clear_sel();
    normalise_markup(editor_text, 0);
    if (caret > text_len()) caret = text_len();
    clear_sel();
    relevel();
}

// Deletes the character at pos with what belongs to it: the backslash of
// an escaped character, a group's whole markup (its contents stay), a
// style escape (an on escape takes every later off escape of its style).
void delete_at(int pos) {
    int len = text_len();
    if (pos < 0 || pos >= len) return;
    char *t = editor_text;
    if (hidden(pos)) {
        // The markup token holding pos: a style escape, or a group's syntax.
        for (int start = pos; start >= 0 && start >= pos - 3; start--) {
            int on = 0, code = style_escape_at(start, &on);
            if (code && start + 3 >= pos) {
                remove_span(start, start + 4);
                if (on)
                    for (int i = start; editor_text[i];) {
                        int o = 0;
                        if (style_escape_at(i, &o) == code && !o)
                            remove_span(i, i + 4);
                        else
                            i++;
                    }
                if (caret > start) caret = start;
                clear_sel();
                return;
            }
        }
        int open = -1;
        if ((t[pos] == '^' || t[pos] == '_') && t[pos + 1] == '{') open = pos + 1;
        if (t[pos] == '{' && pos > 0 && (t[pos - 1] == '^' || t[pos - 1] == '_')) open = pos;
        if (t[pos] == '}')
            for (int p = pos - 1; p >= 1 && open < 0; p--)
                if (t[p] == '{' && (t[p - 1] == '^' || t[p - 1] == '_') && group_close(p) == pos) open = p;
        if (open > 0) {
            int close = group_close(open);
            if (close < text_len()) remove_span(close, close + 1);
            remove_span(open - 1, open + 1);
            if (caret > close) caret -= 1;
            if (caret > open) caret -= caret >= open + 1 ? 2 : 1;
            if (caret < 0) caret = 0;
            clear_sel();
            return;
        }
    }
    int from = pos > 0 && t[pos - 1] == '\\' ? pos - 1 : pos;
    remove_span(from, pos + 1);
    if (caret > from) caret = from;
    clear_sel();
}

// Types one character at the caret: in insert mode (or on hidden markup)
// the rest moves right; at the capacity the last place is overwritten.
void editor_insert_char(char c) {
    if (has_sel()) delete_selection();
    int len = text_len();
    if (c == '{' || c == '}') {
        if (caret < editor_capacity && len + 2 <= buf_size) {
            insert_at(caret, "\\");
            caret++;
            len++;
        }
    }
    if (editor_insert || hidden(caret) || caret >= len) {
        if (len >= buf_size) {
            // Full: the last character gives way.
            if (caret >= len) caret = len - 1;
            editor_text[len - 1] = 0;
            len--;
        }
        char s[2] = {c, 0};
        insert_at(caret, s);
    } else {
        editor_text[caret] = c;
    }
    if (caret < editor_capacity) caret++;
    clear_sel();
    relevel();
}

// ===========================================================================
// Markup commands
// ===========================================================================

// Wraps the selection (or an empty group at the caret) in mark{ }.
void editor_wrap_group(char mark) {
    relevel();
    int lo = has_sel() ? sel_lo() : caret, hi = has_sel() ? sel_hi() : caret;
    int level = 0;
    if (has_sel()) {
        for (int i = lo; i < hi; i++)
            if (!hidden(i) && markup_edit.level_map[i] > level) level = markup_edit.level_map[i];
    } else {
        for (int i = caret - 1; i >= 0; i--)
            if (!hidden(i)) {
                level = markup_edit.level_map[i];
                break;
            }
        // A group already open at the caret counts too.
        int depth = 0;
        for (int i = 0; i < caret; i++)
            if (editor_text[i] == '{' && (i == 0 || editor_text[i - 1] != '\\'))
                depth++;
            else if (editor_text[i] == '}' && (i == 0 || editor_text[i - 1] != '\\'))
                depth--;
        if (depth > level) level = depth;
    }
    if (level >= MAX_DEPTH) {
        msg_ok("nesting too deep");
        return;
    }
    if (text_len() + 3 > buf_size) return;
    char open[3] = {mark, '{', 0};
    insert_at(hi, "}");
    insert_at(lo, open);
    if (lo == hi)
        caret = lo + 2;
    else
        caret = hi + 3;
    clear_sel();
    // A new empty group stays as it is: the normaliser would fold an empty
    // group nested in another into it.
    if (lo != hi) normalise_markup(editor_text, 1);
    if (caret > text_len()) caret = text_len();
    clear_sel();
    relevel();
}

// Switches a style (1 bold, 2 italic, 3 underline) for the selection, or
// at the caret.
void editor_toggle_style(int code) {
    const char *L = style_letters[code - 1];
    char on_esc[5] = {'\\', L[0], L[1], '/', 0}, off_esc[5] = {'\\', (char)(L[0] + 32), L[1], '/', 0};
    if (text_len() + 8 > buf_size) return;
    if (!has_sel()) {
        int n = insert_at(caret, style_on_at(code, caret) ? off_esc : on_esc);
        caret += n;
        clear_sel();
        relevel();
        return;
    }
    int lo = sel_lo(), hi = sel_hi();
    // Does every shown character of the selection have the style?
    int all_on = 1, on = style_on_at(code, lo);
    for (int i = lo; i < hi; i++) {
        int o = 0;
        if (style_escape_at(i, &o) == code) {
            on = o;
            i += 3;
            continue;
        }
        if (!hidden(i) && !on) all_on = 0;
    }
    int on_after = style_on_at(code, hi);
    for (int i = hi - 1; i >= lo; i--) {
        int o = 0;
        if (i + 3 < hi + 4 && style_escape_at(i, &o) == code && i + 3 < hi) {
            remove_span(i, i + 4);
            hi -= 4;
        }
    }
    int follows = editor_text[hi] != 0;
    const char *before = all_on ? off_esc : on_esc;
    const char *after = nullptr;
    if (follows) after = all_on ? (on_after ? on_esc : off_esc) : (on_after ? nullptr : off_esc);
    if (after) insert_at(hi, after);
    hi += insert_at(lo, before);
    sel_a = lo + 4;
    sel_b = hi;
    caret = sel_b;
    relevel();
}

// ===========================================================================
// Drawing, caret and selection
// ===========================================================================

// The caret's place: the left of the first shown character at or after
// the caret on its line, else the right of the last shown one before it.
void caret_point(int at, int *x, int *top, int *base) {
    const rect_rec *boxes = markup_edit.char_rects;
    int len = text_len();
    for (int i = at; i < len && editor_text[i] != '\r'; i++)
        if (!hidden(i) && boxes[i].left != NO_BOX) {
            *x = boxes[i].left, *top = boxes[i].top, *base = markup_edit.baselines[i];
            return;
        }
    for (int i = at - 1; i >= 0; i--)
        if (!hidden(i) && boxes[i].left != NO_BOX) {
            *x = boxes[i].right, *top = boxes[i].top, *base = markup_edit.baselines[i];
            return;
        }
    *x = text_box.left, *top = pos_y - font_ascent, *base = pos_y;
}

void invert_box(const rect_rec &r) {
    if (!draw_dc) return;
    int old = dc_set_rop2(draw_dc, ROP2_NOT);
    fill_rect(r.left, r.top, r.right - 1, r.bottom, 0);
    dc_set_rop2(draw_dc, old);
}

// Inverts the characters whose selected state changed; places and shows
// the caret when nothing is selected.
void editor_place_caret() {
    if (!editor_window) return;
    draw_begin(nullptr);
    int lo = sel_lo(), hi = sel_hi(), len = text_len();
    for (int i = 0; i < len; i++) {
        uint8_t want = i >= lo && i < hi && !hidden(i) && markup_edit.char_rects[i].left != NO_BOX;
        if (want != inverted[i]) {
            invert_box(markup_edit.char_rects[i]);
            inverted[i] = want;
        }
    }
    draw_end();
    int x = 0, top = 0, base = 0;
    caret_point(caret, &x, &top, &base);
    if (!caret_made) {
        create_caret(editor_window, 2, base - top > 0 ? base - top : font_cell_h);
        caret_made = 1;
        caret_visible = 0;
    }
    set_caret_pos(x - 1, top);
    if (!has_sel() && !caret_visible) {
        show_caret(editor_window);
        caret_visible = 1;
    } else if (has_sel() && caret_visible) {
        hide_caret(editor_window);
        caret_visible = 0;
    }
}

// Lays out (and with changed, draws) the text at the editor's place.
void editor_draw(int changed) {
    if (repaint_owed && changed) return;
    relevel();
    if (changed) memset(inverted, 0, (size_t)buf_size + 20);
    // While a body cell is typed into, the InfoBox filters its list; the
    // keystroke saver's completion takes the InfoBox's count of matches (no
    // InfoBox: no match).
    if (cursor_col > 0 && changed) {
        typed_match_count = infobox_match_hook ? infobox_match_hook(cursor_cell_kind(), editor_text) : 0;
        refresh_hold = 1;
    }
    for (int i = 0; i < buf_size + 22; i++) markup_edit.char_rects[i] = {NO_BOX, NO_BOX, NO_BOX, NO_BOX};
    draw_begin(nullptr);
    uint8_t keep_draw = text_draw_on;
    if (changed && editor_damage.right >= editor_damage.left)
        fill_rect_brush(editor_damage.left, editor_damage.top, editor_damage.right, editor_damage.bottom,
                        bg_code);
    set_text_colors(fg_code, bg_code);
    text_draw_on = (uint8_t)(changed ? 1 : 0);
    markup_edit.redraw_from = 0;
    markup_edit.back_code = bg_code;
    draw_formatted_text(editor_text, pos_x, pos_y, align_factor);
    text_draw_on = keep_draw;
    if (changed) {
        if (editor_damage.right < editor_damage.left)
            editor_damage = text_box;
        else
            rect_union(&editor_damage, &text_box, &editor_damage);
    }
    draw_end();
    editor_place_caret();
}

// The character under the mouse: the first shown one on the mouse's line
// whose right edge lies right of x; before or after it by the half.
int char_at_point(int x, int y) {
    const rect_rec *b = markup_edit.char_rects;
    int len = text_len(), last = -1;
    for (int i = 0; i < len; i++) {
        if (hidden(i) || b[i].left == NO_BOX) continue;
        if (y < b[i].top || y > b[i].bottom) continue;
        last = i;
        if (b[i].right > x) return x < (b[i].left + b[i].right) / 2 ? i : i + 1;
    }
    return last >= 0 ? last + 1 : len;
}

int point_in_text(int x, int y) {
    return x >= text_box.left - 3 && x <= text_box.right + 3 && y >= text_box.top - 3 &&
           y <= text_box.bottom + 3;
}

// A double click: from the start of the word at the caret to the start of
// the next word, without markup at either end, stopping at a closing brace.
void select_word() {
    int len = text_len(), s = caret;
    while (s > 0 && !is_space_like(editor_text[s - 1])) s--;
    int e = s;
    while (e < len && !word_start_at(e + 1) && editor_text[e] != '}') e++;
    if (e < len && editor_text[e] != '}') e++;
    while (s < e && strchr("^_{}\r\\", editor_text[s])) s++;
    while (e > s && strchr("^_{}\r", editor_text[e - 1])) e--;
    sel_a = s;
    sel_b = caret = e;
}

// ===========================================================================
// Keys
// ===========================================================================

void end_editor(int state, int reason) {
    editor_drawing = (uint8_t)state;
    editor_end_reason = (uint8_t)reason;
}

void move_caret(int to, int extend) {
    if (to < 0) to = 0;
    if (to > text_len()) to = text_len();
    if (extend) {
        if (!has_sel()) sel_a = caret;
        caret = sel_b = to;
    } else {
        caret = to;
        clear_sel();
    }
}

void key_left_right(int right, int ctrl, int shift) {
    int len = text_len();
    if (has_sel() && !shift) {
        move_caret(right ? sel_hi() : sel_lo(), 0);
        return;
    }
    if (right && caret >= len && typed_match_count > 0) {
        typed_match_count += 100;
        end_editor(EDITOR_LEFT, EDIT_END_TAB);
        return;
    }
    if (!right && caret == 0 && typed_match_count > 0) {
        typed_match_count += 100;
        end_editor(EDITOR_LEFT, EDIT_END_LEFT);
        return;
    }
    int p = caret;
    if (ctrl) {
        if (right) {
            p++;
            while (p < len && !word_start_at(p)) p++;
        } else {
            p--;
            while (p > 0 && !word_start_at(p)) p--;
        }
    } else if (right) {
        while (p < len && hidden(p)) p++;
        if (p < len) p++;
    } else {
        while (p > 0 && hidden(p - 1)) p--;
        if (p > 0) p--;
    }
    move_caret(p, shift);
}

// Enter: leave the innermost group around the caret, else accept.
void key_enter() {
    int best = -1;
    int line_start = caret;
    while (line_start > 0 && editor_text[line_start - 1] != '\r') line_start--;
    for (int p = line_start; p + 1 < caret; p++)
        if ((editor_text[p] == '^' || editor_text[p] == '_') && editor_text[p + 1] == '{' &&
            (p == 0 || editor_text[p - 1] != '\\') && group_close(p + 1) >= caret)
            best = p;
    if (best < 0) {
        end_editor(0, EDIT_END_ENTER);
        return;
    }
    int len = text_len();
    if (len > 0 && editor_text[len - 1] == '\r') {
        editor_text[len - 1] = 0;
        end_editor(0, EDIT_END_DONE);
        return;
    }
    move_caret(group_close(best + 1) + 1, 0);
}

void key_escape() {
    if (keep_flag || strcmp(editor_text, orig_text) != 0) {
        memcpy(editor_text, orig_text, (size_t)buf_size + 1);
        move_caret(text_len(), 0);
        editor_repaint();
        return;
    }
    editor_text[0] = 0;
    cancelled = 5;
    end_editor(0, EDIT_END_DONE);
}

// The keys the editor handles itself (virtual-key codes up to 47).
void editor_vkey(int vk) {
    int ctrl = (message_mods() & MOD_CONTROL) != 0, shift = (message_mods() & MOD_SHIFT) != 0;
    int len = text_len();
    switch (vk) {
    case VKEY_BACK:
        if (has_sel())
            delete_selection();
        else if (caret > 0) {
            int p = caret - 1;
            // Hidden markup just before the caret goes with the character before it.
            delete_at(p);
            relevel();
        } else
            return;
        editor_repaint();
        return;
    case VKEY_DELETE:
        if (has_sel())
            delete_selection();
        else if (caret < len)
            delete_at(caret);
        else
            return;
        relevel();
        editor_repaint();
        return;
    case VKEY_LEFT:
    case VKEY_RIGHT:
        key_left_right(vk == VKEY_RIGHT, ctrl, shift);
        break;
    case VKEY_HOME: {
        int p = caret;
        while (p > 0 && editor_text[p - 1] != '\r') p--;
        while (p < len && hidden(p) && editor_text[p] != '\\') p++;
        move_caret(p, shift);
        break;
    }
    case VKEY_END: {
        int p = caret;
        while (p < len && editor_text[p] != '\r') p++;
        if (ctrl) {
            remove_span(caret, p);
            clear_sel();
            relevel();
            editor_repaint();
            return;
        }
        move_caret(p, shift);
        break;
    }
    case VKEY_INSERT:
        if (!ctrl && !shift) editor_insert = !editor_insert;
        return;
    case VKEY_UP:
        end_editor(EDITOR_LEFT, EDIT_END_UP);
        return;
    case VKEY_DOWN:
        end_editor(EDITOR_LEFT, EDIT_END_DOWN);
        return;
    case VKEY_TAB:
        typed_match_count += 100;
        end_editor(EDITOR_LEFT, EDIT_END_TAB);
        return;
    case VKEY_RETURN:
        key_enter();
        break;
    case VKEY_ESCAPE:
        key_escape();
        return;
    default:
        return;
    }
    if (editor_drawing == 1 || editor_drawing == 2) editor_place_caret();
}

// '^' and '_': a new group, or the literal mark typed twice.
void type_script_mark(char c) {
    int before_brace = caret > 0 && editor_text[caret - 1] == '{';
    int mark_two_back = caret > 1 && editor_text[caret - 2] == c;
    if (caret < 2 || (!before_brace && !mark_two_back)) {
        editor_wrap_group(c);
        editor_repaint();
        return;
    }
    editor_vkey(VKEY_BACK);
    editor_insert_char(c);
    editor_insert_char(c);
    editor_repaint();
}

// ===========================================================================
// Messages
// ===========================================================================

// Runs an editor command; 0 when the command is not the editor's.
int editor_command(int id) {
    switch (id) {
    case CMD_ACCEPT:
        end_editor(0, EDIT_END_DONE);
        return 1;
    case CMD_RESTORE_ACCEPT:
        memcpy(editor_text, orig_text, (size_t)buf_size + 1);
        end_editor(0, EDIT_END_DONE);
        return 1;
    case CMD_DELETE_SEL:
        if (has_sel()) delete_selection(), editor_repaint();
        return 1;
    case CMD_NOTHING_150:
    case CMD_NOTHING_152:
    case CMD_NOTHING_153:
        return 1;
    case CMD_SUPER:
    case CMD_SUB:
        editor_wrap_group(id == CMD_SUPER ? '^' : '_');
        editor_repaint();
        return 1;
    case CMD_BOLD:
    case CMD_ITALIC:
    case CMD_UNDERLINE:
        editor_toggle_style(id - CMD_BOLD + 1);
        editor_repaint();
        return 1;
    }
    return 0;
}

int mouse_x, mouse_y;

void mouse_press(win_rec *w, unsigned msg, intptr_t lparam) {
    int x = lparam_x(lparam), y = lparam_y(lparam);
    if (!point_in_text(x, y)) {
        end_editor(EDITOR_LEFT, EDIT_END_CLICK);
        return;
    }
    if (msg == MSG_LBUTTONDBLCLK) {
        caret = char_at_point(x, y);
        select_word();
        editor_place_caret();
        editor_mouse_sel = 2;
        return;
    }
    set_capture(w);
    editor_mouse_sel = 1;
    markup_edit.mouse_selecting = 1;
    caret = sel_a = sel_b = char_at_point(x, y);
    editor_place_caret();
}

void mouse_release() {
    release_capture();
    markup_edit.mouse_selecting = 0;
    if (!has_sel()) {
        editor_mouse_sel = 0;
        // Off hidden markup (not braces or line breaks) just before the caret.
        while (caret > 0 && hidden(caret - 1) && !strchr("{}\r", editor_text[caret - 1])) caret--;
        clear_sel();
    } else {
        editor_mouse_sel = 2;
        int lo = sel_lo(), hi = sel_hi();
        // Neither end separates a Symbol character from its backslash.
        const uint8_t *st = markup_edit.style_bits;
        if (lo > 0 && editor_text[lo - 1] == '\\' && (st[lo] & 1)) lo--;
        if (hi > 0 && hi < text_len() && editor_text[hi - 1] == '\\' && (st[hi] & 1)) hi--;
        sel_a = lo, sel_b = caret = hi;
    }
    editor_place_caret();
}

} // namespace

int editor_key_handler(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (!editor_drawing || editor_drawing == EDITOR_LEFT) return 0;
    editor_last_msg.window = w;
    editor_last_msg.message = msg;
    editor_last_msg.wparam = wparam;
    editor_last_msg.lparam = lparam;
    int is_key = msg >= MSG_KEYFIRST && msg <= MSG_KEYLAST;
    // An empty text still needs a caret place: lay out a blank once.
    if (!editor_text[0] && (empty_probe_due || is_key)) {
        empty_probe_due = 0;
        editor_text[0] = ' ';
        editor_text[1] = 0;
        editor_draw(0);
        editor_text[0] = 0;
    }
    int ctrl = (message_mods() & MOD_CONTROL) != 0;
    switch (msg) {
    case MSG_KILLFOCUS:
        clear_sel();
        if (caret_made) destroy_caret(), caret_made = 0;
        end_editor(EDITOR_LEFT, editor_end_reason);
        return 1;
    case MSG_CLOSE:
    case MSG_HSCROLL:
    case MSG_VSCROLL:
        end_editor(EDITOR_LEFT, editor_end_reason);
        return 1;
    case MSG_SYSKEYDOWN:
    case MSG_KEYDOWN: {
        int vk = (int)wparam;
        if (vk == VKEY_MENU) {
            alt_down = 1;
            return 1;
        }
        if (vk == VKEY_RETURN && ctrl) {
            end_editor(0, EDIT_END_DONE);
            return 1;
        }
        if (vk == VKEY_SHIFT) return 1;
        int alt = alt_down || (message_mods() & MOD_ALT);
        if ((ctrl || alt) && vk >= 'A' && vk <= 'Z') {
            static const char letters[] = "UDBILPS";
            const char *at = strchr(letters, vk);
            if (at) {
                int id = CMD_SUPER + (int)(at - letters);
                if (!editor_command(id)) {
                    end_editor(0, EDIT_END_DONE);
                    post_message(w, MSG_COMMAND, (uintptr_t)id, 0);
                }
                return 1;
            }
            if (alt && !ctrl) {
                // Alt with a letter that gives one character types it.
                int shift = (message_mods() & MOD_SHIFT) != 0;
                editor_insert_char((char)(shift ? vk : vk + 32));
                editor_repaint();
            }
            return 1;
        }
        // Backspace, Enter and Escape come as characters.
        if (vk == VKEY_BACK || vk == VKEY_RETURN || vk == VKEY_ESCAPE) return 1;
        if (vk <= 47 && editor_mouse_sel != 1) editor_vkey(vk);
        return 1;
    }
    case MSG_SYSKEYUP:
    case MSG_KEYUP:
        if (wparam == VKEY_MENU) alt_down = 0;
        return 1;
    case MSG_SYSCHAR:
        return 1;
    case MSG_CHAR: {
        unsigned c = (unsigned)wparam;
        if (c == 8) {
            editor_vkey(VKEY_BACK);
            return 1;
        }
        if (c == 27) {
            editor_vkey(VKEY_ESCAPE);
            return 1;
        }
        if (c == 13) {
            if (!ctrl) editor_vkey(VKEY_RETURN);
            return 1;
        }
        if (c < 32 || c == 127) return 1; // control characters of Ctrl combinations
        if (ctrl && !alt_down) return 1;
        if (c == '^' || c == '_') {
            type_script_mark((char)c);
            return 1;
        }
        editor_insert_char((char)c);
        editor_repaint();
        return 1;
    }
    case MSG_COMMAND:
        if (!editor_command((int)(wparam & 0xFFFF))) {
            end_editor(0, EDIT_END_DONE);
            post_message(w, MSG_COMMAND, wparam, lparam);
        }
        return 1;
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
    case MSG_RBUTTONDOWN:
        mouse_press(w, msg, lparam);
        return 1;
    case MSG_MOUSEMOVE:
        mouse_x = lparam_x(lparam), mouse_y = lparam_y(lparam);
        if (editor_mouse_sel == 1) {
            sel_b = caret = char_at_point(mouse_x, mouse_y);
            editor_place_caret();
        }
        set_cursor(point_in_text(mouse_x, mouse_y) || editor_mouse_sel == 1 ? CURSOR_IBEAM : CURSOR_ARROW);
        return 1;
    case MSG_LBUTTONUP:
        if (editor_mouse_sel == 1) mouse_release();
        return 1;
    case MSG_SETCURSOR:
        return 1;
    }
    return 0;
}

int editor_forward_pending() {
    if (!editor_forward) return 0;
    editor_forward = 0;
    msg_rec m = editor_last_msg;
    if (!is_window(m.window)) return 0;
    if (editor_end_reason)
        send_message(m.window, m.message, m.wparam, m.lparam);
    else
        post_message(m.window, m.message, m.wparam, m.lparam);
    if (m.message == MSG_LBUTTONDOWN && !(key_state(VKEY_LBUTTON) & 0x8000))
        post_message(m.window, MSG_LBUTTONUP, 0, m.lparam);
    return 1;
}

// ===========================================================================
// The modal loop
// ===========================================================================

namespace {

void free_work() {
    free(editor_text);
    free(orig_text);
    free(markup_edit.char_rects);
    free(markup_edit.baselines);
    free(markup_edit.level_map);
    free(markup_edit.style_bits);
    free(inverted);
    editor_text = orig_text = nullptr;
    markup_edit.char_rects = nullptr;
    markup_edit.baselines = nullptr;
    markup_edit.level_map = nullptr;
    markup_edit.style_bits = nullptr;
    inverted = nullptr;
}

int alloc_work(int size) {
    size_t n = (size_t)size + 20;
    editor_text = (char *)calloc(n, 1);
    orig_text = (char *)calloc(n, 1);
    markup_edit.char_rects = (rect_rec *)calloc(n + 2, sizeof(rect_rec));
    markup_edit.baselines = (int *)calloc(n + 2, sizeof(int));
    markup_edit.level_map = (uint8_t *)calloc(n, 1);
    markup_edit.style_bits = (uint8_t *)calloc(n, 1);
    inverted = (uint8_t *)calloc(n, 1);
    if (editor_text && orig_text && markup_edit.char_rects && markup_edit.baselines &&
        markup_edit.level_map && markup_edit.style_bits && inverted)
        return 1;
    free_work();
    return 0;
}

} // namespace

int edit_text_inplace(char *text, int x, int y, int size, int fg, int bg, int align, int keep, int pressed) {
    if (!text || size < 1 || editor_drawing) return 0;
    caller_buf = text;
    buf_size = size;
    editor_capacity = size - 1;
    pos_x = x, pos_y = y;
    fg_code = fg, bg_code = bg;
    keep_flag = (uint8_t)(keep != 0);
    markup_on = 1;
    editor_end_reason = 0;
    editor_forward = 0;
    cancelled = 0;
    typed_match_count = 0;
    align_factor = align == EDIT_ALIGN_LEFT ? 0.0f : align == EDIT_ALIGN_CENTRE ? -0.5f : -1.0f;
    editor_damage = {x, client_rect.bottom - y, x - 1, client_rect.bottom - y};
    if (!alloc_work(size)) {
        term_printf("0edmem");
        markup_on = 0;
        return 0;
    }
    markup_edit.capacity = size + 20;
    for (auto &r : markup_edit.line_rects) r = {NO_BOX, NO_BOX, NO_BOX, NO_BOX};
    markup_edit.box = {0, 0, -1, -1};
    markup_edit.interruptible = 1;
    markup_edit.mouse_selecting = 0;
    editor_drawing = 1;
    editor_hwnd = get_focus();
    editor_window = main_hwnd ? main_hwnd : editor_hwnd;
    text[size] = 0;
    prepare_markup(text, size + 1);
    strncpy(editor_text, text, (size_t)size);
    strncpy(orig_text, editor_text, (size_t)size);
    if (!keep) {
        caret = text_len();
        clear_sel();
    }
    editor_insert = 1;
    editor_mouse_sel = 0;
    repaint_owed = 0;
    alt_down = 0;
    caret_made = caret_visible = 0;
    empty_probe_due = 1;
    if (!pressed && (key_state(VKEY_LBUTTON) & 0x8000)) {
        set_capture(editor_window);
        editor_mouse_sel = 1;
        markup_edit.mouse_selecting = 1;
    }
    editor_draw(1);
    if (editor_mouse_sel == 1 && !(key_state(VKEY_LBUTTON) & 0x8000)) {
        release_capture();
        editor_mouse_sel = 0;
        markup_edit.mouse_selecting = 0;
    }
    if (pressed && editor_window) set_capture(editor_window);

    msg_rec m;
    while (editor_drawing == 1 || editor_drawing == 2) {
        if (!get_message(&m, nullptr, 0, 0)) {
            // The program is quitting: the quit goes back for the outer loop.
            post_quit_message((int)m.wparam);
            end_editor(0, EDIT_END_DONE);
            break;
        }
        translate_message(&m);
        dispatch_message(&m);
        msg_rec k;
        if (repaint_owed &&
            !peek_message(&k, nullptr, MSG_KEYFIRST, MSG_KEYLAST, PEEK_NOREMOVE | PEEK_NOYIELD)) {
            repaint_owed = 0;
            editor_draw(1);
        }
    }

    if (caret_made) destroy_caret();
    caret_made = caret_visible = 0;
    repaint_owed = 0;
    refresh_hold = 0;
    if (get_capture() == editor_window) release_capture();
    markup_edit.mouse_selecting = 0;
    int len = text_len();
    if (keep) {
        memcpy(text, editor_text, (size_t)len);
        text[len] = 0;
    } else {
        memset(text, 0, (size_t)size + 1);
        memcpy(text, editor_text, (size_t)len);
    }
    if (!tutorial_playing) purge_messages(nullptr, MSG_KEYFIRST, MSG_KEYLAST);
    if (editor_drawing == EDITOR_LEFT) editor_forward = 1;
    editor_drawing = 0;
    int accepted = !cancelled;
    editor_damage.left -= 2;
    editor_damage.right += 2;
    free_work();
    markup_on = 0;
    set_cursor(CURSOR_ARROW);
    return accepted;
}

enum { EDIT_FIELD_COLOR = 14, TITLE_BACK_COLOR = 16, EDIT_TEXT_COLOR = 15, CALENDAR_ALIGN = 4 };

int edit_cursor_cell(char *text, int size) {
    rect_rec field;
    int x = 0, y = 0;
    draw_begin(nullptr);
    font_select(cell_font_px(), 0); // the grid's font, which the text point allows for
    cursor_text_point(&field, &x, &y);
    rect_inflate(&field, -1);
    fill_rect_r(&field, EDIT_FIELD_COLOR);
    draw_end();
    return edit_text_inplace(text, x, y, size, EDIT_TEXT_COLOR, EDIT_FIELD_COLOR,
                             calendar_view ? (int)CALENDAR_ALIGN : (int)EDIT_ALIGN_CENTRE, 0, 0);
}

int edit_title_text(char *text, int size) {
    int x = 0, y = 0;
    draw_begin(nullptr);
    font_select(cell_font_px(), 0);
    draw_end();
    title_text_point(&x, &y);
    return edit_text_inplace(text, x, y, size, EDIT_TEXT_COLOR, TITLE_BACK_COLOR, EDIT_ALIGN_CENTRE, 0, 0);
}

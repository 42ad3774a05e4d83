// The tutorial engine: script levels, the reader that turns script items
// into input events, the journal-playback procedure with its delays and
// animated cursor moves, the view conditions of "\G" and the control
// messages.
//
// Index:
//   - Levels: the topic's script and up to ten nested ones
//   - The reader: one script item into the state to play
//   - Cursor targets and the animated move
//   - View conditions ("\G") and "go.tut"
//   - The playback procedure
//   - Control messages
//
// Every item is read when the previous one has been played, so a cursor
// target is looked up only when its move starts: by then the menu, box or
// page the earlier steps opened is on the screen.
#include "shell/tutorial.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "model/generator.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/text.h"
#include "model/calendar.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/system.h"
#include "platform/window.h"
#include "schedfile/save.h"
#include "shell/hot_spots.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/toolbox_mgr.h"
#include "views/cursor.h"
#include "views/geometry.h"

float tut_pace = 0.5f;
unsigned char tut_error;
unsigned char tut_last_error;
unsigned char tut_mod_keys;
unsigned char tut_trace;
unsigned char tut_no_texts;
int tut_depth;
char tut_text[TUT_TEXT_SIZE];
char tut_link_text[120], tut_link_word[64], tut_link_word2[64];
int tut_caption_count;
char tut_captions[4][80];
win_rec *tut_remembered;

// ===========================================================================
// Levels
// ===========================================================================

struct tut_level_rec {
    std::string text; // the whole script
    size_t pos;       // where the next item is read
    int mark;         // 1: entered through the panel's Link button
};

static tut_level_rec levels[TUT_MAX_LINKS + 1];
static int back_level = -1; // the level a panel link was followed from
static size_t back_pos;

static int read_file_text(const char *path, std::string *out) {
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    char buf[4096];
    size_t n;
    out->clear();
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    fclose(f);
    return 1;
}

static void script_path(const char *name, char *out, int size) {
    snprintf(out, (size_t)size, "%s/%s.tut", tut_dir ? tut_dir : "tut", name);
}

void tutorial_close_files() {
    for (auto &l : levels) {
        l.text.clear();
        l.pos = 0;
        l.mark = 0;
    }
    tut_depth = 0;
    back_level = -1;
}

void tutorial_open_text(const char *text) {
    tutorial_close_files();
    levels[0].text = text ? text : "";
}

int tutorial_open(const char *topic) {
    char path[PATH_SIZE + 80];
    script_path(topic, path, sizeof path);
    std::string text;
    if (!read_file_text(path, &text)) return 0;
    tutorial_close_files();
    levels[0].text = text;
    return 1;
}

int tutorial_link(const char *name, int mark) {
    if (tut_depth >= TUT_MAX_LINKS) {
        term_printf("tutorial_link: %d levels are open, %s refused\n", tut_depth, name ? name : "");
        return 0;
    }
    char path[PATH_SIZE + 80];
    script_path(name ? name : "", path, sizeof path);
    std::string text;
    if (!read_file_text(path, &text)) {
        term_printf("BAD Link ! ! ! ! ! ! -----------------\n");
        return 0;
    }
    if (mark) {
        back_level = tut_depth;
        back_pos = levels[tut_depth].pos;
    }
    tut_depth++;
    levels[tut_depth].text = text;
    levels[tut_depth].pos = 0;
    levels[tut_depth].mark = mark;
    return 1;
}

int tutorial_unlink(int n) {
    if (n <= 0 || tut_depth <= 0) return 0;
    levels[tut_depth].text.clear();
    levels[tut_depth].pos = 0;
    levels[tut_depth].mark = 0;
    tut_depth--;
    if (back_level > tut_depth) back_level = -1;
    return 1;
}

int tutorial_back_level() {
    if (back_level < 0 || back_level > tut_depth) return -1;
    while (tut_depth > back_level) tutorial_unlink(1);
    levels[tut_depth].pos = back_pos;
    int at = back_level;
    back_level = -1;
    return at;
}

// ===========================================================================
// The reader
// ===========================================================================

// What the next item plays.
enum item_kind {
    IT_NONE,
    IT_KEYS,    // keys[0..key_count)
    IT_CONTROL, // control message ctl_id with ctl_lparam
    IT_BUTTON,  // mouse button message at the cursor
    IT_MOVE,    // an animated cursor move
};

static item_kind item;
static journal_rec keys[4];
static int key_count, key_at;
static unsigned ctl_id;
static intptr_t ctl_lparam;
static unsigned button_msg;
static int base_delay;
static char move_kind;
static int move_args[4];
static char move_name[64];
static char pending_word[64];      // the "\-O" word
static int combo_entry;            // "\e"
static win_rec *combo_noted;       // 1119: the focused combo box whose list "\me" moves in
static int combo_noted_entry;      //   and the entry
static int menu_scan_x[10];        // the middle x of each menu title a scan found (0 unknown)
static int menu_scan_y;            //   and the bar's middle y
static int menu_scan_found;        // the dummy item a scan selected last (10 to 17), 0 none
static rect_rec menu_scan_rect;    //   and where it lies
static int tut_dclick = -1;        // "\D" (-1: not set)
static unsigned char reading_only; // tutorial_script_events: nothing is looked at or written

int tutorial_delay(int base) {
    float pace = tut_pace > 0.99f ? 0.99f : tut_pace < 0 ? 0 : tut_pace;
    return (int)((1.0f - pace) * (float)base * 2.0f);
}

// Clock reads per tick of the program's clock times 1.5, measured once. A
// clock that does not move (a test's) stops the count at its bound.
static long tick_calibration() {
    static long calibration = -1;
    if (calibration >= 0) return calibration;
    enum { POLL_BOUND = 200000 };
    long polls = 0;
    int64_t start = plat_tick_count();
    while (plat_tick_count() == start && polls < POLL_BOUND) polls++;
    start = plat_tick_count();
    polls = 0;
    while (plat_tick_count() == start && polls < POLL_BOUND) polls++;
    calibration = polls * 3 / 2;
    return calibration;
}

void tutorial_wait(int n) {
    float pace = tut_pace > 0.99f ? 0.99f : tut_pace < 0 ? 0 : tut_pace;
    long polls = 5L * tutorial_delay(n) + (long)((1.0f - pace) * (float)tick_calibration());
    // Counted clock reads, not a time: the wait ends whatever the clock does.
    volatile int64_t sink = 0;
    for (long i = 0; i < polls; i++) sink = plat_tick_count();
    (void)sink;
}

static tut_level_rec &lv() {
    return levels[tut_depth];
}
static int peekc() {
    tut_level_rec &l = lv();
    return l.pos < l.text.size() ? (unsigned char)l.text[l.pos] : -1;
}
static int getc_() {
    int c = peekc();
    if (c >= 0) lv().pos++;
    return c;
}
static void skip_blanks() {
    while (peekc() == ' ' || peekc() == '\t') getc_();
}
static int read_int() {
    skip_blanks();
    int sign = 1, v = 0;
    if (peekc() == '-') {
        sign = -1;
        getc_();
    }
    while (peekc() >= '0' && peekc() <= '9') v = v * 10 + (getc_() - '0');
    return sign * v;
}
static int read_hex() {
    skip_blanks();
    int v = 0;
    for (;;) {
        int c = peekc();
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) break;
        getc_();
        v = v * 16 + d;
    }
    return v;
}
static void read_word(char *out, int size) {
    skip_blanks();
    int n = 0;
    while (peekc() > ' ' && peekc() != '"' && n + 1 < size) out[n++] = (char)getc_();
    out[n] = 0;
}
// A text up to the closing double quote (the opening one already read).
static void read_quoted_raw(char *out, int size) {
    int n = 0, c;
    while ((c = getc_()) >= 0 && c != '"')
        if (n + 1 < size) out[n++] = (char)c;
    out[n] = 0;
}
static void skip_line() {
    int c;
    while ((c = getc_()) >= 0 && c != '\n') {
    }
}

// A panel text: "\n" breaks a line, line ends read as blanks, runs of
// blanks collapse and a blank after a break is dropped.
static void read_panel_text() {
    int n = 0, c;
    bool blank = false, after_break = false;
    while ((c = getc_()) >= 0 && c != '"') {
        if (c == '\\' && peekc() == 'n') {
            getc_();
            if (n + 1 < TUT_TEXT_SIZE) tut_text[n++] = '\r';
            blank = false;
            after_break = true;
            continue;
        }
        if (c == '\r') continue;
        if (c == '\n' || c == '\t') c = ' ';
        if (c == ' ') {
            if (blank || after_break) continue;
            blank = true;
        } else {
            blank = false;
            after_break = false;
        }
        if (n + 1 < TUT_TEXT_SIZE) tut_text[n++] = (char)c;
    }
    tut_text[n] = 0;
    if (n > 800) tut_pace = 0.9f;
}

static void set_keys(int vk, int shifted) {
    key_count = 0;
    key_at = 0;
    if (shifted) keys[key_count++] = {MSG_KEYDOWN, VKEY_SHIFT, 1, 0};
    keys[key_count++] = {MSG_KEYDOWN, vk, 1, 0};
    keys[key_count++] = {MSG_KEYUP, vk, 1, 0};
    if (shifted) keys[key_count++] = {MSG_KEYUP, VKEY_SHIFT, 1, 0};
    item = IT_KEYS;
}

static void set_control(unsigned id, intptr_t lparam) {
    item = IT_CONTROL;
    ctl_id = id;
    ctl_lparam = lparam;
}

// The key a typed character stands for; *shift set for the shifted ones.
static int char_key(int c, int *shift) {
    *shift = 0;
    switch (c) {
    case '\n':
        return VKEY_RETURN;
    case '>':
        return VKEY_RIGHT;
    case '<':
        return VKEY_LEFT;
    case ']':
        return VKEY_DOWN;
    case '[':
        return VKEY_UP;
    case '|':
        return VKEY_DELETE;
    case '.':
        return VKEY_DECIMAL;
    case '\'':
        return VKEY_OEM_7;
    case '/':
        return VKEY_OEM_2;
    case '-':
        return VKEY_OEM_MINUS;
    case '@':
        *shift = 1;
        return '2';
    case '(':
        *shift = 1;
        return '9';
    case ')':
        *shift = 1;
        return '0';
    }
    if (c >= 'A' && c <= 'Z') {
        *shift = 1;
        return c;
    }
    if (c >= 'a' && c <= 'z') return c - 32;
    return c;
}

static void read_command(int letter);

// The line end right after a command or a text belongs to it: only a line
// end among typed characters types Enter.
static void end_of_command() {
    skip_blanks();
    if (peekc() == '\r') getc_();
    if (peekc() == '\n') getc_();
}
static int check_view_conditions();

// Reads the next item into the state to play. Returns 0 at the end of the
// topic's script.
static int tutorial_parse() {
    item = IT_NONE;
    base_delay = 0;
    for (;;) {
        int c = getc_();
        if (c < 0 || c == 4) {
            set_control(TUT_END_LEVEL, tut_depth);
            return 1;
        }
        switch (c) {
        case '%':
            skip_line();
            continue;
        case '\r':
            continue;
        case '#': {
            int lit = getc_();
            if (lit < 0) continue;
            set_keys(lit, 0);
            return 1;
        }
        case '~':
            getc_();
            continue;
        case '!':
            set_control(TUT_NOOP, 0);
            base_delay = 50;
            return 1;
        case '`':
            set_control(TUT_NOOP, 0);
            base_delay = 1000;
            return 1;
        case '"':
            read_panel_text();
            end_of_command();
            if (tut_no_texts) continue;
            set_control(TUT_SHOW_PANEL, 0);
            return 1;
        case '\\': {
            int letter = getc_();
            if (letter < 0) continue;
            read_command(letter);
            end_of_command();
            if (item == IT_NONE) continue;
            return 1;
        }
        default: {
            int shift;
            int vk = char_key(c, &shift);
            set_keys(vk, shift);
            return 1;
        }
        }
    }
}

static void read_command(int letter) {
    switch (letter) {
    case 'b': {
        int b = getc_() - '0', u = getc_() - '0';
        if (b < 0 || b > 2 || u < 0 || u > 2) return;
        item = IT_BUTTON;
        button_msg = (unsigned)(MSG_LBUTTONDOWN + 3 * b + u);
        return;
    }
    case 'K': {
        skip_blanks();
        int dir = getc_();
        int vk = read_hex();
        key_count = 1;
        key_at = 0;
        keys[0] = {(unsigned)(dir == 'd' ? MSG_KEYDOWN : MSG_KEYUP), vk, 1, 0};
        item = IT_KEYS;
        return;
    }
    case 'm': {
        skip_blanks();
        move_kind = (char)getc_();
        for (int &a : move_args) a = 0;
        move_name[0] = 0;
        if (move_kind == 'x') {
            move_args[0] = read_hex();
        } else {
            int n = move_kind == 'D'                                           ? 3
                    : move_kind == 'E' || move_kind == 'R' || move_kind == 'r' ? 2
                    : move_kind == 'c'                                         ? 4
                    : move_kind == 'h'                                         ? 1
                    : move_kind == 'e' || move_kind == 'X'                     ? 0
                                                                               : 1;
            for (int i = 0; i < n; i++) move_args[i] = read_int();
            if (move_kind == 'h') read_word(move_name, sizeof move_name);
        }
        item = IT_MOVE;
        return;
    }
    case '@':
        tut_remembered = get_active_window();
        if (!tut_remembered) tut_remembered = main_hwnd;
        set_control(TUT_NOOP, 0);
        return;
    case 'c':
        skip_blanks();
        if (peekc() == '"') getc_();
        if (tut_caption_count < 4)
            read_quoted_raw(tut_captions[tut_caption_count++], sizeof tut_captions[0]);
        else {
            char drop[80];
            read_quoted_raw(drop, sizeof drop);
            term_printf("Exceded capt stack!\n");
        }
        set_control(TUT_NOOP, 0);
        return;
    case 'e':
        combo_entry = read_int();
        set_control(TUT_COMBO_LIST, combo_entry);
        return;
    case 'D':
        tut_dclick = read_int();
        set_control(TUT_DOUBLE_CLICK, tut_dclick);
        return;
    case 'F':
        set_control(TUT_FOCUS_UNDER, 0);
        return;
    case 'P':
        set_control(TUT_TRACE_ON, 0);
        return;
    case 'p':
        set_control(TUT_TRACE_OFF, 0);
        return;
    case 's':
        set_control(TUT_SHOW_CURSOR, read_int());
        return;
    case 'U':
        set_control(TUT_END_LEVEL, 255);
        return;
    case 'R':
        tut_no_texts = 1;
        return;
    case 'L':
        skip_blanks();
        if (peekc() == '"') getc_();
        read_quoted_raw(tut_link_text, sizeof tut_link_text);
        read_word(tut_link_word, sizeof tut_link_word);
        tut_link_word2[0] = 0;
        if (strlen(tut_link_word) >= 4 && tut_link_word[3] == 'd')
            read_word(tut_link_word2, sizeof tut_link_word2);
        set_control(TUT_NOOP, 0);
        return;
    case 'I': {
        char topic[64];
        skip_blanks();
        if (peekc() == '"') getc_();
        read_quoted_raw(topic, sizeof topic);
        snprintf(tut_link_text, sizeof tut_link_text, "Skip this topic");
        tut_link_word[0] = tut_link_word2[0] = 0;
        tutorial_link(topic, 0);
        set_control(TUT_NOOP, 0);
        return;
    }
    case 'G':
        check_view_conditions();
        set_control(TUT_NOOP, 0);
        return;
    case '-': {
        int sub = getc_();
        switch (sub) {
        case 'O':
        case 'o':
            read_word(pending_word, sizeof pending_word);
            set_control(sub == 'O' ? TUT_SAVE_STATE : TUT_SAVE_STATE_ONCE, 0);
            return;
        case 'P': {
            int n = read_int();
            settings.prefs_start_page = (uint8_t)n;
            settings.rsv_0919 = (uint8_t)n; // the byte beside it keeps the page too
            return;
        }
        case 'R':
            rand_seed = read_int();
            rand_seeded = 1;
            return;
        case 'S':
            set_control(TUT_FASTER, 0);
            return;
        case 's':
            set_control(TUT_SLOWER, 0);
            return;
        case 'G': {
            int skipped = 0;
            for (;;) {
                if (peekc() < 0) break;
                size_t at = lv().pos;
                skip_line();
                skipped++;
                if (lv().text.compare(at, 6, "\\-goto") == 0) break;
            }
            term_printf("\\-goto - Skipped %d lines.\n", skipped);
            set_control(TUT_NOOP, 0);
            return;
        }
        }
        return;
    }
    default:
        // Any other letter plays as a state that does nothing.
        set_control(TUT_NOOP, 0);
        return;
    }
}

int tutorial_script_events(const char *text, journal_rec *out, int max) {
    tutorial_open_text(text);
    reading_only = 1;
    int n = 0;
    while (n < max) {
        if (!tutorial_parse()) break;
        if (item == IT_KEYS) {
            for (int i = 0; i < key_count && n < max; i++) out[n++] = keys[i];
        } else if (item == IT_BUTTON) {
            out[n++] = {button_msg, 0, 0, 0};
        } else if (item == IT_MOVE) {
            out[n++] = {MSG_MOUSEMOVE, move_kind, move_args[0], 0};
        } else if (item == IT_CONTROL) {
            out[n++] = {ctl_id, (int)ctl_lparam, 0, 0};
            if (ctl_id == TUT_END_LEVEL) {
                if (ctl_lparam > 0 && ctl_lparam == tut_depth && tutorial_unlink(1)) continue;
                break;
            }
        }
    }
    reading_only = 0;
    tutorial_close_files();
    return n;
}

// ===========================================================================
// Cursor targets and the animated move
// ===========================================================================

static point_rec move_from, move_to;
static int move_steps, move_step;
static int move_prepared;
static int move_in_menu;

static int centre_of(win_rec *w, point_rec *p) {
    rect_rec r;
    if (!w || !get_window_rect(w, &r)) return 0;
    *p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return 1;
}

// The item position of a command in a menu, -1 when it holds none.
static int menu_pos_of(menu_rec *m, int id) {
    int n = m ? get_menu_item_count(m) : 0;
    for (int i = 0; i < n; i++)
        if (get_menu_item_id(m, i) == id) return i;
    return -1;
}

// ---- The menu scan ------------------------------------------------------------
// Where the top-level menu at a position sits on the menu bar: the menu bar
// is swapped for the dummy menu of the same titles (ids 10 to 17), each of
// whose items reports where it lies (menu_scan_select), and the real menu
// comes back; the middle of the found title is kept for later scans.

void menu_scan_select(unsigned id, const rect_rec *r) {
    if (id < 10 || id > 17) return;
    menu_scan_found = (int)id;
    if (r) menu_scan_rect = *r;
}

void tutorial_dummy_menu(unsigned id) {
    // A dummy item chosen while a scan runs: it is where the cursor is.
    point_rec c = cursor_pos();
    rect_rec r = {c.x - 1, c.y - 1, c.x + 1, c.y + 1};
    menu_scan_select(id, &r);
}

static int menu_scan(int n, point_rec *p) {
    if (n >= 0 && n < 10 && menu_scan_x[n]) {
        *p = {menu_scan_x[n], menu_scan_y};
        return 1;
    }
    menu_rec *real = main_hwnd ? get_menu(main_hwnd) : nullptr;
    menu_rec *dummy = load_menu(acad_sched ? "RESDUM" : "GRPDUM");
    int found = 0;
    if (real && dummy) {
        set_menu(main_hwnd, dummy);
        menu_scan_found = 0;
        int count = get_menu_item_count(dummy);
        for (int i = 0; i < count && !found; i++) {
            rect_rec r;
            if (!get_menu_item_rect(main_hwnd, dummy, i, &r)) continue;
            menu_scan_select((unsigned)get_menu_item_id(dummy, i), &r);
            found = menu_scan_found == 10 + n;
        }
        set_menu(main_hwnd, real);
    }
    if (dummy) destroy_menu(dummy);
    if (!found) {
        term_printf("Scan err:  %d\n", n);
        tut_error = TUT_ERR_MENU;
        return 0;
    }
    *p = {(menu_scan_rect.left + menu_scan_rect.right) / 2, (menu_scan_rect.top + menu_scan_rect.bottom) / 2};
    if (n >= 0 && n < 10) menu_scan_x[n] = p->x, menu_scan_y = p->y;
    return 1;
}

// "\mh": the hover region of the named person in the day of view column col.
static int person_hover_point(int col, const char *name, point_rec *p) {
    staff_rec *person = nullptr;
    for (obj_rec *o = staff_list; o && !person; o = o->next)
        if (str_equal_nocase(o->name, name)) person = (staff_rec *)o;
    if (!person || !main_hwnd) return 0;
    rect_rec cell;
    int have_cell = cell_rect(col, 0, &cell) && cell.right > cell.left;
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if (h->owner != main_hwnd || (h->command & HOT_KIND_MASK) != HOT_KIND_CAL_PERSON ||
            h->key != person->id)
            continue;
        int cx = (h->left + h->right) / 2;
        if (have_cell && (cx < cell.left || cx > cell.right)) continue;
        point_rec c = {cx, (h->top + h->bottom) / 2};
        client_to_screen(main_hwnd, &c);
        *p = c;
        return 1;
    }
    return 0;
}

// Finds the target of the move being read; 0 with tut_error set when it
// cannot be found or lies off the work area.
static int move_target(point_rec *p) {
    point_rec now = cursor_pos();
    win_rec *active = get_active_window();
    move_in_menu = 0;
    switch (move_kind) {
    case 'd':
    case 'D': {
        int id = move_args[0];
        win_rec *owner = id < 0 ? tut_remembered : active;
        win_rec *c = owner ? get_item(owner, id < 0 ? -id : id) : nullptr;
        rect_rec r;
        if (!c || !get_window_rect(c, &r)) {
            tut_error = TUT_ERR_CURSOR;
            return 0;
        }
        *p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        if (move_kind == 'D') {
            p->x += (r.right - r.left) * move_args[1] / 100;
            p->y += (r.bottom - r.top) * move_args[2] / 100;
        }
        break;
    }
    case 'i': {
        win_rec *box = tool_boxes[BOX_INFOBOX].window ? *tool_boxes[BOX_INFOBOX].window : nullptr;
        if (!centre_of(box ? get_item(box, move_args[0]) : nullptr, p)) {
            tut_error = TUT_ERR_CURSOR;
            return 0;
        }
        break;
    }
    case 'E': {
        win_rec *list = active ? get_item(active, move_args[1]) : nullptr;
        if (!list) {
            tut_error = TUT_ERR_LIST;
            return 0;
        }
        rect_rec r;
        if (!list_item_rect(list, move_args[0], &r)) {
            term_printf("mvto lb entry ERR:  %d  %d\n", move_args[0], move_args[1]);
            tut_error = TUT_ERR_ENTRY;
            return 0;
        }
        point_rec c = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        client_to_screen(list, &c);
        *p = c;
        break;
    }
    case 'R':
        *p = {now.x + move_args[0], now.y + move_args[1]};
        break;
    case 'r': {
        rect_rec cell;
        int w = 20, h = 12;
        if (cell_rect(cursor_col, cursor_row, &cell) && cell.right > cell.left) {
            w = cell.right - cell.left;
            h = cell.bottom - cell.top;
        }
        *p = {now.x + move_args[0] * w / 4, now.y + move_args[1] * h / 4};
        break;
    }
    case 'c': {
        rect_rec cell;
        if (!cell_rect(move_args[0], move_args[1], &cell) || cell.left < 0) {
            term_printf("Cursor mv error!  (%d %d  %d %d)\n", move_args[0], move_args[1], now.x, now.y);
            tut_error = TUT_ERR_CURSOR;
            return 0;
        }
        point_rec c = {(cell.left + cell.right) / 2 + move_args[2],
                       (cell.top + cell.bottom) / 2 + move_args[3]};
        client_to_screen(main_hwnd, &c);
        *p = c;
        break;
    }
    case 'p': {
        for (obj_rec *o = hotspot_list; o; o = o->next) {
            hotspot_rec *h = (hotspot_rec *)o;
            if (h->owner == main_hwnd && (h->command & HOT_KIND_MASK) == move_args[0]) {
                point_rec c = {(h->left + h->right) / 2, (h->top + h->bottom) / 2};
                client_to_screen(main_hwnd, &c);
                *p = c;
                goto found;
            }
        }
        term_printf("tutorial: no toolbar hot spot of kind %d\n", move_args[0]);
        tut_error = TUT_ERR_HOTSPOT;
        return 0;
    found:
        break;
    }
    case 'M':
        move_in_menu = 1;
        if (!menu_scan(move_args[0], p)) return 0;
        return 1; // a menu target may lie outside the work area
    case 'e': {
        rect_rec r;
        if (!combo_noted || !list_item_rect(combo_noted, combo_noted_entry, &r)) {
            term_printf("mvto lb entry ERR:  %d  %d\n", combo_noted_entry, 0);
            tut_error = TUT_ERR_ENTRY;
            return 0;
        }
        point_rec c = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        client_to_screen(combo_noted, &c);
        *p = c;
        move_in_menu = 1; // the open list may hang below the work area
        return 1;
    }
    case 'h':
        if (!person_hover_point(move_args[0], move_name, p)) {
            term_printf("Cursor mv error!  (%d %s  %d %d)\n", move_args[0], move_name, now.x, now.y);
            tut_error = TUT_ERR_CURSOR;
            return 0;
        }
        break;
    case 'm':
    case 'x': {
        menu_rec *m = open_popup_menu();
        int pos = menu_pos_of(m, move_args[0]);
        rect_rec r;
        move_in_menu = 1;
        if (pos < 0 || !get_menu_item_rect(main_hwnd, m, pos, &r)) {
            term_printf("Scan err:  %d\n", move_args[0]);
            tut_error = TUT_ERR_MENU;
            return 0;
        }
        *p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return 1;
    }
    case 'X': {
        rect_rec r;
        if (!tut_remembered || !get_window_rect(tut_remembered, &r)) {
            tut_error = TUT_ERR_CURSOR;
            return 0;
        }
        *p = {r.right - 10, r.top - 10};
        break;
    }
    default:
        // An unknown move leaves the cursor where it is.
        term_printf("tutorial: no cursor move \"%c\"\n", move_kind);
        *p = now;
        return 1;
    }
    rect_rec wa;
    if (work_area(&wa) && (p->x < wa.left || p->y < wa.top || p->x >= wa.right || p->y >= wa.bottom)) {
        term_printf("Cursor mv error!  (%d %d  %d %d)\n", p->x, p->y, now.x, now.y);
        tut_error = TUT_ERR_CURSOR;
        return 0;
    }
    return 1;
}

// Starts the move: from the pointer to the target in steps of 4 pixels or
// more as the pace rises; at a pace above 0.98 outside menus in one.
static int move_prepare() {
    point_rec to;
    if (!move_target(&to)) return 0;
    move_from = cursor_pos();
    move_to = to;
    int step = move_in_menu ? 3 : 4;
    for (float t : {0.9f, 0.925f, 0.95f, 0.975f})
        if (tut_pace > t) step++;
    int dx = abs(to.x - move_from.x), dy = abs(to.y - move_from.y);
    int longer = dx > dy ? dx : dy;
    move_steps = (!move_in_menu && tut_pace > 0.98f) ? 1 : (longer + step - 1) / step;
    if (move_steps < 1) move_steps = 1;
    move_step = 0;
    move_prepared = 1;
    return 1;
}

static point_rec move_point(int i) {
    return {move_from.x + (move_to.x - move_from.x) * i / move_steps,
            move_from.y + (move_to.y - move_from.y) * i / move_steps};
}

// ===========================================================================
// View conditions ("\G") and "go.tut"
// ===========================================================================

// The n-th block page (1 first), or null.
static page_rec *block_page_n(int n) {
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field == PAGE_BLOCK && --n == 0) return (page_rec *)p;
    return nullptr;
}

static void go_path(char *out, int size) {
    snprintf(out, (size_t)size, "%s/go.tut", tut_dir ? tut_dir : "tut");
}

static void add_button(std::string *go, int kind) {
    char b[80];
    snprintf(b, sizeof b, "!!\\mp%d\n!!\\b00\n\\b01\n\\mr0 %d\n", kind, 4);
    *go += b;
}
static void add_menu(std::string *go, int menu, int id) {
    char b[96];
    snprintf(b, sizeof b, "!!\\mM%d\n!!\\b00\n`\\mm%d\n``\\b01\n", menu, id);
    *go += b;
}

// Reads the condition lines after "\G" and writes the steps of those not
// met into "go.tut", which is then played first; the "\G" line is read
// again afterwards. Returns 1 when steps were written.
static void add_button(std::string *go, int kind);
// A page of service rows that is to show the first day of a month (of the
// schedule year; months 1 to 6 of the next on block schedules): one period
// arrow towards it.
static void add_month_steps(std::string *go, int month) {
    if (month < 1 || month > 12 || !cpg || !svc_rows) return;
    int day = day_number(1, month, sched_year + (acad_sched && month <= 6 ? 1 : 0));
    if (day >= cpg->jd && day < cpg->jd + cpg->ndays) return;
    add_button(go, day < cpg->jd ? HOT_KIND_PERIOD_BACK : HOT_KIND_PERIOD_NEXT);
}

static int check_view_conditions() {
    size_t g_at = lv().pos >= 2 ? lv().pos - 2 : 0; // the "\G" itself
    skip_line();
    if (reading_only) {
        while (isalnum(peekc())) skip_line();
        return 0;
    }
    std::string go;
    for (;;) {
        int c = peekc();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) break;
        char word[16];
        read_word(word, sizeof word);
        int n = read_int();
        int n2 = strcmp(word, "cell") == 0 ? read_int() : 0;
        skip_line();
        if (!strcmp(word, "call")) {
            if (!call_page)
                add_button(&go, HOT_KIND_CALL_PAGE);
            else
                add_month_steps(&go, n);
        } else if (!strcmp(word, "clinic")) {
            if (!clinic_page)
                add_button(&go, HOT_KIND_CLINIC_PAGE);
            else
                add_month_steps(&go, n);
        } else if (!strcmp(word, "block")) {
            page_rec *pg = block_page_n(n);
            if (pg && pg != cpg) {
                for (obj_rec *o = hotspot_list; o; o = o->next) {
                    hotspot_rec *h = (hotspot_rec *)o;
                    if (h->owner == main_hwnd && (h->command & HOT_KIND_MASK) == 99 + n) {
                        add_button(&go, 99 + n);
                        break;
                    }
                }
            }
        } else if (!strcmp(word, "cell")) {
            if (cursor_col != n || cursor_row != n2) {
                char b[80];
                snprintf(b, sizeof b, "!!\\mc%d %d 0 0\n!!\\b00\n\\b01\n", n, n2);
                go += b;
            }
        } else if (!strcmp(word, "tbl") || !strcmp(word, "cndr")) {
            int want_table = !strcmp(word, "tbl") ? n != 0 : n == 0;
            if (want_table == (calendar_view != 0))
                add_button(&go, want_table ? HOT_KIND_TABLE : HOT_KIND_CALENDAR);
        } else if (!strcmp(word, "xcm")) {
            if ((settings.xcov_markers != 0) != (n != 0)) add_menu(&go, 3, 40030);
        } else if (!strcmp(word, "srq")) {
            if ((settings.show_requests != 0) != (n != 0)) add_menu(&go, 3, 40072);
        } else if (!strcmp(word, "allst")) {
            if ((settings.all_staff_view != 0) != (n != 0)) add_button(&go, HOT_KIND_ALL_STAFF);
        } else if (!strcmp(word, "hili")) {
            if ((settings.hl_match != 0) != (n != 0)) add_button(&go, HOT_KIND_HIGHLIGHT);
        } else if (!strcmp(word, "clhu")) {
            if ((clinic_layer != 0) != (n != 0)) add_button(&go, HOT_KIND_CLINIC_PAGE);
        } else if (!strcmp(word, "svpg")) {
            if ((svc_rows != 0) != (n != 0)) add_menu(&go, 5, 40115);
        } else if (!strcmp(word, "cont")) {
            int box = tool_box_index("CONT");
            win_rec *open = box >= 0 && tool_boxes[box].window ? *tool_boxes[box].window : nullptr;
            if ((open != nullptr) != (n != 0))
                add_button(&go, HOT_KIND_CONTENT);
            else if (open)
                tut_remembered = open;
        } else if (!strcmp(word, "mv")) {
            settings.move_after_entry = 0;
        } else if (!strcmp(word, "edom")) {
            // Nothing to set here: the byte it cleared has no counterpart.
        } else {
            term_printf("tutorial: no view condition \"%s\"\n", word);
        }
    }
    char path[PATH_SIZE + 16];
    go_path(path, sizeof path);
    if (go.empty()) {
        if (tut_pace > 0.9f) remove(path);
        return 0;
    }
    FILE *f = fopen(path, "wb");
    if (!f) return 0;
    fwrite(go.data(), 1, go.size(), f);
    fclose(f);
    lv().pos = g_at; // the conditions are checked again after the steps
    tutorial_link("go", 0);
    return 1;
}

// ===========================================================================
// The playback procedure
// ===========================================================================

static unsigned char hook_on;
static unsigned char have_item;   // the item to play was read
static unsigned char posted_wait; // a posted control message waits to be handled
static unsigned char first_done;  // the first event was handed over
static uint32_t last_time;
static journal_rec last_ev;

// Whether played input still waits in the program's queue: the next event
// waits for it, as the desktop hands the next one only when the program
// asks for input, so a text panel never overtakes the keys before it.
static int input_waiting() {
    msg_rec m;
    return peek_message(&m, nullptr, MSG_KEYFIRST, MSG_KEYLAST, PEEK_NOREMOVE | PEEK_NOYIELD) ||
           peek_message(&m, nullptr, MSG_MOUSEFIRST, MSG_MOUSELAST, PEEK_NOREMOVE | PEEK_NOYIELD);
}

static unsigned char filler; // the event handed over was only a wait

int tutorial_hook_proc(int code, journal_rec *ev) {
    if (code == PLAY_GETNEXT) {
        filler = 0;
        if (posted_wait || input_waiting()) {
            *ev = {0, 0, 0, 0};
            filler = 1;
            return 4;
        }
        if (!have_item) {
            if (!tutorial_parse()) return -1;
            have_item = 1;
            move_prepared = 0;
        }
        if (tut_error && (item == IT_MOVE || item == IT_BUTTON)) {
            term_printf("MAJOR ERR %d - reroute %c --> Unhook. %d\n", tut_error, item == IT_MOVE ? 'm' : 'b',
                        tut_depth);
            set_control(TUT_END_LEVEL, -1);
        }
        switch (item) {
        case IT_KEYS:
            *ev = keys[key_at];
            break;
        case IT_BUTTON: {
            point_rec p = cursor_pos();
            *ev = {button_msg, p.x, p.y, 0};
            break;
        }
        case IT_MOVE: {
            if (!move_prepared && !move_prepare()) {
                term_printf("MAJOR ERR %d - reroute m --> Unhook. %d\n", tut_error, tut_depth);
                set_control(TUT_END_LEVEL, -1);
                *ev = {ctl_id, (int)ctl_lparam, 0, 0};
                break;
            }
            point_rec p = move_point(move_step + 1);
            *ev = {MSG_MOUSEMOVE, p.x, p.y, 0};
            break;
        }
        default:
            *ev = {ctl_id, (int)ctl_lparam, 0, 0};
            break;
        }
        last_ev = *ev;
        if (!first_done) return 0;
        int wait = tutorial_delay(base_delay) + (int)(last_time - plat_tick_count());
        if (item == IT_MOVE)
            wait = tutorial_delay(base_delay ? base_delay : 20) + (int)(last_time - plat_tick_count());
        return wait < 1 ? 0 : wait;
    }
    if (code == PLAY_SKIP) {
        if (filler) return 0;
        first_done = 1;
        last_time = plat_tick_count();
        switch (item) {
        case IT_KEYS:
            if (++key_at < key_count) return 0;
            base_delay = 100;
            break;
        case IT_MOVE:
            // Outside menus each step of a cursor move is slowed by the pace.
            if (!move_in_menu) tutorial_wait(100);
            if (!tut_error && ++move_step < move_steps) return 0;
            base_delay = 0;
            break;
        case IT_BUTTON:
            base_delay = 10;
            break;
        case IT_CONTROL:
        default:
            if (ctl_id != TUT_NOOP && main_hwnd) {
                posted_wait = 1;
                post_message(main_hwnd, ctl_id, 0, ctl_lparam);
            }
            base_delay = ctl_id == TUT_NOOP ? base_delay : 10;
            break;
        }
        have_item = 0;
        return 0;
    }
    return 0;
}

int tutorial_hook_on() {
    first_done = 0; // events are handed over without delay until the first
    tut_mod_keys = 0;
    posted_wait = 0;
    have_item = 0;
    hook_on = 1;
    tutorial_playing = 1;
    return start_playback(tutorial_hook_proc);
}

// Resumes after the panel: the item that opened it has been played.
int tutorial_hook_resume() {
    posted_wait = 0;
    have_item = 0;
    hook_on = 1;
    first_done = 0; // no delay before the first event after a panel
    return start_playback(tutorial_hook_proc);
}

void tutorial_hook_off() {
    if (hook_on) stop_playback();
    hook_on = 0;
}

int tutorial_hook_running() {
    return hook_on;
}

// ===========================================================================
// Control messages
// ===========================================================================

int is_tutorial_msg(unsigned id) {
    return id >= TUT_MSG_FIRST && id <= TUT_MSG_LAST;
}

static float pace_before_change = -1;

intptr_t handle_tutorial_msg(win_rec *, unsigned id, uintptr_t, intptr_t lparam) {
    posted_wait = 0;
    switch (id) {
    case TUT_SHOW_PANEL:
        if (pace_before_change >= 0) {
            tut_pace = pace_before_change;
            pace_before_change = -1;
        }
        tutorial_show_panel();
        return 1;
    case TUT_SHOW_CURSOR:
        return 1;
    case TUT_END_LEVEL:
        if (lparam == -1 || lparam >= 251 || lparam != tut_depth || tut_depth == 0) {
            tutorial_stop(-1);
            return 1;
        }
        tutorial_unlink(1);
        return 1;
    case TUT_TRACE_OFF:
        tut_trace = 0;
        return 1;
    case TUT_TRACE_ON:
        tut_trace = 1;
        tut_pace = 0.9f;
        return 1;
    case TUT_SAVE_STATE:
    case TUT_SAVE_STATE_ONCE:
        if (!tutorial_save_state(id == TUT_SAVE_STATE_ONCE, pending_word)) tutorial_stop(-1);
        return 1;
    case TUT_SLOWER:
    case TUT_FASTER:
        if (pace_before_change < 0) pace_before_change = tut_pace;
        tut_pace *= id == TUT_SLOWER ? 0.8f : 1.25f;
        if (tut_pace > 1) tut_pace = 1;
        return 1;
    case TUT_START_PENDING:
        tutorial_start_pending();
        return 1;
    case TUT_FOCUS_UNDER: {
        point_rec p = cursor_pos();
        win_rec *w = window_from_point(p);
        if (w) set_focus(w);
        if (win_rec *a = get_active_window()) set_focus(a);
        return 1;
    }
    case TUT_DOUBLE_CLICK:
        set_double_click_time(lparam > 0 ? (int)lparam : tutorial_user_dclick());
        return 1;
    case TUT_COMBO_LIST: {
        // The focused combo box (or the one its edit field belongs to) and
        // the entry the next "\me" moves to.
        win_rec *w = get_focus();
        if (w && control_kind(w) != CTL_COMBO) {
            win_rec *up = get_parent(w);
            if (up && control_kind(up) == CTL_COMBO) w = up;
        }
        combo_noted = w && control_kind(w) == CTL_COMBO ? w : nullptr;
        combo_noted_entry = (int)lparam;
        return 1;
    }
    case TUT_MENU_SCAN:
        return 1;
    }
    return 1;
}

void tutorial_break() {
    term_printf("Demo Break!\n");
    tutorial_stop_quietly();
}

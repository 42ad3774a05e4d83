// The status line: its message, queue, fade and the age text of the
// schedule's last-update note. The line is drawn in the toolbar band, right
// of the strip, as a rounded box.
#include "shell/status_line.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "model/calendar.h"
#include "model/text.h"
#include "platform/timer.h"
#include "shell/mainwin.h"
#include "shell/timers.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/text_layout.h"
#include "views/toolbar.h"

// Shows one message at a time in the toolbar band, with room for one more to wait.
// do_status_message stores the text, has it drawn and starts the 100 ms timer; status_tick then
// counts status_count down, fades the line and passes the waiting text on. Drawing works from
// these globals and keeps in drawn_box the area it covered. The last-update note is handed in
// separately and shown as an ordinary message.
int status_count;
unsigned char status_kind;
unsigned char status_busy;
char *status_queued;
int status_queued_count;
char *status_last;
unsigned char status_last_mark;
unsigned char status_fade;
unsigned char status_off;
short status_x;

static void set_heap(char **slot, const char *text) {
    if (text)
        str_set(text, slot);
    else
        str_free(slot);
}

static rect_rec drawn_box; // the box the line covered when last drawn

// The status line's box and baseline for the message now shown.
static void line_box(rect_rec *box, int *baseline, int font_h, int cell_h) {
    int h = toolbar_h;
    // With news_state 2 and acad_sched the box lies below the toolbar and spans the window:
    // toolbar_h 30 and font_h 22 give y 40 to 78 and baseline 69. Otherwise it sits inside the
    // toolbar with its right edge left 0, because the drawing code sets that once the text width
    // is known.
    if (news_state == 2 && acad_sched) {
        *box = {4, h + 10, client_rect.right - 10, h + (int)(2.2 * font_h)};
        *baseline = box->bottom - (int)(0.44 * font_h);
        return;
    }
    *box = {(status_x ? status_x : tb_right) + 10, 3, 0, h + 3};
    *baseline = h - (int)(0.1 * cell_h);
}

// Steps back word by word until text and dots fit. "Saved, then sent" is tried as "Saved, then..."
// and next as "Saved...", since separators before the cut are dropped too. The first step of a
// round also keeps text[n] off the terminating zero, which strchr would accept as a match. With no
// earlier separator the result is "..." alone, even if wider than room.
int status_cut_text(const char *text, int room, char *out, int size) {
    int n = (int)strlen(text);
    if (n >= size) n = size - 1;
    if (text_width(text, n) <= room) {
        snprintf(out, (size_t)size, "%.*s", n, text);
        return 0;
    }
    int dots = text_width("...", 3);
    do {
        // Back to the previous blank, comma or period, and before it.
        if (n > 0) n--;
        while (n > 0 && !strchr(" ,.", text[n])) n--;
        while (n > 0 && strchr(" ,.", text[n - 1])) n--;
    } while (n > 0 && text_width(text, n) + dots > room);
    snprintf(out, (size_t)size, "%.*s...", n, text);
    return 1;
}

int do_status_line_draw(int erase) {
    if (status_off || (erase && !status_text) || !main_hwnd || !repaint_on) return 0;
    draw_begin(nullptr);
    rect_rec clip = clip_rect;
    int old_size = font_size;
    set_clip_r(&client_rect);
    if (erase) {
        if (drawn_box.right > drawn_box.left) fill_rect_r(&drawn_box, 16);
        drawn_box = {};
    } else if (status_text) {
        int font_h = (int)(0.76 * toolbar_h);
        int cell_h = font_select(font_h > 4 ? font_h : 4, 0);
        rect_rec box;
        int baseline;
        line_box(&box, &baseline, font_h, cell_h);
        int x = box.left + 10;
        if (status_kind) x += 21; // the news icon's room
        int limit = client_rect.right - 10;
        char text[512];
        status_cut_text(status_text, limit - 12 - x, text, sizeof text);
        int right = x + text_width(text, (int)strlen(text)) + 12;
        if (!(news_state == 2 && acad_sched)) box.right = right < limit ? right : limit;
        int last = strncmp(status_text, "Last upd", 8) == 0;
        int face = last ? 52 : 70, ink = last ? 7 : 83;
        // At full fade box and text both take colour 16, the one used for erasing, so status_tick
        // can drop the text afterwards without an erase.
        if (fade_percent >= 100) face = ink = 16;
        if (drawn_box.right > box.right) fill_rect(box.right, drawn_box.top, drawn_box.right, drawn_box.bottom, 16);
        fill_round_rect_r(&box, face, 18);
        set_text_colors(ink, -2);
        set_bk_transparent(1);
        draw_text(text, x, baseline, (int)strlen(text));
        drawn_box = box;
        if (status_kind) add_hotspot_rect(main_hwnd, "Click to learn more", 0x220026, 0, &box);
    }
    font_select(old_size, 0);
    set_clip_r(&clip);
    draw_end();
    return 0;
}

// Removes HTML tags (<...>) from a message in place.
static void strip_tags(char *s) {
    // The write pointer cannot pass the read pointer, so the work is done in place. "<b>Hi</b>"
    // becomes "Hi"; a "<" that is not closed drops the rest of the message.
    char *w = s;
    int in_tag = 0;
    for (char *r = s; *r; r++) {
        if (*r == '<')
            in_tag = 1;
        else if (*r == '>' && in_tag)
            in_tag = 0;
        else if (!in_tag)
            *w++ = *r;
    }
    *w = 0;
}

int do_status_message(const char *text, int count, int kind) {
    if (status_off || !text) return 0;
    if (status_busy) {
        // The pointer test avoids copying the waiting buffer over itself. The kind is not kept: a
        // message that waited is shown as kind 0.
        if (text != status_queued) set_heap(&status_queued, text);
        status_queued_count = count;
        return 0;
    }
    status_kind = (unsigned char)kind;
    if (!kind) news_state = 0;
    status_line_draw(1);
    if (!status_text || strcmp(text, status_text) != 0) {
        // Decided by pointer before the copy: text may be the waiting buffer, which can be freed
        // only once status_text holds its own copy.
        int was_queued = text == status_queued;
        set_heap(&status_text, text);
        strip_tags(status_text);
        if (was_queued) set_heap(&status_queued, nullptr);
    }
    status_busy = 1;
    status_fade = 0;
    status_count = count;
    status_line_draw(0);
    timer_set(TIMER_STATUS, 100);
    return 0;
}

// Nothing is redrawn and the timer is not killed here; a tick that still arrives finds no text and
// kills it.
void status_line_reset() {
    set_heap(&status_text, nullptr);
    set_heap(&status_queued, nullptr);
    set_heap(&status_last, nullptr);
    status_count = status_queued_count = 0;
    status_kind = status_busy = status_last_mark = status_fade = status_off = 0;
    news_state = 0;
    drawn_box = {};
}

// A count of 2000 gives 40 ticks at full colour and 25 fade ticks, about 6.5 seconds in all.
void status_tick() {
    if (status_text && status_fade < 100) {
        if (status_count > 0) {
            status_count -= 50;
            status_line_draw(0);
        } else {
            // Every colour blends toward the background by the fade.
            status_fade += 4;
            fade_target = color_remap[16];
            fade_percent = (int8_t)status_fade;
            status_line_draw(0);
            fade_percent = 0;
        }
        if (status_fade < 100) return;
    }
    kill_timer(main_hwnd, TIMER_STATUS);
    if (status_busy) {
        // Cleared first, or the waiting message would be queued again instead of shown. The timer
        // is killed before this point because showing that message starts it anew.
        status_busy = 0;
        set_heap(&status_last, status_text);
        set_heap(&status_text, nullptr);
        status_last_mark = status_last_mark == 255 ? 0 : 1;
        if (news_state > 0) news_state = (signed char)-news_state;
        status_fade = 0;
        if (status_queued) {
            status_message(status_queued, status_queued_count, 0);
        }
        return;
    }
    set_heap(&status_last, nullptr);
    set_heap(&status_text, nullptr);
    status_fade = 0;
}

// Minutes are written with two digits: "1:05", not "1:5".
void format_update_age(long s, char *out, int size, int *count) {
    // Units are rounded down: 3900 seconds give "1:05", 7200 give "2 hour" with count 2, 90000
    // give "1 day". The clock form sets count 1 so that age_note adds no "s".
    long days = s / 86400, hours = s / 3600, minutes = s / 60;
    if (!days && hours >= 1 && hours <= 4) minutes %= 60;
    if (days > 0) {
        snprintf(out, size, "%ld day", days);
        *count = (int)days;
    } else if (hours > 4) {
        snprintf(out, size, "%ld hour", hours);
        *count = (int)hours;
    } else if (hours >= 1) {
        if (minutes) {
            snprintf(out, size, "%ld:%02ld", hours, minutes);
            *count = 1;
        } else {
            snprintf(out, size, "%ld hour", hours);
            *count = (int)hours;
        }
    } else if (minutes < 2) {
        snprintf(out, size, "a minute");
        *count = 1;
    } else {
        snprintf(out, size, "%ld minute", minutes);
        *count = (int)minutes;
    }
}

int age_note(char *note, int size, long seconds) {
    char *from = nullptr;
    for (char *p = note; *p; p++)
        if (strncasecmp(p, " from ", 6) == 0) {
            from = p;
            break;
        }
    if (!from) return 0;
    char age[32];
    int count = 0;
    format_update_age(seconds, age, sizeof age, &count);
    // Writing starts just after " from " and replaces what followed: "Unsaved changes from noon"
    // at 7200 seconds becomes "Unsaved changes from 2 hours ago".
    int at = (int)(from - note) + 6;
    if (at >= size) return 0;
    snprintf(note + at, size - at, "%s%s ago", age, count == 1 ? "" : "s");
    return 1;
}

static std::string update_note, update_shown;
static long long update_stamp;

void do_set_last_update_note(const char *note, long long stamp) {
    update_note = note ? note : "";
    update_stamp = stamp;
}

void do_status_last_update(int n) {
    if (!n) {
        update_shown.clear();
        return;
    }
    if (update_note.empty() || update_note == update_shown) return;
    char note[400];
    snprintf(note, sizeof note, "%s", update_note.c_str());
    if (!strncmp(note, "Unsaved ", 8)) {
        if (update_stamp) {
            long long age = clock_now() - update_stamp;
            // A stamp ahead of the clock counts as age 0 and reads "a minute ago". The rewritten
            // note is stored back so that it equals update_shown below and a repeated call stays
            // quiet.
            if (age_note(note, sizeof note, age < 0 ? 0 : (long)age)) update_note = note;
        }
        status_message(note, 10000, 0);
    } else {
        char text[440];
        snprintf(text, sizeof text, "Last updated by %s", note);
        status_message(text, 2000, 0);
    }
    update_shown = update_note;
}

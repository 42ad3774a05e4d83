// The status line: its message, queue, fade and the age text of the
// schedule's last-update note.
//
// The toolbar strip that the line is drawn in is not painted yet, so
// status_line_draw keeps the line's state only; the message's life (count,
// fade, queue, last message) runs in full.
#include "shell/status_line.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/text.h"
#include "platform/timer.h"
#include "shell/mainwin.h"
#include "shell/timers.h"

char *status_text;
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
signed char news_state;

static void set_heap(char **slot, const char *text) {
    if (text)
        str_set(text, slot);
    else
        str_free(slot);
}

int status_line_draw(int erase) {
    (void)erase;
    return 0;
}

// Removes HTML tags (<...>) from a message in place.
static void strip_tags(char *s) {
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

int status_message(const char *text, int count, int kind) {
    if (status_off || !text) return 0;
    if (status_busy) {
        if (text != status_queued) set_heap(&status_queued, text);
        status_queued_count = count;
        return 0;
    }
    status_kind = (unsigned char)kind;
    if (!kind) news_state = 0;
    status_line_draw(1);
    if (!status_text || strcmp(text, status_text) != 0) {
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

void status_line_reset() {
    set_heap(&status_text, nullptr);
    set_heap(&status_queued, nullptr);
    set_heap(&status_last, nullptr);
    status_count = status_queued_count = 0;
    status_kind = status_busy = status_last_mark = status_fade = status_off = 0;
    news_state = 0;
}

void status_tick() {
    if (status_text && status_fade < 100) {
        if (status_count > 0)
            status_count -= 50;
        else
            status_fade += 4;
        status_line_draw(0);
        if (status_fade < 100) return;
    }
    kill_timer(main_hwnd, TIMER_STATUS);
    if (status_busy) {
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
    int at = (int)(from - note) + 6;
    if (at >= size) return 0;
    snprintf(note + at, size - at, "%s%s ago", age, count == 1 ? "" : "s");
    return 1;
}

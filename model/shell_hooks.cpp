// The main window's services through the hooks the shell sets (see
// shell_hooks.h).
#include "model/shell_hooks.h"

#include "shell/commands.h"

// Passes calls from the lower layers on to function pointers held in one table, so that those
// layers can use the main window without naming its routines. The table is a global and so starts
// with every pointer null; each wrapper tests its own pointer on every call, which lets the shell
// fill the table in any order. No wrapper keeps a result or checks an argument.
shell_hooks_rec shell_hooks;

// Storage only: the wrappers below neither read nor change these three variables.
int tracked_timer;
char *status_text;
signed char news_state;

unsigned timer_set(unsigned id, int ms) {
    return shell_hooks.timer_set ? shell_hooks.timer_set(id, ms) : 0;
}

unsigned timer_start(unsigned id, int ms) {
    return shell_hooks.timer_start ? shell_hooks.timer_start(id, ms) : 0;
}

int timer_stop() {
    return shell_hooks.timer_stop ? shell_hooks.timer_stop() : 0;
}

int timer_kill(win_rec *w, unsigned id) {
    return shell_hooks.timer_kill ? shell_hooks.timer_kill(w, id) : 0;
}

int status_message(const char *text, int count, int kind) {
    return shell_hooks.status_message ? shell_hooks.status_message(text, count, kind) : 0;
}

int status_line_draw(int erase) {
    return shell_hooks.status_line_draw ? shell_hooks.status_line_draw(erase) : 0;
}

void set_last_update_note(const char *note, long long stamp) {
    if (shell_hooks.set_last_update_note) shell_hooks.set_last_update_note(note, stamp);
}

void status_last_update(int n) {
    if (shell_hooks.status_last_update) shell_hooks.status_last_update(n);
}

void update_client_size() {
    if (shell_hooks.update_client_size) shell_hooks.update_client_size();
}

void update_hover_cursor(win_rec *w, intptr_t lparam) {
    if (shell_hooks.update_hover_cursor) shell_hooks.update_hover_cursor(w, lparam);
}

int tip_cancel() {
    return shell_hooks.tip_cancel ? shell_hooks.tip_cancel() : 0;
}

// A 0 from here can mean that no hook took the command, not only that the shell's routine answered
// 0.
intptr_t do_command(uintptr_t wparam, intptr_t lparam) {
    return shell_hooks.do_command ? shell_hooks.do_command(wparam, lparam) : 0;
}

int infobox_is_open() {
    return shell_hooks.infobox_is_open ? shell_hooks.infobox_is_open() : 0;
}

void toggle_tool_box(int i) {
    if (shell_hooks.toggle_tool_box) shell_hooks.toggle_tool_box(i);
}

// Without a hook the answer 0 looks the same as an index of 0.
int tool_box_index(const char *tmpl) {
    return shell_hooks.tool_box_index ? shell_hooks.tool_box_index(tmpl) : 0;
}

void tool_windows_close() {
    if (shell_hooks.tool_windows_close) shell_hooks.tool_windows_close();
}

int open_help_page_web(int n) {
    return shell_hooks.open_help_page_web ? shell_hooks.open_help_page_web(n) : 0;
}

int tutorial_start_checked(int level, const char *topic) {
    return shell_hooks.tutorial_start_checked ? shell_hooks.tutorial_start_checked(level, topic) : 0;
}

// With no hook set, *day keeps the value the caller put there.
int pick_date(win_rec *dialog, int item, int *day, int min, int max, int month_end) {
    return shell_hooks.pick_date ? shell_hooks.pick_date(dialog, item, day, min, max, month_end) : 0;
}

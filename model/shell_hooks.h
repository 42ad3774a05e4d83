// What the layers below the shell ask of the program's main window: its
// timers, its status line, the hover tips, the command dispatcher, the tool
// boxes, the tutorials and the month picker.
//
// Each routine here calls the hook the shell points at its own routine at
// start, in install_layer_hooks (shell/layer_hooks.cpp); a null hook does
// nothing and answers 0. The timer ids are model/timer_ids.h's.
#pragma once

#include <cstdint>

#include "model/timer_ids.h"

struct win_rec;

// The main window's timers (shell/timers.h).
extern int tracked_timer; // id of the tracked deferred-action timer, 0 none
unsigned timer_set(unsigned id, int ms);
unsigned timer_start(unsigned id, int ms);
int timer_stop();
int timer_kill(win_rec *w, unsigned id);

// The status line (shell/status_line.h).
extern char *status_text;      // the message shown, null when none
extern signed char news_state; // 0 none, 1 in the toolbar line, 2 on its own line; negated at its end
int status_message(const char *text, int count, int kind);
int status_line_draw(int erase);
void set_last_update_note(const char *note, long long stamp);
void status_last_update(int n);

// The main window (shell/mainwin.h, shell/hover_tips.h, shell/commands.h).
void update_client_size();
void update_hover_cursor(win_rec *w, intptr_t lparam);
int tip_cancel();
// do_command is declared in shell/commands.h.

// The tool boxes and the tutorials (shell/toolbox_mgr.h, shell/tutorial_start.h).
int infobox_is_open(); // the InfoBox is open (its window and its flag)
void toggle_tool_box(int i);
int tool_box_index(const char *tmpl);
void tool_windows_close();
int open_help_page_web(int n);
int tutorial_start_checked(int level, const char *topic);

// The month picker under a date field (shell/date_picker.h).
int pick_date(win_rec *dialog, int item, int *day, int min, int max, int month_end);

struct shell_hooks_rec {
    unsigned (*timer_set)(unsigned id, int ms);
    unsigned (*timer_start)(unsigned id, int ms);
    int (*timer_stop)();
    int (*timer_kill)(win_rec *w, unsigned id);
    int (*status_message)(const char *text, int count, int kind);
    int (*status_line_draw)(int erase);
    void (*set_last_update_note)(const char *note, long long stamp);
    void (*status_last_update)(int n);
    void (*update_client_size)();
    void (*update_hover_cursor)(win_rec *w, intptr_t lparam);
    int (*tip_cancel)();
    intptr_t (*do_command)(uintptr_t wparam, intptr_t lparam);
    int (*infobox_is_open)();
    void (*toggle_tool_box)(int i);
    int (*tool_box_index)(const char *tmpl);
    void (*tool_windows_close)();
    int (*open_help_page_web)(int n);
    int (*tutorial_start_checked)(int level, const char *topic);
    int (*pick_date)(win_rec *dialog, int item, int *day, int min, int max, int month_end);
};
extern shell_hooks_rec shell_hooks;

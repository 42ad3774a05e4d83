// The deferred work of the main window's timers that belong to the page,
// the boxes and the web client.
#pragma once

enum { YEAR_MESSAGE_SIZE = 600 };

extern int year_message_kind; // 0 none, 1 asks to update, 2 and 3 the year before or after
extern char year_message_text[YEAR_MESSAGE_SIZE]; // the message timer 37 shows
extern unsigned char popup_guard;                 // a popup just closed (timer 43 lowers it)

// Leaves a message of the year change for timer 37.
void queue_year_message(int kind, const char *text);
// The handler of timer id; 1 when it has one.
int run_deferred_timer(unsigned id);

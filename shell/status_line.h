// The status message line in the toolbar band of the main window.
//
// A message shows for count/50 ticks of 100 ms (timer 57), then fades in 25
// ticks toward the background; at most one further message waits meanwhile,
// a newer one replacing it. The message that ran to its end stays as
// `status_last`, which the toolbar's end button offers again.
#pragma once

#include "model/shell_hooks.h"

extern int status_count;               // what is left of its display count
extern unsigned char status_kind;      // 0 plain, non-zero news
extern unsigned char status_busy;      // a message is showing
extern char *status_queued;            // the one waiting message
extern int status_queued_count;        // and its count
extern char *status_last;              // the last message that ran to its end
extern unsigned char status_last_mark; // 1 offered again, 255 just shown again, 0 not offered
extern unsigned char status_fade;      // fade step 0 to 100
extern unsigned char status_off;       // messages are suppressed
extern short status_x;                 // where the line starts; 0 the end of the toolbar strip

// Shows a message (or queues it behind the one showing). Returns 0.
int do_status_message(const char *text, int count, int kind);
// Draws (erase 0) or erases (erase 1) the line. Returns 0.
int do_status_line_draw(int erase);
// The message as it fits `room` pixels of the current font: cut back to a
// blank, comma or period with "..." appended (returns 1), or whole (0).
int status_cut_text(const char *text, int room, char *out, int size);
// Forgets every message, waiting or shown, as the program's end does.
void status_line_reset();
// One tick of timer 57.
void status_tick();
// The age text of a last-update note S seconds old ("3 hours", "1:05", "a
// minute"); *count receives the count that decides the plural "s".
void format_update_age(long seconds, char *out, int size, int *count);
// Rewrites a note's " from ..." tail as "<age>[s] ago". Returns 1 when it changed.
int age_note(char *note, int size, long seconds);
// The schedule's last-update note as the service last told it (the text,
// and when it was written in seconds of clock_now, 0 unknown).
void do_set_last_update_note(const char *note, long long stamp);
// 0 forgets the note shown; 1 shows the note once per change of it: a note
// beginning "Unsaved " with its age written in, any other as "Last updated
// by <note>".
void do_status_last_update(int n);

// The message queue and loop.
//
// One thread, one queue. Posted messages wait in it in posting order, the
// input of the program's drawn windows (keys, mouse) after them in arrival
// order; a get or peek takes posted messages first, then input, then — only
// when nothing of those matches — the quit request, a MSG_PAINT for a window
// with an invalid area and a MSG_TIMER for a timer that is due. Sent
// messages never wait: send_message calls the procedure at once.
//
// The program's main loop and every nested loop (modal dialogs, the
// in-place editor, drags, web waits) are the same few lines:
//
//     msg_rec m;
//     while (get_message(&m, nullptr, 0, 0)) {
//         translate_message(&m);
//         dispatch_message(&m);
//     }
//
// get_message returns 0 for MSG_QUIT; m.wparam then holds the exit code.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/rect.h"

struct win_rec;

struct msg_rec {
    win_rec *window; // null for a message posted to the thread
    unsigned message;
    uintptr_t wparam;
    intptr_t lparam;
    uint32_t time;   // tick count (plat_tick_count) when it was made
    point_rec point; // mouse position on the screen when it was made
    // Input only: the Windows-1252 character a key press makes (0 none) and
    // the MOD_ keys held when the input was made.
    unsigned char_code;
    unsigned mods;
    // Input only: a button message that reached the window only because it
    // held the mouse capture, pressed over another window; once the capture
    // has gone when it is taken, it goes to what lies under its point.
    unsigned char by_capture;
};

// Removal flags of peek_message.
enum { PEEK_NOREMOVE = 0, PEEK_REMOVE = 1, PEEK_NOYIELD = 2 };

// Takes the next message for window (null: any window and the thread's
// own messages; a window also takes its children's) whose number lies in
// min..max (0, 0: any), waiting while there is none and keeping the
// windows responsive meanwhile. Returns 0 for MSG_QUIT, else 1.
int get_message(msg_rec *m, win_rec *window, unsigned min, unsigned max);
// The same without waiting: 1 and the message when one matches, else 0.
// PEEK_REMOVE takes it out of the queue.
int peek_message(msg_rec *m, win_rec *window, unsigned min, unsigned max, int flags);
// Blocks until a message is waiting (or ms have passed, ms < 0: no limit);
// returns 1 when one is waiting.
int wait_message(int ms);

// Queues a message. Returns 1, 0 for a dead window.
int post_message(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Calls the window's procedure at once and returns its result (0 for a dead window).
intptr_t send_message(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Calls the procedure of the message's window; returns its result.
intptr_t dispatch_message(const msg_rec *m);
// For MSG_KEYDOWN / MSG_SYSKEYDOWN of a key that makes a character, posts
// MSG_CHAR / MSG_SYSCHAR with it, so it comes before the next input.
// Returns 1 when it posted.
int translate_message(const msg_rec *m);
// Asks the loop to end: get_message answers MSG_QUIT with this code once
// the posted messages and the input before it are taken.
void post_quit_message(int code);

// Removes every queued message for window (null: all) in min..max; returns
// how many went.
int purge_messages(win_rec *window, unsigned min, unsigned max);
// 1 when a MSG_KEYDOWN for the key waits in the queue (it stays there).
int key_down_waiting(int vk);
// The message being dispatched (its time and point), for GetMessageTime-like questions.
uint32_t last_message_time();
point_rec last_message_point();
// The MOD_ keys held when the message being dispatched was made (input
// carries what was held as it arrived, so keys typed ahead keep their
// modifiers); outside any dispatch, the keys held now.
unsigned message_mods();

// How many messages wait (posted plus input), for tests and diagnostics.
int queue_length();

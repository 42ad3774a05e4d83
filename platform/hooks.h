// Thread hooks and journal playback.
//
// A keyboard hook sees every key press and release of every window of the
// program, native controls included, before the window does; a mouse hook
// sees every mouse message. A hook returns non-zero to swallow the input.
// Several hooks may be installed: the newest is asked first and passes on
// with call_next_hook.
//
// Journal playback drives the program with synthetic input: while it is
// installed the user's real keyboard and mouse input is swallowed, and the
// playback procedure hands the next event with the delay before it. Played
// input takes the path real input takes (the hooks see it, native controls
// get it as their own, drawn windows receive the messages), so a tutorial
// types into an edit field the way a user would.
#pragma once

#include <cstdint>

#include "platform/rect.h"

struct win_rec;
struct hook_rec;

// Hook codes.
enum { HOOK_ACTION = 0, HOOK_NOREMOVE = 3 };

// Keyboard hook: key is the virtual-key code; flags bit 31 set for a
// release, bit 30 when the key was down before, bit 29 while Alt is down,
// low 16 bits the repeat count.
typedef intptr_t (*key_hook_proc)(int code, uintptr_t key, intptr_t flags);
// Mouse hook: message is the mouse message (MSG_MOUSEMOVE ..
// MSG_MOUSEWHEEL, as if the target were a drawn window) and this record.
struct mouse_hook_rec {
    point_rec point; // on the screen
    win_rec *window; // the window of the program under it (or with the capture), may be null
};
typedef intptr_t (*mouse_hook_proc)(int code, uintptr_t message, const mouse_hook_rec *info);

hook_rec *install_key_hook(key_hook_proc proc);
hook_rec *install_mouse_hook(mouse_hook_proc proc);
// Removes a hook; returns 1 when it was installed.
int remove_hook(hook_rec *h);
// Hands the event to the hook after h (0 when there is none).
intptr_t call_next_key_hook(hook_rec *h, int code, uintptr_t key, intptr_t flags);
intptr_t call_next_mouse_hook(hook_rec *h, int code, uintptr_t message, const mouse_hook_rec *info);

// ---- Journal playback -------------------------------------------------------------
// One played event: a key message (MSG_KEYDOWN, MSG_KEYUP, MSG_SYSKEYDOWN,
// MSG_SYSKEYUP; param_l the virtual key) or a mouse message (MSG_MOUSEMOVE,
// button downs and ups, MSG_MOUSEWHEEL; param_l, param_h the screen point).
struct journal_rec {
    unsigned message;
    int param_l, param_h;
    int delta; // MSG_MOUSEWHEEL: wheel delta (120 a notch)
};
// Playback codes.
enum { PLAY_GETNEXT = 1, PLAY_SKIP = 2 };
// PLAY_GETNEXT: fill *ev with the next event and return the delay in ms
// before it plays (0 at once); return -1 when the script has ended (the
// playback stops). PLAY_SKIP: the event was played; advance.
typedef int (*playback_proc)(int code, journal_rec *ev);
// Starts playback (replacing one that runs); returns 1.
int start_playback(playback_proc proc);
// Stops playback; real input is taken again.
void stop_playback();
int playback_running();

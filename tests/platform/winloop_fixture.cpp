/*
 * Logs the messages that windows of the "rec" class receive and runs the message loop for tests.
 * rec_proc notes a message in rlog unless its number is ignored, then offers it to the test's
 * handler and falls back to the default procedure when that declines. SetUp and TearDown reset
 * this shared log around a test.
 */
#include "winloop_fixture.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/menu.h"
#include "platform/system.h"

rec_log rlog;

static intptr_t rec_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (std::find(rlog.ignore.begin(), rlog.ignore.end(), msg) == rlog.ignore.end())
        rlog.got.push_back(logged_msg{w, msg, wp, lp});
    intptr_t res = 0;
    if (rlog.handler && rlog.handler(w, msg, wp, lp, &res)) return res;
    return default_window_proc(w, msg, wp, lp);
}

const char *rec_class() {
    static bool done = register_class("rec", rec_proc, CLASS_DBLCLKS, nullptr);
    (void)done;
    return "rec";
}

win_rec *make_top(const char *title, int w, int h) {
    return create_window(0, rec_class(), title, STYLE_OVERLAPPEDWINDOW | STYLE_VISIBLE, 40, 40, w, h, nullptr,
                         0, nullptr);
}

bool pump_until(const std::function<bool()> &pred, int ms) {
    uint32_t start = plat_tick_count();
    msg_rec m;
    while (!pred()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if ((int)(plat_tick_count() - start) > ms) return pred();
        if (peek_message(&m, nullptr, 0, 0, PEEK_REMOVE)) {
            translate_message(&m);
            dispatch_message(&m);
        } else {
            wait_message(20);
        }
    }
    return true;
}

void drain_queue() {
    msg_rec m;
    int guard = 0;
    while (guard++ < 1000 && peek_message(&m, nullptr, 0, 0, PEEK_REMOVE)) {
        translate_message(&m);
        dispatch_message(&m);
    }
}

void WinTest::SetUp() {
    rlog.got.clear();
    rlog.handler = nullptr;
    rlog.ignore = {MSG_SETCURSOR, MSG_NCDESTROY, MSG_CAPTURECHANGED};
}

void WinTest::TearDown() {
    stop_playback();
    // Dropped before the windows go, since a handler may hold references to locals of the finished
    // test body.
    rlog.handler = nullptr;
    while (win_rec *w = top_level_window(0)) destroy_window(w);
    drain_queue();
    rlog.got.clear();
}

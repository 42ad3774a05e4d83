// The main window's timers and the tracked deferred-action timer.
#include "shell/timers.h"

#include "platform/timer.h"
#include "shell/mainwin.h"

int tracked_period;
int held_timer;

unsigned do_timer_set(unsigned id, int ms) {
    return set_timer(main_hwnd, id, ms);
}

// Timers that a later timer_start leaves running: the rule results, the
// availability view and the full repaint must still come.
static int survives_stop(int id) {
    return id == TIMER_RULE_RESULTS || id == TIMER_AVAIL_VIEW || id == TIMER_REPAINT_ALL;
}

int do_timer_stop() {
    if (!tracked_timer) return 0;
    if (survives_stop(tracked_timer)) {
        tracked_timer = 0;
        return 0;
    }
    int r = kill_timer(main_hwnd, (unsigned)tracked_timer);
    tracked_timer = 0;
    return r;
}

unsigned do_timer_start(unsigned id, int ms) {
    timer_stop();
    unsigned r = set_timer(main_hwnd, id, ms);
    if (r) {
        tracked_timer = (int)id;
        tracked_period = ms;
    }
    return r;
}

int do_timer_kill(win_rec *w, unsigned id) {
    if ((int)id == tracked_timer) tracked_timer = 0;
    return kill_timer(w, id);
}

void timer_hold(int n) {
    if (n == 0) {
        held_timer = 0;
        if (tracked_timer == TIMER_WEB_STATUS) {
            held_timer = tracked_timer;
            timer_stop();
        }
        return;
    }
    if (held_timer) timer_start((unsigned)held_timer, tracked_period);
    held_timer = 0;
}

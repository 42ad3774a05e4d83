// Hover tips. The painters do not register hover regions yet, so no region
// ever arms a tip; the arming, the cancelling and the capture rules are kept
// so that every caller can already call them in the right places.
#include "shell/hover_tips.h"

#include "platform/input.h"
#include "shell/timers.h"

hotspot_rec *tip_pending;
unsigned char tip_capture;
unsigned char tip_shown;

void tip_schedule(hotspot_rec *region) {
    if (tip_shown || !region) return;
    if (tracked_timer && tracked_timer != TIMER_TIP) return;
    tip_pending = region;
    timer_start(TIMER_TIP, 800);
}

void tip_show() {
    // Without a painter that registers regions there is no tip text to show.
    tip_pending = nullptr;
}

void tip_hide() {
    timer_stop();
    tip_pending = nullptr;
    if (tip_shown) {
        tip_shown = 0;
        if (tip_capture) release_capture();
        set_cursor(CURSOR_ARROW);
    }
    tip_capture = 0;
}

int tip_cancel() {
    if (!tip_pending && !tip_shown) return 0;
    if (tip_pending && tracked_timer == TIMER_TIP) timer_stop();
    tip_pending = nullptr;
    if (tip_shown) tip_shown = 0;
    if (tip_capture) release_capture();
    tip_capture = 0;
    return 1;
}

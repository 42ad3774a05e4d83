// Window timers: a table of (window, id, period, next due time). The queue
// asks for a due timer only when nothing else waits, and blocks no longer
// than the next due time.
#include "platform/timer.h"

#include "platform/input.h"
#include "platform/system.h"
#include "platform/window_internal.h"

#include <vector>

struct timer_rec {
    win_rec *w;
    unsigned id;
    int period;
    int64_t due;
};

static std::vector<timer_rec> timers;

unsigned set_timer(win_rec *w, unsigned id, int ms) {
    if (!id || (w && !is_window(w))) return 0;
    if (ms < 1) ms = 1;
    int64_t due = queue_clock_ms() + ms;
    for (timer_rec &t : timers)
        if (t.w == w && t.id == id) {
            t.period = ms;
            t.due = due;
            return id;
        }
    timers.push_back(timer_rec{w, id, ms, due});
    return id;
}

int kill_timer(win_rec *w, unsigned id) {
    for (size_t i = 0; i < timers.size(); i++)
        if (timers[i].w == w && timers[i].id == id) {
            timers.erase(timers.begin() + (long)i);
            return 1;
        }
    return 0;
}

int timer_running(win_rec *w, unsigned id) {
    for (const timer_rec &t : timers)
        if (t.w == w && t.id == id) return 1;
    return 0;
}

void timer_forget_window(win_rec *w) {
    for (size_t i = 0; i < timers.size();)
        if (timers[i].w == w)
            timers.erase(timers.begin() + (long)i);
        else
            i++;
}

int timer_take_due(win_rec *filter, unsigned min, unsigned max, int remove, msg_rec *m) {
    if (!(min == 0 && max == 0) && !(MSG_TIMER >= min && MSG_TIMER <= max)) return 0;
    int64_t now = queue_clock_ms();
    timer_rec *best = nullptr;
    for (timer_rec &t : timers) {
        if (t.due > now) continue;
        if (filter && !(t.w && is_child_of(filter, t.w))) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return 0;
    *m = msg_rec{};
    m->window = best->w;
    m->message = MSG_TIMER;
    m->wparam = best->id;
    m->time = plat_tick_count();
    m->point = cursor_pos();
    // Periods that passed while the program was busy make one message.
    if (remove) best->due = now + best->period;
    return 1;
}

int timer_next_delay() {
    if (timers.empty()) return -1;
    int64_t now = queue_clock_ms(), next = INT64_MAX;
    for (const timer_rec &t : timers)
        if (t.due < next) next = t.due;
    return next <= now ? 0 : (int)(next - now);
}

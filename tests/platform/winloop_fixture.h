// A recording window class for the window-layer tests: every message its
// windows get is logged, and a test may hook in its own handling.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/hooks.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "platform/window.h"

struct logged_msg {
    win_rec *w;
    unsigned msg;
    uintptr_t wp;
    intptr_t lp;
};

struct rec_log {
    std::vector<logged_msg> got;
    // Runs first; returning true means handled (result in *res).
    std::function<bool(win_rec *, unsigned, uintptr_t, intptr_t, intptr_t *)> handler;
    // Messages not logged (noise for the test at hand).
    std::vector<unsigned> ignore{MSG_SETCURSOR, MSG_NCDESTROY, MSG_CAPTURECHANGED};

    // The logged message numbers, in order, of one window (null: all).
    std::vector<unsigned> numbers(win_rec *w = nullptr) const {
        std::vector<unsigned> r;
        for (const logged_msg &m : got)
            if (!w || m.w == w) r.push_back(m.msg);
        return r;
    }
    int count(unsigned msg) const {
        int n = 0;
        for (const logged_msg &m : got) n += m.msg == msg;
        return n;
    }
};

extern rec_log rlog;

// Registers the "rec" class once (double clicks on) and returns its name.
const char *rec_class();

// A shown top-level recording window.
win_rec *make_top(const char *title = "test", int w = 200, int h = 150);

// Dispatches messages until pred() holds or ms pass; returns pred().
bool pump_until(const std::function<bool()> &pred, int ms = 3000);

// Empties the queue of whatever earlier steps left (paint, moves).
void drain_queue();

// Fixture: fresh log, every window of the test destroyed afterwards.
class WinTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// What the dialog tests share: a main window the prompts and popups belong
// to, scripted message and file dialogs, and a way to act inside a modal
// loop the way a user would while the box is up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The program's records before any Qt header: Qt's keyword macros would
// otherwise rewrite a field named "slots".
#include "model/objects.h"
#include "rules/list_item.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/filedlg.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "model/term.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/timers.h"

#include <cstring>

// Whether any line of the debug log's ring holds the text: a password
// must never reach it.
inline bool ring_holds(const char *text) {
    for (int age = 0; age < TERM_LINES; age++)
        if (strstr(term_ring_line(age), text)) return true;
    return false;
}

inline intptr_t test_main_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    return default_window_proc(w, msg, wp, lp);
}

struct DialogTest : ::testing::Test {
    void SetUp() override {
        drop_waits();
        clear_schedule();
        msgbox_clear();
        filedlg_test_mode(1);
        filedlg_clear();
        register_class("dlgtest_main", test_main_proc, 0, nullptr);
        main_hwnd = create_window(0, "dlgtest_main", "Tarvex", STYLE_OVERLAPPEDWINDOW | STYLE_VISIBLE, 100,
                                  100, 600, 400, nullptr, 0, nullptr);
        settings.prompt_pos[0] = settings.prompt_pos[1] = 0;
    }
    void TearDown() override {
        drop_waits();
        // A deferred action left pending would hold the next test's (a tip
        // is not armed while another action waits).
        timer_stop();
        if (is_window(main_hwnd)) destroy_window(main_hwnd);
        main_hwnd = nullptr;
        pump();
    }
    // Lets Qt and the program's queue deliver what is waiting.
    static void pump() {
        for (int i = 0; i < 5; i++) {
            QApplication::processEvents();
            msg_rec m;
            while (peek_message(&m, nullptr, 0, 0, PEEK_REMOVE)) dispatch_message(&m);
        }
    }
    // Runs act once ready() holds, looking every 10 ms while the program's
    // loops run, for up to 30 s (a loaded machine is slow, a fixed delay
    // would look too soon); late gives up. A look still waiting when its
    // test ends is dropped with it, so no act reaches a later test whose
    // dialogs it was not written for, nor the ended test's variables.
    static void when(std::function<bool()> ready, std::function<void()> act,
                     std::function<void()> late = nullptr) {
        auto *poll = new QTimer(waits());
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, since, ready, act, late] {
            bool now = ready();
            if (!now && since->elapsed() < WAIT_MS) return;
            poll->stop();
            poll->deleteLater();
            if (now)
                act();
            else if (late)
                late();
        });
        poll->start(10);
    }
    // Runs act once the modal dialog the code under test is about to start
    // is up: a modal dialog other than the one running now (an act arms
    // the next while its own dialog is still up). Ends that dialog with -2
    // should the act leave it hanging for 30 s, or the innermost one should
    // none come, so that a failing case fails instead of hanging.
    static void while_up(std::function<void()> act) {
        win_rec *was = active_modal_dialog();
        auto dlg = std::make_shared<win_rec *>(nullptr);
        when([was] { win_rec *d = active_modal_dialog(); return d && d != was; },
             [act, dlg] {
                 *dlg = active_modal_dialog();
                 act();
                 when([dlg] { return !is_window(*dlg); }, [] {}, [dlg] { end_dialog(*dlg, -2); });
             },
             [was] {
                 win_rec *d = active_modal_dialog();
                 if (d && d != was) end_dialog(d, -2);
             });
    }
    // The looks of the running test: TearDown drops those still waiting.
    static QObject *waits() {
        static QObject *holder = new QObject;
        return holder;
    }
    static void drop_waits() {
        for (QObject *o : waits()->children()) delete o;
    }
    static const int WAIT_MS = 30000;
    // The Qt widget of a dialog's control.
    static QWidget *widget_of(win_rec *dlg, int id) {
        win_rec *c = get_item(dlg, id);
        return c ? win_client_widget(c) : nullptr;
    }
};

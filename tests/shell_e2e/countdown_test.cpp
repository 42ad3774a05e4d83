// The hosted shutdown countdown: while a question is up, its Yes button
// counts the seconds down and is pressed when they run out; the count
// rests without a question.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "platform/timer.h"
#include "shell/ask_dialog.h"
#include "shell/keyboard_hook.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/shutdown.h"
#include "shell/timers.h"
#include "web/hosted.h"
#include "running_fixture.h"

#include <QApplication>
#include <QTimer>

namespace {

struct Countdown : RunningProgram {};

TEST_F(Countdown, TheQuestionAnswersItselfWhenTheSecondsRunOut) {
    countdown_secs = 0;
    timer_set(TIMER_COUNTDOWN, 50);
    std::string label, question;
    // What the question shows, looked at every 20 ms while it is up.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!question_box) return;
        char buf[200];
        get_dlg_item_text(question_box, 6, buf, sizeof buf);
        if (strncmp(buf, "Yes - ", 6) == 0) label = buf;
        get_dlg_item_text(question_box, YNC_QUESTION, buf, sizeof buf);
        question = buf;
    });
    watch.start(20);
    // Should the count never run out, the question ends after 8 s.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (win_rec *d = active_modal_dialog()) end_dialog(d, 2);
    });
    guard.start(8000);
    intptr_t r = ask_ync("Closing", "Save changes to \"a.sch\"?", "Save", "Don't save");
    watch.stop();
    EXPECT_EQ(question, "Save changes to \"a.sch\"?");
    EXPECT_EQ(label, "Yes - 0") << "the Yes button shows the seconds left";
    EXPECT_EQ(r, 1) << "below 0 the Yes button is pressed";
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(question_box, nullptr);
    countdown_tick(); // no question any more, nor an exit save
    EXPECT_EQ(countdown_secs, -10);
}

TEST(SessionTiming, SecondsOfTheHostedCountdown) {
    unsigned char keep = hosted_app;
    hosted_app = HOSTED_IDLE_END;
    EXPECT_EQ(session_timing(2), 10);
    hosted_app = HOSTED_SESSION_END;
    EXPECT_EQ(session_timing(2), 3);
    hosted_app = 1;
    EXPECT_EQ(session_timing(2), 6);
    EXPECT_EQ(session_timing(5), 5) << "other kinds come back unchanged";
    hosted_app = keep;
}

} // namespace

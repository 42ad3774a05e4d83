// Message boxes and clipboard notices with real windows of the window layer.
#include "winloop_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstring>

#include "platform/clipboard.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/window_internal.h"

using msgbox_owner = WinTest;

// A box shown for real sits over its owner's window, and the program's
// posted messages keep being dispatched while it is up.
TEST_F(msgbox_owner, a_shown_box_sits_over_its_owner_and_messages_flow) {
    win_rec *w = make_top("owner");
    drain_queue();
    rlog.got.clear();
    QWidget *parent_seen = nullptr;
    int dispatched_while_up = -1;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        if (!rlog.count(MSG_USER + 5)) return; // wait for the posted message
        parent_seen = box->parentWidget();
        dispatched_while_up = rlog.count(MSG_USER + 5);
        box->button(QMessageBox::No)->click();
    });
    answer.start(20);
    post_message(w, MSG_USER + 5, 0, 0);
    msgbox_test_mode(0);
    int r = plat_message_box(w, "Save changes?", "Tarvex Scheduler", MBF_YESNOCANCEL | MBF_ICONQUESTION);
    msgbox_test_mode(1);
    answer.stop();
    EXPECT_EQ(r, ID_NO);
    EXPECT_EQ(dispatched_while_up, 1);
    EXPECT_EQ(parent_seen, w->frame->window());
}

TEST_F(msgbox_owner, test_mode_records_the_owner) {
    win_rec *w = make_top("owner");
    msgbox_clear();
    plat_message_box(w, "a", "b", MBF_OK);
    plat_message_box(nullptr, "c", "d", MBF_OK);
    EXPECT_EQ(msgbox_shown_owner(0), w);
    EXPECT_EQ(msgbox_shown_owner(1), nullptr);
    EXPECT_EQ(msgbox_shown_owner(2), nullptr);
    msgbox_clear();
}

// By default the window that loses the clipboard is sent MSG_DESTROYCLIPBOARD.
TEST_F(msgbox_owner, clipboard_owner_is_sent_destroyclipboard) {
    win_rec *a = make_top("a"), *b = make_top("b");
    clip_set_owner_notice(nullptr);
    int rs = clip_register_format("rsNative");
    auto put = [&](win_rec *w) {
        ASSERT_EQ(clip_open(w), 1);
        clip_empty();
        gmem_rec *blk = gmem_alloc(4);
        memcpy(gmem_lock(blk), "cell", 4);
        gmem_unlock(blk);
        EXPECT_EQ(clip_set_data(rs, blk), 1);
        clip_close();
    };
    put(a);
    rlog.got.clear();
    put(b);
    ASSERT_EQ(rlog.count(MSG_DESTROYCLIPBOARD), 1);
    for (const logged_msg &m : rlog.got) {
        if (m.msg == MSG_DESTROYCLIPBOARD) {
            EXPECT_EQ(m.w, a);
        }
    }
    // A window that is gone hears nothing, and nothing breaks.
    destroy_window(b);
    rlog.got.clear();
    put(a);
    EXPECT_EQ(rlog.count(MSG_DESTROYCLIPBOARD), 0);
}

// Windows: creation and destruction messages, placement, focus, scroll-bar
// children, the backing image that shows what was painted at once.
#include "winloop_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtTest/QTest>

#include "platform/input.h"
#include "platform/menu.h"
#include "platform/window_internal.h"

TEST_F(WinTest, CreateTellsCreateSizeMoveAndRefusalLeavesNoWindow) {
    rlog.got.clear();
    win_rec *w =
        create_window(0, rec_class(), "t", STYLE_OVERLAPPEDWINDOW, 10, 20, 320, 240, nullptr, 0, nullptr);
    ASSERT_NE(w, nullptr);
    std::vector<unsigned> want{MSG_CREATE, MSG_SIZE, MSG_MOVE};
    EXPECT_EQ(rlog.numbers(w), want);
    EXPECT_EQ(lparam_x(rlog.got[1].lp), 320);
    EXPECT_EQ(lparam_y(rlog.got[1].lp), 240);
    EXPECT_EQ(rlog.got[1].wp, (uintptr_t)SIZE_RESTORED);
    rect_rec r;
    ASSERT_EQ(get_client_rect(w, &r), 1);
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 240);
    EXPECT_EQ(is_visible(w), 0);

    rlog.handler = [](win_rec *, unsigned msg, uintptr_t, intptr_t, intptr_t *res) {
        if (msg != MSG_CREATE) return false;
        *res = -1;
        return true;
    };
    EXPECT_EQ(create_window(0, rec_class(), "no", 0, 0, 0, 50, 50, nullptr, 0, nullptr), nullptr);
    rlog.handler = nullptr;
    EXPECT_EQ(create_window(0, "nosuchclass", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(register_class("rec", default_window_proc, 0, nullptr), 0); // taken
}

TEST_F(WinTest, DestroyTellsParentThenChildrenAndDropsQueuedWork) {
    win_rec *top = make_top();
    win_rec *kid =
        create_window(0, rec_class(), "", STYLE_CHILD | STYLE_VISIBLE, 0, 0, 20, 20, top, 7, nullptr);
    win_rec *owned = create_window(0, rec_class(), "", 0, 0, 0, 20, 20, top, 0, nullptr);
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(get_item(top, 7), kid);
    EXPECT_EQ(get_parent(kid), top);
    EXPECT_EQ(get_owner(owned), top);
    EXPECT_EQ(get_control_id(kid), 7);
    drain_queue();
    post_message(kid, MSG_USER + 1, 0, 0);
    set_timer(top, 3, 1);
    rlog.got.clear();
    EXPECT_EQ(destroy_window(top), 1);
    std::vector<logged_msg> d;
    for (const logged_msg &m : rlog.got)
        if (m.msg == MSG_DESTROY) d.push_back(m);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].w, owned); // owned windows cannot outlive their owner
    EXPECT_EQ(d[1].w, top);
    EXPECT_EQ(d[2].w, kid);
    EXPECT_FALSE(is_window(top));
    EXPECT_FALSE(is_window(kid));
    EXPECT_EQ(destroy_window(top), 0);
    EXPECT_EQ(post_message(top, MSG_USER, 0, 0), 0);
    EXPECT_EQ(send_message(top, MSG_USER, 0, 0), 0);
    EXPECT_EQ(queue_length(), 0);
    EXPECT_FALSE(timer_running(top, 3));
}

TEST_F(WinTest, CloseGoesThroughTheProcedure) {
    win_rec *w = make_top();
    drain_queue();
    // A procedure that keeps its window (the user cancelled the save question).
    rlog.handler = [](win_rec *, unsigned msg, uintptr_t, intptr_t, intptr_t *) { return msg == MSG_CLOSE; };
    win_client_widget(w)->window()->close();
    drain_queue();
    EXPECT_TRUE(is_window(w));
    EXPECT_EQ(rlog.count(MSG_CLOSE), 1);
    rlog.handler = nullptr;
    win_client_widget(w)->window()->close();
    drain_queue();
    EXPECT_FALSE(is_window(w)); // the default procedure destroys it
}

TEST_F(WinTest, MoveAndSizeAreToldOnceEach) {
    win_rec *w = make_top();
    win_rec *kid =
        create_window(0, rec_class(), "", STYLE_CHILD | STYLE_VISIBLE, 0, 0, 20, 20, w, 1, nullptr);
    drain_queue();
    rlog.got.clear();
    move_window(kid, 5, 6, 30, 40, 1);
    move_window(kid, 5, 6, 30, 40, 1);              // nothing changed: nothing told
    std::vector<unsigned> want{MSG_MOVE, MSG_SIZE}; // a move-and-size tells the move first
    EXPECT_EQ(rlog.numbers(kid), want);
    EXPECT_EQ(lparam_x(rlog.got[0].lp), 5);
    EXPECT_EQ(lparam_y(rlog.got[0].lp), 6);
    EXPECT_EQ(lparam_x(rlog.got[1].lp), 30);
    rect_rec r;
    get_client_rect(kid, &r);
    EXPECT_EQ(rect_width(r), 30);
    point_rec p{0, 0};
    client_to_screen(kid, &p);
    point_rec q{0, 0};
    client_to_screen(w, &q);
    EXPECT_EQ(p.x - q.x, 5);
    screen_to_client(kid, &p);
    EXPECT_EQ(p.x, 0);
    rlog.got.clear();
    show_window(w, SHOW_MAXIMIZED);
    drain_queue();
    bool told_max = false;
    for (const logged_msg &m : rlog.got)
        if (m.w == w && m.msg == MSG_SIZE && m.wp == SIZE_MAXIMIZED) told_max = true;
    EXPECT_TRUE(told_max);
    EXPECT_EQ(is_maximized(w), 1);
    EXPECT_NE(get_style(w) & STYLE_MAXIMIZE, 0u);
}

TEST_F(WinTest, FocusMovesWithKillThenSet) {
    win_rec *w = make_top();
    win_rec *a = create_window(0, rec_class(), "", STYLE_CHILD | STYLE_VISIBLE, 0, 0, 20, 20, w, 1, nullptr);
    win_rec *b = create_window(0, "EDIT", "x", STYLE_CHILD | STYLE_VISIBLE, 30, 0, 50, 20, w, 2, nullptr);
    set_focus(a);
    drain_queue();
    rlog.got.clear();
    EXPECT_EQ(set_focus(b), a);
    EXPECT_EQ(get_focus(), b);
    ASSERT_GE(rlog.got.size(), 2u);
    EXPECT_EQ(rlog.got[0].w, a);
    EXPECT_EQ(rlog.got[0].msg, (unsigned)MSG_KILLFOCUS);
    EXPECT_EQ(rlog.got[0].wp, (uintptr_t)b);
    // The edit tells its parent it has the focus.
    EXPECT_EQ(rlog.got[1].w, w);
    EXPECT_EQ(rlog.got[1].msg, (unsigned)MSG_COMMAND);
    EXPECT_EQ(rlog.got[1].wp, make_wparam(2, EDIT_SETFOCUS));
    enable_window(w, 0);
    EXPECT_EQ(is_enabled(w), 0);
    EXPECT_EQ(get_focus(), nullptr); // a disabled window keeps no focus
    EXPECT_EQ(enable_window(w, 1), 1);
}

TEST_F(WinTest, ScrollBarTellsParentAndLeavesThePositionToTheProgram) {
    win_rec *w = make_top();
    win_rec *v = create_window(0, "SCROLLBAR", "", STYLE_CHILD | STYLE_VISIBLE | SCROLLBAR_VERT, 180, 0, 16,
                               100, w, 11, nullptr);
    ASSERT_NE(v, nullptr);
    set_scroll_range(v, BAR_CTL, 0, 50, 0);
    EXPECT_EQ(set_scroll_pos(v, BAR_CTL, 10, 1), 0);
    EXPECT_EQ(set_scroll_pos(v, BAR_CTL, 99, 1), 10);
    EXPECT_EQ(get_scroll_pos(v, BAR_CTL), 50); // clamped to the range
    set_scroll_pos(v, BAR_CTL, 10, 1);
    drain_queue();
    rlog.got.clear();
    QScrollBar *sb = qobject_cast<QScrollBar *>(win_client_widget(v));
    ASSERT_NE(sb, nullptr);
    sb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_GE(rlog.got.size(), 2u);
    EXPECT_EQ(rlog.got[0].msg, (unsigned)MSG_VSCROLL);
    EXPECT_EQ(lo_word(rlog.got[0].wp), (unsigned)SCROLL_LINEDOWN);
    EXPECT_EQ(rlog.got[0].lp, (intptr_t)v);
    EXPECT_EQ(lo_word(rlog.got[1].wp), (unsigned)SCROLL_ENDSCROLL);
    EXPECT_EQ(get_scroll_pos(v, BAR_CTL), 10); // the program moves the thumb
    int mn = -1, mx = -1;
    get_scroll_range(v, BAR_CTL, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 50);
}

// A bar without a range is a spin button: a click on its upper arrow is a
// line up, on its lower arrow a line down, each told to the parent.
TEST_F(WinTest, AClickOnASpinBarWithoutARangeIsALineUpOrDown) {
    win_rec *w = make_top();
    win_rec *v = create_window(0, "SCROLLBAR", "", STYLE_CHILD | STYLE_VISIBLE | SCROLLBAR_VERT, 180, 0, 16,
                               40, w, 12, nullptr);
    ASSERT_NE(v, nullptr);
    QScrollBar *sb = qobject_cast<QScrollBar *>(win_client_widget(v));
    ASSERT_NE(sb, nullptr);
    struct {
        int y;
        unsigned code;
    } cases[] = {{3, SCROLL_LINEUP}, {36, SCROLL_LINEDOWN}};
    for (auto &c : cases) {
        drain_queue();
        rlog.got.clear();
        QTest::mouseClick(sb, Qt::LeftButton, Qt::NoModifier, QPoint(8, c.y));
        ASSERT_GE(rlog.got.size(), 1u) << "y " << c.y;
        EXPECT_EQ(rlog.got[0].msg, (unsigned)MSG_VSCROLL);
        EXPECT_EQ(lo_word(rlog.got[0].wp), c.code) << "y " << c.y;
        EXPECT_EQ(rlog.got[0].lp, (intptr_t)v);
        // A second click soon after comes as a double click: one more step.
        rlog.got.clear();
        QTest::mouseDClick(sb, Qt::LeftButton, Qt::NoModifier, QPoint(8, c.y));
        int steps = 0;
        for (auto &g : rlog.got)
            if (g.msg == (unsigned)MSG_VSCROLL && lo_word(g.wp) == c.code) steps++;
        EXPECT_GE(steps, 1) << "a double click at y " << c.y << " gives no step";
    }
    EXPECT_EQ(get_scroll_pos(v, BAR_CTL), 0);
}

TEST_F(WinTest, PaintingOutsidePaintShowsAtOnceAndInvalidAreaAsksForPaint) {
    win_rec *w = make_top("paint", 100, 80);
    drain_queue();
    EXPECT_EQ(get_update_rect(w, nullptr), 0);
    // Draw into the backing image and flush: the screen shows it now.
    QImage *img = win_backing(w);
    ASSERT_NE(img, nullptr);
    {
        QPainter p(img);
        p.fillRect(10, 10, 20, 20, QColor(130, 130, 0));
    }
    win_flush(w, QRect(10, 10, 20, 20));
    QImage shown = win_client_widget(w)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(130, 130, 0));
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::white));

    rect_rec r{5, 5, 15, 25};
    invalidate_rect(w, &r, 1);
    rect_rec u;
    ASSERT_EQ(get_update_rect(w, &u), 1);
    EXPECT_EQ(u.left, 5);
    EXPECT_EQ(u.bottom, 25);
    rlog.got.clear();
    update_window(w); // paints now, without the queue
    EXPECT_EQ(rlog.count(MSG_PAINT), 1);
    EXPECT_EQ(get_update_rect(w, nullptr), 0); // the default procedure validated
    validate_rect(w, nullptr);
    rlog.got.clear();
    drain_queue();
    EXPECT_EQ(rlog.count(MSG_PAINT), 0);
}

TEST_F(WinTest, TitlesAndTextsCrossAsProgramBytes) {
    win_rec *w = make_top();
    set_window_text(w, "Caf\xe9 \x80");
    char buf[16];
    EXPECT_EQ(get_window_text(w, buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "Caf\xe9 \x80");
    EXPECT_EQ(win_client_widget(w)->window()->windowTitle(), QString::fromUtf8("Café €"));
    char small[4];
    EXPECT_EQ(get_window_text(w, small, sizeof small), 3);
    EXPECT_STREQ(small, "Caf");
    EXPECT_EQ(get_window_text_length(w), 6);
}

TEST_F(WinTest, KeyStateFollowsInputAndMonitorsAreKnown) {
    win_rec *w = make_top();
    set_focus(w);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(win_client_widget(w), &down);
    EXPECT_NE(key_state(VKEY_CONTROL) & 0x8000, 0);
    EXPECT_EQ(any_key_down(), 1);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(win_client_widget(w), &up);
    EXPECT_EQ(key_state(VKEY_CONTROL) & 0x8000, 0);
    drain_queue();
    rect_rec wa, d;
    ASSERT_EQ(work_area(&wa), 1);
    ASSERT_EQ(desktop_rect(&d), 1);
    EXPECT_GT(rect_width(d), 0);
    EXPECT_TRUE(point_on_monitor(point_rec{d.left + 1, d.top + 1}));
    EXPECT_FALSE(point_on_monitor(point_rec{d.right + 5000, d.bottom + 5000}));
    EXPECT_GE(monitor_count(), 1);
    set_double_click_time(400);
    EXPECT_EQ(double_click_time(), 400);
}

TEST_F(WinTest, CaptureAndCursorShape) {
    win_rec *w = make_top();
    win_rec *other = make_top("other");
    drain_queue();
    EXPECT_EQ(set_capture(w), nullptr);
    EXPECT_EQ(get_capture(), w);
    // With the capture, the shape goes to the capturing window whatever lies under the pointer.
    set_cursor(CURSOR_SIZEWE);
    EXPECT_EQ(win_client_widget(w)->cursor().shape(), Qt::SizeHorCursor);
    rlog.ignore = {MSG_SETCURSOR};
    rlog.got.clear();
    EXPECT_EQ(set_capture(other), w);
    ASSERT_EQ(rlog.count(MSG_CAPTURECHANGED), 1); // the window that lost it hears of it
    EXPECT_EQ(rlog.got.back().w, w);
    release_capture();
    EXPECT_EQ(get_capture(), nullptr);
    set_capture(w);
    destroy_window(w); // a window that goes gives the capture up
    EXPECT_EQ(get_capture(), nullptr);
}

TEST_F(WinTest, CaretShowsOverThePaintedImage) {
    win_rec *w = make_top("caret", 100, 60);
    drain_queue();
    ASSERT_EQ(create_caret(w, 2, 12), 1);
    set_caret_pos(20, 10);
    QImage hidden = win_client_widget(w)->grab().toImage();
    EXPECT_EQ(hidden.pixelColor(20, 15), QColor(Qt::white)); // a new caret is hidden
    show_caret(w);
    QImage shown = win_client_widget(w)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 15), QColor(Qt::black)); // drawn inverted over white
    EXPECT_EQ(shown.pixelColor(22, 15), QColor(Qt::white));
    hide_caret(w);
    EXPECT_EQ(win_client_widget(w)->grab().toImage().pixelColor(20, 15), QColor(Qt::white));
    EXPECT_EQ(destroy_caret(), 1);
    EXPECT_EQ(destroy_caret(), 0);
}

TEST_F(WinTest, MenuBarsSwapAndTheOtherBarStaysTheProgramsToDestroy) {
    win_rec *w = make_top("swap", 300, 200);
    menu_rec *block = load_menu("DEMO");
    menu_rec *call = menu_from_text(
        "popup \"&File\"\n item 102 \"E&xit\"\nend\npopup \"&Help\"\n item 40054 \"&About\"\nend\n");
    ASSERT_NE(call, nullptr);
    set_menu(w, block);
    set_menu(w, call);
    EXPECT_EQ(get_menu(w), call);
    rect_rec r;
    EXPECT_EQ(get_menu_item_rect(w, call, 1, &r), 1);  // "Help" is on the screen
    EXPECT_EQ(get_menu_item_rect(w, block, 1, &r), 0); // the block bar is not
    set_menu(w, block);
    EXPECT_EQ(get_menu_item_rect(w, block, 1, &r), 1);
    EXPECT_EQ(get_menu_item_count(call), 2); // kept whole while off the window
    destroy_window(w);                       // the bar on the window goes with it
    EXPECT_EQ(get_menu_item_count(block), -1);
    EXPECT_EQ(destroy_menu(call), 1);
}

TEST_F(WinTest, ActiveWindowTakesTheKeyboardItself) {
    win_rec *w = make_top("keys");
    win_rec *edit = create_window(0, "EDIT", "", STYLE_CHILD | STYLE_VISIBLE, 10, 10, 80, 20, w, 5, nullptr);
    ASSERT_NE(edit, nullptr);
    set_active_window(w);
    drain_queue();
    if (!get_active_window()) GTEST_SKIP() << "this platform activates no window";
    EXPECT_EQ(get_active_window(), w);
    EXPECT_EQ(get_focus(), w);
}

// A top-level window stands where it is asked by its outer corner, framed
// or not yet, and moving it keeps its size: a box reopened at a saved
// corner must not come back a frame off, nor grow by its frame when it is
// moved along with the main window.
TEST_F(WinTest, OuterCornerAndSizeHoldBeforeAndAfterTheFrame) {
    win_rec *framed = make_top("framed", 200, 150);
    drain_queue();
    rect_rec fr, fc;
    get_window_rect(framed, &fr);
    get_client_rect(framed, &fc);
    int fw = rect_width(fr) - rect_width(fc), fh = rect_height(fr) - rect_height(fc);
    if (fw == 0 && fh == 0) GTEST_SKIP() << "this platform draws no frame around windows";
    // Made hidden at a corner, placed again, then shown: the corner holds.
    win_rec *box =
        create_window(0, rec_class(), "box", STYLE_OVERLAPPEDWINDOW, 70, 90, 120, 80, nullptr, 0, nullptr);
    ASSERT_TRUE(box);
    rect_rec r;
    get_window_rect(box, &r);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(rect_width(r), 120 + fw) << "the outer size counts the frame to come";
    move_window(box, 100, 110, 120, 80, 1);
    show_window(box, SHOW_SHOW);
    drain_queue();
    get_window_rect(box, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 110);
    for (int i = 0; i < 3; i++) move_window_to(box, r.left + 5, r.top, 1);
    rect_rec after, client;
    get_window_rect(box, &after);
    get_client_rect(box, &client);
    EXPECT_EQ(after.left, r.left + 5);
    EXPECT_EQ(rect_width(after), rect_width(r));
    EXPECT_EQ(rect_height(after), rect_height(r));
    EXPECT_EQ(rect_width(client), 120);
}

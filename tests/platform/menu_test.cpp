// Menus from compiled-in resources, their state, commands chosen with the
// mouse, popups tracked synchronously, accelerators.
#include "winloop_fixture.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstring>
#include <functional>

#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/resource.h"

// Checks that kind and name must both match, in either case, and that the length may be left out
// by passing null. Indexes run from 0 to resource_count() - 1; the count itself is already out of
// range and answers 0.
TEST(Resources, FoundByKindAndNameIgnoringCase) {
    int len = 0;
    const char *t = find_resource("menu", "demo", &len);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ((int)strlen(t), len);
    EXPECT_NE(strstr(t, "&File"), nullptr);
    EXPECT_NE(find_resource("ACCEL", "DEMO", nullptr), nullptr);
    EXPECT_EQ(find_resource("menu", "NOSUCH", nullptr), nullptr);
    EXPECT_EQ(find_resource("dialog", "DEMO", nullptr), nullptr);
    const char *kind, *name;
    ASSERT_GE(resource_count(), 2);
    ASSERT_EQ(resource_at(0, &kind, &name), 1);
    EXPECT_EQ(resource_at(resource_count(), &kind, &name), 0);
}

TEST(Menus, LoadedMenuHoldsItemsStatesAndSubMenus) {
    menu_rec *bar = load_menu("DEMO");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(get_menu_item_count(bar), 2);
    // Sub-menus belong to the bar: the test frees the bar alone at the end and leaves these two
    // handles to go with it.
    menu_rec *file = get_sub_menu(bar, 0);
    menu_rec *view = get_sub_menu(bar, 1);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(view, nullptr);
    char buf[64];
    get_menu_string(bar, 0, buf, sizeof buf, MENU_BYPOSITION);
    EXPECT_STREQ(buf, "&File");
    get_menu_string(bar, 101, buf, sizeof buf, MENU_BYCOMMAND); // found inside the sub-menu
    EXPECT_STREQ(buf, "&Open...\tCtrl+O");
    EXPECT_EQ(get_menu_item_count(file), 5);
    // The id tells the kinds of row apart: a separator answers 0, a sub-menu -1, and a plain item
    // its command id.
    EXPECT_EQ(get_menu_item_id(file, 2), 0);  // the separator
    EXPECT_EQ(get_menu_item_id(file, 3), -1); // the sub-menu
    EXPECT_EQ(get_menu_item_id(get_sub_menu(file, 3), 0), 700);
    EXPECT_EQ(get_menu_state(bar, 40068, 0) & MENU_CHECKED, (int)MENU_CHECKED);
    EXPECT_EQ(get_menu_state(bar, 40060, 0) & MENU_GRAYED, (int)MENU_GRAYED);
    EXPECT_EQ(get_menu_state(bar, 40064, 0) & MENU_OWNERDRAW, (int)MENU_OWNERDRAW);
    EXPECT_EQ(get_menu_state(bar, 12345, 0), -1);

    // State changes answer the previous state.
    EXPECT_EQ(check_menu_item(bar, 40068, MENU_UNCHECKED), (int)MENU_CHECKED);
    // The answer is 0 because the line before took the mark away; this call puts it back. An id
    // that is nowhere in the menu answers -1 instead.
    EXPECT_EQ(check_menu_item(bar, 40068, MENU_CHECKED), 0);
    EXPECT_EQ(enable_menu_item(bar, 40060, MENU_ENABLED), (int)MENU_GRAYED);
    EXPECT_EQ(enable_menu_item(bar, 108, MENU_GRAYED | MENU_DISABLED), 0);
    EXPECT_EQ(check_menu_item(bar, 999, MENU_CHECKED), -1);

    // Items inserted and removed by command and by position.
    EXPECT_EQ(insert_menu(file, 102, MENU_STRING, 109, "Save &As..."), 1);
    EXPECT_EQ(get_menu_item_id(file, 4), 109);
    EXPECT_EQ(insert_menu(file, 99, MENU_BYPOSITION | MENU_STRING, 40141, "Backup"),
              1); // past the end: appended
    EXPECT_EQ(get_menu_item_id(file, get_menu_item_count(file) - 1), 40141);
    EXPECT_EQ(remove_menu(file, 101, MENU_BYCOMMAND), 1);
    EXPECT_EQ(get_menu_item_id(file, 0), 108);
    EXPECT_EQ(modify_menu(file, 108, MENU_STRING, 108, "&Save [needed]\t^S"), 1);
    get_menu_string(file, 108, buf, sizeof buf, 0);
    EXPECT_STREQ(buf, "&Save [needed]\t^S");
    // After 101 was removed the rows are 108, separator, sub-menu, 109, 102, 40141. Deleting
    // position 2 leaves five, with 109 moved up into the gap.
    EXPECT_EQ(delete_menu(file, 2, MENU_BYPOSITION), 1); // the "Recent" sub-menu goes with it
    EXPECT_EQ(get_menu_item_count(file), 5);
    EXPECT_EQ(get_menu_item_id(file, 2), 109);
    EXPECT_EQ(set_menu_item_data(view, 40064, 0, 'c'), 1);
    // Set through the sub-menu and read through the bar: a lookup by command searches downwards
    // from the menu it is given.
    EXPECT_EQ(get_menu_item_data(bar, 40064, 0), (uintptr_t)'c');
    EXPECT_EQ(destroy_menu(bar), 1);
    // A destroyed menu's handle is recognised as such and answers -1 instead of a count.
    EXPECT_EQ(get_menu_item_count(bar), -1);
}

// One wrong line refuses the whole text: the parser answers null and gives back no half-built
// menu. The accepted text then covers comment lines, blank lines, trailing comments, a hexadecimal
// id (0x10 is 16) and escaped quotes.
TEST(Menus, WrongTextsAreRefused) {
    const char *bad[] = {
        "popup \"&File\"\n item 1 \"a\"\n",        // no end
        "item x \"a\"\n",                          // id not a number
        "item 1 a\n",                              // text not quoted
        "popup \"&F\"\n item 1 \"a\" bold\nend\n", // unknown flag
        "end\n",                                   // end at the top
    };
    for (const char *t : bad) EXPECT_EQ(menu_from_text(t), nullptr) << t;
    menu_rec *ok =
        menu_from_text("# a comment\n\npopup \"&F\"  # trailing\n  item 0x10 \"\\\"q\\\"\"\nend\n");
    ASSERT_NE(ok, nullptr);
    char buf[16];
    get_menu_string(ok, 16, buf, sizeof buf, 0);
    EXPECT_STREQ(buf, "\"q\"");
    destroy_menu(ok);
}

// Playback that decides each step when it is asked, so that it can aim at
// menu items once they are on the screen.
static std::function<bool(journal_rec *)> next_step;
// Unlike a fixed script, PLAY_SKIP does nothing here: next_step moves its own counter when it is
// asked. A false answer becomes -1 and ends the playback.
static int live_script(int code, journal_rec *ev) {
    if (code == PLAY_SKIP) return 0;
    return next_step(ev) ? 0 : -1;
}

static point_rec centre(const rect_rec &r) {
    return point_rec{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(WinTest, MenuCommandChosenWithMouseReachesCommand) {
    win_rec *w = make_top("menu", 300, 200);
    menu_rec *bar = load_menu("DEMO");
    ASSERT_EQ(set_menu(w, bar), 1);
    EXPECT_EQ(get_menu(w), bar);
    drain_queue();
    rlog.got.clear();
    menu_rec *file = get_sub_menu(bar, 0);
    // Static, so the lambda and the test body share one counter without a capture. It is reset by
    // hand because a static keeps its value if the test runs again.
    static int step;
    step = 0;
    next_step = [w, bar, file](journal_rec *ev) {
        rect_rec r;
        point_rec p;
        // The counter moves on before the case runs, so inside case 2 it already reads 3.
        switch (step++) {
        case 0: // press on the "File" title: the drop-down opens
            if (!get_menu_item_rect(w, bar, 0, &r)) return false;
            p = centre(r);
            *ev = {MSG_LBUTTONDOWN, p.x, p.y, 0};
            return true;
        case 1:
            if (!get_menu_item_rect(w, bar, 0, &r)) return false;
            p = centre(r);
            *ev = {MSG_LBUTTONUP, p.x, p.y, 0};
            return true;
        case 2: // press and release on "Save"
        case 3:
            // Position 1 of the File menu is command 108. Its rectangle exists once the drop-down
            // is on the screen; if it is not there, the script ends and the step count below shows
            // it.
            if (!get_menu_item_rect(w, file, 1, &r)) return false;
            p = centre(r);
            *ev = {step == 3 ? MSG_LBUTTONDOWN : MSG_LBUTTONUP, p.x, p.y, 0};
            return true;
        default:
            return false;
        }
    };
    ASSERT_EQ(start_playback(live_script), 1);
    // Also stops when the playback ends without a command, so a failed script reaches the checks
    // below instead of waiting on.
    ASSERT_TRUE(pump_until([] { return rlog.count(MSG_COMMAND) > 0 || !playback_running(); }));
    drain_queue();
    // Four mouse events use steps 0 to 3, and the asking that finds nothing left makes it 5. A
    // drop-down that failed to open would stop it at 3.
    EXPECT_EQ(step, 5) << "the script could not find an item on the screen";
    int init_at = -1, cmd_at = -1;
    for (size_t i = 0; i < rlog.got.size(); i++) {
        const logged_msg &m = rlog.got[i];
        if (m.msg == MSG_INITMENUPOPUP && init_at < 0) {
            init_at = (int)i;
            // The message carries the sub-menu in wp and its position on the bar, here 0, in the
            // low word of lp.
            EXPECT_EQ(m.wp, (uintptr_t)file);
            EXPECT_EQ(lo_word((uintptr_t)m.lp), 0u);
        }
        if (m.msg == MSG_COMMAND) {
            cmd_at = (int)i;
            // A high word of 0 marks a command from a menu; accelerators send 1 there.
            EXPECT_EQ(m.wp, make_wparam(108, 0));
            EXPECT_EQ(m.w, w);
        }
    }
    ASSERT_GE(init_at, 0);
    ASSERT_GE(cmd_at, 0);
    // The program must get its chance to update the menu before a command from it arrives.
    EXPECT_LT(init_at, cmd_at);
    EXPECT_EQ(rlog.count(MSG_COMMAND), 1);
}

// Opens the drop-down at position pos of the window's bar with a click on
// its title, as a user does.
static void open_with_click(win_rec *w, menu_rec *bar, int pos) {
    // The lambda is called after this function has returned, so the counter has to be static; the
    // other values are captured by copy for the same reason.
    static int step;
    step = 0;
    next_step = [w, bar, pos](journal_rec *ev) {
        rect_rec r;
        // Ends the playback after the press and the release, or as soon as the title has no
        // rectangle.
        if (step > 1 || !get_menu_item_rect(w, bar, pos, &r)) return false;
        point_rec p = centre(r);
        *ev = {step++ == 0 ? MSG_LBUTTONDOWN : MSG_LBUTTONUP, p.x, p.y, 0};
        return true;
    };
    // Nothing is clicked yet on return: the events are played while the caller pumps messages.
    start_playback(live_script);
}

// Answers a measure request with 60 by 18. The true return tells the log's handler that the
// message was dealt with, and res carries the procedure's result.
static bool measure_60_by_18(measure_item_rec *mi, intptr_t *res) {
    mi->width = 60, mi->height = 18;
    *res = 1;
    return true;
}

TEST_F(WinTest, OwnerDrawnItemIsMeasuredAndDrawnWhenItsMenuOpens) {
    win_rec *w = make_top("owner", 300, 200);
    menu_rec *bar = load_menu("DEMO");
    set_menu(w, bar);
    drain_queue();
    rlog.got.clear();
    // Static because the handler has no captures. 0 stands for "not drawn yet", which the wait
    // below relies on.
    static unsigned drawn_id;
    drawn_id = 0;
    rlog.handler = [](win_rec *, unsigned msg, uintptr_t, intptr_t lp, intptr_t *res) {
        if (msg == MSG_MEASUREITEM) return measure_60_by_18((measure_item_rec *)lp, res);
        if (msg == MSG_DRAWITEM) {
            draw_item_rec *di = (draw_item_rec *)lp;
            drawn_id = di->item_id;
            EXPECT_NE(di->canvas, nullptr);
            EXPECT_GE(di->rect.right, 60); // at least as measured: as wide as the menu
            *res = 1;
            return true;
        }
        return false;
    };
    open_with_click(w, bar, 1);
    ASSERT_TRUE(pump_until([] { return drawn_id != 0 || !playback_running(); }));
    // The click left the drop-down open, so it is closed here before the checks.
    end_menu();
    drain_queue();
    EXPECT_EQ(drawn_id, 40064u);
    EXPECT_EQ(rlog.count(MSG_MEASUREITEM), 1);
}

// An owner-drawn item is drawn as wide as its menu, and its text, started
// past the check column, stands where the plain items' texts stand.
TEST_F(WinTest, OwnerDrawnItemSpansItsMenuAndLinesUpWithPlainItems) {
    win_rec *w = make_top("owner", 300, 200);
    menu_rec *bar = load_menu("DEMO");
    set_menu(w, bar);
    check_menu_item(bar, 40068, MENU_UNCHECKED); // its text alone in its row
    drain_queue();
    static int drawn_right;
    drawn_right = 0;
    rlog.handler = [](win_rec *, unsigned msg, uintptr_t, intptr_t lp, intptr_t *res) {
        if (msg == MSG_MEASUREITEM) return measure_60_by_18((measure_item_rec *)lp, res);
        if (msg == MSG_DRAWITEM) {
            // White, with a dark bar where the item's text begins.
            draw_item_rec *di = (draw_item_rec *)lp;
            // The rectangle starts at 0, so its right edge is the width the item was given, to be
            // compared with the plain item's width later.
            drawn_right = di->rect.right;
            dc_rec *dc = dc_get_window(di->canvas);
            gdi_obj *white = gdi_create_solid_brush(rgb_color(255, 255, 255));
            gdi_obj *dark = gdi_create_solid_brush(rgb_color(0, 0, 0));
            dc_fill_rect(dc, 0, 0, di->rect.right, di->rect.bottom, white);
            // The start of the text column, as a plain item has it: past the check mark's column.
            // The bar drawn here stands in for text and gives the scan below something to find.
            int x = menu_check_width() + 6;
            dc_fill_rect(dc, x, 4, x + 3, di->rect.bottom - 4, dark);
            dc_release_window(dc);
            // The brushes are deleted after the device context is released, when no drawing uses
            // them any more.
            gdi_delete_object(white);
            gdi_delete_object(dark);
            *res = 1;
            return true;
        }
        return false;
    };
    open_with_click(w, bar, 1);
    ASSERT_TRUE(pump_until([] { return QApplication::activePopupWidget() && drawn_right; }));
    // The condition is never true, so this simply pumps for the given time and lets the popup
    // finish painting before it is grabbed.
    pump_until([] { return false; }, 100);
    menu_rec *view = get_sub_menu(bar, 1);
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    QImage shot = popup->grab().toImage();
    int plain_pos = -1, owner_pos = -1;
    for (int i = 0; i < get_menu_item_count(view); i++) {
        if (get_menu_item_id(view, i) == 40068) plain_pos = i;
        if (get_menu_item_id(view, i) == 40064) owner_pos = i;
    }
    rect_rec plain, owner;
    ASSERT_TRUE(get_menu_item_rect(w, view, plain_pos, &plain));
    ASSERT_TRUE(get_menu_item_rect(w, view, owner_pos, &owner));
    // Item rectangles are in screen coordinates and the grabbed image starts at the popup's
    // corner, so the origin is subtracted: an item at 110 in a popup at 100 begins at column 10.
    QPoint origin = popup->mapToGlobal(QPoint(0, 0));
    // Scans column by column from the left, so the first hit is the leftmost dark pixel of the
    // row, whatever its height. Points outside the image are skipped, and -1 means nothing dark
    // was found.
    auto first_dark = [&](const rect_rec &r) {
        for (int x = r.left - origin.x(); x < r.right - origin.x(); x++)
            for (int y = r.top - origin.y(); y < r.bottom - origin.y(); y++)
                if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height() &&
                    qGray(shot.pixel(x, y)) < 100)
                    return x;
        return -1;
    };
    int plain_x = first_dark(plain), owner_x = first_dark(owner);
    end_menu();
    drain_queue();
    EXPECT_EQ(drawn_right, plain.right - plain.left) << "drawn as wide as the plain item beside it";
    EXPECT_EQ(owner.right - owner.left, plain.right - plain.left);
    // Rules out -1 first: if neither scan found anything, the two equal answers would pass the
    // comparison below.
    ASSERT_GT(plain_x, 0);
    EXPECT_NEAR(owner_x, plain_x, 1) << "the owner's text starts where the plain text does";
}

static std::vector<journal_rec> keys_script;
static size_t keys_pos;
static int play_keys(int code, journal_rec *ev) {
    // Advances and answers 0 in one expression: at position 2 it returns 2 * 0 and leaves 3.
    if (code == PLAY_SKIP) return (int)keys_pos++ * 0;
    if (keys_pos >= keys_script.size()) return -1;
    *ev = keys_script[keys_pos];
    return keys_pos == 0 ? 30 : 0; // the first key waits until the popup is up
}

TEST_F(WinTest, PopupTrackedSynchronouslyReturnsTheChoice) {
    win_rec *w = make_top("popup");
    drain_queue();
    rlog.got.clear();
    menu_rec *pop = create_popup_menu();
    append_menu(pop, MENU_STRING, 271, "&Copy");
    append_menu(pop, MENU_SEPARATOR, 0, nullptr);
    append_menu(pop, MENU_STRING | MENU_CHECKED, 273, "Save && &close");
    // -1 means the call has not returned yet. 0 would not do, since that is the answer when
    // nothing is chosen.
    static int chosen;
    chosen = -1;
    rlog.handler = [w, pop](win_rec *win, unsigned msg, uintptr_t, intptr_t, intptr_t *) {
        if (win != w || msg != MSG_USER + 1) return false;
        // Inside a procedure, as the program's popups run.
        keys_script = {{MSG_KEYDOWN, VKEY_DOWN, 0, 0},
                       {MSG_KEYUP, VKEY_DOWN, 0, 0},
                       {MSG_KEYDOWN, VKEY_DOWN, 0, 0},
                       {MSG_KEYUP, VKEY_DOWN, 0, 0},
                       {MSG_KEYDOWN, VKEY_RETURN, 0, 0}};
        keys_pos = 0;
        // The keys must be started first, because track_popup_menu does not return until the popup
        // closes.
        start_playback(play_keys);
        point_rec p{20, 20};
        client_to_screen(w, &p);
        // The first Down selects 271, the second steps over the separator to 273, and Return
        // chooses it. With TRACK_RETURNCMD the id comes back as the result.
        chosen = track_popup_menu(pop, TRACK_RETURNCMD, p.x, p.y, w);
        return true;
    };
    post_message(w, MSG_USER + 1, 0, 0);
    ASSERT_TRUE(pump_until([] { return chosen != -1; }));
    EXPECT_EQ(chosen, 273);
    EXPECT_EQ(rlog.count(MSG_INITMENUPOPUP), 1);
    EXPECT_EQ(rlog.count(MSG_COMMAND), 0); // a returned choice posts nothing
    EXPECT_EQ(get_menu_state(pop, 273, 0) & MENU_CHECKED, (int)MENU_CHECKED); // the choice did not toggle it
    // Ends the playback in case the popup closed before the script was asked for its end.
    stop_playback();
    destroy_menu(pop);
}

TEST_F(WinTest, TimersRunWhilePopupIsOpenAndCanCloseIt) {
    win_rec *w = make_top("popup timer");
    drain_queue();
    rlog.got.clear();
    menu_rec *pop = create_popup_menu();
    append_menu(pop, MENU_STRING, 271, "&One");
    static int result;
    result = -1;
    rlog.handler = [w, pop](win_rec *win, unsigned msg, uintptr_t wp, intptr_t, intptr_t *) {
        if (win == w && msg == MSG_USER + 2) {
            // Set before tracking, which holds up this handler until the menu closes. The timer
            // message then reaches the same handler again, nested inside the tracking call.
            set_timer(w, 43, 40);
            result = track_popup_menu(pop, 0, 100, 100, w);
            return true;
        }
        if (win == w && msg == MSG_TIMER && wp == 43) {
            // Stopped at its first tick, so exactly one timer message is logged.
            kill_timer(w, 43);
            EXPECT_EQ(open_popup_menu(), pop);
            end_menu();
            return true;
        }
        return false;
    };
    post_message(w, MSG_USER + 2, 0, 0);
    ASSERT_TRUE(pump_until([] { return result != -1; }));
    // Closed without a choice, so the result is 0.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rlog.count(MSG_TIMER), 1);
    destroy_menu(pop);
}

// Each case builds a message by hand and offers it to the table. The modifiers must match exactly:
// Ctrl+O gives 101, but O alone and Ctrl+Shift+O give nothing, and neither does the release of a
// key. Alt combinations arrive as MSG_SYSKEYDOWN, so Alt+F4 is tested with that message.
TEST_F(WinTest, AcceleratorsTurnKeysIntoCommands) {
    win_rec *w = make_top("acc");
    drain_queue();
    rlog.got.clear();
    accel_rec *a = load_accelerators("DEMO");
    ASSERT_NE(a, nullptr);
    struct {
        unsigned msg;
        int vk;
        unsigned mods;
        int want; // command id, 0 none
    } cases[] = {
        {MSG_KEYDOWN, 'O', MOD_CONTROL, 101},
        {MSG_KEYDOWN, 'O', 0, 0},
        {MSG_KEYDOWN, 'O', MOD_CONTROL | MOD_SHIFT, 0},
        {MSG_KEYUP, 'O', MOD_CONTROL, 0},
        {MSG_SYSKEYDOWN, VKEY_F1 + 3, MOD_ALT, 102},
        {MSG_KEYDOWN, VKEY_F1, 0, 40096},
        {MSG_KEYDOWN, VKEY_LEFT, MOD_CONTROL | MOD_SHIFT, 300},
    };
    for (const auto &c : cases) {
        // Cleared for each case, so the count of one and back() speak of this case alone.
        rlog.got.clear();
        msg_rec m{};
        m.window = w;
        m.message = c.msg;
        m.wparam = (uintptr_t)c.vk;
        // The modifiers travel in the message itself, so no keys need to be held down for the
        // test.
        m.mods = c.mods;
        EXPECT_EQ(translate_accelerator(w, a, &m), c.want ? 1 : 0) << c.vk;
        if (c.want) {
            ASSERT_EQ(rlog.count(MSG_COMMAND), 1);
            // The low word is the command and the high word 1 marks an accelerator, where a menu
            // choice has 0.
            EXPECT_EQ(rlog.got.back().wp, make_wparam((unsigned)c.want, 1));
        }
    }
    // Refused because the command id is missing; the next text is refused for its unknown
    // modifier.
    EXPECT_EQ(accelerators_from_text("Ctrl+Q\n"), nullptr);
    EXPECT_EQ(accelerators_from_text("Hyper+Q 5\n"), nullptr);
    // In "Ctrl++" the second plus is the key itself. A key may also be given as a bare code, as
    // 222 is here with command 9.
    accel_rec *plus = accelerators_from_text("Ctrl++ 7\nF24 8\n222 9\n");
    ASSERT_NE(plus, nullptr);
    destroy_accelerators(plus);
    destroy_accelerators(a);
}

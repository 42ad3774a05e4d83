// Modeless boxes: owned tool windows placed at their saved corner only
// where they will be seen; the cascade for boxes reopened off-screen.
#include "dialog_fixture.h"

#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "model/calendar.h"
#include "schedfile/save.h"

// Drives modeless boxes through opening, moving and closing, and checks the corner pair that
// carries a box's place from one opening to the next. The first fixture's box shares test_box and
// test_box_pos with its procedure: open_at fills the pair, the procedure hands it to place_dialog
// on init and writes it on a move, and closing clears the pointer. The later fixture runs a second
// box through the kit functions, which reach its window, flag and corner through the pointers in a
// dlg_box_rec.
static win_rec *test_box;
static int32_t test_box_pos[2];

// A tool box the way every box is written: placed at its saved corner,
// its place saved when it moves, closed by its close box.
static intptr_t test_box_proc(win_rec *w, unsigned msg, uintptr_t, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        test_box = w;
        place_dialog(w, test_box_pos);
        return 1;
    // Stores the corner of the whole window, not of its client area, so the pair can go straight
    // back to place_dialog at the next opening.
    case MSG_MOVE: {
        rect_rec r;
        get_window_rect(w, &r);
        test_box_pos[0] = r.left;
        test_box_pos[1] = r.top;
        return 1;
    }
    case MSG_CLOSE:
        end_dialog(w, 0);
        test_box = nullptr;
        return 1;
    default:
        return 0;
    }
}

struct Toolbox : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        // These globals outlive a test; the cascade test leaves the count at 2, and its positions
        // depend on starting from 0.
        boxes_reopening = 0;
        offscreen_count = 0;
    }
    // The pair must be set before create_dialog, because the procedure reads it while handling
    // MSG_INITDIALOG. The returned rectangle is where the box really ended up, which may differ
    // from x, y.
    rect_rec open_at(int x, int y) {
        test_box_pos[0] = x;
        test_box_pos[1] = y;
        win_rec *b = create_dialog("GETSTR", main_hwnd, test_box_proc, 0);
        rect_rec r{};
        get_window_rect(b, &r);
        return r;
    }
    void close_box() {
        if (test_box) send_message(test_box, MSG_CLOSE, 0, 0);
        pump();
    }
};

TEST_F(Toolbox, IsAToolWindowOwnedByTheMainWindow) {
    open_at(0, 0);
    ASSERT_NE(test_box, nullptr);
    EXPECT_EQ(get_owner(test_box), main_hwnd);
    EXPECT_TRUE(get_ex_style(test_box) & XSTYLE_TOOLWINDOW);
    EXPECT_TRUE(is_visible(test_box));
    EXPECT_TRUE(is_enabled(main_hwnd)); // modeless: the main window stays usable
    close_box();
    EXPECT_EQ(test_box, nullptr);
}

TEST_F(Toolbox, ReopensWhereTheUserMovedIt) {
    open_at(0, 0);
    rect_rec cr;
    get_client_rect(test_box, &cr);
    move_window(test_box, 120, 90, cr.right, cr.bottom, 1); // the user drags it
    EXPECT_EQ(test_box_pos[0], 120);
    EXPECT_EQ(test_box_pos[1], 90);
    close_box();
    rect_rec r = open_at(test_box_pos[0], test_box_pos[1]);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 90);
    close_box();
}

TEST_F(Toolbox, PlaceDialogMovesOnlyWhenCornerAndCentreAreOnAMonitor) {
    open_at(0, 0);
    rect_rec r;
    get_window_rect(test_box, &r);
    // Used for the last case: the corner at 800 - w/4 is still on the screen, but the centre lies
    // at 800 + w/4. With w = 200 that is 750 and 850.
    int w = r.right - r.left;
    struct {
        const char *name;
        int x, y, moved;
    } cases[] = {
        {"never placed", 0, 0, 0},
        {"on the screen", 100, 120, 1},
        {"monitor gone", -3000, -3000, 0},
        {"centre off the right edge", 800 - w / 4, 50, 0},
    };
    for (auto &c : cases) {
        // A pair of its own, since moving the box makes its procedure write test_box_pos; this one
        // changes only if place_dialog itself writes it.
        int32_t pos[2] = {c.x, c.y};
        rect_rec before;
        get_window_rect(test_box, &before);
        EXPECT_EQ(place_dialog(test_box, pos), c.moved) << c.name;
        get_window_rect(test_box, &r);
        if (c.moved) {
            EXPECT_EQ(r.left, c.x) << c.name;
            EXPECT_EQ(r.top, c.y) << c.name;
        } else {
            EXPECT_EQ(r.left, before.left) << c.name;
        }
        EXPECT_EQ(pos[0], c.x) << c.name; // the pair is kept outside the reopening
    }
    close_box();
}

TEST_F(Toolbox, BoxesReopenedOffScreenCascadeFrom500) {
    boxes_reopening = 1;
    rect_rec r = open_at(-4000, 3000);
    // While reopening, the substitute corner also replaces the saved one. The second box lands 20
    // further on each axis, at 520.
    EXPECT_EQ(test_box_pos[0], 500);
    EXPECT_EQ(r.left, 500);
    EXPECT_EQ(r.top, 500);
    close_box();
    r = open_at(-4000, 3000);
    EXPECT_EQ(r.left, 520);
    EXPECT_EQ(r.top, 520);
    EXPECT_EQ(offscreen_count, 2);
    close_box();
    // Opened later by the user at an off-screen place: left where the template puts it.
    boxes_reopening = 0;
    r = open_at(-4000, 3000);
    // The template's own position is not fixed here, so the check only rules out the saved -4000.
    EXPECT_GT(r.left, -1000);
    EXPECT_EQ(test_box_pos[0], -4000);
    EXPECT_EQ(offscreen_count, 2);
    close_box();
}

TEST(RefreshAll, GuardsHoldEveryRefreshAndArrowHeldIsWrittenEachTime) {
    struct {
        unsigned char *guard;
        const char *name;
    } guards[] = {{&refresh_hold, "hold"}, {&scroll_tracking, "scroll"}, {&sel_state, "selection"}};
    // Set before the first pass, to show that the flag is cleared even when the refresh itself is
    // held back.
    arrow_held = 1;
    for (auto &g : guards) {
        *g.guard = 1;
        EXPECT_EQ(refresh_all_views(), 0) << g.name;
        EXPECT_EQ(arrow_held, 0) << g.name; // no arrow key is down
        *g.guard = 0;
    }
    arrow_step = 1;
    EXPECT_EQ(refresh_all_views(), 0);
    EXPECT_EQ(arrow_held, 0);
    // No fixture restores these globals, so each guard is put back to 0 by hand; one left set
    // would hold refreshes in later tests.
    arrow_step = 0;
}

// ---- The kit: opener, closer and the shared messages ----------------------------------

static win_rec *kit_window;
static uint8_t kit_open_flag;
static int32_t kit_pos[2];
static int kit_inits;
// Declared ahead because kit_box points to the procedure and the procedure passes kit_box on.
static intptr_t kit_proc(win_rec *w, unsigned msg, uintptr_t, intptr_t);
static const dlg_box_rec kit_box = {"GETSTR", nullptr, &kit_window, &kit_open_flag, kit_pos, kit_proc, 1, 0};

static intptr_t kit_proc(win_rec *w, unsigned msg, uintptr_t, intptr_t) {
    // The kit sees each message first. MSG_INITDIALOG reaches the counter only because
    // toolbox_message returns 0 for it.
    if (toolbox_message(&kit_box, w, msg)) return 1;
    if (msg == MSG_INITDIALOG) kit_inits++;
    return 0;
}

struct ToolboxKit : Toolbox {
    void SetUp() override {
        Toolbox::SetUp();
        kit_window = nullptr;
        kit_open_flag = 0;
        kit_pos[0] = kit_pos[1] = 0;
        kit_inits = 0;
        tutorial_panel = nullptr;
    }
    void TearDown() override {
        // Cleared before closing, as toolbox_close refuses while a tutorial panel is set and the
        // box would stay open into the next test.
        tutorial_panel = nullptr;
        if (kit_window) toolbox_close(&kit_box);
        Toolbox::TearDown();
    }
};

TEST_F(ToolboxKit, OpeningAnOpenBoxOnlyFocusesItAndMovesAreSaved) {
    kit_pos[0] = 140, kit_pos[1] = 120;
    EXPECT_EQ(toolbox_open(&kit_box), 1);
    ASSERT_NE(kit_window, nullptr);
    EXPECT_EQ(kit_open_flag, 1);
    rect_rec r;
    get_window_rect(kit_window, &r);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 120);
    // Kept because kit_window becomes null on closing, and the old handle is needed to check that
    // the window is really gone.
    win_rec *first = kit_window;
    EXPECT_EQ(toolbox_open(&kit_box), 0); // focused, not made again
    EXPECT_EQ(kit_window, first);
    EXPECT_EQ(kit_inits, 1);

    rect_rec cr;
    get_client_rect(kit_window, &cr);
    move_window(kit_window, 60, 70, cr.right, cr.bottom, 1);
    pump();
    EXPECT_EQ(kit_pos[0], 60);
    EXPECT_EQ(kit_pos[1], 70);

    send_message(kit_window, MSG_CLOSE, 0, 0); // the close box
    pump();
    EXPECT_EQ(kit_window, nullptr);
    EXPECT_EQ(kit_open_flag, 0);
    EXPECT_FALSE(is_window(first));
}

// While the tutorial's panel is up (any window stands for it here).
TEST_F(ToolboxKit, ClosingIsRefusedWhileATutorialPlays) {
    ASSERT_EQ(toolbox_open(&kit_box), 1);
    tutorial_panel = main_hwnd;
    EXPECT_EQ(toolbox_close(&kit_box), 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "You cannot close toolboxes while a help tutorial is running.");
    EXPECT_NE(kit_window, nullptr);
    EXPECT_EQ(kit_open_flag, 1);
    tutorial_panel = nullptr;
    EXPECT_EQ(toolbox_close(&kit_box), 1);
    EXPECT_EQ(kit_window, nullptr);
}

TEST_F(ToolboxKit, ABeginnerRefusedByTheGateGetsNoBoxFlagOrPlace) {
    // Points at the same window, flag and corner as kit_box, so TearDown would also close a box
    // opened through this record.
    static const dlg_box_rec gated = {"GETSTR", "Alter ego box", &kit_window, &kit_open_flag,
                                      kit_pos,  kit_proc,        0,           0};
    uint8_t level = settings.skill_level;
    int year = sched_year;
    settings.skill_level = 2;
    sched_year = 2025;
    kit_pos[0] = 140, kit_pos[1] = 120;
    // Arranged before toolbox_open, which does not return until the modal refusal dialog has been
    // closed.
    while_up([] {
        if (win_rec *d = active_modal_dialog()) send_message(d, MSG_CLOSE, 0, 0); // "SKILIM" closed
    });
    EXPECT_EQ(toolbox_open(&gated), 0);
    settings.skill_level = level;
    sched_year = year;
    EXPECT_EQ(kit_window, nullptr);
    EXPECT_EQ(kit_open_flag, 0);
    EXPECT_EQ(kit_pos[0], 140);
    EXPECT_EQ(kit_inits, 0);
}

// The shell's own rules, each on the running main window: the dispatcher's
// ranges and toggles, the tracked timer, the status line, the File menu's
// recent files and tool boxes that follow the main window.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/rule_engine.h"
#include "model/undo.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "running_fixture.h"
#include "schedfile/header.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "shell/menus.h"
#include "model/paths.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/status_line.h"
#include "shell/timers.h"
#include "shell/toolbox_mgr.h"
#include "views/draw.h"
#include "views/toolbar.h"
#include "web/hosted.h"

namespace {

// Drives the running program from outside, with do_command for commands and MSG_INITMENUPOPUP sent
// to main_hwnd for a menu about to open, then reads the globals and menu items that result.
// RunningProgram starts the program before each test body and ends it afterwards, so main_hwnd
// exists throughout. Settings, view flags and message queues are globals shared with the program,
// so tests set the values they depend on and often put them back. A menu test builds a schedule,
// calls set_document_menu to choose the bar, and only then opens a menu, since items are brought
// up to date at opening.
class ShellParts : public RunningProgram {};

TEST_F(ShellParts, MoveAfterEntryToggles) {
    settings.move_after_entry = 0;
    do_command(CMD_MOVE_DOWN, 0);
    EXPECT_EQ(settings.move_after_entry, 2);
    do_command(CMD_MOVE_DOWN, 0);
    EXPECT_EQ(settings.move_after_entry, 0);
    // Down is switched on again first, so that Right arrives while the setting is 2. Another
    // direction replaces the stored one instead of clearing it: 0, 2, then 1.
    do_command(CMD_MOVE_DOWN, 0);
    do_command(CMD_MOVE_RIGHT, 0);
    EXPECT_EQ(settings.move_after_entry, 1);
}

// The markers' two commands share one setting: each sets its own value or
// switches it off; the transposed view keeps its own byte.
TEST_F(ShellParts, HiliteAndCrossCoverMarkers) {
    // No page is shown: no by-service layout an earlier test showed counts.
    transposed_view = 0;
    settings.hl_match = 0;
    do_command(CMD_HILITE, 0);
    EXPECT_EQ(settings.hl_match, 1);
    do_command(CMD_HILITE, 0);
    EXPECT_EQ(settings.hl_match, 0);
    settings.xcov_markers = 0;
    do_command(CMD_XCOV_MARKERS, 0);
    EXPECT_EQ(settings.xcov_markers, 1);
    // Sent while the first kind is on: the value goes straight from 1 to 2 without passing through
    // 0, and back to 1 on the next command.
    do_command(CMD_XCOV_MARKERS2, 0);
    EXPECT_EQ(settings.xcov_markers, 2);
    do_command(CMD_XCOV_MARKERS, 0);
    EXPECT_EQ(settings.xcov_markers, 1);
    do_command(CMD_XCOV_MARKERS, 0);
    EXPECT_EQ(settings.xcov_markers, 0);
    // The same command now writes xcov_markers_t; xcov_markers must keep the 0 it was left with
    // above.
    transposed_view = 1;
    settings.xcov_markers_t = 0;
    do_command(CMD_XCOV_MARKERS, 0);
    EXPECT_EQ(settings.xcov_markers_t, 1);
    EXPECT_EQ(settings.xcov_markers, 0);
    transposed_view = 0;
}

TEST_F(ShellParts, PopupChoicesAreStoredAndTheDrawingTargetReleased) {
    // The depth is compared with its value at the start, not with 0: what counts is that each
    // do_command leaves as many drawing targets open as it found.
    int depth = draw_depth;
    do_command(CMD_POPUP_FIRST, 0);
    EXPECT_EQ(popup_choice, 0);
    // While popup_capture is set, a command id is turned into a choice instead of being carried
    // out, so show_toolbar must still be 1 afterwards.
    popup_capture = 1;
    settings.show_toolbar = 1;
    do_command(CMD_TOOLBAR, 0); // even a menu command only stores a choice
    popup_capture = 0;
    // The choice is one byte holding the id less 15, so the expected value is cut to a byte as
    // well.
    EXPECT_EQ(popup_choice, (unsigned char)(CMD_TOOLBAR - 15));
    EXPECT_EQ(settings.show_toolbar, 1);
    EXPECT_EQ(draw_depth, depth);
}

TEST_F(ShellParts, BlockPageIdsGoToTheNthBlockPage) {
    fx::block_schedule(2025);
    page_rec *pages[15];
    // Each page gets a skill of its own, so the fifteen block pages all belong to different staff
    // types.
    for (int i = 0; i < 15; i++) {
        char name[16];
        snprintf(name, sizeof name, "P%d", i + 1);
        pages[i] = fx::page(PAGE_BLOCK, name, fx::skill(name)->id);
    }
    // Id 215 stands for the fifteenth block page, pages[14], so 216 would need a sixteenth.
    do_command(215, 0);
    EXPECT_EQ(cpg, pages[14]);
    do_command(216, 0); // no sixteenth page: nothing happens
    EXPECT_EQ(cpg, pages[14]);
}

TEST_F(ShellParts, TrackedTimerLeavesTheSurvivorsRunning) {
    EXPECT_TRUE(timer_start(47, 5000));
    EXPECT_TRUE(timer_start(15, 800));
    EXPECT_TRUE(timer_running(main_hwnd, 47)) << "47 is never stopped by a later start";
    // The later start takes over tracked_timer, although 47 goes on running beside it.
    EXPECT_EQ(tracked_timer, 15);
    EXPECT_TRUE(timer_start(20, 100));
    EXPECT_FALSE(timer_running(main_hwnd, 15)) << "starting a deferred action stops the pending one";
    timer_stop();
    EXPECT_FALSE(timer_running(main_hwnd, 20));
    // Timer 47 outlives later starts, so it is killed by its own id rather than left on the main
    // window.
    kill_timer(main_hwnd, 47);
}

TEST_F(ShellParts, StatusMessagesQueueOneBehindTheOther) {
    status_message("first", 100, 0);
    status_message("second", 100, 0);
    status_message("third", 100, 0);
    EXPECT_STREQ(status_text, "first");
    EXPECT_STREQ(status_queued, "third") << "a newer waiting message replaces the older";
    // Ticks are given by hand, so no real time passes. The limit of 100 makes a message that never
    // fades fail the test instead of hanging it.
    int ticks = 0;
    while (status_text && strcmp(status_text, "first") == 0 && ticks < 100) status_tick(), ticks++;
    EXPECT_EQ(ticks, 2 + 25) << "count 100 shows 2 ticks, then 25 ticks of fading";
    // The tick that ends the fading also moves the waiting message up: after tick 27 the old text
    // is in status_last and "third" is already showing.
    EXPECT_STREQ(status_last, "first");
    EXPECT_STREQ(status_text, "third");
}

// The line is a rounded box right of the toolbar strip, in its colours,
// gone again when the message has faded.
TEST_F(ShellParts, StatusLineDrawsItsBoxBesideTheStrip) {
    pump(); // shown, sized and painted
    // A strip 30 high and 100 wide is set by hand after the pump. The box then begins at x = 110,
    // so 114 lies inside it, 105 lies in the gap, and y = 18 is within the strip's height.
    toolbar_h = 30;
    tb_right = 100;
    status_message("Saved", 1000, 0);
    dc_rec *dc = dc_get_window(main_hwnd);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc_get_pixel(dc, 114, 18), code_color(70)) << "the box, 10 pixels right of the strip";
    EXPECT_EQ(dc_get_pixel(dc, 105, 18), code_color(16)) << "the gap before it";
    dc_release_window(dc);
    while (status_text) status_tick();
    // Fetched afresh once status_text is null, which is when the fading has run to its end.
    dc = dc_get_window(main_hwnd);
    EXPECT_EQ(dc_get_pixel(dc, 114, 18), code_color(16)) << "faded into the background";
    dc_release_window(dc);
    toolbar_h = 0;
    tb_right = 0;
}

TEST_F(ShellParts, AStatusMessageTooWideEndsAtABlankCommaOrPeriod) {
    // text_width measures on the current drawing target, so one is opened for the measuring and
    // closed by draw_end.
    draw_begin(nullptr);
    const char *text = "Saved the schedule, and its backup.";
    char out[80];
    EXPECT_EQ(status_cut_text(text, 10000, out, sizeof out), 0);
    EXPECT_STREQ(out, text);
    // Room for exactly the first 18 characters and the dots, with one pixel to spare. The cut
    // falls at the comma, which is itself dropped; the result 1 tells that the text was shortened.
    int room = text_width("Saved the schedule", 18) + text_width("...", 3) + 1;
    EXPECT_EQ(status_cut_text(text, room, out, sizeof out), 1);
    EXPECT_STREQ(out, "Saved the schedule...");
    // Now "schedule" no longer fits, so the cut goes back to the blank after "the" and no word is
    // split.
    room = text_width("Saved the", 9) + text_width("...", 3) + 1;
    status_cut_text(text, room, out, sizeof out);
    EXPECT_STREQ(out, "Saved the...");
    draw_end();
}

TEST_F(ShellParts, UpdateAgeTexts) {
    // The cases cover the forms of the text: 10800 seconds are whole hours, 4800 give 1:20, 3900
    // give 1:05 with its zero, 90 round down to one minute, and 172805 drop the odd 5 seconds of
    // two days.
    struct {
        long seconds;
        const char *note;
    } cases[] = {
        {3 * 3600, "Unsaved changes from 3 hours ago"},   {3600 + 20 * 60, "Unsaved changes from 1:20 ago"},
        {3600 + 5 * 60, "Unsaved changes from 1:05 ago"}, {90, "Unsaved changes from a minute ago"},
        {10 * 60, "Unsaved changes from 10 minutes ago"}, {2 * 86400 + 5, "Unsaved changes from 2 days ago"}};
    for (auto &c : cases) {
        // age_note rewrites the buffer in place, putting the age where the name after "from"
        // stood, so each case needs a new copy.
        char note[80] = "Unsaved changes from Ann";
        EXPECT_TRUE(age_note(note, sizeof note, c.seconds));
        EXPECT_STREQ(note, c.note) << c.seconds;
    }
}

TEST_F(ShellParts, RecentFilesEndWithBackupAndExit) {
    // Every slot is filled, so the menu shows its longest list.
    for (int i = 0; i < MAX_RECENT; i++) snprintf(recent_fns[i], RECENT_PATH, "/s/f%02d.sch", i);
    menu_rec *file = get_sub_menu(get_menu(main_hwnd), 0);
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)file, 0);
    int n = get_menu_item_count(file);
    char text[300];
    std::string hot;
    for (int i = 0; i < MAX_RECENT; i++) {
        get_menu_string(file, CMD_RECENT_FIRST + i, text, sizeof text, MENU_BYCOMMAND);
        // The second character of each item is its hot key. The twelve entries count 1 to 9 and
        // then begin again at 1, so the tenth shares its key with the first.
        hot += text[1];
    }
    EXPECT_EQ(hot, "123456789123");
    get_menu_string(file, (unsigned)(n - 3), text, sizeof text, MENU_BYPOSITION);
    EXPECT_STREQ(text, "     Open from &Backup folder..");
    EXPECT_EQ(get_menu_item_id(file, n - 1), (int)CMD_EXIT);
    EXPECT_EQ(get_menu_state(file, CMD_SAVE, MENU_BYCOMMAND) & MENU_GRAYED, MENU_GRAYED)
        << "no page: no Save";
    // Emptied so that these made-up paths do not stay in the shared list.
    for (auto &r : recent_fns) r[0] = 0;
}

TEST_F(ShellParts, CallScheduleMenusCountFromTheViewMenu) {
    fx::call_schedule(2025);
    fx::page(PAGE_CALL, "Calls");
    set_document_menu();
    EXPECT_EQ(get_menu(main_hwnd), call_menu);
    settings.show_toolbar = 1;
    // View is at position 2 here but at 3 on a block schedule's bar, so the position sent with the
    // message means a different menu for each kind of schedule.
    menu_rec *view = get_sub_menu(call_menu, 2);
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)view, 2);
    EXPECT_EQ(get_menu_state(view, CMD_TOOLBAR, MENU_BYCOMMAND) & MENU_CHECKED, MENU_CHECKED)
        << "position 2 of a call schedule's bar is the View menu";
    fx::small_block(2025);
    // The bar is chosen by this call, so it has to be made again after the schedule has changed
    // its kind.
    set_document_menu();
    EXPECT_EQ(get_menu(main_hwnd), block_menu);
}

// Block schedules get the staff-move popups before "Re&move"; each lists
// the block pages of the other staff types.
TEST_F(ShellParts, MovePopupsListTheOtherStaffTypesPages) {
    fx::block_schedule(2025);
    page_rec *res = fx::page(PAGE_BLOCK, "Residents", fx::skill("Residents")->id);
    page_rec *fel = fx::page(PAGE_BLOCK, "Fellows", fx::skill("Fellows")->id);
    page_rec *stu = fx::page(PAGE_BLOCK, "Students", fx::skill("Students")->id);
    set_cur_page(res);
    set_document_menu();
    int today = today_day_number();
    sch_hdr.cvtd = today - 10; // a conversion ten days ago: moving whole classes is in season
    menu_rec *edit = get_sub_menu(block_menu, 1);
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)edit, 1);
    ASSERT_NE(move_to_menu, nullptr);
    ASSERT_NE(move_all_menu, nullptr);
    // Counted after the first opening, with both popups already in; the later openings are
    // measured against it.
    int count = get_menu_item_count(edit);
    int at = -1;
    for (int i = 0; i < count; i++)
        if (get_menu_item_id(edit, i) == (int)CMD_REMOVE) at = i;
    // Both popups stand before Remove, so it must be at position 2 or later for the two lookups
    // below to be valid.
    ASSERT_GE(at, 2);
    EXPECT_EQ(get_sub_menu(edit, at - 1), move_all_menu);
    EXPECT_EQ(get_sub_menu(edit, at - 2), move_to_menu);
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)edit, 1);
    EXPECT_EQ(get_menu_item_count(edit), count) << "made once, not again at each opening";

    // The shown page is the Residents page, so its own type is left out and two of the three
    // remain. Items keep the order of the pages, and an id is 310 plus the staff type; the
    // whole-class popup uses 410 plus the type.
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)move_to_menu, at - 2);
    ASSERT_EQ(get_menu_item_count(move_to_menu), 2);
    EXPECT_EQ(get_menu_item_id(move_to_menu, 0), 310 + fel->staff_type);
    EXPECT_EQ(get_menu_item_id(move_to_menu, 1), 310 + stu->staff_type);
    char text[40];
    get_menu_string(move_to_menu, 0, text, sizeof text, MENU_BYPOSITION);
    EXPECT_STREQ(text, "Fellows");
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)move_all_menu, at - 1);
    EXPECT_EQ(get_menu_item_id(move_all_menu, 1), 410 + stu->staff_type);

    // today comes from the real clock, so this part runs only from August to December.
    if (month_of_day(today) > 7) {
        // After July, sixty days past the conversion, the season is over.
        sch_hdr.cvtd = today - 61;
        // Opening the menu is what ends the season: it takes the whole-class popup out, which
        // leaves one item fewer, and clears cvtd.
        send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)edit, 1);
        EXPECT_EQ(move_all_menu, nullptr);
        EXPECT_EQ(sch_hdr.cvtd, 0);
        EXPECT_EQ(get_menu_item_count(edit), count - 1);
    }
}

// Items only some views offer come and go as the menu opens.
TEST_F(ShellParts, ViewAndOptionItemsOfSomeViewsOnly) {
    fx::block_schedule(2025);
    page_rec *res = fx::page(PAGE_BLOCK, "Residents", fx::skill("Residents")->id);
    set_cur_page(res);
    set_document_menu();
    menu_rec *view = get_sub_menu(block_menu, 3), *options = get_sub_menu(block_menu, 4);
    // get_menu_state gives a negative value for an item that is not in the menu, so 0 or more
    // means present, whether checked, greyed or plain.
    auto has = [](menu_rec *m, unsigned id) { return get_menu_state(m, id, MENU_BYCOMMAND) >= 0; };
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)view, 3);
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)options, 4);
    EXPECT_FALSE(has(view, CMD_SPLIT_SW_DZ)) << "only when the rows are services";
    EXPECT_FALSE(has(view, CMD_SPOUSE_PROBLEMS)) << "only on call and shift pages";
    EXPECT_FALSE(has(options, CMD_USE_ABBREVS));
    EXPECT_FALSE(has(options, CMD_FLAG_OFF_SERVICE));
    // Set by hand in place of showing a by-service view; the option is switched on too, so that
    // the new item must come with its check mark.
    svc_rows = 1;
    settings.split_sw_dz = 1;
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)view, 3);
    ASSERT_TRUE(has(view, CMD_SPLIT_SW_DZ));
    EXPECT_EQ(get_menu_state(view, CMD_SPLIT_SW_DZ, MENU_BYCOMMAND) & MENU_CHECKED, (int)MENU_CHECKED);
    // If neither item were found the check would still fail, since -1 + 1 is 0 and not -1.
    int at = -1, xcov = -1;
    for (int i = 0; i < get_menu_item_count(view); i++) {
        if (get_menu_item_id(view, i) == (int)CMD_SPLIT_SW_DZ) at = i;
        if (get_menu_item_id(view, i) == (int)CMD_XCOV_MARKERS) xcov = i;
    }
    EXPECT_EQ(at + 1, xcov) << "just before the cross-cover markers";
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)view, 3);
    int count = 0;
    for (int i = 0; i < get_menu_item_count(view); i++) count += get_menu_item_id(view, i) == (int)CMD_SPLIT_SW_DZ;
    EXPECT_EQ(count, 1) << "never twice";
    svc_rows = 0;
    settings.split_sw_dz = 0;

    menu_rec *help = get_sub_menu(block_menu, 7);
    // Set only while the menu opens, since the item is taken out at that moment and the flag would
    // change other behaviour.
    hosted_app = 1;
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)help, 7);
    hosted_app = 0;
    EXPECT_FALSE(has(help, CMD_UPDATE)) << "the hosted edition is updated by its host";
}

// A clock that says mid-August 2025 (times in UTC).
static int64_t august_2025() {
    return 1755259200; // 2025-08-15 12:00
}
// Local time is UTC here, so the date does not depend on the time zone of the machine.
static int utc_local(int64_t t, plat_tm *out) {
    utc_time(t, out);
    return 1;
}
static int no_bias() {
    return 0;
}
static int utc_name(int, char *buf, int size) {
    return snprintf(buf, (size_t)size, "UTC");
}

// "Convert to" comes once next year's schedule may be made.
TEST_F(ShellParts, ConvertItemOnceNextYearMayBeMade) {
    // Static, because the program is given its address and reads the clock through it. no_bias
    // fills both bias entries.
    static const clock_source august = {august_2025, utc_local, no_bias, no_bias, utc_name};
    set_clock_source(&august);
    menu_rec *file = nullptr;
    // file is captured by reference, so each call opens the menu of the case at hand. "none"
    // stands for an item that is absent, which keeps it apart from one with an empty text.
    auto convert_text = [&]() {
        send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)file, 0);
        char text[48] = "";
        if (get_menu_state(file, CMD_CONVERT, MENU_BYCOMMAND) < 0) return std::string("none");
        get_menu_string(file, CMD_CONVERT, text, sizeof text, MENU_BYCOMMAND);
        return std::string(text);
    };
    // last is used by the call schedules only. With the clock in August 2025, a call schedule
    // ending in 2025 may go on to 2026, while one already reaching 2026 has to wait.
    struct {
        int block, year, last;
        const char *text;
    } cases[] = {
        {1, 2025, 0, "none"},                      // this year's block schedule in August: too early
        {1, 2024, 0, "&Convert to 2025-2026 ..."}, // last year's
        {0, 2025, 2025, "&Convert to 2026 ..."},
        {0, 2025, 2026, "none"}, // two years ahead before December
    };
    for (const auto &c : cases) {
        if (c.block)
            fx::block_schedule(c.year);
        else
            fx::call_schedule(c.year);
        if (!c.block) last_year = c.last;
        set_cur_page(fx::page(c.block ? PAGE_BLOCK : PAGE_CALL, "P", c.block ? fx::skill("R")->id : 0));
        set_document_menu();
        // Fetched again for each case, since block and call schedules have different bars.
        file = get_sub_menu(get_menu(main_hwnd), 0);
        EXPECT_EQ(convert_text(), c.text) << c.year << " " << c.last;
    }
    // The August clock must not stay in place for later tests.
    set_clock_source(nullptr);
}

// Undo and Redo are there to use while their stacks hold steps.
TEST_F(ShellParts, UndoAndRedoFollowTheirStacks) {
    fx::block_schedule(2025);
    set_cur_page(fx::page(PAGE_BLOCK, "Residents", fx::skill("Residents")->id));
    set_document_menu();
    menu_rec *edit = get_sub_menu(block_menu, 1);
    auto grey = [&](unsigned id) { return (get_menu_state(edit, id, MENU_BYCOMMAND) & MENU_GRAYED) != 0; };
    undo_top = redo_top = 0;
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)edit, 1);
    EXPECT_TRUE(grey(CMD_UNDO));
    EXPECT_TRUE(grey(CMD_REDO));
    // Only the count is raised, with no step behind it: the menu looks at the tops of the stacks
    // alone. It goes back to 0 below so that nothing tries to redo a step that is not there.
    redo_top = 1;
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)edit, 1);
    EXPECT_TRUE(grey(CMD_UNDO));
    EXPECT_FALSE(grey(CMD_REDO));
    redo_top = 0;
}

// The Schedule menu's page items are greyed only when their page neither
// exists nor can be made.
TEST_F(ShellParts, SchedulePageItemsNeedAPageOrWhatMakesOne) {
    fx::block_schedule(2025);
    page_rec *res = fx::page(PAGE_BLOCK, "Residents", fx::skill("Residents")->id);
    set_cur_page(res);
    set_document_menu();
    menu_rec *sched = get_sub_menu(block_menu, 2);
    auto grey = [&](unsigned id) { return (get_menu_state(sched, id, MENU_BYCOMMAND) & MENU_GRAYED) != 0; };
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)sched, 2);
    EXPECT_TRUE(grey(CMD_CALL_PAGE));
    EXPECT_TRUE(grey(CMD_SHIFT_PAGE));
    // No call page is made, only a service of the call kind. The item comes alive at the next
    // opening, while the shift item stays grey for want of a shift service.
    fx::service("Night call")->kind_field = SVC_CALL;
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)sched, 2);
    EXPECT_FALSE(grey(CMD_CALL_PAGE)) << "a call service can make the call page";
    EXPECT_TRUE(grey(CMD_SHIFT_PAGE));
}

TEST_F(ShellParts, ToolBoxesFollowAPureMoveOfTheMainWindow) {
    settings.xcover_pos[0] = 100;
    settings.xcover_pos[1] = 50;
    rect_rec r;
    get_window_rect(main_hwnd, &r);
    move_tool_boxes(30, 0);
    EXPECT_EQ(settings.xcover_pos[0], 130);
    EXPECT_EQ(settings.xcover_pos[1], 50);
    // This box was never placed by the test, so it started from its default, and that default must
    // have moved by the same 30.
    EXPECT_EQ(settings.infobox_pos[0] - 30, settings_defaults.infobox_pos[0]);
}

// Improve case... asks first, showing what it does to the page's rows, and
// changes nothing on No; pattern fill and the rule-cache reset each act on
// what their page asks for.
TEST_F(ShellParts, ImproveCasePatternFillAndTheRuleCache) {
    fx::block_schedule(2025);
    skill_rec *res = fx::skill("Residents");
    fx::show(fx::page(PAGE_BLOCK, "Residents", res->id));
    staff_rec *anna = fx::person("ANNA LEE", res->id);
    msgbox_clear();
    // The answer is queued before the command, because the question is asked and answered inside
    // do_command.
    msgbox_push_answer(ID_NO);
    do_command(CMD_IMPROVE_CASE, 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "Change case on names to use more lower-case?\re.g. ANNA LEE  ->  Anna Lee     (No undo)");
    EXPECT_STREQ(anna->name, "ANNA LEE");
    msgbox_push_answer(ID_YES);
    do_command(CMD_IMPROVE_CASE, 0);
    EXPECT_STREQ(anna->name, "Anna Lee");

    // Both start at 0, so that the one command shows by the page alone which of the two settings
    // it switches.
    settings.autofill_block = settings.autofill_on = 0;
    do_command(CMD_AUTOFILL, 0);
    EXPECT_EQ(settings.autofill_block, 1) << "a block page switches the block autofill";
    EXPECT_EQ(settings.autofill_on, 0);

    fx::call_set c = fx::small_call(2025);
    fx::show(c.calls);
    do_command(CMD_AUTOFILL, 0);
    EXPECT_EQ(settings.autofill_on, 1) << "a call page switches its pattern fill";
    do_command(CMD_AUTOFILL, 0);
    EXPECT_EQ(settings.autofill_on, 0);
    // The reset is one step of a shared counter, so it is compared with the value before and not
    // with a fixed number.
    int gen = rule_cache_gen;
    do_command(CMD_CLEAR_RULE_CACHE, 0);
    EXPECT_EQ(rule_cache_gen, gen + 1) << "every person's cached results are out of date";
}

} // namespace

// The dialog control helpers on a real box.
#include "dialog_fixture.h"

#include <QLineEdit>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/rule_writer_state.h"
#include "model/sel_list.h"
#include "model/times.h"
#include "panels/dialog_fills.h"
#include "platform/control.h"
#include "rules/node_listbox.h"
#include "shell/dialog_helpers.h"

// Runs the dialog control helpers against a real MAAD box and reads the results back from its
// controls, or from the hot spot records the helpers make. Tests that need a control of a
// particular kind create it in the box under an id of their own. Several helpers take part of
// their input from globals such as spin_wrap, list_skip_marker, list_type_filter and sel_count, so
// a test sets the global, calls the helper and then puts the global back. The time formatter and
// the edit hook need no box and run as plain tests.
struct Helpers : DialogTest {
    win_rec *box = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        box = create_dialog("MAAD", main_hwnd, nullptr, 0);
        ASSERT_NE(box, nullptr);
    }
    void TearDown() override {
        // A fatal failure in SetUp skips the test body but still runs TearDown, so the box may not
        // exist here. It goes before the base fixture is torn down, the reverse of the order it
        // was made in.
        if (is_window(box)) end_dialog(box, 0);
        DialogTest::TearDown();
    }
};

// Slots are quarter hours from midnight: 50 is 12 hours and 2 quarters, so 12:30. A slot past the
// day's 96 wraps, so 96 + 30 reads the same as 30. Styles 1 and 2 leave out the minutes on a full
// hour, and the words for prefix 1 depend on the style: "- " in style 3, "To " in style 0.
TEST(TimeOfDay, Styles) {
    struct {
        int slot, prefix, style;
        const char *want;
    } cases[] = {
        {0, 0, 4, "00:00"},        {0, 0, 1, "12a"},         {0, 0, 0, "12:00 am"}, {50, 0, 1, "12:30p"},
        {50, 0, 0, "12:30 pm"},    {30, 0, 4, "07:30"},      {28, 0, 2, "7a"},      {30, 1, 3, "- 7:30a"},
        {95, 1, 0, "To 11:45 pm"}, {96 + 30, 0, 4, "07:30"},
    };
    for (auto &c : cases) {
        char out[24];
        int n = format_time_of_day(c.slot, out, c.prefix, c.style, 0);
        EXPECT_STREQ(out, c.want) << c.slot << " style " << c.style;
        // The return value is the length of the text without its terminating zero.
        EXPECT_EQ(n, (int)strlen(c.want));
    }
}

TEST_F(Helpers, TextIsWrittenOnlyWhenItDiffers) {
    win_rec *check = get_item(box, 1459);
    // The box comes up with this very text on the item, so nothing is written and the result is 0.
    EXPECT_EQ(set_text_if_changed(check, "Don't check out"), 0);
    EXPECT_EQ(set_text_if_changed(check, "Check out"), 1);
    win_rec *blank = get_item(box, 1414);
    EXPECT_EQ(set_text_if_changed(blank, nullptr), 1); // a null text always writes the empty text
    EXPECT_EQ(set_text_if_changed(nullptr, "x"), 0);
}

// The range is 0 to 95. When wrapping, 95 + 1 gives 0 and 0 - 1 gives 95, both reported as
// changes; when clamping, the value stays at the limit and the result is 0. A step inside the
// range, 10 + 5, is simply taken.
TEST_F(Helpers, SpinClampsOrWraps) {
    struct {
        unsigned char wrap;
        int start, step, want, changed;
    } cases[] = {{0, 95, 1, 95, 0}, {1, 95, 1, 0, 1}, {0, 0, -1, 0, 0}, {1, 0, -1, 95, 1}, {0, 10, 5, 15, 1}};
    for (auto &c : cases) {
        spin_wrap = c.wrap;
        int v = c.start;
        EXPECT_EQ(spin_item_value(nullptr, &v, c.step, 0, 0, 95, nullptr), c.changed);
        EXPECT_EQ(v, c.want);
    }
    // The flag is global and outlives the fixture, so it goes back to clamping for the tests that
    // follow.
    spin_wrap = 0;
}

TEST_F(Helpers, FillComboLeavesOutTheSkipMarkerAndAddsRecordsWithTheirIds) {
    static const char blank[] = "-- blank --";
    const char *texts[] = {"-- Select --", blank, "Other", nullptr};
    // The marker and the entry in texts are the same pointer, so the test holds whether they are
    // compared by address or by content.
    list_skip_marker = blank;
    new_obj(OBJ_SITE, "North");
    int south = new_obj(OBJ_SITE, "South");
    win_rec *c = fill_combo(box, 1414, texts, site_list);
    // Cleared before the first ASSERT, since a failing ASSERT returns from the test and would
    // leave the marker set.
    list_skip_marker = nullptr;
    ASSERT_NE(c, nullptr);
    // Two fixed texts remain, then the two sites. The skipped text takes up no index, so "Other"
    // is at 1, North at 2 and South at 3.
    ASSERT_EQ(list_count(c), 4);
    char t[40];
    list_get_text(c, 1, t, sizeof t);
    EXPECT_STREQ(t, "Other");
    EXPECT_EQ(list_get_data(c, 3), south);
    // The box has no item 4242, and a missing combo gives null.
    EXPECT_EQ(fill_combo(box, 4242, texts, nullptr), nullptr);
}

TEST_F(Helpers, ComboTextIsTheSelectionElseWhatWasTyped) {
    win_rec *c = create_control(CTL_COMBO, 1137, "", STYLE_VISIBLE, 10, 10, 80, 22, box);
    fill_number_combo(box, 1137, 6, 28, 2, nullptr);
    // From 6 to 28 in steps of 2 makes (28 - 6) / 2 + 1 = 12 entries, and index 2 is 6 + 2 * 2 =
    // 10.
    EXPECT_EQ(list_count(c), 12);
    set_window_text(c, "13");
    char buf[80];
    // 13 lies between two entries, so no entry is selected: the result is -1 and the buffer gets
    // the typed text.
    EXPECT_EQ(get_combo_text(box, 1137, buf), -1);
    EXPECT_STREQ(buf, "13");
    list_set_sel(c, 2);
    EXPECT_EQ(get_combo_text(box, 1137, buf), 2);
    EXPECT_STREQ(buf, "10");
}

TEST_F(Helpers, NumbersAndDates) {
    win_rec *e = create_control(CTL_EDIT, 77, "", STYLE_VISIBLE, 10, 10, 80, 22, box);
    set_item_number(box, 77, 42, "%d days");
    char t[40];
    get_window_text(e, t, sizeof t);
    EXPECT_STREQ(t, "42 days");
    // The number is read from the front of the text and what follows it is ignored, so "42 days"
    // gives 42 and "-7x" below gives -7.
    EXPECT_EQ(get_item_int(box, 77), 42);
    EXPECT_EQ(item_text_setting, 0);
    set_window_text(e, "-7x");
    EXPECT_EQ(get_item_int(box, 77), -7);
    set_window_text(e, "keep");
    // Day -1 stands for no date, and the field keeps the text it had.
    set_item_date(box, 77, -1, 0, nullptr);
    get_window_text(e, t, sizeof t);
    EXPECT_STREQ(t, "keep");
}

// The result tells whether the call changed anything. The test expects the hook to be out at the
// start and leaves it out at the end.
TEST(EditHook, InstalledOnce) {
    EXPECT_EQ(edit_hook(1), 1);
    EXPECT_EQ(edit_hook(1), 0);
    EXPECT_EQ(edit_hook(-1), 1);
    EXPECT_EQ(edit_hook(-1), 0);
}

TEST_F(Helpers, ItemTipsCoverTheItemInTheDialogsCoordinates) {
    win_rec *check = get_item(box, 1459);
    rect_rec wr, dr;
    get_window_rect(check, &wr);
    get_window_rect(box, &dr);
    // Window rectangles are in screen coordinates while a hot spot is kept in its owner's client
    // coordinates. Only the corner needs converting; width and height are the same in both.
    point_rec corner{wr.left, wr.top};
    screen_to_client(box, &corner);

    int id = set_item_tip(box, 1459, "Keep the schedule here", nullptr);
    ASSERT_GT(id, 0);
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, id);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->owner, box);
    EXPECT_EQ(h->key, 1459);
    EXPECT_EQ(h->tip_kind, 0);
    EXPECT_EQ(h->left, corner.x);
    EXPECT_EQ(h->top, corner.y);
    EXPECT_EQ(h->right, corner.x + (wr.right - wr.left) - 1); // sides inclusive
    EXPECT_EQ(h->bottom, corner.y + (wr.bottom - wr.top) - 1);

    rect_rec part{2, 3, 10, 8}; // in the item's own client coordinates
    point_rec origin{0, 0};
    client_to_screen(get_item(box, 1461), &origin);
    screen_to_client(box, &origin);
    int kid = set_item_tip_kind(box, 1461, "Opens empty", &part, 7);
    hotspot_rec *k = (hotspot_rec *)find_obj(OBJ_HOTSPOT, kid);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->tip_kind, 7);
    EXPECT_EQ(item_tip_kind, 0); // for that one call only
    // A given rectangle is shifted by the item's client origin and its sides are used as they are:
    // left is origin + 2 and bottom is origin + 8, without the 1 taken off for a whole item.
    EXPECT_EQ(k->left, origin.x + 2);
    EXPECT_EQ(k->bottom, origin.y + 8);

    EXPECT_EQ(set_item_tip(box, 4242, "no such item", nullptr), 0);

    hotspot_rec *spot = set_item_hot_spot(box, 1459, "Person", nullptr, 21, 55);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->tip_kind, 21);
    EXPECT_EQ(spot->key2, 55);
    rect_rec on_main{5, 5, 20, 20};
    // Without a box the spot belongs to the main window, and 99 is kept as its key without naming
    // a control. There is then no item to take the area from, so the rectangle is required, as the
    // null result below shows.
    hotspot_rec *m = set_item_hot_spot(nullptr, 99, "On the main window", &on_main, 22, 3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->owner, main_hwnd);
    EXPECT_EQ(m->key, 99);
    EXPECT_EQ(m->left, 5);
    EXPECT_EQ(set_item_hot_spot(nullptr, 99, "no rectangle", nullptr, 22, 3), nullptr);
}

TEST_F(Helpers, StyleBitsChangeWhatTheControlDoes) {
    create_control(CTL_EDIT, 77, "secret", STYLE_VISIBLE, 0, 0, 80, 20, box);
    auto *le = qobject_cast<QLineEdit *>(widget_of(box, 77));
    ASSERT_NE(le, nullptr);
    // The last argument sets the bits with 1 and clears them with 0. Both the Qt widget and the
    // stored style are checked, because the two must agree.
    set_window_style_bits(get_item(box, 77), CS_PASSWORD, 1);
    EXPECT_EQ(le->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(control_style(get_item(box, 77)) & CS_PASSWORD);
    set_window_style_bits(get_item(box, 77), CS_PASSWORD, 0);
    EXPECT_EQ(le->echoMode(), QLineEdit::Normal);
    set_window_style_bits(get_item(box, 77), STYLE_DISABLED, 1);
    EXPECT_FALSE(is_enabled(get_item(box, 77)));
    set_window_style_bits(nullptr, STYLE_DISABLED, 1); // nothing
}

TEST_F(Helpers, SelectionListFillsTheComboWithIdsAndStopsAtAnEmptySlot) {
    // new_obj returns an id and leaves the new record in found_obj, so found_obj is read at once,
    // before the next new_obj replaces it.
    staff_rec *ann = (staff_rec *)(new_obj(OBJ_STAFF, "Ann") ? found_obj : nullptr);
    staff_rec *bob = (staff_rec *)(new_obj(OBJ_STAFF, "Bob") ? found_obj : nullptr);
    ASSERT_TRUE(ann && bob);
    sel_ids[0] = ann->id, sel_objs[0] = ann;
    sel_ids[1] = bob->id, sel_objs[1] = bob;
    sel_ids[2] = 0, sel_objs[2] = nullptr;
    // The count takes in the empty third slot, yet the combo gets two entries, because filling
    // stops at id 0.
    sel_count = 3;
    win_rec *c = fill_combo_sel_list(box, 1414);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(list_count(c), 2);
    char t[40];
    list_get_text(c, 1, t, sizeof t);
    EXPECT_STREQ(t, "Bob");
    EXPECT_EQ(list_get_data(c, 1), bob->id);
    sel_count = 0;
    sel_ids[0] = sel_ids[1] = 0;
    EXPECT_EQ(fill_combo_sel_list(box, 4242), nullptr);
}

TEST_F(Helpers, NodeListsFollowTheTypeFilterAndTheRuleWritersListCarriesRecords) {
    fx::call_schedule();
    page_rec *pg = fx::page(PAGE_CALL, "Calls");
    fx::show(pg);
    staff_rec *ann = fx::person("Ann", 1), *bob = fx::person("Bob", 2), *cy = fx::person("Cy", -3);
    win_rec *list = create_control(CTL_LIST, RULE_WRITER_LIST, "", STYLE_VISIBLE, 0, 0, 100, 80, box);
    win_rec *plain = create_control(CTL_LIST, 1431, "", STYLE_VISIBLE, 0, 0, 100, 80, box);
    ASSERT_TRUE(list && plain);
    auto names = [](win_rec *c) {
        std::string out;
        char t[40];
        for (int i = 0; i < list_count(c); i++) {
            list_get_text(c, i, t, sizeof t);
            out += std::string(out.empty() ? "" : ",") + t;
        }
        return out;
    };
    // Filter 0 lets everyone through and 2 matches kind 2 exactly. A negative filter is no exact
    // match: -1 finds Cy, whose kind is -3.
    struct {
        int filter;
        const char *want;
    } cases[] = {{0, "Ann,Bob,Cy"}, {2, "Bob"}, {-1, "Cy"}};
    for (auto &c : cases) {
        list_type_filter = c.filter;
        fill_node_listbox(box, 1431, staff_list);
        EXPECT_EQ(names(plain), c.want) << "filter " << c.filter;
    }
    list_type_filter = 0;
    fill_node_listbox(box, 1431, staff_list);
    EXPECT_EQ(list_get_data(plain, 0), ann->id); // elsewhere the ids

    // Rule types are filtered one-based.
    rule_rec *r1 = (rule_rec *)(new_obj(OBJ_RULE, "Weekends") ? found_obj : nullptr);
    rule_rec *r2 = (rule_rec *)(new_obj(OBJ_RULE, "Nights") ? found_obj : nullptr);
    ASSERT_TRUE(r1 && r2);
    r1->kind_field = 1;
    r2->kind_field = 2;
    list_type_filter = 2;
    fill_node_listbox(box, 1431, rule_list);
    // Filter 2 finds the rule whose kind is 1, where for staff the same filter found kind 2.
    EXPECT_EQ(names(plain), "Weekends");
    list_type_filter = 0;

    // The Rule Writer's list: the records themselves; who has left is not
    // offered. Today is set inside the schedule's days here, not left to
    // whatever an earlier test made it.
    int keep_today = today_jd;
    today_jd = pg->jd + 200;
    bob->hire = today_jd - 400;
    // Bob's last day is 30 days before today, so he drops out of the Rule Writer's list.
    bob->quit = today_jd - 30;
    fill_node_listbox(box, RULE_WRITER_LIST, staff_list);
    EXPECT_EQ(names(list), "Ann,Cy");
    EXPECT_EQ(list_get_data(list, 0), (intptr_t)ann);
    EXPECT_EQ(list_get_data(list, 1), (intptr_t)cy);
    today_jd = keep_today;

    service_rec *er = fx::service("ER"), *pto = fx::service("PTO");
    // A line count of -1 marks PTO as an off-schedule service, the kind asked for further down.
    pto->nlines = -1;
    service_rec *day = fx::line("ER day", er), *gone = fx::line("Old ER", er);
    gone->start_day = pg->jd - 400;
    gone->end_day = pg->jd - 200; // ended long before the page's days
    fill_node_listbox(box, RULE_WRITER_LIST, line_list);
    EXPECT_EQ(names(list), "ER day");
    EXPECT_EQ(list_get_data(list, 0), (intptr_t)day);
    int sel_kind = writer_sel_kind;
    writer_sel_kind = 29; // choosing people on PTO: only off-schedule services
    fill_node_listbox(box, RULE_WRITER_LIST, service_list);
    EXPECT_EQ(names(list), "PTO");
    writer_sel_kind = sel_kind;
    // The plain list takes no notice of the Rule Writer's state and shows both services.
    fill_node_listbox(box, 1431, service_list);
    EXPECT_EQ(names(plain), "ER,PTO");
    cpg = nullptr;
}

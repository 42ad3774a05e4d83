// The dialog control helpers on a real box.
#include "dialog_fixture.h"

#include <QLineEdit>
#include <string>

#include "platform/control.h"
#include "shell/dialog_helpers.h"

struct Helpers : DialogTest {
    win_rec *box = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        box = create_dialog("MAAD", main_hwnd, nullptr, 0);
        ASSERT_NE(box, nullptr);
    }
    void TearDown() override {
        if (is_window(box)) end_dialog(box, 0);
        DialogTest::TearDown();
    }
};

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
        EXPECT_EQ(n, (int)strlen(c.want));
    }
}

TEST_F(Helpers, TextIsWrittenOnlyWhenItDiffers) {
    win_rec *check = get_item(box, 1459);
    EXPECT_EQ(set_text_if_changed(check, "Don't check out"), 0);
    EXPECT_EQ(set_text_if_changed(check, "Check out"), 1);
    win_rec *blank = get_item(box, 1414);
    EXPECT_EQ(set_text_if_changed(blank, nullptr), 1); // a null text always writes the empty text
    EXPECT_EQ(set_text_if_changed(nullptr, "x"), 0);
}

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
    spin_wrap = 0;
}

TEST_F(Helpers, FillComboLeavesOutTheSkipMarkerAndAddsRecordsWithTheirIds) {
    static const char blank[] = "-- blank --";
    const char *texts[] = {"-- Select --", blank, "Other", nullptr};
    list_skip_marker = blank;
    new_obj(OBJ_SITE, "North");
    int south = new_obj(OBJ_SITE, "South");
    win_rec *c = fill_combo(box, 1414, texts, site_list);
    list_skip_marker = nullptr;
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(list_count(c), 4);
    char t[40];
    list_get_text(c, 1, t, sizeof t);
    EXPECT_STREQ(t, "Other");
    EXPECT_EQ(list_get_data(c, 3), south);
    EXPECT_EQ(fill_combo(box, 4242, texts, nullptr), nullptr);
}

TEST_F(Helpers, ComboTextIsTheSelectionElseWhatWasTyped) {
    win_rec *c = create_control(CTL_COMBO, 1137, "", STYLE_VISIBLE, 10, 10, 80, 22, box);
    fill_number_combo(box, 1137, 6, 28, 2, nullptr);
    EXPECT_EQ(list_count(c), 12);
    set_window_text(c, "13");
    char buf[80];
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
    EXPECT_EQ(get_item_int(box, 77), 42);
    EXPECT_EQ(item_text_setting, 0);
    set_window_text(e, "-7x");
    EXPECT_EQ(get_item_int(box, 77), -7);
    set_window_text(e, "keep");
    set_item_date(box, 77, -1, 0, nullptr);
    get_window_text(e, t, sizeof t);
    EXPECT_STREQ(t, "keep");
}

TEST(EditHook, InstalledOnce) {
    EXPECT_EQ(edit_hook(1), 1);
    EXPECT_EQ(edit_hook(1), 0);
    EXPECT_EQ(edit_hook(-1), 1);
    EXPECT_EQ(edit_hook(-1), 0);
}

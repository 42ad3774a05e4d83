// Owner-drawn menu items and call-code combo texts: labels and where their
// shortcuts show, the embossed grey label, the access letter's underline,
// the item size, and the call-code texts with a deleted pattern's reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/view_flags.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "record_target.h"
#include "views/draw.h"
#include "views/menu_items.h"

namespace {

// Menu labels are looked up by command number under a block or a call schedule, then items are
// drawn into a recording target and the recorded calls counted. The same numbers also give item
// sizes, and a last test turns call codes into texts. The current schedule is shared state that
// decides wording and shortcuts, so each test builds the kind it needs and clears it afterwards.
TEST(MenuItems, ShortcutsShowOnlyInTheirScheduleKind) {
    struct {
        int block; // 1 block schedule, 0 call and shift
        int command;
        const char *label;
        int shortcut;
    } cases[] = {
        {0, 40029, "Highlight cells matching cursor cell", 'H'},
        {1, 40029, "Highlight cells matching cursor cell", 0},
        {1, 40055, "Call", 'A'},
        {0, 40055, "Call", 0},
        {0, 40114, "Clinic", 'L'},
        {1, 40087, "Asterisk dual call assignments", 0},
        {0, 40087, "Asterisk dual assignments", 0},
        {0, 40072, "Special requests", 0},
        {0, 40999, "NULL!", 0},
        {0, 101, "NULL!", 0},
    };
    for (auto &k : cases) {
        if (k.block)
            fx::block_schedule();
        else
            fx::call_schedule();
        char buf[80];
        EXPECT_EQ(menu_item_label(k.command, buf, sizeof buf), k.shortcut)
            << k.command << " block " << k.block;
        EXPECT_STREQ(buf, k.label) << k.command;
        clear_schedule();
    }
}

// Every drawing test starts from a call schedule, which is why command 40029 shows its H shortcut
// here. The target is ended before the schedule is cleared, the reverse of the set-up.
struct MenuDraw : ::testing::Test {
    dc_rec *dc = nullptr;
    void SetUp() override {
        fx::call_schedule();
        dc = begin_record_target(400, 40);
    }
    void TearDown() override {
        end_record_target(dc);
        clear_schedule();
    }
    // Draws the command's item with state and access letter; returns the
    // recorded lines.
    std::vector<std::string> draw(int command, unsigned state, char access) {
        // Emptied before each draw, so that the counts cover this item alone.
        dc_record_clear(dc);
        // The access letter travels in the item data, and 0 there means no letter.
        draw_item_rec di{OWNER_MENU, 0,       (unsigned)command,       DRAW_ENTIRE,
                         state,      nullptr, rect_rec{0, 0, 300, 22}, (uintptr_t)access,
                         nullptr,    nullptr};
        EXPECT_EQ(draw_menu_item(&di), 1);
        // Comes before the record is read, as the underline test counts line calls.
        flush_lines();
        return record_lines(dc, "");
    }
    // Counts the text_out calls whose quoted text is exactly the label. The quotes are part of the
    // search, so a longer text that merely contains the label does not count.
    static int count_label(const std::vector<std::string> &l, const char *label) {
        int n = 0;
        std::string q = std::string("\"") + label + "\"";
        for (auto &s : l) n += s.rfind("text_out", 0) == 0 && s.find(q) != std::string::npos;
        return n;
    }
};

TEST_F(MenuDraw, AGrayedUnselectedItemIsEmbossed) {
    // The embossed look comes from writing the label twice, so two text calls are expected here
    // and one in the plain cases.
    EXPECT_EQ(count_label(draw(40029, STATE_GRAYED, 'h'), "Highlight cells matching cursor cell"), 2);
    EXPECT_EQ(
        count_label(draw(40029, STATE_GRAYED | STATE_SELECTED, 'h'), "Highlight cells matching cursor cell"),
        1)
        << "selected: plain";
    EXPECT_EQ(count_label(draw(40029, 0, 'h'), "Highlight cells matching cursor cell"), 1);
    EXPECT_EQ(count_label(draw(40029, 0, 'h'), "^H"), 1) << "the shortcut in a call schedule";
}

TEST_F(MenuDraw, TheAccessLetterIsUnderlinedOnlyWhereTheLabelHasIt) {
    // An underline shows up as a move_to directly followed by a line_to. The bound is written i +
    // 1 < size because size() - 1 would wrap round on an empty list.
    auto underline_lines = [](const std::vector<std::string> &l) {
        int n = 0;
        for (size_t i = 0; i + 1 < l.size(); i++)
            n += l[i].rfind("move_to", 0) == 0 && l[i + 1].rfind("line_to", 0) == 0;
        return n;
    };
    // "Sort rows" has its own sort icon of lines: compare with and without.
    int plain = underline_lines(draw(40075, 0, 0));
    // "Sort rows" holds two r's, yet only one more line is expected: a single occurrence is
    // underlined.
    EXPECT_EQ(underline_lines(draw(40075, 0, 'r')), plain + 1) << "r is in \"Sort rows\"";
    EXPECT_EQ(underline_lines(draw(40075, 0, 'z')), plain) << "z is not: no underline";
    EXPECT_EQ(draw_menu_item(nullptr), 0);
    draw_item_rec focus{OWNER_MENU, 0,       40075,  DRAW_FOCUS, 0, nullptr, rect_rec{0, 0, 300, 22},
                        0,          nullptr, nullptr};
    EXPECT_EQ(draw_menu_item(&focus), 0) << "focus-only requests are ignored";
}

TEST_F(MenuDraw, ItemSizeFollowsTheLabelLength) {
    // Width and height go in as 0, so the values compared below must have been filled in by
    // menu_item_size.
    measure_item_rec a{OWNER_MENU, 0, 40075, 0, 0, 0}, b{OWNER_MENU, 0, 40029, 0, 0, 0};
    ASSERT_EQ(menu_item_size(&a), 1);
    ASSERT_EQ(menu_item_size(&b), 1);
    EXPECT_GT(b.width, a.width);
    EXPECT_GT(a.height, 4);
    EXPECT_EQ(a.height, b.height);
    measure_item_rec c{OWNER_MENU, 0, 40063, 0, 0, 0}; // "All staff", as long as "Sort rows"
    ASSERT_EQ(menu_item_size(&c), 1);
    // Both labels have 9 characters, but their letters may differ in width, hence a tolerance
    // instead of equality.
    EXPECT_NEAR(c.width, a.width, 12) << "the width follows the label's length";
}

// The code is passed by address because call_code_text may replace it. A code of 200 or more here
// stands for a pattern, 200 plus its id; 299 matches no pattern, so the text is Q4 and the code
// becomes 4, while the other codes come back unchanged.
TEST(CallCodes, TextsAndADeletedPatternsReset) {
    fx::call_schedule();
    struct {
        int code;
        const char *text;
        int after;
    } cases[] = {
        {-1, "Shift", -1},      {0, "No call", 0}, {126, "Variable call", 126},
        {125, "QN avail", 125}, {57, "Q57", 57},   {4, "Q4", 4},
        {299, "Q4", 4},
    };
    for (auto &k : cases) {
        // A copy, since the call may change it and the failure messages need the original code.
        int code = k.code;
        char buf[60];
        EXPECT_STREQ(call_code_text(&code, buf, sizeof buf), k.text) << k.code;
        EXPECT_EQ(code, k.after) << k.code;
    }
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "Weekends"));
    // found_obj is the pattern new_obj has just made, so it is read before another object is
    // created.
    int code = 200 + found_obj->id;
    char buf[60];
    EXPECT_STREQ(call_code_text(&code, buf, sizeof buf), "Call Weekends");
    service_rec *svc = fx::service("ICU");
    // No pattern was made for 250, so filling the combo is expected to write the fallback 4 into
    // the service itself, not just show it. The result -1 comes with a null window.
    svc->call_type = 250;
    EXPECT_EQ(select_q_combo(nullptr, 0, svc), -1);
    EXPECT_EQ(svc->call_type, 4) << "the service keeps code 4";
    clear_schedule();
}

} // namespace

// A person's special request seen where a scheduler looks for it: the
// person view asked for as a table (the view-as setting, command 40120)
// lists everyone with each day's availability and the request's bar, and a
// call page marks a person put on a line on a requested day off. Read back
// from the hover texts and fills a paint on a recording context made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/cells.h"
#include "model/pages.h"
#include "model/requests.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "schedfile/clipboard.h"
#include "platform/msgbox.h"
#include "record_target.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "views/hotspots.h"
#include "views/export.h"
#include "views/person_view.h"

namespace {

struct PersonTable : ::testing::Test {
    fx::call_month_set m;
    dc_rec *dc = nullptr;
    uint8_t saved_view_as = 0;
    void SetUp() override {
        m = fx::call_month();
        saved_view_as = settings.view_as_table;
        msgbox_test_mode(1);
        fx::show(m.calls);
    }
    void TearDown() override {
        if (dc) end_record_target(dc);
        if (person_view) enter_person_view(0);
        person_table_view = 0;
        settings.view_as_table = saved_view_as;
        msgbox_test_mode(0);
        clear_schedule();
    }
    void paint() {
        if (dc) end_record_target(dc);
        remove_hotspots(nullptr, nullptr);
        dc = paint_page_recorded(1400, 700);
    }
    int tips_beginning(const std::string &head) {
        int n = 0;
        for (const std::string &t : hotspot_texts()) n += t.rfind(head, 0) == 0;
        return n;
    }
};

TEST_F(PersonTable, TheTableFormListsEveryoneWithTheRequestedDayOff) {
    add_table_slot(&m.cy->req, day_number(9, 1, 2025), 0);
    settings.view_as_table = 1;
    do_command(CMD_PERSON_VIEW, 0);
    ASSERT_TRUE(person_view);
    ASSERT_TRUE(person_table_view) << "the view-as setting asks for the table";
    EXPECT_FALSE(calendar_view);
    int cy_row = 0, bo_row = 0;
    for (int r = 1; r <= page_row_count; r++) {
        if (cell_obj(0, r) == m.cy) cy_row = r;
        if (cell_obj(0, r) == m.bo) bo_row = r;
    }
    ASSERT_GT(cy_row, 0) << "a row per person";
    ASSERT_GT(bo_row, 0);
    paint();
    EXPECT_EQ(tips_beginning("Request: "), 1) << "the bar of Cy's one requested day, no other";
    // A second request day of another person adds its own bar.
    add_table_slot(&m.bo->req, day_number(12, 1, 2025), 0);
    paint();
    EXPECT_EQ(tips_beginning("Request: "), 2);
    EXPECT_EQ(tips_beginning("Not on staff"), 0);
    // Days after a person left are grey boxes.
    m.bo->hire = day_number(1, 12, 2024);
    m.bo->quit = day_number(5, 1, 2025);
    paint();
    EXPECT_GT(tips_beginning("Not on staff"), 0);
}

// Asked for in the other form while it is shown the view changes form; asked
// for in the form it has, it closes.
TEST_F(PersonTable, TheCommandSwitchesFormsThenLeaves) {
    settings.view_as_table = 0;
    do_command(CMD_PERSON_VIEW, 0);
    ASSERT_TRUE(person_view);
    EXPECT_FALSE(person_table_view);
    EXPECT_TRUE(calendar_view) << "one person as a calendar";
    settings.view_as_table = 1;
    do_command(CMD_PERSON_VIEW, 0);
    EXPECT_TRUE(person_view) << "still the person view";
    EXPECT_TRUE(person_table_view);
    EXPECT_FALSE(calendar_view);
    settings.view_as_table = 0;
    do_command(CMD_PERSON_VIEW, 0);
    EXPECT_TRUE(person_view);
    EXPECT_FALSE(person_table_view);
    do_command(CMD_PERSON_VIEW, 0);
    EXPECT_FALSE(person_view) << "the same form asked again leaves the view";
}

// On the call page in table format a person put on a line on a requested
// day off carries the request's mark around the name.
TEST_F(PersonTable, ACallLineMarksAPersonOnARequestedDayOff) {
    set_view_mode(VIEW_TABLE);
    goto_page(m.calls, 1);
    fx::set_day(m.med_call, fx::jan(9), m.cy->id);
    fx::set_day(m.med_call, fx::jan(10), m.cy->id);
    add_table_slot(&m.cy->req, day_number(9, 1, 2025), 0);
    paint();
    EXPECT_EQ(tips_beginning("Wanted this day off!\r"), 1) << "day 9 only";
}

} // namespace

namespace {

// The lines of a text, CR LF or LF ended.
std::vector<std::string> lines_of(const std::string &t) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= t.size()) {
        size_t end = t.find('\n', at);
        if (end == std::string::npos) end = t.size();
        std::string line = t.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

// "Copy page as text" of the person view's table: under the title and the
// date headings a line per person, the name first and each day's text in
// its day's column, whatever row the cursor is on and however the page is
// scrolled.
TEST_F(PersonTable, CopyPageAsTextGivesEachPersonALine) {
    fx::use_temp_folder("ptext");
    add_table_slot(&m.cy->req, day_number(9, 1, 2025), 0);
    settings.view_as_table = 0;
    do_command(CMD_PERSON_VIEW, 0);
    settings.view_as_table = 1;
    do_command(CMD_PERSON_VIEW, 0);
    ASSERT_TRUE(person_table_view);
    cursor_row = 3;
    cpg->scrly = 1;
    text_to_clipboard("before");
    view_text_export = export_view_file;
    do_command(CMD_COPY_TEXT, 0);
    view_text_export = nullptr;
    char *text = nullptr;
    clipboard_text(nullptr, 0, &text);
    std::string t = text ? text : "";
    str_free(&text);
    std::vector<std::string> lines = lines_of(t);
    ASSERT_GE(lines.size(), 7u) << t;
    EXPECT_NE(lines[0].find("Work Preferences, 1/1/25 to 1/31/25"), std::string::npos) << t;
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].rfind("\t1-1-25\t1-2-25", 0), 0u) << "the date headings from column 1";
    const char *names[] = {"Ann Lee", "Bo Chen", "Cy Diaz", "Di Eng"};
    for (int i = 0; i < 4; i++) {
        ASSERT_EQ(lines[(size_t)3 + i].rfind(std::string(names[i]) + "\t", 0), 0u)
            << "line " << 3 + i << " belongs to " << names[i] << "\n"
            << t;
        for (int j = 0; j < 4; j++)
            EXPECT_EQ(j == i || lines[(size_t)3 + i].find(names[j]) == std::string::npos, true) << t;
    }
    // Bo's vacation on 13 January stands in the 13th column of Bo's line.
    const std::string &bo = lines[4];
    size_t vac = bo.find("Vacation");
    ASSERT_NE(vac, std::string::npos) << bo;
    EXPECT_EQ(std::count(bo.begin(), bo.begin() + (long)vac, '\t'), 13) << bo;
}

} // namespace

// Staffing links: when a link applies on a day, the item data of a link
// list entry with its years, the parsed lists, and the link marker.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/contacts.h"
#include "model/tmp_file.h"
#include "panels/xwl_links.h"
#include "panels/xwl_list.h"
#include "platform/control.h"
#include "platform/window.h"
#include "record_target.h"
#include "shell/settings.h"
#include "web/xsched.h"

namespace {

// These tests follow a staffing link from its sources to its use: list text and a person's contact
// entries supply it, staff_link_active decides whether it applies on a day, and draw_xwl_mark
// shows it. The link is a pair of texts, xwls and xwld, kept in the xwl record of a line or
// person. Parsing a list leaves its results in the globals xsched_links, link_id_list and
// xwl_list_cache, while the combo box is filled from the file named by tmp_fn. Drawing goes to a
// recording target, so the marker can be compared as text.
TEST(StaffingLinks, OnlyUnstaffedDaysAndTheStopDay) {
    fx::call_set c = fx::small_call();
    service_rec *line = c.surg_call;
    snprintf(line->xwl.xwld, sizeof line->xwl.xwld, "North group");
    snprintf(line->xwl.xwls, sizeof line->xwl.xwls, "Surgery");
    int day = day_of_index(10);
    EXPECT_TRUE(staff_link_active(line, day));
    // With xwlb set the link gives way on days that have a person: index 10 gets Bo, index 11
    // stays empty.
    line->xwl.xwlb = 1;
    fx::set_day(line, 10, c.bo->id);
    EXPECT_FALSE(staff_link_active(line, day)) << "the line's own person holds the day";
    EXPECT_TRUE(staff_link_active(line, day + 1)) << "an unstaffed day";
    line->xwl.xwlb = 0;
    // The stop day itself is already without the link, so 28 February is the last day it applies.
    line->xwl.xwej = day_number(1, 3, 2025);
    EXPECT_TRUE(staff_link_active(line, day_number(28, 2, 2025)));
    EXPECT_FALSE(staff_link_active(line, day_number(1, 3, 2025)));
    line->xwl.xwls[0] = 0;
    EXPECT_FALSE(staff_link_active(line, day_number(28, 2, 2025))) << "no target: no link";
    EXPECT_FALSE(staff_link_active(nullptr, day));
    clear_schedule();
}

TEST(StaffingLinks, ItemDataCarriesTheYearsThatFit) {
    // Each year is kept as its distance from 2020 in four bits, the first from bit 16 and the
    // second from bit 20, above the id. So 2023 and 2025 add 3 * 65536 and 5 * 1048576, and 2035
    // is the last year that fits. Years outside that range add nothing, and 2020 itself adds 0,
    // which looks the same as no year.
    struct {
        int y1, y2, extra;
    } cases[] = {
        {2023, 2025, 3 * 65536 + 5 * 1048576},
        {2000, 3000, 0},
        {2019, 2040, 0}, // before the base and past its four bits
        {0, 0, 0},
        {2020, 0, 0},
        {2035, 2021, 15 * 65536 + 1 * 1048576},
    };
    for (auto &c : cases)
        EXPECT_EQ(xwl_link_item_data(77, c.y1, c.y2, 2024), 77 + c.extra) << c.y1 << " " << c.y2;
}

TEST(StaffingLinks, ListLinesAreCheckedAndCut) {
    std::string list = "12\tNorth clinic\r13\tSouth\t2023 2025\t+x\rFNAM=links.txt\r";
    list += "99\t" + std::string(260, 'A') + "\r"; // too long: dropped
    list += "1\r";                                 // too short
    // The list is a global that an earlier parse may have filled, so it is emptied first.
    str_free(&link_id_list);
    // Only the two lines with an id and a usable name count; the FNAM line sets the links file
    // instead.
    int n = xwl_parse_link_list(list.data(), (int)list.size(), 0);
    EXPECT_EQ(n, 2);
    ASSERT_NE(xsched_links, nullptr);
    EXPECT_STREQ(xsched_links, "links.txt");
    ASSERT_NE(link_id_list, nullptr);
    // North has no field after its name and adds no entry. For South the years are passed over and
    // the id is joined to the +x field.
    EXPECT_STREQ(link_id_list, "\t13|+x");
    ASSERT_NE(xwl_list_cache, nullptr);
    // The cache keeps the text as it came, with the dropped lines too.
    EXPECT_EQ(std::string(xwl_list_cache), list);
}

TEST(StaffingLinks, MarkerIsTwoCirclesWithItsTip) {
    fx::small_call();
    xwl_link_rec x{};
    snprintf(x.xwld, sizeof x.xwld, "North group");
    snprintf(x.xwls, sizeof x.xwls, "Surgery");
    dc_rec *dc = begin_record_target(100, 100);
    repaint_on = 1;
    draw_xwl_mark(50, 50, 0, &x, nullptr);
    std::vector<std::string> arcs = record_lines(dc, "arc");
    ASSERT_EQ(arcs.size(), 2u);
    // A find position of 0 compares only the start of the recorded line, so whatever follows the
    // corner coordinates may vary.
    EXPECT_EQ(arcs[0].rfind("arc 47 45 55 53 ", 0), 0u) << arcs[0]; // radius 4 round (51, 49)
    EXPECT_EQ(arcs[1].rfind("arc 45 47 53 55 ", 0), 0u) << arcs[1]; // and round (49, 51)
    end_record_target(dc);
    // The tip is looked up among the hotspot texts, not in the drawing record, and names xwld
    // before xwls.
    bool found = false;
    for (const std::string &t : hotspot_texts())
        if (t == "Staffing link to:  North group / Surgery") found = true;
    EXPECT_TRUE(found);
    clear_schedule();
}

// Adds no behaviour of its own; the window class needs a procedure so that the test can create a
// parent for the combo box.
intptr_t plain_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    return default_window_proc(w, msg, wp, lp);
}

// The names of a list file: the heading line skipped, the first quoted text
// of each further line, blank lines and empty names left out, a line past
// 220 characters read only that far; "-- Select --" last and chosen.
TEST(StaffingLinks, ComboFromAListFile) {
    std::string dir = fx::use_temp_folder("xwl_list");
    ASSERT_FALSE(dir.empty());
    std::string body = "\"Name\",\"Id\"\r\n";
    body += "\"Cardiology\",\"12\"\r\n";
    body += "\r\n";
    // The empty fields before the first quoted text are passed over and the spaces inside the
    // quotes are trimmed.
    body += ",,\"  North clinic \",\"13\"\n";
    body += "\"\"\n";
    body += "Unquoted name\n";
    // The opening quote uses one of the 220 characters read, so 219 of the 230 letters remain, and
    // the rest of the line must not turn up as another name.
    body += "\"" + std::string(230, 'L') + "\"\n";
    // The last line has no line end and must still be read.
    body += "\"After the long one\"";
    FILE *f = fopen(tmp_fn, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(body.data(), 1, body.size(), f);
    fclose(f);
    register_class("xwl_list_file_test", plain_proc, 0, nullptr);
    win_rec *top = create_window(0, "xwl_list_file_test", "list", STYLE_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                 nullptr, 0, nullptr);
    win_rec *combo = create_control(CTL_COMBO, 900, "", (uint32_t)CS_DROPLIST | (uint32_t)STYLE_VISIBLE, 10,
                                    10, 200, 20, top);
    // An entry put in beforehand shows that filling empties the combo box first.
    list_add(combo, "left over");
    EXPECT_EQ(fill_combo_from_list_file(combo), 5);
    std::vector<std::string> got;
    char t[300];
    for (int i = 0; i < list_count(combo); i++) {
        list_get_text(combo, i, t, sizeof t);
        got.push_back(t);
    }
    std::vector<std::string> want = {"Cardiology",          "North clinic",       "Unquoted name",
                                     std::string(219, 'L'), "After the long one", "-- Select --"};
    EXPECT_EQ(got, want);
    // The sixth entry, "-- Select --", which the returned count of 5 leaves out.
    EXPECT_EQ(list_get_sel(combo), 5);
    // Without the file the five old names must go as well, leaving a single entry.
    remove(tmp_fn);
    EXPECT_EQ(fill_combo_from_list_file(combo), 0) << "no file";
    EXPECT_EQ(list_count(combo), 1);
    destroy_window(top);
}

// A person's "LinkTo" contact entry fills the link fields unless both are
// set already.
TEST(StaffingLinks, LinkFromTheContactEntries) {
    fx::block_set b = fx::small_block();
    int (*was)(const char *, const char *, staff_rec *) = link_note_parser;
    // The parser is reached through a global pointer, so the previous one is kept and put back at
    // the end.
    link_note_parser = parse_link_note;
    // An entry of another kind in the first slot shows that the search goes on to the LinkTo
    // entry.
    str_set("pager\t555-0101\t", &b.ann->contacts[0]);
    str_set("LinkTo\tFellows in Cardiology 2025\t", &b.ann->contacts[1]);
    EXPECT_EQ(fill_link_from_contacts(b.ann), -1);
    // The text is split at "in": what stands before it goes to xwls, and the rest, year included,
    // to xwld.
    EXPECT_STREQ(b.ann->xwl.xwls, "Fellows");
    EXPECT_STREQ(b.ann->xwl.xwld, "Cardiology 2025");
    str_set("LinkTo\tResidents in Surgery\t", &b.ann->contacts[1]);
    fill_link_from_contacts(b.ann);
    EXPECT_STREQ(b.ann->xwl.xwls, "Fellows") << "a set link stays";
    // One empty field is enough for both to be filled again: xwld changes too, from Cardiology
    // 2025 to Surgery.
    b.ann->xwl.xwls[0] = 0;
    fill_link_from_contacts(b.ann);
    EXPECT_STREQ(b.ann->xwl.xwls, "Residents");
    EXPECT_STREQ(b.ann->xwl.xwld, "Surgery");
    link_note_parser = was;
    clear_schedule();
}

} // namespace

// The InfoBox's drawn list items: request bars by kind, a long block
// request's tip without a bar, the name fitted to its column, the GME
// total line, the weekday button's colours, and the multi-column list's
// one re-measure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_items.h"
#include "platform/menu.h"
#include "record_target.h"

namespace {

// Kind 9 lies outside the run 1 to 5 and is expected to come out in colour 10, the same as kind 1.
TEST(InfoBoxItems, RequestBarColoursByKind) {
    struct {
        int kind, colour;
    } cases[] = {{1, 10}, {2, 53}, {3, 63}, {4, 45}, {5, 12}, {9, 10}};
    for (auto &k : cases) EXPECT_EQ(request_bar_colour(k.kind), k.colour) << k.kind;
}

// The return value has three cases: a colour for a bar, 0 for a tip without a bar, and -1 when the
// person has no request.
TEST(InfoBoxItems, RequestHighlightBarOrTipOnly) {
    fx::block_set b = fx::small_block();
    int day = b.page1->jd + 10;
    str_set("Research", &b.ann->req.note[0]);
    struct {
        int length, kind, colour;
        const char *prefix;
    } cases[] = {
        {5, 1, 10, "Special req.  "}, {5, 2, 53, "Special req.  "}, {5, 3, 63, "Special req.  "},
        {5, 4, 45, "Special req.  "}, {5, 5, 12, "Special req.  "}, {101, 2, 0, ""},
    };
    for (auto &k : cases) {
        // Starting two days before the tested day puts that day inside both lengths, so only the
        // length decides between bar and tip: 5 days give a bar, 101 give the tip alone.
        b.ann->req.begin[0] = day - 2;
        b.ann->req.length[0] = k.length;
        b.ann->req.kind[0] = (uint8_t)k.kind;
        char t[300];
        EXPECT_EQ(request_highlight(b.ann, day, t, sizeof t), k.colour) << k.length << " " << k.kind;
        EXPECT_EQ(strncmp(t, k.prefix, strlen(k.prefix)), 0) << t;
        EXPECT_NE(strstr(t, "Research"), nullptr) << "the tip stays: " << t;
    }
    EXPECT_EQ(request_highlight(b.bo, day, nullptr, 0), -1) << "no request";
}

// Code 1 gives 9 with opt-in on, but without it falls back to 38, the fill of code 0.
TEST(InfoBoxItems, WeekdayButtonCodeOneIsZeroOutsideOptIn) {
    struct {
        int code, optin, person, fill;
    } cases[] = {{0, 0, 1, 38}, {1, 1, 1, 9}, {1, 0, 1, 38}, {2, 0, 1, 8}, {2, 1, 0, 7}};
    for (auto &k : cases) EXPECT_EQ(weekday_fill(k.code, k.optin, k.person), k.fill) << k.code << k.optin;
}

// A total of 0 or 100 needs no line; 60 and 120 show that both a shortfall and an excess do.
TEST(InfoBoxItems, GmeTotalLineOnlyForAnOddTotal) {
    EXPECT_FALSE(gme_total_shown(0));
    EXPECT_FALSE(gme_total_shown(100));
    EXPECT_TRUE(gme_total_shown(60));
    EXPECT_TRUE(gme_total_shown(120));
}

TEST(InfoBoxItems, LongNameGoesToMixedCaseThenShortensToEight) {
    dc_rec *dc = begin_record_target(300, 100);
    char name[40] = "MACDONALD-WEATHERSPOON";
    // The room holds 19 of the name's 22 characters in mixed case, so changing the case is not
    // enough and the name must also be cut.
    int room = text_width("Macdonald-Weathersp", -1);
    fit_list_name(name, room);
    EXPECT_NE(name[1], 'A') << "mixed case first: " << name;
    EXPECT_LE(text_width(name, -1), room);
    EXPECT_GE((int)strlen(name), 8);
    char tight[40] = "BARTHOLOMEW";
    // A room of 1 can't hold any name, so the cut from 11 characters ends at the floor of 8, which
    // is also the length returned.
    EXPECT_EQ(fit_list_name(tight, 1), 8) << "never below 8 characters";
    char fits[40] = "ANN LEE";
    fit_list_name(fits, 300);
    EXPECT_STREQ(fits, "ANN LEE") << "a name that fits is left as it is";
    end_record_target(dc);
}

TEST(InfoBoxItems, MultiColumnListRemeasuresOnce) {
    fx::call_schedule(2025);
    fx::person("A very long name indeed");
    list_multi_column = 1;
    list_name_mode = 1;
    list_show_tallies = 0;
    list_busy_bar = 0;
    infobox_col_width[1] = 0;
    infobox_remeasure = 0;
    measure_item_rec mi{};
    mi.ctl_id = IB_LIST;
    mi.height = 12;
    infobox_measure_item(&mi);
    // The longest name has 23 characters, so the first width is 23 * 5 + 24 = 139.
    EXPECT_EQ(mi.width, 23 * 5 + 24);
    EXPECT_EQ(infobox_widest, 1) << "measuring began";
    // The widest entry and the re-measure request are set by hand here; the next call turns 190
    // into 196, stores it as the column width and clears the request.
    infobox_widest = 190;
    infobox_remeasure = 2;
    infobox_measure_item(&mi);
    EXPECT_EQ(mi.width, 196);
    EXPECT_EQ(infobox_col_width[1], 196);
    EXPECT_EQ(infobox_remeasure, 0);
    infobox_measure_item(&mi);
    EXPECT_EQ(mi.width, 196) << "the wider width is kept";
    // These are globals, so values left behind would carry over into later tests of the same
    // process.
    list_multi_column = 0;
    list_name_mode = 0;
    list_show_tallies = 1;
    infobox_col_width[1] = 0;
    infobox_widest = 0;
}

} // namespace

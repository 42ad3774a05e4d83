// What the InfoBox's pages show for the cursor cell: a service's weight,
// which of the service page's controls apply to it and the caption that
// says what the cell holds.
#include "dialog_fixture.h"

#include <QComboBox>

#include <string>

#include "fixture.h"
#include "infobox_support.h"
#include "model/calendar.h"
#include "panels/block_dates.h"
#include "panels/block_pattern.h"
#include "model/cells.h"
#include "model/pages.h"
#include "model/periods.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/sel_list.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_proc.h"
#include "views/person_view.h"
#include "panels/service_settings.h"
#include "platform/control.h"

namespace {

struct InfoBoxPages : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        settings.skill_level = 0;
        settings.infobox_pos[0] = settings.infobox_pos[1] = 0;
        sel_list_mode = 0;
    }
    void TearDown() override {
        forget_infobox();
        if (person_view) enter_person_view(0);
        person_view = 0;
        sch_hdr.wbyd = 0;
        sch_hdr.avail_optin = 0;
        sch_hdr.mypg[0] = 0;
        list_block_snippet = 0;
        DialogTest::TearDown();
    }
    static void at(int col, int row) { infobox_at(col, row); }
    static int row_of(const obj_rec *r) { return infobox_row_of(r); }
    static std::string text_of(int item) {
        char t[300] = "";
        win_rec *w = item ? infobox_item(item) : infobox_hwnd;
        if (w) get_window_text(w, t, sizeof t);
        return t;
    }
    static std::string caption() { return text_of(0); }
    static bool shown(int item) {
        win_rec *w = infobox_item(item);
        return w && is_visible(w);
    }
    static bool enabled(int item) {
        win_rec *w = infobox_item(item);
        return w && is_enabled(w);
    }
};

// ---- The service page of a call and shift schedule -------------------------------

// A line's call type decides which controls apply: a call shows and keeps
// its weight, a shift its targets; the field shows the weight it holds
// without taking the written text back as typed.
TEST_F(InfoBoxPages, CallLinePageShowsTheWeightAndTheControlsOfItsCallType) {
    fx::call_set c = fx::small_call();
    const struct {
        const char *name;
        int call_type;
        float weight;
        const char *text; // the weight field, when shown
        bool targets;
    } cases[] = {
        {"variable call", CALL_VARIABLE, 1.0f, "1.00", false},
        {"a Q2 call", 2, 1.25f, "1.25", false},
        {"three places kept", CALL_VARIABLE, 2.125f, "2.125", false},
        {"a third", CALL_VARIABLE, 1.0f / 3, "0.333", false},
        {"a shift", CALL_SHIFT, 1.5f, nullptr, true},
    };
    for (const auto &k : cases) {
        // A shift line is a row of the shift page.
        c.med->call_type = c.med_call->call_type = c.med_night->call_type = k.call_type;
        fx::show(k.call_type == CALL_SHIFT ? c.shifts : c.calls);
        c.med_call->cwt = k.weight;
        at(0, row_of(c.med_call));
        ASSERT_STREQ(infobox_page, "ROT_PP") << k.name;
        EXPECT_EQ(shown(1207), k.text != nullptr) << k.name;
        EXPECT_EQ(shown(IB_WEIGHT), k.text != nullptr) << k.name;
        if (k.text) {
            EXPECT_EQ(text_of(IB_WEIGHT), k.text) << k.name;
        }
        EXPECT_EQ(c.med_call->cwt, k.weight) << k.name << ": the written weight is no typed one";
        EXPECT_EQ(shown(1155), k.targets) << k.name;
        EXPECT_FALSE(shown(1139)) << k.name << ": only block schedules' call pages";
        EXPECT_TRUE(shown(1123)) << k.name;
        EXPECT_EQ(infobox_tip(1123), "Med call pager # ...") << k.name;
        EXPECT_TRUE(enabled(IB_LINE_COUNT)) << k.name << ": always on call and shift schedules";
        EXPECT_FALSE(enabled(IB_XCOVER)) << k.name;
    }
}

// A weight typed into the field is the one shown when the line comes back.
TEST_F(InfoBoxPages, TypedWeightIsShownAgain) {
    fx::call_set c = fx::small_call();
    c.med->call_type = c.surg->call_type = CALL_VARIABLE;
    c.med_call->call_type = c.surg_call->call_type = CALL_VARIABLE;
    fx::show(c.calls);
    at(0, row_of(c.med_call));
    set_window_text(infobox_item(IB_WEIGHT), "2.5");
    EXPECT_EQ(c.med_call->cwt, 2.5f);
    at(0, row_of(c.surg_call));
    EXPECT_EQ(text_of(IB_WEIGHT), "1.00");
    at(0, row_of(c.med_call));
    EXPECT_EQ(text_of(IB_WEIGHT), "2.50");
}

// The caption names what the row is: on the call page the service a line
// belongs to, with the line's pager; on the shift page the service's shift
// and its hours. The condense mark goes with services of several lines.
TEST_F(InfoBoxPages, CallAndShiftPagesCaptionTheLinesService) {
    fx::call_set c = fx::small_call();
    c.med->call_type = c.surg->call_type = CALL_VARIABLE;
    c.med_call->call_type = c.surg_call->call_type = CALL_VARIABLE;
    c.med_call->shift_len = 40;
    fx::show(c.calls);
    at(0, row_of(c.med_call));
    EXPECT_EQ(caption(), "Call service for Medicine");
    EXPECT_TRUE(shown(1358)) << "Medicine has two lines";
    str_set("4410", &c.med_call->spgr);
    at(0, row_of(c.med_call));
    EXPECT_EQ(caption(), "Call service for Medicine (pgr 4410)");
    at(0, row_of(c.surg_call));
    EXPECT_EQ(caption(), "Call service for Surgery");
    EXPECT_FALSE(shown(1358)) << "Surgery has one line";

    c.med->call_type = c.med_call->call_type = c.med_night->call_type = CALL_SHIFT;
    fx::show(c.shifts);
    at(0, row_of(c.med_call));
    ASSERT_STREQ(infobox_page, "ROT_PP");
    EXPECT_EQ(caption(), "Medicine shift, 10 hours");
    settings.skill_level = 1;
    at(0, row_of(c.med_call));
    EXPECT_EQ(caption(), "Infobox... Medicine shift, 10 hours");
}

// ---- The service page of a block schedule ---------------------------------------

// On a block page the style and lock buttons apply, with their tips, and
// the caption counts the cursor block's days of the service.
TEST_F(InfoBoxPages, BlockPageShowsTheBlocksServiceWithItsButtons) {
    fx::block_set b = fx::small_block();
    b.icu->call_type = CALL_NONE;
    fx::show(b.page1);
    fx::put_block(b.ann, 1, b.icu->id);
    at(1, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "ROT");
    int span[2];
    col_day_span(1, 0, span);
    EXPECT_EQ(caption(), std::to_string(span[1] - span[0]) + " ICU days");
    const struct {
        int item;
        const char *tip;
    } buttons[] = {{1120, "Bold"},
                   {1121, "Italic"},
                   {1122, "Underline"},
                   {1123, "Lock ICU assignments"},
                   {1124, "Duty hours"},
                   {1125, "Prior year rotations"},
                   {IB_FOOTNOTE, "Footnote for printout"}};
    for (const auto &k : buttons) {
        EXPECT_TRUE(shown(k.item)) << k.item;
        EXPECT_EQ(infobox_tip(k.item), k.tip) << k.item;
    }
    EXPECT_TRUE(shown(1138));
    EXPECT_TRUE(enabled(IB_XCOVER));
    EXPECT_FALSE(enabled(IB_LINE_COUNT)) << "ICU has no call type";
}

// A block heading of a view in four-week columns: the column stands for
// the block, its split day, the page's block count and the view's column
// unit are shown, and the name fields are not.
TEST_F(InfoBoxPages, FourWeekColumnHeadingShowsItsSplitAndThePattern) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 3; // "4 Week blocks"
    b.page1->block_count = 13;
    fx::show(b.page1);
    ASSERT_NE(col_days, 0);
    at(2, 0);
    ASSERT_STREQ(infobox_page, "TIME");
    int span[2];
    col_day_span(2, 0, span);
    char d[24];
    date_mdy(day_of_index(span[0] + (span[1] - span[0] + 1) / 2), d, '-');
    EXPECT_EQ(text_of(IB_BLOCK_HALF), std::string("split ") + d);
    EXPECT_EQ(text_of(IB_BLOCK_COUNT), "13");
    win_rec *pattern = infobox_item(IB_BLOCK_PATTERN);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(list_get_sel(pattern), 3);
    EXPECT_FALSE(shown(IB_NAME));
    EXPECT_FALSE(shown(IB_ABBR));
}

// A split block names both parts with their days; an empty part is
// "unscheduled".
TEST_F(InfoBoxPages, SplitBlockCaptionCountsBothParts) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 4;
    fx::show(b.page1);
    int span[2];
    col_day_span(1, 0, span);
    int days = span[1] - span[0], first = days / 2;
    for (int i = span[0]; i < span[1]; i++) fx::set_day(b.ann, i, i < span[0] + first ? b.icu->id : 0);
    b.ann->block_svc[1] = (int16_t)b.icu->id;
    b.ann->block_svc2[1] = 0;
    b.ann->block_split[1] = 2;
    at(1, row_of(b.ann));
    ASSERT_TRUE(split_half_mode);
    EXPECT_EQ(caption(), "Split block:   " + std::to_string(first) + " ICU days,   " +
                             std::to_string(days - first) + " unscheduled days");
    EXPECT_TRUE(enabled(IB_CALL_TYPE)) << "the block's first part is ICU";
}

// A split block whose edited part is empty has no service: the page is
// disabled under its plain caption, and the next block with a service on
// the same page enables it again.
TEST_F(InfoBoxPages, PartWithoutServiceDisablesThePageUntilAServiceComes) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 4;
    fx::show(b.page1);
    b.ann->block_svc[1] = 0;
    b.ann->block_svc2[1] = (int16_t)b.icu->id;
    b.ann->block_split[1] = 2;
    fx::put_block(b.ann, 2, b.icu->id);
    at(1, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "ROT");
    EXPECT_EQ(caption(), "Rotation");
    EXPECT_FALSE(enabled(IB_CALL_TYPE));
    EXPECT_FALSE(enabled(IB_FOOTNOTE));
    at(2, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "ROT");
    EXPECT_TRUE(enabled(IB_CALL_TYPE));
    EXPECT_TRUE(enabled(IB_FOOTNOTE));
}

// A shift line of a block schedule's shift page: its pattern and its
// weight with two places.
TEST_F(InfoBoxPages, ShiftPageOfABlockScheduleShowsPatternAndWeight) {
    fx::block_set b = fx::small_block();
    page_rec *shifts = fx::page(PAGE_SHIFT, "Shifts", b.pgy1->id);
    service_rec *day = fx::line("Day shift", b.wards);
    day->call_type = b.wards->call_type = CALL_SHIFT;
    day->shift_len = b.wards->shift_len = 48;
    day->cwt = 1.5f;
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "Nights"));
    obj_rec *nights = found_obj;
    fx::show(shifts);
    int row = row_of(day);
    ASSERT_GT(row, 0);
    at(0, row);
    ASSERT_STREQ(infobox_page, "SHIFT");
    EXPECT_EQ(text_of(IB_WEIGHT), "1.5");
    EXPECT_EQ(text_of(IB_PATTERN), "- No pattern -");
    EXPECT_EQ(caption(), "Wards shift, 12 hours");
    day->shpa = (int16_t)nights->id;
    day->cwt = 1.0f;
    at(0, row);
    EXPECT_EQ(text_of(IB_PATTERN), "Nights");
    EXPECT_EQ(text_of(IB_WEIGHT), "1.0");
    EXPECT_EQ(day->cwt, 1.0f);
}

// ---- The person pages ---------------------------------------------------------------

// A person with a target rule shows the rule across both target fields; the
// next person without one gets both fields back; a rule that is gone is
// forgotten.
TEST_F(InfoBoxPages, TargetFieldsShowTheRuleOrTheTargets) {
    fx::block_set b = fx::small_block();
    ASSERT_TRUE(new_obj(OBJ_RULE, "Ann target"));
    b.ann->tgtr = (int16_t)found_obj->id;
    b.bo->ptgt = 12;
    b.bo->ptgy = 140;
    fx::show(b.page1);
    at(0, row_of(b.bo));
    ASSERT_STREQ(infobox_page, "STAFFB");
    rect_rec target = control_client_rect(infobox_hwnd, infobox_item(IB_TARGET));
    rect_rec year = control_client_rect(infobox_hwnd, infobox_item(IB_YEAR_TARGET));

    at(0, row_of(b.ann));
    EXPECT_EQ(text_of(IB_TARGET), "Ann target");
    EXPECT_FALSE(shown(IB_YEAR_TARGET));
    EXPECT_EQ(control_client_rect(infobox_hwnd, infobox_item(IB_TARGET)).right, year.right);
    for (int item : {1255, (int)IB_TARGET})
        EXPECT_EQ(infobox_tip(item), "Target # of Shifts to work.\rClick to edit rule: Ann target") << item;
    EXPECT_EQ(b.ann->ptgt, 0) << "the rule's name is no typed target";

    at(0, row_of(b.bo));
    EXPECT_EQ(text_of(IB_TARGET), "12");
    EXPECT_EQ(text_of(IB_YEAR_TARGET), "140");
    EXPECT_TRUE(shown(IB_YEAR_TARGET));
    EXPECT_EQ(control_client_rect(infobox_hwnd, infobox_item(IB_TARGET)).right, target.right);
    EXPECT_EQ(infobox_tip(IB_TARGET),
              "Target # of Shifts to work.\rValues > 5000 turn off targeting &\rshift "
              "conflict checking for this person\r\r<Ctrl> click for advanced "
              "targeting...");
    EXPECT_EQ(
        infobox_tip(IB_YEAR_TARGET),
        "Yearly target - use only if monthly targets vary\rbut should add up to a fixed goal by year's end.");

    b.bo->tgtr = 999; // no such rule
    at(0, row_of(b.bo));
    EXPECT_EQ(b.bo->tgtr, 0);
    EXPECT_EQ(text_of(IB_TARGET), "12");
}

// The person view's page: the weekday buttons say what each day's standing
// code means in the schedule's availability mode, the status combo shows
// the person's FTE and the count says what it counts.
TEST_F(InfoBoxPages, PersonViewPageTellsTheWeekdaysStatusAndCount) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.ann);
    m.ann->work_pref[0] = 0;
    m.ann->work_pref[1] = 1;
    m.ann->work_pref[2] = 2;
    m.ann->cfte = 50;
    const struct {
        int optin;
        const char *tips[3]; // Sunday to Tuesday, "" none
    } cases[] = {
        {1, {"Unavailable most Sunday's", "Available most Monday's", "Never works on Tuesday's"}},
        {0, {"Available most Sunday's", "", "Unavailable most Tuesday's"}},
    };
    for (const auto &k : cases) {
        sch_hdr.avail_optin = k.optin;
        at(1, 1);
        ASSERT_STREQ(infobox_page, "MYPG_INFO");
        for (int d = 0; d < 3; d++)
            EXPECT_EQ(infobox_tip(IB_DAY_FIRST + d), k.tips[d]) << k.optin << " " << d;
    }
    EXPECT_EQ(text_of(IB_STATUS), "50% full time");
    EXPECT_EQ(infobox_tip(IB_STATUS), "Full time / part time status");
    EXPECT_EQ(caption(), "Attending: Ann Lee");
    std::string count = text_of(IB_SCHEDULED);
    ASSERT_EQ(count.rfind("- ", 0), 0u) << count;
    int n = atoi(count.c_str() + 2);
    EXPECT_EQ(infobox_tip(IB_SCHEDULED),
              "Scheduled to " + std::to_string(n) + (n == 1 ? " shift." : " shifts."));
    EXPECT_EQ(infobox_tip(1340), "Preferred days to work...");
}

// ---- The page, away and list pages ---------------------------------------------------

// The call page's span page: published unless the page's publish limit
// ends before the page does; the switch marks go with call pages.
TEST_F(InfoBoxPages, CallPageIsPublishedUnlessItsLimitEndsBeforeIt) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    const int end = m.calls->jd + m.calls->ndays;
    const struct {
        const char *name;
        int publ;
        bool ticked;
    } cases[] = {
        {"no limit", 0, true},
        {"through the page", end, true},
        {"beyond it", end + 10, true},
        {"ending inside it", end - 5, false},
    };
    for (const auto &k : cases) {
        m.calls->publ = k.publ;
        at(1, 0);
        ASSERT_STREQ(infobox_page, "CALLPG") << k.name;
        EXPECT_EQ(is_dlg_button_checked(infobox_hwnd, 1216), k.ticked ? 1 : 0) << k.name;
        EXPECT_EQ(m.calls->publ, k.publ) << k.name;
    }
    EXPECT_EQ(caption(), "Call schedule");
    EXPECT_TRUE(shown(1315));
    EXPECT_TRUE(shown(1314));
}

// An away day in the person view: vacation is always tallied as vacation
// hours, and only a service of its own look (unclassed, or a long name)
// takes bold, italic and underline.
TEST_F(InfoBoxPages, AwayDayPageFollowsTheServicesClass) {
    fx::call_month_set m = fx::call_month();
    service_rec *research = fx::service("Research");
    research->nlines = -1;
    fx::set_day(m.bo, fx::jan(28), research->id << 4 | 7);
    fx::show(m.calls);
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.bo);
    at(1, 1); // the box takes its tally switches from the settings when it opens
    unsigned char credits = tally_vac_credits;
    tally_vac_credits = 1;
    const struct {
        service_rec *service;
        bool tally_enabled, style_enabled;
    } cases[] = {{m.vacation, false, true}, {m.cme, true, false}, {research, true, true}};
    for (const auto &k : cases) {
        // The away day's cell, wherever the view puts it.
        bool found = false;
        for (int row = 1; row <= 6 && !found; row++)
            for (int col = 1; col <= 62 && !found; col++) {
                at(col, row);
                found = infobox_page && strcmp(infobox_page, "OFFSCH") == 0 && infobox_service == k.service;
            }
        ASSERT_TRUE(found) << k.service->name;
        EXPECT_EQ(caption(), "Off-schedule assignment");
        EXPECT_EQ(enabled(1392), k.tally_enabled) << k.service->name;
        EXPECT_EQ(enabled(1120), k.style_enabled) << k.service->name;
        EXPECT_EQ(infobox_tip(1568), "Show all pending requests");
    }
    EXPECT_EQ(m.vacation->vhrs, 1);
    EXPECT_EQ(is_dlg_button_checked(infobox_hwnd, 1392), research->vhrs ? 1 : 0);
    tally_vac_credits = credits;
}

// With the all-staff list on a line that has a can-cover rule, the list
// page says whose can-cover staff it lists, and for which day.
TEST_F(InfoBoxPages, CanCoverListNamesTheLineAndDay) {
    fx::call_month_set m = fx::call_month();
    ASSERT_TRUE(new_obj(OBJ_RULE, "Seniors only"));
    found_obj->kind_field = 8; // a can-cover rule
    m.med_night->ccov = (int16_t)found_obj->id;
    fx::show(m.calls);
    sel_list_mode = 2;
    at(3, row_of(m.med_night));
    ASSERT_EQ(infobox_kind, IBK_LIST);
    char day[16];
    date_md(day_of_index(column_day_index(3)), day, '-');
    EXPECT_EQ(caption(), std::string("Med night Can-cover staff for ") + day);
    at(3, row_of(m.med_call));
    EXPECT_EQ(caption(), "All staff") << "a line without the rule";
}

// The list's mode buttons go with call and shift pages; the snippet button
// with every schedule but one person's own, which also turns the snippet
// off. A block schedule's call page names what the conflicts button hides.
TEST_F(InfoBoxPages, ListButtonsGoWithThePage) {
    fx::block_set b = fx::small_block();
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    service_rec *line = fx::line("ICU call", b.icu);
    fx::show(b.page1);
    at(4, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "LISTNS");
    ASSERT_NE(infobox_item(1110), nullptr);
    EXPECT_FALSE(shown(1110)) << "a block page";
    EXPECT_TRUE(shown(1127));
    EXPECT_EQ(infobox_tip(1127), "Block-schedule snippet");

    fx::show(calls);
    at(2, row_of(line));
    ASSERT_EQ(infobox_kind, IBK_LIST);
    for (int id = 1110; id <= 1113; id++) EXPECT_TRUE(shown(id)) << id;
    EXPECT_EQ(infobox_tip(1117),
              "Don't list people with conflicting shifts or clinics --\rworks with \"Variable "
              "call\" or shift services only");

    list_block_snippet = 1;
    sch_hdr.mypg[0] = 1;
    at(3, row_of(line));
    EXPECT_FALSE(shown(1127));
    EXPECT_EQ(list_block_snippet, 0);
    sch_hdr.mypg[0] = 0;
}

// The all-staff view's tally page: on a block schedule tallying its clinic
// pages the first radios choose sessions; on a call schedule the target
// tally shows once someone has a target.
TEST_F(InfoBoxPages, TallyPageOffersTheChoicesOfWhatItTallies) {
    fx::block_set b = fx::small_block();
    last_call_page_type = PAGE_CLINIC;
    b.page1->view_mode = VIEW_ALL_STAFF;
    fx::show(b.page1);
    ASSERT_TRUE(class_view);
    at(1, 1);
    ASSERT_STREQ(infobox_page, "TALLY");
    const struct {
        int item;
        const char *text, *tip;
    } radios[] = {
        {1329, "All", "Tally all sessions"}, {1330, "am", "Tally AM only"}, {1331, "pm", "Tally PM only"}};
    for (const auto &k : radios) {
        EXPECT_EQ(text_of(k.item), k.text) << k.item;
        EXPECT_EQ(infobox_tip(k.item), k.tip) << k.item;
        EXPECT_TRUE(shown(k.item)) << k.item;
        EXPECT_TRUE(enabled(k.item)) << k.item;
    }
    EXPECT_FALSE(shown(1336)) << "no target tally on block schedules";
    EXPECT_EQ(infobox_tip(1328), "Sort rows");
    forget_infobox();

    fx::call_set c = fx::small_call();
    last_call_page_type = PAGE_CALL;
    settings.target_days_on = 0;
    fx::show(fx::page(PAGE_BLOCK, "Staff"));
    ASSERT_EQ(set_view_mode(VIEW_ALL_STAFF), 1);
    at(1, 1);
    ASSERT_STREQ(infobox_page, "TALLY");
    EXPECT_EQ(text_of(1329), "Hours");
    EXPECT_FALSE(shown(1331));
    EXPECT_FALSE(shown(1336)) << "nobody has a target";
    EXPECT_FALSE(shown(1499)) << "no line keeps its original assignments";
    c.bo->ptgy = 120;
    c.med_call->saved_days = new_day_array(c.med_call->id);
    at(1, 1);
    EXPECT_TRUE(shown(1336)) << "Bo has a yearly target";
    EXPECT_TRUE(shown(1499)) << "Med call keeps its original assignments";
}

// A site's coverage of the cursor service: the count its site staffs the
// service with, under a caption naming the service.
TEST_F(InfoBoxPages, SitePageShowsTheSitesCountOfTheService) {
    fx::block_set b = fx::small_block();
    ASSERT_TRUE(new_obj(OBJ_SITE, "North"));
    site_rec *north = (site_rec *)found_obj;
    north->lins = 3;
    b.icu->site = (int16_t)north->id;
    fx::show(b.page1);
    fx::put_block(b.ann, 1, b.icu->id);
    at(1, row_of(b.ann));
    fill_infobox_page(IBK_SITE);
    ASSERT_STREQ(infobox_page, "SITE");
    EXPECT_EQ(caption(), "ICU coverage setup");
    EXPECT_EQ(list_get_sel(infobox_item(IB_LINE_COUNT)), 2) << "three of the site's people";
    EXPECT_FALSE(shown(IB_ABBR));
}

// Why a line needs nobody on a holiday: the line is not staffed on
// holidays; one staffed on holidays needs people whatever the weekday. A
// coverage rule that takes nobody that day says so.
TEST_F(InfoBoxPages, LineNoticesOnHolidaysAndByCoverageRule) {
    fx::call_month_set m = fx::call_month(); // 1 January is a holiday, a Wednesday
    fx::show(m.calls);
    m.med_night->weekdays = 127 & ~(1 << 3); // not on Wednesdays
    const struct {
        const char *name;
        uint8_t holidays;
        const char *page, *notice;
    } cases[] = {
        {"not on holidays", 0, "INF_DOW", "Med night does not need to be staffed on holidays."},
        {"on holidays", 1, nullptr, ""},
    };
    for (const auto &k : cases) {
        m.med_night->sdoh = k.holidays;
        at(1, row_of(m.med_night));
        if (k.page) {
            EXPECT_STREQ(infobox_page, k.page) << k.name;
        } else {
            EXPECT_STRNE(infobox_page, "INF_DOW") << k.name;
        }
        EXPECT_STREQ(infobox_notice, k.notice) << k.name;
    }
    m.med_night->weekdays = 127;
    ASSERT_TRUE(new_obj(OBJ_RULE, "Nobody"));
    found_obj->kind_field = 4; // a coverage rule, of no condition
    m.med_night->cvru = (int16_t)found_obj->id;
    at(2, row_of(m.med_night));
    EXPECT_STREQ(infobox_page, "INF_DOW");
    EXPECT_STREQ(infobox_notice,
                 "According to the coverage rule, Med night does not need to be staffed on this day.");
}

} // namespace

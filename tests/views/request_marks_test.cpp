// The request, holiday and availability marks the painters draw, and the
// available-staff cell, tested by what they draw on a recording context
// and the hover texts they register.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/requests.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/sel_list.h"
#include "model/seq_rules.h"
#include "panels/note_ops.h"
#include "record_target.h"
#include "model/holidays.h"
#include "model/requests.h"
#include "rules/avail.h"
#include "rules/day_after.h"
#include "rules/split_shift.h"
#include "schedfile/header.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "views/avail_marks.h"
#include "views/calendar_rows.h"
#include "views/cell_marks.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/view_layout.h"
#include "views/request_marks.h"

namespace {

// Only a whole text matches. Hot spots pile up until remove_hotspots is called, so a tip from an
// earlier draw in the same test is found too.
bool has_tip(const std::string &text) {
    std::vector<std::string> t = hotspot_texts();
    return std::find(t.begin(), t.end(), text) != t.end();
}
// For tips whose ending varies or doesn't matter. The rfind from position 0 can match only at the
// very start, which makes it a prefix test.
bool tip_begins(const std::string &text) {
    for (const std::string &t : hotspot_texts())
        if (t.rfind(text, 0) == 0) return true;
    return false;
}

struct RequestMarks : ::testing::Test {
    fx::call_month_set m;
    dc_rec *dc = nullptr;
    // The month is built anew for each test, so tests may change its people and lines freely. The
    // availability mode is a global and is set to 0 here because the reason texts depend on it.
    void SetUp() override {
        m = fx::call_month();
        sch_hdr.avail_optin = 0;
        fx::show(m.calls);
        dc = begin_record_target(600, 400);
    }
    void TearDown() override { end_record_target(dc); }
};

TEST_F(RequestMarks, RequestMarksTellTheRequestAndAvoidTheCellsColour) {
    // The slot number s counts from 0. The hover text and the note array take s itself, while the
    // mark and the bar take s + 1; a mark number of -1 stands for plain unavailability.
    int s = add_table_slot(&m.cy->req, day_number(9, 1, 2025), 0); // kind 0: colour 10, drawn as 54
    rect_rec r = {10, 10, 40, 30};
    EXPECT_EQ(draw_request_mark(m.cy, s + 1, &r, 15), 1);
    EXPECT_TRUE(tip_begins("Wanted this day off!\r")) << "no note: the day-off text";
    EXPECT_EQ(draw_request_mark(m.cy, -1, &r, 15), 1);
    EXPECT_TRUE(has_tip("Unavailable"));
    str_set("Conference", &m.cy->req.note[s]);
    char tip[400];
    request_hover_text(m.cy, s, tip, sizeof tip);
    EXPECT_EQ(std::string(tip).rfind("Spec Req: ", 0), 0u) << tip;
    // The length decides which painter shows the request. At 120 days the mark returns 0 and the
    // bar draws it instead, and the hover text drops its "Spec Req: " prefix.
    m.cy->req.length[s] = 120;
    request_hover_text(m.cy, s, tip, sizeof tip);
    EXPECT_STREQ(tip, "Conference") << "a long request with a note: the note alone";
    EXPECT_EQ(draw_request_mark(m.cy, s + 1, &r, 15), 0) << "and no mark";
    EXPECT_EQ(draw_request_bar(m.cy, s + 1, &r), 1);
    EXPECT_TRUE(tip_begins("Request: "));
}

TEST_F(RequestMarks, HolidayMarksNameTheirKind) {
    rect_rec r = {10, 10, 40, 30};
    struct {
        int day;
        const char *tip;
    } cases[] = {{1, "Holiday"},
                 {15, "Holiday -\rDoesn't count toward tallies"},
                 {20, "Holiday -\rTally as a weekend"}};
    // The tips of all the cases gather in one list. "Holiday" is also the beginning of the other
    // two texts, so has_tip, which compares whole texts, is needed to tell the kinds apart.
    for (auto c : cases) {
        EXPECT_EQ(draw_holiday_mark(day_number(c.day, 1, 2025), &r), 1) << c.day;
        EXPECT_TRUE(has_tip(c.tip)) << c.tip;
    }
    EXPECT_EQ(draw_holiday_mark(day_number(2, 1, 2025), &r), 0) << "no holiday that day";
}

// The date headings of a call page mark their holidays, whose hover names
// them; a day without a holiday has no mark.
TEST_F(RequestMarks, TheDateHeadingsOfACallPageMarkTheirHolidays) {
    // Page area and clip both cover the whole client area, so the headings are really painted, and
    // the hot spots are emptied first so that the tips come from this repaint alone.
    page_area = client_rect;
    remove_hotspots(nullptr, nullptr);
    set_clip_r(&client_rect);
    repaint_page();
    EXPECT_TRUE(has_tip("Holiday")) << "1 January's heading has no holiday mark";
    holiday_tab.begin[0] = 0; // no holiday any more
    pack_requests(&holiday_tab);
    // Without this the tip of the first paint would still be listed and the last check would fail.
    // The holidays of 15 and 20 January can't disturb it, as their tips are longer than the bare
    // "Holiday".
    remove_hotspots(nullptr, nullptr);
    set_clip_r(&client_rect);
    repaint_page();
    EXPECT_FALSE(has_tip("Holiday"));
}

TEST_F(RequestMarks, ReasonTextsFollowTheAvailabilityMode) {
    char t[200];
    struct {
        int optin, type;
        const char *name, *want;
    } cases[] = {
        {0, 1, nullptr, "Available"},
        {0, 2, nullptr, "Requested this day off."},
        {1, 2, nullptr, "Did not request to work this day."},
        {0, 2, "Cy Diaz", "Cy Diaz\rrequested this day off."},
    };
    // Type 2 is worded by the mode: a request for the day off in mode 0, no request to work in
    // mode 1. A name turns the sentence into one about that person, with a line break after the
    // name. The two overlap globals are cleared on each pass so that only mode, type and name
    // vary.
    for (auto c : cases) {
        sch_hdr.avail_optin = c.optin;
        avail_from_other = 0;
        avail_overlap_flag = 0;
        reason_text(c.type, c.name, t, sizeof t);
        EXPECT_STREQ(t, c.want);
    }
    sch_hdr.avail_optin = 0;
    EXPECT_EQ(marker_color(MARK_CROSS), 8);
    EXPECT_EQ(marker_color(MARK_AWAY_REQUESTED), 10);
}

TEST_F(RequestMarks, TheAvailableStaffCellEndsWithDotsWhenNamesDoNotFit) {
    // The wide cell has to come first. Tips accumulate, so the "more available staff" tip of the
    // small cell would otherwise already be there when its absence is checked.
    rect_rec wide = {0, 0, 590, 200};
    int drawn = draw_avail_staff(m.med_call, day_number(7, 1, 2025), &wide);
    EXPECT_GE(drawn, 3) << "room for everybody";
    EXPECT_FALSE(
        has_tip("See the Infobox for more available staff.\rOr make the table larger to fit more names"));
    rect_rec small = {0, 0, 70, 18};
    draw_avail_staff(m.med_call, day_number(7, 1, 2025), &small);
    EXPECT_TRUE(
        has_tip("See the Infobox for more available staff.\rOr make the table larger to fit more names"));
}

// The text colour in force when the name was last drawn, "" when it was not.
std::string colour_of_name(dc_rec *dc, const std::string &name) {
    std::string colour, found;
    // The record is read in drawing order, carrying along the last colour set; substr(11) skips
    // "text_color " with its space. A later draw of the same name overwrites an earlier one, and
    // the quotes keep a longer text that contains the name from matching.
    for (const std::string &l : record_lines(dc, "text_")) {
        if (l.rfind("text_color ", 0) == 0) colour = l.substr(11);
        if (l.rfind("text_out ", 0) == 0 && l.find("\"" + name + "\"") != std::string::npos) found = colour;
    }
    return found;
}

TEST_F(RequestMarks, PeopleOnAnotherLineAreShadedWithTheOption) {
    int jd = day_number(7, 1, 2025);
    // This puts Cy on Surg call on the day for which Med call is being filled, while Bo stands on
    // no line. Only Cy may turn grey, and only with the option on.
    fx::set_day(m.surg_call, fx::jan(7), m.cy->id);
    rect_rec wide = {0, 0, 590, 200};
    uint8_t saved = settings.avail_shade_busy;
    char grey[8], plain[8];
    // The colour is written as six hex digits to compare directly with the recorded text_color
    // lines.
    snprintf(grey, sizeof grey, "%06x", code_color(7) & 0xFFFFFF);
    for (int shade : {1, 0}) {
        settings.avail_shade_busy = (uint8_t)shade;
        // If a name were not drawn in the second pass, its colour from the first would still be
        // found in an uncleared record.
        dc_record_clear(dc);
        draw_avail_staff(m.med_call, jd, &wide);
        snprintf(plain, sizeof plain, "%s", colour_of_name(dc, "Bo Chen").c_str());
        EXPECT_TRUE(tip_begins("Cy Diaz\rOn Surg call"));
        EXPECT_EQ(colour_of_name(dc, "Cy Diaz") == grey, shade == 1) << "shade " << shade;
        EXPECT_NE(std::string(plain), grey) << "a person on no line keeps the type's colour";
    }
    settings.avail_shade_busy = saved;
}

TEST_F(RequestMarks, AnAvailablePersonsBoxShowsTheTallyAgainstTheTargetAndTheRequest) {
    add_table_slot(&m.bo->req, day_number(7, 1, 2025), 0);
    rect_rec wide = {0, 0, 590, 200};
    draw_avail_staff(m.med_call, day_number(7, 1, 2025), &wide);
    // Two separate flags, because the tally text and the request text need not stand in the same
    // hot spot; each must only begin with Bo's name.
    bool framed = false, texted = false;
    for (const std::string &t : hotspot_texts()) {
        if (t.rfind("Bo Chen     ", 0) == 0 && t.find(" /  ") != std::string::npos) texted = true;
        if (t.rfind("Bo Chen", 0) == 0 && t.find("\rRequest: ") != std::string::npos) framed = true;
    }
    EXPECT_TRUE(texted) << "\"%s     %g %s%s /  %d\"";
    EXPECT_TRUE(framed) << "the request joins the tip";
}

TEST_F(RequestMarks, AnAwayShapeShowsItsHoursWhileShiftTimesAreShown) {
    // By the labels 48 is noon, so the times count quarter hours: 28 to 48 is 7:00 to 12:00, and
    // 28 to 72 is 7:00 to 18:00, eleven hours, which gets no bar.
    struct {
        int start, end, shown;
        bool bar;
        const char *what;
    } cases[] = {
        {28, 48, 1, true, "a morning off that ends by noon"},
        {40, 64, 1, true, "a short run across noon"},
        {52, 72, 1, true, "an afternoon"},
        {28, 72, 1, false, "a long day: no bar"},
        {48, 48, 1, false, "no hours"},
        {28, 48, 0, false, "shift times not shown"},
    };
    for (auto c : cases) {
        m.vacation->shift_start = c.start;
        m.vacation->shift_end = c.end;
        settings.shift_times_shown = c.shown;
        // The return value is the width drawn. The bare shape takes 11, so a greater width means
        // that the hours bar was added beside it.
        int w = draw_marker(MARK_AWAY, 10, 20, -1, m.vacation);
        if (c.bar)
            EXPECT_GT(w, 11) << c.what;
        else
            EXPECT_EQ(w, 11) << c.what;
    }
    settings.shift_times_shown = 0;
    bool timed = false;
    for (const std::string &t : hotspot_texts()) timed |= t.find('-') != std::string::npos;
    EXPECT_TRUE(timed) << "the bar's tip gives the times";
}

TEST_F(RequestMarks, TheSequenceMarkNamesTheRunOrTheOtherAssignment) {
    rect_rec r = {10, 10, 40, 30};
    add_rule_link(m.med_call, m.med_night, 1);
    int n = 0;
    line_links(m.med_call, &n);
    // A result of 0 means that nothing failed and draws no mark, so with no link found the last
    // two cases would test nothing.
    ASSERT_GE(n, 1);
    // The first three cases describe a run, through the globals seq_break and seq_broken_limit. A
    // positive break is the length of the run, 5 against a limit of 4; a negative one is the
    // number still possible, so -2 reads "Can do 2 more". The placement flag changes the wording
    // to "Would have". With a break of 0 the tip names the linked line instead, and the person if
    // one is given.
    struct {
        int brk, limit, result, placement;
        const staff_rec *p;
        const char *tip;
    } cases[] = {
        {5, 4, 5, 1, nullptr, "Would have 5 in a row on Med call or equivalent.\rLimit is 4."},
        {5, 4, 5, 0, nullptr, "5 in a row on Med call or equivalent.\rLimit is 4."},
        {-2, 4, -2, 0, nullptr, "Likes 4 in a row on Med call or equivalent.\rCan do 2 more."},
        {0, 0, n, 0, m.ann, "Ann Lee is on\rMed night the previous day."},
        {0, 0, n, 0, nullptr, "On Med night the previous day."},
    };
    for (auto c : cases) {
        seq_break = c.brk;
        seq_broken_limit = c.limit;
        EXPECT_GT(draw_seq_marker(10, &r, -1, nullptr, c.p, m.med_call, c.result, c.placement), 0) << c.tip;
        EXPECT_TRUE(has_tip(c.tip)) << c.tip;
    }
    // The break must be 0 again here, or the last call would still describe a run; it also leaves
    // the global clear for later tests.
    seq_break = 0;
    EXPECT_EQ(draw_seq_marker(10, &r, -1, nullptr, nullptr, m.med_call, 0, 0), 0) << "nothing failed";
}

TEST_F(RequestMarks, AvailableBoxesTellTheTargetRuleAndThePatternFill) {
    // new_obj leaves the new object in found_obj, which the next call overwrites, so each pointer
    // is taken at once.
    rule_rec *goal = new_obj(OBJ_RULE, "Call target") ? (rule_rec *)found_obj : nullptr;
    rule_rec *fair = new_obj(OBJ_RULE, "Fairness rule") ? (rule_rec *)found_obj : nullptr;
    ASSERT_TRUE(goal && fair);
    m.bo->tgtr = (int16_t)goal->id;
    m.cy->tgtr = (int16_t)fair->id;
    m.med_call->call_type = 1;
    sel_pattern_fill = 1;
    rect_rec wide = {0, 0, 590, 200};
    draw_avail_staff(m.med_call, day_number(7, 1, 2025), &wide);
    sel_pattern_fill = 0;
    bool bo = false, cy = false;
    // The wording follows the rule's name. "Call target" already holds the word target, so Bo's
    // tip speaks of a goal; "Fairness rule" already holds the word rule, so Cy's tip leaves that
    // word out before the name.
    for (const std::string &t : hotspot_texts()) {
        if (t.rfind("Bo Chen", 0) == 0 &&
            t.find("\r\r(Goal defined by rule \"Call target\")") != std::string::npos)
            bo = true;
        if (t.rfind("Cy Diaz", 0) == 0 &&
            t.find("(Target defined by \"Fairness rule\")") != std::string::npos)
            cy = true;
    }
    EXPECT_TRUE(bo) << "a rule named for a target sets a goal";
    EXPECT_TRUE(cy) << "a name with \"rule\" is not told twice";
    EXPECT_TRUE(has_tip("Pattern fill is on."));
}

TEST_F(RequestMarks, ANoteOnThePersonsDayLeadsTheBoxsTip) {
    ASSERT_TRUE(note_set(m.bo, nullptr, 1, 0, fx::jan(7), 0, 1, 0, 0, 0, "Dentist at 4", 0, 0));
    rect_rec wide = {0, 0, 590, 200};
    draw_avail_staff(m.med_call, day_number(7, 1, 2025), &wide);
    // The note comes first, then an empty line, then the usual text that begins with the name.
    // Cy's box is drawn in the same cell, so the second check shows that the note stays with its
    // person.
    EXPECT_TRUE(tip_begins("Dentist at 4\r\rBo Chen")) << "the note, no objection, then the box's own text";
    EXPECT_FALSE(tip_begins("Dentist at 4\r\rCy Diaz")) << "only Bo's box";
}

TEST_F(RequestMarks, ThePersonViewListsTheLinesOfTheDay) {
    std::vector<std::string> names;
    EXPECT_EQ(staff_svc_names(m.ann, fx::jan(2), &names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"Med call", "Surg call"}));
    m.med->vons = m.med->cond = 1; // a condensed combined service: its name
    // The list is passed in again without being cleared, and the exact comparison shows that the
    // call replaces its contents.
    staff_svc_names(m.ann, fx::jan(2), &names);
    EXPECT_EQ(names, (std::vector<std::string>{"Medicine", "Surg call"}));
    // Vacation shown on the schedule: its slot line repeats the away day.
    m.vacation->nlines = 0;
    service_rec *slot = fx::line("Vacation 1", m.vacation);
    m.vacation->nlines = -1;
    m.vacation->vons = 1;
    fx::set_day(slot, fx::jan(2), m.ann->id);
    // Ann now also stands in the Vacation slot on 2 January, yet the count stays at 2: the slot
    // line isn't listed as a further line of hers.
    EXPECT_EQ(staff_svc_names(m.ann, fx::jan(2), &names), 2);
    EXPECT_EQ(staff_svc_names(m.ann, fx::jan(5), &names), 0);
}

// The person view's day cell draws the bar of a request covering the day,
// with its hover text, and none on a day without one.
TEST_F(RequestMarks, TheAvailabilityCellDrawsTheBarOfTheDaysRequest) {
    add_table_slot(&m.cy->req, day_number(15, 1, 2025), 0);
    rect_rec r = {10, 10, 60, 30};
    struct {
        int day;
        bool barred;
    } cases[] = {{15, true}, {16, false}};
    for (auto c : cases) {
        // Otherwise the bar's tip from the 15th would still be found when the 16th is checked.
        remove_hotspots(nullptr, nullptr);
        paint_avail_day_cell(m.cy, day_number(c.day, 1, 2025), &r, 0, 0);
        EXPECT_EQ(tip_begins("Request: "), c.barred) << "day " << c.day;
    }
}

TEST_F(RequestMarks, TheAvailabilityCellMarksAChangedRequestDay) {
    // Being static, the index can be read by the lambda below without a capture.
    static int changed_index;
    changed_index = fx::jan(13);
    request_change_at = [](const staff_rec *, int index) { return index == changed_index ? 1 : 0; };
    rect_rec r = {10, 10, 60, 30};
    struct {
        int day;
        bool marked;
    } cases[] = {{13, true}, {14, false}};
    for (auto c : cases) {
        remove_hotspots(nullptr, nullptr);
        paint_avail_day_cell(m.bo, day_number(c.day, 1, 2025), &r, 0, 0);
        EXPECT_EQ(has_tip("New or changed request"), c.marked) << "day " << c.day;
    }
    // The hook is global, so it is taken out again; later tests would otherwise see a changed day
    // too.
    request_change_at = nullptr;
}

TEST_F(RequestMarks, ASplitLineOfThePersonsDayGetsTheSplitMarker) {
    // The month is built a second time, now with split days, so its page must be shown again and
    // the people and lines taken from the new set.
    m = fx::call_month(true);
    fx::show(m.calls);
    person_view = m.cy->id;
    rect_rec cell = {0, 0, 200, 120};
    char tip[300];
    // The expected tip is built by split_tip_text itself, so the test checks that the marker
    // carries that text and not how it is worded.
    split_tip_text(m.med_call, fx::jan(9), tip, sizeof tip);
    EXPECT_EQ(draw_staff_svc_list(&cell, 110, fx::jan(9)), 1);
    EXPECT_TRUE(has_tip(tip)) << "the split's own tip on its marker";
    remove_hotspots(nullptr, nullptr);
    EXPECT_EQ(draw_staff_svc_list(&cell, 110, fx::jan(15)), 1);
    EXPECT_TRUE(hotspot_texts().empty()) << "an unsplit day: no marker";
    person_view = 0;
}

} // namespace

namespace {

// The current page painted whole with special requests shown, then with
// them hidden; look is called after each paint with the option's state.
void with_requests_shown_and_hidden(const std::function<void(int)> &look) {
    // The user's setting is saved here and put back at the end, so the caller finds it unchanged.
    uint8_t shown = settings.show_requests;
    page_area = client_rect;
    set_font_metrics(20);
    count_page_rows();
    for (int on : {1, 0}) {
        settings.show_requests = (uint8_t)on;
        // Emptied before each paint, so look sees only the tips of the state it is told about. The
        // hidden pass comes second and would otherwise still find the marks of the first.
        remove_hotspots(main_hwnd, nullptr);
        set_clip_r(&client_rect);
        repaint_page();
        look(on);
    }
    settings.show_requests = shown;
}

// The table view of the call page with special requests shown: a line's
// cell on a day its person asked off carries the mark whose tip names the
// person and the request.
TEST_F(RequestMarks, ALinesCellNamesItsPersonsSpecialRequest) {
    // d is a day index, which the line's days use; the request table holds day numbers, hence
    // day_of_index below.
    int d = fx::jan(7);
    fx::set_day(m.med_call, d, m.cy->id);
    m.cy->req.begin[0] = day_of_index(d);
    m.cy->req.length[0] = 1;
    str_set("dentist", &m.cy->req.note[0]);
    with_requests_shown_and_hidden([](int on) {
        EXPECT_EQ(has_tip("Special req: Cy Diaz, dentist"), on == 1) << "requests shown: " << on;
    });
    str_set(nullptr, &m.cy->req.note[0]);
}

// A block page with special requests shown draws a person's requests over
// the blocks they fall in, one on a rotation and one in the next block,
// which holds none yet, each with its tip; with them hidden it draws none.
TEST(BlockRequestMarks, ABlockCellShowsTheRequestOnlyWhileRequestsAreShown) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    dc_rec *dc = begin_record_target(600, 400);
    int first = column_day_index(1), empty = column_day_index(2);
    // Ann is on the ICU rotation from the first day of column 1 up to the day before column 2
    // begins. Column 2 stays empty, and her second request starts two days into it.
    for (int d = first; d < column_day_index(2); d++) fx::set_day(b.ann, d, b.icu->id);
    b.ann->req.begin[0] = day_of_index(first);
    b.ann->req.length[0] = 3;
    b.ann->req.begin[1] = day_of_index(empty + 2);
    b.ann->req.length[1] = 3;
    int ann = b.ann->id;
    with_requests_shown_and_hidden([ann](int on) {
        int pips = 0;
        // The low 16 bits of the key hold the person and the bits above hold the request's slot,
        // so the key is masked before it is compared; both of Ann's requests then count as hers.
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
            if ((((hotspot_rec *)o)->command & 0xFFFF) == HOT_REQUEST_PIP &&
                (((hotspot_rec *)o)->key & 0xFFFF) == ann) // the slot rides above
                pips++;
        // Two marks, one for each request, when on is 1, and none when it is 0.
        EXPECT_EQ(pips, 2 * on) << "requests shown: " << on;
    });
    end_record_target(dc);
}

} // namespace

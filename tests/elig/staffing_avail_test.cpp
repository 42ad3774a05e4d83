// Eligibility, weekday staffing, requirement counts and availability, as
// tables of cases over the small call schedule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "elig_fixture.h"
#include "model/calendar.h"
#include "model/row_list.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "platform/dc.h"
#include "record_target.h"
#include "rules/rule_fixture.h"
#include "rules/side_box.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/staffing_marks.h"

namespace {

TEST(IdLists, EmptyMeansAllAndMinusOneMeansNone) {
    const int16_t empty[3] = {0};
    const int16_t none[3] = {-1, 0};
    const int16_t some[4] = {4, 7, 9, 0};
    const int16_t full[3] = {4, 7, 9}; // no terminator within the maximum
    struct {
        int id;
        const int16_t *list;
        int max;
        int in, listed;
    } cases[] = {
        {5, empty, 50, 1, 1}, {0, none, 50, 1, 1}, {5, none, 50, 0, 0},
        {7, some, 50, 1, 1},  {9, some, 2, 0, 0},  {5, some, 50, 0, 0},
        {9, full, 3, 1, 1},   {5, full, 3, 0, 0},  {5, empty, 0, 1, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(id_in_list(c.id, c.list, c.max), c.in);
        EXPECT_EQ(id_listed(c.id, c.list, c.max), c.listed);
    }
    EXPECT_EQ(id_list_index(9, some), 2);
    EXPECT_EQ(id_list_index(5, some), -1);
}

// A Monday, a Saturday and a holiday Wednesday of January 2025.
struct days3 {
    int mon, sat, hol;
};

days3 january() {
    clear_past_requests(&holiday_tab, 0);
    days3 d{day_number(6, 1, 2025), day_number(4, 1, 2025), day_number(1, 1, 2025)};
    add_table_slot(&holiday_tab, d.hol, 0);
    return d;
}

TEST(CanWorkShift, WeekdaysHolidaysSitesAndExcludedLines) {
    fx::call_set c = fx::small_call();
    days3 d = january();
    fx::show(c.calls);
    site_rec *north = ex::site("North");
    service_rec *l = c.med_call;
    struct {
        const char *what;
        int weekdays, sdoh, jd;
        int work, staffed, on_weekday;
    } cases[] = {
        {"every day", 127, 1, d.mon, 1, 1, 1},
        {"Mon-Fri on a Saturday", 62, 1, d.sat, 0, 0, 0},
        {"holiday without sdoh", 127, 0, d.hol, 0, 0, 1},
        {"holiday with sdoh, weekday clear", 1, 1, d.hol, 1, 1, 0},
        {"mask 0", 0, 0, d.mon, 0, 0, 1},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        l->weekdays = (uint8_t)k.weekdays;
        l->sdoh = (uint8_t)k.sdoh;
        EXPECT_EQ(can_work_shift(c.ann, l, k.jd), k.work);
        EXPECT_EQ(shift_staffed_on_day(l, k.jd), k.staffed);
        EXPECT_EQ(shift_on_weekday(l, k.jd), k.on_weekday);
    }
    l->weekdays = 127;
    // Staff types: an empty list allows every type, as does type 0.
    skill_rec *res = fx::skill("Resident");
    l->standby[0] = (int16_t)res->id;
    EXPECT_EQ(can_work_shift(c.ann, l, d.mon), 0);
    c.bo->kind_field = 0;
    EXPECT_EQ(can_work_shift(c.bo, l, d.mon), 1);
    l->standby[0] = 0;
    // Sites: the line's service's site against the person's list.
    c.med->site = (int16_t)north->id;
    c.ann->sites[0] = -1;
    EXPECT_EQ(can_work_shift(c.ann, l, d.mon), 0);
    EXPECT_EQ(can_work_shift(c.ann, c.surg_call, d.mon), 1); // Surgery has no site
    c.ann->sites[0] = (int16_t)north->id;
    EXPECT_EQ(can_work_shift(c.ann, l, d.mon), 1);
    // Lines the person never works.
    c.ann->lines[0] = (int16_t)c.med_night->id;
    c.ann->lines[1] = (int16_t)l->id;
    EXPECT_EQ(can_work_shift(c.ann, l, d.mon), 0);
    EXPECT_EQ(can_work_shift(nullptr, l, d.mon), 0);
    EXPECT_EQ(can_work_shift(c.ann, nullptr, d.mon), 0);
}

TEST(CanWorkShift, StaffByAndCoverageRules) {
    fx::call_set c = fx::small_call();
    days3 d = january();
    rx::show_from_start(c.calls);
    service_rec *l = c.med_night;
    // A Staff-by rule passing Ann alone overrides the allowed staff types.
    rule_rec *by = rx::rule("Ann only", RT_STAFFBY);
    rx::cond(by, CK_STAFF, {c.ann->id});
    l->sbru = (int16_t)by->id;
    l->standby[0] = (int16_t)fx::skill("Resident")->id;
    EXPECT_EQ(can_work_shift(c.ann, l, d.mon), 1);
    EXPECT_EQ(can_work_shift(c.bo, l, d.mon), 0);
    EXPECT_EQ(can_work_shift(c.ann, l, 0), 1); // some day of the page
    EXPECT_EQ(can_work_shift(c.bo, l, 0), 0);
    l->anya = 1; // anyone may staff: the rule is off, the types count again
    EXPECT_EQ(can_work_shift(c.ann, l, d.mon), 0);
    l->anya = 0;
    l->sbru = 0;
    l->standby[0] = 0;
    // A Coverage rule that nobody satisfies refuses everyone and leaves the
    // line unstaffed; the person view does not consult it.
    rule_rec *cov = rx::rule("Nobody", RT_COVERAGE);
    rx::cond(cov, CK_STAFF, {9999});
    l->cvru = (int16_t)cov->id;
    EXPECT_EQ(can_work_shift(c.ann, l, d.mon), 0);
    EXPECT_EQ(shift_staffed_on_day(l, d.mon), 0);
    EXPECT_EQ(can_work_shift(c.ann, l, 0), 1); // without a day the test is skipped
    person_view = 1;
    EXPECT_EQ(can_work_shift(c.ann, l, d.mon), 1);
    person_view = 0;
}

TEST(StaffReqCount, LastEntryOfTheTypeOrTheShiftPageSum) {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_call;
    staff_req_rec &q = l->req;
    q.req_types[0] = 3, q.req_norm[0] = 2, q.req_min[0] = 1, q.req_night[0] = 4;
    q.req_types[1] = 5, q.req_norm[1] = -1, q.req_min[1] = -1, q.req_night[1] = -1;
    q.req_types[2] = 3, q.req_norm[2] = 6;
    edit_block_req_rows(q)->block_req_types[2][0] = 3, edit_block_req_rows(q)->block_req_norm[2][0] = 9;
    fx::show(c.calls);
    EXPECT_EQ(staff_req_count(l, 3, 0, 0), 6);
    EXPECT_EQ(staff_req_count(l, 3, 2, 0), 0); // the last entry of type 3 has no night count
    EXPECT_EQ(staff_req_count(l, 5, 0, 0), -1);
    EXPECT_EQ(staff_req_count(l, 3, 0, 2), 9); // block 2's own row
    EXPECT_EQ(staff_req_count(l, 7, 0, 0), 0);
    shift_page = 1; // (the fixture's shift page holds call lines, so showing it retypes it)
    EXPECT_EQ(staff_req_count(l, 7, 0, 0), 8); // every positive count of row 0
    shift_page = 0;
}

// ---- Availability ----

struct avail_env {
    fx::call_set c;
    service_rec *vac;
    int mon; // day index of Monday 6 January 2025
};

avail_env avail_setup() {
    avail_env e;
    e.c = fx::small_call();
    january();
    fx::set_day(e.c.med_call, 1, 0);
    fx::set_day(e.c.ann, 1, 0);
    ex::times(e.c.med_call, 32, 68); // 08:00-17:00
    e.vac = fx::service("Vacation");
    e.vac->nlines = -1; // an away service
    e.mon = day_index(day_number(6, 1, 2025));
    fx::show(e.c.calls);
    infobox_all_staff = 0;
    return e;
}

TEST(StaffAvail, CodesByModeWithAndWithoutALine) {
    avail_env e = avail_setup();
    staff_rec *ann = e.c.ann;
    int call = e.c.med_call->id << 4, night = e.c.med_night->id << 4, vac = e.vac->id << 4;
    struct {
        int optin, value, pref; // pref: Ann's Monday pattern
        int line_answer, day_answer;
    } cases[] = {
        // no entry: free, or the weekday pattern
        {0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0},
        {0, 0, 2, 2, 2},
        {0, 0, 1, 0, 0},
        {1, 0, 1, 1, 1},
        {1, 0, 2, 4, 4}, // the pattern leaves no workable line
        {1, 1, 2, 1, 1}, // but a day value of exactly 1 answers 1
        // wants to work, requested off, the step values
        {1, 1, 0, 1, 1},
        {0, 1, 0, 0, 0},
        {0, 2, 0, 2, 2},
        {1, 2, 0, 0, 0},
        {0, 3, 0, 0, 0},
        {0, 4, 0, 0, 0},
        // one-line requests: off that line (opt-out), wants that line (opt-in)
        {0, call | 6, 0, 2, 5},
        {1, call | 6, 0, 1, 5},
        {0, night | 6, 0, 0, 5},
        {1, night | 6, 0, 0, 5},
        // away services: granted blocks only when opting out
        {0, vac | 7, 0, 2, 7},
        {1, vac | 7, 0, 0, 7},
        {0, vac | 8, 0, 0, 8},
        {0, vac | 9, 0, 0, 9},
        {0, 12, 0, 0, 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(testing::Message() << "optin " << k.optin << " value " << k.value << " pref " << k.pref);
        sch_hdr.avail_optin = k.optin;
        ann->work_pref[1] = (uint8_t)k.pref;
        fx::set_day(ann, e.mon, k.value);
        EXPECT_EQ(staff_avail(ann, e.mon, e.c.med_call), k.line_answer);
        EXPECT_EQ(staff_avail(ann, e.mon, nullptr), k.day_answer);
    }
    // With no workable line the InfoBox's all-staff list answers 2.
    sch_hdr.avail_optin = 1;
    ann->work_pref[1] = 2;
    fx::set_day(ann, e.mon, 0);
    infobox_all_staff = 1;
    EXPECT_EQ(staff_avail(ann, e.mon, nullptr), 2);
    infobox_all_staff = 0;
    sch_hdr.avail_optin = 0;
}

TEST(StaffAvail, AwayServiceWithShiftsAndTimes) {
    avail_env e = avail_setup();
    int call_type = e.vac->call_type;
    fx::set_day(e.c.ann, e.mon, e.vac->id << 4 | 7);
    struct {
        const char *what;
        int wpon, start, end, answer;
    } cases[] = {
        {"all day", 0, 0, 0, 2},
        {"may still work shifts", 1, 0, 0, 0},
        {"evening, no overlap", 0, 72, 88, 0},
        {"midday, overlaps", 0, 48, 56, 2},
        {"longer than 12 hours", 0, 4, 60, 2},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        e.vac->wpon = (uint8_t)k.wpon;
        e.vac->shift_start = k.start;
        e.vac->shift_end = k.end;
        EXPECT_EQ(staff_avail(e.c.ann, e.mon, e.c.med_call), k.answer);
    }
    EXPECT_EQ(staff_avail(e.c.ann, e.mon, nullptr), 7);
    EXPECT_EQ(avail_service, e.vac);
    EXPECT_EQ(e.vac->call_type, call_type); // the timed test leaves the service as it was
}

TEST(StaffAvail, GroupRequestsAndStaffCanWork) {
    avail_env e = avail_setup();
    int16_t ids[2] = {(int16_t)e.c.med_call->id, (int16_t)e.c.med_night->id};
    int g = find_or_make_group(ids, 2);
    fx::set_day(e.c.di, e.mon, g << 4 | 5);
    EXPECT_EQ(staff_avail(e.c.di, e.mon, e.c.med_night), 2);
    EXPECT_EQ(staff_avail(e.c.di, e.mon, e.c.surg_call), 0);
    EXPECT_EQ(staff_can_work(e.c.di, e.mon, e.c.med_night), 2);
    EXPECT_EQ(staff_can_work(e.c.di, e.mon, e.c.surg_call), 0);
    sch_hdr.avail_optin = 1;
    EXPECT_EQ(staff_can_work(e.c.di, e.mon, e.c.med_night), 0); // wants that group
    EXPECT_EQ(staff_can_work(e.c.di, e.mon, e.c.surg_call), 2);
    e.c.di->work_pref[1] = 2;
    EXPECT_EQ(staff_can_work(e.c.di, e.mon, e.c.surg_call), 1);
    sch_hdr.avail_optin = 0;
}

TEST(StaffAvail, LineRequestsAreSettledOnlyByTheExplicitStep) {
    avail_env e = avail_setup();
    int sat = day_index(day_number(4, 1, 2025));
    e.c.surg_call->weekdays = 62;
    // A request for a line not staffed that day: asked, it stays.
    fx::set_day(e.c.bo, sat, e.c.surg_call->id << 4 | 6);
    EXPECT_EQ(staff_avail(e.c.bo, sat, nullptr), 5);
    EXPECT_EQ(fx::day(e.c.bo, sat), e.c.surg_call->id << 4 | 6);
    EXPECT_EQ(settle_line_request(e.c.bo, sat), 1);
    EXPECT_EQ(fx::day(e.c.bo, sat), 0);
    // A request covering the only line the person can work: a day off.
    e.c.cy->lines[0] = (int16_t)e.c.med_call->id;
    e.c.cy->lines[1] = (int16_t)e.c.med_night->id;
    fx::set_day(e.c.cy, e.mon, e.c.surg_call->id << 4 | 6);
    EXPECT_EQ(staff_avail(e.c.cy, e.mon, nullptr), 5);
    EXPECT_EQ(settled_day_value(e.c.cy, e.mon), 2);
    EXPECT_EQ(fx::day(e.c.cy, e.mon), e.c.surg_call->id << 4 | 6);
    // While other lines remain workable the request stays as it is.
    fx::set_day(e.c.ann, e.mon, e.c.surg_call->id << 4 | 6);
    EXPECT_EQ(settle_line_request(e.c.ann, e.mon), 0);
    // Opting in, nothing is turned into a day off.
    sch_hdr.avail_optin = 1;
    EXPECT_EQ(settled_day_value(e.c.cy, e.mon), e.c.surg_call->id << 4 | 6);
    sch_hdr.avail_optin = 0;
}

TEST(StaffAvail, BlockSchedulesAndFte) {
    fx::block_set b = fx::small_block();
    EXPECT_EQ(staff_avail(b.ann, 1, nullptr), 0);
    EXPECT_EQ(staff_can_work(b.ann, 1, nullptr), 0);
    b.pgy1->cfte = -1;
    b.pgy2->cfte = 60;
    b.ann->cfte = -1;
    b.cy->cfte = -1;
    b.bo->cfte = 40;
    sch_hdr.avail_optin = 0;
    EXPECT_EQ(staff_fte(b.ann), 100);
    EXPECT_EQ(staff_fte(b.cy), 60);
    EXPECT_EQ(staff_fte(b.bo), 40);
    EXPECT_EQ(is_over_half_fte(b.bo), 0);
    sch_hdr.avail_optin = 1;
    EXPECT_EQ(type_fte(b.pgy1->id), 0);
    sch_hdr.avail_optin = 0;
}

} // namespace

namespace {

TEST(StaffingCount, OrGroupsClinicsAndPostCall) {
    fx::call_set c = fx::small_call();
    skill_rec *a = fx::skill("A"), *b = fx::skill("B"), *x = fx::skill("X");
    staff_req_rec &q = c.med_call->req;
    // A or B, needing 2 (minimum 2); then X needing 1.
    q.req_types[0] = (int8_t)a->id, q.req_norm[0] = q.req_min[0] = q.req_night[0] = -1;
    q.req_types[1] = (int8_t)b->id, q.req_norm[1] = 2, q.req_min[1] = 2, q.req_night[1] = 1;
    q.req_types[2] = (int8_t)x->id, q.req_norm[2] = 1, q.req_min[2] = 1, q.req_night[2] = 1;
    c.ann->kind_field = a->id;
    c.bo->kind_field = b->id;
    c.cy->kind_field = b->id;
    c.di->kind_field = c.att->id; // a type without an entry counts nowhere
    staff_tally_in people[4] = {{c.ann, 0, 0}, {c.bo, 1, 0}, {c.cy, 0, 1}, {c.di, 0, 0}};
    settings.go_home_post_call = 1;
    staffing_count(c.med_call, people, 4, 1);
    EXPECT_EQ(tally_all[1], 3);
    EXPECT_EQ(tally_all[0], 0);
    EXPECT_EQ(tally_am[1], 2); // Bo has a morning clinic
    EXPECT_EQ(tally_pm[1], 2); // Cy goes home post call
    EXPECT_EQ(tally_all[2], 0);
    EXPECT_EQ(staff_shortfall, 1); // X missing
    EXPECT_EQ(staff_shortfall_pm, 1);
    char text[100];
    staffing_tip_text(0, c.med_call, text, sizeof text, 1, 1, nullptr, 1);
    EXPECT_STREQ(text, "Overstaffed by 1 A/B");
    staffing_tip_text(0, c.med_call, text, sizeof text, -1, 2, nullptr, 1);
    EXPECT_STREQ(text, "Short 1 X");
    staffing_tip_text(1, c.med_call, text, sizeof text, -1, -1, nullptr, 1);
    EXPECT_STREQ(text, "Short 1 X in the morning");
    settings.go_home_post_call = 0;
    staffing_count(c.med_call, people, 4, 1);
    EXPECT_EQ(tally_pm[1], 3);
    staffing_count(nullptr, people, 4, 1);
    EXPECT_EQ(staff_shortfall, 0);
}

} // namespace

namespace {

TEST(StaffAvail, ActiveShareBetweenHireAndQuit) {
    fx::call_set c = fx::small_call();
    int first = sched_first_jd, last = sched_last_jd, len = last - first + 1;
    staff_rec *s = c.ann;
    EXPECT_EQ(staff_active_share(s, 2), 100);
    s->hire = first + len / 2;
    EXPECT_EQ(staff_active_share(s, 2), (int)((200L * (last - s->hire + 1) + len) / (2L * len)));
    EXPECT_EQ(staff_active_share(s, s->hire - 1), 0);
    EXPECT_EQ(staff_active_share(s, s->hire), 1);
    EXPECT_EQ(staff_active_share(s, -(s->hire + 2)), 0); // within the margin after hiring
    EXPECT_EQ(staff_active_share(s, -(s->hire + 4)), 1);
    s->hire = first - 400;
    s->quit = first - 10;
    EXPECT_EQ(staff_active_share(s, 2), 0);
    s->hire = 0;
    s->quit = first + 9;
    EXPECT_EQ(staff_active_share(s, first + 9), 1);
    EXPECT_EQ(staff_active_share(s, first + 10), 0);
}

} // namespace

namespace {

std::string req_text(const service_rec *l) {
    std::string s;
    for (int i = 0; i < MAX_REQ_ENTRIES && l->req.req_types[i]; i++) {
        char piece[32];
        snprintf(piece, sizeof piece, "%s%d:%d", i ? " " : "", l->req.req_types[i], l->req.req_norm[i]);
        s += piece;
    }
    return s;
}

TEST(StaffReq, OrGroupsAndBlockRows) {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_call;
    l->req.req_types[0] = 3, l->req.req_norm[0] = 2;
    l->req.req_types[1] = 7, l->req.req_norm[1] = 1;
    EXPECT_EQ(add_req_or_type(l, 0, 5), 1);
    EXPECT_EQ(req_text(l), "3:-1 5:2 7:1");
    EXPECT_EQ(add_req_or_type(l, 1, 6), 2);
    EXPECT_EQ(req_text(l), "3:-1 5:-1 6:2 7:1");
    EXPECT_EQ(add_req_or_type(l, 9, 6), -1);
    delete_req_group(l, 2);
    EXPECT_EQ(req_text(l), "7:1");
    // Block rows: editing a block starts from the defaults; a row equal to
    // them disappears at the next tidy.
    tidy_block_req_rows(l, 4);
    EXPECT_EQ(block_req_types(l->req, 4)[0], 7);
    EXPECT_EQ(block_req_norm(l->req, 4)[0], 1);
    tidy_block_req_rows(l, 0);
    EXPECT_EQ(block_req_types(l->req, 4)[0], 0);
    tidy_block_req_rows(l, 4);
    edit_block_req_rows(l->req)->block_req_norm[4][0] = 3;
    tidy_block_req_rows(l, 0);
    EXPECT_EQ(block_req_norm(l->req, 4)[0], 3);
}

} // namespace

namespace {

// The tally of a cell of the call page: the people the cell offers count,
// the line's allowed types aside, and the post-call people leave the
// afternoon when residents go home early post call.
TEST(StaffingShortfall, TheCellsPeopleAndThePostCall) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    build_row_list(page_rows, PAGE_CALL);
    skill_rec *a = fx::skill("A");
    staff_req_rec &q = c.med_call->req;
    q.req_types[0] = (int8_t)a->id, q.req_norm[0] = 3, q.req_min[0] = 3, q.req_night[0] = 3;
    for (staff_rec *s : {c.ann, c.bo, c.cy, c.di}) s->kind_field = a->id;
    c.med_call->standby[0] = (int16_t)c.att->id; // no A allowed: the count looks past it
    int row = row_of_obj(c.med_call->id), col = 3, mon = column_day_index(col);
    ASSERT_GT(row, 0);
    ASSERT_GE(mon, 2);
    sel_list_mode = SEL_MAY_TAKE;
    int before_col = cursor_col, before_row = cursor_row;
    staff_rec *listed[SHORTFALL_LISTED + 1], *listed_pm[SHORTFALL_LISTED + 1];
    settings.go_home_post_call = 0;
    EXPECT_EQ(staffing_shortfall(col, row, c.med_call, listed, listed_pm), 0);
    int all = tally_all[0];
    EXPECT_GE(all, 4);
    EXPECT_EQ(tally_pm[0], all);
    EXPECT_EQ(listed[0], nullptr);
    EXPECT_EQ(listed_pm[0], nullptr);
    EXPECT_EQ(c.med_call->standby[0], c.att->id); // put back
    EXPECT_EQ(cursor_col, before_col);
    EXPECT_EQ(cursor_row, before_row);
    // Ann on Surg call the day before goes home in the afternoon.
    fx::set_day(c.surg_call, mon - 1, c.ann->id);
    settings.go_home_post_call = 1;
    staffing_shortfall(col, row, c.med_call, listed, listed_pm);
    EXPECT_EQ(tally_all[0], all);
    EXPECT_EQ(tally_am[0], all);
    EXPECT_EQ(tally_pm[0], all - 1);
    ASSERT_EQ(listed_pm[0], c.ann);
    EXPECT_EQ(listed_pm[1], nullptr);
    EXPECT_EQ(c.ann->mark, 2);
    settings.go_home_post_call = 0;
    // No requirement: nothing counted, both totals 0.
    staff_shortfall = 5;
    EXPECT_EQ(staffing_shortfall(col, row, c.surg_call, nullptr, nullptr), 0);
    EXPECT_EQ(staff_shortfall, 0);
    EXPECT_EQ(staffing_shortfall(col, row, nullptr, listed, nullptr), 0);
    EXPECT_EQ(listed[0], nullptr);
}

// The post-call look at the page's rows after the schedule is replaced:
// the row list of the old document must not be read (its lines are freed).
TEST(StaffingShortfall, ANewDocumentReadsNoRowsOfTheOldOne) {
    fx::call_set old = fx::small_call();
    fx::show(old.calls);
    build_row_list(page_rows, PAGE_CALL);
    ASSERT_NE(page_rows[0], nullptr);
    clear_schedule();
    EXPECT_EQ(page_rows[0], nullptr);
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    c.med_call->req.req_types[0] = (int8_t)fx::skill("A")->id;
    c.med_call->req.req_norm[0] = 1;
    settings.go_home_post_call = 1;
    staffing_shortfall(3, 1, c.med_call, nullptr, nullptr);
    settings.go_home_post_call = 0;
    // Nor after one line of the page is deleted.
    build_row_list(page_rows, PAGE_CALL);
    ASSERT_NE(page_rows[0], nullptr);
    delete_obj(OBJ_LINE, c.surg_call->id);
    EXPECT_EQ(page_rows[0], nullptr);
    // A record the side boxes are bound to goes with its record.
    side_box_bound = c.med_call;
    delete_obj(OBJ_LINE, c.med_call->id);
    EXPECT_EQ(side_box_bound, nullptr);
    side_box_bound = c.med;
    clear_schedule();
    EXPECT_EQ(side_box_bound, nullptr);
}

} // namespace

namespace {

// One straight stroke of a recording: its pen's colour and width.
struct stroke {
    int x1, y1, x2, y2;
    unsigned color;
    int width;
};

// The staffing marks on a recording target: plus signs for extra people,
// double dashes for missing ones, stacked by an anchor and cut by a clip,
// and one hover region over the stack.
struct StaffingMarks : ::testing::Test {
    dc_rec *dc = nullptr;
    fx::call_set c;
    skill_rec *a = nullptr, *b = nullptr;
    const rect_rec wide = {0, 0, 199, 119};
    void SetUp() override {
        c = fx::small_call();
        a = fx::skill("A");
        b = fx::skill("B");
        // A or B needing 2, minimum 1, night 1.
        staff_req_rec &q = c.med_call->req;
        q.req_types[0] = (int8_t)a->id, q.req_norm[0] = q.req_min[0] = q.req_night[0] = -1;
        q.req_types[1] = (int8_t)b->id, q.req_norm[1] = 2, q.req_min[1] = 1, q.req_night[1] = 1;
        dc = begin_record_target(200, 120); // the target's area is `wide`
    }
    void TearDown() override {
        printing = 0;
        end_record_target(dc);
        clear_schedule();
    }
    // Counts the people (type, clinic mask) on a working day or not.
    void count(std::initializer_list<std::pair<int, int>> people, int working_day = 1) {
        static staff_rec who[8];
        staff_tally_in in[8];
        int n = 0;
        for (auto &p : people) {
            who[n].kind_field = p.first;
            in[n] = {&who[n], p.second, 0};
            n++;
        }
        staffing_count(c.med_call, in, n, working_day);
    }
    std::vector<stroke> strokes() {
        std::vector<stroke> out;
        unsigned color = 0;
        int width = 0, x = 0, y = 0;
        for (int i = 0; i < dc_record_count(dc); i++) {
            const char *l = dc_record_line(dc, i);
            int s, w, x2, y2;
            unsigned col;
            if (sscanf(l, "select_pen %d %d %x", &s, &w, &col) == 3)
                color = col, width = w;
            else if (sscanf(l, "move_to %d %d", &x2, &y2) == 2)
                x = x2, y = y2;
            else if (sscanf(l, "line_to %d %d", &x2, &y2) == 2)
                out.push_back({x, y, x2, y2, color, width}), x = x2, y = y2;
        }
        return out;
    }
    // The y of every horizontal stroke, top to bottom.
    std::vector<int> rows() {
        std::vector<int> ys;
        for (const stroke &s : strokes())
            if (s.y1 == s.y2) ys.push_back(s.y1);
        std::sort(ys.begin(), ys.end());
        return ys;
    }
    std::vector<const hotspot_rec *> regions() {
        std::vector<const hotspot_rec *> out;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) out.push_back((const hotspot_rec *)o);
        return out;
    }
};

// Spacing: the pen (1) and 3 pixels. A plus sign is one horizontal stroke,
// a double dash two, one below the other.
TEST_F(StaffingMarks, StackedByTheAnchorAndCutByTheClip) {
    const rect_rec cut_top = {0, 46, 199, 119}, cut_bottom = {0, 0, 199, 50};
    struct {
        const char *what;
        int d;
        double anchor;
        const rect_rec *clip;
        std::vector<int> rows;
    } cases[] = {
        {"two extra, bottom", 2, 0, &wide, {46, 50}},
        {"two extra, centre", 2, 0.5, &wide, {49, 53}},
        {"two extra, top", 2, 1, &wide, {51, 55}},
        {"one missing, bottom", -1, 0, &wide, {50, 51}},
        {"one missing, centre", -1, 0.5, &wide, {51, 52}},
        {"one missing, top", -1, 1, &wide, {51, 52}},
        {"nobody missing", 0, 0.5, &wide, {}},
        {"a mark on the clip's top is cut", 2, 0, &cut_top, {50}},
        {"a mark on the clip's bottom is cut", 2, 0, &cut_bottom, {46}},
    };
    count({{b->id, 0}, {b->id, 0}, {b->id, 0}, {b->id, 0}});
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        dc_record_clear(dc);
        int drawn = draw_staffing_marks(50, 10, k.d, k.anchor, k.clip, 0, nullptr, c.med_call, 1, nullptr);
        EXPECT_EQ(drawn, (int)k.rows.size() / (k.d < 0 ? 2 : 1));
        EXPECT_EQ(rows(), k.rows);
    }
}

TEST_F(StaffingMarks, PlusInColourOneDashInColourTwelveWiderWhenPrinting) {
    count({{b->id, 0}});
    draw_staffing_marks(50, 10, 1, 0, nullptr, 0, nullptr, c.med_call, 1, nullptr);
    std::vector<stroke> plus = strokes();
    ASSERT_EQ(plus.size(), 2u);
    EXPECT_EQ(plus[0].color, code_color(1));
    EXPECT_EQ(plus[0].width, 1);
    // Three pixels across from x + 1, three down through its middle.
    EXPECT_EQ(plus[0].x1, 11);
    EXPECT_EQ(plus[0].x2, 14);
    EXPECT_EQ(plus[1].x1, 12);
    EXPECT_EQ(plus[1].y1, 49);
    EXPECT_EQ(plus[1].y2, 52);
    dc_record_clear(dc);
    draw_staffing_marks(50, 10, -1, 0, nullptr, 0, nullptr, c.med_call, 1, nullptr);
    std::vector<stroke> dash = strokes();
    ASSERT_EQ(dash.size(), 2u);
    for (const stroke &s : dash) {
        EXPECT_EQ(s.color, code_color(12));
        EXPECT_EQ(s.x2 - s.x1, 2 * STAFF_MARK_LENGTH);
    }
    // Printing: a pen of 3, the bottom-anchored stack moved down by it, and
    // no hover region.
    int before = (int)regions().size();
    EXPECT_EQ(before, 1); // "Short 1 A/B" on the screen
    printing = 1;
    dc_record_clear(dc);
    draw_staffing_marks(50, 10, -1, 0, nullptr, 0, nullptr, c.med_call, 1, nullptr);
    EXPECT_EQ(rows(), (std::vector<int>{53, 54}));
    EXPECT_EQ(strokes()[0].width, 3);
    EXPECT_EQ((int)regions().size(), before);
}

// The or-group: one A and two B count 3 toward the group of A and B that
// needs 2, so one plus sign says so.
TEST_F(StaffingMarks, OrGroupExcessIsOnePlusWithBothNames) {
    count({{a->id, 0}, {b->id, 0}, {b->id, 0}});
    EXPECT_EQ(tally_all[1], 3);
    int d = tally_all[1] - c.med_call->req.req_norm[1];
    EXPECT_EQ(draw_staffing_marks(50, 10, d, 0.5, nullptr, 0, nullptr, c.med_call, 1, nullptr), 1);
    ASSERT_EQ(regions().size(), 1u);
    const hotspot_rec *h = regions()[0];
    EXPECT_STREQ(h->text, "Overstaffed by 1 A/B");
    // The region covers the plus sign.
    EXPECT_LE(h->left, 11);
    EXPECT_GE(h->right, 13);
    EXPECT_LE(h->top, 50);
    EXPECT_GE(h->bottom, 52);
}

TEST_F(StaffingMarks, HoverTextIsCutTo79Characters) {
    // Two groups short, each named by a long type name.
    skill_rec *x = fx::skill("Extraordinarily long staff type name one");
    skill_rec *y = fx::skill("Extraordinarily long staff type name two");
    staff_req_rec &q = c.med_call->req;
    q.req_types[2] = (int8_t)x->id, q.req_norm[2] = 1;
    q.req_types[3] = (int8_t)y->id, q.req_norm[3] = 1;
    count({{b->id, 0}, {b->id, 0}});
    char full[300];
    staffing_tip_text(0, c.med_call, full, sizeof full, -2, -1, nullptr, 1);
    ASSERT_GT(strlen(full), 79u);
    draw_staffing_marks(50, 10, -2, 0.5, nullptr, 0, nullptr, c.med_call, -1, nullptr);
    ASSERT_EQ(regions().size(), 1u);
    EXPECT_EQ(std::string(regions()[0]->text), std::string(full, 79));
}

// A shortage in a half-day names the listed people of the short group:
// their clinics, or their going home post call; others are not named.
TEST_F(StaffingMarks, ShortHalfDaysNameTheClinicAndPostCallPeople) {
    static staff_rec ann, bo, zed;
    snprintf(ann.abbr, sizeof ann.abbr, "AL");
    snprintf(bo.abbr, sizeof bo.abbr, "BC");
    snprintf(zed.abbr, sizeof zed.abbr, "ZZ");
    ann.kind_field = bo.kind_field = b->id;
    zed.kind_field = c.att->id; // not a type of the group
    ann.mark = 1, bo.mark = 2, zed.mark = 1 | STAFF_MARK_NAMED;
    staff_rec *listed[] = {&ann, &zed, nullptr};
    staff_rec *listed_pm[] = {&bo, &zed, nullptr};
    // A weekend day: the night row needs 2; one of the two has a morning
    // clinic, the other an afternoon one.
    c.med_call->req.req_night[1] = 2;
    count({{b->id, 1}, {b->id, 2}}, 0);
    char text[120];
    staffing_tip_text(1, c.med_call, text, sizeof text, -1, -1, listed, 0);
    EXPECT_STREQ(text, "Short 1 A/B in the morning\rClinics: AL");
    EXPECT_TRUE(ann.mark & STAFF_MARK_NAMED);
    EXPECT_FALSE(zed.mark & STAFF_MARK_NAMED); // an old tag is dropped
    staffing_tip_text(2, c.med_call, text, sizeof text, -1, -1, listed_pm, 0);
    EXPECT_STREQ(text, "Short 1 A/B in the afternoon\rPost call: BC");
    // Someone with a morning clinic who goes home post call is on both
    // lists with the afternoon's mark 2; in the morning the clinic is what
    // keeps them away.
    staff_rec *morning[] = {&bo, nullptr};
    staffing_tip_text(1, c.med_call, text, sizeof text, -1, -1, morning, 0);
    EXPECT_STREQ(text, "Short 1 A/B in the morning\rClinics: BC");
}

// The whole tally of a weekend day is short against the night row, and its
// text says so, whatever the normal count.
TEST_F(StaffingMarks, WeekendWholeTallyTextFollowsTheNightRow) {
    c.med_call->req.req_night[1] = 3;
    count({{b->id, 0}, {b->id, 0}}, 0);
    char text[80];
    staffing_tip_text(0, c.med_call, text, sizeof text, -1, 1, nullptr, 0);
    EXPECT_STREQ(text, "Short 1 A/B");
    staffing_tip_text(0, c.med_call, text, sizeof text, -1, 1, nullptr, 1);
    EXPECT_STREQ(text, ""); // on a working day the normal 2 are there
}

} // namespace

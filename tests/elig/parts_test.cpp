// Day-after links, conflicts, duty hours, cross-cover groups,
// prerequisites, pools and split shifts, case by case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "elig_fixture.h"
#include "model/memory.h"
#include "model/references.h"
#include "model/split_days.h"
#include "rules/rule_fixture.h"
#include "shell/settings.h"
#include "views/highlight.h"
#include "views/redraw.h"

namespace {

// ---- Day-after rules ----

struct da_env {
    fx::call_set c;
    int mon; // day index of Monday 6 January 2025
};

// The tests on day-after rules start here, then fill a line's rule lists and call build_rule_links
// before they ask check_day_after. Days are given as offsets from e.mon, so e.mon + 1 is Tuesday
// the 7th.
da_env da_setup() {
    da_env e;
    e.c = fx::small_call();
    fx::set_day(e.c.med_call, 1, 0);
    e.mon = day_index(day_number(6, 1, 2025));
    rx::show_from_start(e.c.calls);
    return e;
}

// Puts a should-not entry (other, bits) on the line.
void should_not(service_rec *line, const service_rec *other, int bits) {
    // A zero id ends the list, so the entry goes into the first free slot. The search has no upper
    // bound and relies on such a slot being there. A second call for the same line adds to its
    // list and replaces nothing.
    int k = 0;
    while (line->day_after.daid[k]) k++;
    line->day_after.daid[k] = (int16_t)other->id;
    // Bit n stands for n days after the line's own day, or n weeks once dawk is set: 1 is the same
    // day and 1 << 1 the next day.
    line->day_after.dadz[k] = (int16_t)bits;
}

TEST(DayAfter, LinksBothWaysByDayOrByWeek) {
    da_env e = da_setup();
    fx::call_set &c = e.c;
    should_not(c.med_call, c.med_night, 1 << 1); // no Med night the day after Med call
    build_rule_links();
    fx::set_day(c.med_call, e.mon, c.ann->id);
    // Ann holds Med call on Monday, so Tuesday's Med night breaks the rule. Wednesday, the Sunday
    // before and another person do not.
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, e.mon + 1), 1);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, e.mon + 2), 0);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, e.mon - 1), 0);
    EXPECT_EQ(check_day_after(c.bo->id, c.med_night, e.mon + 1), 0);
    fx::set_day(c.med_night, e.mon + 8, c.bo->id);
    // Bo holds Med night on Tuesday the 14th and is asked about Med call on Monday the 13th. The
    // entry stands on Med call, yet it is found from whichever of the two lines is asked about.
    EXPECT_EQ(check_day_after(c.bo->id, c.med_call, e.mon + 7), 1); // the other direction
    c.med_call->day_after.dawk = 1;                                 // bit 1 is now a week later
    // The links are built from the lists, so a change to a list or to dawk is followed by a
    // rebuild. The same bit now reaches from Monday to the Monday after, and Tuesday is free
    // again.
    build_rule_links();
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, e.mon + 1), 0);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, e.mon + 7), 1);
    // A null line or a zero person id breaks nothing and answers 0.
    EXPECT_EQ(check_day_after(c.ann->id, nullptr, e.mon), 0);
    EXPECT_EQ(check_day_after(0, c.med_night, e.mon), 0);
}

TEST(DayAfter, UnknownLinesAreDroppedFromTheList) {
    da_env e = da_setup();
    fx::call_set &c = e.c;
    // No line has the id 777. Its slot and its bits go together, and Surg call moves from slot 1
    // to slot 0 with its own bits. A zero left in slot 0 would end the list before Surg call.
    c.med_call->day_after.daid[0] = 777;
    c.med_call->day_after.dadz[0] = 3;
    should_not(c.med_call, c.surg_call, 1);
    build_rule_links();
    EXPECT_EQ(c.med_call->day_after.daid[0], c.surg_call->id);
    EXPECT_EQ(c.med_call->day_after.dadz[0], 1);
    EXPECT_EQ(c.med_call->day_after.daid[1], 0);
    int n = 0;
    line_links(c.med_call, &n);
    EXPECT_EQ(n, 1);
}

TEST(DayAfter, LinkedGroups) {
    da_env e = da_setup();
    fx::call_set &c = e.c;
    c.med->cond = 1; // Medicine's lines are filled as one group
    // Both the same day and the next day are ruled out here. Within a linked group the same-day
    // part is already covered by the group itself, as the link count further down shows.
    should_not(c.med_call, c.med_night, 1 | 1 << 1);
    build_rule_links();
    // Positions in a group count from 1 and 0 means that the line is in no group, so the result
    // also serves as a test of membership.
    EXPECT_EQ(link_position(c.med_call), 1);
    EXPECT_EQ(link_position(c.med_night), 2);
    EXPECT_EQ(link_first(c.med_night), c.med_call);
    EXPECT_EQ(link_position(c.surg_call), 0);
    EXPECT_EQ(same_link_group(c.med_call, c.med_night) & 1, 1);
    EXPECT_EQ(same_link_group(c.med_call, c.surg_call), 0);
    // Holding one member, a second one the same day is refused.
    fx::set_day(c.med_call, e.mon, c.ann->id);
    // The refusal within a group is -1, which sets it apart from the 1 of a broken day-after link.
    // Asking about the line she already holds is no second membership and gives 0.
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, e.mon), -1);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_call, e.mon), 0);
    // Bit 0 between members made no link; bit 1 did, on the group's first
    // line (a later member takes no link to its own group's first line).
    int n = 0;
    const day_link_rec *links = line_links(c.med_call, &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(links[0].other, c.med_night->id);
    // The offset is the line's own day less the other line's day: Med call on Monday and Med night
    // on Tuesday give -1.
    EXPECT_EQ(links[0].offset, -1);
    line_links(c.med_night, &n);
    EXPECT_EQ(n, 0);
    // The holding is turned round: Ann now has Tuesday's night and is asked about Monday's Med
    // call. The single link on Med call is enough to find it, although Med night has no link of
    // its own.
    fx::set_day(c.med_call, e.mon, 0);
    fx::set_day(c.med_night, e.mon + 1, c.ann->id);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_call, e.mon), 1);
}

TEST(DayAfter, AddOnRuleDecidesOnTheLaterDay) {
    da_env e = da_setup();
    fx::call_set &c = e.c;
    should_not(c.med_call, c.med_night, 1 << 1);
    rule_rec *r = rx::rule("Ann only", RT_ADDON);
    rx::cond(r, CK_STAFF, {c.ann->id});
    day_after_rec &da = c.med_call->day_after;
    // An add-on entry names its line by unid, whereas daid holds the plain id. The four add-on
    // arrays run in parallel, so one index describes one entry.
    da.addon_line[0] = (int16_t)c.med_night->unid;
    da.addon_rule[0] = (int16_t)r->id;
    // The bit has to match a bit of the should-not entry, here the next day. A flag of 0 ties the
    // add-on to the should-not list and 1 to the should list, which is why the lookup with 1 finds
    // no rule.
    da.daor[0] = 1 << 1;
    da.addon_flags[0] = 0;
    build_rule_links();
    EXPECT_EQ(find_day_after_rule(c.med_call, c.med_night, 1 << 1, 0), r->id);
    EXPECT_EQ(find_day_after_rule(c.med_call, c.med_night, 1 << 1, 1), 0);
    fx::set_day(c.med_call, e.mon, c.ann->id);
    // Bo gets the same pattern as Ann two days later, Med call on Wednesday and a question about
    // Thursday's night. The differing answers therefore come from the add-on's staff condition
    // alone.
    fx::set_day(c.med_call, e.mon + 2, c.bo->id);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, e.mon + 1), 1);
    EXPECT_EQ(check_day_after(c.bo->id, c.med_night, e.mon + 3), 0); // the rule passes only Ann
    da.addon_line[0] = -1;                                           // any line
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, e.mon + 1), 1);
}

// ---- Conflicts ----

TEST(Conflicts, OvernightBitsAndTravelTime) {
    fx::call_set c = fx::small_call();
    site_rec *a = ex::site("A"), *b = ex::site("B");
    // A line takes its site from its service, so both services need one before travel time can
    // matter.
    c.med->site = c.surg->site = (int16_t)a->id;
    ex::times(c.med_night, 76, 28); // 19:00-07:00
    ex::times(c.med_call, 24, 56);  // 06:00-14:00
    // Counted in quarter hours from its own midnight, the night runs from 76 to 28 + 96 = 124. The
    // next day's Med call starts at 24 + 96 = 120, so they overlap for an hour. Asked from the
    // other line, the same overlap is on the previous day.
    EXPECT_EQ(conflict_flags_of(c.med_night, a, c.med_call), CF_NEXT_DAY);
    EXPECT_EQ(conflict_flags_of(c.med_call, a, c.med_night), CF_PREV_DAY);
    // On one and the same date the lines run from 24 to 56 and from 76 to 124, which do not touch.
    EXPECT_EQ(shifts_overlap(c.med_call, c.med_night), 0);
    fx::set_day(c.med_call, 1, 0);
    fx::set_day(c.med_night, 10, c.bo->id);
    fx::set_day(c.med_call, 11, c.bo->id);
    int16_t out[4];
    // The ids of the lines in conflict are written to out, while the result tells on which days
    // they lie.
    EXPECT_EQ(person_conflicts(c.bo->id, c.med_night, 10, out, 4), CF_NEXT_DAY);
    EXPECT_EQ(out[0], c.med_call->id);
    EXPECT_EQ(person_conflicts(c.bo->id, c.med_call, 11, out, 4), CF_PREV_DAY);
    // 08:00-12:00 and 12:15-16:00: apart at one site, in conflict 30
    // minutes apart.
    ex::times(c.med_call, 32, 48);
    // The gap from 48 to 49 is 15 minutes: enough within one site, too short for a 30-minute
    // journey.
    ex::times(c.surg_call, 49, 64);
    EXPECT_EQ(conflict_flags_of(c.med_call, a, c.surg_call), 0);
    c.surg->site = (int16_t)b->id;
    EXPECT_EQ(set_travel_minutes(a, b, 30), 0);
    // The travel time was set from A to B and is read from B to A: it holds in both directions.
    EXPECT_EQ(travel_minutes(b, a->id), 30);
    EXPECT_EQ(conflict_flags_of(c.med_call, a, c.surg_call), CF_SAME_DAY);
    c.surg_call->call_type = 0; // untimed lines never conflict
    EXPECT_EQ(conflict_flags_of(c.med_call, a, c.surg_call), 0);
    // A line is not in conflict with itself, although its times coincide.
    EXPECT_EQ(conflict_flags_of(c.med_call, a, c.med_call), 0);
}

// ---- Duty hours ----

TEST(DutyHours, FourWeekRules) {
    // The rows sit on either side of the limits. 80 + 80 + 80 + 81 = 321 hours average 80.25 and
    // break the rule, while 320 give exactly 80 and do not. Nine call nights pass and ten fail;
    // four days off pass and three fail.
    struct {
        const char *what;
        int hours[4], calls[4], off[4];
        int bits;
    } cases[] = {
        {"80.25 on average", {80, 80, 80, 81}, {2, 2, 2, 2}, {1, 1, 1, 1}, 1 << DR_HOURS},
        {"exactly 80", {80, 80, 80, 80}, {2, 2, 2, 3}, {1, 1, 1, 1}, 0},
        {"ten call nights", {0, 0, 0, 0}, {3, 3, 2, 2}, {2, 2, 2, 2}, 1 << DR_CALLS},
        {"three days off", {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}, 1 << DR_DAYS_OFF},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        // The weeks start zeroed because the table sets no long_mask, and a stray bit there could
        // add a broken rule to the compared set.
        duty_week_rec w[4] = {};
        for (int i = 0; i < 4; i++)
            w[i].hours = k.hours[i], w[i].call_nights = (int16_t)k.calls[i], w[i].days_off = (int8_t)k.off[i];
        EXPECT_EQ(duty_rules_broken(w, 4), k.bits);
    }
    duty_week_rec w[4] = {};
    w[0].days_off = 3;
    w[0].long_mask = 1 | 1 << 3;        // Sunday and Wednesday
    // The span is 28 days including its first, so it ends 27 days after 5 January, on 1 February.
    // That gives the "1/5 - 2/1" in the texts.
    int first = day_number(5, 1, 2025); // a Sunday
    char text[200];
    duty_rule_text(DR_DAYS_OFF, w, 4, first, text, sizeof text);
    EXPECT_STREQ(text,
                 "Only 3 days off in 4 weeks, 1/5 - 2/1.\rMust have min of 4 days off in a 4-week span.");
    w[0].days_off = 0;
    duty_rule_text(DR_DAYS_OFF, w, 4, first, text, sizeof text);
    // At zero the wording drops "Only"; searching backwards from position 0 tests just the
    // beginning of the text.
    EXPECT_EQ(std::string(text).rfind("0 days off", 0), 0u);
    duty_rule_text(DR_LONG, w, 4, first, text, sizeof text);
    // Bit n of a week's long_mask is the n-th day after the week's first: bit 0 gives 5 January
    // and bit 3 gives 8 January.
    EXPECT_STREQ(text, "Inhouse > 30 hours on\rSun 1/5, Wed 1/8");
    w[0].call_nights = 10;
    duty_rule_text(DR_CALLS, w, 4, first, text, sizeof text);
    EXPECT_STREQ(text, "10 call nights in 4 weeks, 1/5 - 2/1.\rMax is 9 (Q3 over 24 days).");
    // With room for 8 characters the text is cut to 7 plus the terminator, and the result is the
    // length that was kept.
    EXPECT_EQ(duty_rule_text(DR_LONG, w, 4, first, text, 8), 7);
}

TEST(DutyHours, SettingsAndLineHours) {
    fx::block_set b = fx::small_block();
    // The document's own defaults are what a service without a group of its own falls back on, so
    // they are set before Wards is asked.
    for (int i = 0; i < 4; i++) sch_hdr.duty_hours_block[i] = duty_block_defaults[i];
    int16_t v[4];
    int16_t *w = b.icu->whrs;
    // The values come in groups of five: a level's id, or -1 for levels without a group of their
    // own, and then four settings. PGY1 therefore reads 5, 100, 1, 60 and PGY2 reads 4, 120, 0, 0.
    int16_t groups[10] = {-1, 5, 100, 1, 60, (int16_t)b.pgy2->id, 4, 120, 0, 0};
    memcpy(w, groups, sizeof groups);
    duty_hours_of(b.icu, b.pgy1->id, v);
    EXPECT_EQ(v[1], 100); // PGY1 takes the service's -1 group
    duty_hours_of(b.icu, b.pgy2->id, v);
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(v[1], 120);
    duty_hours_of(b.wards, b.pgy2->id, v);
    EXPECT_EQ(v[1], 80); // the document defaults
    duty_hours_of(nullptr, 1, v);
    EXPECT_EQ(v[1], 0);
    fx::call_set c = fx::small_call();
    c.med->call_type = 1;
    c.med_call->inhc = 1;
    c.surg->call_type = -1; // a shift service
    ex::times(c.surg_call, 32, 66);
    compute_duty_hours();
    EXPECT_EQ(c.med_call->duty_wkday_tenths, 120);
    EXPECT_EQ(c.med_call->duty_wkend_tenths, 240);
    EXPECT_EQ(c.med_call->duty_counts, 1);
    // From 32 to 66 is 34 quarter hours, or 8.5 hours, kept as 85 tenths. A shift service's line
    // takes its hours from its times, while the in-house call line above gets 12 hours on weekdays
    // and 24 at weekends.
    EXPECT_EQ(c.surg_call->duty_wkday_tenths, 85); // its own 8.5 hours
    EXPECT_EQ(c.surg_call->inhc, 3);
    // Bit 7 is no weekday, so eight set bits still count as seven days.
    EXPECT_EQ(weekday_count(0xff), 7);
    // A unit is a quarter hour: 85 tenths are 8.5 hours, which make 34 units, and the way back
    // gives 85 again.
    EXPECT_EQ(tenths_to_units(85), 34);
    EXPECT_EQ(units_to_tenths(34), 85);
}

// ---- Cross cover ----

TEST(CrossCover, GroupsAreFoundInAnyOrderAndNamed) {
    fx::block_set b = fx::small_block();
    service_rec *er = fx::service("ER");
    int16_t abc[3] = {(int16_t)b.icu->id, (int16_t)b.wards->id, (int16_t)b.clinic->id};
    int16_t cba[3] = {abc[2], abc[1], abc[0]};
    int g = find_or_make_group(abc, 3);
    // Group ids lie above XC_GROUP_BASE and service ids below it, so one field can hold either a
    // single service or a group.
    EXPECT_GT(g, XC_GROUP_BASE);
    EXPECT_EQ(find_or_make_group(cba, 3), g);
    EXPECT_STREQ(xcov_group_of(g)->name, "ICU, Wards & Clinic");
    EXPECT_NE(find_or_make_group(abc, 2), g);
    EXPECT_EQ(id_in_group(g, b.wards->id), 1);
    EXPECT_EQ(id_in_group(g, er->id), 0);
    // A plain service id counts as a group of one, so callers need not tell the two kinds apart.
    EXPECT_EQ(id_in_group(b.icu->id, b.icu->id), 1);
    EXPECT_EQ(id_in_group_list(g, b.clinic->id), 1);
    int16_t out[8];
    // Each call appends at the count it is given and returns the new count: three members of the
    // group, then ER as the fourth. Zero and the bare base stand for no service and add nothing.
    int n = expand_group(g, out, 0, 8);
    n = expand_group(er->id, out, n, 8);
    n = expand_group(0, out, n, 8);
    n = expand_group(XC_GROUP_BASE, out, n, 8);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(out[3], er->id);
    // ER is already in the list, so the count stays at 4.
    EXPECT_EQ(add_unique(out, n, er->id, 8), 4);
    char text[100];
    join_names(OBJ_SERVICE, abc, 2, text, sizeof text, -1);
    EXPECT_STREQ(text, "ICU or Wards");
    int16_t missing[2] = {abc[0], 999};
    join_names(OBJ_SERVICE, missing, 2, text, sizeof text, 1);
    EXPECT_STREQ(text, "ICU && ??");
    EXPECT_EQ(set_xcover_mode(b.icu, XC_TO), 1);
    // The result is 1 when the mode changes. Setting the present mode again, or the value 3, gives
    // 0.
    EXPECT_EQ(set_xcover_mode(b.icu, XC_TO), 0);
    EXPECT_EQ(set_xcover_mode(b.icu, 3), 0);
}

TEST(CrossCover, LongGroupsAreCutAndTheirNamesShortened) {
    fx::block_set b = fx::small_block();
    int16_t ids[130];
    for (int i = 0; i < 130; i++) {
        char name[16];
        snprintf(name, sizeof name, "Rotation %d", i);
        ids[i] = (int16_t)fx::service(name)->id;
    }
    int g = find_or_make_group(ids, 130);
    xcov_rec *grp = xcov_group_of(g);
    ASSERT_NE(grp, nullptr);
    // The group is still made when there are too many members: the first 119 are kept and the
    // other 11 dropped.
    EXPECT_EQ(grp->count, 119);
    std::string name = grp->name;
    EXPECT_LT(name.size(), 80u);
    EXPECT_EQ(name.substr(name.size() - 4), " ...");
    (void)b;
}

// ---- Prerequisites and pools ----

TEST(Prereq, MissingDaysAndOrGroups) {
    fx::block_set b = fx::small_block();
    service_rec *x = fx::service("X"), *y = fx::service("Y"), *z = fx::service("Z");
    service_rec *cardio = fx::service("Cardio");
    // Each pair is a service and its days. A -1 has no count of its own and lets that service's
    // days count towards the next entry, so Y and Z together have to reach 10.
    int16_t pq[3][2] = {{(int16_t)x->id, 5}, {(int16_t)y->id, -1}, {(int16_t)z->id, 10}};
    memcpy(cardio->pq, pq, sizeof pq);
    b.page1->jd = sched_first_jd;
    fx::set_day(b.ann, 1, 0);
    int i = 1;
    for (int k = 0; k < 3; k++) fx::set_day(b.ann, i++, x->id);
    for (int k = 0; k < 4; k++) fx::set_day(b.ann, i++, y->id);
    for (int k = 0; k < 4; k++) fx::set_day(b.ann, i++, z->id);
    // This loop leaves i at 12, the day asked about. X fills days 1 to 3, Y 4 to 7 and Z 8 to 11,
    // and these further X days run from 12 to 17.
    for (int k = 0; k < 6; k++) fx::set_day(b.ann, i + k, x->id); // after the cell's day
    char text[200];
    // X has 3 of its 5 days, and Y and Z have 4 + 4 of their 10, so 2 are missing from each
    // requirement.
    EXPECT_EQ(check_prereq(cardio, b.ann, day_of_index(i), text, sizeof text), 0);
    EXPECT_STREQ(text, "Missing prerequite: 2 days in X, 2 days in Z or Y");
    // A run continuing past the day counts only its days before it.
    EXPECT_EQ(check_prereq(cardio, b.ann, day_of_index(i + 2), text, sizeof text), 0);
    EXPECT_STREQ(text, "Missing prerequite: 2 days in Z or Y");
    // The 4 + 4 days now match the need exactly, and reaching the number is enough.
    cardio->pq[2][1] = 8;
    EXPECT_EQ(check_prereq(cardio, b.ann, day_of_index(i + 2), text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(check_prereq(b.icu, b.ann, day_of_index(i), text, sizeof text), 1); // no prerequisites
    // Spinning a service's days to 1 makes it a prerequisite; back to 0 removes it.
    EXPECT_EQ(set_prereq_days(b.icu, b.wards->id, 1), 1);
    EXPECT_EQ(b.icu->pq[0][0], b.wards->id);
    EXPECT_EQ(any_prerequisites(), 1);
    EXPECT_EQ(set_prereq_days(b.icu, b.wards->id, 0), 1);
    EXPECT_EQ(b.icu->pq[0][0], 0);
}

// A service that goes takes only its own entry with it: the later
// prerequisites move down and still count.
TEST(Prereq, RemovingAServiceKeepsTheLaterPrerequisites) {
    fx::block_set b = fx::small_block();
    service_rec *x = fx::service("X"), *y = fx::service("Y"), *z = fx::service("Z");
    service_rec *cardio = fx::service("Cardio");
    int16_t pq[3][2] = {{(int16_t)x->id, 5}, {(int16_t)y->id, 3}, {(int16_t)z->id, 2}};
    memcpy(cardio->pq, pq, sizeof pq);
    clear_other_refs(OBJ_SERVICE, x->id);
    // Service and days move as a pair. Y takes slot 0 with its 3 days, Z takes slot 1, and the
    // freed last slot gets the zero that ends the list.
    EXPECT_EQ(cardio->pq[0][0], y->id);
    EXPECT_EQ(cardio->pq[0][1], 3);
    EXPECT_EQ(cardio->pq[1][0], z->id);
    EXPECT_EQ(cardio->pq[2][0], 0);
    b.page1->jd = sched_first_jd;
    char text[200];
    EXPECT_EQ(check_prereq(cardio, b.ann, day_of_index(20), text, sizeof text), 0);
    EXPECT_STREQ(text, "Missing prerequite: 3 days in Y, 2 days in Z");
}

TEST(Prereq, CheckAllRepaintsServicesWithPrerequisitesOnBlockPages) {
    fx::block_set b = fx::small_block();
    b.icu->pq[0][0] = (int16_t)b.wards->id, b.icu->pq[0][1] = 5;
    b.clinic->pq[0][0] = (int16_t)b.icu->id, b.clinic->pq[0][1] = 2;
    // The settings outlive a test, so the old value is put back at the end.
    unsigned char was = settings.prereq_check_on;
    struct {
        const char *what;
        page_rec *page;
        int marks_on, repaints;
    } cases[] = {
        {"one repaint per service with prerequisites", b.page1, 1, 2},
        {"marks off", b.page1, 0, 0},
        {"no page", nullptr, 1, 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        fx::show(k.page);
        settings.prereq_check_on = (unsigned char)k.marks_on;
        // The counter keeps running and showing a page may add to it, so it is read after fx::show
        // and compared as a difference.
        int before = redraw_requests;
        check_all_prereqs();
        EXPECT_EQ(redraw_requests - before, k.repaints);
    }
    fx::call_set c = fx::small_call();
    // Medicine gets a prerequisite so that the kind of page, and not an empty list, is what keeps
    // the repaint away.
    c.med->pq[0][0] = (int16_t)c.surg->id, c.med->pq[0][1] = 1;
    fx::show(c.calls);
    settings.prereq_check_on = 1;
    int before = redraw_requests;
    check_all_prereqs();
    EXPECT_EQ(redraw_requests, before); // not a block page
    settings.prereq_check_on = was;
}

TEST(Pools, MembershipStaysSymmetric) {
    fx::call_set c = fx::small_call();
    c.med_call->req.req_types[0] = 1;
    c.med_call->req.req_norm[0] = 2;
    EXPECT_EQ(toggle_pool_member(c.med_call, c.med_night, 1), 1);
    EXPECT_EQ(in_pool(c.med_call, c.med_night), 1);
    EXPECT_EQ(in_pool(c.med_night, c.med_call), 1);
    EXPECT_EQ(c.med_night->req.req_norm[0], 2); // the requirement is shared
    // Surg call joins through Med call alone and is still pooled with Med night: a new member is
    // entered with every line of the pool. The loops check all nine pairs, a line never being its
    // own partner.
    EXPECT_EQ(toggle_pool_member(c.med_call, c.surg_call, 1), 1);
    for (service_rec *l : {c.med_call, c.med_night, c.surg_call})
        for (service_rec *m : {c.med_call, c.med_night, c.surg_call}) EXPECT_EQ(in_pool(l, m), l != m);
    // A second toggle takes Med night out. It loses both partners and the shared requirement,
    // while Med call and Surg call stay together.
    EXPECT_EQ(toggle_pool_member(c.med_call, c.med_night, 1), 0);
    EXPECT_EQ(in_pool(c.med_call, c.med_night), 0);
    EXPECT_EQ(in_pool(c.surg_call, c.med_night), 0);
    EXPECT_EQ(c.med_night->pool[0], 0);
    EXPECT_EQ(c.med_night->req.req_norm[0], 0);
    EXPECT_EQ(in_pool(c.surg_call, c.med_call), 1);
    EXPECT_EQ(toggle_pool_member(c.med_call, c.med, 0), 0); // a service is not a line
}

// On shift pages a line that joins a pool is taken out of the pool it
// came from, so that no line lists it without being listed back; off
// shift pages the other pools stay as they are.
TEST(Pools, AShiftJoiningAPoolLeavesItsOldOne) {
    for (int shift : {1, 0}) {
        SCOPED_TRACE(shift ? "shift page" : "services");
        fx::call_set c = fx::small_call();
        service_rec *a = c.med_call, *b = c.med_night, *x = c.surg_call;
        toggle_pool_member(b, x, shift); // Med night and Surg call pooled
        // Either way Surg call ends up with Med call and no longer lists Med night. What differs
        // is Med night's own list: on a shift page it drops Surg call, elsewhere it keeps it,
        // one-sided.
        EXPECT_EQ(toggle_pool_member(a, x, shift), 1);
        EXPECT_EQ(in_pool(a, x), 1);
        EXPECT_EQ(in_pool(x, a), 1);
        EXPECT_EQ(in_pool(x, b), 0);
        EXPECT_EQ(in_pool(b, x), shift ? 0 : 1);
    }
}

// ---- Split shifts ----

TEST(SplitShift, PartsRolesAndTimes) {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_night;
    ex::times(l, 80, 32); // 20:00-08:00
    l->spid = (int16_t *)far_alloc(DAY_ARRAY_LEN, 2);
    l->sptm = (int16_t *)far_alloc(DAY_ARRAY_LEN, 2);
    ASSERT_TRUE(l->spid && l->sptm);
    // Both arrays hold a 16-bit value for each day, and a zero partner means no split, so they are
    // cleared before a day is filled in.
    memset(l->spid, 0, DAY_ARRAY_LEN * 2);
    memset(l->sptm, 0, DAY_ARRAY_LEN * 2);
    fx::set_day(l, 5, c.ann->id);
    l->spid[5] = (int16_t)c.bo->id;
    l->sptm[5] = 8; // 02:00
    EXPECT_EQ(split_time_of(l, 5), 8);
    // The change at 02:00 is quarter 8, before the start at 80, so it belongs to the next morning:
    // 8 + 96 = 104, which lies between 80 and the end at 128.
    EXPECT_EQ(split_time_ordered(l, 5, 8), 104);
    EXPECT_EQ(split_day_of(l, 5), 1);
    EXPECT_EQ(split_role_of(l, 5, c.bo->id), 1);
    EXPECT_EQ(split_role_of(l, 5, c.ann->id), 0);
    int start = -1, end = -1;
    // The result tells which time was replaced: 2 for the end, 1 for the start. The first person
    // stops at 8 and the second starts there, each keeping the line's other time. There is no
    // third part, so 2 gives 0.
    EXPECT_EQ(split_times(l, 5, 0, &start, &end), 2);
    EXPECT_EQ(end, 8);
    EXPECT_EQ(split_times(l, 5, 1, &start, &end), 1);
    EXPECT_EQ(start, 8);
    EXPECT_EQ(split_times(l, 5, 2, &start, &end), 0);
    // Without its first person the day is no longer split.
    fx::set_day(l, 5, 0);
    // The answer for no split is -1, because 0 would be midnight.
    EXPECT_EQ(split_time_of(l, 5), -1);
    EXPECT_EQ(split_times(l, 5, 0, &start, &end), 0);
    // After reading, splits without a first person or with an unknown
    // partner are dropped.
    fx::set_day(l, 6, c.ann->id);
    l->spid[6] = 999;
    l->sptm[6] = 4;
    l->spid[7] = (int16_t)c.bo->id;
    drop_unknown_splits(l);
    EXPECT_EQ(l->spid[5], 0);
    EXPECT_EQ(l->spid[6], 0);
    EXPECT_EQ(l->spid[7], 0);
}

} // namespace

namespace {

TEST(DayAfter, ShouldWorkAssignsTheFollowingDays) {
    da_env e = da_setup();
    fx::call_set &c = e.c;
    clear_past_requests(&holiday_tab, 0);
    int fri = day_index(day_number(10, 1, 2025));
    // After Friday's Surg call, Med night on Saturday and Sunday; Med night
    // does not run on Sundays. After Med night, Med call the next day.
    c.surg_call->day_after.daoi[0] = (int16_t)c.med_night->id;
    c.surg_call->day_after.daon[0] = 1 << 1 | 1 << 2;
    // Bit 0 is Sunday, so clearing it leaves Monday to Saturday.
    c.med_night->weekdays = 127 & ~1;
    c.med_night->day_after.daoi[0] = (int16_t)c.med_call->id;
    c.med_night->day_after.daon[0] = 1 << 1;
    fx::set_day(c.med_night, 1, 0);
    fx::set_day(c.surg_call, fri, c.ann->id);
    // Two days are filled. Saturday's Med night is the first, and its own should list then brings
    // Med call on Sunday. Sunday's Med night is passed over as not staffed, so the person is free
    // for that Med call.
    EXPECT_EQ(run_day_after(fri, c.surg_call, c.ann->id), 2);
    EXPECT_EQ(fx::day(c.med_night, fri + 1), c.ann->id);
    EXPECT_EQ(fx::day(c.med_night, fri + 2), 0);
    EXPECT_EQ(fx::day(c.med_call, fri + 2), c.ann->id);
    EXPECT_EQ(run_day_after(fri, c.med_call, c.ann->id), 0); // no should list
}

TEST(Staffing, CoverageRuleCaption) {
    fx::call_set c = fx::small_call();
    // Bit 0 is Sunday and bit 6 Saturday: 62 is bits 1 to 5, 42 = 2 + 8 + 32 is Monday, Wednesday
    // and Friday, and 65 = 1 + 64 is the weekend. With bit 7 set, as in 0x83, the caption says
    // every day whatever the lower bits are.
    struct {
        int mask;
        const char *text;
    } cases[] = {
        {127, "Staffed every day ..."},   {0, "Staffed no days ..."}, {62, "Staffed Mon to Fri ..."},
        {42, "Staffed Mo, We && Fr ..."}, {4, "Staffed Tu ..."},      {65, "Staffed Su && Sa ..."},
        {0x83, "Staffed every day ..."},
    };
    char text[100];
    for (auto &k : cases) {
        c.med_call->weekdays = (uint8_t)k.mask;
        coverage_rule_caption(c.med_call, text, sizeof text);
        EXPECT_STREQ(text, k.text) << k.mask;
    }
    rule_rec *r = rx::rule("Weekend cover", RT_COVERAGE);
    // A coverage rule on the line takes the place of the weekday mask in the caption, although the
    // mask is still set.
    c.med_call->cvru = (int16_t)r->id;
    coverage_rule_caption(c.med_call, text, sizeof text);
    EXPECT_STREQ(text, "Coverage rule: Weekend cover");
}

} // namespace

namespace {

TEST(Conflicts, HoverTextNamesTheLinesAndDays) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    ex::times(c.med_night, 76, 28); // 19:00-07:00
    ex::times(c.med_call, 24, 56);  // 06:00-14:00
    ex::times(c.surg_call, 80, 92); // 20:00-23:00
    fx::set_day(c.med_call, 1, 0);
    fx::set_day(c.med_night, 10, c.bo->id);
    char text[300];
    // With the setting off the conflict stands but gives no text.
    settings.flag_conflicts = 0;
    fx::set_day(c.med_call, 11, c.bo->id);
    EXPECT_EQ(conflict_text(c.bo, c.med_night, 10, text, sizeof text), 0);
    settings.flag_conflicts = 1;
    conflict_text(c.bo, c.med_night, 10, text, sizeof text);
    EXPECT_STREQ(text, "Conflicts with being on Med call the next day");
    fx::set_day(c.surg_call, 10, c.bo->id);
    // Med call on day 9 ends at 14:00, long before the night of day 10 begins, so it adds nothing
    // to the text. Surg call overlaps on the same day and is named without a day.
    fx::set_day(c.med_call, 9, c.bo->id);
    conflict_text(c.bo, c.med_night, 10, text, sizeof text);
    EXPECT_STREQ(text, "Conflicts with being on Med call the next day &\rSurg call");
    EXPECT_EQ(conflict_text(c.ann, c.med_night, 10, text, sizeof text), 0);
    settings.flag_conflicts = 0;
}

} // namespace

namespace {

TEST(CrossCover, GiversAndTakersInBlockView) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    ASSERT_NE(block_view, 0);
    service_rec *er = fx::service("ER");
    b.icu->xcov = XC_TO;
    b.wards->xcov = XC_TO;
    er->xcov = XC_FROM;
    b.clinic->xcov = XC_FROM;
    // A person's cross-cover value is a single id, so two services have to be stored as a group.
    // Bo's one service is stored directly.
    int16_t two[2] = {(int16_t)er->id, (int16_t)b.clinic->id};
    // Ann (ICU) covers ER and Clinic in block 2; Bo (Wards) covers ER.
    b.ann->block_svc[2] = (int16_t)b.icu->id;
    b.ann->xc_block_svc[2] = (int16_t)find_or_make_group(two, 2);
    b.bo->block_svc[2] = (int16_t)b.wards->id;
    b.bo->xc_block_svc[2] = (int16_t)er->id;
    int16_t out[8];
    EXPECT_EQ(xcover_services(out, 8, b.icu, b.ann, 2, 0), 2);
    EXPECT_EQ(out[0], er->id);
    // Without a person, everyone's values for the block are searched. Ann reaches ER through her
    // group and Bo directly, so their own services, ICU and Wards, are the answer.
    EXPECT_EQ(xcover_services(out, 8, er, nullptr, 2, 0), 2);
    EXPECT_EQ(out[0], b.icu->id);
    EXPECT_EQ(out[1], b.wards->id);
    EXPECT_EQ(xcover_services(out, 8, b.clinic, nullptr, 2, 0), 1);
    EXPECT_EQ(xcover_services(out, 8, b.clinic, nullptr, 3, 0), 0);
    // A block split in halves: the second half has its own values.
    b.bo->xc_block_split[2] = 2;
    b.bo->xc_block_svc2[2] = (int16_t)b.clinic->id;
    EXPECT_EQ(xc_value_of(b.bo, 2, 1), b.clinic->id);
    EXPECT_EQ(xc_value_of(b.bo, 2, 0), er->id);
    // The main service and the cross-cover service are split separately, each with its own split
    // field and second value.
    b.bo->block_split[2] = 2;
    b.bo->block_svc2[2] = (int16_t)b.icu->id;
    EXPECT_EQ(main_value_of(b.bo, 2, 1), b.icu->id);
}

} // namespace

namespace {

TEST(Coverage, RowCoveredByPeopleBeyondTheSitesOwnLines) {
    fx::call_set c = fx::small_call();
    site_rec *s = ex::site("Annex"), *main_site = ex::site("Main");
    service_rec *row = fx::line("Annex cover", c.surg);
    ex::times(row, 68, 32); // 17:00-08:00
    // This has to follow ex::times, which sets call_type to 1 and would turn the row back into a
    // plain timed line. A coverage row's parent is a site, not a service.
    row->call_type = COVERAGE_ROW;
    row->parent = (int16_t)s->id;
    c.surg->site = (int16_t)s->id;
    c.med->site = (int16_t)main_site->id;
    ex::times(c.surg_call, 68, 32); // the site's own line: does not count
    ex::times(c.med_call, 68, 92);  // 17:00-23:00 elsewhere
    ex::times(c.med_night, 68, 32);
    fx::set_day(c.med_call, 1, 0);
    fx::set_day(row, 5, 0);
    fx::set_day(c.surg_call, 5, c.ann->id);
    EXPECT_EQ(coverage_state_of(row, 5), CV_UNCOVERED);
    fx::set_day(c.med_call, 5, c.bo->id);
    // The row runs from 68 to 32 + 96 = 128. Bo's Med call covers 68 to 92, which leaves 23:00 to
    // 08:00 open.
    EXPECT_EQ(coverage_state_of(row, 5), CV_PARTLY);
    // A person's list of sites limits where they count, so Bo's hours drop out although he still
    // holds the shift.
    c.bo->sites[0] = (int16_t)main_site->id; // Bo does not work at the annex
    EXPECT_EQ(coverage_state_of(row, 5), CV_UNCOVERED);
    fx::set_day(c.med_night, 5, c.cy->id);
    // Cy has no list of sites, and the night's times equal the row's, so one person covers it all.
    EXPECT_EQ(coverage_state_of(row, 5), CV_COVERED);
    EXPECT_EQ(coverage_state_of(c.med_call, 5), CV_NONE);
}

} // namespace

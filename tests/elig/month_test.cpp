// One call schedule exercised end to end: requests off, a one-line request,
// a group request through a cross-cover group, a weekday pattern, a
// holiday, a line staffed on weekdays only, a person kept to one site and a
// person who never works a line, a day-after rule, a conflicting shift with
// travel time and a duty-hour limit. Every person's answers for every day
// of January 2025 are compared with the table below; asking them changes
// nothing in the schedule.
#include <gtest/gtest.h>

#include <string>

#include "elig_fixture.h"
#include "schedfile/save_helpers.h"

namespace {

struct month_set {
    fx::call_set c;
    site_rec *north, *south;
    int jan1; // day index of 1 January 2025
};

// Med call 08:00-17:00 and Med night 19:00-07:00 at North, Surg call
// 17:15-23:00 at South (Mon-Fri, 30 minutes from North); Med call is not
// staffed on holidays and 1 January is one. Med night says: no Med call
// the day after.
month_set build_month() {
    month_set m;
    m.c = fx::small_call(2025);
    fx::call_set &c = m.c;
    clear_past_requests(&holiday_tab, 0);
    sch_hdr.avail_optin = 0;
    m.north = ex::site("North");
    m.south = ex::site("South");
    set_travel_minutes(m.north, m.south, 30);
    c.med->site = (int16_t)m.north->id;
    c.surg->site = (int16_t)m.south->id;
    ex::times(c.med_call, 32, 68);
    ex::times(c.med_night, 76, 28);
    ex::times(c.surg_call, 69, 92);
    c.surg_call->weekdays = 62;
    c.med_call->sdoh = 0;
    m.jan1 = day_index(day_number(1, 1, 2025));
    add_table_slot(&holiday_tab, day_of_index(m.jan1), 0);
    c.med_night->day_after.daid[0] = (int16_t)c.med_call->id;
    c.med_night->day_after.dadz[0] = 1 << 1;
    // Assignments: Ann nights on the 5th and 6th, Bo Med call on the 20th,
    // Cy Surg call on the 14th.
    fx::set_day(c.med_call, 1, 0);
    fx::set_day(c.ann, 1, 0);
    fx::set_day(c.med_night, m.jan1 + 4, c.ann->id);
    fx::set_day(c.med_night, m.jan1 + 5, c.ann->id);
    fx::set_day(c.med_call, m.jan1 + 19, c.bo->id);
    fx::set_day(c.surg_call, m.jan1 + 13, c.cy->id);
    // Requests: Bo off on the 10th and 11th; Ann never on Sundays; Cy off
    // Surg call on the 15th and on Saturday the 18th (when it is not
    // staffed); Di off both Medicine lines on the 22nd.
    fx::set_day(c.bo, m.jan1 + 9, 2);
    fx::set_day(c.bo, m.jan1 + 10, 2);
    c.ann->work_pref[0] = 2;
    fx::set_day(c.cy, m.jan1 + 14, c.surg_call->id << 4 | 6);
    fx::set_day(c.cy, m.jan1 + 17, c.surg_call->id << 4 | 6);
    int16_t med_lines[2] = {(int16_t)c.med_call->id, (int16_t)c.med_night->id};
    fx::set_day(c.di, m.jan1 + 21, find_or_make_group(med_lines, 2) << 4 | 5);
    // Di works at North only; Cy never works Med night.
    c.di->sites[0] = (int16_t)m.north->id;
    c.cy->lines[0] = (int16_t)c.med_night->id;
    fx::show(c.calls);
    build_rule_links();
    return m;
}

// One character per day of January for a question.
template <class F> std::string month_row(int jan1, F answer) {
    std::string out;
    for (int i = jan1; i < jan1 + 31; i++) {
        int a = answer(i);
        out += a == 0 ? '.' : a < 0 ? '-' : (char)('0' + a);
    }
    return out;
}

std::string whole_file() {
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    set_fixed_moment(&info);
    return write_to_string(info);
}

struct expected_rows {
    const char *person;
    const char *avail;      // staff_avail without a line
    const char *avail_surg; // staff_avail for Surg call (a request for other lines leaves it free)
    const char *work_call;  // can_work_shift Med call
    const char *work_night; // can_work_shift Med night
    const char *work_surg;  // can_work_shift Surg call
    const char *after_call; // check_day_after Med call
    const char *after_night;
};

//                    1234567890123456789012345678901
const expected_rows month_table[] = {
    {"Ann Lee", "....2......2......2......2.....", "....2......2......2......2.....",
     ".111111111111111111111111111111", "1111111111111111111111111111111", "111..11111..11111..11111..11111",
     ".....11........................", "..............................."},
    {"Bo Chen", ".........22....................", ".........22....................",
     ".111111111111111111111111111111", "1111111111111111111111111111111", "111..11111..11111..11111..11111",
     "...............................", "..................1............"},
    {"Cy Diaz", "..............5..5.............", "..............2..2.............",
     ".111111111111111111111111111111", "...............................", "111..11111..11111..11111..11111",
     "...............................", "..............................."},
    {"Di Eng", ".....................5.........", "...............................",
     ".111111111111111111111111111111", "1111111111111111111111111111111", "...............................",
     "...............................", "..............................."},
};

TEST(Month, EveryPersonAndDayMatchesTheTable) {
    month_set m = build_month();
    fx::call_set &c = m.c;
    std::string before = whole_file();
    for (const expected_rows &e : month_table) {
        staff_rec *s = find_obj_by_name(OBJ_STAFF, e.person, 0) ? (staff_rec *)found_obj : nullptr;
        ASSERT_NE(s, nullptr) << e.person;
        SCOPED_TRACE(e.person);
        EXPECT_EQ(month_row(m.jan1, [&](int i) { return staff_avail(s, i, nullptr); }), e.avail);
        EXPECT_EQ(month_row(m.jan1, [&](int i) { return staff_avail(s, i, c.surg_call); }), e.avail_surg);
        EXPECT_EQ(month_row(m.jan1, [&](int i) { return can_work_shift(s, c.med_call, day_of_index(i)); }),
                  e.work_call);
        EXPECT_EQ(month_row(m.jan1, [&](int i) { return can_work_shift(s, c.med_night, day_of_index(i)); }),
                  e.work_night);
        EXPECT_EQ(month_row(m.jan1, [&](int i) { return can_work_shift(s, c.surg_call, day_of_index(i)); }),
                  e.work_surg);
        EXPECT_EQ(month_row(m.jan1, [&](int i) { return check_day_after(s->id, c.med_call, i); }),
                  e.after_call);
        EXPECT_EQ(month_row(m.jan1, [&](int i) { return check_day_after(s->id, c.med_night, i); }),
                  e.after_night);
    }
    // Asking changed nothing, although two of the questions met requests
    // that only an explicit step may settle.
    EXPECT_EQ(whole_file(), before);
    int cy_sat = m.jan1 + 17;
    EXPECT_EQ(settled_day_value(c.cy, cy_sat), 0); // Surg call is not staffed on Saturdays
    EXPECT_EQ(settle_line_request(c.cy, cy_sat), 1);
    EXPECT_EQ(fx::day(c.cy, cy_sat), 0);
    EXPECT_NE(whole_file(), before);
}

TEST(Month, ConflictWithTravelTimeAndTheDutyLimit) {
    month_set m = build_month();
    fx::call_set &c = m.c;
    // Med call ends at 17:00 at North; Surg call begins at 17:15 at South,
    // 30 minutes away: a conflict on the same day only because of the
    // travel time.
    EXPECT_EQ(conflict_flags_of(c.med_call, m.north, c.surg_call), CF_SAME_DAY);
    EXPECT_EQ(conflict_flags_of(c.med_call, nullptr, c.surg_call), 0);
    fx::set_day(c.med_call, m.jan1 + 13, c.cy->id);
    int16_t found[4];
    EXPECT_EQ(person_conflicts(c.cy->id, c.med_call, m.jan1 + 13, found, 4), CF_SAME_DAY);
    EXPECT_EQ(found[0], c.surg_call->id);
    EXPECT_EQ(found[1], 0);
    // Ann's nights, counted per week: 12 hours each; a run of 27 nights in
    // four weeks breaks the 80-hour average and the call-night limit.
    for (int i = 0; i < 28; i++) fx::set_day(c.med_night, m.jan1 + i, i == 3 ? 0 : c.ann->id);
    duty_week_rec weeks[4] = {};
    for (int w = 0; w < 4; w++)
        for (int d = 0; d < 7; d++) {
            int i = m.jan1 + 7 * w + d;
            if (fx::day(c.med_night, i) == c.ann->id) {
                weeks[w].hours += (int32_t)(shift_hours(c.med_night, i) + 0.5);
                weeks[w].call_nights++;
            } else {
                weeks[w].days_off++;
            }
        }
    EXPECT_EQ(weeks[0].hours, 72);
    EXPECT_EQ(duty_rules_broken(weeks, 4), 1 << DR_HOURS | 1 << DR_CALLS | 1 << DR_DAYS_OFF);
}

} // namespace

// The autoscheduler keeps every rule: nobody is put on two shifts at once,
// before the hire day or after the last day; the hardest days (fewest
// people free) are filled first; a slot nobody can take stays empty and is
// counted; and over a few hundred random small schedules nobody holds
// overlapping shifts, works a day off, away, before hire or after quitting,
// breaks a day-after or staffing rule, a locked cell keeps its value, and
// one undo takes each fill back.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "fill_lines_fixture.h"
#include "model/undo.h"
#include "platform/msgbox.h"

namespace {

using lines_fx::person_at;

struct FillRulesTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = fx::use_temp_folder("fill_rules_");
        msgbox_test_mode(1);
        msgbox_clear();
        undo_clear();
        redo_clear();
    }
    void TearDown() override {
        undo_clear();
        redo_clear();
        msgbox_clear();
        msgbox_test_mode(0);
        clear_schedule();
    }
};

// Sets a line's hours (quarter hours; an end not after the start runs
// into the next day).
void hours(service_rec *l, int start, int end) {
    l->shift_start = (int16_t)start;
    l->shift_end = (int16_t)end;
    l->shift_len = (int16_t)(end > start ? end - start : end + 96 - start);
}

// The assignments that overlap another of the same person in time: each
// cell's shift laid on one time line in minutes (an end not after the
// start runs into the next day), compared with the cells of the day and
// the days either side on every line.
int conflicts_of(const lines_fx::sched &s, int a, int b) {
    auto span = [](const service_rec *l, int i, long *from, long *to) {
        *from = (long)i * 1440 + l->shift_start * 15;
        *to = (long)i * 1440 + l->shift_end * 15 + (l->shift_end <= l->shift_start ? 1440 : 0);
    };
    int n = 0;
    for (service_rec *l : s.lines)
        for (int i = a; i <= b; i++) {
            int v = person_at(l, i);
            if (!v) continue;
            long f1, t1;
            span(l, i, &f1, &t1);
            for (service_rec *m : s.lines)
                for (int j = i - 1; j <= i + 1; j++) {
                    if ((m == l && j == i) || j < 1 || person_at(m, j) != v) continue;
                    long f2, t2;
                    span(m, j, &f2, &t2);
                    if (f1 < t2 && f2 < t1) n++;
                }
        }
    return n;
}

TEST_F(FillRulesTest, NobodyIsPutOnTwoShiftsAtOnce) {
    // One person, two lines, a week: the second line can have nobody on
    // the days the first holds the person, and its days stay empty.
    struct {
        const char *name;
        int a_start, a_end, b_start, b_end;
        int empty; // days of the second line left empty
    } cases[] = {
        {"the same hours", 32, 68, 32, 68, 7},
        {"overlapping hours", 32, 68, 60, 92, 7},
        {"a night into the next morning", 76, 28, 24, 56, 6},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        lines_fx::sched s = lines_fx::build(lines_fx::bare(1, 2));
        hours(s.lines[0], k.a_start, k.a_end);
        hours(s.lines[1], k.b_start, k.b_end);
        int first = day_number(6, 1, 2025), last = day_number(12, 1, 2025);
        lines_fx::fill_lines(s, first, last);
        int a = day_index(first), b = day_index(last);
        EXPECT_EQ(conflicts_of(s, a, b), 0);
        lines_fx::figures f = lines_fx::measure(s, a, b, 0);
        EXPECT_EQ(f.empty, k.empty);
        for (int i = a; i <= b; i++) EXPECT_EQ(person_at(s.lines[0], i), s.staff[0]->id) << i;
        EXPECT_EQ(fill_left_empty, k.empty) << "the second fill counts what it left empty";
        clear_schedule();
    }
}

TEST_F(FillRulesTest, NobodyWorksBeforeTheHireDayOrAfterTheLastDay) {
    // Three persons over June: one leaves on the 10th, one starts on the
    // 20th.
    lines_fx::sched s = lines_fx::build(lines_fx::bare(3, 1));
    staff_rec *leaves = s.staff[0], *starts = s.staff[1];
    leaves->quit = day_number(10, 6, 2025);
    starts->hire = day_number(20, 6, 2025);
    int first = day_number(1, 6, 2025), last = day_number(30, 6, 2025);
    lines_fx::fill_lines(s, first, last);
    int worked_after = 0, worked_before = 0, filled = 0;
    for (int jd = first; jd <= last; jd++) {
        int v = person_at(s.lines[0], day_index(jd));
        filled += v != 0;
        worked_after += v == leaves->id && jd > leaves->quit;
        worked_before += v == starts->id && jd < starts->hire;
    }
    EXPECT_EQ(worked_after, 0);
    EXPECT_EQ(worked_before, 0);
    EXPECT_EQ(filled, 30) << "the third person is there every day";
}

TEST_F(FillRulesTest, TheHardestDaysAreFilledFirst) {
    // Monday to Thursday, three persons: the third is off on Monday and
    // Tuesday, the other two on Thursday. Thursday has one person free and
    // is given first, so Wednesday goes to somebody else (the calls spaced
    // out); visited in date order, the third person would get Wednesday as
    // the least worked and then Thursday as the only one free.
    lines_fx::sched s = lines_fx::build(lines_fx::bare(3, 1));
    int mon = day_index(day_number(6, 1, 2025));
    s.staff[2]->days->v[mon] = s.staff[2]->days->v[mon + 1] = lines_fx::DAY_OFF;
    s.staff[0]->days->v[mon + 3] = s.staff[1]->days->v[mon + 3] = lines_fx::DAY_OFF;
    lines_fx::mark_off_days(s);
    lines_fx::fill_lines(s, day_of_index(mon), day_of_index(mon + 3));
    EXPECT_EQ(person_at(s.lines[0], mon + 3), s.staff[2]->id);
    EXPECT_NE(person_at(s.lines[0], mon + 2), s.staff[2]->id) << "not two days running";
    lines_fx::figures f = lines_fx::measure(s, mon, mon + 3, 0);
    EXPECT_EQ(f.empty, 0);
    EXPECT_EQ(f.off_worked, 0);
}

TEST_F(FillRulesTest, RandomSmallSchedulesKeepEveryRule) {
    enum { SCHEDULES = 300, LOCK_MARK = 0x04 };
    int filled_total = 0;
    for (unsigned seed = 1; seed <= SCHEDULES; seed++) {
        SCOPED_TRACE(seed);
        lines_fx::draw r(seed);
        lines_fx::options o;
        o.persons = 1 + r.below(5);
        o.lines = 1 + r.below(3);
        o.off_one_in = 3 + r.below(8);
        o.no_day_after = r.below(2);
        o.seed = seed;
        lines_fx::sched s = lines_fx::build(o);
        int first = day_number(1 + r.below(20), 3, 2025);
        int last = first + 3 + r.below(18);
        int a = day_index(first), b = day_index(last);
        // Hours drawn from a day line, an evening, a night and a long day.
        static const int starts[] = {32, 64, 76, 28}, ends[] = {68, 92, 28, 80};
        for (service_rec *l : s.lines) {
            int k = r.below(4);
            hours(l, starts[k], ends[k]);
        }
        // A second staff type the first line does not take.
        if (o.persons > 1 && r.below(2)) {
            skill_rec *locum = fx::skill("Locum");
            s.staff[0]->kind_field = locum->id;
            s.lines[0]->standby[0] = (int16_t)s.staff[1]->kind_field;
        }
        for (staff_rec *p : s.staff) {
            if (r.below(4) == 0)
                p->days->v[a + r.below(last - first + 1)] = s.away->id << 4 | lines_fx::AWAY_CODE;
            if (r.below(5) == 0) p->hire = first + r.below(last - first + 1);
            if (r.below(5) == 0) p->quit = first + r.below(last - first + 1);
            if (p->hire && p->quit && p->hire > p->quit) std::swap(p->hire, p->quit);
        }
        lines_fx::mark_off_days(s);
        // Locked cells, some holding a person and some empty.
        std::vector<std::pair<service_rec *, int>> locked;
        for (service_rec *l : s.lines)
            if (r.below(2)) {
                int i = a + r.below(last - first + 1);
                if (!l->day_marks) l->day_marks = new_day_array(l->id);
                l->day_marks->v[i] |= LOCK_MARK;
                if (l == s.lines[0] && r.below(2))
                    l->days->v[i] = (int16_t)s.staff[r.below((int)s.staff.size())]->id;
                locked.push_back({l, i});
            }
        std::vector<int> locked_value;
        for (auto &c : locked) locked_value.push_back(c.first->days->v[c.second]);
        std::string before = fill_fx::all_days();
        int top = undo_top;
        lines_fx::fill_lines(s, first, last);
        ASSERT_EQ(undo_top, top + (int)s.lines.size()) << "one undo step a fill";

        EXPECT_EQ(conflicts_of(s, a, b), 0);
        for (size_t c = 0; c < locked.size(); c++) {
            EXPECT_EQ(locked[c].first->days->v[locked[c].second], locked_value[c]) << "locked";
        }
        for (service_rec *l : s.lines)
            for (int i = a; i <= b; i++) {
                int v = person_at(l, i);
                if (!v) continue;
                filled_total++;
                int is_locked = 0;
                for (auto &c : locked) is_locked |= c.first == l && c.second == i;
                if (is_locked) continue;
                size_t p = 0;
                while (p < s.staff.size() && s.staff[p]->id != v) p++;
                ASSERT_LT(p, s.staff.size());
                staff_rec *st = s.staff[p];
                EXPECT_FALSE(s.off[p][i]) << l->name << " " << i << " " << st->name << " off or away";
                int jd = day_of_index(i);
                EXPECT_FALSE((st->hire && jd < st->hire) || (st->quit && jd > st->quit))
                    << l->name << " " << i << " " << st->name << " before hire or after quitting";
                l->days->v[i] = 0;
                EXPECT_NE(can_work_shift(st, l, day_of_index(i)), 0) << l->name << " " << i << " staff type";
                EXPECT_LE(check_day_after(st->id, l, i), 0) << l->name << " " << i << " day after";
                l->days->v[i] = (int16_t)v;
            }
        for (size_t k = 0; k < s.lines.size(); k++) undo_apply();
        EXPECT_EQ(fill_fx::all_days(), before) << "the undo steps give back every day";
        undo_clear();
        redo_clear();
        clear_schedule();
        if (HasFailure()) break;
    }
    EXPECT_GT(filled_total, SCHEDULES) << "the schedules are filled";
}

} // namespace

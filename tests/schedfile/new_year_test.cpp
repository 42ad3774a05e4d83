// The next year: patterns carried into it, converting back and forth,
// persons without assignments, and the checks before a year change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/clinic_times.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/new_year.h"
#include "schedfile/other_year.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "tests/fixture.h"

namespace {

// Builds small schedules in memory through the fx helpers, runs the year change or one of its
// single steps on them, and compares day arrays, dates and notes before and after. Days are
// addressed by index, where index 1 is sched_first_jd, so index_of gives the right answer only
// once the schedule of the test exists and until the window moves. Whatever would ask the user is
// scripted: the new-year dialog goes to a hook that records its name and returns dialog_answer,
// and message boxes take their answers from a queue in the order they were pushed.
int index_of(int jd) {
    return jd - sched_first_jd + 1;
}

std::vector<std::string> dialogs_shown;
// The persons test uses three answers: 1 removes the marked persons, 2 cancels, 4 leaves everyone.
intptr_t dialog_answer = 4;
intptr_t answer_dialog(const char *name, const char *) {
    dialogs_shown.push_back(name);
    return dialog_answer;
}

// The hook, the box queue, cancelled and the table of year files are globals that outlive a test,
// so each test starts from reset values and gives the hook and the table back at the end.
struct NewYearTest : testing::Test {
    void SetUp() override {
        new_year_dialog_hook = answer_dialog;
        dialogs_shown.clear();
        dialog_answer = 4;
        msgbox_clear();
        cancelled = 0;
    }
    void TearDown() override {
        new_year_dialog_hook = nullptr;
        clear_year_files(1);
    }
};

// Tuesdays of November 2025 to January 2026 in a 2025 call schedule.
std::vector<int> tuesdays(int from_jd, int to_jd) {
    std::vector<int> out;
    for (int jd = from_jd; jd <= to_jd; jd++)
        if (weekday_plain(jd) == 2) out.push_back(index_of(jd));
    return out;
}

TEST_F(NewYearTest, WeeklyAndAlternatePatternsAreContinued) {
    fx::call_schedule(2025);
    const int jan1 = index_of(day_number(1, 1, 2026));
    std::vector<int> tue = tuesdays(day_number(1, 11, 2025), day_number(31, 1, 2026));
    // The range holds 13 Tuesdays, 4 November to 27 January, so k runs from 0 to 12; k = 9 is 6
    // January, the first one in the new year. The cases below pick weeks by k and need at least
    // twelve.
    ASSERT_GE(tue.size(), 12u);
    struct {
        const char *name;
        int which; // 0 every Tuesday, 1 every other, 2 three random ones
        int period;
    } cases[] = {{"weekly", 0, 7}, {"every other week", 1, 14}, {"three random", 2, 0}};
    for (const auto &c : cases) {
        std::vector<int16_t> a(DAY_ARRAY_LEN, 0);
        for (size_t k = 0; k < tue.size(); k++) {
            bool on = c.which == 0 || (c.which == 1 && k % 2 == 0) ||
                      (c.which == 2 && (k == 1 || k == 4 || k == 9));
            if (c.which == 1 && k == 6) {
                on = false; // 80% of the alternate weeks
            }
            if (on) a[tue[k]] = 9;
        }
        // Kept to tell the seeded days from those the call fills in, and to show that the random
        // case is left untouched.
        std::vector<int16_t> before = a;
        extend_weekly_patterns(a.data(), jan1);
        int first_new = -1;
        // Fourteen days are enough to meet an alternate pattern once: the weekly case starts at 6
        // January and the alternate one at 13 January (k = 10). Reading from before keeps the
        // function's own output from setting the phase.
        for (int i = jan1; i < jan1 + 14; i++)
            if (before[i] == 9) {
                first_new = i;
                break;
            }
        if (!c.period) {
            EXPECT_EQ(a, before) << c.name;
            continue;
        }
        ASSERT_GE(first_new, 0) << c.name;
        for (int i = first_new; i <= DAY_LAST_INDEX; i += c.period)
            EXPECT_EQ(a[i], 9) << c.name << " at " << i;
        if (c.period == 14) {
            // 35 days is five weeks, an odd number, so this is an off week of the alternate
            // pattern: 13 January leads to 17 February, which lies past the seeded Tuesdays.
            // Without this check, a fill of every week would pass too.
            EXPECT_EQ(a[first_new + 7 + 28], 0) << c.name;
        }
    }
}

TEST_F(NewYearTest, ValueOnEveryHolidayIsPutOnTheNewYearsHolidays) {
    fx::call_schedule(2025);
    first_year = 2025;
    last_year = 2026;
    year_count = 2;
    year_setup(2025);
    init_holidays(0, -1);
    // Taken after year_setup, because index_of counts from whatever sched_first_jd is at that
    // moment.
    const int jan1 = index_of(day_number(1, 1, 2026));
    const int nov1 = index_of(day_number(1, 11, 2025));
    std::vector<int16_t> a(DAY_ARRAY_LEN, 0);
    int held = 0;
    // The 90 days run from 1 November to 29 January, so the value stands on holidays on both sides
    // of the year's change.
    for (int i = nov1; i < nov1 + 90; i++)
        if (holiday_at_day(i)) {
            a[i] = 0x2A31;
            held++;
        }
    if (held <= 2) GTEST_SKIP() << "the holiday table holds " << held << " holidays there";
    extend_holiday_constant(a.data(), jan1);
    int later = 0;
    // Begins where the seeding stopped, so a value found here can only have come from
    // extend_holiday_constant.
    for (int i = nov1 + 90; i <= DAY_LAST_INDEX; i++)
        if (holiday_at_day(i)) {
            EXPECT_EQ(a[i], 0x2A31) << i;
            later++;
        }
    // Keeps the loop above from passing merely because it met no holiday.
    EXPECT_GT(later, 0);
}

TEST_F(NewYearTest, ShiftsKeepTheOwnerAndComeBack) {
    std::vector<int16_t> a(DAY_ARRAY_LEN, 0), orig;
    a[0] = 77;
    // Each day holds its own index, so a value tells where it came from: after a shift by 365,
    // index 1 holds 366. Slot 0 is the owner's id and must not move.
    for (int i = 1; i <= DAY_LAST_INDEX; i++) a[i] = (int16_t)i;
    orig = a;
    shift_year_array(a.data(), 365);
    EXPECT_EQ(a[0], 77);
    EXPECT_EQ(a[1], 366);
    EXPECT_EQ(a[DAY_LAST_INDEX], 0);
    shift_year_array(a.data(), -365);
    EXPECT_EQ(a[0], 77);
    for (int i = 366; i <= DAY_LAST_INDEX; i++) EXPECT_EQ(a[i], orig[i]);
    // The first 365 days fell off the front in the first shift; shifting back leaves zeros there,
    // not stale values.
    EXPECT_EQ(a[365], 0);
}

// A call schedule of three years converted back by one year and advanced
// again has every day value of the kept days where it was.
TEST_F(NewYearTest, ConvertBackAndAdvanceAgain) {
    fx::call_set c = fx::small_call(2023);
    first_year = 2023;
    last_year = 2025;
    year_count = 3;
    year_setup(2023);
    fx::show(c.calls);
    for (int i = 400; i < 700; i += 3) fx::set_day(c.med_call, i, c.ann->id);
    fx::set_day(c.bo, 500, 0x25);
    // A copy, not a pointer, since the conversion moves the values inside the line's array.
    std::vector<int16_t> line_before(c.med_call->days->v, c.med_call->days->v + DAY_ARRAY_LEN);
    // Mode 1 goes back a year and mode 3 forward. The window now begins with 2022, which has 365
    // days, so index 400 becomes 765.
    ASSERT_EQ(start_next_year(1), 1);
    EXPECT_EQ(sched_year, 2022);
    EXPECT_EQ(first_year, 2022);
    EXPECT_EQ(last_year, 2024);
    EXPECT_EQ(fx::day(c.med_call, 400 + 365), c.ann->id);
    // Everyone works in the new year, so nobody is offered for removal.
    for (obj_rec *p = staff_list; p; p = p->next) fx::set_day(c.surg_call, 1140 + p->id, p->id);
    ASSERT_EQ(start_next_year(3), 1);
    EXPECT_EQ(sched_year, 2023);
    EXPECT_EQ(last_year, 2025);
    for (int i = 400; i < 700; i++) EXPECT_EQ(fx::day(c.med_call, i), line_before[i]) << i;
    EXPECT_EQ(fx::day(c.bo, 500), 0x25);
    EXPECT_EQ(c.med_call->days->v[0], c.med_call->id);
    EXPECT_TRUE(dialogs_shown.empty());
}

TEST_F(NewYearTest, PersonsWithoutAssignments) {
    struct {
        int persons, idle, limit;
        bool asks;
    } cases[] = {{4, 2, 1, true}, {4, 1, 1, false}, {30, 3, 10, false}, {30, 8, 10, true}, {30, 8, 0, false}};
    // The limit is not a plain head count: at 10, 3 idle of 30 do not raise the question but 8 of
    // 30 do. With a limit of 0, the same 8 raise none.
    for (const auto &t : cases) {
        fx::call_set c = fx::small_call(2025);
        // small_call already makes four persons, so only the fifth and later ones are added.
        for (int i = 4; i < t.persons; i++) fx::person(("P" + std::to_string(i)).c_str(), c.att->id);
        const int jan1 = index_of(day_number(1, 1, 2026));
        int working = t.persons - t.idle, k = 0;
        // The first persons of the list get one day each from 1 January on; those after them stay
        // idle.
        for (obj_rec *p = staff_list; p && k < working; p = p->next, k++)
            fx::set_day(c.surg_call, jan1 + k, p->id);
        dialogs_shown.clear();
        dialog_answer = 4; // Leave everyone
        // The count of idle persons comes back whether or not the dialog was shown, and leaving
        // everyone does not lower it.
        EXPECT_EQ(zap_unused_staff(t.limit, 0, jan1), t.idle) << t.persons << " " << t.idle;
        EXPECT_EQ(!dialogs_shown.empty(), t.asks) << t.persons << " " << t.idle << " " << t.limit;
        int left = 0;
        for (obj_rec *p = staff_list; p; p = p->next) left++;
        EXPECT_EQ(left, t.persons);
    }
    // Remove takes the marked persons away; Cancel keeps them and cancels.
    fx::call_set c = fx::small_call(2025);
    const int jan1 = index_of(day_number(1, 1, 2026));
    fx::set_day(c.surg_call, jan1, c.ann->id);
    dialog_answer = 1;
    // Only Ann works, so the other three of the four are removed and she is the whole list.
    EXPECT_EQ(zap_unused_staff(1, 0, jan1), 3);
    EXPECT_TRUE(find_obj(OBJ_STAFF, c.ann->id));
    EXPECT_EQ(staff_list->next, nullptr);
    fx::call_set d = fx::small_call(2025);
    dialog_answer = 2;
    // All four are idle here, yet a cancel returns 0 instead of their count; cancelled is what
    // tells it from finding nobody.
    EXPECT_EQ(zap_unused_staff(1, 0, jan1), 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(find_obj(OBJ_STAFF, d.di->id));
}

TEST_F(NewYearTest, TooFarIntoTheFutureIsRefused) {
    fx::small_call(2025);
    today_day_number();
    // Counted from the current year, so the test does not depend on when it is run.
    EXPECT_EQ(advance_year_check(today_year + 3, 0, 0, 0), 0);
    EXPECT_EQ(cancelled, 1);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_TRUE(strstr(msgbox_shown_text(0), "You're moving the schedule too far into the future."));
}

TEST_F(NewYearTest, BlockScheduleMovesItsPagesToTheNextYear) {
    fx::block_set b = fx::small_block(2025);
    fx::show(b.page1);
    int jd = b.page1->jd;
    date_rec d;
    day_to_date(jd, &d);
    // The first block starts on the page's own first day, so the check after the advance can see
    // that both moved by the same amount.
    b.page1->block_starts[1] = (int16_t)jd;
    int in_block = day_index(jd) + 29; // the days before the first block take the old year's end
    fx::set_day(b.ann, in_block, b.icu->id);
    // Gives the old year a file name, which the advance must hand over to the year table.
    str_set("/tmp/block25.sch", &doc_fn);
    ASSERT_EQ(start_next_year(3), 1);
    EXPECT_EQ(sched_year, 2026);
    date_rec e;
    day_to_date(b.page1->jd, &e);
    EXPECT_EQ(e.day, d.day);
    EXPECT_EQ(e.month, d.month);
    EXPECT_EQ(b.page1->block_starts[1], b.page1->jd);
    EXPECT_EQ(fx::day(b.ann, in_block), b.icu->id); // the rotations stay as the new year's start
    // The new year is saved under a name of its own; the old file stays 2025's.
    EXPECT_EQ(doc_fn, nullptr);
    ASSERT_TRUE(find_year_file(2025));
    EXPECT_STREQ(yrfile_name[find_year_file(2025)], "/tmp/block25.sch");
}

// The old year's last ten days go onto the ten days before the first
// block, for the rules that look back; the first block's first day keeps
// its rotation.
TEST_F(NewYearTest, BlockYearKeepsTheFirstDayAndCarriesTheLastDaysBeforeIt) {
    fx::block_set b = fx::small_block(2025);
    fx::show(b.page1);
    b.page1->block_starts[1] = (int16_t)b.page1->jd;
    int first = day_index(b.page1->jd), last = day_index(b.page1->jd + b.page1->ndays - 1);
    // Twelve days, more than the ten carried over, so a carry that landed on the block itself
    // would show.
    for (int k = 0; k < 12; k++) fx::set_day(b.ann, first + k, b.icu->id);
    for (int k = 0; k < 10; k++) fx::set_day(b.ann, last - k, b.wards->id);
    ASSERT_EQ(start_next_year(3), 1);
    ASSERT_EQ(day_index(b.page1->jd), first) << "the rotations stay where the year starts";
    for (int k = 0; k < 12; k++) EXPECT_EQ(fx::day(b.ann, first + k), b.icu->id) << "day " << k + 1;
    // The last ten days, last - 9 to last, now stand on first - 10 to first - 1. The zero at first
    // - 11 shows that no eleventh day was taken.
    for (int k = 1; k <= 10; k++) EXPECT_EQ(fx::day(b.ann, first - k), b.wards->id) << k << " days before";
    EXPECT_EQ(fx::day(b.ann, first - 11), 0);
}

// A clinic half-day's custom hours move to the new year with the clinic.
TEST_F(NewYearTest, CustomClinicHoursMoveWithTheirClinics) {
    fx::block_set b = fx::small_block(2025);
    fx::show(b.page1);
    b.page1->block_starts[1] = (int16_t)b.page1->jd;
    service_rec *peds = fx::clinic("Peds");
    // Two values packed into one code, each stored plus one: 34 in the low byte and 51 in the high
    // byte, 13090 together.
    const int day = 40, code = (33 + 1) + 256 * (50 + 1);
    b.ann->clinic_am = new_day_array(b.ann->id);
    b.ann->clinic_am->v[day] = (int16_t)peds->id;
    ASSERT_EQ(set_clinic_time_code(b.ann, 0, day, code), 1);
    str_set("/tmp/clinic25.sch", &doc_fn);
    ASSERT_EQ(start_next_year(3), 1);
    int moved = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++)
        if ((b.ann->clinic_am->v[i] & 0xfff) == peds->id) moved = i;
    ASSERT_GT(moved, 0);
    EXPECT_NE(moved, day) << "the clinic moved to keep its weekday";
    EXPECT_EQ(clinic_time_code(b.ann, 0, moved), code) << "the hours stand on the clinic's new day";
    EXPECT_EQ(clinic_time_code(b.ann, 0, day), 0) << "nor on its old day";
}

// A note on every Tuesday of November to January is repeated every Tuesday
// of the new year; one on three scattered Tuesdays is not.
TEST_F(NewYearTest, RecurringNotesAreRepeated) {
    fx::call_schedule(2025);
    const int jan1 = index_of(day_number(1, 1, 2026));
    std::vector<int> tue = tuesdays(day_number(1, 11, 2025), day_number(31, 1, 2026));
    auto make_note = [](const char *text) {
        note_rec *n = (note_rec *)local_alloc(sizeof(note_rec));
        size_t len = strlen(text) + 1;
        n->text = (char *)local_alloc(len);
        memcpy(n->text, text, len);
        n->span = 1;
        return n;
    };
    // The test relies on local_alloc giving zeroed memory: next is not set in make_note, and days
    // without a note must read as null.
    note_rec **t = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    for (size_t k = 0; k < tue.size(); k++) {
        t[tue[k]] = make_note("Journal club");
        // The second note goes behind the first on 11 November, 9 December and 6 January, so
        // marking has to judge each note of a chain by itself.
        if (k == 1 || k == 5 || k == 9) t[tue[k]]->next = make_note("Fire drill");
    }
    mark_recurring_notes(t, jan1);
    EXPECT_EQ(note_state(t[tue[0]]), 1);
    EXPECT_EQ(note_state(t[tue[1]]->next), 0);
    // Runs after the marking, which set the state that tells a recurring note from a single one.
    repeat_recurring_notes(t, jan1);
    int first = -1;
    // Seven days hold exactly one Tuesday, 6 January.
    for (int i = jan1; i < jan1 + 7; i++)
        if (t[i]) first = i;
    ASSERT_GE(first, 0);
    for (int i = first; i <= DAY_LAST_INDEX; i += 7) {
        ASSERT_TRUE(t[i]) << i;
        EXPECT_STREQ(t[i]->text, "Journal club");
        int count = 0;
        for (note_rec *n = t[i]; n; n = n->next) count++;
        // Up to 27 January the seeded notes still stand, and 6 January rightly has two; only later
        // days show what the repeat wrote.
        if (i > tue.back()) {
            EXPECT_EQ(count, 1) << i; // no second copy, no fire drill
        }
    }
    // Three days after a Tuesday is a Friday, which must stay without a note.
    EXPECT_EQ(t[first + 3], nullptr);
    free_note_chains(&t);
}

// The question before an advance: No leaves the schedule as it was and
// cancels; Yes converts.
TEST_F(NewYearTest, AdvanceAsksFirst) {
    fx::call_set c = fx::small_call(2025);
    fx::show(c.calls);
    fx::set_day(c.med_call, 300, c.bo->id);
    change_count = 0;
    msgbox_push_answer(ID_NO); // the untitled schedule's save question
    // Answers the year question itself; the No before it only declined the save.
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(start_next_year(0), 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(last_year, 2025);
    EXPECT_EQ(fx::day(c.med_call, 300), c.bo->id);
    ASSERT_GE(msgbox_shown_count(), 1);
    // The year question is the last box, whatever came before it, so it is found by counting from
    // the end.
    EXPECT_STREQ(msgbox_shown_caption(msgbox_shown_count() - 1), "Begin scheduling for 2026");
    EXPECT_TRUE(strstr(msgbox_shown_text(msgbox_shown_count() - 1), "The schedule on screen covers 2025."));

    // Empties the queue and the record, so the second run counts its own boxes. Its answers are No
    // to saving, Yes to advancing and OK to the closing notice.
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    msgbox_push_answer(ID_YES);
    msgbox_push_answer(ID_OK);
    EXPECT_EQ(start_next_year(0), 1);
    EXPECT_EQ(last_year, 2026); // one year of two: the window is extended, nothing moves
    EXPECT_EQ(fx::day(c.med_call, 300), c.bo->id);
    // The advance counts as a change, so the extended schedule is still to be saved.
    EXPECT_GT(change_count, 0);
    ASSERT_GE(msgbox_shown_count(), 2);
    EXPECT_TRUE(
        strstr(msgbox_shown_text(msgbox_shown_count() - 1), "You can now continue scheduling through 2026."));
}

} // namespace

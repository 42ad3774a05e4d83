// Tally weights and adjustments (their encoding, precision, shared
// weekdays and the note tag), the pairing tallies of a block and a call
// page, and tally tweaks (the move, its record, duplicates, the
// explanations, and the undo and redo walk).
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "shell/settings.h"
#include "shell/status_hooks.h"
#include "tally/compute.h"
#include "tally/pairs.h"
#include "tally/person_count.h"
#include "tally/tweaks.h"
#include "tally/weights.h"

namespace {

struct Weights : ::testing::Test {
    settings_rec saved;
    void SetUp() override {
        saved = settings;
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        settings = saved;
        clear_tweaks();
        clear_schedule();
    }
};

TEST_F(Weights, AdjustmentsAreStoredInTheirCode) {
    struct {
        const char *typed;
        int stored, read;
    } cases[] = {
        {"1.25", 251, 125},
        {"200.5", 402, 20100},
        {"-3", -599, -300},
    };
    fx::call_set c = fx::small_call();
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed);
        ASSERT_EQ(set_point_adjust(c.ann, 5, weight_from_text(k.typed), 1), 1);
        EXPECT_EQ(c.ann->pajv->v[5], k.stored);
        EXPECT_EQ(get_point_adjust(c.ann, 5, 1), k.read);
        EXPECT_TRUE(c.ann->xpay->v[5] & 1);
    }
    msgbox_clear();
    EXPECT_EQ(set_point_adjust(c.ann, 6, weight_from_text("16000"), 1), 0);
    EXPECT_EQ(msgbox_shown_count(), 1);
    EXPECT_EQ(c.ann->pajv->v[6], 0);
    // Clearing the adjustment clears its day flag.
    set_point_adjust(c.ann, 5, 0, 1);
    EXPECT_EQ(c.ann->pajv->v[5], 0);
    EXPECT_FALSE(c.ann->xpay->v[5] & 1);
    char t[16];
    format_hundredths(125, t, sizeof t, 1);
    EXPECT_STREQ(t, "1.25");
    format_hundredths(20100, t, sizeof t, 1);
    EXPECT_STREQ(t, "201");
    format_hundredths(125, t, sizeof t, 0);
    EXPECT_STREQ(t, "");
}

TEST_F(Weights, PrecisionAndSharedWeekdays) {
    struct {
        int weight, used, precision;
    } cases[] = {{100, 0, 0}, {150, 1, 1}, {125, 1, 2}, {200, 1, 0}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.weight);
        fx::call_set c = fx::small_call();
        c.med_call->weights[1] = k.weight;
        EXPECT_EQ(day_weights_in_use(), k.used);
        EXPECT_EQ(weight_precision, k.precision);
    }
    int32_t w[12] = {100, 100, 100, 100, 100, 100, 100, 1, 0, 0, 0, 100};
    enter_day_weight(w, 3, weight_from_text("2"), 1);
    for (int d = 1; d <= 5; d++) EXPECT_EQ(w[d], 200) << d;
    EXPECT_EQ(w[0], 100);
    EXPECT_EQ(w[6], 100);
    w[8] = 1;
    enter_day_weight(w, 6, weight_from_text("1.5"), 1);
    EXPECT_EQ(w[0], 150);
    // Checking Mon-Fri takes the first weekday that is not 100.
    int32_t v[12] = {100, 100, 100, 175, 100, 100, 100, 0, 0, 0, 0, 100};
    share_weekday_weights(v, 7, 1);
    for (int d = 1; d <= 5; d++) EXPECT_EQ(v[d], 175) << d;
}

// A note on a person's day.
void add_note(obj_rec *r, int index, const char *text) {
    if (!r->notes) r->notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    note_rec *n = (note_rec *)local_alloc(sizeof(note_rec));
    str_set(text, &n->text);
    n->next = r->notes[index];
    r->notes[index] = n;
}

TEST_F(Weights, ANoteTagAddsToTheDaysPoints) {
    double v = 0;
    EXPECT_EQ(parse_weight_adj("Swap with Bo\rTally weight adj. = 0.5", &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_EQ(parse_weight_adj("TALLY WEIGHT ADJ. =-1.5 pts", &v), 1);
    EXPECT_DOUBLE_EQ(v, -1.5);
    EXPECT_EQ(parse_weight_adj("Swap with Bo", &v), 0);

    install_status_hooks();
    settings.tally_each_separately = 0;
    settings.tally_kind = TK_BY_DAY;
    settings.all_staff_view = 0;
    fx::call_month_set m = fx::call_month();
    m.surg_call->weights[3] = 150; // a Wednesday weight: points in tenths
    fx::show(m.all);
    compute_tallies(cpg->col_unit);
    int before = m.ann->tally.cols[TC_POINTS];
    add_note(m.ann, fx::jan(2), "Swap with Bo");
    compute_tallies(cpg->col_unit);
    EXPECT_EQ(m.ann->tally.cols[TC_POINTS], before);
    add_note(m.ann, fx::jan(2), "Tally weight adj. = 0.5");
    compute_tallies(cpg->col_unit);
    EXPECT_EQ(m.ann->tally.cols[TC_POINTS], before + 5);
}

// ---------------------------------------------------------------------------
// Pairs

TEST_F(Weights, DaytimePairsOfABlock) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    cursor_col = 1;
    int a = day_index(c2jd(1)), e = day_index(c2jd(2));
    ASSERT_EQ(e - a, 28) << "the first block is four weeks";
    b.icu->vc.view_flags[6] = 1;
    for (int i = a; i < e; i++) {
        fx::set_day(b.ann, i, b.icu->id);
        fx::set_day(b.bo, i, b.icu->id); // the same staff type: never a partner
        if (i < a + 10) fx::set_day(b.cy, i, b.icu->id);
        if (i < a + 9) fx::set_day(b.di, i, b.icu->id);
    }
    EXPECT_EQ(daytime_pairs(b.ann, b.icu, 0), 1);
    EXPECT_EQ(b.cy->tally.pair_mark, 1);
    EXPECT_EQ(b.cy->tally.pair_days, 10);
    EXPECT_EQ(b.di->tally.pair_mark, 0);
    EXPECT_EQ(b.bo->tally.pair_mark, 0);
    // A service that is not didactic pairs nobody, unless the page makes
    // every service didactic.
    b.icu->vc.view_flags[6] = 0;
    EXPECT_EQ(daytime_pairs(b.ann, b.icu, 0), 0);
    cpg->all_views[6] = 1;
    EXPECT_EQ(daytime_pairs(b.ann, b.icu, 0), 1);
}

TEST_F(Weights, CallPairsCountEachLine) {
    fx::call_set c = fx::small_call();
    skill_rec *res = fx::skill("Resident");
    staff_rec *rae = fx::person("Rae Fox", res->id);
    fx::show(c.calls);
    int row = row_of_obj(c.med_call->id);
    ASSERT_GT(row, 0);
    cursor_row = row;
    select_row(row);
    cursor_col = 5;
    int day = day_index(c2jd(5));
    fx::set_day(c.med_call, day, c.ann->id);
    fx::set_day(c.med_night, day, rae->id);
    fx::set_day(c.med_call, day + 1, c.ann->id);
    fx::set_day(c.med_night, day + 1, rae->id);
    fx::set_day(c.surg_call, day + 1, rae->id); // another service: not counted
    call_pairs(c.ann);
    EXPECT_EQ(rae->tally.pair_mark, 1);
    EXPECT_EQ(rae->tally.pair_days, 2);
    EXPECT_EQ(c.bo->tally.pair_mark, 0); // the same staff type
    // Two lines of the service holding the partner on one call day count 2.
    service_rec *third = fx::line("Med late", c.med);
    fx::set_day(third, day, rae->id);
    call_pairs(c.ann);
    EXPECT_EQ(rae->tally.pair_days, 3);
}

// ---------------------------------------------------------------------------
// Tweaks

struct Tweaks : Weights {
    fx::call_month_set m;
    void SetUp() override {
        Weights::SetUp();
        settings.tally_each_separately = 0;
        settings.tally_kind = TK_BY_DAY;
        settings.all_staff_view = 0;
        m = fx::call_month();
        fx::show(m.calls);
        compute_tallies(cpg->col_unit);
    }
};

TEST_F(Tweaks, AWeekendDragMovesOneShift) {
    change_count = 0;
    ASSERT_EQ(auto_tweak_column(m.ann, m.bo, TC_WKND), 1) << tweak_message;
    EXPECT_EQ(fx::day(m.surg_call, fx::jan(4)) & 0x0fff, m.bo->id);
    ASSERT_NE(tweak_list, nullptr);
    std::string want = std::string("Surg call,  AL  -->  BC,  Sa  ") + index_date_text(fx::jan(4));
    EXPECT_EQ(std::string(tweak_list->text), want);
    EXPECT_GT(change_count, 0) << "a tweak is a change";
    // A drag back removes the older record: one stays. (Ann's day holds
    // the line's code, which asks her off that line: cleared, she is free.)
    fx::set_day(m.ann, fx::jan(4), 0);
    ASSERT_EQ(auto_tweak_column(m.bo, m.ann, TC_WKND), 1) << tweak_message;
    EXPECT_EQ(tweak_count(), 1);
    EXPECT_EQ(fx::day(m.surg_call, fx::jan(4)) & 0x0fff, m.ann->id);
}

TEST_F(Tweaks, ExplanationsWhenNothingMoves) {
    // Ann's only Wednesday is 1 January, a holiday; Bo has no Tuesday.
    struct {
        const char *name;
        staff_rec *g, *r;
        int column;
        const char *want;
    } cases[] = {
        {"no day of the kind", m.bo, m.cy, 3, "Bo Chen doesn't have a Tuesday to move."},
        {"only a holiday", m.ann, m.bo, 4, "Ann Lee's only Wednesday assignment is a holiday."},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(auto_tweak_column(k.g, k.r, k.column), 0);
        EXPECT_STREQ(tweak_message, k.want);
        EXPECT_EQ(tweak_count(), 0);
    }
    // Cy's Wednesday, 15 January, is a day of Bo's vacation, and Bo is
    // asked off on Wednesday 22 January: Bo takes neither, and nothing
    // says he was already working.
    fx::set_day(m.med_call, fx::jan(22), m.cy->id);
    compute_tallies(cpg->col_unit);
    EXPECT_EQ(auto_tweak_column(m.cy, m.bo, 4), 0);
    EXPECT_EQ(fx::day(m.med_call, fx::jan(15)) & 0x0fff, m.cy->id);
    EXPECT_EQ(fx::day(m.med_call, fx::jan(22)) & 0x0fff, m.cy->id);
    EXPECT_STREQ(tweak_message, "Bo Chen is not available for any of Cy Diaz's Wednesday assignments.");
    // Free on the 22nd, he takes it.
    fx::set_day(m.bo, fx::jan(22), 0);
    EXPECT_EQ(auto_tweak_column(m.cy, m.bo, 4), 1) << tweak_message;
    EXPECT_EQ(fx::day(m.med_call, fx::jan(22)) & 0x0fff, m.bo->id);
    EXPECT_EQ(strstr(tweak_message, "was already working"), nullptr) << tweak_message;
}

TEST_F(Tweaks, UndoAndRedoWalk) {
    ASSERT_EQ(auto_tweak_column(m.ann, m.bo, TC_WKND), 1) << tweak_message; // Surg call 4
    ASSERT_EQ(auto_tweak_column(m.di, m.cy, TC_WKND), 1) << tweak_message;  // Surg call 25
    ASSERT_EQ(tweak_count(), 2);
    tweak_rec *newest = tweak_list, *older = tweak_list->next;
    change_count = 0;
    // Undo the newest, then the older; then redo from the oldest.
    EXPECT_EQ(next_tweak(), newest);
    EXPECT_EQ(undo_redo_tweak(), 1);
    EXPECT_EQ(fx::day(m.surg_call, fx::jan(25)) & 0x0fff, m.di->id);
    EXPECT_EQ(undo_redo_tweak(), 1);
    EXPECT_EQ(fx::day(m.surg_call, fx::jan(4)) & 0x0fff, m.ann->id);
    EXPECT_GT(change_count, 0);
    EXPECT_EQ(next_tweak(), older);
    EXPECT_EQ(tweak_redo, 1);
    EXPECT_EQ(undo_redo_tweak(), 1);
    EXPECT_EQ(fx::day(m.surg_call, fx::jan(4)) & 0x0fff, m.bo->id);
    EXPECT_EQ(next_tweak(), newest);
    EXPECT_EQ(undo_redo_tweak(), 1);
    EXPECT_EQ(fx::day(m.surg_call, fx::jan(25)) & 0x0fff, m.cy->id);
    // All redone: the button undoes again.
    EXPECT_EQ(next_tweak(), newest);
    EXPECT_EQ(tweak_redo, 0);
    // A cell changed by hand since: the undo writes nothing and says so.
    fx::set_day(m.surg_call, fx::jan(25), m.ann->id);
    EXPECT_EQ(undo_redo_tweak(), 0);
    EXPECT_EQ(fx::day(m.surg_call, fx::jan(25)) & 0x0fff, m.ann->id);
    EXPECT_NE(strstr(tweak_message, "was not undone"), nullptr) << tweak_message;
}

// The receiver takes the giver's slot where the receiver fits best: Ann
// has two Saturdays on Surg call (4 and 18 January); Bo's other days make
// one of them crowded for him (days either side), and that one stays Ann's.
TEST_F(Tweaks, TheReceiverTakesTheSlotThatSuitsHimBest) {
    struct {
        const char *name;
        int bo_days[2]; // Bo's added Surg call days
        int moved, kept;
    } cases[] = {
        {"the 18th is crowded for Bo", {17, 19}, 4, 18},
        {"the 4th is crowded for Bo", {3, 5}, 18, 4},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        clear_tweaks();
        m = fx::call_month();
        fx::show(m.calls);
        for (auto &w : settings.fill_weights) w = 50; // as the Autoscheduler box leaves them
        fx::set_day(m.surg_call, fx::jan(18), m.ann->id);
        for (int d : k.bo_days) fx::set_day(m.surg_call, fx::jan(d), m.bo->id);
        compute_tallies(cpg->col_unit);
        ASSERT_EQ(auto_tweak_column(m.ann, m.bo, TC_WKND), 1) << tweak_message;
        EXPECT_EQ(fx::day(m.surg_call, fx::jan(k.moved)) & 0x0fff, m.bo->id);
        EXPECT_EQ(fx::day(m.surg_call, fx::jan(k.kept)) & 0x0fff, m.ann->id);
    }
}

// A tweak runs the fill engine quietly: it records no undo step, leaves
// every other day of every line as it was and puts the fill's settings
// back (the days to fill become the tally window); a drag of a by-service
// column moves one of the giver's days of that line. A probe (no
// receiver) changes nothing and marks who could take one of the giver's
// shifts.
TEST_F(Tweaks, ATweakChangesOnlyTheMovedDay) {
    undo_clear();
    const service_rec *lines[] = {m.med_call, m.med_night, m.surg_call};
    std::vector<std::vector<int16_t>> before;
    for (const service_rec *l : lines) before.emplace_back(l->days->v, l->days->v + DAY_ARRAY_LEN);
    settings.fill_day_kinds[0] = 0;
    settings.simple_sequential = 1;
    ASSERT_EQ(auto_tweak_column(m.ann, m.bo, TC_WKND), 1) << tweak_message;
    EXPECT_EQ(undo_top, 0) << "tweaks keep their own list";
    EXPECT_EQ(settings.fill_day_kinds[0], 0);
    EXPECT_EQ(settings.simple_sequential, 1);
    EXPECT_EQ(settings.fill_range[0], cpg->jd);
    for (int i = 0; i < 3; i++)
        for (int d = 1; d <= DAY_LAST_INDEX; d++)
            if (lines[i] != m.surg_call || d != fx::jan(4)) {
                ASSERT_EQ(lines[i]->days->v[d], before[i][d]) << i << " " << d;
            }

    settings.tally_kind = TK_BY_SERVICE;
    compute_tallies(cpg->col_unit);
    const int surg_column = 3; // Med call, Med night, Surg call
    ASSERT_EQ(auto_tweak_column(m.di, m.cy, surg_column), 1) << tweak_message;
    int cy_days = 0;
    for (int d : {25, 26}) cy_days += (fx::day(m.surg_call, fx::jan(d)) & 0x0fff) == m.cy->id;
    EXPECT_EQ(cy_days, 1);
    EXPECT_EQ(std::string(tweak_list->text).rfind("Surg call,", 0), 0u) << tweak_list->text;

    settings.tally_kind = TK_BY_DAY;
    compute_tallies(cpg->col_unit);
    for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->tally.no_take_flag = 1;
    int listed = tweak_count();
    for (int i = 0; i < 3; i++) before[i].assign(lines[i]->days->v, lines[i]->days->v + DAY_ARRAY_LEN);
    EXPECT_EQ(auto_tweak_column(m.bo, nullptr, TC_WKND), 0); // Bo has Ann's Saturday now
    EXPECT_EQ(tweak_count(), listed);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(std::equal(before[i].begin(), before[i].end(), lines[i]->days->v)) << i;
    EXPECT_EQ(m.bo->tally.no_take_flag, 1) << "the giver is not a taker";
    EXPECT_EQ(m.cy->tally.no_take_flag, 0) << "Cy could take Bo's Saturday";
}

} // namespace

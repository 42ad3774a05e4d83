// Block boundaries: the even spread, recutting into week blocks and back,
// the block count with its question, refitting, and the remap of persons'
// day arrays onto new boundaries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixture.h"
#include "model/blocks.h"
#include "platform/msgbox.h"
#include "shell/messages.h"

namespace {

// Holds a fresh small block schedule and its first page for a test. The message box record and
// lock_block_detail are globals, so they are reset on both sides of a test: a lock left on would
// stop the next test's day arrays from being remapped.
struct Blocks : ::testing::Test {
    fx::block_set b;
    page_rec *pg = nullptr;
    void SetUp() override {
        msgbox_clear();
        lock_block_detail = 0;
        b = fx::small_block();
        pg = b.page1;
    }
    void TearDown() override {
        msgbox_clear();
        lock_block_detail = 0;
        clear_schedule();
    }
    // Gives the page blocks of these lengths, one block per column.
    void lengths(const std::vector<int> &days) {
        // Starts are counted from 1, and entry n + 1 holds the first day after the last block, so
        // a block's length is the difference of two neighbours. Lengths 30 and 28 give the starts
        // jd and jd + 30 and the closing entry jd + 58. Old split days are wiped, since a half
        // kept from other lengths could steer a recut.
        int n = 0, a = pg->jd;
        memset(pg->split_days, 0, sizeof pg->split_days);
        for (int d : days) {
            pg->block_starts[++n] = (int16_t)a;
            a += d;
        }
        pg->block_starts[n + 1] = (int16_t)a;
        pg->block_count = n;
        pg->ndays = a - pg->jd;
        pg->col_unit = 4;
        fx::show(pg);
    }
    // Spreads count blocks evenly over the page's days, one per column.
    void even_blocks(int count, int days) {
        // The page's days must be set before the spread, which divides them among the blocks.
        pg->ndays = days;
        pg->block_count = count;
        spread_block_dates(pg, count, 0);
        pg->col_unit = 4;
        fx::show(pg);
    }
    std::vector<int> block_lengths() const {
        std::vector<int> v;
        // Needs the closing entry after the last block, without which the last length would be
        // wrong.
        for (int n = 1; n <= pg->block_count; n++) v.push_back(pg->block_starts[n + 1] - pg->block_starts[n]);
        return v;
    }
    // Day arrays count from 1: the first day of the schedule has index 1.
    int index_of(int jd) const { return jd - sched_first_jd + 1; }
};

TEST_F(Blocks, EvenSpreadOfAYearInThirteenBlocks) {
    pg->ndays = 365;
    spread_block_dates(pg, 13, 0);
    // Fourteen offsets for thirteen blocks: the last is the end of the page. 365 days make twelve
    // blocks of 28 and a last one of 29, from 336 to 365.
    const int offsets[] = {0, 28, 56, 84, 112, 140, 168, 196, 224, 252, 280, 308, 336, 365};
    for (int i = 0; i < 14; i++) EXPECT_EQ(pg->block_starts[i + 1] - pg->jd, offsets[i]) << i;
    // With a last argument of 1 the dates are only compared with the even spread: 0 means they
    // agree, and 1 that some start differs, as after the one-day shift below.
    EXPECT_EQ(spread_block_dates(pg, 13, 1), 0);
    pg->block_starts[5]++;
    EXPECT_EQ(spread_block_dates(pg, 13, 1), 1);
    EXPECT_EQ(spread_block_dates(pg, 0, 0), 0);
    EXPECT_EQ(spread_block_dates(nullptr, 13, 1), 0);
}

TEST_F(Blocks, RecutIntoWeeks) {
    // Nine more blocks follow the ones under test, because a page of only eight blocks is not
    // recut at all.
    std::vector<int> rest(9, 28);
    // The first lengths follow from the days left over by whole weeks. 30 days are four weeks and
    // 2 days: in the first block they give 9, 7, 7, 7, in a later one 7, 7, 9, 7. The blocks of 3,
    // 3 and 10 days make 16 together, cut as 9 and 7. In the two-week case the half stands at day
    // 20, which gives 20 and 10, and the 14 is half of the next block of 28.
    struct {
        const char *name;
        std::vector<int> old;
        int type;
        std::vector<int> first; // lengths of the first new blocks
    } cases[] = {
        {"a 30-day first block absorbs the rest in its first week", {30}, 1, {9, 7, 7, 7, 7}},
        {"a 30-day later block absorbs it before its last week", {28, 30}, 1, {7, 7, 7, 7, 7, 7, 9, 7}},
        {"a 13-day block is split at its half", {13}, 1, {7, 6, 7}},
        {"short blocks merge into one group", {3, 3, 10}, 1, {9, 7, 7}},
        {"two-week blocks cut a 30-day block at its half", {30}, 2, {20, 10, 14}},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<int> all = k.old;
        all.insert(all.end(), rest.begin(), rest.end());
        lengths(all);
        // The 30-day block's own middle lies away from the new starts, so
        // that no start snaps to it.
        for (int n = 1; n <= pg->block_count; n++)
            if (all[n - 1] == 30) pg->split_days[n] = 20;
        int16_t before[MAX_BLOCKS];
        memcpy(before, pg->block_starts, sizeof before);
        EXPECT_EQ(recut_blocks(k.type), RECUT_CUSTOM);
        std::vector<int> got = block_lengths();
        ASSERT_GE(got.size(), k.first.size());
        EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + (long)k.first.size()), k.first);
        // A recut only moves boundaries within the page: the closing entry must still meet the
        // page's end, or days would be lost or added.
        EXPECT_EQ(pg->block_starts[pg->block_count + 1], pg->jd + pg->ndays);
        for (int len : got) EXPECT_GE(len, 4);
        EXPECT_EQ(pg->recut_type, k.type);
        ASSERT_NE(pg->saved_blocks, nullptr);
        // Custom restores the blocks and frees the copy.
        EXPECT_EQ(recut_blocks(RECUT_CUSTOM), RECUT_CUSTOM);
        EXPECT_EQ(pg->saved_blocks, nullptr);
        EXPECT_EQ(pg->recut_type, 0);
        // The whole array is compared, so entries beyond the restored block count must come back
        // too, not just the starts in use.
        EXPECT_EQ(memcmp(before, pg->block_starts, sizeof before), 0);
    }
}

TEST_F(Blocks, RecutsThatChangeNothingAreTakenBack) {
    even_blocks(13, 365);
    int16_t before[MAX_BLOCKS];
    memcpy(before, pg->block_starts, sizeof before);
    // The blocks are four weeks long already, but for the 29 days of the last, so the recut finds
    // the same starts. It must then drop its saved copy and leave no recut to undo.
    EXPECT_EQ(recut_blocks(RECUT_4WEEKS), RECUT_CUSTOM);
    EXPECT_EQ(memcmp(before, pg->block_starts, sizeof before), 0);
    EXPECT_EQ(pg->saved_blocks, nullptr);
    EXPECT_EQ(pg->block_count, 13);
}

TEST_F(Blocks, SmallPagesAndNeverCutPagesStayAsTheyAre) {
    lengths({28, 28, 28, 28, 28, 28, 28, 28});
    // A page too small to recut gives back the type asked for, while a recut that was carried out
    // gives RECUT_CUSTOM.
    EXPECT_EQ(recut_blocks(RECUT_1WEEK), RECUT_1WEEK);
    EXPECT_EQ(pg->block_count, 8);
    EXPECT_EQ(pg->saved_blocks, nullptr);
    // With no saved copy there is nothing to restore, and the blocks must stay.
    EXPECT_EQ(recut_blocks(RECUT_CUSTOM), RECUT_CUSTOM);
    EXPECT_EQ(pg->block_count, 8);
    pg->col_unit = 3; // four-week columns, not blocks
    fx::show(pg);
    EXPECT_EQ(recut_blocks(RECUT_1WEEK), RECUT_1WEEK);
}

TEST_F(Blocks, NearOldBoundary) {
    // Each case measures day c against starts[i], here 110. One-week blocks accept a distance of 2
    // days but not 3, two-week blocks still accept 5, and type 3 accepts 8. An exact hit gives 0,
    // as it needs no moving.
    int16_t starts[4] = {0, 100, 110, 130};
    struct {
        int i, c, unit, type, near;
    } cases[] = {
        {2, 110, 7, 1, 0}, // the same day
        {2, 112, 7, 1, 1}, {2, 113, 7, 1, 0}, {2, 108, 7, 1, 1}, {2, 115, 14, 2, 1},
        {2, 116, 7, 1, 0}, {2, 118, 7, 3, 1}, {2, 104, 7, 1, 0},
    };
    for (auto &k : cases)
        EXPECT_EQ(near_old_boundary(starts, k.i, k.c, k.unit, k.type), k.near) << k.c << " " << k.type;
}

TEST_F(Blocks, BlockCountWithEvenDatesSpreadsAndRemaps) {
    even_blocks(13, 364);
    for (int n = 1; n <= 13; n++) b.ann->block_svc[n] = (int16_t)(n % 2 ? b.icu->id : b.wards->id);
    EXPECT_EQ(set_block_count(14), 1);
    EXPECT_EQ(msgbox_shown_count(), 0); // evenly spread: nothing to ask
    EXPECT_EQ(pg->block_count, 14);
    EXPECT_EQ(spread_block_dates(pg, 14, 1), 0);
    // Services follow the block number, not the old dates. Block 2 covered days 29 to 56 of the
    // page at 28 days a block and covers 27 to 52 at 26, so the wards must now fill those. Block
    // 14 is new and had no service to compare.
    for (int n = 1; n <= 13; n++) {
        int from = index_of(pg->block_starts[n]), to = index_of(pg->block_starts[n + 1]);
        for (int i = from; i < to; i++) ASSERT_EQ(fx::day(b.ann, i), b.ann->block_svc[n]) << n << " " << i;
    }
    EXPECT_EQ(fx::day(b.cy, index_of(pg->block_starts[2])), 0); // another staff type
    EXPECT_EQ(set_block_count(14), 0);                          // unchanged
}

// A block page still being set up (its BINI mark on) takes over the block
// dates of the page being edited; the edited page's own mark is cleared and
// a page set up already keeps its dates.
TEST_F(Blocks, BlockCountCarriesTheDatesToPagesBeingSetUp) {
    even_blocks(13, 364);
    pg->bini = 1;
    page_rec *other = b.page2;
    other->bini = 1;
    // The counts 5 and 7 differ from the 12 set below, so a page that took over the dates can be
    // told from one that did not.
    other->block_count = 5;
    page_rec *done = fx::page(PAGE_BLOCK, "Done", b.pgy2->id);
    done->block_count = 7;
    EXPECT_EQ(set_block_count(12), 1);
    EXPECT_EQ(pg->bini, 0);
    EXPECT_EQ(other->bini, 1);
    EXPECT_EQ(other->block_count, 12);
    EXPECT_EQ(other->jd, pg->jd);
    EXPECT_EQ(other->ndays, pg->ndays);
    EXPECT_EQ(memcmp(other->block_starts, pg->block_starts, sizeof pg->block_starts), 0);
    EXPECT_EQ(done->block_count, 7);
    // Carrying the dates to other pages must leave the edited page as the current one.
    EXPECT_EQ(cpg, pg);
}

TEST_F(Blocks, BlockCountAnsweredNoExtendsOrShortensThePage) {
    lengths({30, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 27});
    int end = pg->jd + pg->ndays, days = pg->ndays;
    // The answer is queued before the call, because the box is answered while set_block_count
    // runs. These lengths are uneven (30 first, 27 last), which is why the question comes up.
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(set_block_count(15), 1);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_NE(strstr(msgbox_shown_text(0), "'No' extends the schedule by 2 blocks"), nullptr);
    // Added blocks are one day long each: 14 starts at the old end and 15 a day later, so the page
    // grows from 365 to 367 days.
    EXPECT_EQ(pg->block_starts[14], end);
    EXPECT_EQ(pg->block_starts[15], end + 1);
    EXPECT_EQ(pg->block_starts[16], end + 2);
    EXPECT_EQ(pg->ndays, days + 2);
    // Read before the shortening: with 11 blocks left, the old start of block 12 becomes the end
    // of the page.
    int start12 = pg->block_starts[12];
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(set_block_count(11), 1);
    EXPECT_NE(strstr(msgbox_shown_text(1), "'No' shortens the schedule by 4 blocks"), nullptr);
    EXPECT_EQ(pg->jd + pg->ndays, start12);
    msgbox_push_answer(ID_CANCEL);
    EXPECT_EQ(set_block_count(12), 0);
    EXPECT_EQ(pg->block_count, 11);
}

TEST_F(Blocks, LockedBlockDetailLeavesTheDayArrays) {
    even_blocks(13, 364);
    // With the lock off, the new count would write this service into the day array, so an
    // unchanged array shows that the lock was obeyed.
    for (int n = 1; n <= 13; n++) b.ann->block_svc[n] = (int16_t)b.icu->id;
    fx::set_day(b.ann, 1, 0);
    day_array_rec before = *b.ann->days;
    lock_block_detail = 1;
    EXPECT_EQ(set_block_count(12), 1);
    EXPECT_EQ(memcmp(&before, b.ann->days, sizeof before), 0);
}

TEST_F(Blocks, RemapOfHalvesAndOfDayByDayBlocks) {
    lengths({28, 28, 28, 28, 28, 28, 28, 28, 28, 28});
    // The day indexes of the old columns are taken before any start moves; the remap needs them to
    // find where the old days lay.
    int old_index[MAX_BLOCKS + 1];
    for (int c = 0; c < MAX_BLOCKS; c++) old_index[c] = column_day_index(c);
    // Block 2 in halves; block 3 day by day, whose start moves 5 days
    // earlier and whose end moves 3 days later.
    b.ann->block_split[2] = 2;
    b.ann->block_svc[2] = (int16_t)b.icu->id;
    b.ann->block_svc2[2] = (int16_t)b.wards->id;
    b.ann->block_split[3] = 1;
    int s3 = index_of(pg->block_starts[3]), s4 = index_of(pg->block_starts[4]);
    for (int i = s3; i < s4; i++) fx::set_day(b.ann, i, b.clinic->id);
    fx::set_day(b.ann, s3, 500);     // the old first day
    fx::set_day(b.ann, s4 - 1, 600); // the old last day
    // Block 2 shrinks from 28 to 23 days and block 3 grows from 28 to 36. The half of 23 is
    // rounded up, so the ICU gets 12 days and the wards 11.
    pg->block_starts[3] -= 5;
    pg->block_starts[4] += 3;
    remap_block_layer(2, 3, b.ann->block_svc, b.ann->block_svc2, b.ann->block_split, b.ann->days, old_index);
    int s2 = index_of(pg->block_starts[2]);
    int half = (pg->block_starts[3] - pg->block_starts[2] + 1) / 2;
    EXPECT_EQ(fx::day(b.ann, s2), b.icu->id);
    EXPECT_EQ(fx::day(b.ann, s2 + half - 1), b.icu->id);
    EXPECT_EQ(fx::day(b.ann, s2 + half), b.wards->id);
    // Days gained at an edge copy the nearest old day: five before the old start take 500 and
    // three after the old end take 600. The days between keep their own dates and values.
    for (int i = s3 - 5; i <= s3; i++) EXPECT_EQ(fx::day(b.ann, i), 500) << i;
    for (int i = s4 - 1; i < s4 + 3; i++) EXPECT_EQ(fx::day(b.ann, i), 600) << i;
    EXPECT_EQ(fx::day(b.ann, s3 + 1), b.clinic->id);
}

TEST_F(Blocks, RefitToANewSpan) {
    lengths({28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28});
    for (int n = 1; n <= 13; n++) b.ann->block_svc[n] = (int16_t)b.icu->id;
    // Only the first day moves, so with the argument 1 the first block gives up 7 of its 28 days.
    // With 0, further down, the dates are spread evenly afresh.
    pg->jd += 7;
    EXPECT_EQ(refit_block_dates(1), 1);
    EXPECT_EQ(pg->block_starts[1], pg->jd);
    EXPECT_EQ(pg->block_starts[2] - pg->block_starts[1], 21); // inner starts kept
    EXPECT_EQ(fx::day(b.ann, index_of(pg->jd)), b.icu->id);
    EXPECT_EQ(refit_block_dates(0), 1);
    EXPECT_EQ(spread_block_dates(pg, 13, 1), 0);
    pg->col_unit = 0;
    fx::show(pg);
    EXPECT_EQ(refit_block_dates(0), 0); // day columns
}

} // namespace

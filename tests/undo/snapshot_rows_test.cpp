// Whole-schedule undo steps and the day arrays a record may lack: an array
// that was empty (or missing) when the step was recorded is empty again
// after the undo, and one that held values gets them back. The snapshots lie
// in the test program's own data folder, never in the working folder.
#include <gtest/gtest.h>

#include <string>

#include <cstdio>

#include "model/day_array.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/paths.h"
#include "tests/fixture.h"

namespace {

const int PASTE_STEP = 20; // the whole-schedule step of a paste

struct SnapshotRows : testing::Test {
    fx::block_set b;
    service_rec *line = nullptr;
    // A fresh block schedule with one shift line, no step on either stack.
    void fresh() {
        undo_clear();
        redo_clear();
        b = fx::small_block();
        line = fx::line("ICU day", b.icu);
        fx::show(b.page1);
    }
    void TearDown() override {
        undo_clear();
        redo_clear();
    }
};

// A day array of a record, made when missing.
using array_of = int16_t *(*)(SnapshotRows &);

int16_t *day_arr(day_array_rec **a, int owner) {
    if (!*a) *a = new_day_array(owner);
    return (*a)->v;
}
int16_t *far_arr(int16_t **a) {
    if (!*a) {
        *a = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
        memset(*a, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    }
    return *a;
}

struct array_case {
    const char *name;
    array_of get;
    int16_t *(*peek)(SnapshotRows &); // the array as it is, or null
};

#define STAFF_ARRAY(m)                                                                                       \
    {                                                                                                        \
#m, [](SnapshotRows &t) { return day_arr(&t.b.ann->m, t.b.ann->id); },                                  \
     [](SnapshotRows &t) -> int16_t * { return t.b.ann->m ? t.b.ann->m->v : nullptr; }    \
    }
#define LINE_ARRAY(m)                                                                                        \
    {                                                                                                        \
#m, [](SnapshotRows & t) { return far_arr(&t.line->m); }, [](SnapshotRows &                          \
                                                                     t) -> int16_t * { return t.line->m; }   \
    }
#define LINE_DAY_ARRAY(m)                                                                                    \
    {                                                                                                        \
#m, [](SnapshotRows &t) { return day_arr(&t.line->m, t.line->id); },                                    \
     [](SnapshotRows &t) -> int16_t * { return t.line->m ? t.line->m->v : nullptr; }    \
    }

const array_case cases[] = {
    STAFF_ARRAY(base_days), // the day rows themselves: a whole row read over one replaces it
    LINE_DAY_ARRAY(base_days),
    STAFF_ARRAY(clinic_am),
    STAFF_ARRAY(clinic_pm),
    STAFF_ARRAY(clinic_eve),
    STAFF_ARRAY(xc_days),
    STAFF_ARRAY(prior_rot),
    STAFF_ARRAY(clinic_times[0]),
    STAFF_ARRAY(clinic_times[1]),
    STAFF_ARRAY(clinic_times[2]),
    STAFF_ARRAY(xpay),
    STAFF_ARRAY(pajv),
    STAFF_ARRAY(vajv),
    LINE_ARRAY(custom_times),
    LINE_ARRAY(custom_offsets),
    LINE_ARRAY(finl),
    LINE_ARRAY(spid),
    LINE_ARRAY(sptm),
    LINE_ARRAY(twsi),
    LINE_ARRAY(twtm),
    LINE_DAY_ARRAY(xpay),
    {"special_days", [](SnapshotRows &t) { return day_arr(&t.b.page1->special_days, t.b.page1->id); },
     [](SnapshotRows &t) -> int16_t * {
         return t.b.page1->special_days ? t.b.page1->special_days->v : nullptr;
     }},
};

TEST_F(SnapshotRows, AnArrayMissingWhenRecordedIsEmptyAfterUndo) {
    for (const array_case &c : cases) {
        fresh();
        ASSERT_EQ(undo_push(PASTE_STEP, nullptr, 0, 0), 1) << c.name;
        c.get(*this)[40] = 7;
        undo_apply();
        int16_t *a = c.peek(*this);
        EXPECT_TRUE(!a || a[40] == 0) << c.name;
    }
}

TEST_F(SnapshotRows, AnEmptyArrayStaysEmptyAndAFilledOneComesBack) {
    for (const array_case &c : cases) {
        fresh();
        c.get(*this);         // present, all zero
        c.get(*this)[41] = 5; // and one that held a value
        ASSERT_EQ(undo_push(PASTE_STEP, nullptr, 0, 0), 1) << c.name;
        c.get(*this)[40] = 7;
        c.get(*this)[41] = 9;
        undo_apply();
        int16_t *a = c.peek(*this);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a[40], 0) << c.name;
        EXPECT_EQ(a[41], 5) << c.name;
    }
}

// Two whole-schedule steps with a day changed in place between them and no
// other sign of the change (no mark, no other field): undoing the second
// step brings back the day as the second snapshot found it, not as the
// first one wrote it.
TEST_F(SnapshotRows, ADayChangedInPlaceShowsInTheNextSnapshot) {
    for (const array_case &c : cases) {
        fresh();
        int16_t *a = c.get(*this);
        for (int p = 30; p <= 90; p++) a[p] = (int16_t)(p % 4 == 0 ? 2 : 6);
        ASSERT_EQ(undo_push(PASTE_STEP, nullptr, 0, 0), 1) << c.name;
        a[50] = 3;
        ASSERT_EQ(undo_push(PASTE_STEP, nullptr, 0, 0), 1) << c.name;
        a[50] = 4;
        undo_apply();
        a = c.peek(*this);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a[50], 3) << c.name;
        EXPECT_EQ(a[52], 2) << c.name;
    }
}

TEST_F(SnapshotRows, SnapshotsLieInTheProgramsOwnFolder) {
    fresh();
    ASSERT_EQ(undo_push(PASTE_STEP, nullptr, 0, 0), 1);
    char name[PATH_SIZE];
    undo_file_name(name, sizeof name, (int)undo_stack[0]->flags);
    ASSERT_NE(data_dir, nullptr);
    EXPECT_EQ(std::string(name).rfind(data_dir, 0), 0u);
    EXPECT_EQ(std::string(name).rfind("/tmp/", 0), 0u) << name;
    FILE *f = fopen(name, "rb");
    EXPECT_NE(f, nullptr);
    if (f) fclose(f);
    undo_clear();
    f = fopen(name, "rb");
    EXPECT_EQ(f, nullptr) << "the file goes with its step";
    if (f) fclose(f);
}

} // namespace

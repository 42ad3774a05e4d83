// The workload target tables and a person's preferred weekdays come back
// from a save and reopen unchanged: a service's TARG, the working GTAR and
// the page sets' GTSE, both halves of each; PTS keeps six values while the
// rest are 0, else twelve.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/memory.h"
#include "reader_helpers.h"
#include "schedfile/header.h"
#include "tally/targets.h"

namespace {

// Fills the first three entries of each of three columns, TARGET_IDS apart, in the first half and
// of two columns in the second. Seed 10 gives 1 2 3, 10 11 12 and 0 1 0, then 1 2 3 and 40 41 42.
// A different seed for each table makes a mix-up between tables or halves show.
void fill(int16_t *t, int seed) {
    for (int i = 0; i < 3; i++) {
        t[i] = (int16_t)(i + 1);
        t[TARGET_IDS + i] = (int16_t)(seed + i);
        t[2 * TARGET_IDS + i] = (int16_t)(i % 2);
        t[TARGET_HALF + i] = (int16_t)(i + 1);
        t[TARGET_HALF + TARGET_IDS + i] = (int16_t)(seed * 4 + i);
    }
}

TEST(TargetTables, ComeBackFromASave) {
    fx::call_set c = fx::small_call(2025);
    fill(target_table_in_use(1), 10);
    sch_hdr.gtse[3] = (int16_t *)local_alloc((TARGET_TABLE + 4) * sizeof(int16_t));
    fill(sch_hdr.gtse[3], 20);
    fill(c.med->targets, 30);
    // Copies of the full TARGET_TABLE length, taken before the load replaces the schedule, so
    // entries that fill left alone are compared too.
    std::vector<int16_t> gtar(sch_hdr.gtar, sch_hdr.gtar + TARGET_TABLE);
    std::vector<int16_t> gtse(sch_hdr.gtse[3], sch_hdr.gtse[3] + TARGET_TABLE);
    std::vector<int16_t> targ(c.med->targets, c.med->targets + TARGET_TABLE);
    int med = c.med->id;
    pack_ids_as_read();
    std::string first = save_to_string();
    load_from_string(first);
    ASSERT_EQ(load_problems, 0);
    // The vectors below read through these pointers, so a missing table has to stop the test here.
    ASSERT_NE(sch_hdr.gtar, nullptr);
    ASSERT_NE(sch_hdr.gtse[3], nullptr);
    EXPECT_EQ(std::vector<int16_t>(sch_hdr.gtar, sch_hdr.gtar + TARGET_TABLE), gtar);
    EXPECT_EQ(std::vector<int16_t>(sch_hdr.gtse[3], sch_hdr.gtse[3] + TARGET_TABLE), gtse);
    service_rec *s = (service_rec *)find_obj(OBJ_SERVICE, med);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::vector<int16_t>(s->targets, s->targets + TARGET_TABLE), targ);
}

TEST(TargetTables, PreferredWeekdaysKeepTheirLength) {
    struct {
        const char *name;
        int last; // index of the last value set
        const char *line;
    } cases[] = {
        {"six values", 5, "PTS =100 101 102 103 104 105 \n"},
        {"twelve values", 7, "PTS =100 101 102 103 104 105 106 107 0 0 0 0 \n"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_set c = fx::small_call(2025);
        // With last = 7 this sets 100 to 107 and leaves entries 8 to 11 alone, which the expected
        // line shows as 0.
        for (int i = 0; i <= k.last; i++) c.ann->points[i] = 100 + i;
        int ann = c.ann->id;
        pack_ids_as_read();
        std::string first = save_to_string();
        // The expected text ends in its line feed, so six values followed by written zeros would
        // not match.
        EXPECT_NE(first.find(k.line), std::string::npos);
        load_from_string(first);
        ASSERT_EQ(load_problems, 0);
        staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, ann);
        ASSERT_NE(p, nullptr);
        // All twelve are checked: after the short line, entries 6 to 11 must read as 0.
        for (int i = 0; i < 12; i++) EXPECT_EQ(p->points[i], i <= k.last ? 100 + i : 0) << i;
    }
}

} // namespace

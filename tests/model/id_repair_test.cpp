// Id repair: duplicates, lines' file ids, unique ids, the server's
// renumbering instruction and references to missing records.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/id_repair.h"
#include "platform/msgbox.h"

namespace {

TEST(IdRepair, DuplicateIdsGetTheNextIdAndAMark) {
    struct {
        const char *second_name;
        const char *want;
    } cases[] = {{"ICU", "ICU XX"}, {"Wards", "Wards XXXXXX"}};
    for (const auto &c : cases) {
        fx::block_schedule(2025);
        service_rec *a = fx::service("ICU");
        service_rec *b = fx::service(c.second_name);
        b->id = a->id;
        EXPECT_EQ(fix_dup_ids(OBJ_SERVICE), 1);
        EXPECT_NE(b->id, a->id);
        EXPECT_STREQ(b->name, c.want);
    }
}

TEST(IdRepair, LinesFileIdsMapped) {
    fx::call_set c = fx::small_call(2025);
    // As read: the lines keep their ids, the file knew them as 11, 12, 13.
    int file_id[3] = {11, 12, 13};
    int i = 0;
    for (obj_rec *l = line_list; l; l = l->next) ((service_rec *)l)->old_id = file_id[i++];
    c.ann->lines[0] = 12;
    c.bo->base_days = c.bo->days = new_day_array(c.bo->id);
    c.bo->days->v[5] = (int16_t)(13 << 4 | 6);
    c.bo->days->v[6] = (int16_t)(99 << 4 | 6); // names no line: cleared
    EXPECT_EQ(fix_xln_refs(), 3);
    EXPECT_EQ(c.ann->lines[0], c.med_night->id);
    EXPECT_EQ(c.bo->days->v[5], (int16_t)(c.surg_call->id << 4 | 6));
    EXPECT_EQ(c.bo->days->v[6], 0);
}

TEST(IdRepair, ReidRefusesATakenIdOrUniqueId) {
    fx::call_set c = fx::small_call(2025);
    char line[80];
    snprintf(line, sizeof line, "1 %d %d %d %d", c.ann->id, c.ann->unid, c.bo->id, 9999);
    EXPECT_EQ(reid(line), 0) << "Bo's id";
    snprintf(line, sizeof line, "1 %d %d %d %d", c.ann->id, c.ann->unid, 50, c.bo->unid);
    EXPECT_EQ(reid(line), 0) << "Bo's unique id";
    snprintf(line, sizeof line, "1 %d %d %d %d", c.ann->id, c.ann->unid + 1, 50, 9999);
    EXPECT_EQ(reid(line), 0) << "wrong unique id";
    int old = c.ann->id;
    snprintf(line, sizeof line, "1 %d %d %d %d", old, c.ann->unid, 50, 9999);
    EXPECT_EQ(reid(line), 1);
    EXPECT_EQ(c.ann->id, 50);
    EXPECT_EQ(c.ann->unid, 9999);
    EXPECT_EQ(c.med_call->days->v[1], 50) << "the line's day follows the person";
}

TEST(IdRepair, RepeatedUniqueIdsAreReassignedUnlessSkipped) {
    fx::call_set c = fx::small_call(2025);
    EXPECT_EQ(check_unids(), 0);
    c.bo->unid = c.ann->unid;
    msgbox_clear();
    msgbox_push_answer(7); // No: reset the ids
    EXPECT_EQ(check_unids(), 1);
    EXPECT_NE(c.bo->unid, c.ann->unid);
    EXPECT_EQ(check_unids(), 0);
}

TEST(IdRepair, MissingRulesAndServicesDropped) {
    fx::call_set c = fx::small_call(2025);
    c.med_call->sbru = 42;
    zap_missing_rule_refs();
    EXPECT_EQ(c.med_call->sbru, 0);
    for (int code : {7, 8, 9}) fx::set_day(c.cy, code, 77 << 4 | code);
    fx::set_day(c.cy, 10, c.med->id << 4 | 7);
    zap_missing_service_refs();
    for (int code : {7, 8, 9}) EXPECT_EQ(fx::day(c.cy, code), 0) << code;
    EXPECT_EQ(fx::day(c.cy, 10), c.med->id << 4 | 7);
}

} // namespace

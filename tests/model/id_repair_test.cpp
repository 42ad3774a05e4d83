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

// The holders of the first record's id are renumbered first, whatever
// order the duplicates come in; a new id never lands on one the list holds.
TEST(IdRepair, DuplicatesRenumberedInTheOrderOfTheirFirstHolder) {
    fx::block_schedule(2025);
    service_rec *x1 = fx::service("X1"), *y1 = fx::service("Y1"), *y2 = fx::service("Y2"),
                *x2 = fx::service("X2"), *z = fx::service("Z");
    y2->id = y1->id;
    x2->id = x1->id;
    z->id = 40;
    next_obj_id[OBJ_SERVICE] = 40; // an id the list already holds is passed over
    EXPECT_EQ(fix_dup_ids(OBJ_SERVICE), 2);
    EXPECT_EQ(x2->id, 41) << "X1's later holder first";
    EXPECT_EQ(y2->id, 42);
    EXPECT_EQ(find_obj(OBJ_SERVICE, 41), x2) << "found by the new ids at once";
    EXPECT_EQ(find_obj(OBJ_SERVICE, x1->id), x1);
    EXPECT_STREQ(x2->name, "X2 XXXXXX");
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
    msgbox_push_answer(1); // the box that explains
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

// Services numbered with a gap (the first, then 9): a day naming a held id stays,
// before or after the gap; one naming the gap, id 0 or an id past the last
// goes; other day codes with those numbers stay.
TEST(IdRepair, ServiceRefsAcrossAGapInTheIds) {
    fx::call_set c = fx::small_call(2025);
    int held = 0;
    for (obj_rec *r = service_list; r; r = r->next) held++;
    ASSERT_GE(held, 2);
    service_rec *last = (service_rec *)obj_list_last(OBJ_SERVICE);
    last->id = 9;
    obj_index_rekey(OBJ_SERVICE, last);
    int first = service_list->id;
    const struct {
        int index, value;
        bool stays;
    } cases[] = {
        {20, first << 4 | 7, true}, {21, 9 << 4 | 8, true},
        {22, 8 << 4 | 9, false},    {23, 0 << 4 | 7, false},
        {24, 4000 << 4 | 7, false}, {25, 8 << 4 | 5, true},
        {26, 8 << 4 | 6, true},     {DAY_LAST_INDEX, 8 << 4 | 7, false},
    };
    for (obj_rec *p : {(obj_rec *)c.ann, (obj_rec *)c.bo}) {
        for (const auto &k : cases) fx::set_day(p, k.index, k.value);
        if (p == c.bo)
            for (const auto &k : cases)
                if (!k.stays) fx::set_day(p, k.index, 0); // one row with nothing to drop
    }
    zap_missing_service_refs();
    for (obj_rec *p : {(obj_rec *)c.ann, (obj_rec *)c.bo})
        for (const auto &k : cases)
            EXPECT_EQ(fx::day(p, k.index), k.stays ? k.value : 0) << p->name << " day " << k.index;
}

} // namespace

namespace {

// Services 1, 2 and 5 with three lines: service 5 moves to 3, the lines take
// 4, 5 and 6 and remember their ids; every reference follows.
TEST(IdPacking, ServicesPackedAndLinesNumberedAfterThem) {
    fx::call_schedule(2025);
    service_rec *a = fx::service("A"), *b = fx::service("B"), *e = fx::service("E");
    e->id = 5;
    service_rec *l1 = fx::line("E1", e), *l2 = fx::line("E2", e), *l3 = fx::line("A1", a);
    l1->parent = 5;
    staff_rec *ann = fx::person("Ann");
    ann->lines[0] = (int16_t)l2->id;
    fx::set_day(ann, 3, 5 << 4 | 7);      // away on service 5
    fx::set_day(ann, 4, 5 << 4 | 8);      // away on service 5, requested
    fx::set_day(ann, 5, l1->id << 4 | 6); // on line E1
    a->pool[0] = 5;
    int l1_id = l1->id;
    EXPECT_EQ(pack_rids(0), 2);
    EXPECT_EQ(e->id, 3);
    EXPECT_EQ(e->old_id, 5);
    EXPECT_EQ(a->pool[0], 3);
    EXPECT_EQ(l1->parent, 3);
    EXPECT_EQ(l1->id, 4);
    EXPECT_EQ(l2->id, 5);
    EXPECT_EQ(l3->id, 6);
    EXPECT_EQ(l1->old_id, l1_id);
    EXPECT_EQ(fx::day(ann, 3), 3 << 4 | 7);
    EXPECT_EQ(fx::day(ann, 4), 3 << 4 | 8) << "requested away services follow too";
    EXPECT_EQ(fix_xln_refs(), 3);
    EXPECT_EQ(ann->lines[0], 5);
    EXPECT_EQ(fx::day(ann, 5), 4 << 4 | 6);
    EXPECT_EQ(pack_rids(1), 0);
    (void)b;
}

TEST(IdPacking, PersonsSitesAndClinicsPackedWhereTheirRangesAsk) {
    fx::block_set bs = fx::small_block(2025);
    bs.di->id = 40;
    fx::set_day(bs.icu, 2, 40);
    EXPECT_EQ(pack_hids(0), 36);
    EXPECT_EQ(bs.di->id, 4) << "block schedules always pack persons";
    EXPECT_EQ(fx::day(bs.icu, 2), 4);
    EXPECT_EQ(next_obj_id[OBJ_STAFF], 5);
    // Clinics of block schedules only above id 199; flag bits of the
    // persons' half-days stay.
    service_rec *c1 = fx::clinic("Derm");
    c1->id = 300;
    next_obj_id[OBJ_CLINIC] = 301;
    bs.ann->clinic_am = new_day_array(bs.ann->id);
    bs.ann->clinic_am->v[7] = (int16_t)(300 | 0x1000);
    EXPECT_GT(pack_clinic_ids(0), 0);
    EXPECT_EQ(c1->id, 1);
    EXPECT_EQ(bs.ann->clinic_am->v[7], (int16_t)(1 | 0x1000));
    // Sites are packed only in call schedules.
    new_obj(OBJ_SITE, "North");
    found_obj->id = 500;
    next_obj_id[OBJ_SITE] = 501;
    EXPECT_EQ(pack_site_ids(0), 0);
    EXPECT_EQ(found_obj->id, 500);
}

// Groups in use are found on every day index; unused ones go, repeated
// ids count as unused.
TEST(IdPacking, CrossCoverGroupsNoPersonUsesAreDeleted) {
    fx::block_set bs = fx::small_block(2025);
    int ids[3] = {10001, 10002, 10003};
    for (int id : ids) {
        new_obj(OBJ_XCOV, "g");
        found_obj->id = id;
    }
    bs.ann->xc_days = new_day_array(bs.ann->id);
    bs.ann->xc_days->v[4] = 10002; // an even day index only
    repl_xcid(0);
    EXPECT_EQ(find_obj(OBJ_XCOV, 10001)->kind_bytes[1], 1) << "marked unused";
    EXPECT_EQ(find_obj(OBJ_XCOV, 10002)->kind_bytes[1], 0);
    repl_xcid(1);
    EXPECT_EQ(find_obj(OBJ_XCOV, 10001), nullptr);
    EXPECT_NE(find_obj(OBJ_XCOV, 10002), nullptr);
    EXPECT_EQ(find_obj(OBJ_XCOV, 10003), nullptr);
}

// A call schedule's groups noted in the pass that drops missing services:
// the groups the days use (code 5, on any day index) stay, the others go,
// as when repl_xcid looks at the days itself.
TEST(IdPacking, CallGroupsNotedWhileDroppingMissingServices) {
    for (bool noted : {false, true}) {
        SCOPED_TRACE(noted ? "noted in the same pass" : "found by repl_xcid");
        fx::call_set c = fx::small_call(2025);
        for (int id : {3, 4, 7}) {
            new_obj(OBJ_XCOV, "g");
            found_obj->id = id;
            obj_index_rekey(OBJ_XCOV, found_obj);
        }
        fx::set_day(c.ann, 6, 3 << 4 | 5);
        fx::set_day(c.bo, DAY_LAST_INDEX, 7 << 4 | 5);
        fx::set_day(c.bo, 8, 4 << 4 | 6); // a line, not a group
        std::vector<unsigned char> use;
        zap_missing_service_refs(noted ? &use : nullptr);
        if (noted)
            repl_xcid_of_use(1, use);
        else
            repl_xcid(1);
        EXPECT_NE(find_obj(OBJ_XCOV, 3), nullptr);
        EXPECT_EQ(find_obj(OBJ_XCOV, 4), nullptr);
        EXPECT_NE(find_obj(OBJ_XCOV, 7), nullptr);
    }
}

TEST(IdPacking, RenumberingInstructionsForEveryKind) {
    fx::call_set c = fx::small_call(2025);
    char line[80];
    // A service: the persons' away values follow.
    fx::set_day(c.ann, 9, c.surg->id << 4 | 7);
    snprintf(line, sizeof line, "2 %d %d 30 %d", c.surg->id, c.surg->unid, 777001);
    EXPECT_EQ(reid(line), 1);
    EXPECT_EQ(fx::day(c.ann, 9), 30 << 4 | 7);
    EXPECT_EQ(c.surg_call->parent, 30);
    // A call-schedule cross-cover group: persons' code-5 values follow.
    new_obj(OBJ_XCOV, "Nights");
    xcov_rec *g = (xcov_rec *)found_obj;
    fx::set_day(c.bo, 2, g->id << 4 | 5);
    snprintf(line, sizeof line, "6 %d 0 12 0", g->id);
    EXPECT_EQ(reid(line), 1);
    EXPECT_EQ(g->id, 12);
    EXPECT_EQ(fx::day(c.bo, 2), 12 << 4 | 5);
    EXPECT_EQ(next_obj_id[OBJ_XCOV], 13);
    // A rule: the lines' slots and the persons' rule fields follow.
    new_obj(OBJ_RULE, "Limit");
    rule_rec *r = (rule_rec *)found_obj;
    c.med_call->sbru = (int16_t)r->id;
    c.ann->tgtr = (int16_t)r->id;
    snprintf(line, sizeof line, "11 %d %d 8 %d", r->id, r->unid, 777002);
    EXPECT_EQ(reid(line), 1);
    EXPECT_EQ(c.med_call->sbru, 8);
    EXPECT_EQ(c.ann->tgtr, 8);
}

} // namespace

namespace {

// Only the stretch asked for changes, its end not included.
TEST(IdRepair, RangeReplaceKeepsToItsStretch) {
    int16_t v[8] = {4, 4, 7, 4, 4, 4, 9, 4};
    id_range_replace(v + 1, v + 5, 4, 12);
    const int16_t want[8] = {4, 12, 7, 12, 12, 4, 9, 4};
    for (int i = 0; i < 8; i++) EXPECT_EQ(v[i], want[i]) << i;
    id_range_replace(v + 3, v + 3, 12, 1); // an empty stretch
    EXPECT_EQ(v[3], 12);
}

} // namespace

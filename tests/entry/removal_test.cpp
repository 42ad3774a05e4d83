// Reference counts, the removal question and what a removal leaves behind.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/cond_node.h"
#include "model/references.h"
#include "model/remove.h"
#include "model/text.h"
#include "platform/msgbox.h"
#include "shell/messages.h"

namespace {

// A rule whose one condition lists the ids of a kind.
rule_rec *rule_listing(int kind, int id1, int id2) {
    if (!new_obj(OBJ_RULE, "Who")) return nullptr;
    // new_obj hands over the new record through the global found_obj, so it is picked up at once.
    rule_rec *r = (rule_rec *)found_obj;
    cond_node *c = new_cond_node(2);
    if (!c) return nullptr;
    c->kind = kind;
    c->ids[0] = (int16_t)id1;
    c->ids[1] = (int16_t)id2;
    // id_count says how many entries of ids are in use, and removing a listed person has to lower
    // it.
    c->id_count = 2;
    r->first_cond = c;
    return r;
}

} // namespace

TEST(CountReferences, EveryKindCountsItsOwnArrays) {
    fx::block_set b = fx::small_block();
    // Services: the persons' day arrays, or the cross-cover layer.
    for (int i = 10; i < 15; i++) fx::set_day(b.bo, i, b.wards->id);
    // Bo's days 10 to 14 give five and Cy's day 1 the sixth, so the first and last index come from
    // different persons. Only persons who hold the service are marked.
    EXPECT_EQ(count_references(OBJ_SERVICE, b.wards->id, REF_COUNT, 0), 6); // Cy's day 1 too
    EXPECT_EQ(ref_first_index, 1);
    EXPECT_EQ(ref_last_index, 14);
    EXPECT_EQ(b.bo->mark, 1);
    EXPECT_EQ(b.ann->mark, 0);
    // The last argument picks the layer: 0 reads the ordinary day arrays and 1 the cross-cover
    // array, so this entry is seen only with 1.
    b.di->xc_days = new_day_array(b.di->id);
    b.di->xc_days->v[40] = (int16_t)b.clinic->id;
    EXPECT_EQ(count_references(OBJ_SERVICE, b.clinic->id, REF_COUNT, 0), 0);
    EXPECT_EQ(count_references(OBJ_SERVICE, b.clinic->id, REF_COUNT, 1), 1);
    // Clinics: morning, afternoon and evening arrays, flag bits stripped.
    service_rec *cl = fx::clinic("Derm");
    b.ann->clinic_am = new_day_array(b.ann->id);
    b.ann->clinic_eve = new_day_array(b.ann->id);
    b.ann->clinic_am->v[3] = (int16_t)cl->id;
    b.ann->clinic_eve->v[4] = (int16_t)(cl->id | 0x1000);
    EXPECT_EQ(count_references(OBJ_CLINIC, cl->id, REF_COUNT, 0), 2);
    // REF_CLEAR returns how many entries it cleared, the same number REF_COUNT gave just before.
    EXPECT_EQ(count_references(OBJ_CLINIC, cl->id, REF_CLEAR, 0), 2);
    EXPECT_EQ(count_references(OBJ_CLINIC, cl->id, REF_COUNT, 0), 0);
    // Ann and Bo belong to this staff type, yet membership is not counted as a reference.
    EXPECT_EQ(count_references(OBJ_SKILL, b.pgy1->id, REF_COUNT, 0), 0);
}

TEST(CountReferences, CallScheduleServicesCountAwayCodesOnly) {
    fx::call_set c = fx::small_call();
    int id = c.surg->id;
    struct {
        int index, code, counted;
    } cases[] = {
        {20, 7, 1}, // away service granted
        {21, 8, 1}, // requested: missed when only the low three bits were read
        {22, 9, 1}, // denied
        {23, 5, 0}, // a group of lines with the same number
        {24, 6, 0}, // one line with the same number
        {25, 2, 0}, // requested off
    };
    // A person's day holds a number shifted left by four bits with a code in the low four. Only
    // codes 7, 8 and 9 make that number a service id, so equal numbers under other codes must not
    // count.
    for (auto &k : cases) fx::set_day(c.bo, k.index, id << 4 | k.code);
    EXPECT_EQ(count_references(OBJ_SERVICE, id, REF_COUNT, 0), 3);
    EXPECT_EQ(count_references(OBJ_SERVICE, id, REF_CLEAR, 0), 3);
    // Clearing zeroes just the three counted days; the others keep both number and code.
    for (auto &k : cases) EXPECT_EQ(fx::day(c.bo, k.index), k.counted ? 0 : id << 4 | k.code) << k.code;
}

TEST(CountReferences, PersonsInLinesWithFlagBits) {
    fx::call_set c = fx::small_call();
    // A line's day holds the person's id with flag bits above it. The 0x2000 must be masked off
    // before comparing, or this shift would be missed. The index range then spans both lines, 5 to
    // 9.
    fx::set_day(c.med_night, 5, c.bo->id | 0x2000);
    fx::set_day(c.surg_call, 9, c.bo->id);
    EXPECT_EQ(count_references(OBJ_STAFF, c.bo->id, REF_COUNT, 0), 2);
    EXPECT_EQ(ref_first_index, 5);
    EXPECT_EQ(ref_last_index, 9);
}

TEST(RemoveEntry, PersonQuestionTellsTheShifts) {
    fx::call_set c = fx::small_call();
    struct {
        int days[3];
        const char *shifts;
    } cases[] = {
        {{40, 0, 0}, "Bo Chen has 1 shift on %s."},
        {{40, 45, 50}, "Bo Chen has 3 shifts from %s to %s."},
    };
    for (auto &k : cases) {
        // Each case gets a new document, so the shift on day 40 from the first is not added to the
        // second's three.
        fx::call_set d = fx::small_call();
        for (int day : k.days)
            if (day) fx::set_day(d.surg_call, day, d.bo->id);
        char shifts[200];
        char a[40];
        // The first date is copied because index_date_text is called again for the last date
        // before the sentence is put together.
        str_copy_n(index_date_text(k.days[0]), a, sizeof a - 1);
        // In the one-shift case days[2] is 0, so the first day is passed twice; that format has a
        // single %s and snprintf ignores the extra argument.
        snprintf(shifts, sizeof shifts, k.shifts, a, index_date_text(k.days[2] ? k.days[2] : k.days[0]));
        char expect[600];
        snprintf(
            expect, sizeof expect,
            "Are you sure you want to remove Attending Bo Chen?\r\r%s\r\rDeleting wipes out all the person's "
            "assignments.",
            shifts);
        msgbox_clear();
        // The answer is queued beforehand because the question is asked inside remove_list_entry.
        msgbox_push_answer(ID_NO);
        EXPECT_EQ(remove_list_entry(OBJ_STAFF, d.bo->id), 0);
        ASSERT_EQ(msgbox_shown_count(), 1);
        EXPECT_STREQ(msgbox_shown_text(0), expect);
        EXPECT_NE(find_obj(OBJ_STAFF, d.bo->id), nullptr); // No keeps the person
    }
    (void)c;
}

TEST(RemoveEntry, ServiceQuestionCountsThePlaces) {
    fx::block_set b = fx::small_block();
    // Four days for Di and Cy's day 1 make the 5 places in the message.
    for (int i = 30; i < 34; i++) fx::set_day(b.di, i, b.wards->id);
    msgbox_clear();
    msgbox_push_answer(ID_CANCEL);
    EXPECT_EQ(remove_list_entry(OBJ_SERVICE, b.wards->id), 0);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "Are you sure you want to remove \"Wards\"\rfrom the Service list and all "
                 "schedule pages?\r\r(\"Wards\" is referenced in 5 places.)");
    // An unused one: the short question.
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    // The id is copied out because the record is gone by the time it is looked up again.
    int cid = b.clinic->id;
    EXPECT_EQ(remove_list_entry(OBJ_SERVICE, cid), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Remove \"Clinic\" from the Service list?");
    EXPECT_EQ(find_obj(OBJ_SERVICE, cid), nullptr);
}

TEST(RemoveEntry, EmptyRowGoesUnasked) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    staff_rec *empty = fx::person("<>", b.pgy1->id);
    msgbox_clear();
    EXPECT_EQ(remove_list_entry(OBJ_STAFF, empty->id), 1);
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_EQ(find_id_by_name(OBJ_STAFF, "<>"), 0);
}

// The id of a removed record is handed to the next new record: whatever
// referred to the removed one must be gone by then.
TEST(RemoveEntry, ReusedIdsInheritNoReference) {
    fx::call_set c = fx::small_call();
    staff_rec *zed = fx::person("Zed Park", c.att->id); // the newest person: its id comes back
    int zid = zed->id;
    // The references planted here differ in form: line days with and without a flag bit, two
    // fields of other persons and an id in a rule's condition. Each needs its own clean-up.
    fx::set_day(c.surg_call, 70, zid | 0x1000);
    fx::set_day(c.med_call, 71, zid);
    c.ann->spouse = (int16_t)zid;
    c.bo->alter_ego = (int16_t)zid;
    rule_rec *rule = rule_listing(CK_STAFF, c.cy->id, zid);
    ASSERT_NE(rule, nullptr);
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    ASSERT_EQ(remove_list_entry(OBJ_STAFF, zid), 1);
    ASSERT_EQ(find_obj(OBJ_STAFF, zid), nullptr);
    staff_rec *eve = fx::person("Eve Ito", c.att->id);
    // The checks below mean something only if the id really is handed out again, so the test stops
    // here otherwise.
    ASSERT_EQ(eve->id, zid); // the same id again
    EXPECT_EQ(count_references(OBJ_STAFF, eve->id, REF_COUNT, 0), 0);
    EXPECT_EQ(fx::day(c.surg_call, 70), 0);
    EXPECT_EQ(c.ann->spouse, 0);
    EXPECT_EQ(c.bo->alter_ego, 0);
    // The id list closes up: two entries become one, with Cy still in front.
    ASSERT_EQ(rule->first_cond->id_count, 1);
    EXPECT_EQ(rule->first_cond->ids[0], c.cy->id);
    EXPECT_EQ(fx::day(c.ann, 1), c.med_call->id << 4 | fx::DAY_CODE_LINE); // other values kept
}

TEST(RemoveEntry, RemovedServiceLeavesNoListBehind) {
    fx::block_set b = fx::small_block();
    service_rec *neuro = fx::service("Neuro");
    int nid = neuro->id;
    for (int i = 50; i < 60; i++) fx::set_day(b.bo, i, nid);
    // The removed service is put first in the pool so that the gap shows: Wards has to move from
    // slot 1 to slot 0 and leave 0 behind it.
    b.icu->pool[0] = (int16_t)nid;
    b.icu->pool[1] = (int16_t)b.wards->id;
    b.bo->block_svc[3] = (int16_t)nid;
    service_rec *line = fx::line("Neuro call", neuro);
    ASSERT_EQ(line->parent, nid);
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    ASSERT_EQ(remove_list_entry(OBJ_SERVICE, nid), 1);
    service_rec *gi = fx::service("GI");
    ASSERT_EQ(gi->id, nid);
    EXPECT_EQ(count_references(OBJ_SERVICE, nid, REF_COUNT, 0), 0);
    EXPECT_EQ(b.icu->pool[0], b.wards->id);
    EXPECT_EQ(b.icu->pool[1], 0);
    EXPECT_EQ(b.bo->block_svc[3], 0);
    // The line outlives its service and is only detached. A parent left at the old id would make
    // it a line of GI.
    EXPECT_EQ(line->parent, 0);
}

// Whole-schedule undo steps and what lies outside the records' day rows: the
// workload target tables and the templates of lines and persons. Storing a
// template is no undo step, so an undo keeps the tables and templates that
// exist; a line or person brought back by undoing its removal gets its
// templates back from the snapshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "model/memory.h"
#include "model/objects.h"
#include "model/remove.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "tests/fixture.h"

namespace {

const int PASTE_STEP = 20; // the whole-schedule step of a paste

int16_t *values(int16_t **row, int n) {
    if (!*row) *row = (int16_t *)local_alloc((size_t)n * sizeof(int16_t));
    return *row;
}

struct UndoTables : testing::Test {
    fx::call_set c;
    line_template_rec *named = nullptr, *personal = nullptr;
    // A call schedule whose tables and templates each hold a value.
    void SetUp() override {
        undo_clear();
        redo_clear();
        msgbox_clear();
        c = fx::small_call();
        fx::show(c.calls);
        values(&sch_hdr.gtar, TARGET_TABLE + 4)[3] = 11;
        values(&sch_hdr.gtse[1], TARGET_TABLE + 4)[5] = 12;
        service_rec *l = c.surg_call;
        l->tpl.length = 14;
        l->tpl.base_day = 10;
        values(&l->tpl.tplt, 14)[2] = (int16_t)c.bo->id;
        l->named_templates = (line_template_rec *)local_alloc(10 * sizeof(line_template_rec));
        named = &l->named_templates[0];
        snprintf(named->name, sizeof named->name, "Weekly");
        named->length = 7;
        values(&named->tplt, 7)[1] = (int16_t)c.cy->id;
        c.ann->templates =
            (line_template_rec *)local_alloc(MAX_PERSONAL_TEMPLATES * sizeof(line_template_rec));
        personal = &c.ann->templates[0];
        snprintf(personal->name, sizeof personal->name, "Mine");
        personal->length = 7;
        personal->line = (int16_t)c.med_call->id;
        values(&personal->tplt, 7)[3] = 1;
    }
    void TearDown() override {
        undo_clear();
        redo_clear();
        msgbox_clear();
    }
};

TEST_F(UndoTables, AWholeScheduleUndoKeepsTheTablesAndTemplatesThatExist) {
    ASSERT_EQ(undo_push(PASTE_STEP, nullptr, 0, 0), 1);
    fx::set_day(c.med_call, 4, c.bo->id);
    // Stored after the step: the undo must not take these back.
    sch_hdr.gtar[3] = 21;
    sch_hdr.gtse[1][5] = 22;
    c.surg_call->tpl.tplt[2] = (int16_t)c.di->id;
    named->tplt[1] = (int16_t)c.di->id;
    personal->tplt[3] = 2;
    undo_apply();
    EXPECT_EQ(fx::day(c.med_call, 4), 0) << "the step itself is taken back";
    ASSERT_NE(sch_hdr.gtar, nullptr);
    EXPECT_EQ(sch_hdr.gtar[3], 21);
    ASSERT_NE(sch_hdr.gtse[1], nullptr);
    EXPECT_EQ(sch_hdr.gtse[1][5], 22);
    EXPECT_EQ(c.surg_call->tpl.length, 14);
    EXPECT_EQ(c.surg_call->tpl.tplt[2], c.di->id);
    EXPECT_STREQ(c.surg_call->named_templates[0].name, "Weekly");
    EXPECT_EQ(c.surg_call->named_templates[0].tplt[1], c.di->id);
    ASSERT_NE(c.ann->templates, nullptr);
    EXPECT_EQ(c.ann->templates[0].tplt[3], 2);
}

TEST_F(UndoTables, UndoingARemovalBringsTheTemplatesBack) {
    int ann = c.ann->id, line = c.surg_call->id;
    for (int i = 0; i < 4; i++) msgbox_push_answer(ID_YES);
    ASSERT_EQ(remove_list_entry(OBJ_STAFF, ann), 1);
    ASSERT_EQ(find_obj(OBJ_STAFF, ann), nullptr);
    undo_apply();
    staff_rec *a = (staff_rec *)find_obj(OBJ_STAFF, ann);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->templates, nullptr);
    const line_template_rec &p = a->templates[0];
    EXPECT_STREQ(p.name, "Mine");
    EXPECT_EQ(p.line, c.med_call->id);
    EXPECT_EQ(p.length, 7);
    ASSERT_NE(p.tplt, nullptr);
    EXPECT_EQ(p.tplt[3], 1);

    for (int i = 0; i < 4; i++) msgbox_push_answer(ID_YES);
    ASSERT_EQ(remove_list_entry(OBJ_LINE, line), 1);
    // A call schedule's service always owns one line: the row walk makes a
    // fresh one, named for the service, in the removed line's place.
    ASSERT_TRUE(!find_obj(OBJ_LINE, line) || strcmp(find_obj(OBJ_LINE, line)->name, "Surg call") != 0);
    undo_apply();
    service_rec *l = (service_rec *)find_obj(OBJ_LINE, line);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->tpl.length, 14);
    EXPECT_EQ(l->tpl.base_day, 10);
    ASSERT_NE(l->tpl.tplt, nullptr);
    EXPECT_EQ(l->tpl.tplt[2], c.bo->id);
    ASSERT_NE(l->named_templates, nullptr);
    EXPECT_STREQ(l->named_templates[0].name, "Weekly");
    ASSERT_NE(l->named_templates[0].tplt, nullptr);
    EXPECT_EQ(l->named_templates[0].tplt[1], c.cy->id);
}

} // namespace

// Undo and redo of every kind of step: rows, chains, list moves, names,
// page sizes, sort order, block starts; the change count around saves;
// steps whose record was deleted; the snapshot files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "model/abbr.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/change_hooks.h"
#include "model/text.h"
#include "schedfile/reader.h"
#include "platform/system.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "tests/fixture.h"

namespace {

struct UndoTest : testing::Test {
    fx::block_set b;
    std::string dir;
    void SetUp() override {
        dir = fx::use_temp_folder("undo_test");
        undo_clear();
        redo_clear();
        b = fx::small_block();
        fx::show(b.page1);
        change_count = 0;
        cursor_col = 3;
        cursor_row = 1;
    }
    void TearDown() override {
        undo_clear();
        redo_clear();
        undo_remove_files();
        str_free(&doc_fn);
        // the folder holds only what the tests wrote
        for (const char *f : {"Tarvex.tmp", "sched.sch", "sched.sch.part"}) remove((dir + f).c_str());
        rmdir(dir.c_str());
    }
    // A change of Ann's day row as every assignment makes it.
    void assign(staff_rec *p, int index, int value) {
        ASSERT_EQ(undo_push(1, p, 0, 0), 1);
        fx::set_day(p, index, value);
        mark_modified();
    }
};

TEST_F(UndoTest, DayRowUndoRedoAndTheCount) {
    fx::set_day(b.ann, 5, b.wards->id);
    assign(b.ann, 5, b.icu->id);
    assign(b.ann, 6, b.icu->id);
    EXPECT_EQ(change_count, 2);
    EXPECT_EQ(undo_top, 2);
    undo_apply();
    EXPECT_EQ(fx::day(b.ann, 6), 0);
    EXPECT_EQ(fx::day(b.ann, 5), b.icu->id);
    EXPECT_EQ(change_count, 1);
    undo_apply();
    EXPECT_EQ(fx::day(b.ann, 5), b.wards->id);
    EXPECT_EQ(change_count, 0);
    EXPECT_EQ(redo_top, 2);
    redo_apply();
    redo_apply();
    EXPECT_EQ(fx::day(b.ann, 5), b.icu->id);
    EXPECT_EQ(fx::day(b.ann, 6), b.icu->id);
    EXPECT_EQ(change_count, 2);
    EXPECT_EQ(undo_top, 2);
    EXPECT_EQ(redo_top, 0);
    // A new step empties the redo stack.
    undo_apply();
    assign(b.ann, 7, b.icu->id);
    EXPECT_EQ(redo_top, 0);
}

TEST_F(UndoTest, TwentyFirstStepDropsTheOldest) {
    for (int i = 1; i <= 21; i++) assign(b.ann, i, b.icu->id);
    EXPECT_EQ(undo_top, UNDO_DEPTH);
    for (int i = 0; i < 21; i++) undo_apply(); // the 21st does nothing
    EXPECT_EQ(fx::day(b.ann, 1), b.icu->id);   // the oldest step was dropped
    for (int i = 2; i <= 21; i++) EXPECT_EQ(fx::day(b.ann, i), 0);
}

TEST_F(UndoTest, ChainOfThreeUndoesAndRedoesAsOne) {
    assign(b.ann, 2, 9);
    ASSERT_EQ(undo_push(1, b.bo, 0, UF_CHAINED | UF_CHAIN_KEEP), 1);
    fx::set_day(b.bo, 2, 9);
    ASSERT_EQ(undo_push(1, b.cy, 0, UF_CHAINED), 1);
    fx::set_day(b.cy, 2, 9);
    undo_apply();
    EXPECT_EQ(undo_top, 0);
    EXPECT_EQ(fx::day(b.ann, 2) + fx::day(b.bo, 2) + fx::day(b.cy, 2), 0);
    EXPECT_EQ(redo_top, 3);
    redo_apply();
    EXPECT_EQ(redo_top, 0);
    EXPECT_EQ(fx::day(b.ann, 2), 9);
    EXPECT_EQ(fx::day(b.bo, 2), 9);
    EXPECT_EQ(fx::day(b.cy, 2), 9);
    undo_apply();
    EXPECT_EQ(undo_top, 0);
    EXPECT_EQ(fx::day(b.ann, 2) + fx::day(b.bo, 2) + fx::day(b.cy, 2), 0);
}

TEST_F(UndoTest, CallLineWithHoursByDayUndoesWithItsCustomTimes) {
    fx::call_schedule(2025);
    page_rec *pg = fx::page(PAGE_CALL, "Call");
    service_rec *svc = fx::service("Medicine");
    service_rec *ln = fx::line("Night", svc);
    fx::show(pg);
    set_cur_page(pg);
    ln->hbyd = 1;
    ln->shift_start = 19 * 60 / 15 * 15;
    ln->shift_end = 7 * 60;
    int start = ln->shift_start, end = ln->shift_end;
    ASSERT_EQ(undo_push(1, ln, 0, 0), 1);
    EXPECT_EQ(undo_top, 2); // the custom-time step and the assignment, chained
    fx::set_day(ln, 3, 4);
    undo_apply();
    EXPECT_EQ(undo_top, 0);
    EXPECT_EQ(fx::day(ln, 3), 0);
    EXPECT_EQ(ln->shift_start, start);
    EXPECT_EQ(ln->shift_end, end);
    redo_apply();
    EXPECT_EQ(redo_top, 0);
    EXPECT_EQ(fx::day(ln, 3), 4);
    EXPECT_EQ(ln->shift_start, start);
}

// A requirement step (9) keeps the block rows, which live apart from the
// record: undo gives back rows that were there and drops rows made since.
TEST_F(UndoTest, RequirementStepsKeepTheBlockRows) {
    staff_req_rec &q = b.icu->req;
    ASSERT_EQ(q.block_rows, nullptr);
    q.req_types[0] = (int8_t)b.pgy1->id, q.req_norm[0] = 2;
    ASSERT_EQ(undo_push(9, b.icu, 0, 0), 1); // no block rows yet
    edit_block_req_rows(q)->block_req_types[4][0] = (int8_t)b.pgy1->id;
    q.block_rows->block_req_norm[4][0] = 3;
    ASSERT_EQ(undo_push(9, b.icu, 0, 0), 1); // block 4 needs 3
    q.block_rows->block_req_norm[4][0] = 5;
    q.req_norm[0] = 1;
    undo_apply();
    EXPECT_EQ(block_req_norm(q, 4)[0], 3);
    EXPECT_EQ(q.req_norm[0], 2);
    undo_apply();
    EXPECT_EQ(q.block_rows, nullptr);
    EXPECT_EQ(block_req_types(q, 4)[0], 0);
    redo_apply();
    EXPECT_EQ(block_req_norm(q, 4)[0], 3);
    redo_apply();
    EXPECT_EQ(block_req_norm(q, 4)[0], 5);
    EXPECT_EQ(q.req_norm[0], 1);
}

TEST_F(UndoTest, SmallStepKinds) {
    // Names (6), text style (19), staff type (22), page sizes (12), block starts (24), list order (4, 23).
    std::string abbr = b.ann->abbr;
    ASSERT_EQ(undo_push(6, b.ann, 0, 0), 1);
    snprintf(b.ann->name, sizeof b.ann->name, "Ann Smith");
    set_abbr(b.ann, "AS");
    b.icu->kind_bytes[KB_BIU] = 0;
    ASSERT_EQ(undo_push(19, b.icu, 0, 0), 1);
    b.icu->kind_bytes[KB_BIU] = 5;
    int type = b.bo->kind_field;
    ASSERT_EQ(undo_push(22, b.bo, 0, 0), 1);
    b.bo->kind_field = b.pgy2->id;
    int width = b.page1->col_width[0];
    ASSERT_EQ(undo_push(12, nullptr, 0, 0), 1);
    b.page1->col_width[0] = width + 40;
    int16_t start2 = b.page1->block_starts[2];
    int count = b.page1->block_count;
    ASSERT_EQ(undo_push(24, nullptr, 0, 0), 1);
    b.page1->block_starts[2] = (int16_t)(start2 + 3);
    b.page1->block_count = count + 1;
    // Order: Ann, Bo, Cy, Di. Each move records its own step (4).
    move_obj(OBJ_STAFF, b.ann->id, 0, 0, 1); // Ann to the end
    ASSERT_EQ(undo_push(23, nullptr, OBJ_STAFF, 0), 1);
    move_obj(OBJ_STAFF, b.di->id, b.bo->id, 0, 1); // Di before Bo

    EXPECT_EQ(undo_top, 8);
    undo_apply(); // 4: Di back after Cy
    EXPECT_EQ(last_obj(OBJ_STAFF), (obj_rec *)b.ann);
    undo_apply(); // 23: the order as recorded
    EXPECT_EQ(staff_list, (obj_rec *)b.bo);
    undo_apply(); // 4: Ann back before her old successor
    EXPECT_EQ(staff_list, (obj_rec *)b.ann);
    EXPECT_EQ(staff_list->next, (obj_rec *)b.bo);
    undo_apply();
    EXPECT_EQ(b.page1->block_starts[2], start2);
    EXPECT_EQ(b.page1->block_count, count);
    undo_apply();
    EXPECT_EQ(b.page1->col_width[0], width);
    undo_apply();
    EXPECT_EQ(b.bo->kind_field, type);
    undo_apply();
    EXPECT_EQ(b.icu->kind_bytes[KB_BIU], 0);
    undo_apply();
    EXPECT_STREQ(b.ann->name, "Ann Lee");
    EXPECT_EQ(abbr, b.ann->abbr);
    EXPECT_EQ(change_count, 0);
    // Every one redoes.
    for (int i = 0; i < 8; i++) redo_apply();
    EXPECT_STREQ(b.ann->name, "Ann Smith");
    EXPECT_EQ(b.icu->kind_bytes[KB_BIU], 5);
    EXPECT_EQ(b.bo->kind_field, b.pgy2->id);
    EXPECT_EQ(b.page1->col_width[0], width + 40);
    EXPECT_EQ(b.page1->block_count, count + 1);
    EXPECT_EQ(staff_list, (obj_rec *)b.di);
    EXPECT_EQ(staff_list->next, (obj_rec *)b.bo);
}

int refreshes, layouts;

// Counts the refreshes of the open boxes and the page's new layouts while
// it lives.
struct refresh_counter {
    int (*keep)() = change_hooks.refresh_all_views;
    void (*keep_layout)() = change_hooks.full_redraw;
    refresh_counter() {
        change_hooks.refresh_all_views = [] { return ++refreshes; };
        change_hooks.full_redraw = [] { layouts++; };
    }
    ~refresh_counter() {
        change_hooks.refresh_all_views = keep;
        change_hooks.full_redraw = keep_layout;
    }
};

// A person moved to another staff type's page, taken back and brought back
// again: the page's rows and the open boxes follow each time.
TEST_F(UndoTest, StaffTypeStepBringsRowsAndBoxesAlong) {
    refresh_counter counter;
    count_page_rows();
    int rows = page_row_count;
    ASSERT_EQ(undo_push(22, b.bo, 0, 0), 1);
    b.bo->kind_field = b.pgy2->id; // Bo leaves the PGY1 page
    count_page_rows();
    ASSERT_EQ(page_row_count, rows - 1);
    struct {
        const char *what;
        void (*step)();
        int type, page_rows;
    } cases[] = {{"undo", undo_apply, b.pgy1->id, rows}, {"redo", redo_apply, b.pgy2->id, rows - 1}};
    for (auto &c : cases) {
        refreshes = layouts = 0;
        c.step();
        EXPECT_EQ(b.bo->kind_field, c.type) << c.what;
        EXPECT_EQ(page_row_count, c.page_rows) << c.what << ": the page's rows";
        EXPECT_GT(layouts, 0) << c.what << ": the page was not laid out for its rows";
        EXPECT_GT(refreshes, 0) << c.what << ": the open boxes were not brought up to date";
    }
}

// A service's call type taken back and brought back again: its class and
// the open boxes follow each time.
TEST_F(UndoTest, CallTypeStepBringsClassAndBoxesAlong) {
    refresh_counter counter;
    b.icu->call_type = 0;
    classify_svc(b.icu);
    ASSERT_EQ(b.icu->kind_field, SVC_OTHER);
    ASSERT_EQ(undo_push(11, b.icu, 0, 0), 1);
    b.icu->call_type = 4;
    classify_svc(b.icu);
    ASSERT_EQ(b.icu->kind_field, SVC_CALL);
    struct {
        const char *what;
        void (*step)();
        int call_type, svc_class;
    } cases[] = {{"undo", undo_apply, 0, SVC_OTHER}, {"redo", redo_apply, 4, SVC_CALL}};
    for (auto &c : cases) {
        refreshes = 0;
        c.step();
        EXPECT_EQ(b.icu->call_type, c.call_type) << c.what;
        EXPECT_EQ(b.icu->kind_field, c.svc_class) << c.what << ": the class follows the call type";
        EXPECT_GT(refreshes, 0) << c.what << ": the open boxes were not brought up to date";
    }
}

TEST_F(UndoTest, NothingIsRecordedWhileOff) {
    struct {
        const char *what;
        unsigned char *flag;
    } cases[] = {{"undo_enabled 0", nullptr}, {"load_mode", &load_mode}, {"bulk", &undo_bulk_running}};
    for (auto &c : cases) {
        if (c.flag)
            *c.flag = 1;
        else
            undo_enabled = 0;
        EXPECT_EQ(undo_push(1, b.ann, 0, 0), 0) << c.what;
        if (c.flag)
            *c.flag = 0;
        else
            undo_enabled = 1;
    }
    cpg = nullptr;
    EXPECT_EQ(undo_push(1, b.ann, 0, 0), 0);
    EXPECT_EQ(undo_top, 0);
}

TEST_F(UndoTest, StepOfADeletedRecordAppliesNothing) {
    assign(b.bo, 4, b.icu->id);
    int bo_id = b.bo->id;
    delete_obj(OBJ_STAFF, bo_id); // the step keeps no pointer to the freed record
    undo_apply();                 // nothing to write into
    EXPECT_EQ(undo_top, 0);
    // A record re-created under the same id is the record the step names.
    assign(b.ann, 4, b.icu->id);
    staff_rec *again = fx::person("Bo Chen", b.pgy1->id);
    ASSERT_NE(again, nullptr);
    undo_apply();
    EXPECT_EQ(fx::day(b.ann, 4), 0);
}

TEST_F(UndoTest, UndoAfterSaveKeepsTheChangedMark) {
    str_set((dir + "sched.sch").c_str(), &doc_fn);
    assign(b.ann, 2, b.icu->id); // the first change: recorded at count 0
    ASSERT_EQ(save_schedule(0, nullptr), 1);
    EXPECT_EQ(change_count, 0);
    undo_apply(); // the document now differs from its file
    EXPECT_GE(change_count, 1);
    redo_apply(); // back to the saved state
    EXPECT_EQ(change_count, 0);
    undo_apply();
    EXPECT_GE(change_count, 1);
}

TEST_F(UndoTest, SnapshotFilesAreOursAndNeverReusedWhileReferenced) {
    char name[PATH_SIZE];
    undo_file_name(name, sizeof name, 1);
    char pid[32];
    snprintf(pid, sizeof pid, "rs_und%ld_01.tmp", plat_process_id());
    EXPECT_NE(strstr(name, pid), nullptr);
    // 25 snapshot steps: the stack keeps 20, each with its own file.
    for (int i = 0; i < 25; i++) ASSERT_EQ(undo_push(26, nullptr, 1, 0), 1) << i;
    EXPECT_EQ(undo_top, UNDO_DEPTH);
    EXPECT_EQ(undo_snapshot_files(), UNDO_DEPTH);
    unsigned numbers[UNDO_DEPTH];
    for (int i = 0; i < UNDO_DEPTH; i++) numbers[i] = undo_stack[i]->flags;
    for (int i = 0; i < UNDO_DEPTH; i++)
        for (int j = i + 1; j < UNDO_DEPTH; j++) EXPECT_NE(numbers[i], numbers[j]);
    // An undo records an inverse with a fresh file; a new step after it
    // takes a number that neither stack refers to.
    undo_pop();
    ASSERT_EQ(undo_push(26, nullptr, 1, 0), 1);
    for (int i = 0; i < UNDO_DEPTH - 1; i++) EXPECT_NE(undo_stack[UNDO_DEPTH - 1]->flags, numbers[i]);
    undo_clear();
    EXPECT_EQ(undo_snapshot_files(), 0);
}

TEST_F(UndoTest, UnwritableSnapshotIsNotRecorded) {
    str_set("/nonexistent-folder/", &data_dir);
    EXPECT_EQ(undo_push(26, nullptr, 1, 0), 0);
    EXPECT_EQ(undo_top, 0);
}

TEST_F(UndoTest, SnapshotStepRestoresTheSchedule) {
    ASSERT_EQ(undo_push(26, nullptr, 1, 0), 1);
    fx::set_day(b.ann, 1, b.wards->id);
    snprintf(b.cy->name, sizeof b.cy->name, "Cy Renamed");
    undo_apply();
    EXPECT_EQ(fx::day(b.ann, 1), b.icu->id);
    EXPECT_STREQ(b.cy->name, "Cy Diaz");
    redo_apply();
    EXPECT_EQ(fx::day(b.ann, 1), b.wards->id);
    EXPECT_STREQ(b.cy->name, "Cy Renamed");
}

} // namespace

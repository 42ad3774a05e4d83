// Copy and paste of cells in the native block: repeats over a selection,
// wrapping, locked rotations, page types that do not match, typed entries
// as a paste of the cell onto itself, the text paste into cells, the staff
// map of a block from the other year, custom times, damaged blocks, and
// the Edit commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/abbr.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/memory.h"
#include "model/range_sel.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/tmp_file.h"
#include "model/undo.h"
#include "panels/refresh.h"
#include "platform/clipboard.h"
#include "platform/msgbox.h"
#include "schedfile/clipboard.h"
#include "schedfile/paste_setter.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "tests/fixture.h"

namespace {

// A block page of six persons, each with a service over the first blocks.
struct ClipBlock : testing::Test {
    fx::block_set b;
    // Ann, Bo and the four persons added in SetUp. The range tests count on Ann and Bo being
    // neighbouring rows, and on p[2] to p[5] being four rows in sequence.
    staff_rec *p[6];
    std::string dir;
    void SetUp() override {
        dir = fx::use_temp_folder("clip_test");
        undo_clear();
        redo_clear();
        b = fx::small_block();
        p[0] = b.ann;
        p[1] = b.bo;
        const char *more[] = {"Ed Fox", "Flo Gil", "Gus Ho", "Hal Ito"};
        for (int i = 0; i < 4; i++) p[2 + i] = fx::person(more[i], b.pgy1->id);
        for (obj_rec *s = service_list; s; s = s->next) assign_abbr(s, OBJ_SERVICE);
        fx::show(b.page1);
        count_page_rows();
        // The column counts are set by hand from the page, with 31 for a page that gives no
        // number. Wrapping and repeats depend on them.
        page_col_count = table_col_count = cpg->cols ? cpg->cols : 31;
        msgbox_clear();
        sel_state = 0;
        change_count = 0;
        cursor_col = 1;
        cursor_row = 1;
    }
    // The history and the temporary file are cleared before rmdir, which fails on a folder that is
    // not empty.
    void TearDown() override {
        sel_state = 0;
        undo_clear();
        redo_clear();
        undo_remove_files();
        remove((dir + "Tarvex.tmp").c_str());
        rmdir(dir.c_str());
    }
    // The service a person holds on the first day of a column.
    int at(staff_rec *s, int col) { return fx::day(s, column_day_index(col)); }
    // Fills every day of the column, from span[0] up to but not including span[1]. A null service
    // writes 0, which empties the cell.
    void put(staff_rec *s, int col, service_rec *svc) {
        int span[2];
        col_day_span(col, 0, span);
        for (int i = span[0]; i < span[1]; i++) fx::set_day(s, i, svc ? svc->id : 0);
    }
    int row(staff_rec *s) { return row_of_obj(s->id); }
    // Leaves the selection on. A test that next pastes at a single cell must set sel_state back to
    // 0 first, or the paste would be spread over the old selection.
    void select(int c1, int r1, int c2, int r2) {
        sel_anchor_col = c1, sel_anchor_row = r1, sel_end_col = c2, sel_end_row = r2;
        sel_state = 1;
    }
};

} // namespace

TEST_F(ClipBlock, RangeRepeatsOverTheSelectionAndFillsFromASingleCell) {
    // The target is six columns wide, twice the width of the copied block.
    ASSERT_GE(page_col_count, 6);
    // A 2 x 3 block: rows Ann, Bo; columns 1 to 3.
    service_rec *svc[3] = {b.icu, b.wards, b.clinic};
    // Bo's row is Ann's shifted by one: Ann has ICU, Wards, Clinic and Bo has Wards, Clinic, ICU.
    // A paste that mixed up rows or columns would therefore show.
    for (int c = 1; c <= 3; c++) {
        put(b.ann, c, svc[c - 1]);
        put(b.bo, c, svc[(c) % 3]);
    }
    select(1, row(b.ann), 3, row(b.bo));
    ASSERT_EQ(copy_cells(0), 1);

    // Onto a 4 x 6 selection from Ed's row: the block repeats twice each way.
    select(1, row(p[2]), 6, row(p[5]));
    ASSERT_EQ(paste_native(1, row(p[2]), PASTE_UNDO, 0, 1), 1);
    for (int r = 0; r < 4; r++)
        for (int c = 1; c <= 6; c++) {
            // Even target rows come from Ann and odd ones from Bo. Columns repeat every three:
            // column 4 reads source column 1, and column 6 reads column 3.
            staff_rec *src = r % 2 == 0 ? b.ann : b.bo;
            EXPECT_EQ(at(p[2 + r], c), at(src, (c - 1) % 3 + 1)) << "row " << r << " col " << c;
        }
    sel_state = 0;
    // The whole paste is one step (a snapshot: the records are read back anew).
    EXPECT_EQ(undo_top, 1);
    // The ids are taken before the undo, since they are the way back to the persons once the
    // records have been replaced.
    int ids[6];
    for (int r = 0; r < 6; r++) ids[r] = p[r]->id;
    undo_apply();
    for (int r = 0; r < 6; r++) p[r] = (staff_rec *)find_obj(OBJ_STAFF, ids[r]);
    b.ann = p[0], b.bo = p[1];
    b.icu = (service_rec *)find_obj(OBJ_SERVICE, b.icu->id);
    b.clinic = (service_rec *)find_obj(OBJ_SERVICE, b.clinic->id);
    for (int r = 2; r < 6; r++) EXPECT_EQ(at(p[r], 1), 0);
    // Redo pastes the same block again.
    redo_apply();
    // Redo replaces the records as well, so the pointers are fetched again after each undo and
    // redo.
    for (int r = 0; r < 6; r++) p[r] = (staff_rec *)find_obj(OBJ_STAFF, ids[r]);
    EXPECT_EQ(at(p[2], 1), at(p[0], 1));
    // The far corner of the target: its fourth row comes from Bo and its sixth column from column
    // 3.
    EXPECT_EQ(at(p[5], 6), at(p[1], 3));
    undo_apply();
    for (int r = 0; r < 6; r++) p[r] = (staff_rec *)find_obj(OBJ_STAFF, ids[r]);
    b.ann = p[0], b.bo = p[1];
    EXPECT_EQ(at(p[2], 1), 0);

    // Onto one cell it fills 2 x 3 from that cell, and no more.
    select(1, row(b.ann), 3, row(b.bo));
    copy_cells(0);
    sel_state = 0;
    ASSERT_EQ(paste_native(2, row(p[2]), PASTE_UNDO, 0, 1), 1);
    // The block now starts at column 2, so Ann's columns 1 to 3 land in 2 to 4 and Bo's column 2,
    // Clinic, lands in 3. Column 5 and the third row lie just outside and stay empty.
    EXPECT_EQ(at(p[2], 2), b.icu->id);
    EXPECT_EQ(at(p[2], 4), b.clinic->id);
    EXPECT_EQ(at(p[3], 3), b.clinic->id);
    EXPECT_EQ(at(p[2], 5), 0);
    EXPECT_EQ(at(p[4], 2), 0);
}

// Two columns pasted at the last one: ICU fits, and Wards continues in column 1 of the same row
// instead of being dropped or moved to the next row.
TEST_F(ClipBlock, ColumnsPastTheLastWrapToTheFirst) {
    int last = page_col_count;
    put(b.ann, 1, b.icu);
    put(b.ann, 2, b.wards);
    select(1, row(b.ann), 2, row(b.ann));
    copy_cells(0);
    sel_state = 0;
    paste_native(last, row(b.bo), PASTE_UNDO, 0, 1);
    EXPECT_EQ(at(b.bo, last), b.icu->id);
    EXPECT_EQ(at(b.bo, 1), b.wards->id);
}

// What counts is the rotation the target cell already holds. Bo's first cell holds the locked
// Clinic and is left alone, while the second cell of the same paste is still filled.
TEST_F(ClipBlock, LockedRotationIsSkippedAndToldOnce) {
    b.clinic->lok = 1;
    put(b.ann, 1, b.icu);
    put(b.ann, 2, b.icu);
    put(b.bo, 1, b.clinic);
    select(1, row(b.ann), 2, row(b.ann));
    copy_cells(0);
    sel_state = 0;
    paste_native(1, row(b.bo), PASTE_UNDO, 0, 1);
    EXPECT_EQ(at(b.bo, 1), b.clinic->id); // the locked rotation stays
    EXPECT_EQ(at(b.bo, 2), b.icu->id);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "Some or all of the operation could not be completed due to locked rotation assignments.");
    // The count returns to zero once the user has been told, so that a later paste does not report
    // these cells again.
    EXPECT_EQ(locked_paste_count, 0);
}

TEST_F(ClipBlock, BlockOfACallPageIsNotPastedOnABlockPage) {
    put(b.ann, 1, b.icu);
    cursor_row = row(b.ann);
    // With no selection on, the copy takes just the cursor's cell.
    copy_cells(0);
    // The same block marked as from a call page.
    uint8_t *q = (uint8_t *)gmem_lock(cb_copy);
    q[CB_PAGE_TYPE] = PAGE_CALL;
    gmem_unlock(cb_copy);
    // Without PASTE_FROM_CLIPBOARD the paste works from cb_copy, so the changed page type is what
    // it sees.
    EXPECT_EQ(paste_native(1, row(b.bo), PASTE_UNDO, 0, 1), 0);
    EXPECT_EQ(at(b.bo, 1), 0);
    // The refusal has to come before a step is recorded, or Undo would offer a step that changed
    // nothing.
    EXPECT_EQ(undo_top, 0);
}

TEST_F(ClipBlock, TypedEntryIsOneStepThroughThePastePath) {
    b.wards->lok = 1;
    put(b.bo, 2, b.wards);
    cursor_col = 2;
    cursor_row = row(b.bo);
    // Over a locked rotation the entry is refused and told once.
    EXPECT_EQ(set_cursor_cell(0, "ICU", 1), 0);
    EXPECT_EQ(at(b.bo, 2), b.wards->id);
    EXPECT_EQ(msgbox_shown_count(), 1);
    b.wards->lok = 0;
    msgbox_clear();
    // Clears the history so that the count below belongs to the accepted entry alone.
    undo_clear();
    // Otherwise the entry lands with one step, and a new name makes a rotation.
    EXPECT_EQ(set_cursor_cell(0, "Nights", 1), 1);
    obj_rec *nights = find_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "Nights"));
    ASSERT_NE(nights, nullptr);
    EXPECT_EQ(at(b.bo, 2), nights->id);
    EXPECT_EQ(undo_top, 1);
    undo_apply();
    EXPECT_EQ(at(b.bo, 2), b.wards->id);
    EXPECT_EQ(msgbox_shown_count(), 0);
}

// The cut is a step of its own and the paste that follows is a second one, so undo_top goes from 1
// to 2.
TEST_F(ClipBlock, CutCopiesThenClearsTheCellInOneStep) {
    put(b.ann, 1, b.icu);
    cursor_row = row(b.ann);
    cut_command();
    EXPECT_EQ(at(b.ann, 1), 0);
    EXPECT_EQ(undo_top, 1);
    EXPECT_EQ(clip_format_available(cb_format()), 1);
    cursor_row = row(b.bo);
    paste_command();
    EXPECT_EQ(at(b.bo, 1), b.icu->id);
    EXPECT_EQ(undo_top, 2);
}

TEST_F(ClipBlock, TextPasteFillsCellsAcrossAndDown) {
    text_to_clipboard("ICU\tWards\r\nClinic");
    cursor_col = 2;
    cursor_row = 3;
    // With 0 the text is only measured: two lines, the widest of two fields. The call with 1 fills
    // the cells.
    ASSERT_EQ(paste_text_cells(0), 1);
    EXPECT_EQ(text_paste_lines, 2);
    EXPECT_EQ(text_paste_width, 2);
    ASSERT_EQ(paste_text_cells(1), 1);
    // select_row reports through the global cur_row, so each row is saved before the next call
    // replaces it.
    select_row(3);
    staff_rec *r3 = (staff_rec *)cur_row;
    select_row(4);
    staff_rec *r4 = (staff_rec *)cur_row;
    EXPECT_EQ(at(r3, 2), b.icu->id);
    EXPECT_EQ(at(r3, 3), b.wards->id);
    EXPECT_EQ(at(r4, 2), b.clinic->id);
    // The second line has one field only; the cell beside it is within the pasted area but gets
    // nothing.
    EXPECT_EQ(at(r4, 3), 0);
    EXPECT_EQ(undo_top, 1); // one step for the whole area
    int id3 = r3->id, id4 = r4->id;
    undo_apply();
    EXPECT_EQ(at((staff_rec *)find_obj(OBJ_STAFF, id3), 2), 0);
    EXPECT_EQ(at((staff_rec *)find_obj(OBJ_STAFF, id4), 2), 0);

    // A field of 41 characters makes the text unpasteable.
    text_to_clipboard("ICU\tAbcdefghijklmnopqrstuvwxyzabcdefghijklmno");
    // One field that is too long refuses the whole text, although ICU before it would fit, and
    // can_paste has to agree.
    EXPECT_EQ(paste_text_cells(0), 0);
    EXPECT_EQ(can_paste(), 0);
}

// Each case spoils one header field of a good block and puts the result on the clipboard. The
// paste must refuse it and leave the cell as it was, since trusting such a count or offset would
// lead outside the block.
TEST_F(ClipBlock, DamagedBlocksAreTreatedAsAbsent) {
    put(b.ann, 1, b.icu);
    cursor_row = row(b.ann);
    copy_cells(0);
    // The block is locked twice in this expression, once for the start and once for the end, so
    // two unlocks follow.
    std::vector<uint8_t> good((uint8_t *)gmem_lock(cb_copy),
                              (uint8_t *)gmem_lock(cb_copy) + gmem_size(cb_copy));
    gmem_unlock(cb_copy);
    gmem_unlock(cb_copy);
    struct {
        const char *what;
        int at, value;
    } cases[] = {
        {"rows past the block", CB_ROWS, 100000},
        {"negative columns", CB_COLS, -3},
        {"total past the memory", CB_TOTAL, 1 << 30},
        {"record size of another build", CB_REC_SIZE, 17},
        {"staff table past the end", CB_STAFF_AT, 1 << 29},
        {"first column past the page arrays", CB_FIRST_COL, 400},
    };
    for (auto &c : cases) {
        std::vector<uint8_t> bad = good;
        cb_put32(bad.data(), c.at, c.value);
        // The offset is only of interest when there is a table to read, so this case also claims
        // five entries of the proper size.
        if (c.at == CB_STAFF_AT)
            cb_put32(bad.data(), CB_STAFF_COUNT, 5), bad[CB_STAFF_ENTRY] = CB_STAFF_ENTRY_SIZE;
        gmem_rec *blk = gmem_alloc(bad.size());
        memcpy(gmem_lock(blk), bad.data(), bad.size());
        gmem_unlock(blk);
        // The order is open, empty, set, close: the old content has to be gone before the new
        // block is put there.
        ASSERT_EQ(clip_open(nullptr), 1);
        clip_empty();
        ASSERT_EQ(clip_set_data(cb_format(), blk), 1);
        clip_close();
        cursor_row = row(b.bo);
        // PASTE_FROM_CLIPBOARD makes the paste read the damaged block; without it the intact
        // cb_copy would be used and the cell filled.
        EXPECT_EQ(paste_native(1, row(b.bo), PASTE_FROM_CLIPBOARD | PASTE_UNDO, 0, 1), 0) << c.what;
        EXPECT_EQ(at(b.bo, 1), 0) << c.what;
    }
    // A block cut short by a byte is refused too.
    gmem_rec *blk = gmem_alloc(good.size() - 1);
    // Here all the header fields are good and only the size of the memory disagrees with them.
    memcpy(gmem_lock(blk), good.data(), good.size() - 1);
    gmem_unlock(blk);
    clip_open(nullptr);
    clip_empty();
    clip_set_data(cb_format(), blk);
    clip_close();
    EXPECT_EQ(paste_native(1, row(b.bo), PASTE_FROM_CLIPBOARD | PASTE_UNDO, 0, 1), 0);
}

// A requests packet goes to the packet reader, never into the cursor's cell.
TEST_F(ClipBlock, ARequestsPacketOnTheClipboardIsNotPastedIntoTheCell) {
    // The packet is plain text with several lines, so the text paste could take it for cell
    // entries if the packet check did not come first.
    text_to_clipboard("Kavri requests\r\nWPIN=3 1 20 2 2 2\r\nUPNO=3 12 Please\r\n");
    cursor_row = row(b.ann);
    int before = at(b.ann, 1);
    paste_command();
    EXPECT_EQ(at(b.ann, 1), before);
    // Only the last box is looked at; others may have come before it.
    int n = msgbox_shown_count();
    ASSERT_GE(n, 1);
    EXPECT_NE(std::string(msgbox_shown_text(n - 1)).find("I wasn't able to transfer any requests"),
              std::string::npos);
}

namespace {

// A call and shift schedule with the lines as rows of the call page.
struct ClipCall : testing::Test {
    // Starts each test on the call page of a 2025 schedule with an empty history. Custom times are
    // set to travel with a paste, a global setting that TearDown turns off again.
    fx::call_set c;
    void SetUp() override {
        c = fx::small_call(2025);
        for (obj_rec *o = staff_list; o; o = o->next) assign_abbr(o, OBJ_STAFF);
        fx::show(c.calls);
        count_page_rows();
        page_col_count = table_col_count = cpg->cols ? cpg->cols : 31;
        msgbox_clear();
        sel_state = 0;
        undo_clear();
        redo_clear();
        settings.paste_custom_times = 1;
    }
    void TearDown() override {
        settings.paste_custom_times = 0;
        undo_clear();
        redo_clear();
    }
};

} // namespace

TEST_F(ClipCall, OtherYearBlockMapsPersonsOfEveryIdByIdUnidAndAbbreviation) {
    int r = row_of_obj(c.med_call->id);
    ASSERT_GT(r, 0);
    int col = 1, index = column_day_index(col);
    // Bo on day 1 with custom hours 7:00 to 17:00 (codes are quarter hours + 1).
    fx::set_day(c.med_call, index, c.bo->id);
    fx::set_day(c.med_call, index + 1, c.cy->id);
    c.med_call->custom_times = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    // A zero entry is a day without custom hours, so the array is cleared before the one day is
    // set.
    memset(c.med_call->custom_times, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    // The low byte holds the start and the high byte the end: 7:00 is 28 quarter hours, stored as
    // 29, and 17:00 is 68, stored as 69.
    c.med_call->custom_times[index] = (int16_t)(29 + 256 * 69);
    cursor_col = col;
    cursor_row = r;
    sel_anchor_col = col, sel_anchor_row = r, sel_end_col = col + 1, sel_end_row = r;
    sel_state = 1;
    ASSERT_EQ(copy_cells(1), 1);
    sel_state = 0;
    // Kept as plain numbers, because the schedule of 2026 is about to replace these records.
    int bo_id = c.bo->id, bo_unid = c.bo->unid;

    // The next year: Bo's record now has id 700 and a new unique id, Cy
    // keeps the unique id under a new id, and another person took Bo's old id.
    fx::call_schedule(2026);
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    service_rec *med = fx::service("Medicine");
    service_rec *mc = fx::line("Med call", med);
    fx::person("Al Pha");
    staff_rec *zed = fx::person("Zed Young");
    staff_rec *bo = fx::person("Bo Chen");
    staff_rec *cy = fx::person("Cy Diaz");
    for (obj_rec *o = staff_list; o; o = o->next) assign_abbr(o, OBJ_STAFF);
    // Guards the point of the test: a paste that kept the raw id would give the day to Zed, and
    // that is only noticed if Zed really has Bo's old id.
    ASSERT_EQ(zed->id, bo_id);
    // Neither the id nor the unique id in the copied block leads to Bo any more, which leaves the
    // abbreviation.
    bo->id = 700;
    bo->unid = bo_unid + 5000;
    cy->unid = 0;
    fx::show(calls);
    count_page_rows();
    page_col_count = table_col_count = cpg->cols ? cpg->cols : 31;
    cursor_col = col;
    cursor_row = row_of_obj(mc->id);
    paste_command();
    // The index was worked out in the 2025 schedule. The cells go by their place on the page, so
    // the same index is expected to be filled in 2026.
    EXPECT_EQ(fx::day(mc, index), 700);
    EXPECT_EQ(fx::day(mc, index + 1), cy->id);
    ASSERT_NE(mc->custom_times, nullptr);
    EXPECT_EQ(mc->custom_times[index], 29 + 256 * 69);
}

TEST_F(ClipCall, TextFormsAreTriedBeforeTheBlock) {
    fx::show(c.shifts);
    count_page_rows();
    page_col_count = table_col_count = cpg->cols ? cpg->cols : 31;
    cursor_col = 2;
    cursor_row = 1;
    // Makes the row under the cursor current, so that cur_row is the line the hours will be
    // written to.
    select_row(1);
    service_rec *line = (service_rec *)cur_row;
    ASSERT_NE(line, nullptr);
    text_to_clipboard("PHRS=28 68");
    EXPECT_EQ(can_paste(), 1);
    paste_command();
    int index = column_day_index(2);
    ASSERT_NE(line->custom_times, nullptr);
    // The text gives plain quarter hours, and each is stored one higher: 28 becomes 29 in the low
    // byte, and 68 becomes 69 in the high byte. The mask leaves the top bit out of the comparison.
    EXPECT_EQ(line->custom_times[index] & 0xff, 29);
    EXPECT_EQ((line->custom_times[index] >> 8) & 0x7f, 69);
}

TEST_F(ClipBlock, MultiRowClinicCopyTakesEveryRowsHalfDaysAlong) {
    service_rec *gi = fx::clinic("GI");
    int d = column_day_index(1);
    staff_rec *src[2] = {b.ann, b.bo}, *dst[2] = {p[2], p[3]};
    for (int i = 0; i < 2; i++) {
        src[i]->clinic_am = new_day_array(src[i]->id);
        src[i]->clinic_pm = new_day_array(src[i]->id);
        dst[i]->clinic_am = new_day_array(dst[i]->id);
        dst[i]->clinic_pm = new_day_array(dst[i]->id);
    }
    // Ann gets a morning on the column's first day and Bo an afternoon on the second, so a paste
    // that mixed up rows, halves or days would be noticed.
    b.ann->clinic_am->v[d] = (int16_t)gi->id;
    b.bo->clinic_pm->v[d + 1] = (int16_t)gi->id;
    clinic_copy_mode = 1;
    select(1, row(b.ann), 1, row(b.bo));
    ASSERT_EQ(copy_cells(0), 1);
    // The mode is global and is switched off straight after the copy, so that later copies are
    // ordinary ones.
    clinic_copy_mode = 0;
    EXPECT_EQ(clinic_data_mark, 2);
    sel_state = 0;
    ASSERT_EQ(paste_native(1, row(p[2]), 0, 0, 1), 1);
    EXPECT_EQ(p[2]->clinic_am->v[d], gi->id);
    EXPECT_EQ(p[3]->clinic_pm->v[d + 1], gi->id);
    // The places where the other row's clinic would land if the rows were confused.
    EXPECT_EQ(p[3]->clinic_am->v[d], 0);
    EXPECT_EQ(p[2]->clinic_pm->v[d + 1], 0);
}

// A pointer copied with a record would mean nothing in another process. The test collects the
// addresses that Ann's and the other persons' records hold, searches the copied block for each,
// and then pastes to show that the data came along without them.
TEST_F(ClipBlock, NoAddressOfOursGoesIntoTheBlockAndPasteStillWorks) {
    // Ann has every kind of thing a pointer holds: arrays, texts, a next record.
    put(b.ann, 1, b.icu);
    b.ann->xc_days = new_day_array(b.ann->id);
    b.ann->xc_days->v[column_day_index(1)] = (int16_t)b.wards->id;
    b.ann->clinic_am = new_day_array(b.ann->id);
    str_set("a note", &b.ann->note_text);
    str_set("pager 12", &b.ann->contacts[0]);
    select(1, row(b.ann), 1, row(b.bo));
    ASSERT_EQ(copy_cells(0), 1);
    sel_state = 0;
    ASSERT_NE(cb_copy, nullptr);
    const uint8_t *block = (const uint8_t *)gmem_lock(cb_copy);
    size_t size = gmem_size(cb_copy);
    std::vector<const void *> ours;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        // Null pointers are left out, since a run of zero bytes would be found in almost any
        // block.
        for (const void *q : {(const void *)o, (const void *)o->next, (const void *)o->base_days,
                              (const void *)o->days, (const void *)s->xc_days, (const void *)s->clinic_am,
                              (const void *)s->note_text, (const void *)s->contacts[0]})
            if (q) ours.push_back(q);
    }
    for (const void *q : ours) {
        bool found = false;
        // Looks at every byte offset, because a record need not be aligned within the block. The
        // bound keeps the comparison from reading past the end.
        for (size_t i = 0; i + sizeof q <= size && !found; i++) found = !memcmp(block + i, &q, sizeof q);
        EXPECT_FALSE(found) << q;
    }
    gmem_unlock(cb_copy);
    // The markers still say which arrays the rows carry.
    ASSERT_EQ(paste_native(1, row(p[2]), 0, 0, 1), 1);
    EXPECT_EQ(at(p[2], 1), b.icu->id);
    // The target had no such array before, so the paste must have created it from the data in the
    // block.
    ASSERT_NE(p[2]->xc_days, nullptr);
    EXPECT_EQ(p[2]->xc_days->v[column_day_index(1)], b.wards->id);
}

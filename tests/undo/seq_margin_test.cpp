// The sequence-rule margin of a repaint after an edit: how many days either
// side of the edited cell the runs of the persons it concerns reach, and
// the repaint of an undone or pasted call-page cell that takes them in and
// no more.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/rows.h"
#include "model/seq_rules.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "record_target.h"
#include "schedfile/clipboard.h"
#include "tests/rules/rule_fixture.h"
#include "views/geometry.h"
#include "views/page_layout.h"

namespace {

// A call page in table form from the schedule's first day; Ann has a
// Sequence rule of at most 3 days in a row on "Med call", Bo none.
struct SeqMargin : testing::Test {
    fx::call_set c;
    rule_rec *runs = nullptr;
    dc_rec *dc = nullptr;
    int col = 10, row = 0;
    void SetUp() override {
        undo_clear();
        redo_clear();
        c = fx::small_call();
        runs = rx::rule("runs", RT_SEQUENCE);
        rx::cond(runs, CK_CALL, {c.med_call->id}, 1, 3);
        c.ann->seqr = (int16_t)runs->id;
        rx::show_from_start(c.calls);
        count_page_rows();
        dc = paint_page_recorded(1600, 700);
        row = row_of_obj(c.med_call->id);
        cursor_col = col, cursor_row = row;
    }
    void TearDown() override {
        end_record_target(dc);
        undo_clear();
        redo_clear();
        fx::show(nullptr); // no page's view flags stay for the next test
        clear_schedule();
    }
    int index_of(int column) { return day_index(c2jd(column)); }
    // The columns the last repaint of the row took in: its first and last.
    void last_repainted(int *first, int *last) {
        std::vector<std::string> clips = record_lines(dc, "clip ");
        ASSERT_FALSE(clips.empty()) << "nothing was repainted";
        int l, t, r, b;
        ASSERT_EQ(sscanf(clips.back().c_str(), "clip %d %d %d %d", &l, &t, &r, &b), 4) << clips.back();
        *first = *last = -1;
        rel_coords++;
        for (int k = 0; k <= page_col_count; k++) {
            rect_rec cell;
            if (!cell_rect(k, row, &cell)) continue;
            int mid = (cell.left + cell.right) / 2;
            if (mid > l && mid < r) {
                if (*first < 0) *first = k;
                *last = k;
            }
        }
        rel_coords--;
    }
};

TEST_F(SeqMargin, TheLargestLimitOfTheNamedPersonAndTheCursorCellsPerson) {
    rule_rec *cover = rx::rule("not a sequence", RT_COVERAGE);
    struct {
        const char *name;
        staff_rec *in_cell; // who the cursor cell holds
        staff_rec *named;
        service_rec *line;
        int16_t ann_rule; // 0: Ann's own Sequence rule
        int margin;
    } cases[] = {
        {"the named person's rule", nullptr, c.ann, c.med_call, 0, 3},
        {"the cursor cell's person's rule", c.ann, c.bo, c.med_call, 0, 3},
        {"neither has a rule", c.bo, c.cy, c.med_call, 0, 0},
        {"a line the rule does not name", c.ann, c.ann, c.surg_call, 0, 0},
        {"no line", c.ann, c.ann, nullptr, 0, 0},
        {"the slot names a rule of another type", c.ann, c.ann, c.med_call, (int16_t)cover->id, 0},
        {"the slot names no rule", c.ann, c.ann, c.med_call, 999, 0},
    };
    for (auto &k : cases) {
        c.ann->seqr = k.ann_rule ? k.ann_rule : (int16_t)runs->id;
        fx::set_day(c.med_call, index_of(col), k.in_cell ? k.in_cell->id : 0);
        EXPECT_EQ(seq_rule_margin(k.named->id, k.line ? k.line->id : 0), k.margin) << k.name;
    }
}

// Undoing a cell on the call page repaints the changed day and, for a
// person with a Sequence rule, the days either side that the run may reach;
// not the whole row.
TEST_F(SeqMargin, AnUndoneCellRepaintsItsDayWidenedByTheMargin) {
    struct {
        staff_rec *who;
        int first, last;
    } cases[] = {{c.ann, col - 3, col + 3}, {c.bo, col, col}};
    for (auto &k : cases) {
        cursor_col = col, cursor_row = row;
        ASSERT_EQ(undo_push(1, c.med_call, 0, 0), 1);
        fx::set_day(c.med_call, index_of(col), k.who->id);
        dc_record_clear(dc);
        undo_apply();
        EXPECT_EQ(fx::day(c.med_call, index_of(col)), 0);
        int first, last;
        last_repainted(&first, &last);
        EXPECT_EQ(first, k.first) << k.who->name;
        EXPECT_EQ(last, k.last) << k.who->name;
        redo_clear();
    }
}

// An undo puts the cursor back on the cell of its step: the cell the
// cursor stood on is drawn again too, else it goes on showing the cursor.
TEST_F(SeqMargin, AnUndoThatMovesTheCursorRepaintsTheCellItLeft) {
    cursor_col = col, cursor_row = row;
    ASSERT_EQ(undo_push(1, c.med_call, 0, 0), 1);
    fx::set_day(c.med_call, index_of(col), c.bo->id);
    int away = col + 5;
    cursor_col = away;
    dc_record_clear(dc);
    undo_apply();
    EXPECT_EQ(cursor_col, col);
    rect_rec left;
    rel_coords++;
    ASSERT_TRUE(cell_rect(away, row, &left));
    rel_coords--;
    int mid_x = (left.left + left.right) / 2, mid_y = (left.top + left.bottom) / 2;
    bool repainted = false;
    for (const std::string &clip : record_lines(dc, "clip ")) {
        int l, t, r, b;
        if (sscanf(clip.c_str(), "clip %d %d %d %d", &l, &t, &r, &b) == 4 && mid_x > l && mid_x < r &&
            mid_y > t && mid_y < b)
            repainted = true;
    }
    EXPECT_TRUE(repainted) << "the cell the cursor left was not drawn again";
    redo_clear();
}

// A step recorded with the cursor on the row heading puts it back there,
// outside the changed days: that cell is drawn again too, or the row shows
// no cursor while the InfoBox speaks of it.
TEST_F(SeqMargin, AnUndoThatMovesTheCursorRepaintsTheCellItLandsOn) {
    int other = row_of_obj(c.surg_call->id);
    ASSERT_NE(other, row);
    cursor_col = 0, cursor_row = row;
    ASSERT_EQ(undo_push(1, c.med_call, 0, 0), 1);
    fx::set_day(c.med_call, index_of(col), c.bo->id);
    cursor_col = 0, cursor_row = other;
    dc_record_clear(dc);
    undo_apply();
    ASSERT_EQ(cursor_col, 0);
    ASSERT_EQ(cursor_row, row);
    rect_rec heading;
    rel_coords++;
    ASSERT_TRUE(cell_rect(0, row, &heading));
    rel_coords--;
    // The whole cell, not a strip crossing it.
    bool repainted = false;
    for (const std::string &clip : record_lines(dc, "clip ")) {
        int l, t, r, b;
        if (sscanf(clip.c_str(), "clip %d %d %d %d", &l, &t, &r, &b) == 4 && l <= heading.left &&
            r >= heading.right && t <= heading.top && b >= heading.bottom)
            repainted = true;
    }
    EXPECT_TRUE(repainted) << "the row heading the cursor came back to was not drawn again";
    redo_clear();
}

// A cell pasted over the cursor cell repaints the same way: the margin of
// the person who was there and of the one pasted.
TEST_F(SeqMargin, APastedCellRepaintsItsDayWidenedByTheMargin) {
    fx::set_day(c.med_call, index_of(col + 20), c.ann->id);
    sel_state = 0;
    cursor_col = col + 20;
    ASSERT_EQ(copy_cells(0), 1);
    cursor_col = col;
    dc_record_clear(dc);
    ASSERT_EQ(paste_native(col, row, PASTE_UNDO, 0, 1), 1);
    EXPECT_EQ(fx::day(c.med_call, index_of(col)), c.ann->id);
    int first, last;
    last_repainted(&first, &last);
    EXPECT_EQ(first, col - 3);
    EXPECT_EQ(last, col + 3);
}

} // namespace

namespace {

// A person's away day stands in the slot row of an away service shown on
// the call page: taking back a change to the person's days repaints the
// changed columns over every row, the slot row with them.
TEST(UndoRepaint, APersonsUndoneDaysRepaintTheShownAwayServicesSlotRows) {
    undo_clear();
    redo_clear();
    fx::call_month_set m = fx::call_month();
    m.vacation->vons = 1;
    rx::show_from_start(m.calls);
    count_page_rows();
    int slot_row = 0;
    for (int r = 1; r <= page_row_count && !slot_row; r++) {
        select_row(r);
        if (cur_row && ((service_rec *)cur_row)->parent == m.vacation->id) slot_row = r;
    }
    ASSERT_GT(slot_row, 0) << "no slot row";
    dc_rec *dc = paint_page_recorded(1600, 700);
    int col = 10;
    cursor_col = col, cursor_row = 1;
    ASSERT_EQ(undo_push(1, m.ann, 0, 0), 1);
    fx::set_day(m.ann, day_index(c2jd(col)), m.vacation->id << 4 | 7);
    dc_record_clear(dc);
    undo_apply();
    std::vector<std::string> clips = record_lines(dc, "clip ");
    ASSERT_FALSE(clips.empty()) << "nothing was repainted";
    int l, t, r, b;
    ASSERT_EQ(sscanf(clips.back().c_str(), "clip %d %d %d %d", &l, &t, &r, &b), 4) << clips.back();
    rect_rec slot;
    rel_coords++;
    ASSERT_TRUE(cell_rect(col, slot_row, &slot));
    rel_coords--;
    EXPECT_LE(t, slot.top) << clips.back();
    EXPECT_GE(b, slot.bottom) << clips.back();
    end_record_target(dc);
    undo_clear();
    redo_clear();
    fx::show(nullptr);
    clear_schedule();
}

} // namespace

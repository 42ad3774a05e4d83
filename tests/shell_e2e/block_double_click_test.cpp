// Double clicks on a block page in the running program: a rotation's cell
// shows the rotation's call or shift page with the cursor on its row, and
// a cell of the all-staff view goes to the block page of that row's
// person's staff type.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/toolbox_mgr.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "views/redraw.h"
#include "running_fixture.h"

namespace {

struct BlockDoubleClick : RunningProgram {
    fx::block_set b;
    uint8_t saved_level = 0;
    void SetUp() override {
        RunningProgram::SetUp();
        saved_level = settings.skill_level;
        settings.skill_level = 0;
        b = fx::small_block(2025);
        fx::show(b.page1);
        goto_page(b.page1, 1);
        // The first double click on a page shows a hidden InfoBox instead.
        int det = tool_box_index("DET");
        if (det >= 0 && !*tool_boxes[det].open_flag) do_command(CMD_INFOBOX, 0);
        pump();
    }
    void TearDown() override {
        settings.skill_level = saved_level;
        RunningProgram::TearDown();
    }
    // A double click at the middle of cell (col, row), as the window gets it.
    void double_click(int col, int row) {
        full_redraw();
        pump();
        rect_rec cell;
        ASSERT_TRUE(cell_rect(col, row, &cell)) << col << "," << row;
        intptr_t at = make_lparam((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        send_message(main_hwnd, MSG_LBUTTONDOWN, 1, at);
        send_message(main_hwnd, MSG_LBUTTONUP, 0, at);
        send_message(main_hwnd, MSG_LBUTTONDBLCLK, 1, at);
        send_message(main_hwnd, MSG_LBUTTONUP, 0, at);
        pump();
    }
    static const obj_rec *cursor_record() {
        select_row(cursor_row);
        return cur_row;
    }
};

// The rotation's own page by its kind, the cursor on its row at the day
// of the clicked block; a rotation with neither call nor shifts stays.
TEST_F(BlockDoubleClick, ARotationCellShowsItsCallOrShiftPage) {
    b.icu->call_type = 1;
    b.wards->call_type = -1;
    b.clinic->call_type = 0;
    service_rec *other = fx::service("Other call");
    other->call_type = 1;
    classify_svc(b.icu);
    classify_svc(b.wards);
    classify_svc(other);
    int ann = row_of_obj(b.ann->id), bo = row_of_obj(b.bo->id);
    ASSERT_GT(ann, 0);
    ASSERT_GT(bo, 0);
    fx::put_block(b.bo, 3, b.clinic->id);
    fx::put_block(b.ann, 2, b.icu->id);
    int day = cell_obj_id(2, 0);

    double_click(3, bo);
    EXPECT_EQ(cpg, b.page1) << "a rotation without call or shifts has no page to show ";

    double_click(2, ann);
    ASSERT_TRUE(cpg);
    EXPECT_EQ(cpg->kind_field, PAGE_CALL);
    const obj_rec *row = cursor_record();
    ASSERT_TRUE(row);
    const service_rec *line = (const service_rec *)row;
    EXPECT_TRUE(row == b.icu || line->parent == b.icu->id) << row->name;
    EXPECT_EQ(cell_obj_id(cursor_col, 0), day);

    goto_page(b.page1, 1);
    fx::put_block(b.ann, 4, b.wards->id);
    double_click(4, row_of_obj(b.ann->id));
    ASSERT_TRUE(cpg);
    EXPECT_EQ(cpg->kind_field, PAGE_SHIFT);
    row = cursor_record();
    ASSERT_TRUE(row);
    line = (const service_rec *)row;
    EXPECT_TRUE(row == b.wards || line->parent == b.wards->id) << row->name;
}

// In the all-staff view a person of the other staff type leads to that
// type's block page in its own view, the cursor on the person and the day.
TEST_F(BlockDoubleClick, AllStaffViewGoesToThePersonsStaffTypePage) {
    fx::page(PAGE_CALL, "Call");
    last_call_page_type = PAGE_CALL;
    ASSERT_TRUE(set_view_mode(VIEW_ALL_STAFF));
    ASSERT_TRUE(class_view);
    int cy = row_of_obj(b.cy->id);
    ASSERT_GT(cy, 0) << "the all-staff view shows every staff type";
    int day = cell_obj_id(2, 0);

    double_click(2, cy);
    EXPECT_EQ(cpg, b.page2);
    EXPECT_FALSE(class_view);
    EXPECT_EQ(cursor_record(), (const obj_rec *)b.cy);
    EXPECT_EQ(cursor_col, day_to_column(day)) << "the block that holds the day";
}

// A beginner is told to type, and nothing else happens.
TEST_F(BlockDoubleClick, ABeginnerIsToldToType) {
    b.icu->call_type = 1;
    classify_svc(b.icu);
    fx::put_block(b.ann, 2, b.icu->id);
    settings.skill_level = 2;
    msgbox_clear();
    double_click(2, row_of_obj(b.ann->id));
    EXPECT_EQ(cpg, b.page1);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("just start typing"), std::string::npos);
}

} // namespace

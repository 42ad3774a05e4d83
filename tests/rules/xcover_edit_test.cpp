// Cross-cover editing on a block page: the givers of the cursor cell, a
// choice written and taken back, and one choice applied to every cell of
// a rotation.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/xcover_edit.h"
#include "shell/settings.h"

namespace {

struct xc_env {
    fx::block_set b;
    service_rec *er, *nights; // two "To" rotations
};

// PGY1 page current; ICU "From", ER and Nights "To"; Ann on ICU and Bo on
// ER in blocks 2 and 3.
xc_env xc_setup() {
    xc_env e;
    e.b = fx::small_block();
    e.er = fx::service("ER");
    e.nights = fx::service("Nights");
    e.b.icu->xcov = XC_FROM;
    e.er->xcov = XC_TO;
    e.nights->xcov = XC_TO;
    e.b.wards->xcov = XC_FROM;
    e.b.page1->cols = e.b.page2->cols = 13; // thirteen blocks
    fx::show(e.b.page1);
    for (int col = 2; col <= 3; col++) {
        fx::put_block(e.b.ann, col, e.b.icu->id);
        fx::put_block(e.b.bo, col, e.er->id);
    }
    memset(xc_chosen, 0, sizeof xc_chosen);
    xc_halves = 0;
    xc_half = 1;
    settings.xcov_markers = 0;
    undo_clear();
    return e;
}

// The row of a person on the current page.
int row_of(const staff_rec *p) {
    select_row(ROW_COUNT_ONLY);
    for (int r = 1; r <= page_row_count; r++) {
        select_row(r);
        if (cur_row == p) return r;
    }
    return 0;
}

void choose(std::initializer_list<const service_rec *> rots) {
    memset(xc_chosen, 0, sizeof xc_chosen);
    for (const service_rec *s : rots) xc_chosen[s->id] = 1;
}

TEST(XcoverEdit, GiversOfRotationCell) {
    xc_env e = xc_setup();
    e.b.bo->xc_block_svc[2] = (int16_t)e.b.icu->id;
    struct {
        const staff_rec *row;
        int col, count, first;
    } cases[] = {
        {e.b.bo, 2, 1, e.b.icu->id}, // "To": the rotations Bo covers
        {e.b.ann, 2, 1, e.er->id},   // "From": the givers' own rotations
        {e.b.ann, 3, 0, 0},          // nobody covers ICU in block 3
        {e.b.bo, 3, 0, 0},           // Bo covers nothing there
    };
    for (auto &c : cases) {
        cursor_col = c.col;
        cursor_row = row_of(c.row);
        ASSERT_GT(cursor_row, 0);
        int16_t out[4] = {-1, -1, -1, -1};
        EXPECT_EQ(xcover_givers(out, 4, 3, nullptr), c.count) << c.row->name << " " << c.col;
        EXPECT_EQ(out[0], c.first);
        EXPECT_EQ(out[c.count], 0); // ended by 0
    }
    // No room: nothing written past max.
    cursor_col = 2;
    cursor_row = row_of(e.b.bo);
    int16_t one[1] = {-1};
    EXPECT_EQ(xcover_givers(one, 1, 3, nullptr), 0);
    EXPECT_EQ(one[0], 0);
}

TEST(XcoverEdit, ToChoiceWritesValueAndUndoTakesItBack) {
    xc_env e = xc_setup();
    xc_service = e.er->id;
    cursor_col = 2;
    cursor_row = row_of(e.b.bo);
    struct {
        std::initializer_list<const service_rec *> rots;
        int group; // 1: a group value is expected
        int plain;
    } cases[] = {
        {{e.b.icu}, 0, e.b.icu->id},
        {{e.b.icu, e.b.wards}, 1, 0},
        {{}, 0, 0},
    };
    for (auto &c : cases) {
        choose(c.rots);
        EXPECT_EQ(apply_xcover_choice(1), (int)c.rots.size());
        int v = xc_value_of(e.b.bo, 2, 0);
        if (c.group)
            EXPECT_GT(v, XC_GROUP_BASE);
        else
            EXPECT_EQ(v, c.plain);
        int span[2];
        col_day_span(2, 0, span);
        ASSERT_NE(e.b.bo->xc_days, nullptr);
        EXPECT_EQ(e.b.bo->xc_days->v[span[0]], v); // the day layer agrees
        EXPECT_EQ(xc_value_of(e.b.bo, 3, 0), 0);   // the next block untouched
    }
    EXPECT_GE(undo_top, 3);
    EXPECT_GT(change_count, 0);
    // Taking back the clearing restores the group on the days.
    int span[2];
    col_day_span(2, 0, span);
    undo_apply();
    EXPECT_GT(e.b.bo->xc_days->v[span[0]], XC_GROUP_BASE);
}

TEST(XcoverEdit, WithoutWriteOnlyMarks) {
    xc_env e = xc_setup();
    xc_service = e.er->id;
    cursor_col = 2;
    cursor_row = row_of(e.b.bo);
    choose({e.b.icu});
    e.b.bo->mark = 0;
    apply_xcover_choice(0);
    EXPECT_EQ(e.b.bo->mark, 1);
    EXPECT_EQ(xc_value_of(e.b.bo, 2, 0), 0);
    EXPECT_EQ(undo_top, 0);
}

TEST(XcoverEdit, FromChoiceAddsAndRemovesTheRotation) {
    xc_env e = xc_setup();
    xc_service = e.b.icu->id;
    cursor_col = 2;
    cursor_row = row_of(e.b.ann);
    e.b.bo->xc_block_svc[2] = (int16_t)e.b.wards->id;
    choose({e.er}); // Bo's rotation chosen: ICU joins what Bo covers
    EXPECT_EQ(apply_xcover_choice(1), 1);
    int v = xc_value_of(e.b.bo, 2, 0);
    EXPECT_TRUE(id_in_group(v, e.b.icu->id));
    EXPECT_TRUE(id_in_group(v, e.b.wards->id));
    EXPECT_EQ(undo_top, 1); // one step for the rotation's givers
    choose({});             // unchosen: ICU leaves again
    apply_xcover_choice(1);
    EXPECT_EQ(xc_value_of(e.b.bo, 2, 0), e.b.wards->id);
    EXPECT_EQ(xc_value_of(e.b.ann, 2, 0), 0); // Ann is not on a "To" rotation
}

TEST(XcoverEdit, HalfOfBlock) {
    xc_env e = xc_setup();
    xc_service = e.er->id;
    cursor_col = 2;
    cursor_row = row_of(e.b.bo);
    xc_halves = 2;
    choose({e.b.icu});
    apply_xcover_choice(1);
    EXPECT_EQ(xc_value_of(e.b.bo, 2, 1), e.b.icu->id);
    EXPECT_EQ(xc_value_of(e.b.bo, 2, 0), 0);
    EXPECT_EQ(xc_half, 2);
}

TEST(XcoverEdit, ApplyEverywhereOverTwoPages) {
    xc_env e = xc_setup();
    // Cy (PGY2) on ER in block 4 of the other page.
    e.b.cy->block_svc[4] = (int16_t)e.er->id;
    xc_service = e.er->id;
    cursor_col = 1;
    cursor_row = 1;
    choose({e.b.icu});
    struct {
        int all;
        int cy_value;
    } cases[] = {{0, 0}, {1, e.b.icu->id}};
    for (auto &c : cases) {
        undo_clear();
        int applied = xcover_apply_everywhere(c.all);
        EXPECT_EQ(applied, c.all ? 3 : 2);
        EXPECT_EQ(xc_value_of(e.b.bo, 2, 0), e.b.icu->id);
        EXPECT_EQ(xc_value_of(e.b.bo, 3, 0), e.b.icu->id);
        EXPECT_EQ(xc_value_of(e.b.cy, 4, 0), c.cy_value);
        EXPECT_EQ(cpg, e.b.page1); // page and cursor restored
        EXPECT_EQ(cursor_col, 1);
        EXPECT_EQ(undo_top, 1); // one step for the whole
    }
}

} // namespace

namespace {

// Taking a write back restores what the block view reads, not only the days.
TEST(XcoverEdit, UndoRestoresTheBlockValue) {
    struct {
        int from; // 0: a "To" write (kind 1), 1: a "From" write (kind 17), 2: apply to all (kind 16)
    } cases[] = {{0}, {1}, {2}};
    for (auto &c : cases) {
        xc_env e = xc_setup();
        xc_service = c.from == 1 ? e.b.icu->id : e.er->id;
        cursor_col = 2;
        cursor_row = row_of(c.from == 1 ? e.b.ann : e.b.bo);
        choose({c.from == 1 ? e.er : e.b.icu});
        if (c.from == 2)
            xcover_apply_everywhere(0);
        else
            apply_xcover_choice(1);
        ASSERT_EQ(xc_value_of(e.b.bo, 2, 0), e.b.icu->id) << c.from;
        undo_apply();
        EXPECT_EQ(xc_value_of(e.b.bo, 2, 0), 0) << c.from;
        EXPECT_EQ(xc_value_of(e.b.bo, 3, 0), 0) << c.from;
    }
}

} // namespace

namespace {

// With service rows shown, the givers of a "From" rotation's row that day,
// filtered by their own rotation's kind; they also enter the selection list.
TEST(XcoverEdit, GiversOfServiceRowByKind) {
    xc_env e = xc_setup();
    e.nights->call_type = 4; // a call rotation
    e.er->call_type = 0;     // a day rotation
    int span[2];
    col_day_span(2, 0, span);
    int day = span[0];
    fx::set_day(e.b.bo, day, e.er->id);
    fx::set_day(e.b.di, day, e.nights->id);
    fx::set_day(e.b.cy, day, e.b.wards->id); // not a "To" rotation: no giver
    for (staff_rec *s : {e.b.bo, e.b.di, e.b.cy}) {
        s->xc_days = new_day_array(s->id);
        s->xc_days->v[day] = (int16_t)e.b.icu->id;
    }
    unsigned char keep = svc_rows;
    svc_rows = 1;
    fixed_row_obj = e.b.icu;
    cursor_col = 2;
    cursor_row = 1;
    struct {
        int kind;
        int count;
        const staff_rec *first;
        const service_rec *own;
    } cases[] = {
        {1, 1, e.b.bo, e.er},     // ER has no call type
        {2, 1, e.b.di, e.nights}, // Nights is a call rotation
        {3, 2, e.b.bo, e.er},
    };
    for (auto &c : cases) {
        sel_list_clear();
        int16_t out[8], own[8];
        EXPECT_EQ(xcover_givers(out, 8, c.kind, own), c.count) << c.kind;
        EXPECT_EQ(out[0], c.first->id);
        EXPECT_EQ(own[0], c.own->id);
        EXPECT_EQ(out[c.count], 0);
        EXPECT_EQ(sel_count, c.count);
    }
    fixed_row_obj = e.b.wards; // "From" too, but nobody covers it
    int16_t out[4];
    EXPECT_EQ(xcover_givers(out, 4, 3, nullptr), 0);
    fixed_row_obj = e.er; // a "To" rotation's row gives nothing
    EXPECT_EQ(xcover_givers(out, 4, 3, nullptr), 0);
    fixed_row_obj = nullptr;
    svc_rows = keep;
    sel_list_clear();
}

} // namespace

// A person's day cells as the clinic scheduling box computes and paints
// them: in block schedules the first day of the block page and the four
// days before it hold no clinic whatever the rotation allows; in call
// schedules a day ruled out by an away paints the colour of its away
// service (pixels on an image).
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "panels/clinic_box_cells.h"
#include "panels/clinic_slots.h"
#include "platform/dc.h"
#include "rules/avail.h"
#include "schedfile/header.h"
#include "views/draw.h"

namespace {

obj_rec *no_rows[1] = {nullptr};

TEST(ClinicBoxCells, AwayDaysOfACallSchedulePaintTheirServiceColour) {
    fx::call_set c = fx::small_call();
    service_rec *vac = fx::service("Vac");
    service_rec *cme = fx::service("CME");
    service_rec *leave = fx::service("Leave");
    for (service_rec *s : {vac, cme, leave}) s->nlines = -1; // off-schedule services
    const int first = 40;
    fx::set_day(c.ann, first, vac->id << 4 | DC_AWAY);
    fx::set_day(c.ann, first + 1, cme->id << 4 | DC_AWAY);
    fx::set_day(c.ann, first + 2, leave->id << 4 | DC_AWAY);
    uint16_t cells[4] = {};
    clinic_box_fill(c.ann, cells, day_of_index(first), 4, nullptr, no_rows, no_rows);
    EXPECT_EQ(cells[0] & (CELL_NO_CLINIC | CELL_AVAIL), CELL_NO_CLINIC | CELL_AVAIL) << "Vac";
    EXPECT_EQ(cells[1] & (CELL_NO_CLINIC | CELL_HOLIDAY), CELL_NO_CLINIC | CELL_HOLIDAY) << "CME";
    EXPECT_EQ(cells[2] & (CELL_NO_CLINIC | CELL_OUTSIDE), CELL_NO_CLINIC | CELL_OUTSIDE) << "other";
    EXPECT_FALSE(cells[3] & CELL_NO_CLINIC) << "a plain day";

    const int w = 20, h = 16;
    dc_rec *dc = dc_create_image(4 * w + 4, h + 4);
    ASSERT_NE(dc, nullptr);
    client_rect = {0, 0, 4 * w + 3, h + 3};
    view_rect = client_rect;
    ASSERT_EQ(draw_begin(dc), dc);
    set_clip_r(&client_rect);
    repaint_on = 1;
    rect_rec row = {0, 0, 4 * w, h};
    clinic_box_draw_week_full(cells, nullptr, 4, &row, w, -1, -1, 0, 0);
    draw_end();
    struct {
        int cell, code;
    } want[] = {{0, 66}, {1, 53}, {2, 37}};
    for (auto &k : want) {
        colorref got = dc_get_pixel(dc, k.cell * w + w / 4, h / 4);
        EXPECT_EQ(got, code_color(k.code)) << "cell " << k.cell << " colour " << k.code;
    }
    EXPECT_EQ(dc_get_pixel(dc, 3 * w + w / 4, h / 4), 0xFFFFFFu) << "the plain day stays blank";
    dc_delete(dc);
    clear_schedule();
}

} // namespace

// What repaints after a person's clinics changed: on the clinic page shown
// by person only the cursor row when that row is the person and nothing else
// on the page depends on the person's clinics, otherwise every row; on a
// page of services nothing unless the clinic highlight is on; after a
// check of the Weekly clinics box, the cursor row's clinic column alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/view_flags.h"
#include "panels/clinic_box.h"
#include "panels/clinic_boxes.h"
#include "record_target.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "views/cell_marks.h"
#include "views/clinic_cells.h"
#include "views/geometry.h"
#include "views/page_layout.h"

namespace {

struct ClinicRepaint : ::testing::Test {
    sch_header_rec saved_hdr;
    fx::block_set b;
    page_rec *clinics = nullptr;
    dc_rec *dc = nullptr;
    void SetUp() override {
        saved_hdr = sch_hdr;
        b = fx::small_block();
        int july = day_number(7, 7, 2025);
        clinics = fx::clinic_week(b.pgy1->id, july);
        service_rec *peds = fx::clinic("Peds", "PED"), *derm = fx::clinic("Derm", "DRM");
        b.ann->clinic_am = new_day_array(b.ann->id);
        b.ann->clinic_am->v[day_index(july)] = (int16_t)peds->id;
        b.bo->clinic_am = new_day_array(b.bo->id);
        b.bo->clinic_am->v[day_index(july + 1)] = (int16_t)derm->id;
        sch_hdr.tcc[0] = 0;
        settings.show_continuity = 0;
        clinic_opts = clinic_cell_opts{};
        fx::show(clinics);
        dc = paint_page_recorded(1280, 900);
    }
    void TearDown() override {
        end_record_target(dc);
        clinic_opts = clinic_cell_opts{};
        sch_hdr = saved_hdr;
        clear_schedule();
    }
    int row_of(const staff_rec *p) {
        for (int r = 1; r <= page_row_count; r++)
            if (cell_obj_id(0, r) == p->id) return r;
        return 0;
    }
    // The block page, painted afresh with its clinic column at the right.
    void show_block_page_with_clinic_column() {
        settings.clinic_days_right = 1;
        settings.clinic_days_names = 0;
        fx::show(b.page1);
        end_record_target(dc);
        dc = paint_page_recorded(1280, 900);
    }
    // The clinic captions one repaint puts on the screen: those drawn inside
    // the clip in force when they were drawn.
    std::string painted_after(staff_rec *who) {
        dc_record_clear(dc);
        layout_hold = 1;
        clinic_box_repaint(who);
        layout_hold = 0;
        flush_lines();
        bool ped = false, drm = false;
        int cl = -1, ct = -1, cr = -1, cb = -1; // the clip, -1: none
        for (int i = 0; i < dc_record_count(dc); i++) {
            std::string l = dc_record_line(dc, i);
            int x, y;
            char text[40];
            if (sscanf(l.c_str(), "clip %d %d %d %d", &cl, &ct, &cr, &cb) == 4) continue;
            if (l == "clip none") cl = ct = cr = cb = -1;
            if (sscanf(l.c_str(), "text_out %d %d \"%39[^\"]", &x, &y, text) != 3) continue;
            if (cl >= 0 && (x < cl || x >= cr || y < ct || y >= cb)) continue;
            ped |= !strcmp(text, "PED");
            drm |= !strcmp(text, "DRM");
        }
        return std::string(ped ? "PED" : "") + (ped && drm ? " " : "") + (drm ? "DRM" : "");
    }
};

TEST_F(ClinicRepaint, ThePersonsRowAloneOrEveryRow) {
    ASSERT_TRUE(clinic_layer);
    cursor_row = row_of(b.ann);
    ASSERT_GT(cursor_row, 0);
    EXPECT_EQ(painted_after(b.ann), "PED") << "the cursor row is Ann's";
    EXPECT_EQ(painted_after(b.bo), "PED DRM") << "Bo is not the cursor row";
    EXPECT_EQ(painted_after(nullptr), "PED DRM");
    clinic_opts.same_time = 1; // a teammate's cells may show a clash
    EXPECT_EQ(painted_after(b.ann), "PED DRM");
}

TEST_F(ClinicRepaint, AServicePageWithoutTheClinicHighlightRepaintsNothing) {
    fx::show(b.page1);
    ASSERT_FALSE(clinic_page);
    sch_hdr.clsh = 0;
    dc_record_clear(dc);
    clinic_box_repaint(b.ann);
    EXPECT_EQ(record_count(dc, "text_out"), 0);
}

TEST_F(ClinicRepaint, AWeeklyCheckRepaintsTheCursorRowsClinicColumnAlone) {
    show_block_page_with_clinic_column();
    ASSERT_TRUE(clinic_display_mode());
    cursor_row = row_of(b.ann);
    ASSERT_GT(cursor_row, 0);
    unsigned char checks[10] = {1}; // Monday AM
    dc_record_clear(dc);
    layout_hold = 1;
    EXPECT_TRUE(weekly_clinic_clicked(b.ann, checks));
    layout_hold = 0;
    flush_lines();
    rect_rec cell;
    rel_coords++;
    ASSERT_TRUE(cell_rect(page_col_count + 1, cursor_row, &cell));
    rel_coords--;
    // The repaint's clip is that cell to the right edge; in it the new
    // pattern, and no day cell's text anywhere.
    int cl = -1, ct = -1, cr = -1, cb = -1;
    std::string column, all;
    for (int i = 0; i < dc_record_count(dc); i++) {
        std::string l = dc_record_line(dc, i);
        int x, y;
        char text[40];
        if (cl < 0 && sscanf(l.c_str(), "clip %d %d %d %d", &cl, &ct, &cr, &cb) == 4) continue;
        if (sscanf(l.c_str(), "text_out %d %d \"%39[^\"]", &x, &y, text) != 3) continue;
        all += std::string(text) + "|";
        if (x >= cell.left && y >= cell.top && y <= cell.bottom) column += text;
    }
    EXPECT_EQ(cl, cell.left);
    EXPECT_EQ(ct, cell.top);
    EXPECT_GE(cr, client_rect.right);
    EXPECT_EQ(column, "Mo am");
    EXPECT_EQ(all.find("ICU"), std::string::npos) << all;
    EXPECT_EQ(b.ann->clinic_flags[0], 1);
}

// A block page that shows the clinic column repaints that column, every
// row of it from the top, and none of the day cells.
TEST_F(ClinicRepaint, ABlockPageRepaintsItsClinicColumnAlone) {
    show_block_page_with_clinic_column();
    ASSERT_TRUE(clinic_display_mode());
    dc_record_clear(dc);
    layout_hold = 1;
    clinic_box_repaint(b.ann);
    layout_hold = 0;
    flush_lines();
    rect_rec cell;
    rel_coords++;
    ASSERT_TRUE(cell_rect(page_col_count + 1, 0, &cell));
    rel_coords--;
    int cl = -1, ct = -1, cr = -1, cb = -1;
    std::string all;
    for (int i = 0; i < dc_record_count(dc); i++) {
        std::string l = dc_record_line(dc, i);
        int x, y;
        char text[40];
        if (cl < 0 && sscanf(l.c_str(), "clip %d %d %d %d", &cl, &ct, &cr, &cb) == 4) continue;
        if (sscanf(l.c_str(), "text_out %d %d \"%39[^\"]", &x, &y, text) == 3) all += std::string(text) + "|";
    }
    EXPECT_EQ(cl, cell.left);
    EXPECT_EQ(ct, cell.top);
    EXPECT_GE(cb, client_rect.bottom) << "every row of the column";
    EXPECT_EQ(all.find("ICU"), std::string::npos) << all;
}

} // namespace

// The clinic page's menus on a real X display, photographed: the program
// started through its own entry under Xvfb shows a block schedule's clinic
// page of its own (Ann and Bo on Peds and Derm clinics over a week); real
// right clicks on Ann's Monday cell open its menu and its letters cancel,
// reinstate and erase the clinic, each taken back by one Undo; with
// Options > Hilite on the cells of the cursor's clinic are shaded; a right
// click on Ann's name filters the rows to the people on her rotation, and
// Ann's copied Monday pastes onto Bo's from his cell's menu. Every
// step leaves a picture beside the texts of its menu; the outer run checks
// the menus' texts and the pictures' colours.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/clinic_slots.h"
#include "schedfile/clipboard.h"
#include "schedfile/save.h"
#include "shell/clinic_popup.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/highlight.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include "support/popup_shot.h"

namespace {

const char *const shot_env = "TARVEX_CLINIC_POPUP_SHOT";

struct XvfbClinicPopup : ScratchTest {};

// The centre of a cell in client coordinates.
QPoint cell_centre(int c, int r) {
    rect_rec rc;
    rel_coords++;
    cell_rect(c, r, &rc);
    rel_coords--;
    return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// The screen as it stands, to a PNG file.
bool grab(const std::string &path) {
    settle_program();
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path), "PNG");
}

TEST_F(XvfbClinicPopup, MenusOnTheClinicPage) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb clinic popup test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    std::string base = out;
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 20, 20, 760, 520);
    ASSERT_TRUE(program.started);
    QWidget *client = win_client_widget(main_hwnd);
    fx::block_set b = fx::small_block(2025);
    int monday = day_number(7, 7, 2025);
    page_rec *p = fx::clinic_week(b.pgy1->id, monday);
    service_rec *peds = fx::clinic("Peds", "Peds");
    service_rec *derm = fx::clinic("Derm", "Derm");
    for (staff_rec *s : {b.ann, b.bo}) ensure_clinic_day_arrays(s);
    for (int d = 0; d < 5; d++) {
        int i = day_index(monday + d);
        b.ann->clinic_am->v[i] = (int16_t)peds->id;
        b.ann->clinic_pm->v[i] = (int16_t)(d % 2 ? derm->id : 0);
        b.bo->clinic_am->v[i] = (int16_t)(d % 2 ? peds->id : derm->id);
        b.bo->clinic_pm->v[i] = (int16_t)peds->id;
    }
    for (int d = 0; d < 7; d++) {
        fx::set_day(b.ann, day_index(monday + d), b.icu->id);
        fx::set_day(b.bo, day_index(monday + d), b.wards->id);
    }
    settings.track_cancelled_clinics = 1;
    settings.show_block_assign = 1;
    settings.hl_match = 0;
    fx::show(p);
    count_page_rows();
    // The schedule as a file too, to open by hand in the program.
    EXPECT_EQ(save_schedule(0, (base + ".sch").c_str()), 1);
    undo_clear();
    int ann = row_of_obj(b.ann->id), bo = row_of_obj(b.bo->id);
    ASSERT_GT(ann, 0);
    ASSERT_GT(bo, 0);
    full_redraw();
    settle_program();
    int mon = day_index(monday);
    auto am = [&] { return (int)(uint16_t)b.ann->clinic_am->v[mon]; };
    clinic_half = 0;

    // 1. Cancel: the menu, then the cell ruled with its reason.
    EXPECT_TRUE(right_click_menu_shot(client, cell_centre(1, ann), (base + "_cell.png").c_str(), Qt::Key_C));
    EXPECT_EQ(cursor_row, ann);
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(am(), peds->id | CLINIC_CANCELLED) << "\"&Cancel clinic\" cancels the half-day";
    EXPECT_TRUE(grab(base + "_cancelled.png"));
    undo_apply();
    EXPECT_EQ(am(), peds->id) << "one Undo gives it back";
    settle_program();

    // 2. Reinstate a cancelled clinic.
    clinic_cell_popup(1);
    settle_program();
    EXPECT_TRUE(
        right_click_menu_shot(client, cell_centre(1, ann), (base + "_reinstate.png").c_str(), Qt::Key_R));
    EXPECT_EQ(am(), peds->id) << "\"&Reinstate clinic\"";
    undo_apply();
    EXPECT_EQ(am(), peds->id | CLINIC_CANCELLED) << "one Undo cancels it again";
    clinic_cell_popup(2);
    settle_program();

    // 3. Erase.
    EXPECT_TRUE(right_click_menu_shot(client, cell_centre(1, ann), (base + "_erase.png").c_str(), Qt::Key_E));
    EXPECT_EQ(am(), 0) << "\"&Erase assignment\"";
    EXPECT_TRUE(grab(base + "_erased.png"));
    undo_apply();
    EXPECT_EQ(am(), peds->id) << "one Undo puts the clinic back";
    settle_program();

    // 4. Hilite: the cursor on Ann's Tuesday Peds shades the other Peds half-days.
    settings.hl_match = 1;
    cursor_col = 2;
    cursor_row = ann;
    clinic_half = 0;
    refresh_highlight(1);
    full_redraw();
    EXPECT_EQ(hl_codes[0] & 0xFFF, peds->id);
    EXPECT_TRUE(grab(base + "_hilite.png"));
    QPoint top_left = client->mapToGlobal(QPoint(0, 0));
    if (FILE *f = fopen((base + "_hilite.txt").c_str(), "w")) {
        rect_rec r2, r1;
        rel_coords++;
        cell_rect(2, bo, &r2);
        cell_rect(1, bo, &r1);
        rel_coords--;
        fprintf(f, "%d %d %d %d %d %d\n%d %d %d %d\n", top_left.x(), top_left.y(), r2.left, r2.top, r2.right,
                r2.bottom, r1.left, r1.top, r1.right, r1.bottom);
        fclose(f);
    }
    settings.hl_match = 0;
    refresh_highlight(0);

    // 5. The person's menu: only the people on Ann's rotation.
    EXPECT_TRUE(right_click_menu_shot(client, cell_centre(0, ann), (base + "_staff.png").c_str(), Qt::Key_O));
    EXPECT_EQ(row_filter, b.icu->id) << "\"Show &only people on ICU\"";
    EXPECT_EQ(page_row_count, 1);
    EXPECT_TRUE(grab(base + "_filtered.png"));
    filter_rows_by_service(0, 0);
    EXPECT_EQ(page_row_count, 2);

    // 6. Paste: Ann's Monday morning copied, then "&Paste clinic" from the
    // menu of Bo's Monday morning (Derm) puts Peds there; one Undo takes it back.
    cursor_col = 1;
    cursor_row = ann;
    clinic_half = 0;
    copy_command();
    settle_program();
    auto bo_am = [&] { return (int)(uint16_t)b.bo->clinic_am->v[mon]; };
    ASSERT_EQ(bo_am(), derm->id);
    EXPECT_TRUE(right_click_menu_shot(client, cell_centre(1, bo), (base + "_paste.png").c_str(), Qt::Key_P));
    EXPECT_EQ(bo_am(), peds->id) << "\"&Paste clinic\"";
    undo_apply();
    EXPECT_EQ(bo_am(), derm->id) << "one Undo gives Bo's Derm back";
}

// The share of pixels of a rectangle whose colour is near rgb.
double share_near(const QImage &img, QRect r, QColor want) {
    int near = 0, all = 0;
    for (int y = r.top(); y <= r.bottom() && y < img.height(); y++)
        for (int x = r.left(); x <= r.right() && x < img.width(); x++) {
            QColor c = img.pixelColor(x, y);
            all++;
            near +=
                abs(c.red() - want.red()) + abs(c.green() - want.green()) + abs(c.blue() - want.blue()) < 40;
        }
    return all ? (double)near / all : 0;
}

TEST(XvfbClinicPopupShot, ClinicMenusCancelReinstateEraseAndFilter) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_clinic_popup");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string base = dir + "clinic", err;
    int ran = xvfb_run_inner("XvfbClinicPopup.*", shot_env, base.c_str(), (dir + "xvfb_clinic_popup").c_str(),
                             &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    const char *cell[] = {"&Cancel clinic", "&Erase assignment", "", "Clinic &times..."};
    expect_menu_shot(base + "_cell.png", cell, 4, 60);
    const char *again[] = {"&Reinstate clinic", "&Erase assignment"};
    expect_menu_shot(base + "_reinstate.png", again, 2, 60);
    const char *staff[] = {"&Show block assignments", "Show &continuity clinic", "Show &only people on ICU",
                           "Sort by &rotation"};
    expect_menu_shot(base + "_staff.png", staff, 4, 60);
    const char *paste[] = {"&Erase assignment", "Clinic &times...", "&Paste clinic"};
    expect_menu_shot(base + "_paste.png", paste, 3, 60);
    // The Hilite picture: the morning layer is shown, so Bo's Tuesday
    // morning Peds is shaded in the highlight colour, his Monday (Derm in
    // the morning, Peds only in the afternoon) is not.
    QImage img(QString::fromStdString(base + "_hilite.png"));
    ASSERT_FALSE(img.isNull());
    int ox, oy, l2, t2, r2, b2, l1, t1, r1, b1;
    std::string geo = read_file(base + "_hilite.txt");
    ASSERT_EQ(sscanf(geo.c_str(), "%d %d %d %d %d %d %d %d %d %d", &ox, &oy, &l2, &t2, &r2, &b2, &l1, &t1,
                     &r1, &b1),
              10);
    uint32_t bgr = code_color(11); // the highlight colour, kept blue-green-red
    QColor cyan((int)(bgr & 255), (int)((bgr >> 8) & 255), (int)((bgr >> 16) & 255));
    double tue = share_near(img, QRect(ox + l2 + 2, oy + t2 + 2, r2 - l2 - 4, b2 - t2 - 4), cyan);
    double mon = share_near(img, QRect(ox + l1 + 2, oy + t1 + 2, r1 - l1 - 4, b1 - t1 - 4), cyan);
    EXPECT_GT(tue, 0.25) << "Bo's Tuesday morning Peds is shaded; picture " << base << "_hilite.png";
    EXPECT_LT(mon, 0.05) << "his Monday is not";
    printf("clinic menu pictures: %s_*.png\n", base.c_str());
}

} // namespace

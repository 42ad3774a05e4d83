// The clinic scheduling box of a person with clinics and a request, and
// the Pending PTO box with two rows, on a real X display. The inner runs
// photograph the screen with the box up; the outer runs check that each
// box's frame holds more than a blank face and that the week list shows
// the clinic and request colours and marks. Skips where Xvfb is not
// installed.
#include "dialog_fixture.h"
#include "xvfb_run.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>

#include "first_of_march.h"
#include "fixture.h"
#include "panels/clinic_box.h"
#include "panels/clinic_slots.h"
#include "panels/pending_requests.h"
#include "platform/system.h"
#include "rules/avail.h"
#include "schedfile/header.h"
#include "support/files.h"
#include "views/draw.h"

#include "paint_count.h"

namespace {

const char *const shot_env = "TARVEX_CLINIC_SHOT";

struct XvfbClinicShots : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        settings.skill_level = 0; // no skill-level gate
        load_system_colors();     // the button faces are the system's, as the program loads them at start
    }
    // Photographs the screen into out with the box's frame beside it.
    static void photograph(win_rec *box, const std::string &out) {
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(wait_shown_painted(win_client_widget(box), WAIT_MS, [] { pump(); }));
        for (int i = 0; i < 10; i++) pump();
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        ASSERT_TRUE(shot.save(QString::fromStdString(out), "PNG"));
        rect_rec r;
        get_window_rect(box, &r);
        ASSERT_TRUE(write_shot_pos(out, {r.left, r.top, r.right, r.bottom}));
    }
};

TEST_F(XvfbClinicShots, ClinicSchedulingBox) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb clinic test";
    sch_header_rec saved = sch_hdr;
    fx::block_set b = fx::small_block();
    b.page1->jd = day_of_index(1);
    b.page1->ndays = 56;
    service_rec *derm = fx::clinic("Derm");
    b.icu->avcl = 1;
    b.wards->avcl = 0; // the weeks on Wards hold no clinic
    sch_hdr.clrz = 2;
    sch_hdr.mypg[0] = 0;
    for (int i = 1; i <= 60; i++) fx::set_day(b.ann, i, i < 28 ? b.icu->id : b.wards->id);
    ensure_clinic_day_arrays(b.ann);
    for (int i = 1; i <= 56; i++) {
        int wd = weekday_plain(day_of_index(i));
        if (wd == 1 || wd == 3) b.ann->clinic_am->v[i] = (int16_t)derm->id;
        if (wd == 2 || wd == 3) b.ann->clinic_pm->v[i] = (int16_t)derm->id;
    }
    b.ann->req.begin[0] = day_of_index(17);
    b.ann->req.length[0] = 4;
    fx::show(b.page1);
    count_page_rows();
    cursor_row = 1;
    cursor_col = 1;
    ASSERT_TRUE(open_clinic_box());
    clinic_box_refresh();
    photograph(halfd_hwnd, std::string(out) + "halfd.png");
    close_clinic_box();
    sch_hdr = saved;
    clear_schedule();
}

TEST_F(XvfbClinicShots, PendingPtoBox) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb clinic test";
    plat_set_time_source(first_of_march);
    fx::call_set c = fx::small_call(2025);
    service_rec *vac = fx::service("Vac");
    vac->nlines = -1;
    int today = day_index(day_number(1, 3, 2025));
    for (int i = today + 3; i < today + 6; i++) fx::set_day(c.ann, i, vac->id << 4 | DC_AWAY_REQ);
    for (int i = today + 10; i < today + 12; i++) fx::set_day(c.bo, i, vac->id << 4 | DC_AWAY_DENIED);
    fx::show(c.calls);
    person_view = c.ann->id;
    ASSERT_TRUE(open_ppto());
    ppto_key('\t');
    photograph(ppto_hwnd, std::string(out) + "ppto.png");
    close_ppto();
    person_view = 0;
    rql_reset();
    plat_set_time_source(nullptr);
    clear_schedule();
}

// The number of colours in the frame of the picture (every second pixel).
size_t colours_in(const std::string &shot) {
    QImage img(QString::fromStdString(shot));
    if (img.isNull()) return 0;
    int l = 0, t = 0, r = 0, b = 0;
    if (!read_shot_pos(shot, {&l, &t, &r, &b})) return 0;
    std::set<QRgb> colours;
    for (int y = t; y < b && y < img.height(); y += 2)
        for (int x = l; x < r && x < img.width(); x += 2)
            if (x >= 0 && y >= 0) colours.insert(img.pixel(x, y));
    return colours.size();
}

// The pixels of the picture's box frame in the colour of a colour code.
int pixels_of_code(const std::string &shot, int code) {
    QImage img(QString::fromStdString(shot));
    int l = 0, t = 0, r = 0, b = 0;
    if (img.isNull() || !read_shot_pos(shot, {&l, &t, &r, &b})) return 0;
    uint32_t c = code_color(code);
    QRgb want = qRgb((int)(c & 0xFF), (int)(c >> 8 & 0xFF), (int)(c >> 16 & 0xFF));
    int n = 0;
    for (int y = t > 0 ? t : 0; y < b && y < img.height(); y++)
        for (int x = l > 0 ? l : 0; x < r && x < img.width(); x++)
            if ((img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) n++;
    return n;
}

TEST(XvfbClinicShot, BoxesOnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_clinic");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string err;
    int ran = xvfb_run_inner("XvfbClinicShots.*", shot_env, dir.c_str(), (dir + "xvfb_clinic").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    for (const char *name : {"halfd.png", "ppto.png"}) {
        std::string shot = dir + name;
        EXPECT_GT(colours_in(shot), 6u) << "a blank face; picture: " << shot;
        printf("picture: %s\n", shot.c_str());
    }
    // The week rows carry their cell marks: the request's days (10), the
    // days without a clinic (44) and the clinic half-days' marks (1).
    std::string halfd = dir + "halfd.png";
    EXPECT_GT(pixels_of_code(halfd, 10), 3 * 40) << "the four request days; picture: " << halfd;
    EXPECT_GT(pixels_of_code(halfd, 44), 5 * 40) << "days without a clinic; picture: " << halfd;
    EXPECT_GT(pixels_of_code(halfd, 1), 8 * 4) << "the clinic marks; picture: " << halfd;
    EXPECT_EQ(pixels_of_code(halfd, 14), 0) << "no day is chosen yet; picture: " << halfd;
}

} // namespace

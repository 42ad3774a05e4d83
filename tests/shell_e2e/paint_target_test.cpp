// A page repaint that a box starts from its own procedure, outside the
// main window's: the paint asks the main window for its caption on the way
// (the title refreshes it), and that message must not end the repaint's
// drawing target, or the rest of the page goes to a fresh context in its
// stock bold font. The running program's window, looked at in its own
// picture; the same page painted through the window's paint message is
// the reference.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/view_flags.h"
#include "platform/window.h"
#include "running_fixture.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/page_layout.h"
#include "views/person_view.h"
#include "views/redraw.h"

#include "platform/window_internal.h"

// Qt last: its keyword macros would clash with record fields.
#include <QImage>

namespace {

struct PaintTarget : RunningProgram {
    fx::call_month_set m;
    void SetUp() override {
        RunningProgram::SetUp();
        move_window(main_hwnd, 20, 20, 900, 600, 1);
        m = fx::call_month();
        settings.show_page_title = 1;
        fx::show(m.calls);
    }
    void TearDown() override {
        enter_person_view(0);
        settings.show_page_title = 0;
        RunningProgram::TearDown();
    }
    // The band of the window's picture that holds the page title.
    static QImage title_band() {
        QImage *img = win_backing(main_hwnd);
        if (!img) return QImage();
        int base = hdr_h - hdr_lines * line_px;
        int top = base - 2 * line_px > 0 ? base - 2 * line_px : 0;
        return img->copy(0, top, img->width(), 3 * line_px);
    }
    // The same page painted by the window's own paint message.
    static QImage painted_band() {
        invalidate_rect(main_hwnd, nullptr, 1);
        send_message(main_hwnd, MSG_PAINT, 0, 0);
        return title_band();
    }
};

TEST_F(PaintTarget, ARepaintFromOutsideTheWindowKeepsItsTarget) {
    struct {
        const char *name;
        int person_view; // shown in the person view (a person chosen), else the call page
    } cases[] = {{"the call page", 0}, {"a person chosen in the person view", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.person_view) {
            ASSERT_EQ(enter_person_view(1), 1);
            pump();
            // What the InfoBox's name list does with the chosen person
            // (the view enters on the person it showed last).
            ASSERT_EQ(infobox_set_staff(person_view == m.bo->id ? m.cy : m.bo), 1);
        } else {
            full_redraw();
        }
        EXPECT_EQ(draw_depth, 0) << "the repaint left a drawing level held";
        QImage direct = title_band();
        QImage painted = painted_band();
        ASSERT_FALSE(painted.isNull());
        EXPECT_TRUE(direct == painted)
            << "the title drawn by the repaint differs from the window's own paint";
    }
}

} // namespace

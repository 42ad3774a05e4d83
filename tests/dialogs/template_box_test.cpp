// The template box's date button as it is painted: the days shown, and the
// view period icon beside them, stand inside the button's frame even for
// the widest dates.
#include "dialog_fixture.h"

#include <QImage>
#include <QWidget>

#include "fixture.h"
#include "model/calendar.h"
#include "model/pages.h"
#include "panels/template_box.h"

namespace {

struct TemplateBox : DialogTest {
    void TearDown() override {
        close_template_box();
        DialogTest::TearDown();
    }
};

// The first and last columns of the button's picture that hold ink
// (the frame's two pixels at each edge left out); -1 for none.
void ink_columns(const QImage &img, int *first, int *last) {
    *first = *last = -1;
    for (int x = 2; x < img.width() - 2; x++)
        for (int y = 3; y < img.height() - 3; y++)
            if (qGray(img.pixel(x, y)) < 100) {
                if (*first < 0) *first = x;
                *last = x;
                break;
            }
}

TEST_F(TemplateBox, TheDateButtonHoldsTheWidestDaysAndItsIcon) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    settings.skill_level = 0;
    struct {
        int first_day, month, days;
    } cases[] = {{10, 12, 22}, {1, 1, 31}};
    for (auto k : cases) {
        cpg->jd = day_number(k.first_day, k.month, 2025);
        cpg->ndays = k.days;
        if (!template_hwnd) open_template_box();
        ASSERT_NE(template_hwnd, nullptr);
        refresh_template_box(0);
        pump();
        QWidget *b = widget_of(template_hwnd, TB_PERIOD);
        QImage img = b->grab().toImage();
        int first = -1, last = -1;
        ink_columns(img, &first, &last);
        ASSERT_GE(first, 0) << "nothing drawn on the button";
        EXPECT_GE(first, 4) << k.month << "/" << k.first_day << ": the days run into the left of the frame";
        EXPECT_LE(last, img.width() - 5) << k.month << "/" << k.first_day << ": the icon runs into the right";
    }
}

} // namespace

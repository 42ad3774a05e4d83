// Repainting a call page in calendar format: three months (January to
// March 2025) of a page of 60 lines, every line staffed every day, on a
// 1280 x 900 image, through the page repaint (layout, the frame's boxes and
// date labels, each box's lines with their right-aligned names and marks);
// beside it, in the same run, a bare QPainter that draws the same boxes,
// date labels and names on the same image, the least any painter of that
// view must do. One cal_hit_test probe (a whole invisible pass) is
// reported beside them.
#include <benchmark/benchmark.h>

#include <vector>

#include <cstdio>
#include <cstdlib>

#include "../tests/fixture.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/text_layout.h"
#include "views/view_layout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

enum { W = 1280, H = 900, LINES = 60, DAYS = 90, BOX_H = 200 };

static dc_rec *target;
static staff_rec *people[40];

// The call schedule and its page, made once; the image as the target.
static void ensure_page() {
    static int done = 0;
    if (done) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "bench_cal_paint";
    static char *argv[] = {name, nullptr};
    plat_init(1, argv);
    fx::call_schedule(2025);
    service_rec *svc[6];
    for (int s = 0; s < 6; s++) {
        char n[20];
        snprintf(n, sizeof n, "Service %d", s + 1);
        svc[s] = fx::service(n);
    }
    for (int p = 0; p < 40; p++) {
        char n[20];
        snprintf(n, sizeof n, "Person %02d", p);
        people[p] = fx::person(n);
    }
    int first = day_number(1, 1, 2025);
    for (int l = 0; l < LINES; l++) {
        char n[20];
        snprintf(n, sizeof n, "Line %02d", l);
        service_rec *line = fx::line(n, svc[l % 6]);
        for (int d = 0; d < DAYS; d++) fx::set_day(line, day_index(first + d), people[(l + d) % 40]->id);
    }
    page_rec *pg = fx::page(PAGE_CALL, "Call");
    pg->jd = first;
    pg->ndays = DAYS;
    pg->view_mode = VIEW_CALENDAR;
    pg->col_width[VK_CALENDAR] = 150;
    pg->row_height[VK_CALENDAR] = BOX_H;
    fx::show(pg);
    target = dc_create_image(W, H);
    client_rect = {0, 0, W, H};
    view_rect = client_rect;
    draw_begin(target);
    set_font_metrics(20);
    full_redraw();
    done = 1;
}

static void BM_calendar_redraw_client(benchmark::State &state) {
    ensure_page();
    for (auto _ : state) redraw_client();
    state.counters["boxes"] = cal_box_count;
    state.counters["lines_per_box"] = cal_rows_fit < cal_lines ? cal_rows_fit : cal_lines;
}
BENCHMARK(BM_calendar_redraw_client)->Unit(benchmark::kMillisecond);

// The same boxes, date labels and names with a bare QPainter: each box
// filled and outlined, its day number, and each fitting line's name
// right-aligned (measured, as any right alignment must).
static void BM_bare_qpainter_calendar(benchmark::State &state) {
    ensure_page();
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f("Arial");
    f.setPixelSize(font_px);
    p.setFont(f);
    QFontMetrics fm(f);
    int lines = cal_rows_fit < cal_lines ? cal_rows_fit : cal_lines;
    int boxes = cal_box_count;
    for (auto _ : state) {
        for (int i = 0; i < boxes; i++) {
            const cal_box_rec &b = cal_boxes[i];
            p.fillRect(b.x + 1, b.y + 1, cal_box_w - 1, cal_box_h - 1, Qt::white);
            p.setPen(Qt::black);
            p.drawRect(b.x, b.y, cal_box_w, cal_box_h);
            p.drawText(b.x + 2, b.y + cal_line_d, QString::number(b.jd % 31 + 1));
            for (int j = 0; j < lines; j++) {
                QString n = QString::asprintf("Person %02d", (j + i) % 40);
                int w = fm.horizontalAdvance(n);
                p.drawText(b.x + cal_box_w - w - 4, b.y + cal_line_f + j * cal_line_l, n);
            }
        }
    }
    state.counters["boxes"] = boxes;
    state.counters["lines_per_box"] = lines;
}
BENCHMARK(BM_bare_qpainter_calendar)->Unit(benchmark::kMillisecond);

// One hit test: the calendar laid out and its lines walked with drawing off.
static void BM_cal_hit_cell(benchmark::State &state) {
    ensure_page();
    rect_rec r;
    cal_cell_rect(20, 5, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    for (auto _ : state) benchmark::DoNotOptimize(cal_hit_test(x, y, 0));
}
BENCHMARK(BM_cal_hit_cell)->Unit(benchmark::kMicrosecond);

// The same hit test with plain C++: the calendar's cells as rectangles in
// a vector, searched for the one holding the point.
static void BM_bare_hit_rects(benchmark::State &state) {
    ensure_page();
    std::vector<rect_rec> boxes;
    for (int row = 0; row <= 10; row++)
        for (int col = 0; col <= 40; col++) {
            rect_rec r;
            if (cal_cell_rect(col, row, &r)) boxes.push_back(r);
        }
    rect_rec r;
    cal_cell_rect(20, 5, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    for (auto _ : state) {
        int hit = -1;
        for (size_t i = 0; i < boxes.size() && hit < 0; i++)
            if (x >= boxes[i].left && x < boxes[i].right && y >= boxes[i].top && y < boxes[i].bottom)
                hit = (int)i;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["cells"] = (double)boxes.size();
}
BENCHMARK(BM_bare_hit_rects)->Unit(benchmark::kMicrosecond);

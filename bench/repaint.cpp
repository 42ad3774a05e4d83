// Repainting the main view: the client area of a call page of 800 lines
// and a month of day columns, every line staffed every day, on a 1280 x 900
// image, through the page repaint (layout, grid lines, headings, row names
// and the cells' frame); beside it, in the same run, a bare QPainter that
// fills, outlines and writes a short text in the same visible cells, which
// is the least any painter of that view must do. The full redraw (a layout
// pass and a painted pass) and a one-cell redraw are reported beside them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "../tests/fixture.h"
#include "platform/app.h"
#include "platform/dc.h"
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

enum { W = 1280, H = 900, LINES = 800, DAYS = 31 };

static dc_rec *target;

// The call schedule and its page, made once; the image as the target.
static void ensure_page() {
    static int done = 0;
    if (done) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "bench_repaint";
    static char *argv[] = {name, nullptr};
    plat_init(1, argv);
    fx::call_schedule(2025);
    service_rec *svc[8];
    for (int s = 0; s < 8; s++) {
        char n[20];
        snprintf(n, sizeof n, "Service %d", s + 1);
        svc[s] = fx::service(n);
        svc[s]->call_type = 1;
    }
    staff_rec *people[40];
    for (int p = 0; p < 40; p++) {
        char n[20];
        snprintf(n, sizeof n, "Person %02d", p);
        people[p] = fx::person(n);
    }
    for (int l = 0; l < LINES; l++) {
        char n[20];
        snprintf(n, sizeof n, "Line %03d", l);
        service_rec *line = fx::line(n, svc[l % 8]);
        for (int d = 1; d <= DAYS; d++) fx::set_day(line, d, people[(l + d) % 40]->id);
    }
    page_rec *pg = fx::page(PAGE_CALL, "Call");
    pg->jd = sched_first_jd;
    pg->ndays = DAYS;
    for (int k = 0; k < VIEW_SLOTS; k++) pg->col_width[k] = 38;
    fx::show(pg);
    target = dc_create_image(W, H);
    client_rect = {0, 0, W, H};
    view_rect = client_rect;
    draw_begin(target);
    set_font_metrics(20);
    full_redraw();
    done = 1;
}

static void BM_redraw_client(benchmark::State &state) {
    ensure_page();
    for (auto _ : state) redraw_client();
    state.counters["rows"] = page_row_count;
    state.counters["cols"] = page_col_count;
    state.counters["visible"] = vis_cols * vis_rows;
}
BENCHMARK(BM_redraw_client)->Unit(benchmark::kMillisecond);

// The same visible cells as the page shows, filled, outlined and given a
// short text with a bare QPainter.
static void BM_bare_qpainter_visible_cells(benchmark::State &state) {
    ensure_page();
    int cols = vis_cols, rows = vis_rows;
    int x0 = column_x(1), y0 = row_y(1), cw = kind_col_width(), rh = kind_row_height();
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f("Arial");
    f.setPixelSize(font_px);
    p.setFont(f);
    for (auto _ : state) {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < cols; c++) {
                int x = x0 + c * cw, y = y0 + r * rh;
                p.fillRect(x + 1, y + 1, cw - 1, rh - 1, QColor(192, 192, 192));
                p.setPen(QColor(128, 128, 128));
                p.drawRect(x, y, cw, rh);
                p.setPen(Qt::black);
                p.drawText(x + 3, y + rh - 6, QStringLiteral("P07"));
            }
    }
    state.counters["visible"] = cols * rows;
}
BENCHMARK(BM_bare_qpainter_visible_cells)->Unit(benchmark::kMillisecond);

static void BM_full_redraw(benchmark::State &state) {
    ensure_page();
    for (auto _ : state) full_redraw();
}
BENCHMARK(BM_full_redraw)->Unit(benchmark::kMillisecond);

static void BM_redraw_one_cell(benchmark::State &state) {
    ensure_page();
    for (auto _ : state) redraw_cell(5, 10);
}
BENCHMARK(BM_redraw_one_cell)->Unit(benchmark::kMillisecond);

// Repainting the main view: the client area of a call page of 800 lines
// and a month of day columns, every line staffed every day, on a 1280 x 900
// image, through the page repaint (layout, grid lines, headings, row names
// and the cells' frame); beside it, in the same run, a bare QPainter that
// fills, outlines and writes a short text in the same visible cells, which
// is the least any painter of that view must do. The full redraw (a layout
// pass and a painted pass) and a one-cell redraw are reported beside them.
//
// Then a block schedule of 300 persons on 12 services with a call page of
// a month: its statistics view (the all-staff tally table) and its
// by-service (transposed) table, each beside the bare QPainter doing the
// same visible cells of that view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "../tests/fixture.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "model/display_name.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/rows.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/table_frame.h"
#include "views/text_layout.h"
#include "views/view_layout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

enum { W = 1280, H = 900, LINES = 800, DAYS = 31 };

static dc_rec *target;
static int built; // which schedule is in memory: 1 the call page, 2 the block page

static void ensure_platform() {
    static int done = 0;
    if (done) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "bench_repaint";
    static char *argv[] = {name, nullptr};
    plat_init(1, argv);
    target = dc_create_image(W, H);
    done = 1;
}

// The call schedule and its page, made once; the image as the target.
static void ensure_page() {
    if (built == 1) return;
    ensure_platform();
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
    client_rect = {0, 0, W, H};
    view_rect = client_rect;
    draw_begin(target);
    set_font_metrics(20);
    full_redraw();
    built = 1;
}

enum { PERSONS = 300, SERVICES = 12 };

// The block schedule of 300 persons, each on a service every block and on
// a call line now and then, its block page current.
static void ensure_block() {
    if (built == 2) return;
    ensure_platform();
    fx::block_schedule(2025);
    skill_rec *type = fx::skill("PGY1");
    page_rec *pg = fx::page(PAGE_BLOCK, "PGY1", type->id);
    service_rec *svc[SERVICES];
    for (int s = 0; s < SERVICES; s++) {
        char n[20];
        snprintf(n, sizeof n, "Service %02d", s + 1);
        svc[s] = fx::service(n);
        svc[s]->call_type = s < 4 ? 1 : 0;
    }
    service_rec *lines[4];
    for (int l = 0; l < 4; l++) {
        char n[20];
        snprintf(n, sizeof n, "Call %d", l + 1);
        lines[l] = fx::line(n, svc[l]);
    }
    fx::show(pg);
    for (int p = 0; p < PERSONS; p++) {
        char n[20];
        snprintf(n, sizeof n, "Person %03d", p);
        staff_rec *person = fx::person(n, type->id);
        for (int b = 0; b < 12; b++) fx::put_block(person, b, svc[(p + b) % SERVICES]->id);
    }
    page_rec *call = fx::page(PAGE_CALL, "Call");
    call->jd = sched_first_jd + 150;
    call->ndays = DAYS;
    for (int d = 0; d < DAYS; d++)
        for (int l = 0; l < 4; l++) {
            int index = call->jd - sched_first_jd + d;
            staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, 1 + (d * 4 + l) % PERSONS);
            if (p) fx::set_day(lines[l], index, p->id);
        }
    fx::show(pg);
    client_rect = {0, 0, W, H};
    view_rect = client_rect;
    draw_begin(target);
    set_font_metrics(20);
    built = 2;
}

// The statistics view (view mode 2) or the by-service view of the block page.
static void show_block_view(int statistics) {
    ensure_block();
    page_rec *pg = find_page_by_type(PAGE_BLOCK);
    settings.staffing_report = statistics ? 0 : 1;
    last_call_page_type = PAGE_CALL;
    goto_page(pg, 0);
    set_view_mode(VIEW_TABLE); // from the other view: the by-service view needs the table or calendar
    set_view_mode(statistics ? VIEW_ALL_STAFF : 3);
    goto_page(pg, 1);
    full_redraw();
}

// The bare QPainter over the visible cells of the view shown now.
static void bare_cells(benchmark::State &state) {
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

// The statistics view (statistics 1) or the by-service view (0) of the
// 300 persons, and the bare QPainter over the same visible cells.
static void BM_block_view(benchmark::State &state, int statistics) {
    show_block_view(statistics);
    for (auto _ : state) redraw_client();
    state.counters["rows"] = page_row_count;
    state.counters["cols"] = page_col_count;
    state.counters["visible"] = vis_cols * vis_rows;
    state.counters["view_on"] = statistics ? class_view : transposed_view;
}
BENCHMARK_CAPTURE(BM_block_view, statistics, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_block_view, transposed, 0)->Unit(benchmark::kMillisecond);

static void BM_bare_qpainter_block_view_cells(benchmark::State &state, int statistics) {
    show_block_view(statistics);
    bare_cells(state);
}
BENCHMARK_CAPTURE(BM_bare_qpainter_block_view_cells, statistics, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_bare_qpainter_block_view_cells, transposed, 0)->Unit(benchmark::kMillisecond);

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
    bare_cells(state);
}
BENCHMARK(BM_bare_qpainter_visible_cells)->Unit(benchmark::kMillisecond);

static void BM_full_redraw(benchmark::State &state) {
    ensure_page();
    for (auto _ : state) full_redraw();
}
BENCHMARK(BM_full_redraw)->Unit(benchmark::kMillisecond);

enum { CELL_COL = 5, CELL_ROW = 10 };

static void BM_redraw_one_cell(benchmark::State &state) {
    ensure_page();
    for (auto _ : state) redraw_cell(CELL_COL, CELL_ROW);
}
BENCHMARK(BM_redraw_one_cell)->Unit(benchmark::kMillisecond);

// One cell with a bare QPainter, doing what the one-cell redraw leaves on
// the image: the cell inside its grid lines (which lie outside the
// redraw's clip) filled with the page's background and given the cell's
// own text in the grid's fitted column font. The painter stays begun, as
// the drawing layer's painter on the image does.
static void BM_bare_qpainter_one_cell(benchmark::State &state) {
    ensure_page();
    rect_rec cell;
    rel_coords++;
    cell_rect(CELL_COL, CELL_ROW, &cell);
    rel_coords--;
    obj_rec *saved = cur_row;
    select_row(CELL_ROW);
    const service_rec *line = (const service_rec *)cur_row;
    cur_row = saved;
    const obj_rec *person = line && line->days ? find_obj(OBJ_STAFF, line->days->v[CELL_COL]) : nullptr;
    QString text = QString::fromUtf8(person ? obj_display_name(person) : "");
    int x = cell.left + 1, y = cell.top + 1, cw = cell.right - cell.left - 1, rh = cell.bottom - cell.top - 1;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QFont f("Arial");
    f.setPixelSize(col_font_px);
    QPainter p(&img);
    for (auto _ : state) {
        p.setFont(f);
        p.fillRect(x, y, cw, rh, QColor(192, 192, 192));
        p.setPen(Qt::black);
        p.drawText(x + 3, y + rh - 6, text);
    }
    state.counters["text_len"] = (double)text.size();
}
BENCHMARK(BM_bare_qpainter_one_cell)->Unit(benchmark::kMillisecond);

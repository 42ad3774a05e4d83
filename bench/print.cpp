// Printing a long page: a block page of 300 residents printed to PDF,
// divided into its sheets (seven on portrait Letter), each sheet its own
// document, through the whole print path (the layout, the painted pass,
// the sheet division and the PDF writer); beside it, in the same run, a
// bare QPainter on a QPdfWriter that fills, outlines and writes the same
// cells, names and headings on as many pages, which is the least any
// printing of that page must do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "../tests/fixture.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/page_layout.h"
#include "views/print.h"
#include "views/print_sheets.h"
#include "views/redraw.h"
#include "views/text_layout.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

enum { ROWS = 300, COLS = 14, SCREEN_W = 1280, SCREEN_H = 900 };

static dc_rec *screen;
static int sheets_last;

// The block page of 120 people, made once, shown on an image as the screen.
static void ensure_page() {
    static int done = 0;
    if (done) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "bench_print";
    static char *argv[] = {name, nullptr};
    plat_init(1, argv);
    // The PDF goes where the program's temporary files go.
    setenv("TMPDIR", data_dir ? data_dir : "/tmp", 1);
    fx::block_set b = fx::small_block();
    for (int i = 0; i < ROWS - 2; i++) {
        char n[20];
        snprintf(n, sizeof n, "Resident %03d", i + 3);
        fx::person(n, b.pgy1->id);
    }
    fx::show(b.page1);
    screen = dc_create_image(SCREEN_W, SCREEN_H);
    client_rect = {0, 0, SCREEN_W, SCREEN_H};
    view_rect = client_rect;
    draw_begin(screen);
    set_font_metrics(20);
    full_redraw();
    settings.print_portrait = 1;
    settings.paper_size = 0;
    settings.print_color = 1;
    snprintf(print_device.name, sizeof print_device.name, "%s", "PDF file");
    // The sheets the page divides into, which the bare drawing fills too.
    print_output = PRINT_TO_PRINTER;
    sheets_last = print_all_sheets();
    done = 1;
}

static void BM_print_page_to_pdf(benchmark::State &state) {
    ensure_page();
    for (auto _ : state) {
        print_output = PRINT_TO_PRINTER;
        sheets_last = print_all_sheets();
    }
    state.counters["sheets"] = sheets_last;
    state.counters["rows"] = ROWS;
}
BENCHMARK(BM_print_page_to_pdf)->Unit(benchmark::kMillisecond);

// The same pages drawn straight with QPainter: per row its name and
// per cell a fill, an outline and a short text, with the title and the
// column headings on every page.
static void BM_bare_qpainter_pdf(benchmark::State &state) {
    ensure_page();
    std::string path = std::string(data_dir ? data_dir : "/tmp/") + "bare.pdf";
    const int sheets = sheets_last > 0 ? sheets_last : 1;
    const int per_sheet = (ROWS + sheets - 1) / sheets;
    for (auto _ : state) {
        QPdfWriter pdf(QString::fromStdString(path));
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageOrientation(QPageLayout::Portrait);
        QPainter p(&pdf);
        QFont title, cells;
        title.setPixelSize(100);
        cells.setPixelSize(56);
        int row = 0;
        for (int s = 0; s < sheets && row < ROWS; s++) {
            if (s) pdf.newPage();
            p.setFont(title);
            p.setPen(Qt::black);
            p.drawText(1200, 700, QStringLiteral("PGY1 Block Schedule, 2025 - 2026"));
            p.setFont(cells);
            for (int c = 0; c < COLS; c++) {
                p.drawRect(500 + c * 400, 900, 400, 200);
                p.drawText(520 + c * 400, 1050, QStringLiteral("1-7-25 - 28-7-25"));
            }
            for (int r = 0; r < per_sheet && row < ROWS; r++, row++) {
                int y = 1100 + r * 120;
                p.drawText(40, y + 90, QString::asprintf("Resident %03d", row + 1));
                for (int c = 0; c < COLS; c++) {
                    int x = 500 + c * 400;
                    p.fillRect(x, y, 400, 120, (r + c) % 3 ? Qt::white : QColor(224, 224, 224));
                    p.setPen(QColor(127, 127, 127));
                    p.drawRect(x, y, 400, 120);
                    p.setPen(Qt::black);
                    if (c < 3) p.drawText(x + 40, y + 90, QStringLiteral("Wards"));
                }
            }
        }
        p.end();
    }
    state.counters["sheets"] = sheets;
    state.counters["rows"] = ROWS;
}
BENCHMARK(BM_bare_qpainter_pdf)->Unit(benchmark::kMillisecond);

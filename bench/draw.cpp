// Painting a grid the size of a large schedule page: 800 columns by 60
// rows of cells, each filled, outlined and given a short text, through the
// drawing layer on an image context; beside it the same cells filled and
// outlined with a bare QPainter, which shows what the layer's own work
// costs on top of Qt's.
#include <benchmark/benchmark.h>

#include "platform/dc.h"
#include "views/draw.h"
#include "views/text_layout.h"

#include <QImage>
#include <QPainter>
enum { COLS = 800, ROWS = 60, CELL_W = 12, CELL_H = 10 };

static void BM_layer_cells(benchmark::State &state) {
    dc_rec *dc = dc_create_image(COLS * CELL_W, ROWS * CELL_H);
    client_rect = {0, 0, COLS * CELL_W - 1, ROWS * CELL_H - 1};
    view_rect = client_rect;
    draw_begin(dc);
    set_clip_r(&client_rect);
    font_select(8, 0);
    set_text_colors(15, -2);
    for (auto _ : state) {
        for (int r = 0; r < ROWS; r++)
            for (int c = 0; c < COLS; c++) {
                int x = c * CELL_W, y = r * CELL_H;
                fill_rect(x, y, x + CELL_W - 2, y + CELL_H - 2, (r + c) % 3 ? 0 : 24);
                draw_rect_outline(x, y, x + CELL_W - 1, y + CELL_H - 1, 16);
                draw_text("7", x + 3, y + CELL_H - 2, 1);
            }
    }
    state.SetItemsProcessed(state.iterations() * COLS * ROWS);
    free_font_cache(1);
    draw_end();
    dc_delete(dc);
}
BENCHMARK(BM_layer_cells)->Unit(benchmark::kMillisecond);

static void BM_bare_qpainter_cells(benchmark::State &state) {
    QImage img(COLS * CELL_W, ROWS * CELL_H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont font;
    font.setPixelSize(7);
    p.setFont(font);
    const QColor white(255, 255, 255), shade(224, 224, 224), grid(192, 192, 192), ink(0, 0, 0);
    for (auto _ : state) {
        for (int r = 0; r < ROWS; r++)
            for (int c = 0; c < COLS; c++) {
                int x = c * CELL_W, y = r * CELL_H;
                p.fillRect(x, y, CELL_W - 1, CELL_H - 1, (r + c) % 3 ? white : shade);
                p.setPen(grid);
                p.drawRect(x, y, CELL_W - 1, CELL_H - 1);
                p.setPen(ink);
                p.drawText(x + 3, y + CELL_H - 2, QStringLiteral("7"));
            }
    }
    state.SetItemsProcessed(state.iterations() * COLS * ROWS);
}
BENCHMARK(BM_bare_qpainter_cells)->Unit(benchmark::kMillisecond);

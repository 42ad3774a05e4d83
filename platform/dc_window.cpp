// Window contexts: a context over a drawn window's backing image. What is
// drawn lands in the image at once; releasing the context shows the area
// that was touched on the screen, so that drawing outside a paint is seen
// as soon as the drawing layer lets the window go.
#include "platform/dc_internal.h"
#include "platform/window_internal.h"

#include <QPainter>

dc_rec *dc_get_window(win_rec *win) {
    QImage *img = win ? win_backing(win) : nullptr;
    if (!img || img->isNull()) return nullptr;
    dc_rec *dc = dc_new(DC_WINDOW, img->width(), img->height());
    dc->image = img;
    dc->win = win;
    dc_start_painter(dc, img);
    if (!dc->painter) {
        dc_free(dc);
        return nullptr;
    }
    return dc;
}

void dc_release_window(dc_rec *dc) {
    if (!dc) return;
    if (dc->kind != DC_WINDOW) {
        dc_delete(dc);
        return;
    }
    dc_end_painter(dc);
    QRect touched = dc->dirty.intersected(QRect(0, 0, dc->width, dc->height));
    if (dc->win && !touched.isEmpty()) win_flush(dc->win, touched);
    dc->image = nullptr; // the window's own
    dc_free(dc);
}

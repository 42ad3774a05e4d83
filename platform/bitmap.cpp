// Bitmaps over QImage. The colour a copy puts down is worked out here, pixel
// by pixel (two-colour conversion, the AND with the brush), and then drawn
// with the painter, which leaves the combination with what is already on
// the context (AND, OR) to the raster engine where the device has pixels.
#include "platform/bitmap.h"
#include "platform/dc_internal.h"
#include "platform/resource.h"

#include <QPainter>

#include <cstdio>

// Holds a bitmap as a 32-bit image with a two-colour flag, and copies parts of it onto the
// different kinds of context. Bitmaps come from encoded bytes, a pixel array or an existing
// context; each is a new object that the caller gives back through bitmap_delete. dc_bit_blt logs
// the call on a recording context, draws plain colour copies directly, and otherwise recolours a
// separate copy of the part before it goes to the metafile or the painter.
struct bitmap_rec {
    QImage img; // RGB32
    int mono;   // two colours: white pixels are 1, others 0
};

bitmap_rec *bitmap_from_pnm(const char *bytes, int len) {
    if (!bytes || len <= 0) return nullptr;
    QImage img;
    if (!img.loadFromData((const uchar *)bytes, len)) return nullptr;
    bitmap_rec *bm = new bitmap_rec();
    // The depth must be read before the conversion, since every RGB32 image has depth 32.
    bm->mono = img.depth() == 1;
    bm->img = img.convertToFormat(QImage::Format_RGB32);
    return bm;
}

bitmap_rec *bitmap_load_named(const char *name) {
    if (!name || !name[0]) return nullptr;
    int len = 0;
    const char *bytes = find_resource("bitmap", name, &len);
    return bytes ? bitmap_from_pnm(bytes, len) : nullptr;
}

// When given, pixels must hold w * h colours; null makes the whole bitmap white.
bitmap_rec *bitmap_create(int w, int h, const colorref *pixels, int mono) {
    if (w <= 0 || h <= 0) return nullptr;
    bitmap_rec *bm = new bitmap_rec();
    bm->img = QImage(w, h, QImage::Format_RGB32);
    bm->mono = mono ? 1 : 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            colorref c = pixels ? pixels[y * w + x] : 0xFFFFFF;
            // Only full white survives: 0xFFFFFF stays, while 0xFEFFFF turns black. The later
            // recolouring relies on there being just these two values.
            if (mono) c = (c & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFF : 0;
            bm->img.setPixel(x, y, qRgb(color_red(c), color_green(c), color_blue(c)));
        }
    return bm;
}

bitmap_rec *bitmap_from_dc(dc_rec *dc, int x, int y, int w, int h) {
    if (!dc || !dc->image || w <= 0 || h <= 0) return nullptr;
    if (dc->kind != DC_IMAGE && dc->kind != DC_WINDOW) return nullptr;
    QRect part(x, y, w, h);
    if (dc->painter) {
        const QTransform &t = dc->painter->worldTransform();
        // Only a shift keeps one unit equal to one pixel, so scaled or rotated contexts are
        // refused. With a shift of (10, 5), the part at (0, 0) is read from (10, 5) of the image.
        if (t.type() > QTransform::TxTranslate) return nullptr;
        part = t.mapRect(part);
    }
    // QImage::copy would fill the area beyond the edge with blank pixels instead of failing.
    if (!dc->image->rect().contains(part)) return nullptr;
    bitmap_rec *bm = new bitmap_rec();
    bm->img = dc->image->copy(part).convertToFormat(QImage::Format_RGB32);
    bm->mono = 0;
    return bm;
}

void bitmap_delete(bitmap_rec *bm) {
    delete bm;
}
int bitmap_width(const bitmap_rec *bm) {
    return bm ? bm->img.width() : 0;
}
int bitmap_height(const bitmap_rec *bm) {
    return bm ? bm->img.height() : 0;
}

int dc_bit_blt(dc_rec *dc, int x, int y, int w, int h, const bitmap_rec *bm, int sx, int sy, uint32_t rop) {
    if (!dc || !bm || w <= 0 || h <= 0) return 0;
    // Comes before the painter test, so recording needs no painter. The line holds the target
    // rectangle and the operation, not the source position.
    if (dc->kind == DC_RECORD) {
        char buf[96];
        snprintf(buf, sizeof buf, "bit_blt %d %d %d %d %08x", x, y, w, h, rop);
        dc->log.emplace_back(buf);
        return 1;
    }
    if (!dc->painter && dc->kind != DC_METAFILE) return 0;
    if (rop == ROP_SRCCOPY && !bm->mono && dc->kind != DC_METAFILE) {
        // The pixels go as they are: no copy to recolour first.
        QPainter *p = dc->painter;
        // The painter stays in use after this call, so its mode is put back once the image is
        // drawn.
        QPainter::CompositionMode old = p->compositionMode();
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(QPoint(x, y), bm->img, QRect(sx, sy, w, h));
        p->setCompositionMode(old);
        if (dc->kind == DC_WINDOW) dc->dirty = dc->dirty.united(QRect(x, y, w, h));
        return 1;
    }
    // Recolouring happens in this copy, so the bitmap keeps its own pixels and can be drawn again
    // with other colours.
    QImage part = bm->img.copy(sx, sy, w, h);
    QRgb text = qRgb(color_red(dc->text_color), color_green(dc->text_color), color_blue(dc->text_color));
    QRgb back = qRgb(color_red(dc->bk_color), color_green(dc->bk_color), color_blue(dc->bk_color));
    // With no brush, or a null brush, the colour is black, and a merge copy then comes out black.
    colorref b = dc->brush && !dc->brush->null_brush ? dc->brush->color : 0;
    QRgb brush = qRgb(color_red(b), color_green(b), color_blue(b));
    for (int j = 0; j < part.height(); j++) {
        QRgb *row = (QRgb *)part.scanLine(j);
        for (int i = 0; i < part.width(); i++) {
            QRgb c = row[i];
            // Two-colour pixels take the context's colours first, and the brush is applied to the
            // result. For a merge copy, 0x8040FF with brush 0xC0C0C0 gives 0x8040C0; the top byte
            // is set to keep the pixel opaque.
            if (bm->mono) c = (c & 0xFFFFFF) == 0xFFFFFF ? back : text;
            if (rop == ROP_MERGECOPY) c = (c & brush) | 0xFF000000;
            row[i] = c;
        }
    }
    // A metafile context may have no painter, so it must leave here before the painter is used.
    if (dc->kind == DC_METAFILE) {
        // The colours are worked out already: the merge copy goes as a plain copy.
        wmf_dib(dc, x, y, part, rop == ROP_MERGECOPY ? ROP_SRCCOPY : rop);
        return 1;
    }
    QPainter *p = dc->painter;
    QPainter::CompositionMode old = p->compositionMode();
    // AND and OR need existing pixels to combine with; on other kinds of context these operations
    // are drawn as a plain copy.
    int raster = dc->kind == DC_IMAGE || dc->kind == DC_WINDOW;
    if (raster && rop == ROP_SRCAND)
        p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else if (raster && rop == ROP_SRCPAINT)
        p->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    else
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(x, y, part);
    p->setCompositionMode(old);
    if (dc->kind == DC_WINDOW) dc->dirty = dc->dirty.united(QRect(x, y, w, h));
    return 1;
}

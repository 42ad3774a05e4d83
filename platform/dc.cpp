// Device contexts: the state every kind shares, the objects, and drawing on
// the kinds that have a Qt painter (image, printer, picture, window).
//
// Each call first logs itself on a recording context, hands itself to the
// metafile recorder on a metafile context, and otherwise draws with the
// context's QPainter. The painter is kept in step with the context's state
// when the state changes (a pen selected, a clip set), not at every call, so
// that a grid of thousands of cells costs little more than the painter's own
// work. GDI's pixel rules are met with Qt's aliased cosmetic stroker: a flat
// cap leaves out the last pixel of a line, as LineTo does, and shapes are
// given their box less one pixel on the right and bottom.
//
// Index (each part begins at its banner below):
//   - Stock objects
//   - Recording
//   - Painter state
//   - Contexts
//   - Selection and state
//   - Lines and shapes
//   - Text
//   - System colours
#include "platform/dc_internal.h"
#include "platform/codec.h"

#include <QGuiApplication>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>

#include <cstdarg>
#include <algorithm>
#include <cmath>
#include <cstdio>

// ---------------------------------------------------------------------------
// Stock objects

static gdi_obj *make_stock_pen(int style, colorref c) {
    gdi_obj *o = new gdi_obj();
    o->kind = OBJ_PEN;
    o->stock = 1;
    o->pen_style = style;
    o->pen_width = 1;
    o->color = c;
    return o;
}

static gdi_obj *make_stock_brush(colorref c, int null_brush) {
    gdi_obj *o = new gdi_obj();
    o->kind = OBJ_BRUSH;
    o->stock = 1;
    o->color = c;
    o->null_brush = null_brush;
    return o;
}

gdi_obj *gdi_stock_object(int index) {
    static gdi_obj *stock[18];
    if (index < 0 || index >= 18) return nullptr;
    if (gdi_obj *f = stock_font_for(index)) return f;
    if (stock[index]) return stock[index];
    switch (index) {
    case STOCK_WHITE_BRUSH:
        stock[index] = make_stock_brush(rgb_color(255, 255, 255), 0);
        break;
    case STOCK_LTGRAY_BRUSH:
        stock[index] = make_stock_brush(rgb_color(192, 192, 192), 0);
        break;
    case STOCK_GRAY_BRUSH:
        stock[index] = make_stock_brush(rgb_color(128, 128, 128), 0);
        break;
    case STOCK_DKGRAY_BRUSH:
        stock[index] = make_stock_brush(rgb_color(64, 64, 64), 0);
        break;
    case STOCK_BLACK_BRUSH:
        stock[index] = make_stock_brush(rgb_color(0, 0, 0), 0);
        break;
    case STOCK_NULL_BRUSH:
        stock[index] = make_stock_brush(0, 1);
        break;
    case STOCK_WHITE_PEN:
        stock[index] = make_stock_pen(PEN_SOLID, rgb_color(255, 255, 255));
        break;
    case STOCK_BLACK_PEN:
        stock[index] = make_stock_pen(PEN_SOLID, 0);
        break;
    case STOCK_NULL_PEN:
        stock[index] = make_stock_pen(PEN_NULL, 0);
        break;
    case STOCK_SYSTEM_FONT:
    case STOCK_DEFAULT_GUI_FONT:
        stock[index] = stock_system_font();
        break;
    default:
        return nullptr;
    }
    return stock[index];
}

gdi_obj *gdi_create_pen(int style, int width, colorref color) {
    gdi_obj *o = new gdi_obj();
    o->kind = OBJ_PEN;
    o->pen_style = style < PEN_SOLID || style > PEN_NULL ? PEN_SOLID : style;
    o->pen_width = width < 0 ? 0 : width;
    o->color = color & 0xFFFFFF;
    return o;
}

gdi_obj *gdi_create_solid_brush(colorref color) {
    gdi_obj *o = new gdi_obj();
    o->kind = OBJ_BRUSH;
    o->color = color & 0xFFFFFF;
    return o;
}

gdi_obj *gdi_create_rect_rgn(int left, int top, int right, int bottom) {
    gdi_obj *o = new gdi_obj();
    o->kind = OBJ_REGION;
    QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    if (right != left && bottom != top) o->rgn = QRegion(r);
    o->poly = QPolygon(r.adjusted(0, 0, 1, 1), true);
    o->poly_mode = FILL_ALTERNATE;
    o->rect_rgn = 1;
    return o;
}

gdi_obj *gdi_create_polygon_rgn(const plat_point *points, int n, int mode) {
    if (!points || n < 3) return nullptr;
    gdi_obj *o = new gdi_obj();
    o->kind = OBJ_REGION;
    QPolygon poly(n);
    for (int i = 0; i < n; i++) poly.setPoint(i, points[i].x, points[i].y);
    o->poly = poly;
    o->poly_mode = mode == FILL_WINDING ? FILL_WINDING : FILL_ALTERNATE;
    o->rgn = QRegion(poly, mode == FILL_WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return o;
}

int gdi_delete_object(gdi_obj *obj) {
    if (!obj || obj->stock) return 0;
    if (obj->selected > 0) {
        obj->doomed = 1;
        return 1;
    }
    wmf_forget_object(obj);
    delete obj;
    return 1;
}

// One context lets an object go; a doomed object is deleted with the last.
static void release_object(gdi_obj *obj) {
    if (--obj->selected == 0 && obj->doomed) {
        obj->doomed = 0;
        gdi_delete_object(obj);
    }
}

// ---------------------------------------------------------------------------
// Recording

static void rec(dc_rec *dc, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void rec(dc_rec *dc, const char *fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    dc->log.emplace_back(buf);
}

int dc_record_count(const dc_rec *dc) {
    return dc ? (int)dc->log.size() : 0;
}

const char *dc_record_line(const dc_rec *dc, int i) {
    if (!dc || i < 0 || i >= (int)dc->log.size()) return nullptr;
    return dc->log[i].c_str();
}

void dc_record_clear(dc_rec *dc) {
    if (dc) dc->log.clear();
}

// ---------------------------------------------------------------------------
// Painter state

static QColor qcolor(colorref c) {
    return QColor(color_red(c), color_green(c), color_blue(c));
}

static void apply_pen(dc_rec *dc) {
    const gdi_obj *p = dc->pen;
    if (!p || p->pen_style == PEN_NULL) {
        dc->painter->setPen(Qt::NoPen);
        return;
    }
    QPen pen(qcolor(p->color));
    if (p->pen_width <= 1 && dc->kind == DC_PICTURE) {
        // A picture is played at any size: its thin line is one unit wide,
        // so that it widens with the zoom (with_hairline keeps it a pixel
        // wide when played smaller).
        pen.setWidth(1);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        static const QList<qreal> dashes[5] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
        if (p->pen_style >= PEN_DASH && p->pen_style <= PEN_DASHDOTDOT)
            pen.setDashPattern(dashes[p->pen_style]);
    } else if (p->pen_width <= 1) {
        pen.setWidth(0);
        pen.setCosmetic(true);
        // Both ends drawn: the callers shorten lines to leave out the end.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        // GDI's dash lengths of one-pixel styled pens.
        switch (p->pen_style) {
        case PEN_DASH:
            pen.setDashPattern({18, 6});
            break;
        case PEN_DOT:
            pen.setDashPattern({3, 3});
            break;
        case PEN_DASHDOT:
            pen.setDashPattern({9, 6, 3, 6});
            break;
        case PEN_DASHDOTDOT:
            pen.setDashPattern({9, 3, 3, 3, 3, 3});
            break;
        default:
            break;
        }
    } else {
        // A wide pen is solid whatever its style, with round ends and joins.
        pen.setWidth(p->pen_width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    dc->painter->setPen(pen);
}

static void apply_brush(dc_rec *dc) {
    const gdi_obj *b = dc->brush;
    if (!b || b->null_brush)
        dc->painter->setBrush(Qt::NoBrush);
    else
        dc->painter->setBrush(QBrush(qcolor(b->color)));
}

static void apply_bk(dc_rec *dc) {
    dc->painter->setBackgroundMode(dc->bk_mode == BK_OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    dc->painter->setBackground(QBrush(qcolor(dc->bk_color)));
}

static void apply_rop(dc_rec *dc) {
    // Raster operations exist only on raster devices; a printer or picture
    // draws in copy mode.
    if (dc->kind != DC_IMAGE && dc->kind != DC_WINDOW) return;
    QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
    if (dc->rop2 == ROP2_XORPEN)
        m = QPainter::RasterOp_SourceXorDestination;
    else if (dc->rop2 == ROP2_NOT)
        m = QPainter::RasterOp_NotDestination;
    dc->painter->setCompositionMode(m);
}

static void apply_transform(dc_rec *dc) {
    QTransform t;
    if (dc->map_mode == MAP_ANISOTROPIC && dc->wext_x && dc->wext_y) {
        double sx = (double)dc->vext_x / dc->wext_x, sy = (double)dc->vext_y / dc->wext_y;
        t = QTransform(sx, 0, 0, sy, dc->vorg_x - dc->worg_x * sx, dc->vorg_y - dc->worg_y * sy);
    } else {
        t = QTransform::fromTranslate(dc->vorg_x - dc->worg_x, dc->vorg_y - dc->worg_y);
    }
    dc->painter->setWorldTransform(t);
}

static void apply_clip(dc_rec *dc) {
    if (dc->has_clip)
        dc->painter->setClipRegion(dc->clip);
    else
        dc->painter->setClipping(false);
}

void dc_start_painter(dc_rec *dc, QPaintDevice *device) {
    dc->device = device;
    dc->painter = new QPainter();
    if (!dc->painter->begin(device)) {
        delete dc->painter;
        dc->painter = nullptr;
        return;
    }
    dc->painter->setRenderHint(QPainter::Antialiasing, false);
    apply_transform(dc);
    apply_clip(dc);
    apply_pen(dc);
    apply_brush(dc);
    apply_bk(dc);
    apply_rop(dc);
    dc->painter->setFont(dc->font->qfont);
}

void dc_end_painter(dc_rec *dc) {
    if (!dc->painter) return;
    if (dc->painter->isActive()) dc->painter->end();
    delete dc->painter;
    dc->painter = nullptr;
}

// Marks a logical rectangle as touched, for the flush of a window context.
static void touch(dc_rec *dc, const QRect &r) {
    if (dc->kind != DC_WINDOW || !dc->painter) return;
    const QTransform &t = dc->painter->worldTransform();
    QRect d = (t.type() == QTransform::TxNone ? r : t.mapRect(r)).adjusted(-1, -1, 1, 1);
    dc->dirty = dc->dirty.isNull() ? d : dc->dirty.united(d);
}

// ---------------------------------------------------------------------------
// Contexts

dc_rec *dc_new(int kind, int width, int height) {
    dc_rec *dc = new dc_rec();
    dc->kind = kind;
    dc->width = width;
    dc->height = height;
    dc->dpi_x = dc->dpi_y = 96;
    dc->pen = gdi_stock_object(STOCK_BLACK_PEN);
    dc->brush = gdi_stock_object(STOCK_WHITE_BRUSH);
    dc->font = gdi_stock_object(STOCK_SYSTEM_FONT);
    dc->pen->selected++;
    dc->brush->selected++;
    dc->font->selected++;
    dc->text_color = 0;
    dc->bk_color = rgb_color(255, 255, 255);
    dc->bk_mode = BK_OPAQUE;
    dc->text_align = TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP;
    dc->rop2 = ROP2_COPYPEN;
    dc->fill_mode = FILL_ALTERNATE;
    dc->map_mode = MAP_TEXT;
    dc->wext_x = dc->wext_y = dc->vext_x = dc->vext_y = 1;
    return dc;
}

void dc_free(dc_rec *dc) {
    gdi_obj *objs[3] = {dc->pen, dc->brush, dc->font};
    dc->pen = dc->brush = dc->font = nullptr;
    delete dc;
    for (gdi_obj *o : objs) release_object(o);
}

dc_rec *dc_create_image(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    QImage *img = new QImage(w, h, QImage::Format_RGB32);
    if (img->isNull()) {
        delete img;
        return nullptr;
    }
    img->fill(Qt::white);
    dc_rec *dc = dc_new(DC_IMAGE, w, h);
    dc->image = img;
    dc_start_painter(dc, img);
    return dc;
}

dc_rec *dc_create_record(int w, int h) {
    return dc_new(DC_RECORD, w, h);
}

void dc_delete(dc_rec *dc) {
    if (!dc) return;
    if (dc->kind == DC_WINDOW) {
        dc_release_window(dc);
        return;
    }
    if (dc->kind == DC_PRINTER) dc_printer_free(dc);
    if (dc->kind == DC_PICTURE) dc_picture_free(dc);
    dc_end_painter(dc);
    if (dc->wmf) wmf_free(dc);
    if (dc->kind == DC_IMAGE) delete dc->image;
    dc_free(dc);
}

int dc_kind(const dc_rec *dc) {
    return dc ? dc->kind : 0;
}

colorref dc_get_pixel(dc_rec *dc, int x, int y) {
    // The raster engine draws straight into the image, so its pixels can be
    // read while the painter is active.
    if (!dc || !dc->image || x < 0 || y < 0 || x >= dc->image->width() || y >= dc->image->height())
        return 0xFFFFFFFF;
    QRgb p = dc->image->pixel(x, y);
    return rgb_color(qRed(p), qGreen(p), qBlue(p));
}

int dc_save_png(dc_rec *dc, const char *path) {
    if (!dc || !dc->image || !path) return 0;
    return dc->image->save(QString::fromLocal8Bit(path), "PNG") ? 1 : 0;
}

int dc_device_caps(dc_rec *dc, int index) {
    if (!dc) return 0;
    switch (index) {
    case CAPS_HORZRES:
        return dc->width;
    case CAPS_VERTRES:
        return dc->height;
    case CAPS_NUMCOLORS:
        return dc->mono ? 2 : -1;
    case CAPS_RASTERCAPS:
        return 0;
    case CAPS_LOGPIXELSX:
        return dc->dpi_x;
    case CAPS_LOGPIXELSY:
        return dc->dpi_y;
    case CAPS_PHYSICALWIDTH:
        return dc->paper_w ? dc->paper_w : dc->width;
    case CAPS_PHYSICALHEIGHT:
        return dc->paper_h ? dc->paper_h : dc->height;
    case CAPS_PHYSICALOFFSETX:
        return dc->offset_x;
    case CAPS_PHYSICALOFFSETY:
        return dc->offset_y;
    default:
        break;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Selection and state

gdi_obj *dc_current_object(const dc_rec *dc, int kind) {
    if (!dc) return nullptr;
    return kind == OBJ_PEN ? dc->pen : kind == OBJ_BRUSH ? dc->brush : kind == OBJ_FONT ? dc->font : nullptr;
}

gdi_obj *dc_select_object(dc_rec *dc, gdi_obj *obj) {
    if (!dc || !obj || obj->kind == OBJ_REGION) return nullptr;
    gdi_obj **slot = obj->kind == OBJ_PEN ? &dc->pen : obj->kind == OBJ_BRUSH ? &dc->brush : &dc->font;
    gdi_obj *old = *slot;
    if (old == obj) return old;
    obj->selected++;
    *slot = obj;
    if (dc->kind == DC_RECORD) {
        if (obj->kind == OBJ_PEN)
            rec(dc, "select_pen %d %d %06x", obj->pen_style, obj->pen_width, obj->color);
        else if (obj->kind == OBJ_BRUSH && obj->null_brush)
            rec(dc, "select_brush null");
        else if (obj->kind == OBJ_BRUSH)
            rec(dc, "select_brush %06x", obj->color);
        else
            rec(dc, "select_font %d %d %d %d %d %d \"%s\"", obj->lf.height, obj->lf.weight, obj->lf.italic,
                obj->lf.underline, obj->lf.escapement, obj->lf.charset, obj->lf.face);
    } else if (dc->kind == DC_METAFILE) {
        wmf_select(dc, obj);
    } else if (dc->painter) {
        if (obj->kind == OBJ_PEN)
            apply_pen(dc);
        else if (obj->kind == OBJ_BRUSH)
            apply_brush(dc);
        else
            dc->painter->setFont(obj->qfont);
    }
    // A doomed object that no context holds any more goes now.
    int gone = old->selected == 1 && old->doomed;
    release_object(old);
    return gone ? nullptr : old;
}

colorref dc_set_text_color(dc_rec *dc, colorref color) {
    if (!dc) return 0;
    colorref old = dc->text_color;
    dc->text_color = color & 0xFFFFFF;
    if (dc->kind == DC_RECORD)
        rec(dc, "text_color %06x", dc->text_color);
    else if (dc->kind == DC_METAFILE) {
        int p[2] = {(int)(dc->text_color & 0xFFFF), (int)(dc->text_color >> 16)};
        wmf_record(dc, 0x0209, p, 2);
    }
    return old;
}

colorref dc_set_bk_color(dc_rec *dc, colorref color) {
    if (!dc) return 0;
    colorref old = dc->bk_color;
    dc->bk_color = color & 0xFFFFFF;
    if (dc->kind == DC_RECORD)
        rec(dc, "bk_color %06x", dc->bk_color);
    else if (dc->kind == DC_METAFILE) {
        int p[2] = {(int)(dc->bk_color & 0xFFFF), (int)(dc->bk_color >> 16)};
        wmf_record(dc, 0x0201, p, 2);
    } else if (dc->painter)
        apply_bk(dc);
    return old;
}

int dc_set_bk_mode(dc_rec *dc, int mode) {
    if (!dc) return 0;
    int old = dc->bk_mode;
    dc->bk_mode = mode == BK_TRANSPARENT ? BK_TRANSPARENT : BK_OPAQUE;
    if (dc->kind == DC_RECORD)
        rec(dc, "bk_mode %d", dc->bk_mode);
    else if (dc->kind == DC_METAFILE)
        wmf_record(dc, 0x0102, &dc->bk_mode, 1);
    else if (dc->painter)
        apply_bk(dc);
    return old;
}

int dc_set_text_align(dc_rec *dc, int align) {
    if (!dc) return 0;
    int old = dc->text_align;
    dc->text_align = align;
    if (dc->kind == DC_RECORD)
        rec(dc, "text_align %d", align);
    else if (dc->kind == DC_METAFILE)
        wmf_record(dc, 0x012E, &align, 1);
    return old;
}

int dc_set_rop2(dc_rec *dc, int rop) {
    if (!dc) return 0;
    int old = dc->rop2;
    dc->rop2 = rop;
    if (dc->kind == DC_RECORD)
        rec(dc, "rop2 %d", rop);
    else if (dc->kind == DC_METAFILE)
        wmf_record(dc, 0x0104, &rop, 1);
    else if (dc->painter)
        apply_rop(dc);
    return old;
}

int dc_set_poly_fill_mode(dc_rec *dc, int mode) {
    if (!dc) return 0;
    int old = dc->fill_mode;
    dc->fill_mode = mode == FILL_WINDING ? FILL_WINDING : FILL_ALTERNATE;
    if (dc->kind == DC_RECORD)
        rec(dc, "poly_fill_mode %d", dc->fill_mode);
    else if (dc->kind == DC_METAFILE)
        wmf_record(dc, 0x0106, &dc->fill_mode, 1);
    return old;
}

// One mapping change: records it or moves the painter.
static void mapping_changed(dc_rec *dc, const char *name, int function, int a, int b) {
    if (dc->kind == DC_RECORD)
        rec(dc, "%s %d %d", name, a, b);
    else if (dc->kind == DC_METAFILE) {
        int p[2] = {b, a}; // the records hold y before x
        wmf_record(dc, function, p, 2);
    } else if (dc->painter) {
        apply_transform(dc);
        apply_clip(dc);
    }
}

int dc_set_map_mode(dc_rec *dc, int mode) {
    if (!dc) return 0;
    int old = dc->map_mode;
    dc->map_mode = mode == MAP_ANISOTROPIC ? MAP_ANISOTROPIC : MAP_TEXT;
    if (dc->kind == DC_RECORD)
        rec(dc, "map_mode %d", dc->map_mode);
    else if (dc->kind == DC_METAFILE)
        wmf_record(dc, 0x0103, &dc->map_mode, 1);
    else if (dc->painter)
        apply_transform(dc);
    return old;
}

void dc_set_window_org(dc_rec *dc, int x, int y) {
    if (!dc) return;
    dc->worg_x = x, dc->worg_y = y;
    mapping_changed(dc, "window_org", 0x020B, x, y);
}

void dc_set_window_ext(dc_rec *dc, int x, int y) {
    if (!dc) return;
    dc->wext_x = x, dc->wext_y = y;
    mapping_changed(dc, "window_ext", 0x020C, x, y);
}

void dc_set_viewport_org(dc_rec *dc, int x, int y) {
    if (!dc) return;
    dc->vorg_x = x, dc->vorg_y = y;
    mapping_changed(dc, "viewport_org", 0x020D, x, y);
}

void dc_set_viewport_ext(dc_rec *dc, int x, int y) {
    if (!dc) return;
    dc->vext_x = x, dc->vext_y = y;
    mapping_changed(dc, "viewport_ext", 0x020E, x, y);
}

void dc_select_clip_rgn(dc_rec *dc, gdi_obj *rgn) {
    if (!dc) return;
    if (rgn && rgn->kind != OBJ_REGION) return;
    dc->has_clip = rgn != nullptr;
    dc->clip = rgn ? rgn->rgn : QRegion();
    if (dc->kind == DC_RECORD) {
        QRect b = dc->clip.boundingRect();
        if (rgn)
            rec(dc, "clip %d %d %d %d", b.left(), b.top(), b.right() + 1, b.bottom() + 1);
        else
            rec(dc, "clip none");
    } else if (dc->kind == DC_METAFILE) {
        wmf_clip(dc, rgn ? dc->clip : QRegion(-32000, -32000, 64000, 64000));
    } else if (dc->painter) {
        apply_clip(dc);
    }
}

void dc_intersect_clip_rect(dc_rec *dc, int left, int top, int right, int bottom) {
    if (!dc) return;
    QRegion r(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized());
    dc->clip = dc->has_clip ? dc->clip.intersected(r) : r;
    dc->has_clip = 1;
    if (dc->kind == DC_RECORD)
        rec(dc, "intersect_clip %d %d %d %d", left, top, right, bottom);
    else if (dc->kind == DC_METAFILE) {
        int p[4] = {bottom, right, top, left};
        wmf_record(dc, 0x0416, p, 4);
    } else if (dc->painter) {
        apply_clip(dc);
    }
}

// ---------------------------------------------------------------------------
// Lines and shapes

// The last pixel a one-pixel line from (x0, y0) to (x1, y1) draws: one step
// back from the end along the longer axis, as LineTo leaves the end out. A
// wide pen keeps the end (its round cap covers it either way).
static QPoint line_end(const dc_rec *dc, int x0, int y0, int x1, int y1) {
    if (dc->pen && dc->pen->pen_width > 1) return QPoint(x1, y1);
    int dx = x1 - x0, dy = y1 - y0;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx >= ady) {
        int n = adx;
        int y = y0 + (int)std::lround((double)dy * (n - 1) / n);
        return QPoint(x1 - (dx > 0 ? 1 : -1), y);
    }
    int n = ady;
    int x = x0 + (int)std::lround((double)dx * (n - 1) / n);
    return QPoint(x, y1 - (dy > 0 ? 1 : -1));
}

// A one-pixel solid pen drawing plainly on an untransformed painter: the
// pixels of its lines along a row or a column, and of a rectangle's
// outline, are rectangles, which filling gives far more cheaply than
// stroking.
static bool plain_solid_pen(const dc_rec *dc) {
    const gdi_obj *p = dc->pen;
    if (!p || p->pen_style != PEN_SOLID || p->pen_width > 1 || dc->rop2 != ROP2_COPYPEN) return false;
    // A picture's spans would be filled at the size it is played at, and a
    // span thinner than a pixel there is lost: a picture strokes its lines.
    if (dc->kind == DC_PICTURE) return false;
    if (dc->painter->testRenderHint(QPainter::Antialiasing)) return false;
    return dc->painter->worldTransform().type() <= QTransform::TxTranslate;
}

static bool plain_pixel_run(const dc_rec *dc, int x0, int y0, int x1, int y1) {
    return (x0 == x1 || y0 == y1) && plain_solid_pen(dc);
}

// The same pixels as the one-pixel line from (x0, y0) to its last pixel e,
// filled as a span.
static void fill_pixel_run(dc_rec *dc, int x0, int y0, QPoint e) {
    dc->painter->fillRect(QRect(QPoint(std::min(x0, e.x()), std::min(y0, e.y())),
                                QPoint(std::max(x0, e.x()), std::max(y0, e.y()))),
                          qcolor(dc->pen->color));
}

// A picture is played at any size, and a painter fades a stroke played
// thinner than a pixel by its width: on a picture every stroke is drawn
// once more as a hairline (laid over the picture at its end), which stays
// one whole pixel however small the picture is played, while the stroke's
// own width draws it when played larger.
template <class F> static void with_hairline(dc_rec *dc, F draw) {
    draw(dc->painter);
    if (dc->kind != DC_PICTURE) return;
    QPen hair = dc->painter->pen();
    if (hair.style() == Qt::NoPen) return;
    QPainter *h = picture_hair_painter(dc);
    if (!h) return;
    hair.setWidth(0);
    hair.setCosmetic(true);
    if (h->pen() != hair) h->setPen(hair);
    if (h->brush().style() != Qt::NoBrush) h->setBrush(Qt::NoBrush);
    draw(h);
}

void dc_move_to(dc_rec *dc, int x, int y) {
    if (!dc) return;
    dc->cur_x = x, dc->cur_y = y;
    if (dc->kind == DC_RECORD)
        rec(dc, "move_to %d %d", x, y);
    else if (dc->kind == DC_METAFILE) {
        int p[2] = {y, x};
        wmf_record(dc, 0x0214, p, 2);
    }
}

void dc_line_to(dc_rec *dc, int x, int y) {
    if (!dc) return;
    int x0 = dc->cur_x, y0 = dc->cur_y;
    dc->cur_x = x, dc->cur_y = y;
    if (dc->kind == DC_RECORD)
        rec(dc, "line_to %d %d", x, y);
    else if (dc->kind == DC_METAFILE) {
        int p[2] = {y, x};
        wmf_record(dc, 0x0213, p, 2);
    } else if (dc->painter && (x0 != x || y0 != y)) {
        QPoint e = line_end(dc, x0, y0, x, y);
        if (e == QPoint(x0, y0))
            dc->painter->drawPoint(e);
        else if (plain_pixel_run(dc, x0, y0, x, y))
            fill_pixel_run(dc, x0, y0, e);
        else
            with_hairline(dc, [&](QPainter *p) { p->drawLine(QPoint(x0, y0), e); });
        touch(dc, QRect(QPoint(x0, y0), QPoint(x, y)).normalized());
    }
}

static QPolygon to_polygon(const plat_point *points, int n) {
    QPolygon poly(n);
    for (int i = 0; i < n; i++) poly.setPoint(i, points[i].x, points[i].y);
    return poly;
}

static void rec_points(dc_rec *dc, const char *name, const plat_point *points, int n) {
    std::string s = name;
    char buf[32];
    snprintf(buf, sizeof buf, " %d", n);
    s += buf;
    for (int i = 0; i < n; i++) {
        snprintf(buf, sizeof buf, " %d %d", points[i].x, points[i].y);
        s += buf;
    }
    dc->log.push_back(s);
}

void dc_polyline(dc_rec *dc, const plat_point *points, int n) {
    if (!dc || !points || n < 2) return;
    if (dc->kind == DC_RECORD)
        rec_points(dc, "polyline", points, n);
    else if (dc->kind == DC_METAFILE)
        wmf_poly(dc, 0x0325, points, n);
    else if (dc->painter) {
        QPolygon poly = to_polygon(points, n);
        QPolygon drawn = poly;
        const plat_point &a = points[n - 2], &b = points[n - 1];
        if (a.x == b.x && a.y == b.y)
            drawn.remove(n - 1);
        else
            drawn.setPoint(n - 1, line_end(dc, a.x, a.y, b.x, b.y));
        if (drawn.size() >= 2) with_hairline(dc, [&](QPainter *p) { p->drawPolyline(drawn); });
        touch(dc, poly.boundingRect());
    }
}

void dc_lines(dc_rec *dc, const plat_point *ends, int n) {
    if (!dc || !ends || n <= 0) return;
    if (!dc->painter || dc->kind == DC_RECORD || dc->kind == DC_METAFILE) {
        for (int i = 0; i < n; i++) {
            dc_move_to(dc, ends[2 * i].x, ends[2 * i].y);
            dc_line_to(dc, ends[2 * i + 1].x, ends[2 * i + 1].y);
        }
        return;
    }
    std::vector<QLine> lines;
    lines.reserve((size_t)n);
    const bool plain = plain_solid_pen(dc);
    QRect box;
    for (int i = 0; i < n; i++) {
        const plat_point &a = ends[2 * i], &b = ends[2 * i + 1];
        if (a.x == b.x && a.y == b.y) continue;
        QPoint e = line_end(dc, a.x, a.y, b.x, b.y);
        if (e == QPoint(a.x, a.y))
            dc->painter->drawPoint(e);
        else if (plain && (a.x == b.x || a.y == b.y))
            // One colour for the whole call, so filled spans and stroked
            // lines may go in any order.
            fill_pixel_run(dc, a.x, a.y, e);
        else
            lines.emplace_back(QPoint(a.x, a.y), e);
        box = box.united(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized());
    }
    if (!lines.empty())
        with_hairline(dc, [&](QPainter *p) { p->drawLines(lines.data(), (int)lines.size()); });
    dc->cur_x = ends[2 * n - 1].x, dc->cur_y = ends[2 * n - 1].y;
    if (!box.isNull()) touch(dc, box);
}

void dc_polygon(dc_rec *dc, const plat_point *points, int n) {
    if (!dc || !points || n < 2) return;
    if (dc->kind == DC_RECORD)
        rec_points(dc, "polygon", points, n);
    else if (dc->kind == DC_METAFILE)
        wmf_poly(dc, 0x0324, points, n);
    else if (dc->painter) {
        QPolygon poly = to_polygon(points, n);
        dc->painter->drawPolygon(poly, dc->fill_mode == FILL_WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        touch(dc, poly.boundingRect());
    }
}

static int pen_is_null(const dc_rec *dc) {
    return !dc->pen || dc->pen->pen_style == PEN_NULL;
}

// The outline box of a shape as Qt strokes it (a stroked QRect covers its
// width plus one pixel): GDI's box without its right and bottom edge, and one
// pixel less again with the null pen.
static QRect shape_box(const dc_rec *dc, int left, int top, int right, int bottom) {
    QRect r = QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
    int less = pen_is_null(dc) ? 3 : 2;
    return QRect(r.left(), r.top(), r.width() - less, r.height() - less);
}

void dc_rectangle(dc_rec *dc, int left, int top, int right, int bottom) {
    if (!dc) return;
    if (dc->kind == DC_RECORD)
        rec(dc, "rectangle %d %d %d %d", left, top, right, bottom);
    else if (dc->kind == DC_METAFILE) {
        int p[4] = {bottom, right, top, left};
        wmf_record(dc, 0x041B, p, 4);
    } else if (dc->painter) {
        QRect box = shape_box(dc, left, top, right, bottom);
        if (box.width() < 0 || box.height() < 0) return;
        const gdi_obj *b = dc->brush;
        if (pen_is_null(dc) || dc->pen->pen_width > 1) {
            if (b && !b->null_brush) dc->painter->fillRect(box.adjusted(0, 0, 1, 1), qcolor(b->color));
            if (!pen_is_null(dc)) {
                dc->painter->setBrush(Qt::NoBrush);
                with_hairline(dc, [&](QPainter *p) { p->drawRect(box); });
                apply_brush(dc);
            }
        } else if (plain_solid_pen(dc)) {
            // The outline's four sides and the inside as fills: one fill when
            // both have one colour, as cells and bars mostly do.
            QColor edge = qcolor(dc->pen->color);
            if (b && !b->null_brush && b->color == dc->pen->color) {
                dc->painter->fillRect(box.adjusted(0, 0, 1, 1), edge);
            } else {
                if (b && !b->null_brush && box.width() > 1 && box.height() > 1)
                    dc->painter->fillRect(box.adjusted(1, 1, 0, 0), qcolor(b->color));
                int l = box.left(), t = box.top(), r = box.right() + 1, btm = box.bottom() + 1;
                dc->painter->fillRect(QRect(QPoint(l, t), QPoint(r, t)), edge);
                if (btm > t) dc->painter->fillRect(QRect(QPoint(l, btm), QPoint(r, btm)), edge);
                if (btm - t > 1) {
                    dc->painter->fillRect(QRect(QPoint(l, t + 1), QPoint(l, btm - 1)), edge);
                    if (r > l) dc->painter->fillRect(QRect(QPoint(r, t + 1), QPoint(r, btm - 1)), edge);
                }
            }
        } else {
            // Inside and outline never overlap, so an XOR rectangle inverts
            // each pixel once.
            if (b && !b->null_brush && box.width() > 1 && box.height() > 1)
                dc->painter->fillRect(box.adjusted(1, 1, 0, 0), qcolor(b->color));
            dc->painter->setBrush(Qt::NoBrush);
            with_hairline(dc, [&](QPainter *p) { p->drawRect(box); });
            apply_brush(dc);
        }
        touch(dc, box);
    }
}

void dc_round_rect(dc_rec *dc, int left, int top, int right, int bottom, int corner_w, int corner_h) {
    if (!dc) return;
    if (dc->kind == DC_RECORD)
        rec(dc, "round_rect %d %d %d %d %d %d", left, top, right, bottom, corner_w, corner_h);
    else if (dc->kind == DC_METAFILE) {
        int p[6] = {corner_h, corner_w, bottom, right, top, left};
        wmf_record(dc, 0x061C, p, 6);
    } else if (dc->painter) {
        QRect box = shape_box(dc, left, top, right, bottom);
        dc->painter->drawRoundedRect(box, corner_w / 2.0, corner_h / 2.0);
        touch(dc, box);
    }
}

void dc_ellipse(dc_rec *dc, int left, int top, int right, int bottom) {
    if (!dc) return;
    if (dc->kind == DC_RECORD)
        rec(dc, "ellipse %d %d %d %d", left, top, right, bottom);
    else if (dc->kind == DC_METAFILE) {
        int p[4] = {bottom, right, top, left};
        wmf_record(dc, 0x0418, p, 4);
    } else if (dc->painter) {
        QRect box = shape_box(dc, left, top, right, bottom);
        dc->painter->drawEllipse(box);
        touch(dc, box);
    }
}

void dc_arc(dc_rec *dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    if (!dc) return;
    if (dc->kind == DC_RECORD)
        rec(dc, "arc %d %d %d %d %d %d %d %d", left, top, right, bottom, xs, ys, xe, ye);
    else if (dc->kind == DC_METAFILE) {
        int p[8] = {ye, xe, ys, xs, bottom, right, top, left};
        wmf_record(dc, 0x0817, p, 8);
    } else if (dc->painter) {
        QRect box = QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
        box.setSize(box.size() - QSize(1, 1));
        double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
        // Angles counter-clockwise on the screen, y growing downward.
        double a0 = std::atan2(cy - ys, xs - cx) * 180.0 / M_PI;
        double a1 = std::atan2(cy - ye, xe - cx) * 180.0 / M_PI;
        double span = a1 - a0;
        while (span <= 0) span += 360.0;
        if (xs == xe && ys == ye) span = 360.0;
        dc->painter->drawArc(box, (int)std::lround(a0 * 16), (int)std::lround(span * 16));
        touch(dc, box);
    }
}

void dc_fill_rect(dc_rec *dc, int left, int top, int right, int bottom, gdi_obj *brush) {
    if (!dc || !brush || brush->kind != OBJ_BRUSH) return;
    if (dc->kind == DC_RECORD) {
        if (brush->null_brush)
            rec(dc, "fill_rect %d %d %d %d null", left, top, right, bottom);
        else
            rec(dc, "fill_rect %d %d %d %d %06x", left, top, right, bottom, brush->color);
    } else if (dc->kind == DC_METAFILE) {
        gdi_obj *r = gdi_create_rect_rgn(left, top, right, bottom);
        wmf_fill_rgn(dc, r, brush);
        gdi_delete_object(r);
    } else if (dc->painter && !brush->null_brush && right > left && bottom > top) {
        QRect box(left, top, right - left, bottom - top);
        dc->painter->fillRect(box, qcolor(brush->color));
        touch(dc, box);
    }
}

void dc_fill_rgn(dc_rec *dc, gdi_obj *rgn, gdi_obj *brush) {
    if (!dc || !rgn || rgn->kind != OBJ_REGION || !brush || brush->kind != OBJ_BRUSH) return;
    if (dc->kind == DC_RECORD) {
        QRect b = rgn->rgn.boundingRect();
        rec(dc, "fill_rgn %d %d %d %d %06x", b.left(), b.top(), b.right() + 1, b.bottom() + 1, brush->color);
    } else if (dc->kind == DC_METAFILE) {
        wmf_fill_rgn(dc, rgn, brush);
    } else if (dc->painter && !brush->null_brush) {
        QColor c = qcolor(brush->color);
        for (const QRect &r : rgn->rgn) dc->painter->fillRect(r, c);
        touch(dc, rgn->rgn.boundingRect());
    }
}

void dc_paint_rgn(dc_rec *dc, gdi_obj *rgn) {
    dc_fill_rgn(dc, rgn, dc ? dc->brush : nullptr);
}

// ---------------------------------------------------------------------------
// Text

static int text_advance(gdi_obj *f, const char *text, int n, const QString *s);

void dc_text_out(dc_rec *dc, int x, int y, const char *text, int n) {
    if (!dc || !text || n <= 0) return;
    if (dc->kind == DC_RECORD) {
        rec(dc, "text_out %d %d \"%.*s\"", x, y, n > 400 ? 400 : n, text);
        return;
    }
    if (dc->kind == DC_METAFILE) {
        wmf_text_out(dc, x, y, text, n);
        return;
    }
    if (!dc->painter) return;
    gdi_obj *f = dc->font;
    QString s = font_text(f, text, n);
    const QFontMetrics &fm = *f->fm;
    int h = dc->text_align & 6;
    // The width is measured only where it places or paints something.
    int need_w = h != TEXT_ALIGN_LEFT || dc->bk_mode == BK_OPAQUE || dc->kind == DC_WINDOW;
    int w = need_w ? text_advance(f, text, n, &s) : 0, asc = fm.ascent(), desc = fm.descent();
    int dx = 0, dy = 0;
    if (h == TEXT_ALIGN_CENTER)
        dx = -w / 2;
    else if (h == TEXT_ALIGN_RIGHT)
        dx = -w;
    int v = dc->text_align & 24;
    if (v == TEXT_ALIGN_TOP)
        dy = asc;
    else if (v == TEXT_ALIGN_BOTTOM)
        dy = -desc;
    QPainter *p = dc->painter;
    int turned = f->lf.escapement != 0;
    if (turned) {
        p->save();
        p->translate(x, y);
        p->rotate(-f->lf.escapement / 10.0);
        x = y = 0;
    }
    QRect cell(x + dx, y + dy - asc, w, asc + desc);
    QPen keep = p->pen();
    if (dc->bk_mode == BK_OPAQUE) {
        p->fillRect(cell, qcolor(dc->bk_color));
        p->setBackgroundMode(Qt::TransparentMode);
    }
    // A text that cannot reach the clip is neither shaped nor drawn: a
    // one-cell repaint passes every label of the view, all outside the
    // cell. The bound is generous (each character as wide as the widest
    // glyph and a line high again, two lines above and below).
    int em = asc + desc;
    int reach = n * (fm.maxWidth() + em) + 2 * em;
    QRect bound(x + dx - reach, y + dy - asc - 2 * em, 2 * reach, 5 * em);
    if (turned || !dc->has_clip || dc->clip.boundingRect().intersects(bound)) {
        p->setPen(qcolor(dc->text_color));
        p->drawText(QPoint(x + dx, y + dy), s);
        p->setPen(keep);
    }
    if (turned) {
        touch(dc, p->worldTransform().mapRect(cell));
        p->restore();
    } else {
        touch(dc, cell);
    }
    if (dc->bk_mode == BK_OPAQUE) p->setBackgroundMode(Qt::OpaqueMode);
}

// The width of a text in a font, measured once: owner-drawn lists measure
// and place the same names item after item, and shaping a text is the dear
// part. The text is given as bytes; s, when given, is its Qt form.
static int text_advance(gdi_obj *f, const char *text, int n, const QString *s) {
    enum { WIDTHS_KEPT = 4096 };
    std::string key(text, (size_t)n);
    auto at = f->widths.find(key);
    if (at != f->widths.end()) return at->second;
    int w = f->fm->horizontalAdvance(s ? *s : font_text(f, text, n));
    if (f->widths.size() >= WIDTHS_KEPT) f->widths.clear();
    f->widths.emplace(std::move(key), w);
    return w;
}

int dc_text_extent(dc_rec *dc, const char *text, int n, int *width, int *height) {
    if (!dc) return 0;
    gdi_obj *f = dc->font;
    int w = n > 0 && text ? text_advance(f, text, n, nullptr) : 0;
    if (width) *width = w;
    if (height) *height = f->fm->ascent() + f->fm->descent();
    return 1;
}

// ---------------------------------------------------------------------------
// System colours

// The colour behind a menu item's text as the desktop's style paints it
// (not always the palette's window colour), read once from a menu of one
// item drawn off the screen: an item the program draws itself shows the
// face of its neighbours.
static QColor menu_item_face() {
    static QColor face;
    if (!face.isValid()) {
        QMenu probe;
        probe.addAction(QStringLiteral("x"));
        probe.ensurePolished();
        QImage img = probe.grab().toImage();
        QRect item = probe.actions().isEmpty() ? QRect() : probe.actionGeometry(probe.actions().first());
        face = img.isNull() || item.isEmpty() || !img.rect().contains(item.right() - 4, item.center().y())
                   ? QApplication::palette("QMenu").color(QPalette::Window)
                   : img.pixelColor(item.right() - 4, item.center().y());
    }
    return face;
}

colorref sys_color(int index) {
    QPalette pal = QGuiApplication::palette();
    QColor c;
    switch (index) {
    case SYS_COLOR_MENU:
        if (!QApplication::instance()) return rgb_color(240, 240, 240);
        c = menu_item_face();
        break;
    case SYS_COLOR_MENUTEXT:
        c = pal.color(QPalette::WindowText);
        break;
    case SYS_COLOR_HIGHLIGHT:
        c = pal.color(QPalette::Highlight);
        break;
    case SYS_COLOR_HIGHLIGHTTEXT:
        c = pal.color(QPalette::HighlightedText);
        break;
    case SYS_COLOR_GRAYTEXT:
        c = pal.color(QPalette::Disabled, QPalette::Text);
        break;
    case SYS_COLOR_BTNFACE:
        c = pal.color(QPalette::Button);
        break;
    case SYS_COLOR_WINDOW:
        c = pal.color(QPalette::Base);
        break;
    case SYS_COLOR_WINDOWTEXT:
        c = pal.color(QPalette::Text);
        break;
    default:
        return 0;
    }
    return rgb_color(c.red(), c.green(), c.blue());
}

// Pictures over QPicture: the recording keeps the logical coordinates, and
// playback maps the frame onto the destination rectangle, so clips recorded
// in the picture scale with it.
#include "platform/picture.h"
#include "platform/clipboard.h"
#include "platform/dc_internal.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <QPainter>
#include <QPicture>

#include <cstring>

struct picture_rec {
    QPicture pic;
};

dc_rec *dc_create_picture() {
    dc_rec *dc = dc_new(DC_PICTURE, 0, 0);
    dc->picture = new QPicture();
    dc_start_painter(dc, dc->picture);
    if (!dc->painter) {
        delete dc->picture;
        dc_free(dc);
        return nullptr;
    }
    return dc;
}

// The hairlines are recorded apart and laid over the picture when it
// closes: played small, a fill beside a line would otherwise cover the one
// pixel the line is given, where on paper it stays clear of the line.
QPainter *picture_hair_painter(dc_rec *dc) {
    if (!dc->hair_painter) {
        dc->hairlines = new QPicture();
        dc->hair_painter = new QPainter();
        if (!dc->hair_painter->begin(dc->hairlines)) {
            delete dc->hair_painter;
            dc->hair_painter = nullptr;
            return nullptr;
        }
        dc->hair_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    QPainter *h = dc->hair_painter;
    if (h->worldTransform() != dc->painter->worldTransform())
        h->setWorldTransform(dc->painter->worldTransform());
    if (dc->has_clip != (int)h->hasClipping() || (dc->has_clip && h->clipRegion() != dc->clip)) {
        if (dc->has_clip)
            h->setClipRegion(dc->clip);
        else
            h->setClipping(false);
    }
    return h;
}

static void end_hairlines(dc_rec *dc, int lay_over) {
    if (!dc->hair_painter) return;
    dc->hair_painter->end();
    if (lay_over && dc->painter) {
        dc->painter->save();
        dc->painter->resetTransform();
        dc->painter->setClipping(false);
        // The hairlines' picture holds only the state it changed: played,
        // it draws with the painter's own brush and background, and the
        // last brush selected would fill every rectangle it outlines.
        dc->painter->setBrush(Qt::NoBrush);
        dc->painter->setBackgroundMode(Qt::TransparentMode);
        dc->painter->drawPicture(0, 0, *dc->hairlines);
        dc->painter->restore();
    }
    delete dc->hair_painter;
    delete dc->hairlines;
    dc->hair_painter = nullptr;
    dc->hairlines = nullptr;
}

void dc_picture_free(dc_rec *dc) {
    end_hairlines(dc, 0);
    dc_end_painter(dc);
    delete dc->picture;
    dc->picture = nullptr;
}

picture_rec *dc_close_picture(dc_rec *dc) {
    if (!dc || dc->kind != DC_PICTURE) return nullptr;
    end_hairlines(dc, 1);
    dc_end_painter(dc);
    picture_rec *p = new picture_rec();
    p->pic = *dc->picture;
    dc_picture_free(dc);
    dc_free(dc);
    return p;
}

void picture_delete(picture_rec *pic) {
    delete pic;
}

int picture_play(dc_rec *dc, const picture_rec *pic, int fl, int ft, int fr, int fb, int dl, int dt, int dr,
                 int db) {
    if (!dc || !pic || !dc->painter || fr == fl || fb == ft) return 0;
    QPainter *p = dc->painter;
    p->save();
    p->translate(dl, dt);
    p->scale((double)(dr - dl) / (fr - fl), (double)(db - dt) / (fb - ft));
    p->translate(-fl, -ft);
    p->drawPicture(0, 0, pic->pic);
    p->restore();
    return 1;
}

gmem_rec *picture_png_block(const picture_rec *pic, int fl, int ft, int fr, int fb, int w, int h) {
    if (!pic || w <= 0 || h <= 0 || fr == fl || fb == ft) return nullptr;
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull()) return nullptr;
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // Lines stay sharp, as on the screen, and one thinner than a pixel
        // of the image draws one pixel; only the texts are smoothed.
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale((double)w / (fr - fl), (double)h / (fb - ft));
        p.translate(-fl, -ft);
        p.drawPicture(0, 0, pic->pic);
    }
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG")) return nullptr;
    gmem_rec *b = gmem_alloc((size_t)png.size());
    void *bytes = b ? gmem_lock(b) : nullptr;
    if (!bytes) {
        if (b) gmem_free(b);
        return nullptr;
    }
    memcpy(bytes, png.constData(), (size_t)png.size());
    gmem_unlock(b);
    return b;
}

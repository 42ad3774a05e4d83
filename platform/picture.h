// Pictures: a drawing recorded for the print preview and played back,
// scaled, into a rectangle of another context as often as the preview
// repaints.
#pragma once

#include "platform/dc.h"

struct picture_rec;

// A context that records into a picture.
dc_rec *dc_create_picture();
// Ends the recording and frees the context; returns the picture (null when
// dc is not a picture context).
picture_rec *dc_close_picture(dc_rec *dc);
void picture_delete(picture_rec *pic);
// Draws the picture so that its frame (the logical rectangle fl, ft, fr, fb
// of the recording) fills the rectangle dl, dt, dr, db of dc (right and
// bottom excluded). 1 on success; 0 for an empty frame or a context that
// can't show pictures.
int picture_play(dc_rec *dc, const picture_rec *pic, int fl, int ft, int fr, int fb, int dl, int dt, int dr,
                 int db);

struct gmem_rec;
// The picture's frame (fl, ft, fr, fb) drawn on white into a w x h image,
// as the bytes of a PNG file in a new memory block; null when w or h is not
// positive or memory runs out.
gmem_rec *picture_png_block(const picture_rec *pic, int fl, int ft, int fr, int fb, int w, int h);

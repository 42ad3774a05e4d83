// Bitmaps: loaded from the program's resources or made from pixels, and
// copied onto a context with a raster operation.
//
// A two-colour bitmap takes the context's colours when copied, as GDI does:
// its black pixels the text colour, its white pixels the background colour.
// The merge copy (MERGECOPY) puts the bitmap's pixels ANDed with the colour
// of the selected brush, which tints a button's picture to its face.
#pragma once

#include "platform/dc.h"

struct bitmap_rec;

enum : uint32_t {
    ROP_SRCCOPY = 0x00CC0020,
    ROP_SRCAND = 0x008800C6,
    ROP_SRCPAINT = 0x00EE0086,
    ROP_MERGECOPY = 0x00C000CA,
};

// The named bitmap of the program's resources (resources/bitmap/NAME.txt,
// a bitmap in the plain text form of the portable pixmap formats: P1 for
// two colours, P3 for colours); null when it has none of that name.
bitmap_rec *bitmap_load_named(const char *name);
// A bitmap from the bytes of a portable bitmap or pixmap; null when they
// are none.
bitmap_rec *bitmap_from_pnm(const char *bytes, int len);
// A w x h bitmap of colours given row by row; mono makes it a two-colour
// bitmap (white and everything else black). Null for an empty size.
bitmap_rec *bitmap_create(int w, int h, const colorref *pixels, int mono);
// A copy of the w x h part at (x, y) of an image or window context, in its
// coordinates, as it shows now; null for another kind of context, an empty
// size, or a part not wholly on the image.
bitmap_rec *bitmap_from_dc(dc_rec *dc, int x, int y, int w, int h);
void bitmap_delete(bitmap_rec *bm);
int bitmap_width(const bitmap_rec *bm);
int bitmap_height(const bitmap_rec *bm);

// Copies the w x h part of the bitmap at (sx, sy) to (x, y) of the context
// with one of the ROP_ operations; 1 on success.
int dc_bit_blt(dc_rec *dc, int x, int y, int w, int h, const bitmap_rec *bm, int sx, int sy, uint32_t rop);

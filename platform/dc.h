// Device contexts: where the program draws, and the objects it draws with.
//
// A device context (`dc_rec`) is one drawing surface of one kind: a memory
// image, a printer or PDF page, an old-style metafile being recorded, a
// picture for the print preview, a recording that only logs the calls (for
// tests), or a window's backing image. The program sees the same calls for
// every kind; GDI's semantics are kept at this level so that what the
// drawing layer of the views computes lands on the same pixels everywhere:
//   - rectangles, ellipses and regions exclude their right and bottom edge,
//   - a line leaves out its end pixel (a polyline its last point),
//   - text is placed by the text alignment, at its baseline when asked.
// Colours are `colorref` values 0x00BBGGRR. Pens, brushes, fonts and regions
// are `gdi_obj` handles made here and selected into a context; a context
// keeps one of each kind selected, as GDI does.
#pragma once

#include <cstdint>

typedef uint32_t colorref; // 0x00BBGGRR

inline colorref rgb_color(int r, int g, int b) {
    return (colorref)((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
inline int color_red(colorref c) {
    return (int)(c & 255);
}
inline int color_green(colorref c) {
    return (int)((c >> 8) & 255);
}
inline int color_blue(colorref c) {
    return (int)((c >> 16) & 255);
}

struct dc_rec;  // a device context; only platform/ sees inside
struct gdi_obj; // a pen, brush, font or region
struct win_rec; // a window (platform/window.h)

struct plat_point {
    int x, y;
};

// Kinds of device context.
enum {
    DC_IMAGE = 1,    // a memory image (also the target of pixel tests)
    DC_PRINTER = 2,  // a printer, or a PDF file where no printer exists
    DC_METAFILE = 3, // an old-style metafile being recorded
    DC_PICTURE = 4,  // a picture for the print preview
    DC_RECORD = 5,   // logs every call, draws nothing
    DC_WINDOW = 6,   // a window's backing image, flushed to the screen
};

// Pen styles (CreatePen values).
enum { PEN_SOLID = 0, PEN_DASH = 1, PEN_DOT = 2, PEN_DASHDOT = 3, PEN_DASHDOTDOT = 4, PEN_NULL = 5 };

// Stock objects (GetStockObject values).
enum {
    STOCK_WHITE_BRUSH = 0,
    STOCK_LTGRAY_BRUSH = 1,
    STOCK_GRAY_BRUSH = 2,
    STOCK_DKGRAY_BRUSH = 3,
    STOCK_BLACK_BRUSH = 4,
    STOCK_NULL_BRUSH = 5,
    STOCK_WHITE_PEN = 6,
    STOCK_BLACK_PEN = 7,
    STOCK_NULL_PEN = 8,
    STOCK_SYSTEM_FONT = 13,
    STOCK_DEFAULT_GUI_FONT = 17,
};

// Raster operations of lines and fills (SetROP2 values).
enum { ROP2_NOT = 6, ROP2_XORPEN = 7, ROP2_COPYPEN = 13 };

// Background modes.
enum { BK_TRANSPARENT = 1, BK_OPAQUE = 2 };

// Text alignment bits (SetTextAlign values): horizontal and vertical part.
enum {
    TEXT_ALIGN_LEFT = 0,
    TEXT_ALIGN_RIGHT = 2,
    TEXT_ALIGN_CENTER = 6,
    TEXT_ALIGN_TOP = 0,
    TEXT_ALIGN_BOTTOM = 8,
    TEXT_ALIGN_BASELINE = 24,
};

// Polygon fill modes.
enum { FILL_ALTERNATE = 1, FILL_WINDING = 2 };

// Mapping modes.
enum { MAP_TEXT = 1, MAP_ANISOTROPIC = 8 };

// Device capabilities (GetDeviceCaps indexes).
enum {
    CAPS_HORZRES = 8,          // width in device units
    CAPS_VERTRES = 10,         // height in device units
    CAPS_NUMCOLORS = 24,       // 2 for a black and white printer, else -1
    CAPS_RASTERCAPS = 38,      // always without banding here
    CAPS_LOGPIXELSX = 88,      // dots per inch across
    CAPS_LOGPIXELSY = 90,      // dots per inch down
    CAPS_PHYSICALWIDTH = 110,  // paper width in device units
    CAPS_PHYSICALHEIGHT = 111, // paper height
    CAPS_PHYSICALOFFSETX = 112,
    CAPS_PHYSICALOFFSETY = 113,
};

// System colour indexes (GetSysColor values) the program reads.
enum {
    SYS_COLOR_MENU = 4,
    SYS_COLOR_WINDOW = 5,
    SYS_COLOR_MENUTEXT = 7,
    SYS_COLOR_WINDOWTEXT = 8,
    SYS_COLOR_HIGHLIGHT = 13,
    SYS_COLOR_HIGHLIGHTTEXT = 14,
    SYS_COLOR_BTNFACE = 15,
    SYS_COLOR_GRAYTEXT = 17,
};

// ---------------------------------------------------------------------------
// Contexts

// A memory image of w x h pixels, filled white. Null when w or h is not
// positive or the memory is not there.
dc_rec *dc_create_image(int w, int h);
// A recording context of a w x h surface: every call is logged as one text
// line (see dc_record_line); nothing is drawn; text is measured with the
// same fonts as an image.
dc_rec *dc_create_record(int w, int h);
// The context of a drawn window's backing image (null when the window has
// none); release it with dc_release_window, which shows what was drawn.
dc_rec *dc_get_window(win_rec *win);
void dc_release_window(dc_rec *dc);
// Ends and frees a context of any kind made by a create call (a metafile or
// picture being recorded is thrown away). Null is allowed.
void dc_delete(dc_rec *dc);

int dc_kind(const dc_rec *dc);
// The colour of an image or window pixel (0xFFFFFFFF off the image or for a
// kind without pixels).
colorref dc_get_pixel(dc_rec *dc, int x, int y);
// Saves an image context as a PNG file (for looking at a failed test); 1 on success.
int dc_save_png(dc_rec *dc, const char *path);

// The log of a recording context: its number of lines, line i (null past
// the end), and clearing it.
int dc_record_count(const dc_rec *dc);
const char *dc_record_line(const dc_rec *dc, int i);
void dc_record_clear(dc_rec *dc);

int dc_device_caps(dc_rec *dc, int index);

// ---------------------------------------------------------------------------
// Objects

gdi_obj *gdi_create_pen(int style, int width, colorref color);
gdi_obj *gdi_create_solid_brush(colorref color);
// A rectangular region: pixels left..right-1, top..bottom-1.
gdi_obj *gdi_create_rect_rgn(int left, int top, int right, int bottom);
// A polygon region with the fill mode's rule (FILL_ALTERNATE or
// FILL_WINDING); null for fewer than 3 points.
gdi_obj *gdi_create_polygon_rgn(const plat_point *points, int n, int mode);
// The stock object of an index; null for an index we don't have.
gdi_obj *gdi_stock_object(int index);
// Deletes a pen, brush, font or region; 1 on success. An object still
// selected into a context goes when the last context lets it go. A stock
// object and null are left alone (0).
int gdi_delete_object(gdi_obj *obj);
// The pen, brush or font selected into a context now (kind: 1 pen, 2 brush,
// 3 font); null for another kind.
gdi_obj *dc_current_object(const dc_rec *dc, int kind);
// Selects a pen, brush or font into a context; returns the one of the same
// kind selected before (null when the object is null or a region, which is
// selected with dc_select_clip_rgn instead).
gdi_obj *dc_select_object(dc_rec *dc, gdi_obj *obj);

// ---------------------------------------------------------------------------
// State

colorref dc_set_text_color(dc_rec *dc, colorref color); // returns the previous
colorref dc_set_bk_color(dc_rec *dc, colorref color);   // returns the previous
int dc_set_bk_mode(dc_rec *dc, int mode);               // BK_*; returns the previous
int dc_set_text_align(dc_rec *dc, int align);           // TEXT_ALIGN_*; returns the previous
int dc_set_rop2(dc_rec *dc, int rop);                   // ROP2_*; returns the previous
int dc_set_poly_fill_mode(dc_rec *dc, int mode);        // FILL_*; returns the previous

// Mapping: with MAP_ANISOTROPIC a logical point p lands on
// (p - window origin) x viewport extent / window extent + viewport origin.
int dc_set_map_mode(dc_rec *dc, int mode);
void dc_set_window_org(dc_rec *dc, int x, int y);
void dc_set_window_ext(dc_rec *dc, int x, int y);
void dc_set_viewport_org(dc_rec *dc, int x, int y);
void dc_set_viewport_ext(dc_rec *dc, int x, int y);

// Clipping: a copy of the region becomes the clip (null removes the clip);
// intersect narrows it to a rectangle (right and bottom excluded).
void dc_select_clip_rgn(dc_rec *dc, gdi_obj *rgn);
void dc_intersect_clip_rect(dc_rec *dc, int left, int top, int right, int bottom);

// ---------------------------------------------------------------------------
// Lines and shapes (logical coordinates)

void dc_move_to(dc_rec *dc, int x, int y);
// A line from the current position to (x, y) in the selected pen, the end
// pixel left out; (x, y) becomes the current position.
void dc_line_to(dc_rec *dc, int x, int y);
// Lines through n points, the last point left out.
void dc_polyline(dc_rec *dc, const plat_point *points, int n);
// n separate lines, from ends[2i] to ends[2i + 1], each leaving out its end
// point as dc_line_to does, in one drawing call; the current position is
// left at the last end.
void dc_lines(dc_rec *dc, const plat_point *ends, int n);
// A closed polygon outlined with the pen and filled with the brush under the
// polygon fill mode.
void dc_polygon(dc_rec *dc, const plat_point *points, int n);
// Outline in the pen, inside in the brush; the box excludes right and bottom.
void dc_rectangle(dc_rec *dc, int left, int top, int right, int bottom);
void dc_round_rect(dc_rec *dc, int left, int top, int right, int bottom, int corner_w, int corner_h);
void dc_ellipse(dc_rec *dc, int left, int top, int right, int bottom);
// The arc of the box's ellipse counter-clockwise from the ray through
// (xs, ys) to the ray through (xe, ye); equal rays give the full ellipse.
void dc_arc(dc_rec *dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
// Fills left..right-1, top..bottom-1 with a brush; no outline.
void dc_fill_rect(dc_rec *dc, int left, int top, int right, int bottom, gdi_obj *brush);
void dc_fill_rgn(dc_rec *dc, gdi_obj *rgn, gdi_obj *brush);
// Fills a region with the selected brush.
void dc_paint_rgn(dc_rec *dc, gdi_obj *rgn);

// ---------------------------------------------------------------------------
// Text (Windows-1252 bytes)

// Writes n bytes of text at (x, y) by the text alignment in the text colour,
// on the background colour when the background mode is opaque.
void dc_text_out(dc_rec *dc, int x, int y, const char *text, int n);
// Width and height of n bytes of text in the selected font; 1 on success.
int dc_text_extent(dc_rec *dc, const char *text, int n, int *width, int *height);

// ---------------------------------------------------------------------------
// System colours

colorref sys_color(int index);

// Inside the device contexts: the records behind `dc_rec` and `gdi_obj`,
// shared by the files of platform/ that make and draw on contexts (dc.cpp,
// font.cpp, metafile.cpp, printer.cpp, picture.cpp, bitmap.cpp). Nothing
// outside platform/ includes this file.
#pragma once

#include "platform/dc.h"
#include "platform/font.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;
class QPicture;
struct wmf_state;
struct win_rec;

enum { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 3, OBJ_REGION = 4 };

// One pen, brush, font or region.
struct gdi_obj {
    int kind;     // OBJ_*
    int stock;    // 1 for a stock object, never deleted
    int selected; // number of contexts that have it selected now
    int doomed;   // deleted while selected: goes when the last context lets it go
    // pen and brush
    int pen_style;  // PEN_*, or PEN_NULL for the null brush as well
    int pen_width;  // logical units; 0 and 1 are one device pixel
    colorref color; // pen or brush colour
    int null_brush; // 1 for the hollow brush
    // font
    log_font_rec lf;
    QFont qfont;                      // the Qt font of lf
    std::unique_ptr<QFontMetrics> fm; // its metrics, made once
    int symbol_map;                   // 1: bytes go through the Symbol table
    // The widths of texts measured in it: owner-drawn lists measure the
    // same names item after item, and shaping a text is the dear part.
    std::unordered_map<std::string, int> widths;
    // region
    QRegion rgn;
    QPolygon poly; // the polygon of a polygon region (metafiles draw it)
    int poly_mode; // its fill mode
    int rect_rgn;  // 1 for a rectangular region
    // metafiles that hold an object record of this object
    std::vector<dc_rec *> wmf_users;
};

// One device context.
struct dc_rec {
    int kind;
    int width, height; // device size in device units
    int dpi_x, dpi_y;

    QImage *image;                       // image and window kinds (owned by image kind)
    QPainter *painter;                   // null for the metafile and recording kinds
    QPaintDevice *device;                // what the painter draws on
    QPrinter *printer;                   // printer kind
    QPicture *picture;                   // picture kind
    QPicture *hairlines;                 // picture kind: the hairlines, laid over the picture at its end
    QPainter *hair_painter;              // picture kind: records the hairlines
    wmf_state *wmf;                      // metafile kind
    win_rec *win;                        // window kind
    QRect dirty;                         // window kind: device area touched since the flush
    int doc_open, page_open, page_count; // printer kind
    int mono;                            // printer kind: prints in black and white
    int paper_w, paper_h;                // printer kind: the whole sheet in device units
    int offset_x, offset_y;              // printer kind: the printable corner on the sheet
    std::string pdf_path;                // printer kind: the PDF file written, "" for a printer

    gdi_obj *pen, *brush, *font;
    int cur_x, cur_y;
    colorref text_color, bk_color;
    int bk_mode, text_align, rop2, fill_mode;
    int map_mode;
    int worg_x, worg_y, wext_x, wext_y, vorg_x, vorg_y, vext_x, vext_y;
    int has_clip;
    QRegion clip; // logical coordinates

    std::vector<std::string> log; // recording kind
};

// Makes a context record of a kind with GDI's defaults selected.
dc_rec *dc_new(int kind, int width, int height);
// Starts the painter of a painter kind on its device and applies the state.
void dc_start_painter(dc_rec *dc, QPaintDevice *device);
// Ends the painter (before its device is read or finished).
void dc_end_painter(dc_rec *dc);
// Frees the record itself and releases its selected objects.
void dc_free(dc_rec *dc);

// Fonts (font.cpp): the Qt font of a logical font, its metrics, and the
// Unicode text of bytes in that font.
void font_make_qfont(gdi_obj *font);
QString font_text(const gdi_obj *font, const char *text, int n);
gdi_obj *stock_system_font();
// While menu items are measured and drawn by their owner (on > 0 counts in,
// 0 out), the system font is the desktop's menu font: stock_font_for gives
// it for STOCK_SYSTEM_FONT then, else null.
void font_menu_items(int on);
gdi_obj *stock_font_for(int index);

// Metafile records (metafile.cpp), called by dc.cpp for the metafile kind.
void wmf_select(dc_rec *dc, gdi_obj *obj);
void wmf_forget_object(gdi_obj *obj);
void wmf_record(dc_rec *dc, int function, const int *params, int n);
void wmf_poly(dc_rec *dc, int function, const plat_point *points, int n);
void wmf_text_out(dc_rec *dc, int x, int y, const char *text, int n);
void wmf_clip(dc_rec *dc, const QRegion &rgn);
void wmf_fill_rgn(dc_rec *dc, gdi_obj *rgn, gdi_obj *brush);
void wmf_free(dc_rec *dc);
// A bitmap copied to (x, y) as a device-independent bitmap record.
void wmf_dib(dc_rec *dc, int x, int y, const QImage &img, uint32_t rop);

// Printer and picture kinds: free what the context holds beside the record.
void dc_printer_free(dc_rec *dc);
void dc_picture_free(dc_rec *dc);
// Picture kind: the painter of the hairlines that lie over the picture,
// in the drawing's transform and clip at the moment.
QPainter *picture_hair_painter(dc_rec *dc);

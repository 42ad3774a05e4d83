// Fonts: created from a logical font, measured, and enumerated.
//
// A logical font asks as GDI's LOGFONT does: a positive height is the cell
// height (ascent plus descent) in logical units, a negative height the
// character (em) height, 0 a default size; escapement in tenths of a degree
// counter-clockwise; weight 400 normal, 700 bold. Faces that the system lacks
// are matched to a near face of the same family ("Arial" to a sans face);
// the "Symbol" face with the symbol character set draws its bytes as the
// Symbol letters they stand for (Greek, arrows, maths) in whatever face has them.
#pragma once

#include "platform/dc.h"

enum { CHARSET_ANSI = 0, CHARSET_DEFAULT = 1, CHARSET_SYMBOL = 2 };
enum { FAMILY_SWISS = 0x20 };
enum { WEIGHT_NORMAL = 400, WEIGHT_BOLD = 700 };

struct log_font_rec {
    int height, width, escapement, orientation, weight;
    uint8_t italic, underline, strike_out, charset;
    uint8_t out_precision, clip_precision, quality, pitch_and_family;
    char face[32];
};

struct text_metrics_rec {
    int height;  // cell height: ascent + descent
    int ascent;  // baseline to the top of the cell
    int descent; // baseline to the bottom of the cell
    int internal_leading, external_leading;
    int ave_char_width, max_char_width;
    int weight;
    uint8_t italic, underlined, charset;
};

// A font object of the logical font; null when lf is null.
gdi_obj *gdi_create_font(const log_font_rec *lf);
// The metrics of the font selected into a context; 1 on success.
int dc_get_text_metrics(dc_rec *dc, text_metrics_rec *tm);
// The logical font of a font object (0 when it is no font).
int gdi_font_info(const gdi_obj *font, log_font_rec *out);

// The families of the installed fonts, in the system's order: calls
// each(name, data) once per face until it returns 0; returns how many it saw.
int font_enum_faces(int (*each)(const char *face, void *data), void *data);

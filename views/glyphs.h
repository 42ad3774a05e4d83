// Marker glyphs: small geometric symbols in a colour that mark cross-cover
// groups and other per-row codes in cells and in the page legend.
//
// A glyph row draws one glyph per code, each code naming both the shape
// (the glyph kind of the same number) and, through glyph_colors, its
// colour; so codes 1 to 20 are twenty glyphs that can be told apart. The
// metrics are set by the page layout; until it sets them they keep sizes
// fit for the screen.
#pragma once

#include <cstdint>

extern int glyph_r;     // half size of a glyph
extern int glyph_step;  // distance between the glyphs of a row
extern int glyph_cross; // half length of the thin diagonals
extern int glyph_lift;  // how far a glyph row rises while printing
// The colour of the band inside the heart (kind 51); -1: 16 on the screen,
// 0 on paper. A menu item sets its own background there.
extern int heart_band_color;
// Sets the metrics for the target: the screen's sizes or, while printing,
// sizes scaled by draw_scale. The page layout calls it before each paint.
void set_glyph_metrics();
// The line figures laid over glyphs, kinds -1 to -7: an X, a horizontal
// and a vertical bar, falling and rising diagonals of size r (-4, -5) and
// of the cross size (-6, -7). Other kinds draw nothing.
void draw_line_figure(int x, int y, int kind, int color);
// The colour codes of glyph codes 1 to 20 in a glyph row.
extern const uint8_t glyph_colors[20];

// Draws one glyph of kind centred on (x, y) with half size glyph_r; with
// offset the centre moves to (x + r + 1, y - r - 1), so that (x, y) is the
// glyph's lower-left corner. Kind 0 and unknown kinds draw nothing.
void draw_marker_glyph(int x, int y, int kind, int color, int offset);
// Draws the glyphs of the first n codes from x on, each glyph_step further
// right, in glyph_colors[(code - 1) mod 20] (the code taken as a byte);
// while printing the row rises by glyph_lift / 2 + 1. Returns the x after
// the last glyph.
int draw_glyph_row(int x, int y, const uint8_t *codes, int n);

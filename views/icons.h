// The drawn icons of the toolbar strip, of owner-drawn buttons and menu
// items: every icon is made of lines, rectangles, polygons and circles of
// the drawing layer at the current scale, never of bitmaps, so that it
// draws the same on the screen, on paper and in a metafile.
//
// Each routine takes the rectangle (or point) it fills and colour codes;
// an inset shrinks the rectangle on every side first. None returns a value
// a caller needs (0).
#pragma once

#include "model/rect.h"

int draw_tab_frame(const rect_rec *r, int color, int marked);
int draw_pages_icon(const rect_rec *r, int second_color);
int draw_crescent(const rect_rec *r, int disc, int back, int dx, int dy);
int draw_call_icon(const rect_rec *r, int back, int grey);
int draw_moon_icon(const rect_rec *r, int back);
int draw_shift_icon(const rect_rec *r, int color);
int draw_clinic_icon(int x, int y, int scale_up);
int draw_sigma_icon(const rect_rec *r, int inset, int color);
int draw_face_icon(const rect_rec *r, int inset, int color);
int draw_site_icon(const rect_rec *r, int inset, int color);
int draw_table_icon(const rect_rec *r, int color, int inset);
int draw_calendar_icon(const rect_rec *r, int color, int flags);
int draw_content_icon(const rect_rec *r, int top, int bottom, int shift);
int draw_info_icon(const rect_rec *r, int color);
int draw_tally_range_icon(const rect_rec *r, int inset, int color);
int draw_highlight_icon(const rect_rec *r, int outline, int inset);
int draw_help_icon(const rect_rec *r);
int draw_news_arrow(const rect_rec *r, int inset, int color);
int draw_all_staff_icon(int marked, const rect_rec *r, int grey);
// An arrow head inside a box shrunk by 0.35 of its width on every side:
// the four directions are filled triangles; the bar has a line through it
// in colour 0.
enum {
    ARROW_HEAD_LEFT = 0,
    ARROW_HEAD_UP = 1,
    ARROW_HEAD_RIGHT = 2,
    ARROW_HEAD_DOWN = 3,
    ARROW_HEAD_BAR = 10
};
int draw_arrow_head(const rect_rec *box, int kind, int color);
int draw_arrow_left(int x, int y, int len, int half, int color);
int draw_arrow_right(int x, int y, int len, int half, int color);
int draw_arrow_up(int x, int y, int half, int len, int color);
int draw_arrow_down(int x, int y, int half, int len, int color);
int draw_dropdown_arrow(const rect_rec *r, int color, int x);
int draw_date_step_button(const rect_rec *r, int color, int right);
int draw_today_button(const rect_rec *r, int value, int disabled);
int draw_left_arrow_icon(const rect_rec *r, int color, int disabled);
int draw_right_arrow_icon(const rect_rec *r, int color, int disabled);
int draw_span_arrows(const rect_rec *r, int color, int disabled, int end_bars, int fill);
int draw_end_bars(int x1, int x2, const rect_rec *r, int color);
int draw_cycle_icon(const rect_rec *r, int color, int outline);
int draw_lock_icon(const rect_rec *r, int color, int open);
int draw_scales_icon(const rect_rec *r, int color);
int draw_target_icon(const rect_rec *r);
int draw_upload_icon(const rect_rec *r, int color, int underline);
int draw_save_web_icon(const rect_rec *r, int color);
int draw_open_web_icon(const rect_rec *r, int color);
int draw_3d_frame(const rect_rec *r, int light, int dark);
int draw_sort_glyph(const rect_rec *r, int color);
// Face, pages, call, clinic, tally range and table icons in a row from the
// rectangle's left; returns the width used.
int draw_tutorial_icons(const rect_rec *r, int back);

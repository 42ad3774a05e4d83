// The owner-drawn list item of the boxes' lists. The painter is the views'
// (views/list_item.cpp); the boxes of every layer reach it through
// list_item_painter, which the shell sets at start (shell/layer_hooks.cpp).
#include "rules/list_item.h"

int list_item_override = -1;
int list_item_override_fade;
int list_col_widths[10];
int list_col_count;
int (*list_item_id_marks)(const char *id, int x, const rect_rec *r);
int (*list_item_painter)(const draw_item_rec *item, const char *text, int chosen, int colour, int background,
                         int flags, const obj_rec *record);

int draw_list_item(const draw_item_rec *item, const char *text, int chosen, int colour, int background,
                   int flags, const obj_rec *record) {
    if (!list_item_painter) return 0;
    return list_item_painter(item, text, chosen, colour, background, flags, record);
}

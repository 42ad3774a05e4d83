// The owner-drawn list item painter: the work of draw_list_item
// (rules/list_item.h), which the shell points at it at start.
#pragma once

struct draw_item_rec;
struct obj_rec;

// Paints one owner-drawn item as draw_list_item describes.
int paint_list_item(const draw_item_rec *item, const char *text, int chosen, int colour, int background,
                    int flags, const obj_rec *record);

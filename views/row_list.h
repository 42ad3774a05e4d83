// The painters' row lists of call and shift pages: the member lines of the
// services of a page kind, in the order the pages show them.
#pragma once

struct obj_rec;

enum { ROW_LIST_MAX = 800 };

// The current page's row list and the other kind's (shift rows on call
// pages, call rows on shift pages), each null-ended.
extern obj_rec *row_list_cached[ROW_LIST_MAX + 1];
extern obj_rec *row_list_other[ROW_LIST_MAX + 1];

// Fills rows (room for ROW_LIST_MAX + 1) with the member lines of the call
// services (page type 2) or shift services (3), null-ended; returns their
// number.
int build_row_list(obj_rec **rows, int page_type);

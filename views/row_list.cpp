// The painters' row lists of call and shift pages.
#include "views/row_list.h"

#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"

obj_rec *row_list_cached[ROW_LIST_MAX + 1];
obj_rec *row_list_other[ROW_LIST_MAX + 1];

int build_row_list(obj_rec **rows, int page_type) {
    return page_kind_lines(rows, ROW_LIST_MAX, page_type);
}

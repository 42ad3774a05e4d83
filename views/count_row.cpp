// The count row. Not built yet: the counts are collected but no row is
// drawn from them.
#include "views/count_row.h"

int draw_highlight_counts() {
    return 0;
}

// The academic-year window of a block page's block array.
#include "views/block_window.h"

int set_block_year_window(int) {
    return 0;
}

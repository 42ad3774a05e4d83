// A person's clinic half-days. See staffed_lines.h.
#include "panels/staffed_lines.h"

int staffed_lines_mask(const staff_rec *, int) {
    return 0;
}

// A person's clinic half-days. See staffed_lines.h.
#include "panels/staffed_lines.h"

#include "panels/clinic_slots.h"

int staffed_lines_mask(const staff_rec *s, int jd) {
    // The mask hides arrays from the rule engine for a moment and puts them back.
    return clinic_slots_plain(const_cast<staff_rec *>(s), jd, CSM_MODE_ROTATION, 0);
}

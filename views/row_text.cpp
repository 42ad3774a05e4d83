// Display texts of row records for headings. The headings' own painters
// are not built yet: a line shows its hours in the short form, any other
// record its name.
#include "views/row_text.h"

#include <cstdio>

#include "model/objects.h"
#include "model/records.h"
#include "model/times.h"
#include "shell/dialog_helpers.h"

int row_display_text(const obj_rec *r, char *out, int size, int index) {
    if (!out || size < 1) return 0;
    out[0] = 0;
    if (!r) return 0;
    if (find_in_list(r->id, line_list) != r) return snprintf(out, size, "%s", r->name);
    int s, e, os, oe;
    day_shift_times((const service_rec *)r, index, &s, &e, &os, &oe);
    char a[24], b[24];
    format_time_of_day(s, a, 0, 1, os);
    format_time_of_day(e, b, 0, 1, oe);
    int n = snprintf(out, size, "%s-%s", a, b);
    return n < size ? n : size - 1;
}

// The site coverage view's cells. See site_view.h.
#include "views/site_view.h"

#include <cstdio>
#include <cstring>

#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/display_name.h"

// The site a line works at: its service's, else its own.
static int line_site(const service_rec *line) {
    const obj_rec *svc = line->parent ? find_obj(OBJ_SERVICE, line->parent) : nullptr;
    int site = svc ? ((const service_rec *)svc)->site : 0;
    // A service whose site is 0 falls back to the line's own site, just as a missing service does.
    return site ? site : line->site;
}

int site_day_staff_text(const site_rec *site, int index, char *out, int size) {
    if (size <= 0) return 0;
    out[0] = 0;
    if (!site || index < 1 || index > DAY_LAST_INDEX) return 0;
    int n = 0, len = 0;
    int seen[64];
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *line = (const service_rec *)o;
        if (!line->days || line_site(line) != site->id) continue;
        // The low 12 bits are the staff id; masking first lets values that differ only in higher
        // bits match the same person.
        int id = line->days->v[index] & 0xFFF;
        if (id <= 0) continue;
        int dup = 0;
        for (int i = 0; i < n && i < 64 && !dup; i++) dup = seen[i] == id;
        const obj_rec *p = dup ? nullptr : find_obj(OBJ_STAFF, id);
        if (!p) continue;
        if (n < 64) seen[n] = id;
        n++;
        int k = snprintf(out + len, (size_t)(size - len), "%s%s", len ? ", " : "", obj_display_name(p));
        // snprintf returns the untruncated length, so len is capped at size - 1: with size 10 and
        // len 4, an 8-character piece adds 5, giving 9. Later names then write only the terminator
        // but still raise n.
        len += k < size - len ? k : size - len - 1;
    }
    return n;
}

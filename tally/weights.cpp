// Tally weights and point adjustments as the tally engine reads them. See
// weights.h.
#include "tally/weights.h"

#include <cstdlib>

#include "model/objects.h"
#include "model/records.h"
#include "tally/compute.h"

int day_weights_in_use() {
    int used = 0, precision = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        for (int d = 0; d < 7; d++) {
            int w = l->weights[d];
            if (w == 100) continue;
            used = 1;
            if (w % 10 && precision < 2)
                precision = 2;
            else if (w % 100 && precision < 1)
                precision = 1;
        }
    }
    weight_precision = precision;
    return used;
}

int get_point_adjust(const obj_rec *r, int index, int kind) {
    if (!r || index < 1 || index > DAY_LAST_INDEX) return 0;
    const day_array_rec *a = kind == 2 ? r->vajv : r->pajv;
    if (!a) return 0;
    int e = a->v[index];
    if (!e) return 0;
    return e & 1 ? e >> 1 : (e >> 1) * 100;
}

int encode_point_adjust(int v) {
    int u = v / 100;
    if (abs(u) <= 160) return 2 * v + 1;
    int e = 2 * u;
    if (abs(v) % 100 >= 50) e += v < 0 ? -2 : 2;
    return e;
}

// Per-day value arrays from the block heap.
#include "model/day_array.h"

#include <cstring>

#include "model/memory.h"

day_array_rec *new_day_array(int owner_id) {
    day_array_rec *d = (day_array_rec *)far_alloc(1, sizeof(day_array_rec));
    if (!d) return nullptr;
    memset(d, 0, sizeof *d);
    d->v[0] = (int16_t)owner_id;
    return d;
}

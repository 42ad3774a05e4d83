// The per-block requirement rows of services, lines and clinics, made only
// for the records where some block has a row of its own.
#include <cstring>

#include "model/memory.h"
#include "model/records.h"

namespace {
const int8_t no_row[MAX_REQ_ENTRIES + 1] = {};

bool in_range(int b) {
    return b >= 0 && b < MAX_BLOCKS;
}
} // namespace

const int8_t *block_req_types(const staff_req_rec &q, int b) {
    return q.block_rows && in_range(b) ? q.block_rows->block_req_types[b] : no_row;
}

const int8_t *block_req_norm(const staff_req_rec &q, int b) {
    return q.block_rows && in_range(b) ? q.block_rows->block_req_norm[b] : no_row;
}

block_req_rows_rec *edit_block_req_rows(staff_req_rec &q) {
    if (!q.block_rows) q.block_rows = (block_req_rows_rec *)local_alloc(sizeof(block_req_rows_rec));
    return q.block_rows;
}

int block_req_rows_differ(const staff_req_rec &a, const staff_req_rec &b) {
    if (a.block_rows && b.block_rows)
        return memcmp(a.block_rows, b.block_rows, sizeof(block_req_rows_rec)) != 0;
    const block_req_rows_rec *only = a.block_rows ? a.block_rows : b.block_rows;
    if (!only) return 0;
    // One side has none: the other differs when any of its bytes is set.
    const uint8_t *p = (const uint8_t *)only;
    for (size_t i = 0; i < sizeof(block_req_rows_rec); i++)
        if (p[i]) return 1;
    return 0;
}

int copy_block_req_rows(const staff_req_rec &from, staff_req_rec &to) {
    if (&from == &to) return 1;
    if (!from.block_rows) {
        free_block_req_rows(to);
        return 1;
    }
    if (!to.block_rows || to.block_rows == from.block_rows) {
        to.block_rows = nullptr;
        if (!edit_block_req_rows(to)) return 0;
    }
    memcpy(to.block_rows, from.block_rows, sizeof(block_req_rows_rec));
    return 1;
}

void free_block_req_rows(staff_req_rec &q) {
    local_free(q.block_rows);
    q.block_rows = nullptr;
}

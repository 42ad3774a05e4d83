// Block-view cells, staffing lists and line grouping of the tally engine.
//
// When a block page shows multi-day columns (weeks, two or four weeks, or
// blocks), a person's row shows per column the service of its days: one
// service, a split into two halves at the column's half, or a mix. The
// derived values live in the person's per-column arrays (block_svc,
// block_svc2, block_split and the xc_block_* arrays of the cross-cover
// layer), element 0 of block_svc holding nothing. The same file lists the
// staff on a service's day for the by-service view and groups the lines of
// combined services into one tally column (tally/line_groups.h).
#pragma once

#include <cstdint>

struct service_rec;
struct staff_rec;

// Column splits (block_split values).
enum { CELL_ONE = 0, CELL_MIXED = 1, CELL_SPLIT = 2 };

enum { STAFF_LIST_MAX = 160, VIEW_COLS = 325 };

// A one-week column split 4 and 3 days counts as split (the seven-day
// split option); off by default.
extern unsigned char seven_day_split;

// Derives the per-column values of one day row: columns from first_col,
// each spanning per_col days from day index first (per_col 0: the current
// page's blocks), until ndays days are used, the next column would pass
// day 1164 or col_limit is passed. On the person's main layer (xc 0) a
// repeating cycle of the columns is kept in its tally record. Returns the
// number of columns written.
int count_row_cells(const int16_t *days, int first, int ndays, int per_col, int16_t *main, int16_t *second,
                    uint8_t *split, int first_col, int col_limit, staff_rec *p, int xc);
// Derives both layers of a person on the current block page.
void derive_block_cells(staff_rec *p);
// Up to 160 persons who work the service in a column of the current page
// (a day index in day columns), with the code of the part worked: bits 0-1
// 0 whole, 1 first half, 2 second half, 3 mixed; bit 2 the cross-cover
// layer's main value, bit 3 its second. The lists end with null / 0.
// Either output may be null. Returns the count.
int staff_on_service_day(const service_rec *svc, int column, staff_rec **persons, int *codes);
// The id of the person at a staff position in that list, 0 none.
int nth_staff_on_day(const service_rec *svc, int column, int position);
// For every service row of the current page the largest number of staff on
// any of its columns; max_staff_of answers it (0 before the first count).
void max_staffing_per_service();
int max_staff_of(const service_rec *svc);

// The Works at ("WKAT"), Staff with ("STBY") and paging-list ("LOPS") side
// boxes: the sites a person works at, the staff types allowed on a shift
// line, and the staff type a line is listed under on the paging screen.
#pragma once

#include <cstdint>

struct obj_rec;
struct service_rec;
struct staff_rec;
struct win_rec;

extern win_rec *works_at_hwnd, *staffed_with_hwnd, *paging_list_hwnd;

// The person the Works at box refers to: the person view's person, else the
// cursor row's person.
staff_rec *side_box_person();
// Opens Works at (with close_if_open, an open box is closed instead).
// Returns 1 when the box is open.
int open_works_at_box(int close_if_open);
void close_works_at_box();
int open_staffed_with_box();
// Refuses while a tutorial runs.
void close_staffed_with_box();
int open_paging_list_box(service_rec *row);
void close_paging_list_box();
// Each refreshes its box from its record; 0 while the box is closed.
int refresh_works_at_box();
int refresh_staffed_with_box();
int refresh_paging_groups();
// Captions the box through format with the record's name and marks the
// listed records (an empty id list marks all). Returns 1.
int refresh_side_box_list(win_rec *w, const char *format, obj_rec *record, obj_rec *head, const int16_t *ids,
                          int max);
// Stores the chosen records (chosen[i] for record_ids[i], n of them) in
// ids (room for max + 1): every one chosen gives the empty list (all); with
// one_site, a list that held a single id and now none gives -1 (none).
// Returns the number of ids stored.
int rebuild_id_list(const uint8_t *chosen, const int16_t *record_ids, int n, int16_t *ids, int max,
                    int one_site);

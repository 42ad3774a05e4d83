// The InfoBox selection list: the records the cursor cell may take.
#pragma once

struct obj_rec;

enum { SEL_MAX = 500 };

extern int sel_ids[SEL_MAX];       // ids of the listed records, in list order
extern obj_rec *sel_objs[SEL_MAX]; // the records themselves
extern int sel_count;

// Fills the selection list for a kind. Until the InfoBox's own choice for
// the cursor cell is built, the list holds every record of the kind in list
// order (at most SEL_MAX). Returns the count.
int build_sel_list(int kind);
// Empties the list.
void sel_list_clear();

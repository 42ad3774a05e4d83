// The schedule-wide values of the open document. See sched_header.h.
#include "model/sched_header.h"

sch_header_rec sch_hdr;
obj_rec doc_notes[2];

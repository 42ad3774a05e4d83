// The schedule-wide values of the open document. See sched_header.h.
#include "model/sched_header.h"

sch_header_rec sch_hdr;
const int16_t duty_call_defaults[DUTY_VALUES] = {1, 120, 0, 240};
const int16_t duty_block_defaults[DUTY_VALUES] = {5, 80, 0, 40};
obj_rec doc_notes[2];

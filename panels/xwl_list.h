// The link lists of other groups' schedules that the web service sends for
// the staffing-link box.
#pragma once

#include "model/text.h"

// The last schedule list the service sent (a heap text), kept for the box.
extern heap_str xwl_list_cache;
// The last target list the service sent.
extern heap_str xwl_target_cache;

// Takes a link list (lines of an id, a TAB and a name; n bytes) for the
// schedule list (targets 0) or the target list (1). Returns the number of
// entries taken into the box; the box is not built yet, so the list is
// only kept and 0 is returned.
int xwl_parse_link_list(const char *text, int n, int targets);

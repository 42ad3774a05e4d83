// Turning the GME page on and off (while gme_tools_on, model/gme_fields.h).
#pragma once

extern int gme_stored_kind; // the kind of the schedule's GME page (negative counts as its absolute value)

// on > 0, or with no GME kind set up: shows the GME page; otherwise goes
// back to the page shown before. Nothing while the GME tools are off.
// Returns 1 when it acted.
int gme_page_toggle(int on);

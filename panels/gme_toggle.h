// Turning the GME page on and off.
#pragma once

extern unsigned char gme_tools_on; // the GME tools are offered (off; nothing turns it on yet)
extern int gme_stored_kind; // the kind of the schedule's GME page (negative counts as its absolute value)

// on > 0, or with no GME kind set up: shows the GME page; otherwise goes
// back to the page shown before. Nothing while the GME tools are off.
// Returns 1 when it acted.
int gme_page_toggle(int on);

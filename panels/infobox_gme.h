// The InfoBox's GME site list: while the General setup box shows its sites,
// a service cell lists the sites with the service's share of its time at
// each; a picked site's share is set in the percentage combo or stepped by
// the two arrows.
#pragma once

struct win_rec;

extern int gme_chosen_site; // the site picked in the list, 0 none

// Fills the percentage combo (0 to 100 in steps of 5) and shows the chosen
// site's share, enabling the combo and arrows only while a site is chosen.
void gme_site_fill(win_rec *dlg);
// A site picked in the list: a service without a share there whose shares
// add up to less than 100 gets the rest; the site's share is shown.
void gme_site_pick(win_rec *dlg, int site);
// The combo 1491 and the arrows 1161 and 1162; 1 when handled.
int gme_site_command(win_rec *dlg, int id, int code);
// The percentage a text names, from its digits ("45%" is 45), -1 when none
// or above 100.
int gme_percent_of(const char *text);

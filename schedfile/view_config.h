// View configurations: the texts (CFPG) that a page or a site carries for
// each page login, applied when a schedule is opened with a page login.
//
// A configuration text is a run of groups "name{n n n ...}" (at most 100
// numbers), separated by blanks, tabs or a backslash and a line end:
//   Cmy{page viewmode personview subview person}  the page to make current
//   Cx{..} Cy{..}   cursor columns and rows, one per view mode (8)
//   Cw{..} Cw1{..}  column widths and name-column widths (8)
//   Rh{..} Rh1{..}  row heights of the two kinds (8)
//   Fj{first last}  the fill range
//   Jd{first days}  the page's first day and number of days
//   Pj{first last}  the page's first and last published day
#pragma once

struct page_rec;
struct site_rec;

// Applies one configuration text to page, as slot slot (the view preset
// becomes slot % 8 and its kind slot / 8). Returns the Cmy page id, -1 when
// the text has no Cmy group.
int apply_config_text(page_rec *page, const char *text, int slot);

// With a page login only: applies the page's text of the login's slot (the
// login number minus one, 0 while the multi-site mode MIOE is on); a site's
// text of index is lent to the first block page (index not 0) or the first
// call or shift page (index 0); with neither, every page's text of the slot
// in turn. Returns the Cmy page id of the last text applied, or -1.
int apply_view_config(page_rec *page, site_rec *site, int index);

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
// The writer puts " Scr:x y" (the page's scroll) after Cy and starts the
// sizes (Cw to Rh1) on a second line.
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

// The configuration text of a page's view state into out (size bytes):
// Cmy (the page, its view mode, the person view and its two modes), Fj,
// Jd, Pj, Cx, Cy, " Scr:", then a line break and a tab and the sizes Cw,
// Cw1, Rh, Rh1. Returns its length.
int view_config_text(const page_rec *page, char *out, int size);
// Makes that text the page's configuration of slot (0 to 31); a text that
// differs from the one held is logged with the first differing position.
void build_view_config(page_rec *page, int slot);
// Saving a schedule opened as single-page extract number extract: without the multi-site
// mode each page's configuration of the login's slot is built anew from its
// view state; every site's first configuration is built from the last call
// or shift page and its second from the last block page. Nothing otherwise.
void build_extract_view_configs(int extract);

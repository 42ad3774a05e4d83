// The page titles of the view presets: each page keeps a title per preset
// kind, preset and view slot, which may hold %-codes that stand for the
// page's dates, year, block or rotation number, staff type and note.
#pragma once

enum { PAGE_TITLE_SIZE = 200 }; // an expanded title: 199 characters

// The title slot of the current page for its view (3 when transposed, the
// view mode otherwise, 4 counting as 0), the preset and, where views have
// presets, the kind (kind 0 otherwise); null without a page or a title.
const char *current_title_text();
// current_title_text for that preset, kind and view.
const char *preset_title(int preset, int kind, int view);
// The title of the current page: its preset title with the year renamed in
// block schedules, expanded when it has at most 178 characters and holds
// a code; the page name (the view's title with its codes), expanded the
// same way, when there is no title or in the person view; "" without a
// page. The text lives in a shared buffer.
const char *page_title();
// Expands the codes of a template into out (PAGE_TITLE_SIZE bytes, cut
// there). Returns the number of codes expanded.
int expand_title_codes(const char *tmpl, char *out);
// page_title when the current page has a title of its own for the preset
// and view shown, else null (the views then compose their own).
const char *preset_page_title();

// A person's personal templates: the person's own row of days for one
// line, kept with the person and applied when the person is put on it.
#pragma once

struct line_template_rec;
struct service_rec;
struct staff_rec;

// The person's personal template for the line, or, with create, a new one
// named after the line in the first free entry (the table is made when
// missing). Null when there is none, the line does not exist or all 100
// entries are taken.
line_template_rec *personal_template(staff_rec *s, int line_id, int create);
// Fills the person's days of the line from the person's personal template
// around the day index. Returns the days changed.
int apply_personal_template(staff_rec *s, service_rec *line, int index, int row, int repaint);

// ---- Line templates ---------------------------------------------------------

enum { NAMED_TEMPLATES = 10 };

// The template options and the switches of an apply (the template box
// sets them).
struct template_options_rec {
    unsigned char anonymous;   // "Apply as anonymous pattern"
    unsigned char restart;     // "Restart every" N days, 0 none
    unsigned char wrap;        // "Wrap on original frame"
    unsigned char month_align; // "1st Mon. of month = 1st Mon in template, etc."
    unsigned char use_shown;   // apply over the days on screen, not the fill range
    unsigned char assign_all;  // "Assign all shifts (people on Vac, away, ...)"
};
extern template_options_rec template_opts;
extern int template_shift_days;          // days the template moves later when applied
extern unsigned char template_overwrite; // applying replaces filled cells that differ
extern int template_pos;                 // the position template_day_index found, -1 none

// Frees the line's current template (unless its values belong to one of
// the line's named templates).
void free_current_template(service_rec *l);
// Stores the line's days from a day index over days as its current
// template, with the options; values that name no existing person become
// 0. Returns 1 when stored, 0 when the days hold no assignment (nothing is
// kept).
int store_line_template(service_rec *l, int first_index, int days);
// The row's template value for a day index (0 none at that position), -1
// when the row has no template or it is an anonymous pattern; keeps the
// position in template_pos.
int template_day_index(const service_rec *r, int n);
// Applies (mode 0), clears (1) or only counts (2) the current templates of
// the page's lines over the fill range (or the days shown); only empty
// cells are filled unless template_overwrite is set. Returns the filled
// cells that differ from the template.
int apply_template(int mode);
// The box's Apply: counts the differing filled cells and asks before
// overwriting them ("No" applies to the empty cells only, Cancel stops);
// shift_days (below 30 either way) moves the template. Returns the count.
int template_apply_button(int shift_days);
// Anonymous pattern: the person takes every day of the line whose template
// value is the one at the clicked day. Returns that value, 0 when none,
// -1 when the line's template is not an anonymous pattern.
int apply_template_pattern(service_rec *l, int person, int index, int repaint);
// Stores the shown days of the page's lines as the change-tracking copy;
// with only_new, only days without a stored value. Returns the days stored.
int store_for_tracking(int only_new);

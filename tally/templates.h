// A person's personal templates: the person's own row of days for one
// line, kept with the person and applied when the person is put on it.
#pragma once

#include <cstdint>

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

enum {
    NAMED_TEMPLATES = 10,
    TEMPLATE_NAME_SIZE = 21, // a template's name: 20 characters
};

extern char template_name[TEMPLATE_NAME_SIZE]; // the active named template, "" none
// The web account whose schedules store and apply the persons' own day
// values in place of the persons (block schedules); none by default.
extern char template_account[24];
extern unsigned char person_day_source; // set by template_source_option

// The template options and the switches of an apply live in the settings
// block (settings.template_opts); the box sets them.
extern int template_shift_days;          // days the template moves later when applied
extern unsigned char template_overwrite; // applying replaces filled cells that differ
extern int template_pos;                 // the position template_day_index found, -1 none

// Frees the line's current template (unless its values belong to one of
// the line's named templates).
void free_current_template(service_rec *l);
// A copy of a template row of len values, with the ten spare values after
// them zeroed (null for none or when out of memory).
int16_t *copy_template_row(const int16_t *src, int len);
// Whether a line takes part in the templates: it is shown in the current
// view or in the page's view mode, or a tweak is running.
int template_row_shown(const service_rec *row);
// The lines of the page's rows that take part and have day arrays, in page
// order (at most max), with their row numbers when rows_out is given.
// Returns the count.
int template_row_lines(service_rec **out, int max, int *rows_out = nullptr);
// The person in the cursor row on the cursor column's day, or null.
staff_rec *cursor_person();
// Sets person_day_source: block schedules whose web login is
// template_account. Returns it.
int template_source_option();
// Stores the days [first_index, first_index + days) of every line of the
// page as its current template (values that name no existing person
// become 0, unless the page starts with a count row), with a name also as
// that named template; with personal, the person's own days of each line
// the person works in them as the person's templates. Asks once whether
// custom times and split shifts go with it. Returns the lines stored.
int store_templates(staff_rec *personal, const char *name, int first_index, int days);
// Keeps the line's current template as the named one (the slot of that
// name, else the first free of ten; none free: nothing). 1 when kept.
int keep_named_template(service_rec *l, const char *name);
// The distinct names over all lines (at most ten); returns the count.
int list_template_names(char (*out)[TEMPLATE_NAME_SIZE]);
// The named templates of the page's lines.
int count_named_templates();
// Makes the named template current on every line (a line without it is
// left without one) and the active name.
void select_template(const char *name);
// Renames the named template on every line; returns the lines renamed.
int rename_template(const char *from, const char *to);
// Deletes the named template on every line (a current template that was
// it goes too) and selects the first remaining name. Returns the lines.
int delete_template(const char *name);
// Copies the four option settings into the current template of every line
// of the page.
void set_template_options();
// The store button's text: "Store %d-day template", or "- Empty schedule -"
// when no line holds an assignment in the days shown.
void store_button_text(char *out, int size);
// How many persons keep a personal template for the line.
int personal_template_count(const service_rec *l);
// Repaints the row headings when the number of personal templates changed.
void personal_template_notes();
// The hover text of a line's heading: its template's length and base day,
// then its personal templates. Returns the length, 0 for none.
int template_info_text(const service_rec *l, char *out, int size);
// Applies (mode 0) or clears (1) every person's personal templates over
// the days a template is applied to. Returns the days changed.
int apply_personal_templates(int mode);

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
// The box's Clear: empties the days of the personal templates, then those
// of the line templates, in one undo step.
void template_clear_button();
// Anonymous pattern: the person takes every day of the line whose template
// value is the one at the clicked day. Returns that value, 0 when none,
// -1 when the line's template is not an anonymous pattern.
int apply_template_pattern(service_rec *l, int person, int index, int repaint);
// Stores the shown days of the page's lines as the change-tracking copy;
// with only_new, only days without a stored value. Returns the days stored.
int store_tracking_days(int only_new);
// "Track changes ...": asks, then stores the shown days for tracking (No,
// offered when some days were stored before and others are new, stores
// only the new ones) and shows the switch flags. Returns the days stored.
int store_for_tracking();

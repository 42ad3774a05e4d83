// The right click on the grid: which menu opens for the page and the
// clicked cell, the menu of a person's name, the Who's on toggle of a line
// with its separator caption, and the menus of the view-switch,
// view-preset and requests toolbar buttons.
#pragma once

struct pop_list;
struct service_rec;
struct obj_rec;

// Opens the menu of the clicked cell (kind: its cell kind); x, y the
// click in the window (for the covering-from corner), -1 unknown.
void grid_popup(int kind, int x = -1, int y = -1);
// The page's rows are people (the request grid of one person's page).
int staff_rows();
int count_skills_shown();
int columns_are_months();

int staff_name_build(pop_list *l);
void staff_name_act(pop_list *l, int letter);
void staff_name_popup();

// Toggles a line's Who's on membership (Shift: 255; Ctrl: the Rule Writer).
void whos_on_toggle(service_rec *line);
// Edits the caption of the separator bar above a line in the Who's on list.
void edit_whos_on_separator(service_rec *line);
// Flips whether the row's service shows on the schedule; with refit the
// cursor row is kept within the rows and the window redrawn.
void toggle_service_shown(service_rec *row, int refit);

int view_as_build(pop_list *l);
void view_as_act(pop_list *l, int letter);
void view_as_popup();
int view_preset_build(pop_list *l);
void view_preset_popup();
int requests_button_build(pop_list *l);
void requests_button_act(pop_list *l, int letter);
void requests_button_popup();

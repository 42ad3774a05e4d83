// The menus of a line's row heading (with the row copy on the Clipboard),
// the removal of a line, the tally-area menus, the covering-from
// abbreviation and the request-bar and swap-flag menus.
#pragma once

#include <cstdint>

struct pop_list;
struct service_rec;

extern int row_copy_line;              // id of the line to copy
extern int16_t *row_copy_days;         // the copied line's day values, or null
extern int row_copy_split_src;         // the line whose split values were copied, 0 none
extern unsigned char row_bulk_removal; // remove_row removes further lines after one question

int row_heading_build(pop_list *l);
void row_heading_act(pop_list *l, int letter);
// letter 0 shows the cursor row's menu; 'c' or 'p' carries out that item.
int row_heading_popup(int letter);
// Puts the line row_copy_line on the Clipboard in the row form.
void copy_row_to_clipboard();
// Fills days from the Clipboard's row copy: values naming no person leave
// the day as it was, 0 clears it (unless skip_zero). Returns the days written.
int paste_row_from_clipboard(int16_t *days, int skip_zero);
// Removes a line after its questions (no undo step).
int remove_row(service_rec *line, service_rec *service);

int tally_column_build(pop_list *l, int col);
void tally_column_act(pop_list *l, int letter);
int tally_column_popup();
int ytd_tally_build(pop_list *l);
void ytd_tally_act(pop_list *l, int letter);
int ytd_tally_popup();
int tally_options_build(pop_list *l);
int tally_options_act(pop_list *l, int letter);
int tally_options_popup();

int covering_from_popup();
int request_popup(int hot_spot_value);
int swap_flag_popup();

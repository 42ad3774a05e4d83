// The right-click menu of a cell of a call or shift page (rm_pop) with the
// day-heading menu it embeds, the special-day items and the page menus of
// block pages.
#pragma once

struct pop_list;
struct service_rec;

// Builds the cursor cell's menu into l; returns the item count.
int rm_pop_build(pop_list *l);
// Carries out the chosen item (popup_choice) with its letter.
void rm_pop_act(pop_list *l, int letter);
// Builds, shows, logs and carries out the cursor cell's menu.
void rm_pop();

// After a change of condensed state: the first row of the service above
// the cursor row becomes the cursor row; the day links are rebuilt and the
// window redrawn.
void goto_line_row(service_rec *service);

// The day-heading items of the cursor column appended to l (after a
// separator when the last item is not one); the new count.
int day_heading_build(pop_list *l);
// Carries out item index of a list day_heading_build filled.
void day_heading_act(pop_list *l, int index, int letter);
// pos 0: shows the day-heading menu of the cursor column and acts.
int day_heading_popup(int pos);
// A separator, the special-day item and the six colour items of a day.
int add_special_day_items(pop_list *l, int day_index);
// Carries out item c when it is one add_special_day_items placed; 1 then.
int special_day_act(pop_list *l, int c);

// The page menu of a block page (from_hot_spot: opened from a page tab).
int block_page_build(pop_list *l);
void block_page_act(pop_list *l, int letter, int from_hot_spot);
int block_page_popup(int flags, int from_hot_spot);
// The class view's page menu.
int tally_staff_build(pop_list *l);
void tally_staff_act(pop_list *l, int letter);
int tally_staff_popup();

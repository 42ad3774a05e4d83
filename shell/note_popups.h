// The right-click menus of a note mark and of a split-shift mark.
//
// The note menu edits, copies, deletes and publishes the note of the
// cursor day, keeps the list of quick notes, and repeats or clears the note
// on later weekdays. Other menus (the person-day menu, the clinic cell
// menu) place its first items into their own list and hand the chosen item
// back to note_popup_act.
#pragma once

struct pop_list;
struct obj_rec;

// The row whose note the note box shows while the note menu runs (a click
// on a note mark of a cell), null otherwise.
extern obj_rec *note_box_row;

// Appends the note items for the cursor day: with append set only the
// quick notes and the edit, delete, copy and quick-list items (after a
// separator when the list is not empty), else the whole own menu. Returns
// the new count; the own menu is left empty when the day has no note.
int note_popup_build(pop_list *l, int append);
// Carries out the chosen item (popup_choice) of a list note_popup_build
// filled; 1 when the item was one of the note menu's.
int note_popup_act(pop_list *l, int letter);
// The note mark's own menu, shown and carried out. Returns 0.
int note_popup();

int split_cell_build(pop_list *l);
void split_cell_act(pop_list *l, int letter);
// letter 0 shows the split cell's menu; 'r', 'e' or 'w' carries out that
// item. Returns 0.
int split_cell_popup(int letter);
// Delete on the cursor cell: a split shift loses its split ("Remove split")
// and keeps its person. 1 when the cell was a split shift.
int split_cell_delete();

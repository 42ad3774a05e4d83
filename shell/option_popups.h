// Small menus that switch one or two options each, opened by a right click
// on a marked region of the main window, and the menu of the Rule Writer's
// condition list.
#pragma once

struct pop_list;
struct staff_rec;

// The web-availability region: how the web service shows people who are
// scheduled and away at once ("PUNX", "RMVU"). Returns 0.
int unavailable_display_build(pop_list *l);
void unavailable_display_act(pop_list *l, int letter);
int unavailable_display_popup();
// Rotation times on the web service's team lists ("DUTM"). Returns 0.
int rotation_times_popup();
// How names show and what typing matches; 1 when the name display changed
// (the caller then refreshes the InfoBox).
int name_display_build(pop_list *l);
int name_display_act(pop_list *l, int letter);
int name_display_popup();
// Offers all the person's shifts for giveaway (people whose name holds
// "open" or "moonl"). Returns 0.
int giveaway_popup(staff_rec *person);
// The Rule Writer's condition-list menu: with section the click is on a
// section heading; rule_copy and condition_copy offer the copies. Returns
// the chosen item's letter, 0 none; the Rule Writer acts on it.
int rule_writer_build(pop_list *l, int section, int rule_copy, int condition_copy);
int rule_writer_popup(int section, int rule_copy, int condition_copy);

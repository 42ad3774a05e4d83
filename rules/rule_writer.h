// The Rule Writer ("LOGIC"): the modeless box in which rules are made,
// named, edited, attached, published and deleted. It works on one rule
// type at a time (logic_rule_type) and one current rule (cur_rule) with one
// selected node (cur_cond); its state is in rule_writer_state.h, its editing
// in rule_writer_edit.h, its picture's hooks in rule_writer_hooks.h.
#pragma once

struct obj_rec;
struct rule_rec;
struct service_rec;

// The box's controls.
enum {
    RW_TYPE = 1452,    // rule types (sorted list)
    RW_RULE = 1453,    // the type's rules (sorted, editable: typing names the rule)
    RW_KIND = 1433,    // condition kinds, then "Apply to ..." and "Results"
    RW_LIST = 1430,    // the choices of the selected node
    RW_PICTURE = 1434, // the rule picture (owner-drawn)
    RW_NEW = 1159,
    RW_DELETE = 1160,
    RW_SHOW_ALL = 1499,
    RW_PUBLISH = 1518,
    RW_SELECT_ALL = 1139,
    RW_DESELECT_ALL = 1137,
    RW_REMOVE = 1138,
    RW_ADD = 1435,     // "Add a condition" (a placeholder)
    RW_OP_OPEN = 1436, // "(" ... "not" up to 1441
    RW_OP_NOT = 1441,  //
    RW_VALUE_DOWN = 1161,
    RW_VALUE_UP = 1162,
    RW_SPAN_UP = 1164,
    RW_SPAN_DOWN = 1165,
    RW_ALL_SHIFTS = 1163, // Add-on rules: the entry applies to every line
    RW_RESULTS = 1450,
    RW_APPLY = 1451,
    RW_APPLY2 = 1454,
};

// Opens the box on the rule (or, with 0, on the type); a box already open
// on the rule last opened closes instead. Returns the current rule's id,
// 0 when the box was closed.
int open_rule_writer(int rule_id, int type);
// Opens the box on the line's Can-cover rule; with none, a new Can-cover
// rule is made and its id stored in the line. Returns the rule's id, 0 when
// the box closed or no rule was made.
int edit_cancover_rule(service_rec *line);
// Opens the box on a type: 0x8000 added shows the box first and selects
// the type's first rule; with an id the rule (a negative id keeps a current
// Recipient / attendee list rule). Returns the current rule's id.
int open_rule_writer_type(int rule_id, int type);
// Creates the box, or focuses it when open; with its hooks.
void show_logic_dialog();
// Closes the box (with only_addon set, only one opened in add-on mode).
void close_logic_dialog(int only_addon);
// Forgets the current rule (a new document).
void rule_writer_clear();
// Makes sure cur_rule exists: else the first rule that is not an Add-on
// rule, else a new rule.
void rule_writer_check_current();
// Makes a rule current by id (by_id 1) or by position among the box's
// type's rules; refresh other than 0 and -2 refreshes the box. Returns the
// rule, null when none could be made current.
rule_rec *select_rule(int value, int by_id, int refresh);
// Refreshes the box's controls; full rebuilds the lists and combos.
void refresh_logic_dialog(int full);
// Applies a changed (or removed) rule to what the schedule shows.
void show_rule_results(obj_rec *record, int removed_rule_id);
// "Show all rules" as the button does it.
void toggle_show_all_rules();
// The box's rule type for the page: 3 on a clinic page, 5 in the person
// view, on call and shift pages 4 when it was 4, else 1; left alone while
// a caller opens the box. Returns the type.
int rule_writer_mode();
// Resets the rule caches and every person's cached target results.
void reset_sequence_caches();
// Repaints the request rows after a Target or Max Away change (flag 0:
// always).
void refresh_request_rows_rule(int flag);
// What the choice list shows now (records), for the box and its tests;
// returns how many.
int writer_list_entries(obj_rec **out, int max);
// The box's command, as its buttons send it (also the hooks' menu).
void writer_command(int id);
// The tool-box table's opener and closer.
void open_logic_box();
void close_logic_box();

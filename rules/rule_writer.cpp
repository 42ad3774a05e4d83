// The Rule Writer box. See rule_writer.h.
//
// The box is a view of program-wide state: the type, the current rule and
// its selected node, the kind combo's entry and the list's mode (choices,
// every rule, what carries the rule, who satisfies it). Every command edits
// that state through rule_writer_edit.cpp and then refreshes the box; the
// refresh rebuilds what it shows from the state alone, so a command never
// has to know which control shows what.
//
// Index:
//   - Opening and closing
//   - Selecting rules
//   - The list
//   - Refreshing the controls
//   - Results
//   - Commands
//   - The box procedure
#include "rules/rule_writer.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"
#include "model/rule_writer_state.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "rules/box_refresh.h"
#include "rules/choice_lists.h"
#include "rules/dar_box.h"
#include "rules/list_item.h"
#include "rules/node_listbox.h"
#include "rules/rule_writer_edit.h"
#include "rules/rule_writer_hooks.h"
#include "shell/box_common.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "model/change_hooks.h"

enum { RW_PICK = MSG_USER + 7 }; // a click in the list, handled after the list's own notification

// A plain flag, not a count: refresh_logic_dialog and take_typed_name raise it around their
// refills and lower it at the end, and logic_proc drops any MSG_COMMAND that arrives in between.
static uint8_t filling;      // the box refills its controls: their notifications are its own
static uint8_t name_typed;   // the rule combo's text was typed since the rule was named
// While it is set, select_rule leaves logic_addon_mode as the caller put it, and
// close_logic_dialog(1) has something to close. Closing the box clears it.
static uint8_t opened_addon; // the box was opened in add-on mode by its caller

// The rule types that carry a slot "Apply to ..." sets.
static int type_has_slot(int type) {
    switch (type) {
    case RT_STAFFBY:
    case RT_COVERAGE:
    case RT_TARGET:
    case RT_WHOS_ON:
    case RT_CANCOVER:
    case RT_SEQUENCE:
    case RT_STAFFING_LEVEL:
    case RT_PATTERN_APPLY:
    case RT_CONTACT_VIA:
        return 1;
    default:
        return 0;
    }
}

// The types whose results "=" does not show.
static int results_hidden(int type) {
    return type == RT_COVERAGE || type == RT_TARGET || type == RT_SEQUENCE || type == RT_MAX_AWAY;
}

// Ctrl or Alt held down; the 0x8000 bit of a key's state says that it is down now. writer_command
// hands the answer to writer_step.
static int mods_big() {
    return (key_state(VKEY_CONTROL) & 0x8000) || (key_state(VKEY_MENU) & 0x8000);
}

// ============================================================================
// Opening and closing
// ============================================================================

// The condition tables follow the schedule kind.
static void choose_tables() {
    // 1 for an academic schedule, 0 otherwise; close_logic_dialog puts -1 here when no box needs
    // the tables.
    writer_tables = acad_sched ? 1 : 0;
}

// Changes the type and remembers it in the settings; a type out of range changes nothing. A
// current rule of another type is dropped together with its node, so a caller that wants a rule
// selected must select it after this call. select_rule makes its rule current first, which is why
// the rule survives the call there.
static void set_type(int type) {
    if (type < 0 || type >= RULE_TYPES) return;
    if (type != logic_rule_type && cur_rule && cur_rule->kind_field != type) {
        cur_rule = nullptr;
        cur_cond = nullptr;
    }
    logic_rule_type = type;
    settings.logic_rule_type = (uint8_t)type;
}

// A rule_id above 0 asks for that rule, 0 for the current one and a negative one for a new rule; a
// negative type keeps the type as it is. Returns the current rule's id, or 0 when there is none or
// the call closed the box.
int open_rule_writer(int rule_id, int type) {
    // Worked out before set_type, which overwrites the type it is compared with.
    int changed = type >= 0 && type != logic_rule_type;
    if (type >= 0) set_type(type);
    choose_tables();
    // The same request made twice closes the box: it is open, the type did not change, and the
    // caller named either no rule or the one already selected.
    if (logic_dlg && (rule_id == 0 || rule_id == logic_rule_id) && !changed) {
        close_logic_dialog(0);
        return 0;
    }
    // While this is set, rule_writer_mode returns the type as it stands and does not pick one from
    // the page on show.
    writer_by_caller = 1;
    rule_rec *r = rule_id > 0 ? find_rule(rule_id) : nullptr;
    if (r) {
        set_type(r->kind_field);
        // A refresh of -2 selects without redrawing, so the one full refresh at the end does for
        // the whole call.
        select_rule(r->id, 1, -2);
    } else if (!(logic_rule_type == RT_TARGET && writer_rule_count(RT_TARGET) > 0) || rule_id < 0) {
        if (rule_id < 0 || !cur_rule) writer_make_rule(rule_id < 0);
    } else if (!cur_rule) {
        select_rule(0, 0, -2);
    }
    show_logic_dialog();
    writer_by_caller = 0;
    refresh_logic_dialog(1);
    return cur_rule ? cur_rule->id : 0;
}

// Opens the line's Can-cover rule. When the box is already open on that rule and type,
// open_rule_writer closes it and this returns 0, with the line's slot left as it was.
int edit_cancover_rule(service_rec *line) {
    if (!line) return 0;
    if (line->ccov && find_obj(OBJ_RULE, line->ccov)) return open_rule_writer(line->ccov, RT_CANCOVER);
    // An empty (or dead) slot: a new Can-cover rule, named in the line.
    int made = open_rule_writer(-1, RT_CANCOVER);
    const obj_rec *r = made ? find_obj(OBJ_RULE, made) : nullptr;
    // The line gets the id once the made rule is found in the model and is of the Can-cover type,
    // so a call that made nothing leaves the slot alone.
    if (r && r->kind_field == RT_CANCOVER) {
        line->ccov = (int16_t)made;
        mark_modified();
    }
    return made;
}

int open_rule_writer_type(int rule_id, int type) {
    // Bit 0x8000 of type is a flag and the low 15 bits are the type: 0x8003 means type 3 with the
    // flag on. The flag shows the box before the type is set and, without a rule id, lets the box
    // open with no rule made.
    int first = (type & 0x8000) != 0;
    type &= 0x7fff;
    if (first) show_logic_dialog();
    // Compared before set_type, after which the two would be equal.
    int same_type = type == logic_rule_type;
    if (type == RT_ADDON) {
        logic_addon_mode = 1;
        opened_addon = 1;
    }
    set_type(type);
    writer_by_caller = 1;
    // A positive id selects that rule. A negative one keeps a current RT_RECIPIENTS rule and
    // otherwise selects the first rule of the type.
    if (rule_id) {
        choose_tables();
        if (rule_id > 0)
            select_rule(rule_id, 1, -2);
        else if (!(cur_rule && cur_rule->kind_field == RT_RECIPIENTS))
            select_rule(0, 0, -2);
    }
    show_logic_dialog();
    // With the flag or the list of every rule, and no id, nothing is made: two or more rules of
    // the type select the first, while none or a single one leaves no rule current, and the call
    // returns 0.
    if ((first || logic_show_all) && !rule_id) {
        cur_rule = nullptr;
        cur_cond = nullptr;
        if (writer_rule_count(type) >= 2) select_rule(0, 0, -2);
    } else if (!rule_id && !(cur_rule && cur_rule->kind_field == type)) {
        // When add-on mode is on and the type did not change, the kind combo's entry is put back
        // after the new rule is made, so the user's chosen kind stands.
        int keep = writer_kind_pos;
        writer_make_rule(0);
        if (logic_addon_mode && same_type) writer_kind_pos = keep;
    }
    writer_by_caller = 0;
    refresh_logic_dialog(1);
    return cur_rule ? cur_rule->id : 0;
}

// The mode flags go up before the rule is made and the box shown, so that the type combo is filled
// with the add-on type and select_rule does not take the mode down. Returns the new rule's id, 0
// when none was made.
int writer_new_addon_rule() {
    logic_addon_mode = 1;
    opened_addon = 1;
    set_type(RT_ADDON);
    writer_by_caller = 1;
    choose_tables();
    rule_rec *r = writer_make_rule(1);
    show_logic_dialog();
    writer_by_caller = 0;
    refresh_logic_dialog(1);
    return r ? r->id : 0;
}

void writer_open_on_rule(int rule_id) {
    open_rule_writer_type(rule_id, RT_ADDON);
}

// Drops the box's references to one rule. It reads cur_rule->id, so it must run while that record
// can still be read; rule_writer_clear is the one that reads no record.
void writer_forget_rule(int rule_id) {
    if (cur_rule && cur_rule->id == rule_id) {
        cur_rule = nullptr;
        cur_cond = nullptr;
    }
    if (logic_rule_id == rule_id) logic_rule_id = 0;
}

void writer_close() {
    close_logic_dialog(0);
}

static intptr_t logic_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);

void show_logic_dialog() {
    // A box already open only gets the focus and is not refreshed; callers that changed the state
    // refresh it themselves.
    if (logic_dlg) {
        set_focus(logic_dlg);
        return;
    }
    choose_tables();
    // Done before the box opens, because MSG_INITDIALOG fills the controls from cur_rule and would
    // otherwise meet a rule that has left the list.
    rule_writer_check_current();
    open_box_once(&logic_dlg, "LOGIC", nullptr, logic_proc, &settings.logic_open);
}

// The box's opener and closer in the tool-box table.
void open_logic_box() {
    // The saved type is restored before rule_writer_mode looks at it. That matters on a call or
    // shift page, where a saved RT_COVERAGE is kept; elsewhere the page decides the type.
    if (!logic_dlg && settings.logic_rule_type < RULE_TYPES) logic_rule_type = settings.logic_rule_type;
    rule_writer_mode();
    show_logic_dialog();
}

void close_logic_box() {
    close_logic_dialog(0);
}

// Closes the box and puts the modes back to their resting values, also when no box is open. With
// only_addon set it does nothing unless a caller opened the box in add-on mode.
void close_logic_dialog(int only_addon) {
    if (only_addon && !opened_addon) return;
    // Pairs with writer_hooks(1) in MSG_INITDIALOG.
    writer_hooks(0);
    int was_addon = logic_addon_mode;
    if (logic_dlg) close_box(&logic_dlg, &settings.logic_open);
    settings.logic_open = 0;
    writer_tables = -1;
    // An add-on rule does not stay current after the box closes: the type combo offers that type
    // in add-on mode only. Other rules stay selected for the next opening.
    if (was_addon) {
        dar_writer_closed();
        cur_rule = nullptr;
        cur_cond = nullptr;
    }
    logic_show_all = 0;
    logic_addon_mode = 0;
    opened_addon = 0;
    writer_apply_mode = writer_results = 0;
}

void rule_writer_clear() {
    cur_rule = nullptr;
    cur_cond = nullptr;
    logic_rule_id = 0;
}

// Makes sure that cur_rule is a record of rule_list. If not, it tries the kept position, then the
// first rule that is not an add-on, and makes a new rule when there is neither.
void rule_writer_check_current() {
    // Finding the id is not enough: the record found must be the same one, as another record may
    // carry that id after a schedule was loaded.
    if (cur_rule && find_in_list(cur_rule->id, rule_list) == (obj_rec *)cur_rule) return;
    cur_rule = nullptr;
    cur_cond = nullptr;
    // The selection the schedule file kept (RCST) comes back first.
    if (rule_rec *kept = writer_rule_at(logic_rule_type, writer_rule_pos)) {
        if (kept->kind_field != RT_ADDON) {
            select_rule(kept->id, 1, -2);
            return;
        }
    }
    for (obj_rec *o = rule_list; o; o = o->next)
        if (o->kind_field != RT_ADDON) {
            cur_rule = (rule_rec *)o;
            break;
        }
    if (cur_rule) {
        set_type(cur_rule->kind_field);
        cur_cond = cur_rule->last_cond;
        logic_rule_id = cur_rule->id;
    } else {
        writer_make_rule(0);
    }
}

// ============================================================================
// Selecting rules
// ============================================================================

// The node at a position of a rule's chain, null past its end.
static cond_node *cond_at(rule_rec *r, int pos) {
    // Position 0 is the first node, and a null rule gives null. select_rule relies on the null
    // past the end to fall back to the first node when a rule has become shorter.
    cond_node *n = r ? r->first_cond : nullptr;
    while (n && pos-- > 0) n = n->next;
    return n;
}

// Makes a rule current: value is an id when by_id is set, else a position among the rules of the
// current type. A refresh of 0 or -2 leaves the box undrawn; other values redraw it when the
// selection moved to another rule. Returns null only when no rule was there and none could be
// made.
rule_rec *select_rule(int value, int by_id, int refresh) {
    int pos = value;
    if (by_id) {
        rule_rec *byid = find_rule(value);
        int at = byid ? writer_rule_position(logic_rule_type, byid) : -1;
        if (byid && at < 0) { // a rule of another type: the box follows it
            set_type(byid->kind_field);
            at = writer_rule_position(logic_rule_type, byid);
        }
        pos = at >= 0 ? at : value;
    }
    rule_rec *was = cur_rule;
    if (was) {
        // The rule left keeps its selected node's place for its return.
        int i = 0;
        cond_node *n = was->first_cond;
        while (n && n != cur_cond) n = n->next, i++;
        // The place is counted from 0, so leaving a rule on its third node stores 2. A node no
        // longer in the chain stores 0, the first.
        was->selected_cond = n ? i : 0;
    }
    rule_rec *r = writer_rule_at(logic_rule_type, pos);
    if (r && !r->last_cond && !r->first_cond) {
        // A rule that never received a node is not kept, unless the user
        // says so.
        int id = r->id;
        cur_rule = r;
        cur_cond = nullptr;
        writer_command(RW_DELETE);
        r = find_rule(id);
    }
    // A position with no rule, or a rule just deleted, falls back to the type's first rule. Value
    // 0 is not tried again here; it goes on to making a rule.
    if (!r && value) r = writer_rule_at(logic_rule_type, 0);
    if (!r) {
        r = writer_make_rule(0);
        if (!r) return nullptr;
    }
    cur_rule = r;
    cur_cond = cond_at(r, r->selected_cond);
    if (!cur_cond) cur_cond = r->first_cond;
    // The kind combo follows the selected node. A node whose kind has no entry in the table gives
    // a negative position and leaves the combo's kind as it was.
    if (cur_cond) {
        int kp = writer_kind_pos_of(acad_sched, cur_cond->chosen_kind);
        if (kp >= 0) {
            writer_kind_pos = kp;
            writer_sel_kind = cur_cond->kind;
            writer_sel_chosen = cur_cond->chosen_kind;
        }
    }
    logic_rule_id = r->id;
    // Comes after cur_rule is set: called earlier with a differing type, it would clear the
    // selection.
    set_type(r->kind_field);
    if (!opened_addon) logic_addon_mode = r->kind_field == RT_ADDON;
    if (refresh != 0 && refresh != -2 && r != was) refresh_logic_dialog(1);
    return r;
}

// ============================================================================
// The list
// ============================================================================

// The records the list shows now, in list order; the choices' selected
// bytes say what the selected node chooses.
int writer_list_entries(obj_rec **out, int max) {
    int n = 0;
    // With the box open the entries come from the list control itself, so index i here is the
    // entry the user sees at i. Without a box the same kind of list is walked from the model.
    // Entries beyond max are left out.
    if (logic_dlg) {
        win_rec *l = get_item(logic_dlg, RW_LIST);
        for (int i = 0; l && i < list_count(l) && n < max; i++) out[n++] = (obj_rec *)list_get_data(l, i);
        return n;
    }
    obj_rec *head =
        writer_apply_mode
            ? (logic_rule_type == RT_TARGET || logic_rule_type == RT_SEQUENCE ? staff_list : line_list)
            : cond_choice_list(writer_sel_kind);
    for (obj_rec *o = head; o && n < max; o = o->next) out[n++] = o;
    return n;
}

// Marks the list's records for what it shows: the selected node's choices,
// the slots that name the rule, who passes it, or the current rule.
static void mark_list(obj_rec *head) {
    if (writer_apply_mode) {
        for (obj_rec *o = head; o; o = o->next) {
            // A record without a slot for this rule type gives null and stays unmarked.
            int16_t *slot = rule_slot_of(o);
            o->selected = slot && cur_rule && *slot == cur_rule->id;
        }
    } else if (writer_results) {
        // The caller lists the people who pass, then puts their marks back.
        logic_stafflt(1);
    } else if (logic_show_all) {
        for (obj_rec *o = head; o; o = o->next) o->selected = o == (obj_rec *)cur_rule;
    } else if (cur_cond && cur_cond->chosen_kind == writer_sel_chosen) {
        mark_choice_list(cur_cond);
    } else {
        for (obj_rec *o = head; o; o = o->next) o->selected = 0;
    }
}

// Picks the records for the current mode, marks them and refills the control. The selected bytes
// live in the records themselves, so filling the list changes them; the results view is the one
// that puts them back.
static void fill_list(win_rec *w) {
    obj_rec *head;
    unavailable_choice(0);
    if (logic_show_all)
        head = rule_list;
    else if (writer_results)
        head = staff_list;
    else if (writer_apply_mode)
        head = logic_rule_type == RT_TARGET || logic_rule_type == RT_SEQUENCE ? staff_list : line_list;
    else if (writer_sel_kind == CK_OFF)
        head = unavailable_choice(1);
    else
        head = cond_choice_list(writer_sel_kind);
    if (writer_results) {
        // Who passes today; every person's marks are left as they were.
        std::vector<uint8_t> kept;
        for (obj_rec *o = staff_list; o; o = o->next) kept.push_back(o->selected);
        mark_list(head);
        win_rec *l = get_item(w, RW_LIST);
        list_reset(l);
        std::vector<obj_rec *> passed;
        for (obj_rec *o = staff_list; o; o = o->next) {
            const staff_rec *p = (const staff_rec *)o;
            // Leaves out people who have left. A quit date counts only when it is before today and
            // after the hire date: with today at 1000, hire 900 and quit 950 is left out, while
            // hire 960 and quit 950, someone hired again, stays.
            if (!o->selected || (p->quit && p->quit < today_jd && p->quit > p->hire)) continue;
            passed.push_back(o);
        }
        size_t i = 0;
        // The marks go back by position, so staff_list must hold the same people in the same order
        // as when they were saved.
        for (obj_rec *o = staff_list; o; o = o->next) o->selected = kept[i++];
        // The list shows them chosen.
        for (obj_rec *o : passed) list_set_data(l, list_add(l, o->name), (intptr_t)o);
        return;
    }
    mark_list(head);
    fill_node_listbox(w, RW_LIST, head);
    if (writer_sel_kind == CK_OFF) unavailable_choice(0);
}

// A click on list entry i.
static void click_entry(win_rec *w, int i) {
    // One element more than the list holds, so the buffer is not empty even for an empty list.
    std::vector<obj_rec *> entries(list_count(get_item(w, RW_LIST)) + 1);
    int n = writer_list_entries(entries.data(), (int)entries.size());
    if (i < 0 || i >= n) return;
    // The results view is for reading; a click there changes nothing.
    if (writer_results) return;
    if (logic_show_all) {
        rule_rec *r = (rule_rec *)entries[i];
        // A click in the list of every rule leaves that view and opens the rule, whatever its
        // type. set_type comes first so that the id is looked up among rules of its own type.
        logic_show_all = 0;
        set_type(r->kind_field);
        select_rule(r->id, 1, 1);
    } else if (writer_apply_mode) {
        if (!cur_rule) return;
        set_rule_slot(entries[i], cur_rule->id);
        mark_modified();
        show_rule_results(entries[i], 0);
    } else {
        writer_click_choice(entries.data(), n, i);
        show_rule_results(nullptr, 0);
    }
    refresh_logic_dialog(0);
    invalidate_rect(get_item(w, RW_LIST), nullptr, 0);
}

// "Select all" (all 1) and "Deselect all" (all 0).
static void select_every(win_rec *w, int all) {
    std::vector<obj_rec *> entries(list_count(get_item(w, RW_LIST)) + 1);
    int n = writer_list_entries(entries.data(), (int)entries.size());
    if (writer_apply_mode) {
        for (int i = 0; i < n && cur_rule; i++) {
            int16_t *slot = rule_slot_of(entries[i]);
            // Only records whose slot is not yet as wanted are passed on. With rule 7 and all 1, a
            // slot of 7 is skipped and slots of 0 or 4 go to set_rule_slot; with all 0, only the
            // slot of 7 does.
            if (slot && ((*slot == cur_rule->id) != (all != 0))) set_rule_slot(entries[i], cur_rule->id);
        }
        mark_modified();
    } else {
        // writer_store_choices takes the choice from the selected bytes, so they are set for the
        // whole list before it is called.
        for (int i = 0; i < n; i++) entries[i]->selected = (uint8_t)all;
        writer_store_choices(entries.data(), n);
    }
    show_rule_results(nullptr, 0);
    refresh_logic_dialog(0);
}

// ============================================================================
// Refreshing the controls
// ============================================================================

static void fill_type_combo(win_rec *w) {
    win_rec *c = get_item(w, RW_TYPE);
    if (!c) return;
    list_reset(c);
    for (int t = 0; t < RULE_TYPES; t++) {
        if (t == RT_ADDON && !logic_addon_mode) continue;
        if ((t == RT_CANCEL_CLINICS || t == RT_ADD_CLINIC) && !acad_sched) continue;
        // Types can be skipped, so an entry's index is not its type; the type is kept as the
        // entry's data and read back from there.
        list_set_data(c, list_add(c, rule_type_names[t]), t);
    }
    for (int i = 0; i < list_count(c); i++)
        if (list_get_data(c, i) == logic_rule_type) list_set_sel(c, i);
}

static void fill_rule_combo(win_rec *w) {
    win_rec *c = get_item(w, RW_RULE);
    if (!c) return;
    list_reset(c);
    for (obj_rec *o = rule_list; o; o = o->next)
        if (o->kind_field == logic_rule_type) list_set_data(c, list_add(c, o->name), o->id);
    for (int i = 0; i < list_count(c); i++)
        if (cur_rule && list_get_data(c, i) == cur_rule->id) list_set_sel(c, i);
    if (cur_rule) set_text_if_changed(c, cur_rule->name);
    // The text now is the rule's own name, so a later loss of focus must not be taken as a
    // renaming.
    name_typed = 0;
}

static void fill_kind_combo(win_rec *w) {
    win_rec *c = get_item(w, RW_KIND);
    if (!c) return;
    list_reset(c);
    int n;
    const cond_kind_entry *t = writer_kind_table(acad_sched, &n);
    // The table's entries go in first and in order, so writer_kind_pos serves as table position
    // and combo index alike. "Apply to ..." and "Results" come after them and are found by their
    // data instead.
    for (int i = 0; i < n; i++) list_set_data(c, list_add(c, t[i].text), t[i].chosen);
    if (type_has_slot(logic_rule_type)) list_set_data(c, list_add(c, "Apply to ..."), KIND_APPLY_TO);
    if (!results_hidden(logic_rule_type)) list_set_data(c, list_add(c, "Results"), KIND_RESULTS);
    int pos = writer_kind_pos;
    if (writer_apply_mode || writer_results) {
        for (int i = 0; i < list_count(c); i++)
            if (list_get_data(c, i) == (writer_apply_mode ? KIND_APPLY_TO : KIND_RESULTS)) pos = i;
    } else if (pos < 0 || pos >= n) {
        pos = 0; // no condition kind: the combo's first entry
    }
    list_set_sel(c, pos);
}

static void set_tips(win_rec *w) {
    static const struct {
        int id;
        const char *text;
    } tips[] = {
        {RW_TYPE, "Type of rule"},
        {RW_RULE, "Select & name a rule; Type in\rthe box to name your rule"},
        {RW_KIND, "Condition to put in the rule"},
        {RW_NEW, "New rule"},
        {RW_DELETE, "Delete rule"},
        {RW_SHOW_ALL, "Show all rules"},
        {RW_SELECT_ALL, "Select all in list below"},
        {RW_DESELECT_ALL, "Deselect all in list below"},
        {RW_REMOVE, "Remove selected condition"},
        {RW_ADD, "Add a condition"},
        {RW_OP_NOT, "Logical NOT - for use only with if().\rPlace in front of the 'if'."},
        {RW_SPAN_UP, "Extend day range"},
        {RW_SPAN_DOWN, "Shorten day range"},
        {RW_ALL_SHIFTS, "Apply day-after-rule to all shifts\rfor the selected day"},
        {RW_RESULTS, "View rule results on\rtoday's schedule"},
        {RW_APPLY, "Apply to ..."},
        {RW_APPLY2, "Apply to ..."},
    };
    for (const auto &t : tips) set_item_tip(w, t.id, t.text, nullptr);
    int type = logic_rule_type;
    const char *down = "Previous day", *up = "Next day";
    // The node's kind is asked before the rule type: a week condition steps weeks, whatever rule
    // it stands in.
    if (cur_cond && cur_cond->chosen_kind == CK_NTH_WEEK)
        down = "Start on previous week", up = "Start on next week";
    else if (type == RT_TARGET || type == RT_MAX_AWAY)
        down = "Decrease target", up = "Raise target";
    else if (type == RT_SEQUENCE)
        down = "Fewer days in a row", up = "More days in a row";
    else if (type == RT_STAFFING_LEVEL)
        down = "Decrease staffing-level #", up = "Increase staffing-level #";
    set_item_tip(w, RW_VALUE_DOWN, down, nullptr);
    set_item_tip(w, RW_VALUE_UP, up, nullptr);
    set_item_tip(
        w, RW_PUBLISH,
        type == RT_STAFFING_LEVEL
            ? "Display staffing levels in the public Kavri table.\rClick to toggle between green (yes) "
              "and gray (no)."
            : "Include in Kavri \"Who's on\" selector\r\rgreen = yes\rgray = no\r\rCtrl click = Kavri only",
        nullptr);
}

static void show_item(win_rec *w, int id, int on) {
    if (win_rec *c = get_item(w, id)) show_window(c, on ? SHOW_SHOW : SHOW_HIDE);
}

// A full refresh rebuilds the three combos and the tips; otherwise only the kind combo's selection
// is moved. The list, the buttons and the picture are brought up to date in both cases. Does
// nothing when the box is closed.
void refresh_logic_dialog(int full) {
    win_rec *w = logic_dlg;
    if (!w) return;
    filling = 1;
    if (full) {
        choose_tables();
        int n;
        writer_kind_table(acad_sched, &n);
        if (!writer_apply_mode && !writer_results && (writer_kind_pos < 0 || writer_kind_pos >= n))
            writer_kind_pos = 0;
        fill_type_combo(w);
        fill_rule_combo(w);
        fill_kind_combo(w);
        set_tips(w);
    }
    if (!full) {
        // The kind combo follows the selected node.
        win_rec *kc = get_item(w, RW_KIND);
        int pos = writer_kind_pos;
        for (int i = 0; kc && (writer_apply_mode || writer_results) && i < list_count(kc); i++)
            if (list_get_data(kc, i) == (writer_apply_mode ? KIND_APPLY_TO : KIND_RESULTS)) pos = i;
        // The selection is set only when it differs from what the combo already shows.
        if (kc && list_get_sel(kc) != pos) list_set_sel(kc, pos);
    }
    fill_list(w);
    int type = logic_rule_type, has_rule = cur_rule != nullptr;
    int one = one_rule_type(type);
    int results = !results_hidden(type);
    int slot = type_has_slot(type);
    // Two "Apply to ..." buttons share one job and at most one shows. RT_STAFFBY has a slot and
    // results, so Results and RW_APPLY show; RT_COVERAGE has a slot but no results, so RW_APPLY2
    // shows alone; RT_MAX_AWAY has neither and shows none.
    show_item(w, RW_RESULTS, results);
    show_item(w, RW_APPLY, slot && results);
    show_item(w, RW_APPLY2, slot && !results);
    show_item(w, RW_ALL_SHIFTS, type == RT_ADDON && cursor_row > 0);
    show_item(w, RW_PUBLISH, type == RT_STAFFING_LEVEL || (acad_sched && type == RT_REPORT));
    set_dlg_item_text(w, RW_PUBLISH, cur_rule && cur_rule->publish ? "P*" : "P");
    enable_dlg_item(w, RW_TYPE, !logic_addon_mode);
    enable_dlg_item(w, RW_RULE, has_rule && !logic_addon_mode && !one);
    enable_dlg_item(w, RW_NEW, has_rule && !logic_addon_mode && !one);
    enable_dlg_item(w, RW_SHOW_ALL, !logic_addon_mode && !one);
    // A click in the list writes into the selected node, so the list is open for an OP_NOP node or
    // one of the combo's kind. A node of another kind keeps it closed, as its choices are not the
    // ones listed. In apply mode a click sets a record's slot, so a rule is enough.
    int node_ok =
        has_rule && (writer_apply_mode ||
                     (cur_cond && (cur_cond->kind == OP_NOP || cur_cond->chosen_kind == writer_sel_chosen)));
    enable_dlg_item(w, RW_LIST, node_ok || logic_show_all || writer_results);
    for (int id : {RW_SELECT_ALL, RW_DESELECT_ALL}) enable_dlg_item(w, id, node_ok && !writer_results);
    enable_dlg_item(w, RW_REMOVE, has_rule && !writer_results);
    // Relies on the ids from RW_ADD to RW_OP_NOT being consecutive, as writer_command does.
    for (int id = RW_ADD; id <= RW_OP_NOT; id++) enable_dlg_item(w, id, has_rule && !logic_show_all);
    int value = node_takes_value(cur_cond);
    // value is tested first, so cur_cond is not read when no node takes a value. For these four
    // types the number stops at 0: an offset of 1 can still be lowered, 0 cannot. Other types may
    // go below 0.
    enable_dlg_item(w, RW_VALUE_DOWN,
                    value && !(cur_cond->offset <= 0 && (type == RT_TARGET || type == RT_SEQUENCE ||
                                                         type == RT_STAFFING_LEVEL || type == RT_MAX_AWAY)));
    enable_dlg_item(w, RW_VALUE_UP, value);
    enable_dlg_item(w, RW_SPAN_UP, node_takes_span(cur_cond));
    enable_dlg_item(w, RW_SPAN_DOWN, node_takes_span(cur_cond));
    invalidate_rect(get_item(w, RW_PICTURE), nullptr, 0);
    invalidate_rect(get_item(w, RW_LIST), nullptr, 0);
    filling = 0;
}

// Called as the cursor moves: the box follows the line under it to that line's rule. Returns 0
// when there is no box or no page.
int refresh_rule_writer(int mode) {
    (void)mode;
    if (!logic_dlg || !cpg) return 0;
    if (svc_rows && cursor_row > 0 && !person_view) {
        select_row(cursor_row);
        service_rec *l = cur_row ? (service_rec *)find_obj(OBJ_LINE, cur_row->id) : nullptr;
        int type = logic_rule_type;
        // Ids are looked up among the lines, so a row that is some other kind of record must not
        // match by its number alone; the pointers are compared for that.
        if (l && (obj_rec *)l == cur_row && type != RT_COVERAGE && type != RT_CANCOVER &&
            type != RT_SEQUENCE) {
            // Which slot counts depends on the type shown. For a line with a valid sbru of 12 and
            // a valid slru of 30, RT_STAFFING_LEVEL gives 30 and types such as RT_STAFFBY give 12;
            // RT_WHOS_ON looks at owru alone.
            int id = 0;
            if (type == RT_WHOS_ON)
                id = l->owru;
            else if (type != RT_STAFFING_LEVEL && slot_rule(l->sbru, RT_STAFFBY))
                id = l->sbru;
            else if (slot_rule(l->slru, RT_STAFFING_LEVEL))
                id = l->slru;
            rule_rec *r = id ? find_rule(id) : nullptr;
            // A line with no rule, or with the one already current, leaves the selection alone.
            if (r && r != cur_rule) {
                set_type(r->kind_field);
                select_rule(r->id, 1, 1);
            }
        }
    }
    if (writer_results && cursor_col > 0) refresh_logic_dialog(0);
    return 1;
}

// Goes through the button's own command, so key and click do the same; without a box nothing
// happens.
void toggle_show_all_rules() {
    if (logic_dlg) send_dlg_command(logic_dlg, RW_SHOW_ALL, BUTTON_CLICKED);
}

// Picks the type that suits the page on show, unless a caller is opening the box with a type of
// its own. set_type then drops a current rule of another type.
int rule_writer_mode() {
    if (writer_by_caller) return logic_rule_type;
    int type;
    if (clinic_page)
        type = RT_CANCEL_CLINICS;
    else if (person_view)
        type = RT_TARGET;
    else if ((call_page || shift_page) && logic_rule_type == RT_COVERAGE)
        type = RT_COVERAGE;
    else
        type = RT_STAFFBY;
    set_type(type);
    return type;
}

void reset_sequence_caches() {
    reset_rule_caches();
    // The target results a person keeps are the tallies'; their cache is
    // rebuilt when the tallies next count (the generation moved).
    assign_change_count++;
}

// With flag set, the redraw happens for target and max-away rules only; with 0 the type is not
// asked. Either way it is for the person view.
void refresh_request_rows_rule(int flag) {
    if (flag && logic_rule_type != RT_TARGET && logic_rule_type != RT_MAX_AWAY) return;
    if (person_view) redraw_all_cells();
}

// ============================================================================
// Results
// ============================================================================

void show_rule_results(obj_rec *record, int removed) {
    // After a deletion no rule may be current, so the box's type stands in for the rule's. removed
    // is the deleted rule's id, or 0 when a rule was merely edited.
    int type = cur_rule ? cur_rule->kind_field : logic_rule_type;
    switch (type) {
    case RT_CANCEL_CLINICS:
        if (clinic_page) redraw_all_cells();
        return;
    case RT_COVERAGE:
        redraw_all_cells();
        return;
    case RT_ADDON:
        if (logic_addon_mode) rebuild_links_later(1000);
        return;
    case RT_SEQUENCE:
        if (seq_rule_in_use() && main_hwnd) timer_start(TIMER_REPAINT_ALL, 500);
        return;
    case RT_WHOS_ON:
        if (removed > 0) {
            // Lines that named the deleted rule are set back to 0, so that none keeps an id with
            // no rule behind it.
            for (obj_rec *o = line_list; o; o = o->next)
                if (((service_rec *)o)->owru == removed) ((service_rec *)o)->owru = 0;
        }
        redraw_all_cells();
        return;
    case RT_TARGET:
        reset_sequence_caches();
        refresh_request_rows_rule(0);
        return;
    case RT_STAFFING_LEVEL:
        redraw_header();
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_LEVEL_BAND, 3);
        return;
    case RT_STAFFBY:
    case RT_CANCOVER:
        reset_rule_caches();
        redraw_all_cells();
        return;
    case RT_RECIPIENTS:
        if (removed > 0) forget_rule_refs(removed);
        return;
    default:
        (void)record;
        redraw_all_cells();
        return;
    }
}

// ============================================================================
// Commands
// ============================================================================

// Renames the current rule from the rule combo's text.
static void take_typed_name(win_rec *w) {
    // Both the loss of focus and the closing of the list call this, so the flag is cleared at once
    // and the second call finds nothing to do. An empty text or an unchanged name leaves the rule
    // as it is; a long name is cut to NAME_SIZE.
    if (!name_typed || !cur_rule) return;
    name_typed = 0;
    char text[NAME_SIZE] = "";
    get_dlg_item_text(w, RW_RULE, text, sizeof text);
    if (!text[0] || strcmp(text, cur_rule->name) == 0) return;
    snprintf(cur_rule->name, NAME_SIZE, "%s", text);
    mark_modified();
    filling = 1;
    fill_rule_combo(w);
    filling = 0;
}

static void delete_current(win_rec *w) {
    if (!cur_rule) return;
    // The words around the name take 15 characters, so the longest name and the closing zero fit.
    char q[NAME_SIZE + 40];
    snprintf(q, sizeof q, "Delete rule \"%s\"?", cur_rule->name);
    if (ask_yes_no_cancel(q, nullptr, 0) != 1) return;
    // Copied before the deletion, since the record must not be read afterwards; the id then lets
    // show_rule_results clear references to the rule.
    int id = cur_rule->id, type = cur_rule->kind_field;
    writer_delete_rule(cur_rule);
    show_rule_results(nullptr, id);
    if (type == RT_RECIPIENTS || svc_rows) refresh_all_views();
    if (w) refresh_logic_dialog(1);
}

static void kind_chosen(win_rec *w) {
    win_rec *c = get_item(w, RW_KIND);
    int sel = list_get_sel(c);
    if (sel < 0) return;
    int chosen = (int)list_get_data(c, sel);
    // The last two entries are modes of the list and not conditions, so they stop before
    // select_kind_at_mouse and leave the node alone. Choosing a real kind turns both modes off.
    writer_apply_mode = chosen == KIND_APPLY_TO;
    writer_results = chosen == KIND_RESULTS;
    if (writer_apply_mode || writer_results) {
        refresh_logic_dialog(0);
        return;
    }
    select_kind_at_mouse(chosen);
    refresh_logic_dialog(0);
}

// Runs a button's command, also without an open box, as select_rule may need. Cases that break end
// in a full refresh; those that return have refreshed the box themselves or changed nothing.
void writer_command(int id) {
    win_rec *w = logic_dlg;
    int big = mods_big();
    switch (id) {
    case RW_NEW:
        writer_make_rule(1);
        break;
    case RW_DELETE:
        delete_current(w);
        return;
    case RW_SHOW_ALL:
        logic_show_all = !logic_show_all;
        break;
    case RW_PUBLISH:
        if (cur_rule) {
            // A click turns publishing off from any value. From 0 it goes to 1, or to 2 with Ctrl
            // or Shift held.
            int top = (key_state(VKEY_CONTROL) & 0x8000) || (key_state(VKEY_SHIFT) & 0x8000) ? 2 : 1;
            cur_rule->publish = (uint8_t)(cur_rule->publish ? 0 : top);
            mark_modified();
        }
        break;
    case RW_SELECT_ALL:
    case RW_DESELECT_ALL:
        if (w) select_every(w, id == RW_SELECT_ALL);
        return;
    case RW_REMOVE: {
        // With Ctrl the removal runs to the end of the rule, so it asks first; a refusal leaves
        // the rule untouched.
        int to_end = (key_state(VKEY_CONTROL) & 0x8000) != 0;
        if (to_end && !ask_yes_no("Remove the selected condition and everything to the right of it?")) return;
        writer_remove_cond(to_end);
        show_rule_results(nullptr, 0);
        break;
    }
    case RW_VALUE_DOWN:
    case RW_VALUE_UP:
    case RW_SPAN_UP:
    case RW_SPAN_DOWN:
        if (!writer_step(id, big)) return;
        // Stepping a sequence rule starts the repaint timer with 1000 where show_rule_results uses
        // 500, so it does not go through that function.
        if (cur_rule && cur_rule->kind_field == RT_SEQUENCE) {
            if (seq_rule_in_use() && main_hwnd) timer_start(TIMER_REPAINT_ALL, 1000);
        } else {
            show_rule_results(nullptr, 0);
        }
        break;
    case RW_ALL_SHIFTS:
        toggle_any_line_rule();
        break;
    case RW_RESULTS:
        // Results and "Apply to ..." both take over the list, so switching one on or off clears
        // the other.
        writer_results = !writer_results;
        writer_apply_mode = 0;
        break;
    case RW_APPLY:
    case RW_APPLY2:
        writer_apply_mode = !writer_apply_mode;
        writer_results = 0;
        break;
    default:
        if (id >= RW_ADD && id <= RW_OP_NOT) {
            // The operator buttons and the operator codes run in the same order: the button two
            // ids after RW_OP_OPEN gives OP_OPEN + 2. RW_ADD asks for an empty node.
            writer_operator(id == RW_ADD ? OP_NOP : OP_OPEN + (id - RW_OP_OPEN));
            // A new empty condition takes the kind the combo already shows, so its choices can be
            // clicked straight away.
            if (cur_cond && cur_cond->kind == OP_NOP) select_kind_at_mouse(writer_sel_chosen);
            break;
        }
        return;
    }
    if (w) refresh_logic_dialog(1);
}

// ============================================================================
// The box procedure
// ============================================================================

// The box's own layout: rows of small buttons beside the combos, the
// picture across the box and the list below it taking what is left, so
// that both stretch as the box is sized.
enum { LAY_MARGIN = 6, LAY_GAP = 4, LAY_BUTTON = 28, LAY_ROW = 24, LAY_PICTURE = 72 };
// The least width comes to 12 * 32 + 12 = 396. That leaves 384 inside the margins, enough for the
// twelve node buttons, which take 12 * 28 + 11 * 4 = 380.
enum { BOX_DEFAULT_W = 460, BOX_DEFAULT_H = 400, BOX_LEAST_W = 12 * (LAY_BUTTON + LAY_GAP) + 2 * LAY_MARGIN };

// Moves a control; returns its right and bottom edge as it took the place
// (a control keeps its least size, which may be more than asked).
static point_rec place(win_rec *w, int id, int x, int y, int width, int height) {
    point_rec end{x, y};
    win_rec *c = get_item(w, id);
    if (!c) return end;
    move_window(c, x, y, width, height, 1);
    rect_rec got;
    // The size is read back, and the callers go on from the real edges and not from the size they
    // asked for.
    if (!get_window_rect(c, &got)) return end;
    end.x = x + (got.right - got.left);
    end.y = y + (got.bottom - got.top);
    return end;
}

// A row of buttons from x on; returns the row's right edge and raises *bottom.
static int button_row(win_rec *w, const int *ids, int n, int x, int y, int *bottom) {
    for (int i = 0; i < n; i++) {
        point_rec end = place(w, ids[i], x, y, LAY_BUTTON, LAY_ROW);
        x = end.x + LAY_GAP;
        if (end.y > *bottom) *bottom = end.y;
    }
    // The gap after the last button is taken off again: three buttons from x = 6 stand at 6, 38
    // and 70, and the row ends at 98.
    return x - LAY_GAP;
}

static void layout_box(win_rec *w) {
    rect_rec cr;
    if (!get_client_rect(w, &cr)) return;
    int width = cr.right - cr.left, height = cr.bottom - cr.top;
    // A narrower box is laid out as if it had the least width, and its right part is cut off.
    if (width < BOX_LEAST_W) width = BOX_LEAST_W;
    int x = LAY_MARGIN, y = LAY_MARGIN, inner = width - 2 * LAY_MARGIN, right = x + inner;
    static const int rule_buttons[] = {RW_NEW, RW_DELETE, RW_SHOW_ALL, RW_PUBLISH};
    static const int kind_buttons[] = {RW_SELECT_ALL, RW_DESELECT_ALL, RW_RESULTS,
                                       RW_APPLY,      RW_APPLY2,       RW_ALL_SHIFTS};
    static const int node_buttons[] = {RW_REMOVE,     RW_ADD,      RW_OP_OPEN, 1437,
                                       1438,          1439,        1440,       RW_OP_NOT,
                                       RW_VALUE_DOWN, RW_VALUE_UP, RW_SPAN_UP, RW_SPAN_DOWN};
    // Each row's buttons are measured where they stand first, then the
    // combos take the room left of them.
    int bottom = y;
    int used = button_row(w, rule_buttons, 4, x, y, &bottom) - x;
    // With a width of 460, inner is 448 and four buttons of the asked size use 124, so each combo
    // gets (448 - 124 - 8) / 2 = 158. The combos start at 6 and 168 and the buttons at 330. Hidden
    // buttons keep their place, as the layout does not look at visibility.
    int combo = (inner - used - 2 * LAY_GAP) / 2;
    place(w, RW_TYPE, x, y, combo, LAY_ROW);
    place(w, RW_RULE, x + combo + LAY_GAP, y, combo, LAY_ROW);
    button_row(w, rule_buttons, 4, right - used, y, &bottom);
    y = (bottom > y + LAY_ROW ? bottom : y + LAY_ROW) + LAY_GAP;
    bottom = y;
    used = button_row(w, kind_buttons, 6, x, y, &bottom) - x;
    place(w, RW_KIND, x, y, inner - used - LAY_GAP, LAY_ROW);
    button_row(w, kind_buttons, 6, right - used, y, &bottom);
    y = (bottom > y + LAY_ROW ? bottom : y + LAY_ROW) + LAY_GAP;
    point_rec pic = place(w, RW_PICTURE, x, y, inner, LAY_PICTURE);
    y = pic.y + LAY_GAP;
    bottom = y;
    button_row(w, node_buttons, 12, x, y, &bottom);
    y = (bottom > y + LAY_ROW ? bottom : y + LAY_ROW) + LAY_GAP;
    // The list takes the rest of the height. With a client height of 400 and controls of the asked
    // sizes, y is 166 here and the list gets 228; it does not go below 40, even if it then runs
    // past the edge.
    int list_h = height - LAY_MARGIN - y;
    place(w, RW_LIST, x, y, inner, list_h > 40 ? list_h : 40);
}

// The size the box had when it was last sized, when it is a sensible one;
// else its own default size. The saved size is the window's, frame and all;
// move_window sizes the client area, so the frame comes off first (else the
// box would grow by its frame each time it opens).
static void restore_size(win_rec *w) {
    int cw = settings.logic_size[0], ch = settings.logic_size[1];
    if (cw < BOX_LEAST_W || ch < 250 || cw > 4000 || ch > 4000) cw = BOX_DEFAULT_W, ch = BOX_DEFAULT_H;
    rect_rec r, cr;
    if (get_window_rect(w, &r) && get_client_rect(w, &cr)) {
        // The frame is the window's size less the client's: a window 476 wide with a client of 460
        // has a frame of 16, so a saved 476 asks for 460 and the window comes out at 476 again.
        int fw = (r.right - r.left) - cr.right, fh = (r.bottom - r.top) - cr.bottom;
        move_window(w, r.left, r.top, cw - fw, ch - fh, 1);
    }
    layout_box(w);
}

// A box with no saved place opens near the main window's top left, where
// its whole width shows.
static void place_near_main(win_rec *w) {
    rect_rec m, r;
    if (!main_hwnd || !get_window_rect(main_hwnd, &m) || !get_window_rect(w, &r)) return;
    rect_rec cr;
    get_client_rect(w, &cr);
    // The client size is passed back unchanged, since move_window sizes the client area; only the
    // place moves.
    move_window(w, m.left + 40, m.top + 80, cr.right, cr.bottom, 0);
}

static intptr_t logic_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Set here because the refresh below runs before the opener has returned, and it does
        // nothing while logic_dlg is null.
        logic_dlg = w;
        restore_size(w);
        if (!place_dialog(w, settings.logic_pos)) place_near_main(w);
        writer_hooks(1);
        refresh_logic_dialog(1);
        return 1;
    case MSG_SIZE: {
        // The template's grid stretches the picture and the list; the size
        // is kept for the next opening.
        rect_rec r;
        if (get_window_rect(w, &r)) {
            settings.logic_size[0] = r.right - r.left;
            settings.logic_size[1] = r.bottom - r.top;
        }
        layout_box(w);
        return 1;
    }
    case MSG_MOVE:
        save_box_pos(w, settings.logic_pos);
        return 1;
    case MSG_CLOSE:
        close_logic_dialog(0);
        return 1;
    case RW_PICK:
        click_entry(w, (int)wparam);
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id == RW_PICTURE) return rule_paint_hook ? rule_paint_hook(di) : 0;
        if (di->ctl_id != RW_LIST) return 0;
        const obj_rec *o = (const obj_rec *)di->item_data;
        // An entry without a record is reported as drawn, with nothing painted.
        if (!o) return 1;
        draw_list_item(di, o->name, o->selected, -1, LI_MODE_PLAIN, LI_CHECK, o);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (filling) return 1;
        switch (id) {
        case RW_LIST:
            if (code == LIST_SELCHANGE) {
                int sel = list_get_sel(get_item(w, RW_LIST));
                // Posted and not handled here: click_entry ends in a refill that resets this very
                // list.
                if (sel >= 0) post_message(w, RW_PICK, (uintptr_t)sel, 0);
            }
            return 1;
        case RW_TYPE:
            if (code == COMBO_SELCHANGE) {
                win_rec *c = get_item(w, RW_TYPE);
                int sel = list_get_sel(c);
                // Choosing the type already shown keeps the current rule.
                if (sel >= 0 && list_get_data(c, sel) != logic_rule_type) {
                    set_type((int)list_get_data(c, sel));
                    logic_show_all = 0;
                    writer_apply_mode = writer_results = 0;
                    // set_type has dropped the old rule; this selects the new type's first rule,
                    // or makes one, and leaves the drawing to the full refresh below.
                    select_rule(0, 0, -2);
                    refresh_logic_dialog(1);
                }
            }
            return 1;
        case RW_RULE:
            if (code == COMBO_EDITCHANGE) {
                name_typed = 1;
            } else if (code == COMBO_KILLFOCUS || code == COMBO_CLOSEUP) {
                take_typed_name(w);
            } else if (code == COMBO_SELCHANGE) {
                win_rec *c = get_item(w, RW_RULE);
                int sel = list_get_sel(c);
                if (sel >= 0) {
                    // A name half typed for the old rule is given up here, so that it cannot be
                    // put on the rule about to be selected.
                    name_typed = 0;
                    select_rule((int)list_get_data(c, sel), 1, 1);
                }
            }
            return 1;
        case RW_KIND:
            if (code == COMBO_SELCHANGE) kind_chosen(w);
            return 1;
        case RW_PICTURE:
            return 1;
        case ID_CANCEL: // Esc, as the box's close control
            close_logic_dialog(0);
            return 1;
        default:
            if (code == BUTTON_CLICKED) writer_command(id);
            return 1;
        }
    }
    }
    return 0;
}

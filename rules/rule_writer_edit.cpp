// The Rule Writer's editing of the current rule. See rule_writer_edit.h.
//
// A rule's chain is edited in place: nodes are linked in and out of the
// singly linked list that hangs off first_cond; a node whose ids outgrow its
// room is replaced by a larger copy at the same place. The rule's last_cond
// always names a node of the chain once the rule has one, so a rule that
// never received a node can be told apart.
//
// Index:
//   - The condition kinds
//   - Rules
//   - Nodes
//   - Choices
//   - Values
//   - Deleting
#include "rules/rule_writer_edit.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "model/text.h"
#include "model/undo.h"
#include "rules/choice_lists.h"
#include "rules/day_after.h"

// ============================================================================
// The condition kinds
// ============================================================================

static const cond_kind_entry block_kinds[] = {
    {"Staff types", CK_SKILL, CK_SKILL},
    {"Rotation", CK_ROTATION, CK_ROTATION},
    {"AM clinic", CK_CLINIC, CK_CLINIC_AM},
    {"PM clinic", CK_CLINIC, CK_CLINIC_PM},
    {"Eve clinic", CK_CLINIC, CK_CLINIC_EVE},
    {"Call / Shift", CK_CALL, CK_CALL},
    {"Staff", CK_STAFF, CK_STAFF},
    {"Spec. request", CK_REQUEST, CK_REQUEST},
    {"Day of week", CK_WEEKDAY, CK_WEEKDAY},
    {"Month", CK_MONTH, CK_MONTH},
    {"Week of month", CK_WEEK_OF_MONTH, CK_WEEK_OF_MONTH},
    {"Every Nth day", CK_NTH_DAY, CK_NTH_DAY},
    {"Every Nth week", CK_NTH_WEEK, CK_NTH_WEEK},
    {"Rotation prereq.", CK_ROTATION, CK_PREREQ},
    {"Time of day", CK_TIME, CK_TIME},
    {"Contact via", CK_CONTACT, CK_CONTACT},
};

// The row order is the kind combo's order, and default_kind_pos names rows by number, so a row
// inserted in the middle moves those defaults. "People on PTO" shares the kind CK_OFF with "Off
// assignment"; the chosen kind tells them apart.
static const cond_kind_entry call_kinds[] = {
    {"Staff types", CK_SKILL, CK_SKILL},
    {"Call / Shift", CK_CALL, CK_CALL},
    {"Staff", CK_STAFF, CK_STAFF},
    {"Day of week", CK_WEEKDAY, CK_WEEKDAY},
    {"Month", CK_MONTH, CK_MONTH},
    {"Week of month", CK_WEEK_OF_MONTH, CK_WEEK_OF_MONTH},
    {"Every Nth day", CK_NTH_DAY, CK_NTH_DAY},
    {"Every Nth week", CK_NTH_WEEK, CK_NTH_WEEK},
    {"Off assignment", CK_OFF, CK_OFF},
    {"Pattern worker #", CK_WORKER, CK_WORKER},
    {"Pattern", CK_PATTERN, CK_PATTERN},
    {"Time of day", CK_TIME, CK_TIME},
    {"Contact via", CK_CONTACT, CK_CONTACT},
    {"People on PTO", CK_OFF, CK_PTO},
    {"Special Day", CK_SPECIAL_DAY, CK_SPECIAL_DAY},
};

// Returns the table and writes its row count through n, which must not be null; positions from n
// upward belong to no condition kind.
const cond_kind_entry *writer_kind_table(int acad, int *n) {
    if (acad) {
        *n = (int)(sizeof block_kinds / sizeof block_kinds[0]);
        return block_kinds;
    }
    *n = (int)(sizeof call_kinds / sizeof call_kinds[0]);
    return call_kinds;
}

// Searches by chosen kind, since several rows can share one kind: the three clinic rows are all
// CK_CLINIC. Gives -1 for a kind this table lacks, such as CK_OFF in a block schedule.
int writer_kind_pos_of(int acad, int chosen) {
    int n;
    const cond_kind_entry *t = writer_kind_table(acad, &n);
    for (int i = 0; i < n; i++)
        if (t[i].chosen == chosen) return i;
    return -1;
}

// The entry at a kind combo position, null for "Apply to ..." and "Results".
static const cond_kind_entry *kind_at(int pos) {
    int n;
    const cond_kind_entry *t = writer_kind_table(acad_sched, &n);
    return pos >= 0 && pos < n ? &t[pos] : nullptr;
}

// ============================================================================
// Rules
// ============================================================================

int writer_rule_position(int type, const rule_rec *r) {
    // Counts only rules of the given type, in rule_list order. With types 1, 3, 1 in the list, the
    // third rule has position 1 among type 1. A rule that is absent or of another type gives -1.
    int pos = 0;
    for (obj_rec *o = rule_list; o; o = o->next) {
        if (o->kind_field != type) continue;
        if (o == r) return pos;
        pos++;
    }
    return -1;
}

// The inverse of writer_rule_position. The countdown in the test runs only when the type matches,
// so rules of other types use up no position.
rule_rec *writer_rule_at(int type, int pos) {
    if (pos < 0) return nullptr;
    for (obj_rec *o = rule_list; o; o = o->next)
        if (o->kind_field == type && pos-- == 0) return (rule_rec *)o;
    return nullptr;
}

int writer_rule_count(int type) {
    int n = 0;
    for (obj_rec *o = rule_list; o; o = o->next) n += o->kind_field == type;
    return n;
}

int one_rule_type(int type) {
    return type == RT_CANCEL_CLINICS || type == RT_AUTOSCHED_ORDER || type == RT_MAX_AWAY;
}

// The number is the count of existing rules of the type plus one, so this must be called before
// the new rule joins rule_list: with two rules there, the new name ends in 3. A type outside the
// table is named as RT_STAFFBY.
void new_rule_name(int type, char *out, int size) {
    if (type < 0 || type >= RULE_TYPES) type = RT_STAFFBY;
    if (one_rule_type(type))
        snprintf(out, (size_t)size, "%s", rule_type_names[type]);
    else
        snprintf(out, (size_t)size, "%s %d", rule_type_names[type], writer_rule_count(type) + 1);
}

// Whether the box offers the type for this schedule: Add-on rules only in
// add-on mode, Cancel clinics and Add-clinic rules only in block schedules.
static int type_offered(int type) {
    if (type < 0 || type >= RULE_TYPES) return 0;
    if (type == RT_ADDON) return logic_addon_mode;
    if (type == RT_CANCEL_CLINICS || type == RT_ADD_CLINIC) return acad_sched;
    return 1;
}

// The numbers are rows of the current kind table, so they mean different kinds in the two
// schedules: 3 is "PM clinic" or "Day of week", 1 is "Rotation" or "Call / Shift", and 0 is "Staff
// types" in both.
int default_kind_pos(int type) {
    switch (type) {
    case RT_COVERAGE:
        return 3;
    case RT_TARGET:
    case RT_SEQUENCE:
    case RT_STAFFING_LEVEL:
    case RT_AUTOSCHED_ORDER:
    case RT_MAX_AWAY:
    case RT_WHOS_ON:
        return 1;
    default:
        return 0;
    }
}

// Sets the kind combo's entry and the selected kinds from it.
static void take_kind_pos(int pos) {
    // The position is stored even for the rows past the table; there the selected kinds keep their
    // previous values.
    writer_kind_pos = pos;
    if (const cond_kind_entry *e = kind_at(pos)) {
        writer_sel_kind = e->kind;
        writer_sel_chosen = e->chosen;
    }
}

// An On who's-on rule that no line's OWRU slot names, or null.
static rule_rec *unused_whos_on_rule() {
    for (obj_rec *o = rule_list; o; o = o->next) {
        if (o->kind_field != RT_WHOS_ON) continue;
        int used = 0;
        for (obj_rec *l = line_list; l && !used; l = l->next) used = ((service_rec *)l)->owru == o->id;
        if (!used) return (rule_rec *)o;
    }
    return nullptr;
}

// Set while the box makes the first rule of a type only because it opened
// on a type without one: an empty rule the user has not touched is no
// change to the schedule (opening the box never asks for the file's lock).
static unsigned char making_unasked;

rule_rec *writer_make_rule(int by_button) {
    // When the box needs a rule without the user pressing New, an On who's-on rule that no line
    // uses is taken up again instead of adding another empty one.
    if (!by_button && logic_rule_type == RT_WHOS_ON && !logic_addon_mode) {
        if (rule_rec *r = unused_whos_on_rule()) {
            cur_rule = r;
            cur_cond = r->last_cond;
            logic_rule_id = r->id;
            return r;
        }
    }
    // Kept because the next lines may change the type, and the kind combo is left alone when
    // add-on mode was already on the Add-on type.
    int old_type = logic_rule_type;
    if (logic_addon_mode) logic_rule_type = RT_ADDON;
    // Runs after the add-on switch, so RT_ADDON passes here in add-on mode and falls back to
    // RT_STAFFBY outside it.
    if (!type_offered(logic_rule_type)) logic_rule_type = RT_STAFFBY;
    char name[NAME_SIZE];
    new_rule_name(logic_rule_type, name, sizeof name);
    // new_obj leaves the record it made in found_obj, which is read at once, before another call
    // can change it.
    if (!new_obj(OBJ_RULE, name)) return nullptr;
    rule_rec *r = (rule_rec *)found_obj;
    r->kind_field = logic_rule_type;
    cur_rule = r;
    // The old selection belongs to another rule's chain; cleared, it makes writer_operator start
    // the new rule's own chain with a placeholder.
    cur_cond = nullptr;
    if (!(logic_addon_mode && old_type == logic_rule_type)) take_kind_pos(default_kind_pos(logic_rule_type));
    // Holds for this one writer_operator call and must be reset right after it, or later edits by
    // the user would not mark the schedule modified.
    making_unasked = !by_button;
    writer_operator(OP_NOP);
    making_unasked = 0;
    logic_rule_id = r->id;
    if (by_button) mark_modified();
    return r;
}

// ============================================================================
// Nodes
// ============================================================================

cond_node *cond_before(const cond_node *n) {
    // The chain has no back links, so this walks it from the start. Null means either the first
    // node or a node outside the chain; callers that relink check in_rule first so that null can
    // be read as "first".
    if (!cur_rule || !n) return nullptr;
    for (cond_node *p = cur_rule->first_cond; p; p = p->next)
        if (p->next == n) return p;
    return nullptr;
}

// Links a new node in after the given one, or at the front of the chain when after is null. The
// caller must pass a node of r's own chain.
cond_node *insert_cond_after(rule_rec *r, cond_node *after, int kind, int chosen, int capacity) {
    if (!r) return nullptr;
    cond_node *n = new_cond_node(capacity);
    if (!n) return nullptr;
    n->kind = kind;
    n->chosen_kind = chosen;
    n->listed = 1;
    // Pointing at the link itself lets the front and the middle of the chain share the same two
    // assignments.
    cond_node **at = after ? &after->next : &r->first_cond;
    n->next = *at;
    *at = n;
    // last_cond names the node inserted last, which need not be the tail: a node put in the middle
    // is named here too.
    r->last_cond = n;
    return n;
}

// Whether the node is in the current rule's chain.
static int in_rule(const cond_node *n) {
    for (cond_node *p = cur_rule ? cur_rule->first_cond : nullptr; p; p = p->next)
        if (p == n) return 1;
    return 0;
}

// Puts an operator or a placeholder into the chain and returns the new selection. An operator is
// followed by an empty placeholder, which becomes selected so that the next choice fills it. A
// code out of range, or no current rule, leaves everything as it was.
cond_node *writer_operator(int code) {
    if (!cur_rule || code < OP_NOP || code > OP_NOT) return cur_cond;
    // A selection left over from another rule is dropped before it is read; in_rule compares
    // addresses only and does not look inside the node.
    if (cur_cond && !in_rule(cur_cond)) cur_cond = nullptr;
    cond_node *n;
    // A selected placeholder is turned into the operator in place, so no empty node stays behind
    // in front of it.
    if (cur_cond && cur_cond->kind == OP_NOP) {
        n = cur_cond;
        n->kind = n->chosen_kind = code;
        n->id_count = 0;
        cur_rule->last_cond = n;
    } else {
        // After the selected node; with none selected, at the end.
        cond_node *after = cur_cond;
        // Walks to the tail. For an empty chain after ends up null, and the insertion below goes
        // to the front.
        if (!after)
            for (after = cur_rule->first_cond; after && after->next; after = after->next) {
            }
        n = insert_cond_after(cur_rule, after, code, code, 2);
        if (!n) return cur_cond;
    }
    cur_cond = n;
    // OP_IF brings its parentheses along: after a selected node A the chain becomes A, IF, "(",
    // placeholder, ")". The other operators get just the placeholder. If a node cannot be made,
    // the steps that depend on it are skipped.
    if (code != OP_NOP) {
        cond_node *at = n;
        if (code == OP_IF) at = insert_cond_after(cur_rule, at, OP_OPEN, OP_OPEN, 2);
        cond_node *hole = at ? insert_cond_after(cur_rule, at, OP_NOP, OP_NOP, 2) : nullptr;
        if (hole && code == OP_IF) insert_cond_after(cur_rule, hole, OP_CLOSE, OP_CLOSE, 2);
        // Inserting the closing parenthesis moved last_cond to it, so it is set back to the
        // placeholder to agree with the selection.
        if (hole) {
            cur_cond = hole;
            cur_rule->last_cond = hole;
        }
    }
    if (!making_unasked) mark_modified();
    return cur_cond;
}

// Removes the selected node or, with to_end set, that node and all after it. Returns 0 when
// nothing valid is selected.
int writer_remove_cond(int to_end) {
    if (!cur_rule || !cur_cond || !in_rule(cur_cond)) return 0;
    cond_node *prev = cond_before(cur_cond);
    cond_node **at = prev ? &prev->next : &cur_rule->first_cond;
    cond_node *gone = cur_cond, *next = gone->next;
    if (to_end) {
        *at = nullptr;
        free_cond_chain(gone);
        next = nullptr;
    } else {
        *at = next;
        // Freeing follows the next links, so the node is cut off first; otherwise the rest of the
        // rule would go with it.
        gone->next = nullptr;
        free_cond_chain(gone);
    }
    // The selection falls back to the node before, else to the one after. Both are null when the
    // chain is now empty.
    cur_cond = prev ? prev : next;
    cur_rule->last_cond = cur_cond;
    // A rule is not left without nodes: an emptied chain gets a fresh placeholder, which also
    // gives last_cond a node to name again.
    if (!cur_rule->first_cond) {
        cur_cond = nullptr;
        writer_operator(OP_NOP);
    }
    mark_modified();
    return 1;
}

// Swaps the selected node with its neighbour, the one before for direction 1 and the one after for
// 4. Returns 0 at the end of the chain or for another direction. The selection and last_cond stay
// on their nodes, as only links change.
int move_cond(int direction) {
    cond_node *n = cur_cond;
    if (!cur_rule || !n || !in_rule(n)) return 0;
    if (direction == 1) {
        cond_node *p = cond_before(n);
        if (!p) return 0;
        // Must be looked up before any link changes. For A, B, C with C selected, p is B and pp is
        // A; then B ends the chain, C points to B and A points to C, giving A, C, B.
        cond_node *pp = cond_before(p);
        p->next = n->next;
        n->next = p;
        (pp ? pp->next : cur_rule->first_cond) = n;
    } else if (direction == 4) {
        cond_node *q = n->next;
        if (!q) return 0;
        cond_node *p = cond_before(n);
        n->next = q->next;
        q->next = n;
        (p ? p->next : cur_rule->first_cond) = q;
    } else {
        return 0;
    }
    mark_modified();
    return 1;
}

// ============================================================================
// Choices
// ============================================================================

enum { MAX_NODE_IDS = 512 };

static int single_choice_kind(int chosen) {
    return chosen == CK_NTH_DAY || chosen == CK_NTH_WEEK || chosen == CK_PATTERN || chosen == CK_CONTACT;
}

// Toggles entry i, then stores the whole list again into the selected node, since the node holds
// ids and not single clicks.
int writer_click_choice(obj_rec *const *entries, int n, int i) {
    if (!entries || i < 0 || i >= n || !entries[i]) return 0;
    obj_rec *e = entries[i];
    e->selected = e->selected ? 0 : 1;
    // Switching an entry on clears the others for kinds that take one choice; switching the last
    // one off is allowed and leaves none.
    if (e->selected && single_choice_kind(writer_sel_chosen))
        for (int k = 0; k < n; k++)
            if (k != i && entries[k]) entries[k]->selected = 0;
    writer_store_choices(entries, n);
    return 1;
}

// A copy of the node with room for capacity ids, in its place in the
// current rule; the old node is freed. Returns the copy, null on failure.
static cond_node *replace_cond(cond_node *old, int capacity) {
    cond_node *n = new_cond_node(capacity);
    if (!n) return nullptr;
    // Copies all fields before the ids, next included, so the copy already leads on to the rest of
    // the chain. It also brings over the old capacity, which is why that is set again below.
    memcpy(n, old, offsetof(cond_node, ids));
    n->capacity = capacity;
    // The copy must not share these pointers with the old node, which is about to be freed.
    n->group_bits = nullptr;
    n->group_len = 0;
    n->match = nullptr;
    memcpy(n->ids, old->ids, sizeof(int16_t) * (size_t)(old->id_count < capacity ? old->id_count : capacity));
    cond_node *p = cond_before(old);
    (p ? p->next : cur_rule->first_cond) = n;
    // The nodes after the old one now belong to the copy, so the link is cut before the old node
    // is freed.
    old->next = nullptr;
    free_cond_chain(old);
    cur_rule->last_cond = n;
    return n;
}

// Writes the selected entries into the current node as ids. A placeholder becomes a condition, and
// a condition with nothing selected becomes a placeholder again, except in apply mode. The node
// may be replaced on the way, so callers must use the returned pointer or cur_cond and not one
// they kept.
cond_node *writer_store_choices(obj_rec *const *entries, int n) {
    cond_node *c = cur_cond;
    if (!cur_rule || !c || !in_rule(c)) return nullptr;
    int chosen = 0;
    for (int i = 0; i < n; i++) chosen += entries[i] && entries[i]->selected;
    if (chosen == 0 && !writer_apply_mode) {
        c->kind = c->chosen_kind = OP_NOP;
        c->id_count = 0;
        mark_modified();
        return c;
    }
    // The shorter side is stored: listed 1 means the ids are the chosen entries, 0 that they are
    // the ones left out. With 3 of 10 chosen, 3 ids are listed; with 7 of 10, the 3 unchosen ids
    // are kept. All chosen gives no ids with listed 0.
    int want = chosen * 2 < n ? 1 : 0;
    int count = want ? chosen : n - chosen;
    if (count > MAX_NODE_IDS) count = MAX_NODE_IDS;
    if (c->kind == OP_NOP) {
        // A placeholder takes the kind the combo shows.
        c->kind = writer_sel_kind;
        c->chosen_kind = writer_sel_chosen;
        c->weekday = 0;
        if (c->kind == CK_CLINIC) c->day_span = c->chosen_kind == CK_CLINIC_PM ? 1 : 2;
        // A call condition new to a Sequence rule starts with an offset of at least 2; writer_step
        // can still lower it afterwards.
        if (c->chosen_kind == CK_CALL && cur_rule->kind_field == RT_SEQUENCE && c->offset < 2) c->offset = 2;
    }
    if (count > c->capacity) {
        // The spare room lets the next few clicks add ids without replacing the node again.
        c = replace_cond(c, count + COND_SPARE_IDS);
        if (!c) return nullptr;
        // The old node has been freed, so the selection has to move to the copy at once.
        cur_cond = c;
    }
    c->listed = want;
    int k = 0;
    for (int i = 0; i < n && k < count; i++)
        if (entries[i] && (entries[i]->selected != 0) == (want != 0)) c->ids[k++] = (int16_t)entries[i]->id;
    // Takes the number really written, since null entries are counted among the unchosen but have
    // no id to store.
    c->id_count = k;
    mark_modified();
    return c;
}

// ============================================================================
// Values
// ============================================================================

// The kinds that name what a person works on a day: they take a day offset
// and a span.
static int day_kind(int kind) {
    return kind == CK_CALL || kind == CK_CLINIC || kind == CK_ROTATION || kind == CK_REQUEST;
}

// Whether the value buttons act on the node. For some kinds this depends on the rule too: a staff
// node takes a value only in a Staffing level rule.
int node_takes_value(const cond_node *n) {
    if (!n || !cur_rule) return 0;
    if (day_kind(n->kind)) return 1;
    switch (n->kind) {
    case CK_OFF:
    case CK_NTH_WEEK:
    case CK_NTH_DAY:
    case CK_TIME:
        return 1;
    case CK_STAFF:
        return cur_rule->kind_field == RT_STAFFING_LEVEL;
    case CK_SKILL:
        // Decided by the rule's name, in upper or lower case, so renaming a rule can switch the
        // value on or off for its staff type nodes.
        return strncasecmp(cur_rule->name, "Vac", 3) == 0;
    default:
        return 0;
    }
}

int node_takes_span(const cond_node *n) {
    if (!n || !cur_rule) return 0;
    if (day_kind(n->kind)) return 1;
    return n->kind == CK_OFF && cur_rule->kind_field != RT_TARGET && cur_rule->kind_field != RT_MAX_AWAY;
}

// The rule types whose value counts something and so stays at 0 or more.
static int counting_type(int type) {
    return type == RT_TARGET || type == RT_SEQUENCE || type == RT_STAFFING_LEVEL || type == RT_MAX_AWAY;
}

void clamp_seq_value() {
    if (!cur_cond) return;
    if (cur_cond->offset < 0) cur_cond->offset = 0;
    if (cur_cond->offset > 40) cur_cond->offset = 40;
}

int seq_rule_in_use() {
    if (!cur_rule) return 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (((staff_rec *)o)->seqr == cur_rule->id) return 1;
    return 0;
}

// One press of a value or span button; big makes the step 10 instead of 1. Returns 0, without
// marking the schedule modified, when nothing changes.
int writer_step(int button, int big) {
    cond_node *n = cur_cond;
    if (!cur_rule || !n || !node_takes_value(n)) return 0;
    int up = button == 1162 || button == 1164;
    if (big && n->chosen_kind == CK_CALL) {
        // For a call node a big step turns through eight weekday settings, 0 to 7, whichever
        // button pair is used. Adding 7 modulo 8 steps back by one: 0 goes to 7 and 3 to 2. A
        // negative setting counts as 0.
        n->weekday = ((n->weekday < 0 ? 0 : n->weekday) + (up ? 1 : 7)) % 8;
        mark_modified();
        return 1;
    }
    int step = big ? 10 : 1, type = cur_rule->kind_field;
    if (button == 1161 || button == 1162) {
        int v = n->offset + (up ? step : -step);
        if (!up && counting_type(type) && n->offset <= 0) return 0;
        if (up && (n->chosen_kind == CK_NTH_WEEK || n->chosen_kind == CK_NTH_DAY)) {
            // Stepping up stops at the node's cycle: with a cycle of 14 and a value of 10, a big
            // step gives 20 and is cut to 14.
            int cycle = first_choice(n, n->chosen_kind == CK_NTH_DAY ? 27 : 3);
            if (cycle > 0 && v > cycle) v = cycle;
        }
        // A big step down from 4 gives -6 and is stored as 0. Rule types that do not count may go
        // below 0.
        if (counting_type(type) && v < 0) v = 0;
        if (type == RT_SEQUENCE && v > 40) v = 40;
        if (v == n->offset) return 0;
        n->offset = v;
    } else if (button == 1164 || button == 1165) {
        // Some nodes take a value but no span, such as "Every Nth week", so the span needs its own
        // test.
        if (!node_takes_span(n)) return 0;
        int s = n->day_span + (up ? step : -step);
        if (s < 0) s = 0;
        if (s == n->day_span) return 0;
        n->day_span = s;
    } else {
        return 0;
    }
    mark_modified();
    return 1;
}

// Sets a value directly and returns what was stored: 55 becomes 40 in a Sequence rule. Negative
// input becomes 0 for every rule type, unlike in writer_step.
int writer_set_value(int value) {
    if (!cur_cond) return 0;
    if (value < 0) value = 0;
    cur_cond->offset = value;
    if (cur_rule && cur_rule->kind_field == RT_SEQUENCE) clamp_seq_value();
    mark_modified();
    return cur_cond->offset;
}

// ============================================================================
// Deleting
// ============================================================================

static void clear_slot(int16_t *slot, int id) {
    if (*slot == id) *slot = 0;
}

int (*note_recipients_forget)(int rule_id);

// Clears the rule's id from the lines, people, patterns and Add-on entries that hold it, so that
// no slot still names a deleted rule. Ids of 0 or less are refused because 0 marks an empty slot.
void forget_rule_refs(int id) {
    if (id <= 0) return;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        for (int16_t *slot : {&l->sbru, &l->cvru, &l->owru, &l->ccov, &l->slru, &l->paru, &l->ciru})
            clear_slot(slot, id);
    }
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        clear_slot(&s->tgtr, id);
        clear_slot(&s->seqr, id);
    }
    for (obj_rec *o = pattern_list; o; o = o->next) {
        pattern_rec *p = (pattern_rec *)o;
        for (int i = 0; i < PATTERN_MAX_LEN; i++) {
            clear_slot(&p->order[i], id);
            clear_slot(&p->rule_slots[i], id);
        }
    }
    forget_addon_rule(id);
    // An optional hook, null until someone sets it, so it is tested before the call.
    if (note_recipients_forget) note_recipients_forget(id);
}

int writer_delete_rule(rule_rec *r) {
    if (!r) return 0;
    // Read first, because the record can no longer be used after delete_obj, while both values are
    // still needed below.
    int id = r->id, type = r->kind_field;
    forget_rule_refs(id);
    // The current pointers are dropped before the record goes, so they cannot point into a deleted
    // rule.
    if (r == cur_rule) {
        cur_rule = nullptr;
        cur_cond = nullptr;
    }
    if (!delete_obj(OBJ_RULE, id)) return 0;
    if (logic_rule_id == id) logic_rule_id = 0;
    mark_modified();
    // The first remaining rule of the same type becomes current, even if the deleted rule was not
    // the current one.
    if (rule_rec *first = writer_rule_at(type, 0)) {
        cur_rule = first;
        cur_cond = first->last_cond ? first->last_cond : first->first_cond;
        logic_rule_id = first->id;
    }
    return 1;
}

// ============================================================================
// Copies
// ============================================================================

void copy_rule_name(const char *name, char *out, int size) {
    // A null name is treated as empty. A name that already starts with "Copy of" is kept
    // unchanged, so copying a copy does not pile up prefixes; snprintf cuts a long result to fit
    // out.
    if (!name) name = "";
    if (strncasecmp(name, "Copy of", 7) == 0)
        snprintf(out, (size_t)size, "%s", name);
    else
        snprintf(out, (size_t)size, "Copy of %s", name);
}

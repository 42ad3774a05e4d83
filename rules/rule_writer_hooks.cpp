// The Rule Writer's picture hooks. See rule_writer_hooks.h.
//
// The hooks see every mouse and key event of the program while the box is
// open. The mouse hook takes only what reaches the picture (and, while a
// node is dragged, every move and the release, wherever the mouse is); the
// key hook only acts while the box is the active window and its rule-name
// field is not being typed in, so the rest of the program keeps its keys.
//
// Index:
//   - Hit tests and selection
//   - Dragging
//   - Keys
//   - The mouse hook
//   - The right-button menu
//   - Copies and note texts
#include "rules/rule_writer_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "model/term.h"
#include "model/text.h"
#include "model/tmp_file.h"
#include "model/undo.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "rules/choice_lists.h"
#include "rules/rule_writer.h"
#include "rules/rule_writer_edit.h"
#include "schedfile/reader.h"
#include "schedfile/rule_file.h"
#include "schedfile/tags.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "model/shell_hooks.h"
#include "model/change_hooks.h"

rule_hit_rec rule_pic_hit;
int (*rule_paint_hook)(const draw_item_rec *di);
int (*rule_hit_hook)(const point_rec *p);

uint8_t writer_dragging, writer_typing;

static hook_rec *mouse_hook, *key_hook;
static cond_node *pressed_node; // the node the press landed on
static int last_insert_x;
static uint8_t moved;
static char digits[8];         // the digits typed into the value
static cond_node *digits_node; // the node they belong to

static win_rec *picture() {
    return logic_dlg ? get_item(logic_dlg, RW_PICTURE) : nullptr;
}

static void repaint_picture() {
    if (win_rec *p = picture()) invalidate_rect(p, nullptr, 0);
}

// ============================================================================
// Hit tests and selection
// ============================================================================

// The picture's hit test at a point of its client area, cur_cond left as
// it was. Returns the node hit, null for none.
static cond_node *node_at(point_rec p) {
    if (!rule_hit_hook) return nullptr;
    cond_node *keep = cur_cond;
    rule_hit_hook(&p);
    cur_cond = keep;
    return rule_pic_hit.node;
}

void select_kind_at_mouse(int kind) {
    if (!kind) {
        win_rec *pic = picture();
        if (!pic || !rule_hit_hook) return;
        point_rec p = cursor_pos();
        screen_to_client(pic, &p);
        kind = rule_hit_hook(&p);
        if (!kind) return;
    }
    if (kind >= OP_NOP) {
        writer_sel_chosen = kind;
        return;
    }
    int pos = writer_kind_pos_of(acad_sched, kind);
    if (pos < 0) pos = 0; // a kind the schedule does not offer shows the first entry
    writer_kind_pos = pos;
    int n;
    const cond_kind_entry *t = writer_kind_table(acad_sched, &n);
    writer_sel_kind = t[pos].kind;
    writer_sel_chosen = t[pos].chosen;
    writer_apply_mode = writer_results = 0;
    // A node of that kind near the selection (in its run) becomes the selected one.
    if (!cur_rule || !cur_cond || cur_cond->chosen_kind == writer_sel_chosen) return;
    cond_node *found = nullptr, *hole = nullptr;
    for (cond_node *n = cur_cond; n; n = cond_before(n)) {
        if (n != cur_cond && cond_is_operator(n) && n->kind != OP_NOP) break;
        if (n->chosen_kind == writer_sel_chosen && !found) found = n;
        if (n->kind == OP_NOP && !hole) hole = n;
    }
    for (cond_node *n = cur_cond->next; n && !found; n = n->next) {
        if (cond_is_operator(n) && n->kind != OP_NOP) break;
        if (n->chosen_kind == writer_sel_chosen) found = n;
        if (n->kind == OP_NOP && !hole) hole = n;
    }
    if (cur_cond->kind == OP_NOP && !found) return; // the selected placeholder takes the kind
    if (found || hole)
        cur_cond = found ? found : hole;
    else
        writer_operator(OP_NOP);
}

// ============================================================================
// Dragging
// ============================================================================

static int index_of(const cond_node *n) {
    int i = 0;
    for (cond_node *p = cur_rule ? cur_rule->first_cond : nullptr; p; p = p->next, i++)
        if (p == n) return i;
    return -1;
}

void drag_cond(point_rec p) {
    if (!cur_rule || !pressed_node) return;
    cond_node *under = node_at(p);
    if (!under) {
        // Beyond either end the drag means the first or the last place.
        cond_node *first = cur_rule->first_cond, *last = first;
        while (last && last->next) last = last->next;
        if (!first) return;
        under = p.x < first->pic_left ? first : p.x > last->pic_right ? last : nullptr;
        if (!under) return;
        rule_pic_hit.insert_x = under == first ? first->pic_left : last->pic_right;
    }
    if (rule_pic_hit.insert_x == last_insert_x || under == pressed_node) return;
    int target = index_of(under);
    cond_node *keep = cur_cond;
    cur_cond = pressed_node;
    for (int steps = 0; steps < 8 && index_of(pressed_node) != target; steps++)
        if (!move_cond(index_of(pressed_node) > target ? 1 : 4)) break;
    cur_cond = keep;
    last_insert_x = rule_pic_hit.insert_x;
    if (cur_rule->kind_field == RT_CANCEL_CLINICS) redraw_all_cells();
    moved = 1;
    repaint_picture();
}

// ============================================================================
// Keys
// ============================================================================

// The next (dir 1) or previous (-1) node after n that takes a value, null none.
static cond_node *next_value_node(cond_node *n, int dir) {
    for (cond_node *p = dir > 0 ? n->next : cond_before(n); p; p = dir > 0 ? p->next : cond_before(p))
        if (node_takes_value(p)) return p;
    return nullptr;
}

static void value_changed() {
    repaint_picture();
    if (cur_rule && cur_rule->kind_field == RT_SEQUENCE) {
        clamp_seq_value();
        if (seq_rule_in_use() && main_hwnd) timer_start(TIMER_REPAINT_ALL, 500);
    } else if (main_hwnd) {
        timer_start(TIMER_RULE_RESULTS, writer_typing ? 1500 : 1000);
    }
}

int writer_key(int vk, int shift) {
    cond_node *n = cur_cond;
    if (!cur_rule || !n) return 0;
    cond_node *sel = n;
    int value = n->offset, changed = 0;
    if (node_takes_value(n)) {
        if (vk >= '0' && vk <= '9') {
            if (digits_node != n || !writer_typing) digits[0] = 0;
            size_t len = strlen(digits);
            if (len < sizeof digits - 1) {
                digits[len] = (char)vk;
                digits[len + 1] = 0;
            }
            digits_node = n;
            writer_typing = 1;
            value = atoi(digits);
            changed = 1;
        } else if (vk == VKEY_TAB) {
            cond_node *to = next_value_node(n, shift ? -1 : 1);
            if (to) sel = to;
        } else if (vk == VKEY_PRIOR || vk == VKEY_NEXT || vk == VKEY_UP || vk == VKEY_DOWN) {
            value += vk == VKEY_PRIOR ? 10 : vk == VKEY_NEXT ? -10 : vk == VKEY_UP ? 1 : -1;
            changed = 1;
        }
    }
    if (sel == n && !changed) {
        cond_node *last = cur_rule->first_cond;
        while (last && last->next) last = last->next;
        if (vk == VKEY_END)
            sel = last;
        else if (vk == VKEY_HOME)
            sel = cur_rule->first_cond;
        else if (vk == VKEY_LEFT)
            sel = cond_before(n) ? cond_before(n) : n;
        else if (vk == VKEY_RIGHT)
            sel = n->next ? n->next : n;
        else if (vk != VKEY_TAB)
            return 0;
    }
    if (sel != n) {
        cur_cond = sel;
        writer_typing = 0;
        select_kind_at_mouse(sel->chosen_kind);
        refresh_logic_dialog(0);
        repaint_picture();
        return 1;
    }
    if (changed) {
        writer_set_value(value);
        value_changed();
        if (logic_dlg) refresh_logic_dialog(0);
    }
    return 1;
}

// Whether the keyboard hook acts: the box is the active window and its rule
// name is not being typed.
static int keys_for_writer() {
    if (!logic_dlg || get_active_window() != logic_dlg) return 0;
    win_rec *f = get_focus(), *name = get_item(logic_dlg, RW_RULE);
    return !(f && name && is_child_of(name, f));
}

static intptr_t writer_key_hook(int code, uintptr_t key, intptr_t flags) {
    if (code == HOOK_ACTION && !((uint32_t)flags & (1u << 31)) && keys_for_writer()) {
        int shift = (key_state(VKEY_SHIFT) & 0x8000) != 0;
        int vk = (int)key;
        if (vk >= VKEY_NUMPAD0 && vk <= VKEY_NUMPAD0 + 9) vk = '0' + (vk - VKEY_NUMPAD0);
        if (writer_key(vk, shift)) return 1;
    }
    return call_next_key_hook(key_hook, code, key, flags);
}

void writer_typing_ended() {
    writer_typing = 0;
    show_rule_results(nullptr, -1);
}

void writer_repaint_timer() {
    redraw_all_cells();
    writer_typing = 0;
    show_rule_results(nullptr, -1);
}

// ============================================================================
// The mouse hook
// ============================================================================

static void show_menu();

static intptr_t writer_mouse_hook(int code, uintptr_t message, const mouse_hook_rec *info) {
    win_rec *pic = picture();
    if (code != HOOK_ACTION || !pic || (!writer_dragging && info->window != pic))
        return call_next_mouse_hook(mouse_hook, code, message, info);
    point_rec p = info->point;
    screen_to_client(pic, &p);
    switch (message) {
    case MSG_MOUSEMOVE:
        if (writer_dragging) {
            drag_cond(p);
            return 1;
        }
        return call_next_mouse_hook(mouse_hook, code, message, info);
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN:
    case MSG_LBUTTONDBLCLK: {
        moved = 0;
        cond_node *was = cur_cond;
        cond_node *hit = node_at(p);
        if (hit) cur_cond = hit;
        pressed_node = hit;
        last_insert_x = rule_pic_hit.insert_x;
        writer_dragging = message != MSG_RBUTTONDOWN && hit ? (uint8_t)rule_pic_hit.half : 0;
        if (hit && hit != was) {
            writer_typing = 0;
            select_kind_at_mouse(hit->chosen_kind);
        }
        if (logic_dlg) set_focus(logic_dlg);
        refresh_logic_dialog(0);
        repaint_picture();
        if (message == MSG_RBUTTONDOWN) show_menu();
        return 1;
    }
    case MSG_LBUTTONUP:
        if (writer_dragging) {
            writer_dragging = 0;
            repaint_picture();
            if (moved) show_rule_results(nullptr, 0);
        }
        return 1;
    default:
        return 1;
    }
}

void writer_hooks(int on) {
    if (on > 0) {
        if (!mouse_hook) mouse_hook = install_mouse_hook(writer_mouse_hook);
        if (!key_hook) key_hook = install_key_hook(writer_key_hook);
        return;
    }
    if (mouse_hook) remove_hook(mouse_hook);
    if (key_hook) remove_hook(key_hook);
    mouse_hook = key_hook = nullptr;
    writer_dragging = 0;
    writer_typing = 0;
    pressed_node = digits_node = nullptr;
}

// ============================================================================
// The right-button menu
// ============================================================================

// Whether the node, or the node before it, is a "+" followed by another "+":
// the place of a section heading.
static int at_section() {
    cond_node *n = cur_cond;
    for (cond_node *c : {n, cond_before(n)})
        if (c && c->kind == OP_OR && c->next && c->next->kind == OP_OR) return 1;
    return 0;
}

int writer_menu_items(const char **items, int max) {
    int n = 0;
    auto add = [&](const char *t) {
        if (n < max - 1) items[n++] = t;
    };
    add("&Insert condition");
    add("&Delete condition");
    add("");
    if (at_section()) {
        add("Section &title...");
    } else {
        if (cur_cond) add("&Create a copy of this condition");
        if (!logic_addon_mode) add("Create a copy of this &rule");
    }
    if (cur_rule && cur_rule->kind_field == RT_PAGING) {
        add("");
        add("Message text &template");
    }
    items[n] = nullptr;
    return n;
}

// The note text of a node through a prompt: "WHOONSEP2" for a section's
// heading, "PGGTT" for the paging template (its line breaks kept as "|").
static void edit_note_text(cond_node *n, int paging) {
    if (!n) return;
    char text[COND_NOTE_SIZE + 8];
    snprintf(text, sizeof text, "%s", n->note);
    if (paging)
        for (char *c = text; *c; c++)
            if (*c == '|') *c = '\n';
    prompt_dialog(paging ? "PGGTT" : "WHOONSEP2",
                  paging ? "Template text for paging" : "Header text for rule section", text, COND_NOTE_SIZE,
                  paging ? PROMPT_MULTILINE : PROMPT_TEXT);
    if (cancelled) return;
    // Line breaks are stored as "|"; a "\r\n" pair is one break.
    char out[COND_NOTE_SIZE];
    int k = 0;
    for (const char *c = text; *c && k < COND_NOTE_SIZE - 1; c++) {
        if (*c == '\r') continue;
        out[k++] = *c == '\n' ? '|' : *c;
    }
    out[k] = 0;
    int was_empty = !n->note[0];
    snprintf(n->note, COND_NOTE_SIZE, "%s", out);
    mark_modified();
    if (was_empty != !n->note[0]) repaint_picture();
}

int writer_menu_act(int letter) {
    switch (letter) {
    case 'i':
        writer_command(RW_ADD);
        return 1;
    case 'd':
        writer_command(RW_REMOVE);
        return 1;
    case 't':
        if (at_section()) {
            edit_note_text(cur_cond, 0);
        } else {
            edit_note_text(cur_rule ? cur_rule->first_cond : nullptr, 1);
        }
        return 1;
    case 'c':
        if (!writer_copy_cond()) return 0;
        refresh_logic_dialog(0);
        repaint_picture();
        return 1;
    case 'r':
        if (!writer_copy_rule()) return 0;
        refresh_logic_dialog(1);
        return 1;
    default:
        return 0;
    }
}

static void show_menu() {
    const char *items[10];
    writer_menu_items(items, 10);
    int letter = popup_menu(items, nullptr);
    // "Message text &template" and "Section &title..." share their letter.
    if (letter == 't' && cur_rule && cur_rule->kind_field == RT_PAGING && !at_section()) {
        edit_note_text(cur_rule->first_cond, 1);
        return;
    }
    writer_menu_act(letter);
}

// ============================================================================
// Copies and note texts
// ============================================================================

cond_node *writer_copy_cond() {
    if (!cur_rule || !cur_cond || cond_is_operator(cur_cond)) return nullptr;
    cond_node *src = cur_cond, *last = cur_rule->first_cond;
    while (last && last->next) last = last->next;
    cond_node *n =
        insert_cond_after(cur_rule, last, src->kind, src->chosen_kind, src->id_count + COND_SPARE_IDS);
    if (!n) return nullptr;
    n->listed = src->listed;
    n->weekday = src->weekday;
    n->day_span = src->day_span;
    n->offset = src->offset;
    n->id_count = src->id_count;
    memcpy(n->ids, src->ids, sizeof(int16_t) * (size_t)src->id_count);
    cur_cond = n;
    mark_modified();
    return n;
}

int writer_copy_rule() {
    if (!cur_rule || !tmp_fn) return 0;
    rule_rec *src = cur_rule;
    FILE *f = fopen(tmp_fn, "wb");
    if (!f) return 0;
    // The rule alone, as the rule section holds it.
    fputs("SECT=rule\n\n", f);
    obj_rec *saved_list = rule_list, *saved_next = src->next;
    rule_list = src;
    src->next = nullptr;
    sv_logic(f);
    src->next = saved_next;
    rule_list = saved_list;
    fclose(f);
    int id = next_obj_id[OBJ_RULE];
    int32_t unid = nuid;
    obj_rec *last_before = rule_list;
    while (last_before && last_before->next) last_before = last_before->next;
    f = fopen(tmp_fn, "rb");
    if (!f) return 0;
    FILE *saved_fp = sch_fp;
    unsigned char saved_merge = merge_mode;
    sch_fp = f;
    merge_mode = 16;
    load_schedule();
    merge_mode = saved_merge;
    sch_fp = saved_fp;
    fclose(f);
    remove(tmp_fn);
    obj_rec *made = last_before ? last_before->next : rule_list;
    if (!made || made == (obj_rec *)src) return 0;
    // The record read back named itself as the original: it takes the next
    // rule id and unique id instead.
    made->id = id;
    made->unid = unid;
    if (next_obj_id[OBJ_RULE] <= id) next_obj_id[OBJ_RULE] = id + 1;
    if (nuid <= unid) nuid = unid + 1;
    obj_index_rekey(OBJ_RULE, made);
    char name[NAME_SIZE];
    copy_rule_name(src->name, name, sizeof name);
    snprintf(made->name, NAME_SIZE, "%s", name);
    cur_rule = (rule_rec *)made;
    cur_cond = cur_rule->first_cond;
    logic_rule_id = made->id;
    mark_modified();
    return made->id;
}

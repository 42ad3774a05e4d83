// The item lists of the grid's menus and the builders several menus share:
// the Highlight items, the quick notes and the day-flag items.
#include "shell/popup_items.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/note_ops.h"
#include "platform/queue.h"
#include "schedfile/header.h"
#include "shell/commands.h"
#include "shell/day_flags.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/popup_state.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "tally/weight_adj.h"
#include "views/highlight.h"
#include "views/redraw.h"

// Provides the list that the grid's menus are built in, the routines that show it and record a
// choice, and item groups that several menus share. pop_run ties them together: a builder fills a
// pop_list, pop_show displays it, and the act routine reads popup_choice and the letter. The
// shared builders also note item positions in global slots, which highlight_choice,
// quick_note_choice and extra_pay_display_choice compare with the chosen index. Those slots
// describe the latest build only, so a choice must be handled before another menu is built.
int popup_mods_forced = -1;

int popup_keys() {
    return popup_mods_forced >= 0 ? popup_mods_forced : key_modifiers();
}

// A new pop_list is not initialised, so a builder must call this before adding anything.
void pop_clear(pop_list *l) {
    l->n = 0;
    l->items[0] = nullptr;
}

int pop_add(pop_list *l, const char *text, int check) {
    // items has one place more than POP_MAX, so the closing null still fits after the 120th item.
    if (l->n >= POP_MAX) return -1;
    int i = l->n++;
    pop_copy(l->text[i], POP_TEXT, text ? text : "");
    // The item points into the list's own text, so a copied pop_list would still point at the
    // original's texts.
    l->items[i] = l->text[i];
    l->checks[i] = check ? 1 : 0;
    l->items[l->n] = nullptr;
    return i;
}

int pop_addf(pop_list *l, int check, const char *fmt, ...) {
    // Longer text is cut to 159 characters before it reaches the list.
    char buf[POP_TEXT];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return pop_add(l, buf, check);
}

int pop_add_weight_adj(pop_list *l) {
    int before = l->n;
    // add_weight_adj_item writes straight into items and returns the new count, bypassing pop_add;
    // the checks therefore have to be cleared here. Near the end of the list nothing is added. If
    // several entries arrive, the last is taken as the item.
    if (l->n + 2 < POP_MAX) l->n = add_weight_adj_item(l->items, l->n);
    for (int i = before; i < l->n; i++) l->checks[i] = 0;
    return l->n > before ? l->n - 1 : -1;
}

int pop_sep(pop_list *l) {
    return pop_add(l, "", 0);
}

void pop_sep_if(pop_list *l) {
    if (l->n > 0 && l->items[l->n - 1][0]) pop_sep(l);
}

int pop_find(const pop_list *l, const char *prefix) {
    // Compares the raw text, including leading spaces and the & marks, and minds upper and lower
    // case.
    size_t n = strlen(prefix);
    for (int i = 0; i < l->n; i++)
        if (strncmp(l->items[i], prefix, n) == 0) return i;
    return -1;
}

int pop_pick(const pop_list *l, int i) {
    if (i < 0 || i >= l->n) {
        // Indices stay below 120, so 255 is free to mean no choice.
        popup_choice = 255;
        popup_letter = 0;
        return 0;
    }
    popup_choice = (unsigned char)i;
    // popup_letter keeps the case found in the text; only the returned letter is made lower case.
    popup_letter = (unsigned char)menu_text_letter(l->items[i]);
    int c = popup_letter;
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

int pop_pick_letter(const pop_list *l, int letter) {
    // Each trial overwrites popup_choice and popup_letter, so the loop must stop at the match, and
    // a failed search ends by resetting both.
    for (int i = 0; i < l->n; i++)
        if (l->items[i][0] && pop_pick(l, i) == letter) return letter;
    return pop_pick(l, -1);
}

int pop_show(pop_list *l) {
    if (l->n == 0) {
        // Without this, pop_run could take the choice of an earlier menu for a new one.
        popup_choice = 255;
        return 0;
    }
    return popup_menu(l->items, l->checks);
}

int pop_run(int (*build)(pop_list *), void (*act)(pop_list *, int)) {
    pop_list *l = new pop_list;
    build(l);
    int letter = pop_show(l);
    // An item without a letter gives 0, so popup_choice is needed to tell it from no choice. The
    // list is freed only after act, which may still read its checks.
    int chosen = letter || popup_choice != 255;
    if (chosen) act(l, letter);
    delete l;
    return chosen;
}

// ---- Highlight items ------------------------------------------------------------

static void reset_highlight_slots() {
    slot_highlight = slot_day_row = slot_day_only = slot_row_only = slot_match = slot_avail = slot_holes =
        slot_not_for = slot_extra = slot_remote = -1;
}

int add_highlight_items(pop_list *l, service_rec *line) {
    pop_list own;
    pop_list *to = l ? l : &own;
    if (!l) pop_clear(&own);
    // Done before the early return too, so positions from an earlier menu cannot match. The slots
    // are int8_t, which is enough for the highest index, 119.
    reset_highlight_slots();
    if (swapped_axes) return to->n;
    slot_highlight = (int8_t)pop_add(to, "Highlight:", 0);
    if (!calendar_view) {
        // The checks of these three exclude each other. Two of them share the letter d, so
        // highlight_choice has to look at the slot as well.
        slot_day_row = (int8_t)pop_add(to, "   &day && row", settings.hl_day && settings.hl_row);
        slot_day_only = (int8_t)pop_add(to, "   &day only", settings.hl_day && !settings.hl_row);
        slot_row_only = (int8_t)pop_add(to, "   ro&w only", settings.hl_row && !settings.hl_day);
    }
    slot_match = (int8_t)pop_add(to, "   &matching cells", settings.hl_match);
    if (settings.hl_match && !acad_sched)
        slot_avail = (int8_t)pop_add(to, "     + &available days", settings.hl_avail);
    if (!block_page && !clinic_page) {
        slot_holes = (int8_t)pop_add(to, "   &holes", settings.hl_holes);
        // Checked when the line's hole field is 0. highlight_choice has no case for this item and
        // returns 0, leaving it to its caller.
        if (settings.hl_holes && line)
            slot_not_for = (int8_t)pop_addf(to, !line->hole, "     ... but not for %s", line->name);
    }
    if (!acad_sched) {
        slot_extra = (int8_t)pop_add(to, "   &extra pay / moonlighting", settings.hl_extra);
        slot_remote = (int8_t)pop_add(to, "   &remote / telehealth", settings.hl_remote);
    }
    if (!l) {
        int letter = pop_show(&own);
        if (letter) highlight_choice(letter);
    }
    return to->n;
}

static void repaint_cursor_col() {
    if (cpg) redraw_cells(cursor_col, 0, cursor_col, page_row_count);
}

int highlight_choice(int letter) {
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c < 0) return 0;
    if (letter == 'w' && c == slot_row_only) {
        // With the day highlight on, whether alone or with the row, this switches to the row alone
        // and repaints the column that loses it. Otherwise it just toggles the row. The day-only
        // item below mirrors this.
        if (settings.hl_day) {
            settings.hl_row = 1;
            settings.hl_day = 0;
            repaint_cursor_col();
        } else
            settings.hl_row = !settings.hl_row;
        redraw_row(cursor_row);
        return 1;
    }
    if (letter == 'd' && c == slot_day_only) {
        if (settings.hl_row) {
            settings.hl_row = 0;
            settings.hl_day = 1;
            redraw_row(cursor_row);
        } else
            settings.hl_day = !settings.hl_day;
        repaint_cursor_col();
        return 1;
    }
    if (letter == 'd' && c == slot_day_row) {
        // Turns both off only if both were on. From day on and row off it turns both on, and only
        // the row is redrawn, as the column did not change.
        int both = settings.hl_day && settings.hl_row;
        int row_was = settings.hl_row, day_was = settings.hl_day;
        settings.hl_day = settings.hl_row = both ? 0 : 1;
        if (row_was != settings.hl_row) redraw_row(cursor_row);
        if (day_was != settings.hl_day) repaint_cursor_col();
        return 1;
    }
    if (letter == 'h' && c == slot_holes) {
        settings.hl_holes = !settings.hl_holes;
        redraw_all_cells();
        return 1;
    }
    if (letter == 'e' && c == slot_extra) {
        settings.hl_extra = !settings.hl_extra;
        term_printf("Toggle XP hl:  %d\n", settings.hl_extra);
        redraw_all_cells();
        return 1;
    }
    if (letter == 'r' && c == slot_remote) {
        settings.hl_remote = !settings.hl_remote;
        term_printf("Toggle RMOT hl:  %d\n", settings.hl_remote);
        redraw_all_cells();
        return 1;
    }
    if (letter == 'm' && c == slot_match) {
        // The setting is not changed here; the command is posted to the main window.
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_HILITE, 0);
        return 1;
    }
    if (letter == 'a' && c == slot_avail) {
        settings.hl_avail = !settings.hl_avail;
        refresh_after_highlight();
        return 1;
    }
    return 0;
}

void highlight_popup() {
    add_highlight_items(nullptr, nullptr);
}

// ---- Quick notes ------------------------------------------------------------------

const char *quick_note_text(int slot) {
    // Slots count from 1 but the array from 0. The person view has its own chain, so the same slot
    // can give different text on the two kinds of page.
    if (slot < 1 || slot > DOC_NOTE_DAYS) return nullptr;
    const obj_rec &chain = doc_notes[person_view ? 1 : 0];
    note_rec *n = chain.notes ? chain.notes[slot - 1] : nullptr;
    return n && n->text && n->text[0] ? n->text : nullptr;
}

int add_quick_note_items(pop_list *l, const char *cell_note) {
    int start = l->n;
    quick_match = -1;
    quick_first = -1;
    quick_top = 0;
    quick_paste = -1;
    // Shows at most 20 characters of the copied note, with dots when it is longer.
    if (const char *copied = copied_note_text()) {
        char head[24];
        pop_copy(head, sizeof head, copied);
        head[20] = 0;
        quick_paste = pop_addf(l, 0, "P&aste note: \"%s%s\"", head, strlen(copied) > 20 ? "..." : "");
    }
    for (int slot = DOC_NOTE_DAYS; slot >= 1; slot--) {
        const char *t = quick_note_text(slot);
        if (!t) continue;
        if (quick_first < 0) {
            pop_sep_if(l);
            quick_first = l->n;
            // Numbers count down from the highest used slot: with slots 20 and 18 in use quick_top
            // is 21, and the items are numbered 1 and 3.
            quick_top = slot + 1;
        }
        char head[32];
        pop_copy(head, sizeof head, t);
        head[30] = 0;
        int at = pop_addf(l, cell_note && strcmp(cell_note, t) == 0, "&%d: \"%s%s\"", quick_top - slot, head,
                          strlen(t) > 30 ? "..." : "");
        if (at >= 0 && l->checks[at]) quick_match = at;
    }
    // A single entry gets no closing separator. The returned count includes separators.
    if (l->n - start >= 2) pop_sep(l);
    return l->n - start;
}

int quick_note_choice(int c, int letter) {
    // The digit only shows that the item is a numbered one; the slot comes from the index. Number
    // 10 also has the letter 1, so the letter could not tell them apart.
    if (letter >= '1' && letter <= '9' && quick_note_slot(c) > 0) {
        note_paste(quick_note_slot(c), 1);
        return 1;
    }
    if (c >= 0 && c == quick_paste) {
        note_paste(0, 1);
        return 1;
    }
    return 0;
}

int quick_note_slot(int index) {
    // Item quick_first is the highest slot (quick_top - 1), each later item
    // the next lower used slot; empty slots are passed over.
    if (quick_first < 0 || index < quick_first) return 0;
    // With slots 20 and 18 in use, the second item has k = 1: slot 20 uses that up, 19 is skipped
    // and 18 is returned. An index past the last note runs out of slots and gives 0.
    int k = index - quick_first;
    for (int slot = quick_top - 1; slot >= 1; slot--) {
        if (!quick_note_text(slot)) continue;
        if (k-- == 0) return slot;
    }
    return 0;
}

// ---- Day-flag items ---------------------------------------------------------------

int add_remote_item(pop_list *l, obj_rec *row, int day) {
    slot_remote_flag =
        (int8_t)pop_add(l, "Remote / telehealth\tCtrl+R", set_day_flags(row, day, DF_REMOTE, -1, 0, DF_DAY));
    return l->n;
}

int add_extra_pay_items(pop_list *l, obj_rec *row, int day) {
    // Called with -1, set_day_flags supplies the state for the check. The two display items appear
    // only when it is on; otherwise their slots are not touched here, so they must have been reset
    // before the build.
    int on = set_day_flags(row, day, DF_EXTRA_PAY, -1, 0, DF_DAY);
    slot_extra_pay = (int8_t)pop_add(l, "Extra &pay / moonlight\tCtrl+E", on);
    if (on) {
        slot_no_icon =
            (int8_t)pop_add(l, "    &Don't use $ icon at Kavri - keep it subtle", extra_pay_display == 1);
        slot_no_show = (int8_t)pop_add(l, "    &Don't show extra pay at Kavri - keep it private",
                                       extra_pay_display == 9);
    }
    return l->n;
}

int extra_pay_display_choice(int c) {
    // The test for a negative c matters because an absent item's slot can be -1 as well.
    if (c < 0 || (c != slot_no_icon && c != slot_no_show)) return 0;
    int v = c == slot_no_icon ? 1 : 9;
    // One field holds both options, so they exclude each other: from 9, the icon item gives 1, and
    // choosing it again gives 0.
    extra_pay_display = (unsigned char)(extra_pay_display == v ? 0 : v);
    mark_modified();
    return 1;
}

int add_pto_item(pop_list *l, obj_rec *row, int day) {
    // Only the check is read here; the flag itself is left for the menu's act routine to change.
    slot_pto = (int8_t)pop_add(l, "Vac / PTO credit", set_day_flags(row, day, DF_PTO, -1, 0, DF_DAY));
    return l->n;
}

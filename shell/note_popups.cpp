// The note mark's menu and the split-shift mark's menu.
//
// Each builder notes where it placed its items; several of them share a
// letter ("r" repeats the last edit or removes a quick note, "e" edits the
// note or clears every weekday, "w" and "n" repeat or clear).
#include "shell/note_popups.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/text.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/note_box.h"
#include "panels/note_ops.h"
#include "panels/refresh_boxes.h"
#include "rules/box_refresh.h"
#include "rules/request_entry.h"
#include "rules/split_box.h"
#include "rules/split_shift.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "schedfile/new_year.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "views/redraw.h"

// Builds and carries out two menus, one for a note mark and one for a split-shift mark.
// note_popup_build finds the note, adds the items and records their places in np; note_popup_act
// compares popup_choice with those places, so a build must come first and the items must keep
// their places in between. Another menu can append the first items to its own list and use the
// same act routine. note_box_row may lend the note box to another row meanwhile, and it is reset
// afterwards unless the note is being edited. The split menu works by letters and finds its row
// and day from the cursor again for each action.
obj_rec *note_box_row;
[[maybe_unused]] static const int note_box_row_watched = watch_record(&note_box_row);

// LAST_REPEAT_DAY is an exclusive bound: the loops run while the day index is below 1165, so 1164
// is the last day they can reach.
enum { LAST_REPEAT_DAY = 1165, QUICK_NOTES_MAX = 20 };

// ---- The note menu -------------------------------------------------------------------------

static struct {
    note_rec *note;
    obj_rec *rec; // the record of the repeat and clear groups
    int day;
    // Places of the items in the list, -1 for an item that was not added. note_popup_act turns
    // away negative choices first, so an absent item can never match.
    int repeat_last, edit, del, copy, add_quick, remove_quick;
    int weekly, biweekly, every_4th, month_week;
    int clear_every, clear_other, clear_month;
    int publish, weight;
} np;

// The number of quick notes of the current list.
static int quick_note_count() {
    int n = 0;
    for (int slot = 1; slot <= DOC_NOTE_DAYS; slot++) n += quick_note_text(slot) != nullptr;
    return n;
}

// The record whose later weekdays the repeat and clear groups work on: the
// page on the heading row, the person on one person's page, else the row.
static obj_rec *repeat_record() {
    if (!cpg) return nullptr;
    if (cursor_row == 0) return cpg;
    // When no person is found for the one-person page, control falls through to the cursor row.
    if (person_view)
        if (staff_rec *p = person_view_staff()) return p;
    return cursor_row >= 1 ? cell_obj(0, cursor_row) : nullptr;
}

// The note's place in its day's chain, 0 the first.
static int chain_place(obj_rec *rec, int day, const note_rec *note) {
    int k = 0;
    // A record without notes, or a note not in this chain, also gives 0, which means the first
    // place.
    for (const note_rec *n = rec && rec->notes ? rec->notes[day] : nullptr; n; n = n->next, k++)
        if (n == note) return k;
    return 0;
}

// Counts the later same weekdays: all (t), in the same week of the month
// (w), holding an equal note (e) and both (ew).
static void count_repeats(obj_rec *rec, int day, const note_rec *note, int *t, int *w, int *e, int *ew) {
    *t = *w = *e = *ew = 0;
    int wom = week_of_month(day_of_index(day));
    // The cursor day itself is not counted; the first day looked at is a week later. From day 1150
    // only day 1157 is counted, because 1164 + 7 would pass the limit but 1164 itself is still
    // included, giving two days in all.
    for (int d = day + 7; d < LAST_REPEAT_DAY; d += 7) {
        int same_week = week_of_month(day_of_index(d)) == wom;
        int equal = rec->notes && note_in_list(rec->notes[d], note);
        (*t)++;
        *w += same_week;
        *e += equal;
        *ew += equal && same_week;
    }
}

int note_popup_build(pop_list *l, int append) {
    int start_n = l->n;
    if (!append) pop_clear(l);
    // Filling with -1 sets every byte, which gives each place the value -1 but leaves the two
    // pointers invalid, so they are set to null right after.
    memset(&np, -1, sizeof np);
    np.note = nullptr;
    np.rec = nullptr;
    np.day = cursor_col >= 1 ? column_day_index(cursor_col) : 0;
    if (append) pop_sep_if(l);
    note_rec *note = nullptr;
    // Here the note is taken from the cursor row itself, and the note box is pointed at that row
    // and day before it is refreshed. The own menu alone does this; an appended one leaves the
    // note box as it is.
    if (!append && note_popup_pending == 3 && cursor_row >= 1) {
        obj_rec *row = cell_obj(0, cursor_row);
        if (row && row->notes && np.day >= 1 && np.day <= DAY_LAST_INDEX) {
            note = note_at_day(row, np.day);
            note_box_row = row;
            note_row = row;
            note_day = np.day;
            note_box_refresh(0);
        }
    }
    // Without a note from the row, the note box's own target decides which note the cursor day
    // has.
    if (!note && note_target()) note = cursor_day_note(-1);
    np.note = note;
    add_quick_note_items(l, note ? note->text : nullptr);
    if (!append && draw_note_text(0)) {
        char d[24];
        date_md(day_of_index(np.day), d, '/');
        np.repeat_last = pop_addf(l, 0, "Repeat last edit for all notes from %s forward", d);
    }
    np.edit = pop_add(l, "&Edit note", 0);
    np.del = pop_add(l, "&Delete note", 0);
    pop_sep(l);
    np.copy = pop_add(l, "&Copy note", 0);
    if (note) {
        // A note already among the quick notes can only be removed, another only added. With 20
        // quick notes in the list neither item appears.
        if (quick_match >= 0)
            np.remove_quick = pop_add(l, "&Remove from list of quick notes", 0);
        else if (quick_note_count() < QUICK_NOTES_MAX)
            np.add_quick = pop_add(l, "&Add to list of quick notes", 0);
    }
    // An appended menu ends here. The repeat, clear, publish and weight places stay -1, so
    // note_popup_act cannot mistake the host menu's items for them.
    if (append) return l->n;
    // The own menu needs a note, so the items added above are dropped again and the caller gets an
    // empty list.
    if (!note) {
        pop_clear(l);
        return 0;
    }
    pop_sep(l);
    obj_rec *rec = np.rec = repeat_record();
    if (rec && rec->notes && np.day >= 1 && np.day <= DAY_LAST_INDEX) {
        int t, w, e, ew;
        count_repeats(rec, np.day, note, &t, &w, &e, &ew);
        int jd = day_of_index(np.day), wom = week_of_month(jd);
        const char *wd = weekday_full_names[weekday_plain(jd)];
        int heading = cursor_row == 0;
        // Repeating is offered while some later same weekday still lacks an equal note. With 20
        // such weekdays and 8 equal notes, 8 < 20 and the group appears.
        if (e < t) {
            pop_add(l, heading ? "Repeat meeting from here on:" : "Repeat note from here on", 0);
            np.weekly = pop_add(l, "   &weekly", 0);
            np.biweekly = pop_add(l, "   &biweekly", 0);
            np.every_4th = pop_add(l, "   every &4th week", 0);
            if (ew < w)
                np.month_week = pop_addf(l, 0, "  %d%s %s of the mo&nth", wom, ordinal_suffix(wom), wd);
        }
        // Clearing by weekday needs at least 11 equal notes on a fair share of the days. The
        // division drops the remainder: with 11 notes, 43 days give 3 and pass, 44 give 4 and do
        // not.
        int often = e >= 11 && t / e <= 3;
        if (often || ew == w) {
            pop_add(l, heading ? "Clear meetings from here on for:" : "Clear notes from here on for:", 0);
            if (often) {
                np.clear_every = pop_addf(l, 0, "   &Every %s", wd);
                np.clear_other = pop_addf(l, 0, "   every &other %s", wd);
            }
            // Clearing by week of the month is offered only when each later day in that week of
            // the month holds an equal note.
            if (ew == w)
                np.clear_month = pop_addf(l, 0, "   %d%s %s of the &month", wom, ordinal_suffix(wom), wd);
        }
    }
    pop_sep(l);
    np.publish = pop_add(l, "&Publish note at Kavri", note->publish == 1);
    if (int at = pop_add_weight_adj(l); at >= 0) np.weight = at;
    (void)start_n;
    return l->n;
}

// A copy of the note as a new quick note, in the first free slot.
static void add_quick_note(const note_rec *note) {
    obj_rec &list = doc_notes[person_view ? 1 : 0];
    if (!list.notes) list.notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    if (!list.notes) return;
    for (int slot = 1; slot <= DOC_NOTE_DAYS; slot++) {
        // Slots count from 1 while the array counts from 0. With each slot taken the loop ends and
        // nothing is added or marked as modified.
        if (list.notes[slot - 1]) continue;
        note_rec *q = (note_rec *)local_alloc(sizeof(note_rec));
        if (!q) return;
        *q = *note;
        // The structure copy also copied the pointers. They are cleared so that the new note
        // neither shares the original's text nor drags its chain along; str_set then gives it a
        // text of its own.
        q->text = nullptr;
        q->next = nullptr;
        q->changed = 1;
        str_set(note->text, &q->text);
        list.notes[slot - 1] = q;
        mark_modified();
        return;
    }
}

// Frees a quick note; the later ones move down one slot.
static void remove_quick_note(int slot) {
    obj_rec &list = doc_notes[person_view ? 1 : 0];
    if (!list.notes || slot < 1 || slot > DOC_NOTE_DAYS) return;
    note_rec *q = list.notes[slot - 1];
    if (!q) return;
    // A following note in the same slot takes the place of the removed one, and then no slot
    // moves. Only an emptied slot is closed: with slots 1 to 3 filled, removing 2 brings 3 down to
    // 2.
    list.notes[slot - 1] = q->next;
    q->next = nullptr;
    str_free(&q->text);
    local_free(q);
    if (!list.notes[slot - 1]) {
        for (int s = slot; s < DOC_NOTE_DAYS; s++) list.notes[s - 1] = list.notes[s];
        list.notes[DOC_NOTE_DAYS - 1] = nullptr;
    }
    mark_modified();
}

// Copies the note onto later days of the record: every step-th day index,
// or (step 0) every later same weekday in the same week of the month.
static void repeat_note(obj_rec *rec, const note_rec *note, int day, int step) {
    int wom = week_of_month(day_of_index(day));
    // Starts after the cursor day, which already has the note. Step 14 from day 100 gives 114, 128
    // and so on; step 0 walks by 7 and skips days in other weeks of the month.
    for (int d = day + (step ? step : 7); d < LAST_REPEAT_DAY; d += step ? step : 7) {
        if (!step && week_of_month(day_of_index(d)) != wom) continue;
        note_set(rec, nullptr, note->publish, note->kept, d, note->color, note->span, note->recipient,
                 note->start, note->end, note->text, note->options[0], note->options[1]);
    }
}

// Deletes, from the cursor day on, the note at the same place of each
// day's chain: every step-th day index, or (step 0) the same weekday in the
// same week of the month. Returns the count.
static int clear_notes(obj_rec *rec, int day, int place, int step) {
    int wom = week_of_month(day_of_index(day)), n = 0;
    // Unlike repeat_note this starts on the cursor day, so the chosen note goes too. The array is
    // tested again before each day because note_unlink is handed it on every removal.
    for (int d = day; d < LAST_REPEAT_DAY && rec->notes; d += step ? step : 7) {
        if (!step && week_of_month(day_of_index(d)) != wom) continue;
        note_rec *at = rec->notes[d];
        // A chain shorter than place leaves at null, and that day is passed over.
        for (int k = 0; k < place && at; k++) at = at->next;
        if (at) n += note_unlink(rec->notes, d, at);
    }
    if (n) mark_modified();
    return n;
}

static void repaint_after_group() {
    if (calendar_view)
        redraw_all_cells();
    else
        redraw_row(cursor_row);
}

int note_popup_act(pop_list *l, int letter) {
    // 255 stands for no choice and becomes -1, which the next line turns away together with places
    // beyond the list.
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c < 0 || c >= l->n) return 0;
    note_rec *note = np.note;
    obj_rec *rec = np.rec;
    int taken = 1;
    if (quick_note_choice(c, letter)) {
        // pasted
    } else if (note && c == np.add_quick) {
        add_quick_note(note);
    } else if (c == np.copy) {
        if (note) {
            text_to_clipboard(note->text ? note->text : "");
            note_copy_remember(note);
        }
    } else if (c == np.del) {
        note_delete(note_box_row);
    } else if (c == np.edit) {
        open_note_box();
    } else if (note && c == np.publish) {
        note->publish = note->publish == 1 ? 0 : 1;
        note->changed = 1;
        mark_modified();
        redraw_cursor_cell();
        note_box_refresh(0);
    } else if (c == np.weight) {
        edit_weight_adj_note();
    } else if (c == np.repeat_last) {
        draw_note_text(1);
        full_redraw();
    } else if (c == np.remove_quick) {
        remove_quick_note(quick_note_slot(quick_match));
    } else if (note && rec &&
               (c == np.weekly || c == np.biweekly || c == np.every_4th || c == np.month_week)) {
        repeat_note(rec, note, np.day,
                    c == np.weekly      ? 7
                    : c == np.biweekly  ? 14
                    : c == np.every_4th ? 28
                                        : 0);
        mark_modified();
        repaint_after_group();
    } else if (note && rec && (c == np.clear_every || c == np.clear_other || c == np.clear_month)) {
        // The place must be found before clearing, since clear_notes can remove this very note
        // from the chain.
        int place = chain_place(rec, np.day, note);
        clear_notes(rec, np.day, place, c == np.clear_every ? 7 : c == np.clear_other ? 14 : 0);
        repaint_after_group();
        note_box_refresh(0);
    } else {
        taken = 0;
    }
    // Editing keeps the borrowed row, because the note box goes on showing its note. After other
    // choices the row is released and the box returns to its usual target.
    if (note_box_row && c != np.edit) {
        note_box_row = nullptr;
        note_target();
        note_box_refresh(0);
    }
    return taken;
}

int note_popup() {
    pop_list *l = new pop_list;
    note_popup_build(l, 0);
    // Cleared only after the build, which reads it to decide where the note comes from.
    note_popup_pending = 0;
    int letter = pop_show(l);
    // An item may be chosen without a letter, so popup_choice is tested as well. If the menu was
    // closed with no choice, only the borrowed row has to be given back.
    if (letter || popup_choice != 255)
        note_popup_act(l, letter);
    else if (note_box_row) {
        note_box_row = nullptr;
        note_target();
        note_box_refresh(0);
    }
    delete l;
    return 0;
}

// ---- The split-shift mark --------------------------------------------------------------------

static service_rec *cursor_line() {
    obj_rec *r = cursor_row >= 1 ? cell_obj(0, cursor_row) : nullptr;
    // The lookup by id must lead back to this same record before it is cast to service_rec; rows
    // of other kinds give null.
    return r && find_obj(OBJ_LINE, r->id) == r ? (service_rec *)r : nullptr;
}

int split_cell_build(pop_list *l) {
    pop_clear(l);
    pop_add(l, "&Remove split", 0);
    pop_add(l, "&Edit split...", 0);
    service_rec *line = cursor_line();
    int day = cursor_col >= 1 ? column_day_index(cursor_col) : 0;
    if (line && day >= 1 && day <= DAY_LAST_INDEX && weekday_plain(day_of_index(day)) == 5 &&
        settings.fri_to_weekend) {
        shift_hours(line, day);
        int start = last_shift.start, end = last_shift.end;
        // Equal start and end times are taken as a full day, so the end is moved on by QH_DAY
        // before the late-end test.
        if (end == start) end = start + QH_DAY;
        if (svc_late_end(start, end))
            pop_add(l, "All parts of Friday splits go to &weekend subtotal", settings.fri_split_weekend);
    }
    return l->n;
}

void split_cell_act(pop_list *l, int letter) {
    (void)l;
    int day = cursor_col >= 1 ? column_day_index(cursor_col) : 0;
    if (letter == 'r') {
        service_rec *line = cursor_line();
        if (!line || day < 1 || day > DAY_LAST_INDEX) return;
        int first = line->spid ? line->spid[day] : 0, second = line->twsi ? line->twsi[day] : 0;
        // Both old values are read and pushed before the split is changed. The day sits in the low
        // 16 bits and second above them: day 40 and second 7 give 40 + 458752 = 458792.
        undo_push(29, line, first, day | second << 16);
        split_set_person(line, day, 0, 0);
        redraw_cursor_cell();
        refresh_split_box();
    } else if (letter == 'e') {
        open_split_box();
    } else if (letter == 'w') {
        settings.fri_split_weekend = !settings.fri_split_weekend;
        mark_modified();
    }
}

int split_cell_popup(int letter) {
    if (!letter)
        pop_run(split_cell_build, split_cell_act);
    else
        split_cell_act(nullptr, letter);
    return 0;
}

int split_cell_delete() {
    service_rec *line = cursor_line();
    // The split test comes first so that Delete on an ordinary cell returns 0 and changes nothing.
    if (!line || cursor_col < 1 || !is_split_cell(line, column_day_index(cursor_col))) return 0;
    split_cell_act(nullptr, 'r');
    return 1;
}

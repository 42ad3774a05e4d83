// Notes and meetings: the routines that set, find, delete, paste, clear and
// propagate the notes pinned to records' days, and the cursor lookups.
//
// A note lives in the chain array of its record (obj_rec::notes), at the
// day index where it begins; a note spanning several days is found from a
// later day by looking back at most NOTE_SPAN_MAX days. The text is a heap
// text apart from the note's fixed fields; carriage returns are kept, line
// feeds never stored. Every change sets the note's changed byte, which the
// changes-only save reads.
//
// Sections: state, records and chains, cursor lookups, commands.
#include "panels/note_ops.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/view_state.h"
#include "panels/note_box.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "platform/clipboard.h"
#include "rules/linked_members.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/weights.h"
#include "views/draw.h"
#include "views/redraw.h"

// ============================================================================
// State
// ============================================================================

obj_rec *note_row;
// The initialiser is there for its side effect: it hands watch_record the pointer's address during
// static initialisation, and the int itself is not read again.
[[maybe_unused]] static const int note_row_watched = watch_record(&note_row);
int note_day;
int note_pos;
uint8_t note_day_has_note;
int note_default_publish() {
    return settings.note_new_private ? 0 : 1;
}
uint8_t note_attach_person;
int note_plain_color = 50;
// Entry c - 1 is the drawing colour of a note stored with colour c, so stored colour 2 draws in
// 49. note_color does the lookup for 1 to 5 only.
int note_index_colors[5] = {13, 49, 1, 12, 15};
// Borrowed pointer into some record's chain, as are shift_note and note_edit_note. free_note sets
// each back to null when the note it points at goes.
note_rec *last_note_set;
note_rec *shift_note;
obj_rec *shift_note_owner;
[[maybe_unused]] static const int shift_note_owner_watched = watch_record(&shift_note_owner);
obj_rec *note_attach_target;
[[maybe_unused]] static const int note_attach_target_watched = watch_record(&note_attach_target);
// 0 outside a clearing run, 1 while old notes are being deleted, 2 when the kept ones go too.
uint8_t note_clear_state;
// Lower day limit of the clearing pass; below 1 means from the first day.
int note_clear_from;
obj_rec *note_edit_row;
[[maybe_unused]] static const int note_edit_row_watched = watch_record(&note_edit_row);
int note_edit_day;
note_rec *note_edit_note;
// The text draw_note_text searches for in other notes; while it is empty that routine does
// nothing.
char note_edit_old[NOTE_TEXT_MAX + 1];

// An empty text here means no note is remembered, and copied_fields is then not used.
static char copied_note[NOTE_TEXT_MAX + 1]; // the note copied with a cell
static note_rec copied_fields;              // its fields

// ============================================================================
// Records and chains
// ============================================================================

static int is_page_record(const obj_rec *r) {
    // Compares addresses only, so r itself is not dereferenced and null simply gives 0.
    for (const obj_rec *p = page_list; p; p = p->next)
        if (p == r) return 1;
    return 0;
}

// The date row of a call or shift page holds a list of meetings per day.
static int on_date_list(const obj_rec *record) {
    // Position 0 is left out because the day's first note is the slot note_set uses anyway; only
    // later positions need a walk along the list.
    return record && cursor_row == 0 && note_pos >= 1 && is_page_record(record);
}

// Frees the note and its text but leaves the chain alone, so the caller must unlink the note
// first. The shared pointers are cleared here so that none is left pointing at freed memory.
static void free_note(note_rec *n) {
    if (!n) return;
    if (n == last_note_set) last_note_set = nullptr;
    if (n == shift_note) shift_note = nullptr;
    if (n == note_edit_note) note_edit_note = nullptr;
    local_free(n->text);
    local_free(n);
}

// Cuts text in place to two limits at once: its length in memory and its length in the file.
// Returns 1 when something was cut. A text that just fits is left whole, since the loop ends at
// its terminator before the limits are tested again.
int note_fit_text(char *text) {
    if (!text) return 0;
    int file_len = 0, k = 0, cut = 0;
    for (int i = 0; text[i]; i++) {
        // A carriage return counts as two characters in the file and a line feed as none: "a",
        // return, "b" takes 3 places in memory and 4 in the file.
        int add = text[i] == '\r' ? 2 : text[i] == '\n' ? 0 : 1;
        if (k >= NOTE_TEXT_MAX || file_len + add > NOTE_FILE_TEXT_MAX) {
            cut = 1;
            break;
        }
        file_len += add;
        k = i + 1;
    }
    if (cut) text[k] = 0;
    return cut;
}

// A note text as stored: line feeds dropped, cut to fit, blanks trimmed.
static void stored_text(const char *text, char *out) {
    // out needs room for NOTE_TEXT_MAX + 201 characters, terminator included, because the cut to
    // the real limits comes only after the copy. A null text is stored as an empty one.
    int k = 0;
    for (const char *p = text ? text : ""; *p && k < NOTE_TEXT_MAX + 200; p++)
        if (*p != '\n') out[k++] = *p;
    out[k] = 0;
    note_fit_text(out);
    str_trim(out);
}

// Reduces a weight to 1, 0 or -1, so that note_set can tell a changed direction from a changed
// amount.
static int weight_sign(double w) {
    return w > 0 ? 1 : w < 0 ? -1 : 0;
}

// Sets, replaces or, with an empty text, deletes one note. Returns 0 when nothing was done, 1 for
// a change or deletion and 2 for a new note. chains, when given, is used in place of the record's
// own table, which is created with the first note.
int note_set(obj_rec *record, note_rec ***chains, int publish, int keep, int day, int colour, int span,
             int recipients, int start, int end, const char *text, int start_offset, int end_offset) {
    note_rec ***table = chains ? chains : record ? &record->notes : nullptr;
    // Index 0 is refused as well: a note_day of 0 means the cursor is on no day column.
    if (!table || day < 1 || day > DAY_LAST_INDEX) return 0;
    if (!*table) {
        *table = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
        if (!*table) return 0;
    }
    // The text is copied here before the note is touched, so the caller's text is no longer needed
    // once the old one is replaced. The buffer is shared by all calls.
    static char buf[NOTE_TEXT_MAX + 201];
    stored_text(text, buf);
    // The slot: the day's first note, or on the date row the note at the list position.
    note_rec **at = &(*table)[day];
    if (on_date_list(record)) {
        for (note_rec *n = *at; n; n = n->next)
            if (n->text && buf[0] && strcmp(n->text, buf) == 0) return 0; // no duplicate meeting
        // A position past the end stops at the last null link, so the new meeting is appended:
        // with 2 notes and note_pos 5 it becomes the third.
        for (int i = 0; i < note_pos && *at; i++) at = &(*at)->next;
    }
    note_rec *n = *at;
    if (!buf[0]) { // an empty text deletes the note
        if (!n) return 0;
        *at = n->next;
        // The link was moved past the note just above; freeing first would read the next pointer
        // from freed memory.
        free_note(n);
        mark_modified();
        return 1;
    }
    int fresh = 0;
    if (!n) {
        // The new note's adjust and text are used below before they are given a value, so this
        // relies on local_alloc returning zeroed memory.
        n = (note_rec *)local_alloc(sizeof(note_rec));
        if (!n) return 0;
        n->next = *at;
        *at = n;
        fresh = 1;
    }
    str_set(buf, &n->text);
    if (!n->text) { // out of memory: keep the list whole
        if (fresh) {
            *at = n->next;
            local_free(n);
        }
        return 0;
    }
    // Read before the new text is parsed, as both the colour and the return value depend on the
    // weight the note had.
    double old_weight = n->adjust;
    n->publish = (uint8_t)(publish ? 1 : 0);
    n->kept = (uint8_t)(keep ? 1 : 0);
    // Colours outside 0 to NOTE_WEIGHT_COLOR become 0, the plain colour.
    n->color = (uint8_t)(colour >= 0 && colour <= NOTE_WEIGHT_COLOR ? colour : 0);
    // The upper limit must match the look-back of note_at_day; a longer span would not be found
    // from its last days.
    n->span = span < 1 ? 1 : span > NOTE_SPAN_MAX ? NOTE_SPAN_MAX : span;
    n->recipient = recipients;
    n->start = start;
    n->end = end;
    n->options[0] = (uint8_t)start_offset;
    n->options[1] = (uint8_t)end_offset;
    // A note that carried a weight drops its colour first, so the weight colour does not stay
    // behind when the new text has no weight. If it still has one, the colour is set again below.
    if (old_weight != 0) n->color = 0;
    double w = 0;
    if (!parse_weight_adj(n->text, &w)) w = 0;
    n->adjust = (float)w;
    if (n->adjust != 0) n->color = NOTE_WEIGHT_COLOR;
    n->changed = 1;
    last_note_set = n;
    mark_modified();
    // A new note starts at 1 and gains 1 below, with or without a weight, which gives 2. An
    // existing note starts at 0 and ends as 1, even when a weight only changes in amount, say from
    // 1 to 2.
    int result = fresh;
    if (n->adjust == 0 && old_weight == 0)
        result++;
    else if (weight_sign(n->adjust) != weight_sign(old_weight))
        result++;
    return result ? result : 1;
}

// Finds the note covering a day by walking back from it, so the nearest start wins. Only the first
// note of each day's chain is looked at. The start day is written into the note found, and
// note_delete needs it to reach the right chain.
note_rec *note_at_day(note_rec **chains, int day) {
    if (!chains || day < 1 || day > DAY_LAST_INDEX) return nullptr;
    for (int d = day; d >= 1 && day - d < NOTE_SPAN_MAX; d--) {
        note_rec *n = chains[d];
        if (!n) continue;
        // A note with span 3 begun on day 10 covers days 10 to 12: 12 < 13 holds, 13 < 13 does
        // not. A shorter note on day 11 that ends there does not hide it from day 12.
        if (d == day || day < d + n->span) {
            n->start_day = d;
            return n;
        }
    }
    return nullptr;
}

note_rec *note_at_day(const obj_rec *record, int day) {
    return record ? note_at_day(record->notes, day) : nullptr;
}

// Unlinks and frees the note, so the caller's pointer is dead after a 1. day must be the day the
// note begins on, not a later day of its span; otherwise it is not found and 0 comes back.
int note_unlink(note_rec **chains, int day, note_rec *note) {
    if (!chains || day < 1 || day >= NOTE_DAYS || !note) return 0;
    for (note_rec **at = &chains[day]; *at; at = &(*at)->next)
        if (*at == note) {
            *at = note->next;
            free_note(note);
            return 1;
        }
    return 0;
}

// Deletes the other notes with the same colour and text that begin between first and last. The
// pattern note is spared because its text is still being compared; the caller removes it
// afterwards.
int note_delete_same(note_rec **chains, const note_rec *note, int first, int last) {
    if (!chains || !note || !note->text) return 0;
    if (first < 1) first = 1;
    if (last > DAY_LAST_INDEX) last = DAY_LAST_INDEX;
    int count = 0;
    for (int d = first; d <= last; d++) {
        note_rec **at = &chains[d];
        while (*at) {
            note_rec *n = *at;
            if (n != note && n->color == note->color && n->text && strcmp(n->text, note->text) == 0) {
                *at = n->next;
                free_note(n);
                count++;
            } else {
                // The link advances only past a note that stays. After a deletion it already leads
                // to the next one, so two equal neighbours both go.
                at = &n->next;
            }
        }
    }
    return count;
}

// A null note counts as colour 0. Stored colours outside 1 to 5 give 7 on screen when flag is set,
// else the plain colour.
int note_color(const note_rec *note, int flag) {
    int c = note ? note->color : 0;
    if (c >= 1 && c <= 5) return note_index_colors[c - 1];
    return flag && !printing ? 7 : note_plain_color;
}

// ============================================================================
// Cursor lookups
// ============================================================================

// The first and last day indexes of the current page.
static void page_day_range(int *first, int *last) {
    *first = 1;
    *last = DAY_LAST_INDEX;
    // Without a page the range stays the whole schedule.
    if (!cpg) return;
    // A page of 28 days starting at index -4 ends at 23 and is clipped to 1 to 23. A page wholly
    // outside the schedule gives first > last, which the callers' loops take as empty.
    int a = day_index(cpg->jd), b = a + cpg->ndays - 1;
    *first = a < 1 ? 1 : a;
    *last = b > DAY_LAST_INDEX ? DAY_LAST_INDEX : b;
}

// Sets note_row and note_day from the cursor, and most lookups below rely on both. Returns 0 with
// note_row null when the cursor is on nothing that can hold a note.
int note_target() {
    note_row = nullptr;
    note_day = cursor_col >= 1 ? column_day_index(cursor_col) : 0;
    if (!cpg) return 0;
    if (person_view) {
        // In the person view the heading row stands for row 1, except in its table form, where it
        // has no target.
        if (!person_table_view || cursor_row >= 1) note_row = cell_obj(0, cursor_row > 0 ? cursor_row : 1);
    } else if (note_attach_target) {
        note_row = note_attach_target;
    } else if (cursor_row == 0 && cursor_col >= 1 && !block_page) {
        note_row = cpg; // the date row's meetings
    } else if (cursor_row >= 1 && cursor_col >= 1) {
        note_row = cell_obj(0, cursor_row);
        // The cast holds only while the rows are service lines, hence the test of svc_rows.
        service_rec *s = svc_rows ? (service_rec *)note_row : nullptr;
        // On a condensed row the note goes to the linked line found for that day; when none is
        // found the row itself stays the target. The two globals are reset first so that no
        // earlier setting carries over.
        if (s && s->condense) {
            link_member_forced = nullptr;
            link_member_wanted = 0;
            if (service_rec *m = find_link_member(s, note_day, 0)) note_row = m;
        }
    }
    // After this a non-null note_row goes together with a valid note_day.
    if (note_day < 1 || note_day > DAY_LAST_INDEX) note_row = nullptr;
    return note_row != nullptr;
}

// Looks up a day's note on note_row. On the date row of a page it takes the note at note_pos in
// that day's list; elsewhere it takes the note covering the day.
note_rec *note_at_index(int day) {
    if (!note_row || !note_row->notes || day < 1 || day > DAY_LAST_INDEX) return nullptr;
    if (cursor_row == 0 && is_page_record(note_row)) {
        note_rec *n = note_row->notes[day];
        for (int i = 0; i < note_pos && n; i++) n = n->next;
        if (n) return n;
        if (note_pos == 0) return nullptr;
        if (day == note_day) return nullptr; // a new meeting was begun after the list
        // On another day the list may be shorter than the current position. With note_pos 2 and a
        // single meeting there, the position goes back to 0 and that first meeting is returned.
        note_pos = 0;
        return note_row->notes[day];
    }
    return note_at_day(note_row, day);
}

note_rec *current_note() {
    return note_at_index(note_day);
}

// The person in the cursor cell of a call or shift page, or null.
static obj_rec *cursor_person() {
    if (person_view || !callshift_view || cursor_row < 1 || cursor_col < 1) return nullptr;
    return cursor_cell_kind() == CK_PERSON ? cur_cell_obj() : nullptr;
}

// Looks for a note on the person in the cursor cell, using the note_row and note_day set by
// note_target. Returns 1 only when the row has no note of its own, but shift_note and its owner
// are filled in either case.
int shift_person_note() {
    shift_note = nullptr;
    shift_note_owner = nullptr;
    obj_rec *p = cursor_person();
    // When the person is already the target, the row lookup covers the note.
    if (!p || p == note_row) return 0;
    note_rec *n = note_at_day(p, note_day);
    if (!n) return 0;
    shift_note = n;
    shift_note_owner = p;
    return current_note() ? 0 : 1;
}

// Returns the row's note for the cursor day, else the person's. A publish of 0 or 1 is also stored
// in it; other values only look.
note_rec *cursor_day_note(int publish) {
    note_rec *n = current_note();
    if (!n && shift_person_note()) n = shift_note;
    if (!n) return nullptr;
    if (publish == 0 || publish == 1) {
        n->publish = (uint8_t)publish;
        n->changed = 1;
        redraw_cursor_cell();
        note_box_refresh(0);
        mark_modified();
    }
    return n;
}

// A null record means note_row. The person in the cursor cell is checked too, even when a record
// is given.
int cursor_has_note(obj_rec *record) {
    obj_rec *r = record ? record : note_row;
    if (r && note_at_day(r, note_day)) return 1;
    obj_rec *p = cursor_person();
    return p && note_at_day(p, note_day) ? 1 : 0;
}

note_rec *cursor_person_note() {
    if (!cpg) return nullptr;
    int day = cursor_col >= 1 ? column_day_index(cursor_col) : 0;
    if (person_view) return note_at_day(cell_obj(0, cursor_row > 0 ? cursor_row : 1), day);
    // This branch uses the note_row left by the last note_target, while the others read the cursor
    // directly.
    if (cursor_row == 0 && note_row && is_page_record(note_row)) return note_at_index(day);
    if (clinic_page && cursor_row >= 1 && cursor_cell_kind() != CK_CLINIC)
        return note_at_day(cell_obj(0, cursor_row), day);
    return nullptr;
}

// ============================================================================
// Commands
// ============================================================================

// Repaints the cells of a note's span on the cursor row (the cursor cell
// when the span's columns are not on the page).
static void redraw_note_span(int day, int span) {
    if (span <= 1 || !cpg) {
        redraw_cursor_cell();
        return;
    }
    // The last day is day + span - 1: a span of 3 from day 10 paints days 10 to 12.
    int c1 = day_to_column(day_of_index(day)), c2 = day_to_column(day_of_index(day + span - 1));
    if (c1 < 1 || c2 < c1)
        redraw_cursor_cell();
    else
        redraw_cells(c1, cursor_row, c2, cursor_row);
}

// Deletes the note under the cursor, or the given record's note on note_day as last set. With Ctrl
// equal notes on the page's days go too, with Ctrl+Alt those on all days.
int note_delete(obj_rec *record) {
    if (!record && !note_target()) return 0;
    obj_rec *owner = record ? record : note_row;
    int day = note_day;
    note_rec *n = nullptr;
    if (!record && shift_person_note() && !current_note()) {
        owner = shift_note_owner;
        n = shift_note;
    } else if (on_date_list(owner) || (cursor_row == 0 && is_page_record(owner))) {
        n = note_at_index(day);
        // The list gets shorter, so the old position might point past its end.
        note_pos = 0;
    } else {
        n = note_at_day(owner, day);
    }
    if (!n || !owner->notes) return 0;
    // The note may have been found from a later day of its span, but it hangs in the chain of its
    // first day. Start and span are read now because the note is freed before the repaint.
    int start = n->start_day >= 1 ? n->start_day : day;
    int span = n->span;
    int removed = 0;
    if (key_modifiers() & KEY_MOD_CTRL) {
        int first = 1, last = DAY_LAST_INDEX;
        if (!(key_modifiers() & KEY_MOD_ALT)) page_day_range(&first, &last);
        // In the person view, or for a person's note, only that owner's chains are searched;
        // otherwise every row of the page is.
        if (person_view || owner == shift_note_owner) {
            removed = note_delete_same(owner->notes, n, first, last);
        } else {
            for (int r = 1; r <= page_row_count; r++) {
                obj_rec *row = cell_obj(0, r);
                if (row && row->notes) removed += note_delete_same(row->notes, n, first, last);
            }
        }
    }
    // Has to follow the search for equal notes, which compares against this note's text.
    note_unlink(owner->notes, start, n);
    mark_modified();
    if (removed)
        redraw_all_cells();
    else if (owner == shift_note_owner)
        redraw_all_cells();
    else
        redraw_note_span(start, span);
    note_box_refresh(0);
    return 1;
}

int old_notes_end(int ctrl) {
    if (ctrl) return 1161;
    int cursor_day = cursor_col >= 1 ? column_day_index(cursor_col) : DAY_LAST_INDEX;
    int before = day_index(today_day_number() - 60);
    // The earlier of the cursor day and sixty days ago. If sixty days ago is index 140, a cursor
    // on day 100 gives 100 and one on day 180 gives 140.
    return cursor_day < before ? cursor_day : before;
}

// The records whose old notes are cleared: persons in the person view and
// the clinic layer, else the service lines.
static obj_rec *old_note_records() {
    return person_view || clinic_layer ? (obj_rec *)staff_list : line_list;
}

// One pass over the old notes: state 0 counts, 1 deletes, 2 deletes kept
// notes too. Counts old notes, kept ones and the days they lie on.
static int old_notes_pass(int state, int alt, int end, int *kept, int *latest, int *earliest) {
    int count = 0;
    *kept = 0;
    *latest = 0;
    *earliest = 0;
    if (end > DAY_LAST_INDEX) end = DAY_LAST_INDEX;
    int from = note_clear_from < 1 ? 1 : note_clear_from;
    for (obj_rec *r = old_note_records(); r; r = r->next) {
        if (!r->notes) continue;
        // Notes are judged by the day they begin on, so one that starts by end goes even if its
        // span runs past it.
        for (int d = from; d <= end; d++) {
            note_rec **at = &r->notes[d];
            while (*at) {
                note_rec *n = *at;
                // With Alt the counting pass includes kept notes too, so its count agrees with
                // what state 2 then deletes.
                if (n->kept && !alt && state != 2) {
                    (*kept)++;
                    at = &n->next;
                    continue;
                }
                count++;
                if (d > *latest) *latest = d;
                // 0 means no day found yet, which works because day indexes start at 1.
                if (!*earliest || d < *earliest) *earliest = d;
                if (state) {
                    *at = n->next;
                    free_note(n);
                } else {
                    at = &n->next;
                }
            }
        }
    }
    return count;
}

// Counts first, asks if wanted, then deletes with the same limits. Returns the number deleted, 0
// when there was nothing or the user declined.
int clear_old_notes(int end, int ask) {
    int mods = key_modifiers();
    int alt = (mods & KEY_MOD_ALT) != 0;
    note_clear_from = 0;
    if ((mods & KEY_MOD_CTRL) && cpg) page_day_range(&note_clear_from, &end);
    // page_day_range has just replaced end with the page's last day, so the fixed limit is applied
    // after it.
    if (mods & KEY_MOD_CTRL) end = old_notes_end(1) < end ? old_notes_end(1) : end;
    note_clear_state = 0;
    int kept, latest, earliest;
    int count = old_notes_pass(0, alt, end, &kept, &latest, &earliest);
    if (!count) {
        if (ask) msg_ok("There are no old notes to clear.");
        return 0;
    }
    if (ask) {
        char last[24], first[24], q[400], tail[40];
        date_mdy(day_of_index(latest), last, '/');
        date_mdy(day_of_index(note_clear_from >= 1 ? note_clear_from : earliest), first, '/');
        // tail is filled only with a lower limit, and the question below reads it only then.
        // Without one, 3 notes give "Clear 3 old notes from", the latest date, "and earlier?".
        if (note_clear_from >= 1) snprintf(tail, sizeof tail, "to %s", last);
        snprintf(q, sizeof q, "Clear %d old note%s from %s %s?", count, plural_s(count),
                 note_clear_from >= 1 ? first : last, note_clear_from >= 1 ? tail : "and earlier");
        if (kept) {
            char whole[480];
            // Built in a second buffer because q is one of the arguments; snprintf must not write
            // over its own source.
            snprintf(whole, sizeof whole, "%s\r(%d old note%s will remain on file)", q, kept, plural_s(kept));
            str_copy_n(whole, q, sizeof q - 1);
        }
        if (ask_yes_no(q) != 1) return 0;
    }
    note_clear_state = (uint8_t)(alt ? 2 : 1);
    int gone = old_notes_pass(note_clear_state, alt, end, &kept, &latest, &earliest);
    note_clear_state = 0;
    mark_modified();
    if (cpg && (call_page || shift_page || clinic_page)) {
        int a, b;
        page_day_range(&a, &b);
        // Repaints only if the days of the deleted notes overlap the days on the page.
        if (earliest <= b && latest >= a) redraw_all_cells();
    }
    note_box_refresh(0);
    return gone;
}

void note_copy_remember(const note_rec *note) {
    // Cleared first, so that copying a cell without a note forgets the earlier one.
    copied_note[0] = 0;
    if (!note || !note->text) return;
    snprintf(copied_note, sizeof copied_note, "%s", note->text);
    copied_fields = *note;
    // The copied pointers belong to the original note, which may be freed before the paste.
    copied_fields.text = nullptr;
    copied_fields.next = nullptr;
}

const char *copied_note_text() {
    return copied_note[0] ? copied_note : nullptr;
}

// The clipboard's text, up to 180 characters; empty when none.
static void clipboard_text(char *out, int size) {
    out[0] = 0;
    if (!clip_open(nullptr)) return;
    if (gmem_rec *g = clip_get_data(CLIP_TEXT)) {
        if (const char *t = (const char *)gmem_lock(g)) {
            // The length is bounded by the block's size, in case the text has no terminator.
            int n = (int)strnlen(t, gmem_size(g));
            if (n > size - 1) n = size - 1;
            memcpy(out, t, n);
            out[n] = 0;
            gmem_unlock(g);
        }
    }
    clip_close();
}

// Index 1 and up takes a note from doc_notes, 0 the note copied with a cell. Returns 1 when there
// is something to paste, even if apply is 0 or the cursor has no target.
int note_paste(int index, int apply) {
    const note_rec *src = nullptr;
    const char *text = nullptr;
    if (index >= 1 && index <= DOC_NOTE_DAYS) {
        const obj_rec &chain = doc_notes[person_view ? 1 : 0];
        src = chain.notes ? chain.notes[index - 1] : nullptr;
        text = src ? src->text : nullptr;
    } else if (index == 0 && copied_note[0]) {
        char clip[181];
        clipboard_text(clip, sizeof clip);
        int n = (int)strlen(copied_note);
        if (n > 180) n = 180;
        // The copied note counts only while the clipboard still holds its text. Both sides are
        // compared up to 180 characters, so a 300-character note matches by its first 180.
        if ((int)strlen(clip) == n && strncmp(clip, copied_note, n) == 0) {
            src = &copied_fields;
            text = copied_note;
        }
    }
    if (!src || !text || !text[0]) return 0;
    if (!apply) return 1;
    if (!note_target()) return 1;
    obj_rec *target = note_row;
    // A tally weight goes to the person in the cursor cell, not to the row.
    if ((call_page || shift_page) && str_find_nocase(text, "Tally weight adj. =") >= 0)
        if (obj_rec *p = cursor_person()) target = p;
    note_set(target, nullptr, src->publish, src->kept, note_day, src->color, src->span, src->recipient,
             src->start, src->end, text, src->options[0], src->options[1]);
    if (target != note_row)
        redraw_all_cells();
    else
        redraw_note_span(note_day, src->span);
    if (!note_box_open() && strstr(text, "[]")) open_note_box();
    note_box_refresh(-1);
    return 1;
}

// Replaces the first `old` in text by `with`; the result is cut to fit.
static void replace_part(const char *text, const char *old, const char *with, char *out, int size) {
    // Only the first match is replaced: "Call Bob, Bob" with "Bob" changed to "Ann" gives "Call
    // Ann, Bob". out must not overlap text.
    const char *at = strstr(text, old);
    if (!at) {
        snprintf(out, size, "%s", text);
        return;
    }
    snprintf(out, size, "%.*s%s%s", (int)(at - text), text, with, at + strlen(old));
    note_fit_text(out);
}

// Carries the edit of note_edit_note over to other notes that contain its old text, from the
// cursor's day on. With apply 0 it only counts them; the count is returned either way.
int draw_note_text(int apply) {
    if (!note_edit_note || !note_edit_row || !note_edit_old[0] || !note_edit_note->text) return 0;
    int from = cursor_col >= 1 ? column_day_index(cursor_col) : note_edit_day;
    if (from < 1) from = 1;
    note_rec edited = *note_edit_note;
    static char with[NOTE_TEXT_MAX + 1], out[NOTE_TEXT_MAX + 1];
    snprintf(with, sizeof with, "%s", note_edit_note->text);
    int count = 0;
    for (obj_rec *r = line_list; r; r = r->next) {
        if (!r->notes || !r->row) continue; // only the lines shown
        for (int d = from; d <= DAY_LAST_INDEX; d++)
            for (note_rec *n = r->notes[d]; n; n = n->next) {
                if (n == note_edit_note || !n->text || !strstr(n->text, note_edit_old)) continue;
                count++;
                if (!apply) continue;
                replace_part(n->text, note_edit_old, with, out, sizeof out);
                str_set(out, &n->text);
                n->publish = edited.publish;
                n->color = edited.color;
                n->recipient = edited.recipient;
                n->start = edited.start;
                n->end = edited.end;
                n->options[0] = edited.options[0];
                n->options[1] = edited.options[1];
                // The edited note's span is not carried over; each changed note covers just its
                // own day.
                n->span = 1;
                n->changed = 1;
            }
    }
    if (apply && count) {
        mark_modified();
        redraw_all_cells();
    }
    return count;
}

// The next year (see new_year.h): the conversion of the open schedule, the
// continuation of patterns and recurring notes, the removal of persons
// without assignments, the checks and questions before a year change, and
// the software update.
//
// Day indexes in this file are those of the window after the change: the
// arrays are moved first, then the patterns are read and continued against
// the new window's 1 January (new_year_first).
//
// Index (each part begins at its banner below):
//   - Moving arrays
//   - Patterns carried into the new year
//   - Recurring notes
//   - Persons without assignments
//   - The conversion
//   - Before a year change
//   - The software update
#include "schedfile/new_year.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/requests.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "schedfile/installer.h"
#include "schedfile/open.h"
#include "schedfile/other_year.h"
#include "schedfile/reader.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"

// Moves an open schedule to a neighbouring year and settles which file a requested year comes
// from. A request passes from advance_year_check through advance_year to either a year file
// already listed or open_year_file, which lets the user pick a file or hands over to
// start_next_year. start_next_year widens the window or shifts the day arrays; recurring notes
// have to be marked before their copies are made, with note_states carrying the result between the
// two steps. converting_back is set only while the move goes one year back, and it turns off the
// marking and repeating of notes. A refusal is reported through the shared cancelled flag together
// with a return of 0.
unsigned char converting_back;
// While set, this answers in place of the boxes that go through run_dialog, and its result is
// treated as the button pressed. The plain yes/no questions and messages do not pass through it.
intptr_t (*new_year_dialog_hook)(const char *name, const char *text);

// LAST is the highest day index. The loops here run from 1 to LAST and leave element 0 alone.
// MAX_ZAP_ID sizes a table indexed by person id, so ids from 0 to 1199 fit.
enum { LAST = DAY_LAST_INDEX, MAX_ZAP_ID = 1200 };

// ---------------------------------------------------------------------------
// Moving arrays
// ---------------------------------------------------------------------------

void shift_year_array(int16_t *a, int days) {
    // A positive count moves entries to lower indexes: with 365, the value at 366 lands at 1 and
    // the last 365 places become 0. A null array or a count of 0 changes nothing.
    if (!a || days == 0) return;
    if (days > 0) {
        // Ascending order matters because the move is in place: a[i + days] must be read before
        // the loop reaches and overwrites it. The backward move below runs from the top down for
        // the same reason.
        for (int i = 1; i <= LAST; i++) a[i] = i + days <= LAST ? a[i + days] : 0;
    } else {
        int m = -days;
        for (int i = LAST; i >= 1; i--) a[i] = i - m >= 1 ? a[i - m] : 0;
    }
}

static void free_chain(note_rec *n) {
    while (n) {
        // The successor is read before the record is freed, since the link lives inside that
        // record.
        note_rec *next = n->next;
        local_free(n->text);
        local_free(n);
        n = next;
    }
}

// Works like shift_year_array, but the slots own their chains. A chain that leaves the window must
// be freed, and a chain that moves must end up in exactly one slot, or it would be freed twice
// later.
void shift_note_array(note_rec **t, int days) {
    if (!t || days == 0) return;
    if (days > 0) {
        // With 365 days, the chains in slots 1 to 365 have no place in the new window. They are
        // freed first because the next loop overwrites those slots.
        for (int i = 1; i <= days && i <= LAST; i++) {
            free_chain(t[i]);
            t[i] = nullptr;
        }
        for (int i = 1; i <= LAST; i++) {
            t[i] = i + days <= LAST ? t[i + days] : nullptr;
            // The source slot is emptied at once, so the chain has one owner and the slot is free
            // when the loop gets there.
            if (i + days <= LAST) t[i + days] = nullptr;
        }
    } else {
        // Back: every chain moves later; the ones pushed past the window go.
        int m = -days;
        // Going down from the top means that slot i + m has already been emptied or passed on
        // before a chain is put into it.
        for (int i = LAST; i >= 1; i--) {
            if (i + m > LAST) {
                free_chain(t[i]);
            } else {
                t[i + m] = t[i];
            }
            t[i] = nullptr;
        }
    }
}

// ---------------------------------------------------------------------------
// Patterns carried into the new year
// ---------------------------------------------------------------------------

static int index_of(int jd) {
    return jd - sched_first_jd + 1;
}

static bool all_zero(const int16_t *a) {
    for (int i = 1; i <= LAST; i++)
        if (a[i]) return false;
    return true;
}

// Looks for repeats in the 30 days from 1 November before the new year, comparing each filled day
// with the same weekday up to 31 January. Days that fit are marked with a period of 7 or 14, and
// marked days in the first four weeks of the year then seed the rest of the window. A null or
// empty array is left alone.
void extend_weekly_patterns(int16_t *a, int new_year_first) {
    if (!a || all_zero(a)) return;
    int nov1 = index_of(day_number(1, 11, day_year(day_of_index(new_year_first)) - 1));
    int feb1 = new_year_first + 31;
    std::vector<uint8_t> mark(LAST + 1, 0);
    for (int i = nov1; i < nov1 + 30; i++) {
        if (i < 1 || i > LAST || !a[i]) continue;
        int16_t v = a[i];
        int w = 0, all = 0, even = 0;
        // w counts the later weeks that can be compared. From 1 November to 1 February is 92 days,
        // so k runs from 1 to 13; from 30 November it is 63 days and k stops at 8.
        for (int k = 1; i + 7 * k < feb1 && i + 7 * k <= LAST; k++) {
            w++;
            if (a[i + 7 * k] == v) {
                all++;
                if (k % 2 == 0) even++;
            }
        }
        int period = 0;
        // With w = 13, a weekly pattern needs at least 7 matches, since 13 / 2 is 6. A strict
        // every-other-week pattern matches at k = 2, 4 up to 12, which is 6 times: not enough for
        // weekly, but above 0.4 * 13 = 5.2, so it gets 14. The weekly test must come first because
        // a weekly pattern passes both.
        if (all > w / 2)
            period = 7;
        else if (even > 0.4 * w)
            period = 14;
        if (!period) continue;
        mark[i] = (uint8_t)period;
        // Only days that hold the same value are marked, so a January day that departs from the
        // pattern does not become a seed for it. For a period of 14 the odd weeks are passed over
        // too.
        for (int k = 1; i + 7 * k < feb1 && i + 7 * k <= LAST; k++)
            if (a[i + 7 * k] == v && (period == 7 || k % 2 == 0)) mark[i + 7 * k] = (uint8_t)period;
    }
    for (int d = new_year_first; d < new_year_first + 28 && d <= LAST; d++) {
        if (d < 1 || !mark[d]) continue;
        // The fill overwrites whatever the later days hold, including the rest of January. A seed
        // on 3 January with period 14 writes 17 January, 31 January and so on up to LAST.
        for (int e = d + mark[d]; e <= LAST; e += mark[d]) a[e] = a[d];
    }
}

// Carries one value onto the holidays of the new year when the holidays in the 90 days from 1
// November agree on it. The holiday table must already cover the new year, because holiday_at_day
// decides both what is counted and what is filled.
void extend_holiday_constant(int16_t *a, int new_year_first) {
    if (!a || all_zero(a)) return;
    int nov1 = index_of(day_number(1, 11, day_year(day_of_index(new_year_first)) - 1));
    int holidays = 0, run = 0;
    int16_t last = 0;
    for (int i = nov1; i < nov1 + 90; i++) {
        if (i < 1 || i > LAST || !holiday_at_day(i)) continue;
        holidays++;
        // run is the length of the latest unbroken series of one nonzero value. An empty holiday
        // resets it to 0, and a different value starts again at 1.
        if (a[i] && a[i] == last) {
            run++;
        } else {
            last = a[i];
            run = a[i] ? 1 : 0;
        }
    }
    // At least three holidays are needed, and only the earliest may differ. Values 5, 7, 7, 7 give
    // run = 3 of 4 and 7 is carried on; 7, 5, 7, 7 give run = 2 and nothing is written. An empty
    // last holiday also stops it.
    if (holidays <= 2 || !last || run < holidays - 1) return;
    for (int i = new_year_first > 1 ? new_year_first : 1; i <= LAST; i++)
        if (holiday_at_day(i)) a[i] = last;
}

// ---------------------------------------------------------------------------
// Recurring notes
// ---------------------------------------------------------------------------

// The recurrence found for a note: 1 weekly, 2 every other week, 12 monthly.
static std::unordered_map<const note_rec *, uint8_t> note_states;

// Gives 0 for a note without an entry, so callers can use the result as a yes or no. The lookup
// goes by the record's address, not its content, so an equal note elsewhere needs its own entry.
int note_state(const note_rec *note) {
    auto it = note_states.find(note);
    return it == note_states.end() ? 0 : it->second;
}

static bool same_note(const note_rec *a, const note_rec *b) {
    // A missing text counts as equal to an empty one. Only options[0] is compared, and the link to
    // the next note plays no part, so equal notes match wherever they stand in their chains.
    return strcmp(a->text ? a->text : "", b->text ? b->text : "") == 0 && a->start == b->start &&
           a->end == b->end && a->span == b->span && a->color == b->color && a->options[0] == b->options[0];
}

int note_in_list(const note_rec *chain, const note_rec *note) {
    for (const note_rec *n = chain; n; n = n->next)
        if (same_note(n, note)) return 1;
    return 0;
}

static note_rec *find_in_chain(note_rec *chain, const note_rec *note) {
    for (note_rec *n = chain; n; n = n->next)
        if (same_note(n, note)) return n;
    return nullptr;
}

// Finds the recurrence of the notes in one array and records it in note_states for
// repeat_recurring_notes. Both work on record addresses, so the notes must not be replaced between
// the two calls.
void mark_recurring_notes(note_rec **t, int new_year_first) {
    if (converting_back || !t) return;
    // Entries for this array's notes are dropped first, so an earlier result cannot survive when
    // the same array is marked again.
    for (int i = 1; i <= LAST; i++)
        for (note_rec *n = t[i]; n; n = n->next) note_states.erase(n);
    int nov1 = index_of(day_number(1, 11, day_year(day_of_index(new_year_first)) - 1));
    int feb1 = new_year_first + 31;
    for (int d = nov1; d < nov1 + 30; d++) {
        if (d < 1 || d > LAST || !t[d]) continue;
        // Only the first note of a November day is tested; in the later weeks the whole chain is
        // searched for its equal.
        note_rec *n = t[d];
        // For 1 November this gives (92 - 1) / 7 = 13, the same number of weeks that
        // extend_weekly_patterns compares.
        int w = (feb1 - d - 1) / 7;
        int wom = week_of_month(day_of_index(d));
        int all = 0, fortnight = 0, monthly = 0;
        for (int k = 1; k <= w && d + 7 * k <= LAST; k++) {
            if (!note_in_list(t[d + 7 * k], n)) continue;
            all++;
            if (k % 2 == 0) fortnight++;
            if (week_of_month(day_of_index(d + 7 * k)) == wom) monthly++;
        }
        uint8_t state = 0;
        // The thresholds are those of the weekly patterns, with the denser recurrences tested
        // first. Monthly asks for exactly two matches in the same week of the month. A note
        // matching only twice in 13 weeks fails the weekly test (2 > 6) and the fortnight test (2
        // > 5.2), and so gets this far.
        if (all > w / 2)
            state = 1;
        else if (fortnight > 0.4 * w)
            state = 2;
        else if (monthly == 2)
            state = 12;
        if (!state) continue;
        term_printf("set sdr... %d  %s\n", state, n->text ? n->text : "");
        note_states[n] = state;
        // The matching later notes receive the state too, because repeat_recurring_notes starts
        // from January notes and never looks at the November one.
        for (int k = 1; k <= w && d + 7 * k <= LAST; k++) {
            note_rec *m = find_in_chain(t[d + 7 * k], n);
            if (!m) continue;
            bool take = state == 1 || (state == 2 && k % 2 == 0) ||
                        (state == 12 && week_of_month(day_of_index(d + 7 * k)) == wom);
            if (take) note_states[m] = state;
        }
    }
}

// Makes a copy with a text of its own, since free_chain frees the text of each note separately. If
// either allocation fails, nothing is left behind and null comes back.
static note_rec *copy_note(const note_rec *n) {
    note_rec *c = (note_rec *)local_alloc(sizeof(note_rec));
    if (!c) return nullptr;
    *c = *n;
    // The structure copy also brought over the link and the text pointer. Both are cleared so that
    // the copy does not share its source's chain or text.
    c->next = nullptr;
    c->text = nullptr;
    if (n->text) {
        size_t len = strlen(n->text) + 1;
        c->text = (char *)local_alloc(len);
        if (!c->text) {
            local_free(c);
            return nullptr;
        }
        memcpy(c->text, n->text, len);
    }
    return c;
}

static void append_note(note_rec **chain, note_rec *n) {
    while (*chain) chain = &(*chain)->next;
    *chain = n;
}

// Copies the marked notes of the new year's first four weeks through to the end of the window. It
// does nothing on the way back or for a block schedule.
void repeat_recurring_notes(note_rec **t, int new_year_first) {
    if (converting_back || !t || acad_sched) return;
    for (int d = new_year_first; d < new_year_first + 28 && d <= LAST; d++) {
        if (d < 1) continue;
        std::vector<const note_rec *> due;
        for (note_rec *n = t[d]; n; n = n->next)
            if (note_state(n)) due.push_back(n);
        // Monthly notes step by 7 as well and are filtered by the week of the month. The step
        // cannot be 28 or 30, because the distance between the same weeks of two months varies.
        for (const note_rec *n : due) {
            int state = note_state(n), step = state == 2 ? 14 : 7;
            int wom = week_of_month(day_of_index(d));
            for (int e = d + step; e <= LAST; e += step) {
                if (state == 12 && week_of_month(day_of_index(e)) != wom) continue;
                // Several January weeks can carry the same marked note, and each of them seeds the
                // later dates. This test keeps the second seed from adding a duplicate.
                if (note_in_list(t[e], n)) continue;
                note_rec *c = copy_note(n);
                if (c) append_note(&t[e], c);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Persons without assignments
// ---------------------------------------------------------------------------

static intptr_t run_dialog(const char *name, const char *text, dlg_proc proc, intptr_t param) {
    if (new_year_dialog_hook) return new_year_dialog_hook(name, text);
    return dialog_box(name, main_hwnd, proc, param);
}

// The ZAPSTAFF box: the marked persons, a click toggles a person between
// removed (the dot) and kept.
static const char ZAP_DOT[] = "\x95 ";
static const char ZAP_KEEP[] = "   ";

static std::vector<int> zap_listed; // the persons the box lists

// Builds the list afresh from zap_listed and the current marks. Each row stores the person's id,
// so a click finds the person by id rather than by row position, which would shift if an entry had
// been skipped.
static void zap_fill(win_rec *list) {
    list_reset(list);
    for (int id : zap_listed) {
        obj_rec *p = find_obj(OBJ_STAFF, id);
        if (!p) continue;
        char line[NAME_SIZE + 8];
        snprintf(line, sizeof line, "%s%s", p->mark ? ZAP_DOT : ZAP_KEEP, p->name);
        int i = list_add(list, line);
        list_set_data(list, i, p->id);
    }
}

// Hands the text to zap_proc, whose dialog parameter is not used. It points into a local buffer of
// zap_unused_staff, so it is valid only while that box is running.
static const char *zap_text;

static intptr_t zap_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    if (msg == MSG_INITDIALOG) {
        set_dlg_item_text(dlg, 1505, zap_text);
        zap_fill(get_item(dlg, 1136));
        return 1;
    }
    if (msg != MSG_COMMAND) return 0;
    int id = (int)(wparam & 0xFFFF), code = (int)(wparam >> 16);
    if (id == 1136 && code == LIST_SELCHANGE) {
        win_rec *list = get_item(dlg, 1136);
        int sel = list_get_sel(list);
        obj_rec *p = sel >= 0 ? find_obj(OBJ_STAFF, (int)list_get_data(list, sel)) : nullptr;
        if (p) {
            // The mark on the person record is the choice itself: zap_fill draws it and
            // zap_unused_staff reads it once the box has closed.
            p->mark = !p->mark;
            zap_fill(list);
        }
        return 1;
    }
    // The closing id decides the outcome in zap_unused_staff: 1 removes the marked persons, 4 goes
    // on and keeps everyone, and 2 cancels the year change.
    if (id == 1 || id == 4 || id == 2) {
        end_dialog(dlg, id);
        return 1;
    }
    return 0;
}

// Returns the number of persons without an assignment on any line from three days before the new
// year onwards, or 0 after a cancel. The marks on the person records are set anew in every call.
// new_year_first has to be an index in the window as it stands at the time of the call.
int zap_unused_staff(int limit, int mark_notes, int new_year_first) {
    std::vector<uint8_t> held(MAX_ZAP_ID, 0);
    int from = new_year_first - 3 < 1 ? 1 : new_year_first - 3;
    for (obj_rec *l = line_list; l; l = l->next) {
        if (!l->days) continue;
        for (int i = from; i <= LAST; i++) {
            int v = l->days->v[i];
            if (v > 0 && v < MAX_ZAP_ID) held[v] = 1; // values with flag bits are no person ids
        }
    }
    int count = 0, persons = 0;
    zap_listed.clear();
    for (obj_rec *p = staff_list; p; p = p->next) {
        p->mark = 0;
        persons++;
        // The id is checked against the table size before the lookup. Persons with ids of 1200 or
        // more are therefore never proposed for removal.
        if (p->id < MAX_ZAP_ID && !held[p->id]) {
            p->mark = 1;
            zap_listed.push_back(p->id);
            count++;
        }
        if (mark_notes) mark_recurring_notes(p->notes, new_year_first);
    }
    // A limit of 0 only counts and marks, and never asks. Otherwise a small number passes without
    // a question: with a limit of 10, 8 of 40 persons pass because 8 * 4 = 32 is within 40, while
    // 8 of 20 open the box. With a limit of 1, the second person already does.
    if (limit == 0 || (count <= limit && (count <= 5 || count * 4 <= persons))) return count;
    char range[64];
    snprintf(range, sizeof range, "%d through %d", first_year ? first_year : sched_year,
             last_year ? last_year + 1 : sched_year + 1);
    char text[400];
    snprintf(
        text, sizeof text,
        "%d people did not have any assignments from %s.\rYou can remove people who have left.\r\rPeople "
        "with blue dots will be removed. Click to gray out names to keep.",
        count, range);
    zap_text = text;
    intptr_t r = run_dialog("ZAPSTAFF", text, zap_proc, 0);
    if (r == 1) {
        for (int id : zap_listed) {
            // The person is looked up again by id instead of walking staff_list, since delete_obj
            // removes records from under such a walk.
            obj_rec *p = find_obj(OBJ_STAFF, id);
            if (p && p->mark) delete_obj(OBJ_STAFF, id);
        }
    }
    zap_listed.clear();
    if (r != 1 && r != 4) {
        cancelled = 1;
        return 0;
    }
    return count;
}

// ---------------------------------------------------------------------------
// The conversion
// ---------------------------------------------------------------------------

// The first day a window of the year would have, the setup left as it was.
static int first_jd_of(int year) {
    // year_setup works on global state, so the wanted first day is read between two calls and the
    // second call puts the old year back. load_mode is raised around both and must come down again
    // by the same amount.
    int keep = sched_year;
    load_mode++;
    year_setup(year);
    int f = sched_first_jd;
    year_setup(keep);
    load_mode--;
    return f;
}

static void shift_record_arrays(obj_rec *r, int m) {
    if (r->base_days) shift_year_array(r->base_days->v, m);
    // days may be the very same array as base_days. Shifting it a second time would move it by
    // twice the distance, 730 days instead of 365.
    if (r->days && r->days != r->base_days) shift_year_array(r->days->v, m);
    for (day_array_rec *a : {r->xpay, r->pajv}) shift_year_array(a ? a->v : nullptr, m);
    shift_note_array(r->notes, m);
}

static void shift_line(service_rec *l, int m) {
    shift_record_arrays(l, m);
    if (l->vajv) shift_year_array(l->vajv->v, m);
    for (int16_t *a : {l->custom_times, l->custom_offsets, l->spid, l->sptm, l->twsi, l->twtm})
        shift_year_array(a, m);
    // The overflow table is optional, and so is each of its entries, so both levels are tested.
    if (l->overflow_days)
        for (int i = 0; i < MAX_OVERFLOW_DAYS; i++)
            if (l->overflow_days[i]) shift_year_array(l->overflow_days[i]->v, m);
}

// Renumbers the years in a page text: four-digit numbers above 2000 and
// not beyond the current year; the first becomes the new first year, the
// second the year after it.
static void renumber_years(char *text, int size, int first) {
    if (!text) return;
    int found = 0;
    for (int i = 0; text[i] && i + 4 <= size - 1 && found < 2; i++) {
        bool four = true;
        for (int k = 0; k < 4; k++)
            if (text[i + k] < '0' || text[i + k] > '9') four = false;
        // The run of digits must be exactly four long, so the 2024 inside 12024 is left alone.
        // With first = 2025, "2023-2024" becomes "2025-2026".
        if (!four || (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9') ||
            (text[i + 4] >= '0' && text[i + 4] <= '9'))
            continue;
        int y = (text[i] - '0') * 1000 + (text[i + 1] - '0') * 100 + (text[i + 2] - '0') * 10 +
                (text[i + 3] - '0');
        if (y <= 2000 || y > today_year) continue;
        char digits[8];
        snprintf(digits, sizeof digits, "%04d", (first + found) % 10000);
        // Exactly four characters are replaced by four, so the text keeps its length and its end.
        // The index then skips the digits just written.
        memcpy(text + i, digits, 4);
        found++;
        i += 3;
    }
}

// Block pages move to the same calendar dates of the target year.
static void move_block_pages(int target) {
    page_rec *first = nullptr;
    for (obj_rec *r = page_list; r && !first; r = r->next)
        if (r->kind_field == PAGE_BLOCK) first = (page_rec *)r;
    if (!first) return;
    date_rec d;
    day_to_date(first->jd, &d);
    // Months before the academic start belong to the second calendar year. With a July start and
    // target 2025, a page beginning 1 July 2024 goes to 1 July 2025, a shift of 365 days, while a
    // January date would go to 2026.
    int same = day_number(d.day, d.month, target + (d.month < acad_start_month ? 1 : 0));
    int shift = converting_back ? -(first->jd - same) : same - first->jd;
    if (converting_back)
        shift = day_number(d.day, d.month, target + (d.month < acad_start_month ? 1 : 0)) - first->jd;
    // All block pages use the shift worked out from the first one in the list, so the distances
    // between pages stay the same.
    for (obj_rec *r = page_list; r; r = r->next) {
        if (r->kind_field != PAGE_BLOCK) continue;
        page_rec *p = (page_rec *)r;
        // The ten days that end the page are copied onto the ten days
        // before its first day, so that the new year starts where the old
        // one left its persons; the first day keeps its own rotation.
        int end = index_of(p->jd + p->ndays - 1);
        int begin = index_of(p->jd) - 1 + (target % 4 == 3 ? 1 : 0);
        for (obj_rec *s = staff_list; s; s = s->next) {
            if (s->kind_field != p->staff_type) continue;
            staff_rec *st = (staff_rec *)s;
            for (day_array_rec *a : {st->days, st->xc_days}) {
                if (!a) continue;
                for (int k = 0; k < 10; k++) {
                    int from = end - k, to = begin - k;
                    if (from >= 1 && from <= LAST && to >= 1 && to <= LAST) a->v[to] = a->v[from];
                }
            }
        }
        // The page's date moves only after its closing days were copied, because both index ranges
        // above are taken from the old date.
        p->jd += shift;
        // A zero here is kept as zero; adding the shift would turn an empty entry into a date.
        for (int &j : p->mode_jd)
            if (j) j += shift;
        for (int i = 0; i < MAX_BLOCKS; i++)
            if (p->block_starts[i]) p->block_starts[i] = (int16_t)(p->block_starts[i] + shift);
        renumber_years(p->name, NAME_SIZE, target);
        if (p->title) renumber_years(p->title, (int)strlen(p->title) + 1, target);
    }
}

// Mode 4 replaces the prepared text and caption with its own, as it narrows the schedule to one
// year instead of opening a new one. A result of 0 makes start_next_year stop and set cancelled.
static int ask_conversion(int mode) {
    char caption[64], text[1600], span[64];
    int next = acad_sched ? sched_year + 1 : last_year + 1;
    snprintf(caption, sizeof caption, "Begin scheduling for %d", next);
    if (acad_sched) {
        snprintf(span, sizeof span, "%d-%d", next, next + 1);
        snprintf(
            text, sizeof text,
            "This function creates a new schedule for %s. It saves\ryou from having to re-enter staff and "
            "services.\r\rThe new schedule will be independent of the current year.\rYou'll be able to go "
            "back and forth between years as needed.\r\rIf someone has already begun working in %s, "
            "you\rshouldn't start an all-new %s schedule. Open the\rexisting %s schedule and add to "
            "it.\r\rContinue with conversion?",
            span, span, span, span);
    } else {
        if (first_year == last_year)
            snprintf(span, sizeof span, "%d", first_year);
        else
            snprintf(span, sizeof span, "%d through %d", first_year, last_year);
        snprintf(
            text, sizeof text,
            "The schedule on screen covers %s. This function opens space for %d. The new months will be "
            "empty of assignments. \r\rIf you or a colleague has already started working in %d, open the "
            "%d schedule. Otherwise you'll have two %d files and whichever is published last will overwrite "
            "the other. \r\rIf this is the first time you or a colleague has advanced into %d, or you want "
            "to start a new %d schedule, then continue.\r\rContinue with conversion?",
            span, next, next, next, next, next, next);
    }
    if (mode == 4) {
        int keep = year_range_year ? year_range_year : sched_year;
        snprintf(
            text, sizeof text,
            "This function saves %d only. If you haven't already made a backup of %d-%d, cancel and go to "
            "File / Save As without holding Ctrl.\r\rTo separate our other years, reopen the master %d-%d "
            "schedule, put a month from another year on screen and Ctrl click on Save As again.\r\rContinue?",
            keep, first_year, last_year, first_year, last_year);
        return ask_yes_no_captioned("Break schedule into sepearate years", text,
                                    MBF_YESNO | MBF_ICONQUESTION);
    }
    return ask_yes_no_captioned(caption, text, MBF_YESNO | MBF_ICONQUESTION);
}

static intptr_t text_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t param) {
    if (msg == MSG_INITDIALOG) {
        // param points to four strings: the text, the two button labels and the caption. A null
        // label or caption leaves what the dialog already shows. The array belongs to ask_box and
        // is read only while the box is being set up.
        const char *const *texts = (const char *const *)param;
        set_dlg_item_text(dlg, 1405, texts[0]);
        if (texts[1]) set_dlg_item_text(dlg, 6, texts[1]);
        if (texts[2]) set_dlg_item_text(dlg, 7, texts[2]);
        if (texts[3]) set_window_text(dlg, texts[3]);
        return 1;
    }
    if (msg == MSG_COMMAND) {
        int id = (int)(wparam & 0xFFFF);
        if (id == 6 || id == 7 || id == 2 || id == 1) {
            end_dialog(dlg, id);
            return 1;
        }
    }
    return 0;
}

// A box of a text and up to two own buttons (6 and 7) besides Cancel (2).
static intptr_t ask_box(const char *name, const char *caption, const char *text, const char *first,
                        const char *second) {
    const char *texts[4] = {text, first, second, caption};
    return run_dialog(name, text, text_proc, (intptr_t)texts);
}

// Mode 0 asks and then advances, 1 goes back a year, 3 advances without questions or closing
// message, and 4 keeps only the year on screen. Returns 1 when done, or 0 when there is no page or
// the user declined.
int start_next_year(int mode) {
    cancelled = 0;
    if (!page_list) return 0;
    // Holding Ctrl and Shift turns any other mode into the move back, which also skips the
    // questions below.
    if (mode != 1 && (key_state(VKEY_CONTROL) & 0x8000) && (key_state(VKEY_SHIFT) & 0x8000)) mode = 1;
    if (mode == 0 || mode == 4) {
        // The check for a schedule of the coming year at the service comes
        // with the web client.
        confirm_save_changes();
        if (cancelled) return 0;
        if (!ask_conversion(mode)) {
            cancelled = 1;
            return 0;
        }
    }
    converting_back = mode == 1 ? 1 : 0;
    note_states.clear();
    // Holds refreshes while pages and arrays are out of step. Each way out below has to lower it
    // again, the cancel included.
    refresh_hold++;
    // year_setup changes sched_year further down, but the old file still has to be listed under
    // the year it belongs to.
    const int old_year = sched_year;
    int on_screen = year_range_year ? year_range_year : sched_year;
    int target = mode == 1 ? sched_year - 1 : acad_sched ? sched_year + 1 : first_year + 1;
    if (mode == 4 && !acad_sched) target = on_screen;

    // A window from 2023 to 2024 becomes 2023 to 2025 and its arrays stay where they are; the new
    // months use the free end of them. Once it holds three years, the next advance takes the other
    // branch and drops the first.
    if (!acad_sched && year_count < 3 && mode != 4 && mode != 1) {
        // Room for one more year in the window: extend instead of moving.
        int ny = last_year + 1;
        int jan1 = index_of(day_number(1, 1, ny));
        // All notes are marked before any are repeated, since the marks decide which January notes
        // get copied.
        for (obj_rec *p = page_list; p; p = p->next) mark_recurring_notes(p->notes, jan1);
        for (obj_rec *p = staff_list; p; p = p->next) mark_recurring_notes(p->notes, jan1);
        last_year = ny;
        year_count = last_year - first_year + 1;
        for (obj_rec *p = page_list; p; p = p->next) repeat_recurring_notes(p->notes, jan1);
        for (obj_rec *p = staff_list; p; p = p->next) repeat_recurring_notes(p->notes, jan1);
        year_setup(sched_year); // the window's last day
        init_holidays(0, -1);   // the holidays of every year, the new one too
        for (obj_rec *l = line_list; l; l = l->next) {
            service_rec *ln = (service_rec *)l;
            extend_weekly_patterns(ln->custom_times, jan1);
            // The holiday value is written after the weekly pattern, so on a holiday it wins over
            // the value of that weekday.
            extend_holiday_constant(ln->custom_times, jan1);
        }
        for (obj_rec *p = staff_list; p; p = p->next)
            if (p->days) extend_weekly_patterns(p->days->v, jan1);
    } else {
        int old_first = sched_first_jd;
        int new_sched_year = mode == 1 ? sched_year - 1 : mode == 4 ? on_screen : sched_year + 1;
        int new_first = first_jd_of(new_sched_year);
        // The distance between the two windows' first days is positive when moving ahead, which
        // lowers the indexes, and negative when going back.
        int m = new_first - old_first;
        // For a calendar schedule this is 1 January of the window's last year: with sched_year
        // 2022 and three years, the new window starts from 2023 and 2023 + 2 gives 2025. A block
        // schedule 2025-26 takes 1 January 2026.
        int jan1 = day_number(1, 1, acad_sched ? new_sched_year + 1 : new_sched_year + (year_count - 1)) -
                   new_first + 1;
        if (mode == 4) jan1 = day_number(1, 1, on_screen) - new_first + 1;
        if (!acad_sched) {
            // The persons without assignments in the new year first; their
            // recurring notes are marked on the way.
            int jan1_now = index_of(day_number(1, 1, last_year + 1));
            // The call is made even where nobody may be removed, because it also marks the
            // persons' recurring notes. It has to run before the shift, as jan1_now counts from
            // the old window's first day.
            zap_unused_staff(mode == 4 ? 0 : mode == 1 ? 0 : 1, 1, jan1_now);
            // A cancel is still possible here because no array has moved yet. Only the refresh
            // hold and the direction flag have to be taken back.
            if (cancelled) {
                refresh_hold--;
                converting_back = 0;
                return 0;
            }
            for (obj_rec *p = page_list; p; p = p->next) mark_recurring_notes(p->notes, jan1_now);
        } else {
            move_block_pages(target);
        }
        for (obj_rec *l = line_list; l; l = l->next) {
            service_rec *ln = (service_rec *)l;
            // Read before the shift, which would push it out of the window. If the array is empty
            // afterwards and this entry was 1, the 1 is put back at the first day.
            int16_t first_custom = ln->custom_times ? ln->custom_times[1] : 0;
            shift_line(ln, m);
            if (!converting_back) {
                extend_weekly_patterns(ln->custom_times, jan1);
                if (ln->custom_times && all_zero(ln->custom_times) && first_custom == 1)
                    ln->custom_times[1] = 1;
            }
        }
        for (obj_rec *r = page_list; r; r = r->next) {
            page_rec *p = (page_rec *)r;
            if (p->special_days) shift_year_array(p->special_days->v, m);
            shift_note_array(p->notes, m);
            repeat_recurring_notes(p->notes, jan1);
        }
        // The clinic weekdays of a block schedule stay on their weekdays.
        int wed = day_number(15, 7, new_sched_year);
        while (weekday_plain(wed) != 3) wed++;
        int clinic_shift = 3 - weekday_plain(wed + 1);
        for (obj_rec *r = staff_list; r; r = r->next) {
            staff_rec *s = (staff_rec *)r;
            shift_note_array(s->notes, m);
            repeat_recurring_notes(s->notes, jan1);
            if (!acad_sched) {
                shift_record_arrays(s, m);
                for (day_array_rec *a : {s->xc_days, s->clinic_am, s->clinic_pm, s->clinic_eve, s->vajv,
                                         s->clinic_times[0], s->clinic_times[1], s->clinic_times[2]})
                    if (a) shift_year_array(a->v, m);
            } else {
                // A clinic half-day's custom hours move with its clinics.
                for (day_array_rec *a : {s->clinic_am, s->clinic_pm, s->clinic_times[0], s->clinic_times[1]})
                    if (a) shift_day_array(a->v, LAST, clinic_shift);
            }
        }
        // The year bookkeeping.
        if (mode == 4) {
            // Keeping one year makes both ends equal, so year_count becomes 1. Otherwise a
            // calendar window slides with both ends together and its length is unchanged.
            first_year = last_year = on_screen;
        } else if (!acad_sched) {
            first_year += mode == 1 ? -1 : 1;
            last_year += mode == 1 ? -1 : 1;
        }
        year_count = last_year - first_year + 1;
        year_setup(new_sched_year);
        for (obj_rec *r = staff_list; r; r = r->next) clear_past_requests(&((staff_rec *)r)->req, 1);
        if (acad_sched) clear_past_requests(&holiday_tab, 1);
    }
    // A block schedule's new year is a schedule of its own: the old year's
    // file stays that year's (listed, to go back to), and the first save
    // of the new one asks for its name.
    if (acad_sched && mode != 4 && doc_fn) {
        add_year_file(old_year, doc_fn, nullptr, 0);
        update_window_title(nullptr);
    }
    // The whole window moved: the undo steps of the old one no longer apply.
    undo_clear();
    redo_clear();
    cpg = nullptr;
    goto_page((page_rec *)page_list, 0);
    tally_new_year(sched_first_jd); // the periods and tally ranges of the new year
    refresh_hold--;
    mark_modified();
    // The page is shown as the new year has it: its cells worked out again
    // and the window drawn anew (the other-year loader shows it itself).
    if (mode != 3) goto_page(cpg, 1);
    refresh_all_views();
    update_window_title(doc_fn);
    // The direction is kept for the closing message, since the flag itself is cleared before any
    // box opens.
    int kept_mode = converting_back;
    converting_back = 0;
    // The map is keyed by note addresses, so entries left here could outlive their notes and match
    // a later record at the same address.
    note_states.clear();

    char text[400];
    if (mode == 4) {
        snprintf(
            text, sizeof text,
            "The schedule on screen now covers %d only.\r\rDo not save this to Kavri until you've split %d%s "
            "from the original\rmultiple-year schedule and saved a %d%s schedule to Kavri.",
            on_screen, on_screen, acad_sched ? "" : " only", on_screen, acad_sched ? "" : " only");
        msg_ok(text);
        save_schedule(1, nullptr);
    } else if (mode == 0 && acad_sched) {
        char steps[200];
        snprintf(
            steps, sizeof steps,
            "Your schedule now covers %d-%02d.\r\rSave it under a new name, then check the block dates, the "
            "staff and the services of the new year.",
            sched_year, (sched_year + 1) % 100);
        intptr_t r = ask_box("CVTDRES", nullptr, steps, nullptr, nullptr);
        if (r == 6) term_printf("start_next_year: the help page is the service's\n");
    } else if (mode != 3) {
        if (kept_mode)
            snprintf(text, sizeof text, "I've converted your schedule back to %d.", sched_year);
        else
            snprintf(text, sizeof text,
                     "I've converted your schedule.\r\rYou can now continue scheduling through %d.",
                     acad_sched ? sched_year + 1 : last_year);
        msg_ok(text);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Before a year change
// ---------------------------------------------------------------------------

static int advance_check_depth;

// Stops a change that reaches too far ahead, unless the user insists, and then passes the year to
// advance_year. Returns its result, or 0 when the change was refused.
int advance_year_check(int year, int show, int arg, int flags) {
    (void)arg;
    (void)flags;
    // While the probe is nonzero, a call is only counted and no box or year change follows.
    if (year_edge_probe) {
        year_edge_probe++;
        return 0;
    }
    // A second call arriving while the first is still at work, for instance from behind one of its
    // boxes, ends here. Both later exits must lower the depth, or every following year change
    // would be ignored.
    if (advance_check_depth) return 0;
    advance_check_depth++;
    today_day_number();
    int ly = acad_sched ? sched_year : last_year;
    // With today in 2025, 2028 is always too far. 2027 is too far from January to November if the
    // schedule ends before 2025, and is accepted in December or when it already reaches 2025.
    bool too_far = year > today_year + 2 || (year == today_year + 2 && today_month < 12 && ly < year - 2);
    if (too_far) {
        char text[500];
        int n = snprintf(
            text, sizeof text,
            "You're moving the schedule too far into the future.\rYou can't schedule %d until the end "
            "of %d.",
            year, year - 2);
        bool early = ly < today_year;
        // snprintf returns the length it needed, not what it wrote. Checking it against the buffer
        // keeps the appended sentence inside when the first part was cut.
        if (early && n > 0 && n < (int)sizeof text)
            snprintf(text + n, sizeof text - (size_t)n, "\r\r(Hold Ctrl & click OK to begin %d now.)", year);
        msg_ok(text);
        bool go = false;
        // Ctrl is read after the message has closed, so it has to be held while OK is clicked.
        // Even then, a second question must be answered with yes.
        if (early && (key_state(VKEY_CONTROL) & 0x8000)) {
            snprintf(
                text, sizeof text,
                "You're moving the schedule into %d much earlier than we recommend.\r\rIf you go into %d "
                "now, "
                "your active schedule won't have data from %d. You won't be able to run tallies that include "
                "%d and it won't be as easy to view %d assignments in Tarvex.\r\rAre you sure you want to "
                "continue?",
                year, year, ly, ly, ly);
            go = ask_yes_no_captioned(nullptr, text, MBF_YESNO | MBF_ICONWARNING) == 1;
        }
        if (!go) {
            cancelled = 1;
            advance_check_depth--;
            return 0;
        }
    }
    if (show && main_hwnd) show_window(main_hwnd, SHOW_NORMAL);
    int r = advance_year(year, nullptr, 0, 0, 0);
    advance_check_depth--;
    return r;
}

int advance_to_next_year() {
    return advance_year_check((acad_sched ? sched_year : last_year) + 1, 1, 0, 2);
}

// A listed file that passes the check for this year is used without asking. Without one, quiet
// leaves the search to open_other_year, and otherwise the user is asked through open_year_file.
int advance_year(int year, obj_rec *record, int kind, int keep, int quiet) {
    int entry = find_year_file(year);
    if (entry && yrfile_name[entry] && QFCmp(yrfile_name[entry], year, 0)) {
        if (keep) return open_other_year(year, record, kind, 1, yrfile_name[entry], 1);
        // The outcome of the switch is read from cancelled, as the return value here has to be 0
        // or 1.
        switch_year_file(year, 0, 0, 0, 1, 0);
        return cancelled ? 0 : 1;
    }
    if (quiet) return open_other_year(year, record, kind, keep, nullptr, 3);
    char covers[120], text[600];
    if (acad_sched || first_year == last_year)
        snprintf(covers, sizeof covers, "The schedule on screen covers %d.",
                 acad_sched ? sched_year : first_year);
    else
        snprintf(covers, sizeof covers, "The schedule on screen covers %d through %d.", first_year,
                 last_year);
    snprintf(
        text, sizeof text,
        "%s%sIf you or a colleague has already begun scheduling for %d, open the %d schedule.%sOtherwise, "
        "choose 'Advance' to slide the schedule ahead and begin a fresh %d.",
        covers, "\r\r", year, year, "\r\r", year);
    return open_year_file(year, 0, text);
}

// Gets the year either by advancing or from a file the user picks. The picked file is tried
// against the open schedule first, then listed, and only then switched to.
int open_year_file(int year, int flags, const char *text) {
    (void)flags;
    cancelled = 0;
    if (settings.web_client_mode)
        term_printf("open_year_file: the year comes from the service with the web client\n");
    int next = (acad_sched ? sched_year : last_year) + 1;
    // Advancing is offered only for the year directly after the schedule: with 2025 as the last
    // year, 2026 gets both buttons, while 2027 or 2024 can only be opened from a file.
    if (year == next) {
        char adv[40], opn[60];
        snprintf(adv, sizeof adv, "&Advance to %d", year);
        snprintf(opn, sizeof opn, "&Open an existing %d schedule ...", year);
        intptr_t r = ask_box("YEARASK", nullptr, text ? text : "", adv, opn);
        if (r == 6) return start_next_year(0);
        if (r != 7) {
            cancelled = 1;
            return 0;
        }
    } else {
        char body[500];
        int n = snprintf(body, sizeof body, "%s Please open your '%02d schedule file.", text ? text : "",
                         year % 100);
        if (year == sched_year - 1 && n > 0 && n < (int)sizeof body)
            snprintf(body + n, sizeof body - (size_t)n,
                     "%s\r\rOr hold Ctrl and click OK to create a new %d for entering past data.\r\r", "",
                     year);
        intptr_t r = ask_box("OPNYF", nullptr, body, nullptr, nullptr);
        // The way back needs the first button, the year just before sched_year, and Ctrl still
        // held when the box closes. Without Ctrl, the same button goes on to the file choice.
        if (r == 6 && year == sched_year - 1 && (key_state(VKEY_CONTROL) & 0x8000)) return start_next_year(1);
        if (r != 6) {
            cancelled = 1;
            return 0;
        }
    }
    char title[64], path[PATH_SIZE];
    snprintf(title, sizeof title, "Select your %d schedule file...", year);
    if (!choose_schedule_file(title, path, 2)) return 0;
    nyr = year > sched_year ? 1 : 0;
    // The distance is unsigned, so the larger year comes first and nyr keeps the direction. From
    // 2025, the year 2023 gives nyr 0 and distance 2.
    year_distance = (unsigned char)(year > sched_year ? year - sched_year : sched_year - year);
    if (!try_other_year_file(path, nullptr, 0, year, 0)) {
        char msg[PATH_SIZE + 60];
        snprintf(msg, sizeof msg, "\"%s\"%cdoes not match up with the open schedule.", path,
                 strlen(path) >= 51 ? '\r' : ' ');
        msg_ok(msg);
        cancelled = 1;
        return 0;
    }
    if (!add_year_file(year, path, nullptr, 0)) {
        cancelled = 1;
        return 0;
    }
    switch_year_file(year, 0, 0, 0, 1, 0);
    return cancelled ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The software update
// ---------------------------------------------------------------------------

int update_software() {
    char probe[PATH_SIZE];
    snprintf(probe, sizeof probe, "%stvx_update.tmp", prog_dir ? prog_dir : "");
    // prog_dir is tested first, so without a folder the probe is not tried and the message below
    // is shown with an empty path.
    if (!prog_dir || !probe_writable(probe, 1)) {
        char text[PATH_SIZE + 200];
        snprintf(text, sizeof text,
                 "You don't have permission to write files\rinto the folder where Tarvex is "
                 "installed:\r\r%s\r\rYou'll need IT help to install the update.",
                 prog_dir ? prog_dir : "");
        msg_ok(text);
        return 0;
    }
    if (page_list) {
        confirm_save_changes();
        if (cancelled) return 0;
        // A copy of the schedule under the backup name of its year.
        backup_save = 1;
        char path[PATH_SIZE];
        snprintf(path, sizeof path, "%s", autobackup_file_name(sched_year));
        save_schedule(0, path);
        backup_save = 0;
    }
    int year = (acad_sched ? sched_year : last_year) + 1;
    if (!fetch_installer(year)) return 0;
    return launch_installer();
}

int ask_update_software(const char *service_text) {
    char first[60];
    int year = (acad_sched ? sched_year : last_year) + 1;
    snprintf(first, sizeof first, "&Download the %d software ...", year);
    intptr_t r =
        ask_box("YEARASK", "Update software", service_text ? service_text : "", first, "Do it later");
    // Only the download button starts the update. The second button and Cancel both return 0.
    return r == 6 ? update_software() : 0;
}

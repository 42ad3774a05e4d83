// The menu of a line's row heading with the row copy on the Clipboard, the
// removal of a line, the tally-area menus, the covering-from abbreviation,
// and the request-bar and swap-flag menus.
#include "shell/row_popup.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/master_service.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/references.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/box_refresh.h"
#include "panels/pending_boxes.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/side_boxes.h"
#include "platform/queue.h"
#include "rules/day_after.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "schedfile/row_clip.h"
#include "shell/commands.h"
#include "shell/grid_popup.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/cursor.h"
#include "views/redraw.h"
#include "views/tally_table.h"

// Id of the line that the next copy_row_to_clipboard is to copy; that function reads it and sets
// it back to 0, so it must be set before each call.
int row_copy_line;
// The program's own copy of the last copied row, DAY_ARRAY_LEN values owned here and freed when
// the next copy replaces it. It makes the menu offer a paste, but the pasted values come from the
// Clipboard text.
int16_t *row_copy_days;
// Id of the line whose splits were copied, 0 when its primary assignments were. An id is kept
// instead of a pointer because the line may be gone by the time of the paste.
int row_copy_split_src;
// Nonzero while remove_row calls itself for the marked lines; the inner calls then ask nothing and
// leave the redraw to the outer one.
unsigned char row_bulk_removal;

// Gives null for a line with no parent id as well as for a null line; callers take that as a line
// standing without a service.
static service_rec *service_of(const service_rec *line) {
    return line && line->parent > 0 ? (service_rec *)find_obj(OBJ_SERVICE, line->parent) : nullptr;
}

// ---- The row-heading menu ----------------------------------------------------------------

static struct {
    // Filled by row_heading_build and read by row_heading_act: the line under the cursor and the
    // menu index of each item, -1 for an item that was not offered.
    service_rec *line;
    int copy, paste, insert, remove, times, clear_times, xcov, whos_on, separator, xwl;
} rh;

int row_heading_build(pop_list *l) {
    pop_clear(l);
    // Filling with 0xFF bytes turns each int index into -1. It also leaves the line pointer
    // unusable, which is why it is assigned straight afterwards.
    memset(&rh, -1, sizeof rh);
    rh.line = cursor_row >= 1 ? (service_rec *)cell_obj(0, cursor_row) : nullptr;
    service_rec *line = rh.line;
    if (!line || !svc_rows) {
        rh.line = nullptr;
        return 0;
    }
    service_rec *svc = service_of(line);
    rh.copy = pop_add(l, "&Copy row / entire year", 0);
    check_row_clipboard();
    if (row_copy_days || row_clip_ready) rh.paste = pop_add(l, "&Paste full year", 0);
    service_rec *named = svc ? svc : line;
    // A line without a service can always be duplicated; a service takes another line only while
    // it has fewer than 119 slots. row_heading_act tests the same limit again before it inserts.
    if (!svc || svc_line_slots(svc) < 119) rh.insert = pop_addf(l, 0, "&Insert another %s row", named->name);
    if (svc) rh.remove = pop_add(l, "&Remove row", 0);
    if (acad_sched && settings.show_requests) rh.times = pop_add(l, "Shift &times...", 0);
    if (line->custom_times) rh.clear_times = pop_add(l, "Clear all c&ustom shift times...", 0);
    // Whether the item appears depends on the service, or on the line itself when it has none, but
    // the check mark and the later toggle use the line's own xcfr.
    if (call_page && (named->xcov == 2)) {
        pop_sep(l);
        rh.xcov = pop_add(l, "Show where people &X-cover from", line->xcfr);
    }
    pop_sep(l);
    int web = sch_hdr.web_sid[0] != 0;
    if (web)
        rh.whos_on = pop_addf(l, line->onwo != 0 || line->owru, line->owru ? "%s ..." : "%s",
                              "Include in site-wide \"&Who's on\"' list");
    else
        rh.whos_on = pop_add(l, "Include in \"&Who's on\"' list", line->onwo != 0);
    // The cast reads onwo as a signed byte, so 0xFF counts as -1 and does not bring up the
    // separator item by itself, although the item above is checked for any nonzero value.
    if ((int8_t)line->onwo > 0 || (web && acad_sched && shift_page))
        rh.separator = pop_add(l, "&Separator bar for \"Who's on\" list ...", line->whos_on_separator);
    rh.xwl = pop_add(l, "Kavri staffing &link...", 0);
    return l->n;
}

void copy_row_to_clipboard() {
    service_rec *line = (service_rec *)find_obj(OBJ_LINE, row_copy_line);
    row_copy_line = 0;
    if (!line || !line->days) return;
    const int16_t *src = line->days->v;
    // Cleared before the question, so a copy of primary assignments does not leave an earlier
    // split source behind for paste_row to ask about.
    row_copy_split_src = 0;
    if ((popup_keys() & KEY_MOD_SHIFT) && line->spid &&
        ask_yes_no_cancel("Copy splits instead of primary assignments?", nullptr, 0)) {
        src = line->spid;
        row_copy_split_src = line->id;
    }
    int n = row_clip_days();
    // Room is reckoned at 8 characters a day plus 32: a 365-day row gets 32 + 2920 = 2952 bytes.
    // The Clipboard is written only when row_clip_format reports a positive result.
    int size = 32 + n * 8;
    char *text = (char *)local_alloc(size);
    if (!text) return;
    if (row_clip_format(src, n, text, size) > 0) text_to_clipboard(text);
    local_free(text);
}

// Writes the Clipboard's values into days and returns how many were written, 0 when memory or text
// is lacking. The first value goes to index 1, and days beyond the end of the text keep what they
// had.
int paste_row_from_clipboard(int16_t *days, int skip_zero) {
    enum { MAX_TEXT = 8400 };
    char *text = (char *)local_alloc(MAX_TEXT + 1);
    int *values = (int *)local_alloc(sizeof(int) * UNDO_ROW_VALUES);
    int written = 0;
    if (text && values && clipboard_text(text, MAX_TEXT) > 0) {
        int n = row_clip_parse(text, values, UNDO_ROW_VALUES);
        for (int k = 0; k < n && k + 1 <= DAY_LAST_INDEX; k++) {
            int v = values[k];
            // With skip_zero an empty day in the copy leaves the target alone: 0, 5, 0 pasted over
            // 7, 8, 9 gives 7, 5, 9 if person 5 exists. Without it the row becomes 0, 5, 0.
            if (v == 0 && skip_zero) continue;
            // Outside text: a value that names no person leaves the day alone.
            if (v != 0 && (v < 0 || !find_obj(OBJ_STAFF, v & 0xFFF))) continue;
            // Only the low 12 bits were checked as a person's id, yet the upper bits are stored
            // too: 4101 is 0x1005, looked up as person 5 and written as 0x1005.
            days[k + 1] = (int16_t)v;
            written++;
        }
    }
    local_free(text);
    local_free(values);
    return written;
}

// "p": the row copy pasted into the cursor row's line, one undo step.
static void paste_row(service_rec *line) {
    check_row_clipboard();
    if (!row_clip_ready) return;
    // A line that has no days yet gets one new array, which days and base_days then share.
    if (!line->days) line->base_days = line->days = new_day_array(line->id);
    if (!line->days) return;
    // Must come before the paste, since the undo step has to hold the row as it was.
    undo_push(1 /* the row's day array */, line, 0, 0);
    // Ctrl or Alt held during the paste merges the copy into the row, leaving the target's days
    // alone where the copy is empty.
    paste_row_from_clipboard(line->days->v, (popup_keys() & (KEY_MOD_CTRL | KEY_MOD_ALT)) != 0);
    mark_modified();
    compute_tallies(cpg ? cpg->col_unit : 0);
    redraw_row(cursor_row);
    // Pasting copied splits can finish a move: the source line is looked up again by id, and its
    // splits are cleared on request. It may stand on another row, so all cells are redrawn, not
    // just the cursor row.
    service_rec *src = row_copy_split_src ? (service_rec *)find_obj(OBJ_LINE, row_copy_split_src) : nullptr;
    if (src && src->spid && ask_yes_no_cancel("Remove splits from original row?", nullptr, 0)) {
        for (int i = 1; i <= DAY_LAST_INDEX; i++) src->spid[i] = 0;
        redraw_all_cells();
    }
    refresh_all_views();
}

// Relies on row_heading_build having just filled rh. With a list, the choice is popup_choice,
// where 255 means none; with a null list, the letter alone selects copy or paste.
void row_heading_act(pop_list *l, int letter) {
    service_rec *line = rh.line;
    if (!line) return;
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (!l) c = letter == 'c' ? rh.copy : letter == 'p' ? rh.paste : -1;
    if (c < 0) return;
    // c is at least 0 from here on, so an item that was not offered, with its index of -1, cannot
    // match in this chain.
    if (c == rh.copy) {
        if (line->days) {
            local_free(row_copy_days);
            row_copy_days = (int16_t *)local_alloc(sizeof(int16_t) * DAY_ARRAY_LEN);
            if (row_copy_days) memcpy(row_copy_days, line->days->v, sizeof(int16_t) * DAY_ARRAY_LEN);
        }
        row_copy_line = line->id;
        copy_row_to_clipboard();
    } else if (c == rh.paste) {
        paste_row(line);
    } else if (c == rh.insert) {
        if (service_rec *svc = service_of(line); !svc || svc_line_slots(svc) <= 118) dup_line(line, 1, 1);
        full_redraw();
    } else if (c == rh.xwl) {
        show_xwl();
    } else if (c == rh.remove) {
        remove_row(line, service_of(line));
    } else if (c == rh.separator) {
        edit_whos_on_separator(line);
    } else if (c == rh.times) {
        open_late_box();
    } else if (c == rh.clear_times) {
        int n = 0;
        for (int i = 2; i <= DAY_LAST_INDEX; i++) n += line->custom_times[i] != 0;
        char q[80];
        snprintf(q, sizeof q, "Clear all (%d) custom times?", n);
        // An array holding no times is dropped without a question. Setting the pointer to null
        // matters beyond the free, because row_heading_build offers this item whenever
        // custom_times is set.
        if (n == 0 || ask_yes_no_cancel(q, nullptr, 0)) {
            far_free(line->custom_times);
            line->custom_times = nullptr;
            mark_modified();
            redraw_all_cells();
        }
    } else if (c == rh.whos_on) {
        whos_on_toggle(line);
    } else if (c == rh.xcov) {
        line->xcfr = !line->xcfr;
        mark_modified();
        redraw_row(cursor_row);
    }
}

// The letters c and p act at once without showing a menu, but the list is still built, because
// that is what finds the line and the item indexes. The result is 0 in every case.
int row_heading_popup(int letter) {
    pop_list *l = new pop_list;
    row_heading_build(l);
    if (letter == 'c' || letter == 'p') {
        if (letter == 'p' && rh.paste < 0 && rh.line && row_copy_days)
            rh.paste = l->n; // copied in this program
        row_heading_act(nullptr, letter);
    } else {
        int got = pop_show(l);
        if (got) row_heading_act(l, got);
    }
    delete l;
    return 0;
}

// ---- Removing a line ------------------------------------------------------------------------

static int assigned_days(const service_rec *line) {
    // Counts the days with a value above 0; a line that has no day array counts as having none.
    int n = 0;
    if (line->days)
        for (int i = 1; i <= DAY_LAST_INDEX; i++) n += line->days->v[i] > 0;
    return n;
}

// Takes the line out of every reference, its service's members and the list.
static void drop_line(service_rec *line, service_rec *service) {
    // Kept apart because the id is still needed after the references are cleared, when the record
    // itself is deleted.
    int id = line->id;
    for (obj_rec *s = staff_list; s; s = s->next)
        if (s->days)
            for (int i = 1; i <= DAY_LAST_INDEX; i++) {
                int v = (uint16_t)s->days->v[i];
                if ((v & 15) == 6 && (v >> 4) == id) s->days->v[i] = 0;
            }
    if (service) {
        int slots = svc_line_slots(service) + 1;
        for (int k = 0; k < slots && k < MAX_MEMBERS; k++)
            if (service->members[k] == id) {
                // Closes the gap so the members stay in order without a hole: 3, 7, 9 without 7
                // becomes 3, 9, and the freed last place is set to 0.
                for (int j = k; j + 1 < MAX_MEMBERS; j++) service->members[j] = service->members[j + 1];
                service->members[MAX_MEMBERS - 1] = 0;
                // nlines is one less than the number of lines: removing the only line takes it
                // from 0 to -1, which off_schedule tests below.
                service->nlines--;
                number_condensed_lines(service);
                break;
            }
    }
    clear_other_refs(OBJ_LINE, id);
    // A call schedule's service whose last line went has no place on the
    // schedule: it goes with its line.
    int off_schedule = service && service->nlines < 0 && !acad_sched;
    delete_obj(OBJ_LINE, id);
    if (off_schedule) delete_obj(OBJ_SERVICE, service->id);
    if (cpg && cpg->rows > 0) cpg->rows--;
    // The cursor may have stood on the last row, which is no longer there.
    clamp_cursor_row();
    mark_modified();
}

// Asks, may offer to remove similar lines as well, then deletes through drop_line. The line
// pointer is dead after a deletion, and the result is 0 whether or not anything was deleted, so a
// caller cannot tell from it. The service may be null.
int remove_row(service_rec *line, service_rec *service) {
    if (!line) return 0;
    if (!row_bulk_removal) {
        // Retired lines: staffed until before the first schedule year.
        int new_year = day_number(1, 1, first_year), retired_count = 0;
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *l = (service_rec *)o;
            l->mark = l->end_day && l->end_day < new_year && (!l->start_day || l->start_day < line->end_day);
            retired_count += l->mark;
        }
        int retired = line->mark;
        // The marks serve one of two groups. When this line is not retired, the retired ones are
        // unmarked, so that only lines without assignments can be marked below.
        if (!retired) {
            for (obj_rec *o = line_list; o; o = o->next) o->mark = 0;
            retired_count = 0;
        }
        int marked = 0;
        char q[300];
        snprintf(q, sizeof q, "Delete row '%s'?", line->name);
        if (callshift_view) {
            int n = assigned_days(line);
            // Fewer than 5 assignments are not mentioned in the question: a line with 4 gets the
            // plain text, one with 5 has its count added.
            if (n >= 5) snprintf(q + strlen(q), sizeof q - strlen(q), " and its %d assignments?", n);
            if (n == 0 && !retired)
                for (int r = 1; r <= page_row_count; r++) {
                    select_row(r);
                    service_rec *o = (service_rec *)cur_row;
                    // Looking the id up and comparing pointers makes sure the row really holds a
                    // line record. The test of mark keeps a line shown on two rows from being
                    // counted twice. The line being removed is counted too when it is on the page.
                    if (o && find_obj(OBJ_LINE, o->id) == o && !o->mark && !assigned_days(o)) {
                        o->mark = 1;
                        marked++;
                    }
                }
        }
        snprintf(q + strlen(q), sizeof q - strlen(q), "\r\r(No undo)");
        if (!ask_yes_no_cancel(q, nullptr, 48)) return 0;
        if (line->mark) {
            int others = (retired ? retired_count : marked) - 1;
            // With 6 retired lines and a schedule from 2020 to 2022, the other 5 are offered; with
            // 5 retired lines, or only two years, nothing is. For lines without assignments one
            // other is enough.
            if ((retired && retired_count > 5 && last_year - first_year >= 2) || (!retired && others >= 1)) {
                if (retired)
                    snprintf(q, sizeof q,
                             "The shift '%s' was retired years ago.\r\rRemove the other %d shifts that "
                             "haven't been "
                             "used in years?",
                             line->name, others);
                else
                    snprintf(q, sizeof q, "Remove the other %d shifts that don't have a single assignment?",
                             others);
                if (ask_yes_no_cancel(q, nullptr, 0)) {
                    row_bulk_removal = 1;
                    // Each removal frees a node of the list being walked, so the search starts
                    // again from the head until a pass finds no marked line. The mark is cleared
                    // first, and the line of the outer call is left for drop_line below.
                    for (int again = 1; again;) {
                        again = 0;
                        for (obj_rec *o = line_list; o; o = o->next)
                            if (o->mark && o != line) {
                                o->mark = 0;
                                remove_row((service_rec *)o, service_of((service_rec *)o));
                                again = 1;
                                break;
                            }
                    }
                    row_bulk_removal = 0;
                }
                // Cancel at the second question also gives up the deletion already agreed to; No
                // goes on and removes just the one line.
                if (cancelled) return 0;
            }
        }
    }
    drop_line(line, service);
    // In a bulk removal the rule links and the views are rebuilt once, by the outer call, after
    // the last line has gone.
    if (!row_bulk_removal) {
        build_rule_links();
        full_redraw();
        refresh_all_views();
    }
    return 0;
}

// ---- The tally area -----------------------------------------------------------------------------

static struct {
    // What tally_column_build found for tally_column_act: the column's line and service, and the
    // item indexes, -1 when not offered.
    service_rec *line, *svc;
    int combine, totals, negative;
} tc;

int tally_column_build(pop_list *l, int col) {
    pop_clear(l);
    memset(&tc, -1, sizeof tc);
    tc.line = tc.svc = nullptr;
    if (col < 1) return 0;
    prepare_tally_table();
    char buf[80];
    int color;
    const char *note;
    // The heading texts are thrown away. The columns are gone through from 1 up to the wanted one
    // for the sake of tally_col_rec and tally_svc, which are read right after the loop.
    for (int k = 1; k <= col; k++) tally_heading_text(k, buf, sizeof buf, &color, &note);
    if (!tally_col_rec) return 0;
    tc.line = (service_rec *)tally_col_rec;
    tc.svc = tally_svc;
    uint8_t shown = tc.line->vc.view_flags[TALLY_FLAG_INDEX];
    // Combining needs a service with more than one line, which is nlines above 0, and one without
    // a cond.
    if (settings.tally_kind == 1 && tc.svc && tc.svc->nlines > 0 && !tc.svc->cond)
        tc.combine = pop_addf(l, tc.svc->coty, "Combine all '%s' in one column", tc.svc->name);
    tc.totals = pop_add(l, shown ? "Exclude from &totals" : "Include in &totals", 0);
    // Subtracting means something only for a column that is in the totals, so an excluded one does
    // not get this item.
    if (shown) tc.negative = pop_add(l, "Count as &negative in totals (subtract)", tc.line->negt);
    return l->n;
}

void tally_column_act(pop_list *l, int letter) {
    (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c < 0 || c >= l->n || !tc.line) return;
    if (c == tc.totals) {
        uint8_t &f = tc.line->vc.view_flags[TALLY_FLAG_INDEX];
        f = !f;
        // The tallies are computed before the redraw in both branches, so the table is painted
        // with the new figures.
        compute_tallies(cpg ? cpg->col_unit : 0);
        full_redraw();
        fill_content_list(-1);
    } else {
        if (c == tc.negative) tc.line->negt = !tc.line->negt;
        if (c == tc.combine && tc.svc) tc.svc->coty = !tc.svc->coty;
        compute_tallies(cpg ? cpg->col_unit : 0);
        redraw_client();
    }
    mark_modified();
}

int tally_column_popup() {
    if (settings.tally_kind == 2) return ytd_tally_popup();
    pop_list *l = new pop_list;
    tally_column_build(l, cursor_col);
    int letter = pop_show(l);
    if (letter) tally_column_act(l, letter);
    delete l;
    return 0;
}

static int ytd_runs = -1, ytd_begin = -1, ytd_start = -1;
static page_rec *ytd_page;
// The constant exists for its initializer, which hands the address of ytd_page to watch_record
// once, before main runs. The page pointer outlives the menu, staying set from one build to the
// next.
[[maybe_unused]] static const int ytd_page_watched = watch_record(&ytd_page);

int ytd_tally_build(pop_list *l) {
    pop_clear(l);
    ytd_runs = ytd_begin = ytd_start = -1;
    ytd_page = nullptr;
    // Stops at the first page of the last call page type; without one the menu is empty and
    // ytd_tally_act does nothing.
    for (obj_rec *p = page_list; p && !ytd_page; p = p->next)
        if (p->kind_field == last_call_page_type) ytd_page = (page_rec *)p;
    if (!ytd_page) return 0;
    char d[24];
    // A start day of 0 stands for the first month of the year, so these two items appear only when
    // another day is set, and choosing either one sets it back to 0.
    if (sch_hdr.ytd_start_day) {
        date_md(sch_hdr.ytd_start_day, d, '/');
        ytd_runs = pop_addf(l, 1, "&YTD tally runs from %s", d);
        ytd_begin = pop_add(l, "&Begin YTD tally on 1st month of the year", 0);
    }
    // Not offered when the tally already starts on this page's first day.
    if (sch_hdr.ytd_start_day != ytd_page->jd) {
        pop_sep_if(l);
        date_md(ytd_page->jd, d, '/');
        ytd_start = pop_addf(l, 0, "&Start YTD tally at %s", d);
    }
    return l->n;
}

void ytd_tally_act(pop_list *l, int letter) {
    (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c < 0 || c >= l->n || !ytd_page) return;
    int was = sch_hdr.ytd_start_day;
    if (c == ytd_runs || c == ytd_begin) sch_hdr.ytd_start_day = 0;
    if (c == ytd_start) sch_hdr.ytd_start_day = ytd_page->jd;
    // A choice that changes nothing, such as a separator, ends here without marking the schedule
    // as modified.
    if (was == sch_hdr.ytd_start_day) return;
    mark_modified();
    compute_tallies(cpg ? cpg->col_unit : 0);
    redraw_client();
}

int ytd_tally_popup() {
    pop_list *l = new pop_list;
    ytd_tally_build(l);
    int letter = pop_show(l);
    if (letter) ytd_tally_act(l, letter);
    delete l;
    return 0;
}

static int to_off_hours = -1, to_weekends = -1, to_full = -1, to_custom = -1;

int tally_options_build(pop_list *l) {
    pop_clear(l);
    to_off_hours = pop_add(l, "&Include off-schedule hours (Vac, CME, ...)", settings.include_off_hours);
    to_weekends = pop_add(l, "# of &weeks to next && previous weekend on", settings.weekend_distance);
    pop_sep(l);
    // A caption for the two items below; its index is not kept, so choosing it has no effect.
    pop_add(l, "For 2nd tally, show:", 0);
    to_full = pop_add(l, "  &Full-year", settings.second_tally_custom == 0);
    to_custom = pop_add(l, "  &Custom-range from stats page", settings.second_tally_custom == 1);
    return l->n;
}

// Returns 1 only when the range of the second tally changed, which is left to the caller to act
// on. The two switches refresh the views themselves and return 0.
int tally_options_act(pop_list *l, int letter) {
    (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c < 0 || c >= l->n) return 0;
    if (c == to_off_hours) {
        settings.include_off_hours = !settings.include_off_hours;
        refresh_all_views();
    } else if (c == to_weekends) {
        settings.weekend_distance = !settings.weekend_distance;
        refresh_all_views();
    } else if (c == to_full || c == to_custom) {
        int v = c == to_custom;
        int changed = settings.second_tally_custom != v;
        settings.second_tally_custom = (uint8_t)v;
        return changed;
    }
    return 0;
}

int tally_options_popup() {
    pop_list l;
    tally_options_build(&l);
    int letter = pop_show(&l);
    return letter ? tally_options_act(&l, letter) : 0;
}

// ---- Covering from, requests and swap flags ----------------------------------------------------------

int covering_from_popup() {
    static const char *const items[] = {"&Set covering-from abbrev.", nullptr};
    if (popup_menu(items, nullptr) != 's') return 0;
    service_rec *row = cursor_row >= 1 ? (service_rec *)cell_obj(0, cursor_row) : nullptr;
    if (!row) return 0;
    char buf[16], msg[140];
    // The same limit of 11 holds for the copy out, the prompt and the copy back, so the edited
    // text fits the record again.
    pop_copy(buf, 11, row->xcfa);
    snprintf(msg, sizeof msg, "%s covering-from abbreviation:", row->name);
    prompt_dialog("GETXCF", msg, buf, 11, PROMPT_LINE);
    if (cancelled || strcmp(buf, row->xcfa) == 0) return 0;
    pop_copy(row->xcfa, 11, buf);
    mark_modified();
    redraw_all_cells();
    return 0;
}

int request_popup(int hot_spot_value) {
    // The slot is the upper half of the hot spot value: 0x00030007 gives slot 3. The mask removes
    // the sign bits the shift brings in for a negative value.
    int slot = (hot_spot_value >> 16) & 0xFFFF;
    pop_list l;
    pop_clear(&l);
    int convert = pop_add(&l, "&Convert request to...", 0);
    // This item does not change the setting here; choosing it posts the command to the main
    // window.
    int show = pop_add(&l, "&show Requests", settings.show_requests);
    int remove = pop_add(&l, "&Remove request", 0);
    int modify = pop_add(&l, "Mo&dify request", 0);
    pop_sep(&l);
    // Index of the first color item, so the choice less color1 is a kind from 0 to 3: "Color 3"
    // gives 2. "Modify" passes -1 in its place.
    int color1 = l.n;
    for (int n = 1; n <= 4; n++) pop_addf(&l, 0, "Color &%d", n);
    if (!pop_show(&l)) return 0;
    int c = popup_choice;
    if (c >= color1 && c < color1 + 4)
        set_request_kind(0, slot, c - color1);
    else if (c == convert)
        show_assign_dialog(hot_spot_value);
    else if (c == modify)
        set_request_kind(0, slot, -1);
    else if (c == remove)
        remove_requests(0, slot);
    else if (c == show && main_hwnd)
        post_message(main_hwnd, MSG_COMMAND, CMD_SHOW_REQUESTS, 0);
    return 0;
}

// A swap flag goes away when saved_days agrees with days, so removing one copies the present
// assignment over the saved one. Removing all frees the saved arrays of every line.
int swap_flag_popup() {
    static const char *const items[] = {"&Remove swap flag", "Remove &all swap flags for all shifts",
                                        nullptr};
    service_rec *row = cursor_row >= 1 ? (service_rec *)cell_obj(0, cursor_row) : nullptr;
    int letter = popup_menu(items, nullptr);
    if (!row || !letter) return 0;
    if (letter == 'r' && row->days && row->saved_days) {
        int from = column_day_index(cursor_col);
        // Ctrl extends the range from the cursor's day to the page's last day: a page starting on
        // day 100 with 28 days ends on day 127.
        int to = (popup_keys() & KEY_MOD_CTRL) && cpg ? day_index(cpg->jd + cpg->ndays - 1) : from;
        for (int i = from; i <= to && i >= 1 && i <= DAY_LAST_INDEX; i++)
            row->saved_days->v[i] = row->days->v[i];
        redraw_cells(cursor_col, cursor_row, (popup_keys() & KEY_MOD_CTRL) ? page_col_count : cursor_col,
                     cursor_row);
    } else if (letter == 'a' &&
               ask_yes_no_cancel("Clear all change flags for past, current and future months?", nullptr, 0)) {
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *l = (service_rec *)o;
            far_free(l->saved_days);
            l->saved_days = nullptr;
        }
        redraw_all_cells();
    }
    // Reset so that a No or Cancel given here is not taken by later code for an answer to its own
    // question.
    cancelled = 0;
    return 0;
}

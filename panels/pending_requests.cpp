// Pending requests. See pending_requests.h.
//
// The table is rebuilt whenever the box asks (a filter, Reload, Sort, a
// refresh with flag 1 or 16); a row keeps its person by pointer only until
// the next rebuild, and every rebuild starts from the persons in the store.
#include "panels/pending_requests.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/away_picker.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/avail.h"
#include "rules/away_use.h"
#include "rules/list_item.h"
#include "rules/request_entry.h"
#include "schedfile/header.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/icon_button.h"
#include "views/person_view.h"
#include "views/redraw.h"
#include "views/text_layout.h"

// Collects runs of requested or denied away days into parallel arrays, shows them as list rows,
// and writes a new kind into a person's day values when a row is granted, denied, re-requested or
// cleared. rql_build fills the arrays from the staff list; fill_ppto_list gives each list item its
// row number, and draw_row uses that number to format the row afresh at each paint. Buttons, keys
// and the InfoBox commands end in apply_request_letter, the step that pushes the undo entry and
// marks the schedule modified. rql_sel is a row number in the present table, so a caller that
// rebuilds must reset it or find the row again.
rql_rec *rql;
int rql_rows, rql_people, rql_sel = -1;
win_rec *ppto_hwnd;
// Each filter holds 20 characters and a terminator; read_filter writes with that same size of 21,
// so the sizes must change together.
char ppto_svc_filter[21], ppto_staff_filter[21];
uint8_t ppto_sort_by_date;

// A day value keeps its kind in the low four bits and the service id in the twelve above. Service
// 5 requested is 5 * 16 + 8 = 88; granted it is 87. The value 0 is an empty day.
enum { CODE_MASK = 15, MAX_FILTER_SERVICES = 59 };

// The letters and LETTER_KINDS are matched by position, so a letter added here needs its kind at
// the same place there.
static const char LETTERS[] = "gdrc";
static const int LETTER_KINDS[] = {DC_AWAY, DC_AWAY_DENIED, DC_AWAY_REQ, 0};

static int kind_of_letter(int letter) {
    // Setting bit 0x20 folds capitals to lower case, so G and g are the same. The result 0 is a
    // real kind (clear), which is why an unknown letter gives -1 and callers test for less than 0.
    const char *p = strchr(LETTERS, letter | 0x20);
    return p && *p ? LETTER_KINDS[p - LETTERS] : -1;
}

int allowance_year_start(int index) {
    int jd = day_of_index(index);
    date_rec d;
    day_to_date(jd, &d);
    // Without a start day in the header the allowance year begins on 1 January. With one, its day
    // and month are used and its year is ignored.
    int month = 1, day = 1;
    if (sch_hdr.ytd_start_day > 0) {
        date_rec s;
        day_to_date(sch_hdr.ytd_start_day, &s);
        month = s.month;
        day = s.day;
    }
    int first = day_number(day, month, d.year);
    // The start date falls later in the calendar year than the day, so the year began one earlier.
    // With a 1 July start, 10 March 2024 first gives 1 July 2024, which is too late, and then 1
    // July 2023.
    if (first > jd) first = day_number(day, month, d.year - 1);
    return day_index(first);
}

// The person's away days per service over the allowance year that holds
// the day index (weekdays only with the option, holidays left out then).
static uint16_t person_use[AWAY_SERVICE_IDS];
// Leaves its result in person_use, which the next call overwrites, so a caller must read the
// counts before counting another person. The counts are zeroed even when the person is null or has
// no days.
static void count_person_away_use(const staff_rec *p, int index) {
    memset(person_use, 0, sizeof person_use);
    if (!p || !p->days) return;
    int first = allowance_year_start(index);
    int jd0 = day_of_index(first);
    date_rec d;
    day_to_date(jd0, &d);
    // The end is the same date one year on and is itself left out. The loop also stays within the
    // day table, as an allowance year may begin before index 1 or run past DAY_LAST_INDEX.
    int end = day_index(day_number(d.day, d.month, d.year + 1));
    for (int i = first < 1 ? 1 : first; i < end && i <= DAY_LAST_INDEX; i++) {
        // The value is stored signed; the cast to unsigned keeps large service ids from turning
        // negative in the shift below.
        int v = (uint16_t)p->days->v[i];
        if ((v & CODE_MASK) != DC_AWAY) continue;
        int id = (v >> 4) & 0xfff;
        // Ids outside the array are skipped, so callers show a used count of 0 for a service at or
        // above AWAY_SERVICE_IDS.
        if (id < 1 || id >= AWAY_SERVICE_IDS) continue;
        if (settings.pto_weekdays_only) {
            int wd = weekday_plain(day_of_index(i));
            if (wd == 0 || wd == 6 || holiday_at_day(i)) continue;
        }
        person_use[id]++;
    }
}

void rql_reset() {
    if (!rql) return;
    term_printf("rql_reset !!!  (%d bytes)\n", (int)sizeof(rql_rec));
    // The memory is kept for the next build. Zeroing it drops the person pointers, which must not
    // outlive the persons of the document being reset.
    memset(rql, 0, sizeof *rql);
    rql_rows = 0;
    rql_sel = -1;
    if (ppto_hwnd) {
        term_printf("  ... RESET CONTENT for %x\n", PPTO_LIST);
        if (win_rec *l = get_item(ppto_hwnd, PPTO_LIST)) list_reset(l);
    }
}

static int contains_nocase(const char *hay, const char *needle) {
    // An empty needle matches any text, even an empty one, which the loop below would turn down.
    if (!needle[0]) return 1;
    size_t n = strlen(needle);
    for (const char *h = hay; *h; h++) {
        size_t k = 0;
        while (k < n && h[k] && ((h[k] | 0x20) == (needle[k] | 0x20))) k++;
        if (k == n) return 1;
    }
    return 0;
}

// Whether the weekday count option counts the day.
static int counted_weekday(int index) {
    int wd = weekday_plain(day_of_index(index));
    return wd >= 1 && wd <= 5 && !holiday_at_day(index);
}

void format_rql_row(int k, char *out, int size) {
    if (!out || size <= 0) return;
    // The text is emptied before the row is checked, so a bad row number gives an empty string.
    // refresh_ppto_box relies on this to tell that there is no row to find again.
    out[0] = 0;
    if (!rql || k < 0 || k >= rql_rows) return;
    const obj_rec *svc = find_obj(OBJ_SERVICE, rql->service[k]);
    char weekdays[12] = "";
    if (settings.pto_weekdays_only) {
        int n = 0;
        for (int i = rql->first[k]; i <= rql->last[k]; i++) n += counted_weekday(i);
        // A run with fewer than two counted days leaves the column blank.
        if (n >= 2) snprintf(weekdays, sizeof weekdays, "%d", n);
    }
    // Both forms hold two tabs, so service and person stay in their columns when there is no
    // allowance to show. Used 3 of 10 gives "<#9>3", "/" and "10<#15>" in three columns; over the
    // allowance the colour is 56, and exactly at it 15.
    char counts[48];
    int used = rql->used[k], allowed = rql->allowance[k];
    if (allowed <= 0)
        snprintf(counts, sizeof counts, "%d\t\t", used);
    else
        snprintf(counts, sizeof counts, "<#%d>%d\t/\t%d<#15>",
                 used > allowed   ? 56
                 : used < allowed ? 9
                                  : 15,
                 used, allowed);
    char date[40];
    snprintf(date, sizeof date, "%s", index_date_text(rql->first[k]));
    snprintf(out, (size_t)size, "%s\t%s\t%s\t%s\t%s", date, weekdays, counts, svc ? svc->name : "",
             rql->person[k] ? rql->person[k]->name : "");
}

// The longest service name of the rows (with its terminator) plus 4: the
// service column's share of the row.
static int rql_name_width;

static void fill_ppto_list() {
    win_rec *l = ppto_hwnd ? get_item(ppto_hwnd, PPTO_LIST) : nullptr;
    if (!l) return;
    list_reset(l);
    int longest = 0;
    for (int k = 0; k < rql_rows; k++) {
        char text[400];
        format_rql_row(k, text, sizeof text);
        // draw_row takes the row number from the item's data, so an item added without it would
        // paint the wrong row.
        list_set_data(l, list_add(l, text), k);
        const obj_rec *svc = find_obj(OBJ_SERVICE, rql->service[k]);
        int n = svc ? (int)strlen(svc->name) + 1 : 0;
        if (n > longest) longest = n;
    }
    rql_name_width = longest + 4;
}

// The table is allocated on first use and then reused. Returns 0 both when nothing is listed and
// when the allocation fails. rql_sel is left as it was, so callers deal with the selection
// themselves.
int rql_build() {
    if (!rql) {
        rql = (rql_rec *)local_alloc((int)sizeof(rql_rec));
        if (!rql) return 0;
        memset(rql, 0, sizeof *rql);
        term_printf("rqlLLL:  %x\n", (unsigned)(uintptr_t)rql & 0xffffffffu);
    }
    memset(rql, 0, sizeof *rql);
    int filter[MAX_FILTER_SERVICES], nfilter = 0;
    // The service filter is turned into a list of ids once, ahead of the walk over the staff. A
    // filter that matches no service leaves the list empty, and then no run passes.
    if (ppto_svc_filter[0]) {
        for (obj_rec *o = service_list; o && nfilter < MAX_FILTER_SERVICES; o = o->next)
            if (is_off_svc((service_rec *)o) && contains_nocase(o->name, ppto_svc_filter))
                filter[nfilter++] = o->id;
    }
    int today = day_index(today_day_number());
    if (today < 1) today = 1;
    int rows = 0;
    rql_people = 0;
    int vac = vac_service_id();
    for (obj_rec *o = staff_list; o && rows < RQL_ROWS; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (!p->days || (ppto_staff_filter[0] && !contains_nocase(p->name, ppto_staff_filter))) continue;
        // The year and limit caches start afresh for each person, since both depend on the person.
        int prev_year = -1;
        int limit_svc = 0, limit = -1;
        int marked = 0;
        for (int i = today; i <= DAY_LAST_INDEX && rows < RQL_ROWS;) {
            int v = (uint16_t)p->days->v[i];
            int code = v & CODE_MASK;
            int end = i;
            while (end + 1 <= DAY_LAST_INDEX && (uint16_t)p->days->v[end + 1] == v) end++;
            // A run is a stretch of equal day values, so a change of kind or service, or an empty
            // day, ends it. Requested days followed by denied ones give two rows, and a run
            // already under way is listed from today.
            if (code != DC_AWAY_REQ && code != DC_AWAY_DENIED) {
                i = end + 1;
                continue;
            }
            int svc = (v >> 4) & 0xfff;
            int pass = !ppto_svc_filter[0];
            for (int f = 0; f < nfilter && !pass; f++) pass = filter[f] == svc;
            if (pass) {
                int year = allowance_year_start(i);
                // Runs are met in date order, so the count over a whole year is repeated only when
                // a run falls in another allowance year than the one before it.
                if (year != prev_year) {
                    if (prev_year < 0) rql_people++;
                    prev_year = year;
                    // The count is for the allowance year holding the day 14 after the run's
                    // start. With a 1 January year, a person whose first listed run starts on 20
                    // December is counted in the year of 3 January. apply_request_letter and
                    // update_request_rows use the same offset.
                    count_person_away_use(p, i + 14);
                    marked = count_person_marked_days(p, 0, 0);
                }
                const service_rec *s = (const service_rec *)find_obj(OBJ_SERVICE, svc);
                if (s) {
                    // The limit is looked up again only when the service differs from the previous
                    // listed run's.
                    if (limit_svc != svc) {
                        int ignored = 0;
                        limit = away_limit_for(p, s, &ignored);
                        limit_svc = svc;
                    }
                    // A negative limit means none applies: the allowance becomes 0, and
                    // format_rql_row then shows the used count alone. Marked days are added for
                    // the vac service only when it has a limit, so 15 prorated days and 2 marked
                    // ones give 17.
                    int allowance = limit >= 0 ? prorate_limit(p, limit) : 0;
                    if (svc == vac && limit >= 0) allowance += marked;
                    rql->person[rows] = p;
                    rql->service[rows] = (int16_t)svc;
                    rql->first[rows] = (int16_t)i;
                    rql->last[rows] = (int16_t)end;
                    rql->used[rows] = (int16_t)(svc < AWAY_SERVICE_IDS ? person_use[svc] : 0);
                    rql->allowance[rows] = (int16_t)allowance;
                    rows++;
                }
            }
            i = end + 1;
        }
    }
    rql_rows = rows;
    // The arrays have one entry more than RQL_ROWS, so this end mark fits even after 100 rows. Day
    // indexes in use start at 1, so 0 can't be a real first day.
    rql->first[rows] = 0;
    // An insertion sort that moves a row only past a strictly later date, so rows of the same date
    // stay in staff list order.
    if (ppto_sort_by_date)
        for (int k = 1; k < rows; k++)
            for (int j = k; j > 0 && rql->first[j] < rql->first[j - 1]; j--) {
                // The six arrays describe one row between them. A column added to rql_rec must be
                // swapped here too, or its values would end up beside another person's run.
                std::swap(rql->person[j], rql->person[j - 1]);
                std::swap(rql->service[j], rql->service[j - 1]);
                std::swap(rql->first[j], rql->first[j - 1]);
                std::swap(rql->last[j], rql->last[j - 1]);
                std::swap(rql->used[j], rql->used[j - 1]);
                std::swap(rql->allowance[j], rql->allowance[j - 1]);
            }
    if (ppto_hwnd) fill_ppto_list();
    return rows;
}

// ============================================================================
// Changing days
// ============================================================================

int apply_request_letter(staff_rec *p, int first, int last, int letter) {
    if (!p || !p->days || first < 1 || last < first || last > DAY_LAST_INDEX) return 0;
    int v0 = (uint16_t)p->days->v[first];
    int c = v0 & CODE_MASK;
    // Only the first day's kind is tested; the caller must pass a run whose days belong together,
    // as the loop below rewrites each of them.
    if (c != DC_AWAY && c != DC_AWAY_REQ && c != DC_AWAY_DENIED) return 0;
    int kind = kind_of_letter(letter);
    if (kind < 0) return 0;
    // The undo entry is pushed ahead of the loop, while the days still hold their old values.
    undo_push(1, p, 0, 0);
    for (int i = first; i <= last; i++) {
        int v = (uint16_t)p->days->v[i];
        // Granting, denying and requesting change the kind and keep each day's own service: 88
        // with the letter g becomes 87. Clearing writes 0, which removes the service as well.
        p->days->v[i] = (int16_t)(kind ? (v & ~CODE_MASK) | kind : 0);
    }
    mark_modified();
    assign_change_count++;
    redraw_all_cells();
    // The picker shows the run's service with the person's days of it now.
    if (person_view) {
        // The service comes from the value read before the change, because a cleared day no longer
        // holds one.
        picker_select_service(v0 >> 4);
        count_away_use(0);
        if (away_picker_redraw) away_picker_redraw();
    }
    if (ppto_hwnd && rql_sel >= 0 && rql_sel < rql_rows) {
        count_person_away_use(p, first + 14);
        int s = rql->service[rql_sel];
        rql->used[rql_sel] = (int16_t)(s < AWAY_SERVICE_IDS ? person_use[s] : 0);
        if (win_rec *l = get_item(ppto_hwnd, PPTO_LIST)) invalidate_rect(l, nullptr, 0);
    }
    return 1;
}

void set_grant_deny_labels(int kind) {
    if (!ppto_hwnd) return;
    // These labels also decide what the buttons do: the box and ppto_list_command take the letter
    // to apply from the first character of the button's text. A new wording must still begin with
    // g, d, r or c.
    set_dlg_item_text(ppto_hwnd, PPTO_GRANT, kind == DC_AWAY ? "Request" : "Grant");
    set_dlg_item_text(ppto_hwnd, PPTO_DENY, kind == DC_AWAY_DENIED ? "Request" : "Deny");
}

static void enable_buttons() {
    if (!ppto_hwnd) return;
    int sel = rql_sel >= 0 && rql_sel < rql_rows;
    enable_dlg_item(ppto_hwnd, PPTO_GRANT, sel);
    enable_dlg_item(ppto_hwnd, PPTO_DENY, sel);
    enable_dlg_item(ppto_hwnd, PPTO_CLEAR, sel);
    enable_dlg_item(ppto_hwnd, PPTO_CLEAR_FILTERS, ppto_svc_filter[0] || ppto_staff_filter[0]);
    // Counts changes of person from row to row, so in a date-sorted list A, B, A gives 3. That is
    // enough here, as the test is only whether there is more than one.
    int people = 0;
    const staff_rec *seen = nullptr;
    for (int k = 0; k < rql_rows; k++)
        if (rql->person[k] != seen) {
            seen = rql->person[k];
            people++;
        }
    enable_dlg_item(ppto_hwnd, PPTO_SORT, people > 1);
}

// The selected row: its days take the letter's kind.
static void apply_to_selected(int letter) {
    if (!rql || rql_sel < 0 || rql_sel >= rql_rows) return;
    int k = rql_sel;
    staff_rec *p = rql->person[k];
    if (!p || !p->days) return;
    int first = rql->first[k], last = rql->last[k];
    // A day emptied since the list was made takes the row's service as granted.
    if (!p->days->v[first]) p->days->v[first] = (int16_t)(rql->service[k] << 4 | DC_AWAY);
    // A refusal means the first day now holds something other than an away kind, and the row is
    // left as it stands.
    if (!apply_request_letter(p, first, last, letter)) return;
    int kind = kind_of_letter(letter);
    set_grant_deny_labels(kind);
    // Cleared days no longer make a row, so the table is rebuilt, with the selection dropped first
    // because row numbers shift.
    if (kind == 0) {
        rql_sel = -1;
        rql_build();
    } else {
        // A granted row stays in the list until the next rebuild, although rql_build would not
        // list it, so its Grant button can turn it back into a request. The item is replaced in
        // place and needs its row number and selection again.
        char text[400];
        format_rql_row(k, text, sizeof text);
        if (win_rec *l = get_item(ppto_hwnd, PPTO_LIST)) {
            list_delete(l, k);
            list_insert(l, k, text);
            list_set_data(l, k, k);
            list_set_sel(l, k);
        }
    }
    enable_buttons();
}

// The row chosen: the view goes to its first day and person.
static void choose_row(int k) {
    rql_sel = k;
    if (!rql || k < 0 || k >= rql_rows) return;
    staff_rec *p = rql->person[k];
    // The view shows the row's person: the calendar takes the person, the
    // table's cursor goes to the person's row.
    if (p && person_view && person_view_staff() != p) show_person(p);
    int col = day_to_column(day_of_index(rql->first[k]));
    // A column below 1 means the page doesn't show that day, and the cursor then keeps its column.
    if (col >= 1) cursor_col = col;
    redraw_all_cells();
    enable_buttons();
    const int v = p && p->days ? (uint16_t)p->days->v[rql->first[k]] : 0;
    set_grant_deny_labels(v & CODE_MASK);
    if (main_hwnd) set_focus(main_hwnd);
}

int refresh_ppto_box(int flags) {
    if (!ppto_hwnd) return 0;
    if (flags & (1 | 16)) {
        char text[400] = "";
        // Row numbers change in a rebuild, so the selected row is remembered by its text. The text
        // includes the used count and allowance: if either has changed, no row matches and the
        // selection is lost. Flag 1 alone drops the selection.
        if ((flags & 16) && rql_sel >= 0) format_rql_row(rql_sel, text, sizeof text);
        rql_build();
        rql_sel = -1;
        if (text[0])
            for (int k = 0; k < rql_rows; k++) {
                char t[400];
                format_rql_row(k, t, sizeof t);
                if (!strcmp(t, text)) rql_sel = k;
            }
    }
    // A row's used count and colours are its days as they are now: an undo
    // or an edit in the grid changes them without going through the box.
    update_request_rows(0, -1);
    if (win_rec *l = get_item(ppto_hwnd, PPTO_LIST)) {
        list_set_sel(l, rql_sel);
        invalidate_rect(l, nullptr, 0);
    }
    enable_buttons();
    // The labels follow the kind of the shown person's cursor day (else of
    // the chosen row), which an undo may have given back.
    staff_rec *p = person_view_staff();
    int b = cpg ? day_index(c2jd(cursor_col)) : 0;
    int v = 0;
    if (p && p->days && b >= 1 && b <= DAY_LAST_INDEX)
        v = (uint16_t)p->days->v[b];
    else if (rql && rql_sel >= 0 && rql_sel < rql_rows && rql->person[rql_sel] && rql->person[rql_sel]->days)
        v = (uint16_t)rql->person[rql_sel]->days->v[rql->first[rql_sel]];
    set_grant_deny_labels(v & CODE_MASK);
    return 1;
}

int ppto_key(int ch) {
    if (!person_view || !ppto_hwnd || !rql || rql_rows <= 0) return 0;
    if (ch == '\t') {
        int back = (key_state(VKEY_SHIFT) & 0x8000) != 0;
        // Tab steps forward and Shift+Tab back, both wrapping round; adding rows - 1 before the
        // remainder avoids a negative number. With 5 rows, Tab on row 4 goes to 0 and Shift+Tab on
        // row 0 goes to 4. With nothing selected they start at the first and the last row.
        int k = rql_sel < 0 ? (back ? rql_rows - 1 : 0) : (rql_sel + (back ? rql_rows - 1 : 1)) % rql_rows;
        if (win_rec *l = get_item(ppto_hwnd, PPTO_LIST)) list_set_sel(l, k);
        choose_row(k);
        return 1;
    }
    if (kind_of_letter(ch) < 0) return 0;
    // A key applies its own letter whatever the buttons say, so G on a granted row grants it
    // again. The key counts as taken even when no row is selected.
    apply_to_selected(ch | 0x20);
    return 1;
}

int ppto_day_value(int index) {
    staff_rec *p = person_view_staff();
    if (!p || index < 1 || index > DAY_LAST_INDEX) return 0;
    int v = p->days ? (uint16_t)p->days->v[index] : 0;
    if (v) return v;
    // An empty day gets the value of the selected row's service as granted, the same value
    // apply_to_selected writes into an emptied first day: service 5 gives 87.
    if (ppto_hwnd && rql && rql_sel >= 0 && rql_sel < rql_rows) return rql->service[rql_sel] * 16 + DC_AWAY;
    return 0;
}

int ppto_list_command(int kind, int item, win_rec *window) {
    // With a row selected the command is posted to the box as if its button had been pressed, so
    // it acts on that row. Otherwise the code below acts on the run around the cursor day of the
    // shown person.
    if (kind < 0 && rql_sel >= 0 && item > 0 && ppto_hwnd) {
        post_message(ppto_hwnd, MSG_COMMAND, (uintptr_t)item, 0);
        return 1;
    }
    staff_rec *p = person_view_staff();
    if (!p || !p->days || !cpg) return 0;
    int b = day_index(c2jd(cursor_col));
    if (b < 1 || b > DAY_LAST_INDEX) return 0;
    int v = (uint16_t)p->days->v[b];
    if (!v) return 0;
    // Widens the cursor day to its neighbours of equal value. With 88 on days 40 to 44 and the
    // cursor on 42, the run is 40 to 44. Unlike a listed row, it may begin before today.
    int a = b, e = b;
    while (a > 1 && (uint16_t)p->days->v[a - 1] == v) a--;
    while (e < DAY_LAST_INDEX && (uint16_t)p->days->v[e + 1] == v) e++;
    int letter = 0;
    // A negative item carries the letter itself, so -103 is g; otherwise the letter comes from the
    // button's text. With neither, the letter stays 0 and apply_request_letter refuses it.
    if (item < 0) {
        letter = -item;
    } else if (window) {
        char t[20] = "";
        get_window_text(window, t, sizeof t);
        letter = t[0] | 0x20;
    }
    if (!apply_request_letter(p, a, e, letter)) return 0;
    // Rebuilt only when no row is selected, as a rebuild would leave rql_sel pointing at whatever
    // row now has that number.
    if (ppto_hwnd && rql_sel < 0) rql_build();
    set_grant_deny_labels(kind_of_letter(letter));
    return 1;
}

// Recounts used days without adding or removing rows. Service 0 stands for any service. Only the
// sign of day matters: 0 or more limits the work to the shown person, if there is one, and a
// negative day takes in the others too.
void update_request_rows(int service, int day) {
    if (!ppto_hwnd || !rql) return;
    int changed = 0;
    for (int k = 0; k < rql_rows; k++) {
        if (service && rql->service[k] != service) continue;
        if (day >= 0 && person_view && rql->person[k] && rql->person[k]->id != person_view) continue;
        staff_rec *p = rql->person[k];
        if (!p) continue;
        count_person_away_use(p, rql->first[k] + 14);
        int s = rql->service[k];
        int16_t used = (int16_t)(s < AWAY_SERVICE_IDS ? person_use[s] : 0);
        if (used != rql->used[k]) {
            rql->used[k] = used;
            changed = 1;
        }
    }
    if (changed)
        if (win_rec *l = get_item(ppto_hwnd, PPTO_LIST)) invalidate_rect(l, nullptr, 0);
}

// ============================================================================
// The box
// ============================================================================

static void draw_row(const draw_item_rec *di) {
    int k = (int)di->item_data;
    if (!rql || k < 0 || k >= rql_rows) return;
    char text[400] = "";
    format_rql_row(k, text, sizeof text);
    // The columns stand at -12 (12 percent and a "W"), 20, 24, 27 and 36
    // percent of the row, the person 1.4 service-name widths further, and
    // the row ends 10 later: the painter takes the widths between them.
    int service = 14 * rql_name_width / 10;
    const int cols[] = {-12, 20 - 12, 24 - 20, 27 - 24, 36 - 27, service, 10};
    // Seven columns match the seven tab-separated parts format_rql_row writes, with the used
    // count, slash and allowance taking one each.
    list_col_count = 7;
    for (int i = 0; i < 7; i++) list_col_widths[i] = cols[i];
    // The tint comes from the day as it is now, not from the table, so a row granted or undone
    // changes colour on the next paint. Kinds other than requested and denied get no tint.
    int v = rql->person[k] && rql->person[k]->days ? (uint16_t)rql->person[k]->days->v[rql->first[k]] : 0;
    int code = v & CODE_MASK;
    list_item_override = code == DC_AWAY_REQ ? 9 : code == DC_AWAY_DENIED ? 12 : -1;
    list_item_override_fade = 96; // a light tint of the kind's colour
    draw_list_item(di, text, k == rql_sel, rql->first[k] ? 15 : 7, LI_MODE_FILL_SELECTED, 0, nullptr);
    // These settings are shared with other users of draw_list_item, so they are put back once the
    // row is painted.
    list_col_count = 0;
    list_item_override = -1;
    list_item_override_fade = 0;
}

static void read_filter(win_rec *dlg, int id, char *field) {
    char t[21] = "";
    get_dlg_item_text(dlg, id, t, sizeof t);
    str_trim(t);
    // Leaving the field unchanged must not refresh, since a refresh with flag 1 drops the selected
    // row.
    if (strcmp(t, field)) {
        snprintf(field, 21, "%s", t);
        refresh_ppto_box(1);
    }
}

static intptr_t ppto_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Set before the refresh below, which does nothing while ppto_hwnd is null.
        ppto_hwnd = dlg;
        place_dialog(dlg, settings.ppto_pos);
        set_item_tip(dlg, PPTO_SVC_FILTER, "Service filter", nullptr);
        set_item_tip(dlg, PPTO_STAFF_FILTER, "Staff filter", nullptr);
        set_item_tip(dlg, PPTO_CLEAR_FILTERS, "Clear filters", nullptr);
        set_item_tip(dlg, PPTO_RELOAD, "Reload list", nullptr);
        set_item_tip(dlg, PPTO_SORT, "Sort by date or person", nullptr);
        refresh_ppto_box(1);
        return 1;
    case MSG_DRAWITEM: {
        const draw_item_rec *di = (const draw_item_rec *)lparam;
        if (!di) return 0;
        if (di->ctl_id == PPTO_LIST) {
            draw_row(di);
            return 1;
        }
        // The clear-filters button is the icon painter's "x".
        draw_icon_button(di->ctl_id == PPTO_CLEAR_FILTERS ? 1458 : (int)di->ctl_id, di);
        return 1;
    }
    case MSG_MOVE:
        save_box_pos(dlg, settings.ppto_pos);
        return 0;
    case MSG_SIZE:
        save_box_size(dlg, settings.ppto_size);
        return 0;
    case MSG_CLOSE:
        close_ppto();
        return 1;
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        switch (item) {
        case PPTO_LIST:
            if (code == LIST_SELCHANGE) choose_row(list_get_sel(get_item(dlg, PPTO_LIST)));
            return 1;
        case PPTO_GRANT:
        case PPTO_DENY:
        case PPTO_CLEAR: {
            char t[20] = "";
            get_dlg_item_text(dlg, item, t, sizeof t);
            apply_to_selected(t[0] | 0x20);
            return 1;
        }
        case PPTO_SVC_FILTER:
        case PPTO_STAFF_FILTER:
            if (code == EDIT_KILLFOCUS)
                read_filter(dlg, item, item == PPTO_SVC_FILTER ? ppto_svc_filter : ppto_staff_filter);
            return 1;
        case PPTO_CLEAR_FILTERS:
            // Both the stored filters and the edit fields are emptied; text left in a field would
            // come back as a filter when the field next lost the focus.
            ppto_svc_filter[0] = ppto_staff_filter[0] = 0;
            set_dlg_item_text(dlg, PPTO_SVC_FILTER, "");
            set_dlg_item_text(dlg, PPTO_STAFF_FILTER, "");
            refresh_ppto_box(1);
            return 1;
        case PPTO_RELOAD:
            // Reload uses flag 16 to keep the selected row, while a change of filter or sort order
            // uses 1 and drops it.
            refresh_ppto_box(16);
            return 1;
        case PPTO_SORT:
            ppto_sort_by_date = !ppto_sort_by_date;
            refresh_ppto_box(1);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int open_ppto() {
    return open_box_once(&ppto_hwnd, "PPTO", nullptr, ppto_proc, &settings.ppto_open);
}

void close_ppto() {
    close_box(&ppto_hwnd, &settings.ppto_open);
    // The next opening starts unfiltered, while the sort order is kept. The table stays allocated
    // for reuse.
    ppto_svc_filter[0] = ppto_staff_filter[0] = 0;
    rql_sel = -1;
}

void toggle_ppto() {
    if (settings.ppto_open && ppto_hwnd)
        close_ppto();
    else
        open_ppto();
}

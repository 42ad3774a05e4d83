// The clinic scheduling box. See clinic_box.h.
//
// The box keeps one flag word (halfd_cells) and one mark word (halfd_marks)
// per day index for the loaded person and paints the week list from them;
// a drag works on those words alone, from a copy taken at the press, and
// touches the person's records only at the release. The mouse reaches the
// box through a mouse hook on its week list, as the list itself would
// otherwise take the presses for its own selection.
#include "panels/clinic_box.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/requests.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/clinic_box_cells.h"
#include "panels/clinic_boxes.h"
#include "panels/clinic_slots.h"
#include "panels/refresh.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "tally/block_cells.h"
#include "tally/status_text.h"
#include "views/cell_marks.h"
#include "views/clinic_cells.h"
#include "views/draw.h"
#include "views/highlight.h"
#include "views/hotspots.h"
#include "views/redraw.h"
#include "views/text_layout.h"

// Shows one person's clinics and requests as a list of weeks and turns mouse and keys into edits
// of them. A refresh takes the person of the current row, loads the day words and fills the list,
// whose rows carry the index of their first day as item data; painting and hit tests both start
// from that number. Presses, moves and releases arrive through the mouse hook, and a release hands
// its result to the clinic move or writes the request's begin and length. A null window handle
// means the box is closed, and most entry points test it or the list first.
win_rec *halfd_hwnd;
// The selected day as a day index, 0 for none. Keys move it and Delete acts on it.
int halfd_day;
// Day indexes of the first row's first day and the last row's seventh, both 0 when no list could
// be built. The first can lie below 1 when the week begins before the schedule, so loops over this
// range skip indexes below 1.
int week_list_first, week_list_last;
// Indexed by day index, not by list row. Days outside the loaded range hold CELL_NO_CLINIC, which
// clinic_box_load writes everywhere before it fills the range.
uint16_t halfd_cells[DAY_ARRAY_LEN];
// Month marks and selection marks share this word: clear_halfd_selection and restore_run keep the
// bits of 0x83 and drop the rest, while mark_month_starts rewrites the word whole.
uint16_t halfd_marks[DAY_ARRAY_LEN];
int halfd_sel_kind;
// Kept as an id and looked up again at each use by loaded_person, so no record pointer is held
// between messages. 0 means that nobody is loaded.
int halfd_person_id;

enum {
    CELL_LEFT = 2,    // the first cell's left edge in a week row
    DRAG_REQUEST = 1, // mode bits of a drag
    // Set when the whole dragged thing moves. DRAG_REQUEST without it means that one end of the
    // run follows the pointer and the other stays.
    DRAG_BOTH_ENDS = 2,
    DRAG_CLINIC = 4,
    DRAG_CLINIC_MODE = DRAG_CLINIC | DRAG_BOTH_ENDS,
    DRAG_MOVE_MODE = DRAG_REQUEST | DRAG_BOTH_ENDS,
    SELECTION_MARKS = MARK_AM_SEL | MARK_PM_SEL | MARK_RUN | MARK_RUN_FIRST | MARK_RUN_LAST,
};

// The value of assign_change_count at the last load. A refresh for the same person reloads the
// cells when the two differ.
static int loaded_changes = -1;
static int load_first, load_days; // the loaded range: first day index and number of days
static int box_enabled;
// Width of a day cell in pixels, 18 until the first row paint measures it. Painting, hit tests and
// tip rectangles share it, so a pointer position maps to the cell that was drawn there.
static int cell_w = 18;
static int cursor_index; // the main cursor's day index, 0 none
// Null while no hook is installed; clinic_box_hook relies on this to install it once and remove it
// once.
static hook_rec *halfd_hook;
static int hover_day;      // the day cell under the pointer, 0 none
static int hover_rotation; // the week row (its first day) whose rotation is under the pointer, 0 none

// The drag in progress.
static struct {
    // 0 when no drag is running. The release and Escape clear it, and a right press clears it so
    // that it selects without dragging.
    int mode;
    int first, last;     // the run (a request) or the pressed day (a clinic)
    int follow_last;     // a request end drag: the last day follows the pointer
    int offset;          // grab point from the run's first day
    int half, drop_half; // a clinic drag: the pressed half and the half under the pointer
    int drop_day;        // a clinic drag: the day under the pointer
    int slot;            // the request's 0-based slot
    // The cells at the press with the dragged clinic or request already taken out, so putting a
    // day back from here shows what lies beneath the dragged item.
    uint16_t saved[DAY_ARRAY_LEN];
    // The request's run at the press. A release with the same two ends writes nothing and pushes
    // no undo step.
    int orig_first, orig_last;
} drag;

static void register_tips();

static staff_rec *loaded_person() {
    return halfd_person_id ? (staff_rec *)find_obj(OBJ_STAFF, halfd_person_id) : nullptr;
}

static win_rec *week_list() {
    return halfd_hwnd ? get_item(halfd_hwnd, HALFD_LIST) : nullptr;
}

// ============================================================================
// Weeks and repainting
// ============================================================================

// The list row that holds a day index, -1 none.
static int row_of_day(int index) {
    // A row covers its item data and the six days after it: a row whose data is 8 holds days 8 to
    // 14. Without the list, or outside its range, the answer is -1.
    win_rec *l = week_list();
    if (!l || index < week_list_first || index > week_list_last) return -1;
    int n = list_count(l);
    for (int i = 0; i < n; i++) {
        int f = (int)list_get_data(l, i);
        if (index >= f && index < f + 7) return i;
    }
    return -1;
}

// Invalidates the whole week row that holds the day. An index outside the list is ignored, so
// callers need not check the day they leave or enter.
static void repaint_day(int index) {
    win_rec *l = week_list();
    int row = row_of_day(index);
    rect_rec r;
    if (l && row >= 0 && list_item_rect(l, row, &r)) invalidate_rect(l, &r, 0);
}

static void repaint_all_days() {
    if (win_rec *l = week_list()) invalidate_rect(l, nullptr, 0);
}

static int month_of(int jd) {
    date_rec d;
    day_to_date(jd, &d);
    return d.month;
}

static int person_pages() {
    return sch_hdr.mypg[0] != 0;
}

// The range of the loaded person: the staff type's block page, the current
// page, or in person-page mode the calendar year.
static void person_range(const staff_rec *p, int *first, int *days) {
    // A block page for the person's staff type wins even in person-page mode; the calendar year is
    // used only without one. With no page at all the range is zero days from index 1.
    const page_rec *bp = p ? find_skill_page(p->kind_field) : nullptr;
    if (person_pages() && !bp) {
        *first = day_index(day_number(1, 1, sched_year));
        *days = day_number(1, 1, sched_year + 1) - day_number(1, 1, sched_year);
    } else if (bp) {
        *first = day_index(bp->jd);
        *days = bp->ndays;
    } else if (cpg) {
        *first = day_index(cpg->jd);
        *days = cpg->ndays;
    } else {
        *first = 1;
        *days = 0;
    }
}

// The service a person is on in the week from day index i: the value of
// its first day, or of its fourth when the first and seventh differ.
static const service_rec *week_rotation(const staff_rec *person, int i) {
    // Days outside the day array count as 0. If the service changes once within the week, the
    // fourth day lies on the side with more days: with two days of A and then five of B, the first
    // and seventh differ and the fourth gives B.
    if (!person || !person->days) return nullptr;
    int v = i >= 1 && i <= DAY_LAST_INDEX ? person->days->v[i] : 0;
    int v7 = i + 6 <= DAY_LAST_INDEX && i + 6 >= 1 ? person->days->v[i + 6] : 0;
    if (v != v7 && i + 3 >= 1 && i + 3 <= DAY_LAST_INDEX) v = person->days->v[i + 3];
    return (const service_rec *)find_obj(OBJ_SERVICE, v & CLINIC_ID_MASK);
}

// With a null list this still sets the week range and returns the number of weeks. With a null
// person the rows carry dates alone.
int fill_week_list(int staff_type, win_rec *list, int span, const staff_rec *person) {
    if (list) list_reset(list);
    const page_rec *bp = find_skill_page(staff_type);
    int first, end;
    if (bp) {
        first = bp->jd;
        end = bp->jd + bp->ndays;
    } else if (person_pages()) {
        first = day_number(1, 1, sched_year);
        end = day_number(1, 1, sched_year + 1);
    } else {
        // With neither a block page nor person-page mode there are no weeks. Zero bounds make the
        // later loops over the week range touch no day, as index 0 is skipped.
        week_list_first = week_list_last = 0;
        return 0;
    }
    // Steps back to the week's first day, so the rows begin on the same weekday. A block of 28
    // days that starts on weekday 3 gives rows at offsets -3, 4, 11, 18 and 25 from its start,
    // five rows instead of four.
    first -= weekday_plain(first);
    int n = 0;
    week_list_first = day_index(first);
    for (int jd = first; jd < end; jd += 7, n++) {
        char text[NAME_SIZE + 40];
        // snprintf returns the length the full text would have had, which can exceed the buffer.
        // Each append below therefore checks len first, or the remaining size would wrap round to
        // a huge number.
        int len = snprintf(text, sizeof text, "%d-%d", month_of(jd), day_of_month(jd));
        if (span > 0 && len < (int)sizeof text)
            len += snprintf(text + len, sizeof text - (size_t)len, " to %d-%d", month_of(jd + span),
                            day_of_month(jd + span));
        // The tab parts the date from the service name; draw_week_row splits the text there to put
        // the names in a column of their own.
        if (len < (int)sizeof text)
            if (const service_rec *s = week_rotation(person, day_index(jd)))
                snprintf(text + len, sizeof text - (size_t)len, "\t%s", s->name);
        if (list) list_set_data(list, list_add(list, text), day_index(jd));
        week_list_last = day_index(jd) + 6;
    }
    return n;
}

// Marks the first seven days of every month and its first day afresh,
// dropping every selection mark.
static void mark_month_starts() {
    for (int i = week_list_first; i <= week_list_last && i <= DAY_LAST_INDEX; i++) {
        if (i < 1) continue;
        int dm = day_of_month(day_of_index(i));
        // Assigns rather than ors, which is what drops the selection marks. The 1st of a month
        // gets both month marks, the 2nd to the 7th one, later days none.
        halfd_marks[i] = (uint16_t)((dm <= 7 ? MARK_MONTH_WEEK : 0) | (dm == 1 ? MARK_MONTH_FIRST : 0));
    }
}

// With repaint 0 the marks change without a repaint, for callers that repaint the list themselves.
// Otherwise only rows with a mark that really changes are invalidated.
static void clear_halfd_selection(int repaint) {
    for (int i = week_list_first; i <= week_list_last && i <= DAY_LAST_INDEX; i++) {
        if (i < 1) continue;
        uint16_t m = halfd_marks[i] & 0x83;
        if (m != halfd_marks[i] && repaint) repaint_day(i);
        halfd_marks[i] = m;
    }
    halfd_sel_kind = HALFD_SEL_NONE;
}

// Rebuilds halfd_cells from the person's records; a null person leaves them empty. The old words
// are kept aside so that, with repaint set, only days whose word changed are drawn again.
void clinic_box_load(staff_rec *p, int repaint) {
    static uint16_t before[DAY_ARRAY_LEN];
    memcpy(before, halfd_cells, sizeof before);
    for (int i = 0; i < DAY_ARRAY_LEN; i++) halfd_cells[i] = CELL_NO_CLINIC;
    halfd_person_id = p ? p->id : 0;
    loaded_changes = assign_change_count;
    if (p) {
        int first, days;
        person_range(p, &first, &days);
        load_first = first;
        load_days = days;
        int from = first - 4;
        int n = days + 4;
        // Cuts the part before day index 1 off the front. For a range of 28 days from index 3,
        // from is -1 and n is 32; n drops by 2 to 30 and from becomes 1, so the last day filled is
        // still 30. An empty range from index 1 comes out as n 0 and fills nothing.
        if (from < 1) {
            n -= 1 - from;
            from = 1;
        }
        // Keeps the fill inside halfd_cells when the range runs past the end of the day arrays.
        if (from + n > DAY_ARRAY_LEN) n = DAY_ARRAY_LEN - from;
        if (n > 0) {
            static obj_rec *none[1] = {nullptr};
            obj_rec **calls = none, **shifts = none;
            static obj_rec *call_rows[2048], *shift_rows[2048];
            int nc = 0, ns = 0;
            for (obj_rec **list : {&service_list, &line_list})
                for (obj_rec *o = *list; o; o = o->next) {
                    const service_rec *s = (const service_rec *)o;
                    if (!s->days) continue;
                    // A positive call_type goes to the first table and a negative one to the
                    // second; 0 goes to neither, nor do records without a day array. Each table
                    // takes at most 2047 rows, which leaves the last place for the null that ends
                    // it.
                    if (s->call_type > 0 && nc < 2047)
                        call_rows[nc++] = o;
                    else if (s->call_type < 0 && ns < 2047)
                        shift_rows[ns++] = o;
                }
            call_rows[nc] = shift_rows[ns] = nullptr;
            calls = call_rows;
            shifts = shift_rows;
            clinic_box_fill(p, halfd_cells + from, day_of_index(from), n, nullptr, calls, shifts);
        }
        for (int i = first - 4; i <= first; i++)
            if (i >= 1 && i < DAY_ARRAY_LEN) halfd_cells[i] = CELL_NO_CLINIC;
    }
    if (repaint)
        for (int i = week_list_first; i <= week_list_last && i < DAY_ARRAY_LEN; i++)
            if (i >= 1 && halfd_cells[i] != before[i]) repaint_day(i);
}

// The caption: "Clinics, conf's, ..." and the person's name.
static void set_caption(const staff_rec *p) {
    set_named_caption(halfd_hwnd, "Clinics, conf's, ...", " for ", p ? p->name : nullptr);
}

static void show_halfd_date(int index) {
    if (!halfd_hwnd) return;
    char text[40] = "";
    if (index >= 1) {
        int jd = day_of_index(index);
        char md[16];
        date_md(jd, md, '-');
        // The selected day is shown plain, another day under the pointer in brackets. An index of
        // 0 empties the field, as happens when the pointer leaves the day cells.
        snprintf(text, sizeof text, index == halfd_day ? "%s, %s" : "(%s, %s)", weekday_abbrev(jd), md);
    }
    set_dlg_item_text(halfd_hwnd, HALFD_DATE, text);
}

// Brings the box up to the current row's person. Returns 0 when the box is closed, else 1, also
// when it ends up disabled.
int clinic_box_refresh() {
    if (!halfd_hwnd) return 0;
    remove_hotspots(halfd_hwnd, nullptr);
    obj_rec *r = current_row_record();
    staff_rec *p = r ? (staff_rec *)r : nullptr;
    int changed = !p || p->id != halfd_person_id;
    // The same two conditions under which fill_week_list can build rows, so an enabled box has a
    // week range.
    box_enabled = p && (find_skill_page(p->kind_field) || person_pages());
    enable_children(halfd_hwnd, box_enabled);
    win_rec *l = week_list();
    if (!box_enabled) {
        if (l) list_reset(l);
        // With the id at 0 the next person who can be shown counts as changed, so the cleared list
        // is filled again.
        halfd_person_id = 0;
        set_caption(nullptr);
        return 1;
    }
    // For the same person the load repaints the days that differ. For a new one the rows are about
    // to be replaced, so its own repaint is left out.
    if (changed || assign_change_count != loaded_changes) clinic_box_load(p, !changed);
    if (changed || list_count(l) == 0) {
        int top = l ? list_top_index(l) : 0;
        fill_week_list(p->kind_field, l, 0, p);
        // Selecting the old top row scrolls the new list back to about where it stood; the
        // selection is then dropped again.
        if (l && top > 0 && top < list_count(l)) list_set_sel(l, top);
        if (l) list_set_sel(l, -1);
        // Must follow fill_week_list, as it works on the new week range. The list is repainted
        // further down, so no repaint is asked for here.
        clear_halfd_selection(0);
        halfd_day = 0;
    }
    if (svc_rows || clinic_page) {
        int was = cursor_index;
        cursor_index = cursor_col > 0 ? day_index(c2jd(cursor_col)) : 0;
        if (was != cursor_index) {
            // The day the cursor left is repainted as well as the one it reached, or its old frame
            // would stay.
            repaint_day(was);
            repaint_day(cursor_index);
        }
    } else {
        cursor_index = 0;
    }
    mark_month_starts();
    set_caption(p);
    if (l) {
        list_set_item_height(l, 18);
        repaint_all_days();
    }
    // Posted rather than called, so the tips are registered after the current message is done.
    // Command 22 comes back to halfd_proc, which calls register_tips.
    post_message(halfd_hwnd, MSG_COMMAND, 22, 0);
    return 1;
}

void clinic_box_repaint(staff_rec *person) {
    if (!cpg) return;
    // The first case that fits the page decides what is redrawn: the clinic layer, the clinic
    // page, the clinic column of a block page, and last the clinic highlight. A null person means
    // that more than one person may have changed.
    if (clinic_layer) {
        // One person's row when the cursor row is that person and nothing
        // else on the page depends on the person's clinics.
        if (person && !calendar_view && !clinic_opts.same_time && cell_obj_id(0, cursor_row) == person->id &&
            cursor_row >= 1)
            redraw_cells(settings.show_continuity ? 0 : 1, cursor_row, page_col_count, cursor_row);
        else if (settings.show_continuity)
            redraw_cells(0, 1, page_col_count, page_row_count);
        else
            redraw_all_cells();
        return;
    }
    if (clinic_page) {
        max_staffing_per_service();
        if (calendar_view)
            redraw_client();
        else
            redraw_below_row(0);
        return;
    }
    if (block_page && clinic_display_mode()) {
        draw_clinic_column(0);
        return;
    }
    if (!clinic_highlight_on()) return;
    if (person)
        set_highlight_code(person->id);
    else
        redraw_all_cells();
}

void clear_clinic_cache_keys() {
    for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->clinic_cache_count = -1;
}

// A count of 0 only clears. First 10 with count 3 marks days 10, 11 and 12. Delete has no action
// for this kind of selection.
void mark_halfd_range(int first, int count) {
    clear_halfd_selection(1);
    for (int i = first; i < first + count && i < DAY_ARRAY_LEN; i++) {
        if (i < 1) continue;
        halfd_marks[i] |= MARK_RUN;
        repaint_day(i);
    }
    if (count) halfd_sel_kind = HALFD_SEL_RANGE;
}

// ============================================================================
// Moving clinics
// ============================================================================

int move_clinic_slot(staff_rec *p, int from, int half, int to, int to_half) {
    // half is 0 for morning, 1 for afternoon and 2 for evening; a target day of 0 deletes. Returns
    // 1 when something changed, 0 for bad input, a refused move or an empty source.
    if (!p || from < 1 || from > DAY_LAST_INDEX || half < 0 || half > 2) return 0;
    day_array_rec *a = clinic_day_array(p, half);
    int changed = 0;
    // A dated entry on the day takes precedence; the weekly pattern is looked at only when the day
    // has none in that half.
    if (a && a->v[from]) {
        if (to == from && to_half == half) return 0;
        int16_t v = a->v[from];
        if (to >= 1 && to <= DAY_LAST_INDEX) {
            day_array_rec **target = to_half == 0   ? &p->clinic_am
                                     : to_half == 1 ? &p->clinic_pm
                                                    : &p->clinic_eve;
            if (!*target) *target = new_day_array(p->id);
            // Tested before the source is cleared, so when no target array can be had the clinic
            // stays where it was.
            if (!*target) return 0;
            a->v[from] = 0;
            (*target)->v[to] = v;
        } else {
            a->v[from] = 0;
        }
        changed = 1;
    } else if (half < 2) {
        // The older weekly pattern: weekdays are the week rows' columns.
        int wd_from = weekday_plain(day_of_index(from));
        // -1 stands for no target day. The weekday check below is skipped for a deletion, so a
        // weekly clinic can still be removed.
        int wd_to = to >= 1 ? weekday_plain(day_of_index(to)) : -1;
        if (to && (wd_to < 1 || wd_to > 5 || to_half > 1)) {
            msg_ok("You can't move the old type of weekly clinic to a weekend.");
            return 0;
        }
        // The flags hold two halves for each of five weekdays: weekday 3 in the afternoon is 2 * 2
        // + 1 = 5. They carry no date, so clearing one takes the clinic out of every week.
        if (wd_from >= 1 && wd_from <= 5 && p->clinic_flags[2 * (wd_from - 1) + half]) {
            p->clinic_flags[2 * (wd_from - 1) + half] = 0;
            changed = 1;
        }
        // Set after the source flag is cleared. A move to the same weekday and half of another
        // week therefore ends with the flag set, not lost.
        if (to && changed) p->clinic_flags[2 * (wd_to - 1) + to_half] = 1;
        refresh_clinic_dialog();
    }
    if (!changed) return 0;
    mark_modified();
    clinic_person_changed(p);
    clinic_box_repaint(p);
    // A deletion drops the selection and reads the cells again from the records. The transposed
    // clinic page takes the same path and refreshes the other views too.
    if (!to || (clinic_page && transposed_view)) {
        clear_halfd_selection(1);
        clinic_box_load(p, 1);
        if (clinic_page && transposed_view) refresh_all_views();
    }
    return 1;
}

// ============================================================================
// Hit tests, selection and drags
// ============================================================================

int halfd_cell_width() {
    return cell_w;
}

int halfd_day_at(int x, int y, int *lower) {
    win_rec *l = week_list();
    if (lower) *lower = 0;
    if (!l) return 0;
    int n = list_count(l);
    // Starts at the top visible row and stops at the first row without a rectangle. Gives 0 for a
    // point outside the day cells or on a day outside the schedule.
    for (int i = list_top_index(l); i >= 0 && i < n; i++) {
        rect_rec r;
        if (!list_item_rect(l, i, &r)) break;
        if (y < r.top || y >= r.bottom) continue;
        // With cells 18 wide and the row at 0, x 40 gives (40 - 2) / 18 = 2, the third day.
        int col = (x - r.left - CELL_LEFT) / (cell_w > 0 ? cell_w : 1);
        // The left edge needs its own test: division rounds toward zero, so a point just left of
        // the first cell would also come out as column 0.
        if (x < r.left + CELL_LEFT || col >= 7) return 0;
        if (lower) *lower = y > (r.top + r.bottom) / 2;
        int index = (int)list_get_data(l, i) + col;
        return index >= 1 && index <= DAY_LAST_INDEX ? index : 0;
    }
    return 0;
}

// Whether the point is more than 2 pixels above (-1) or below (1) the middle of its cell, else 0.
static int half_of_point(int y) {
    win_rec *l = week_list();
    int n = l ? list_count(l) : 0;
    for (int i = 0; i < n; i++) {
        rect_rec r;
        if (!list_item_rect(l, i, &r) || y < r.top || y >= r.bottom) continue;
        // In a row from 0 to 18 the middle is 9: y up to 6 gives -1, 7 to 11 gives 0, and 12 on
        // gives 1. The middle band lets a press reach a request in a cell that also holds clinics.
        int mid = (r.top + r.bottom) / 2;
        return y < mid - 2 ? -1 : y > mid + 2 ? 1 : 0;
    }
    return 0;
}

// Marks the run of request days around the day.
static void select_request_run(int index) {
    int a = index, b = index;
    while (a > week_list_first && a > 1 && (halfd_cells[a - 1] & CELL_REQUEST)) a--;
    while (b < week_list_last && b < DAY_LAST_INDEX && (halfd_cells[b + 1] & CELL_REQUEST)) b++;
    for (int i = a; i <= b; i++) {
        halfd_marks[i] |= MARK_RUN;
        repaint_day(i);
    }
    // A run of one day gets both end marks. halfd_press walks to these marks to find the ends of
    // the run.
    halfd_marks[a] |= MARK_RUN_FIRST;
    halfd_marks[b] |= MARK_RUN_LAST;
    halfd_sel_kind = HALFD_SEL_REQUEST;
}

// A null point drops the selection; a point off the day cells leaves it as it is.
void clinic_box_select(const int *point, int shift) {
    if (!point) {
        clear_halfd_selection(1);
        return;
    }
    int index = halfd_day_at(point[0], point[1], nullptr);
    if (!index) return;
    int h = half_of_point(point[1]);
    int kind = HALFD_SEL_NONE, mark = 0;
    // A half is chosen only if that half holds a clinic; otherwise a request on the day is taken.
    // A press on the upper half of a day with only an afternoon clinic and a request selects the
    // request.
    if (h < 0 && (halfd_cells[index] & CELL_AM))
        kind = HALFD_SEL_HALF, mark = MARK_AM_SEL;
    else if (h > 0 && (halfd_cells[index] & CELL_PM))
        kind = HALFD_SEL_HALF, mark = MARK_PM_SEL;
    else if (halfd_cells[index] & CELL_REQUEST)
        kind = HALFD_SEL_REQUEST;
    // Shift adds to a selection of the same kind. A different kind, or a press without shift,
    // starts afresh, so halves and request runs are not selected together.
    if (kind != halfd_sel_kind || !shift) clear_halfd_selection(1);
    if (kind == HALFD_SEL_HALF) {
        halfd_marks[index] |= (uint16_t)mark;
        halfd_sel_kind = kind;
        repaint_day(index);
    } else if (kind == HALFD_SEL_REQUEST) {
        select_request_run(index);
    }
}

static void set_halfd_day(int index) {
    int was = halfd_day;
    halfd_day = index;
    repaint_day(was);
    repaint_day(index);
    if (win_rec *l = week_list()) {
        int row = row_of_day(index);
        // Selecting the list row brings the week into view when the day was reached by key.
        if (row >= 0) list_set_sel(l, row);
    }
    show_halfd_date(index);
}

// The press: selects, then starts a drag of what is selected there.
static void halfd_press(int x, int y, int shift) {
    int lower = 0;
    int index = halfd_day_at(x, y, &lower);
    if (!index) return;
    set_halfd_day(index);
    int pt[2] = {x, y};
    clinic_box_select(pt, shift);
    // Cleared before the early returns below, so a press on an empty day leaves no drag running.
    drag.mode = 0;
    staff_rec *p = loaded_person();
    if (!p) return;
    // clinic_box_select has just set these marks; they decide whether a clinic or a request is
    // dragged.
    int m = halfd_marks[index];
    if (m & (MARK_AM_SEL | MARK_PM_SEL)) {
        memcpy(drag.saved, halfd_cells, sizeof drag.saved);
        drag.mode = DRAG_CLINIC_MODE;
        drag.first = drag.last = drag.drop_day = index;
        // Shift can select both halves of a day, and then the pressed half decides: lower gives 1,
        // upper gives 0. With one half selected that half is taken wherever the press fell.
        drag.half = drag.drop_half = (m & MARK_PM_SEL) && lower ? 1 : (m & MARK_AM_SEL) ? 0 : 1;
        drag.saved[index] &= (uint16_t) ~(drag.half ? CELL_PM : CELL_AM);
        return;
    }
    if (m & MARK_RUN && halfd_sel_kind == HALFD_SEL_REQUEST) {
        // The answer is the slot plus one, 0 for no request on that day, hence the subtraction for
        // drag.slot.
        int slot = request_at_day(p, day_of_index(index));
        if (!slot) return;
        drag.slot = slot - 1;
        int a = index, b = index;
        while (a > 1 && !(halfd_marks[a] & MARK_RUN_FIRST)) a--;
        while (b < DAY_LAST_INDEX && !(halfd_marks[b] & MARK_RUN_LAST)) b++;
        memcpy(drag.saved, halfd_cells, sizeof drag.saved);
        for (int i = a; i <= b; i++) drag.saved[i] &= (uint16_t)~CELL_REQUEST;
        drag.first = drag.orig_first = a;
        drag.last = drag.orig_last = b;
        // The first day of a longer run drags its start, the last day its end, and a day between
        // moves the whole run. A run of one day falls to the second case, so dragging it lengthens
        // it.
        if (index == a && a != b) {
            drag.mode = DRAG_REQUEST;
            drag.follow_last = 0;
        } else if (index == b) {
            drag.mode = DRAG_REQUEST;
            drag.follow_last = 1;
        } else {
            drag.mode = DRAG_MOVE_MODE;
            drag.offset = index - a;
        }
    }
}

// Puts the run's days back to their saved cells, marks cut to 0x83.
static void restore_run(int a, int b) {
    // Also used for the single drop day of a clinic drag. Skips indexes outside the arrays.
    for (int i = a; i <= b; i++) {
        if (i < 1 || i >= DAY_ARRAY_LEN) continue;
        halfd_cells[i] = drag.saved[i];
        halfd_marks[i] &= 0x83;
        repaint_day(i);
    }
}

static void halfd_drag(int x, int y) {
    int lower = 0;
    int index = halfd_day_at(x, y, &lower);
    // While the pointer is off the day cells the drag keeps its last position, and a release there
    // uses it.
    if (!drag.mode || !index) return;
    if (drag.mode & DRAG_CLINIC) {
        // The previous drop cell is put back before the new one is marked, so the clinic shows in
        // one place at a time.
        restore_run(drag.drop_day, drag.drop_day);
        drag.drop_day = index;
        drag.drop_half = lower ? 1 : 0;
        halfd_cells[index] |= (uint16_t)(drag.drop_half ? CELL_PM : CELL_AM);
        repaint_day(index);
        return;
    }
    restore_run(drag.first, drag.last);
    int a = drag.first, b = drag.last;
    // The grab point stays under the pointer. Run 10 to 14 grabbed on 12 has offset 2; with the
    // pointer on 20 it becomes 18 to 22.
    if (drag.mode & DRAG_BOTH_ENDS) {
        int len = b - a;
        a = index - drag.offset;
        b = a + len;
    } else if (drag.follow_last) {
        // The moving end stops at the fixed one, so the run never gets shorter than one day.
        b = index < a ? a : index;
    } else {
        a = index > b ? b : index;
    }
    if (a < 1 || b > DAY_LAST_INDEX) return;
    drag.first = a;
    drag.last = b;
    for (int i = a; i <= b; i++) {
        halfd_cells[i] |= CELL_REQUEST;
        halfd_marks[i] |= MARK_RUN;
        repaint_day(i);
    }
    halfd_marks[a] |= MARK_RUN_FIRST;
    halfd_marks[b] |= MARK_RUN_LAST;
}

static void halfd_release() {
    int mode = drag.mode;
    // Cleared first, so the repaints and refreshes below no longer see a drag in progress.
    drag.mode = 0;
    staff_rec *p = loaded_person();
    if (!mode || !p) return;
    if (mode & DRAG_CLINIC) {
        // A drop on the pressed half is no move. Its flag is then put back, as the saved cell had
        // it taken out and the drag may have restored that cell.
        if (drag.drop_day != drag.first || drag.drop_half != drag.half)
            move_clinic_slot(p, drag.first, drag.half, drag.drop_day, drag.drop_half);
        else
            halfd_cells[drag.first] = (uint16_t)(drag.saved[drag.first] | (drag.half ? CELL_PM : CELL_AM));
        return;
    }
    if (drag.first == drag.orig_first && drag.last == drag.orig_last) return;
    if (drag.slot < 0 || drag.slot >= MAX_REQUESTS) return;
    // Comes before the slot is written, while the record still holds the old begin and length.
    undo_push(2, p, drag.slot, 0);
    p->req.begin[drag.slot] = day_of_index(drag.first);
    // Both ends count: days 10 to 14 make a length of 5.
    p->req.length[drag.slot] = drag.last - drag.first + 1;
    mark_modified();
    refresh_all_views();
    redraw_all_cells();
}

// A drag changes the box's own words and not the records, so reading the person again is enough to
// undo it.
static void escape_drag() {
    drag.mode = 0;
    mark_month_starts();
    clinic_box_load(loaded_person(), 1);
}

int clinic_box_hover_text(char *out, int size) {
    if (!out || size < 1) return 0;
    out[0] = 0;
    staff_rec *p = loaded_person();
    if (!p) return 0;
    // A day cell goes before a rotation. The rotation text is given only when acad_sched is set.
    // Returns 0 with an empty string when there is nothing to say.
    if (hover_day >= 1 && hover_day <= DAY_LAST_INDEX) {
        cell_status_text(out, size, halfd_cells[hover_day], p, day_of_index(hover_day), 0);
        return out[0] != 0;
    }
    const service_rec *s = hover_rotation && acad_sched ? week_rotation(p, hover_rotation) : nullptr;
    if (s) {
        snprintf(out, (size_t)size, "%s:  %s", s->name, s->fnot ? s->fnot : "");
        return 1;
    }
    return 0;
}

// The pointer over the week list: a new day cell or rotation text gets its
// hover text as the list's tip, over that cell or text.
static void hover_at(int x, int y) {
    win_rec *l = week_list();
    if (!l || !halfd_hwnd) return;
    int day = halfd_day_at(x, y, nullptr), rotation = 0;
    rect_rec tip = {0, 0, 0, 0};
    int n = list_count(l);
    for (int i = list_top_index(l); i >= 0 && i < n; i++) {
        rect_rec r;
        if (!list_item_rect(l, i, &r)) break;
        if (y < r.top || y >= r.bottom) continue;
        int first = (int)list_get_data(l, i);
        if (day) {
            int col = day - first;
            tip = {r.left + CELL_LEFT + col * cell_w, r.top, r.left + CELL_LEFT + (col + 1) * cell_w - 1,
                   r.bottom - 1};
        } else if (x >= r.left + CELL_LEFT + 7 * cell_w) {
            rotation = first;
            tip = {r.left + CELL_LEFT + 7 * cell_w, r.top, r.right - 1, r.bottom - 1};
        }
        break;
    }
    // Moving within the same cell or rotation leaves the tip alone instead of setting it up again
    // at each mouse move.
    if (day == hover_day && rotation == hover_rotation) return;
    hover_day = day;
    hover_rotation = rotation;
    // Removes all tips of the box, the list's old one among them, and sets the buttons' again; a
    // tip for the new place is added below if it has text. The hover fields must be set by then,
    // as clinic_box_hover_text reads them.
    register_tips();
    char text[400];
    if ((day || rotation) && clinic_box_hover_text(text, sizeof text))
        set_item_tip(halfd_hwnd, HALFD_LIST, text, &tip);
}

// Returns 1 when the message is used up, so that the hook withholds it from the list. Coordinates
// are those of the list's client area.
int clinic_box_mouse(unsigned message, int x, int y, int shift) {
    switch (message) {
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN:
        halfd_press(x, y, shift);
        if (message == MSG_RBUTTONDOWN) drag.mode = 0;
        // The list does not get the press, so the box takes the focus here.
        if (halfd_hwnd) set_focus(halfd_hwnd);
        return 1;
    case MSG_MOUSEMOVE:
        if (drag.mode) {
            halfd_drag(x, y);
            return 1;
        }
        show_halfd_date(halfd_day_at(x, y, nullptr));
        hover_at(x, y);
        return 0;
    case MSG_LBUTTONUP:
        halfd_release();
        return 1;
    }
    return 0;
}

static intptr_t halfd_mouse_hook(int code, uintptr_t message, const mouse_hook_rec *info) {
    win_rec *l = week_list();
    // A negative code has to be passed on unhandled, as the hook protocol demands.
    if (code < 0 || !l || !info) return call_next_mouse_hook(halfd_hook, code, message, info);
    // Messages for other windows pass through, except a button release during a drag: it ends the
    // drag even when the pointer has left the list.
    if (info->window != l && !(drag.mode && message == MSG_LBUTTONUP))
        return call_next_mouse_hook(halfd_hook, code, message, info);
    point_rec pt = info->point;
    // Hooks report screen positions, while the hit tests compare with row rectangles in the list's
    // own coordinates.
    screen_to_client(l, &pt);
    int shift = (key_state(VKEY_SHIFT) & 0x8000) != 0;
    if (message == MSG_LBUTTONDOWN || message == MSG_RBUTTONDOWN || message == MSG_MOUSEMOVE ||
        message == MSG_LBUTTONUP) {
        int taken = clinic_box_mouse((unsigned)message, pt.x, pt.y, shift);
        if (taken) return 1;
        if (message == MSG_MOUSEMOVE) return 0;
    }
    return call_next_mouse_hook(halfd_hook, code, message, info);
}

// ============================================================================
// Keys
// ============================================================================

int clinic_box_key(unsigned key) {
    // Returns 1 for keys the box uses up, also when the move leads nowhere, and 0 for the others.
    if (!halfd_hwnd) return 0;
    int shift = (key_state(VKEY_SHIFT) & 0x8000) != 0;
    int to = 0;
    // With no day selected, movement counts from the first day of the list.
    int day = halfd_day ? halfd_day : week_list_first;
    win_rec *l = week_list();
    int page_rows = 8;
    if (l) {
        rect_rec cr;
        get_client_rect(l, &cr);
        int h = list_get_item_height(l);
        // One row less than fits, so a page step keeps a row in common: a list 180 high with rows
        // of 18 steps by 9 weeks.
        if (h > 0) page_rows = (cr.bottom - cr.top) / h - 1;
        if (page_rows < 1) page_rows = 1;
    }
    int week_first = day - weekday_plain(day_of_index(day));
    switch (key) {
    case VKEY_TAB:
        to = shift ? day - 1 : day + 1;
        break;
    case VKEY_RIGHT:
        to = day + 1;
        break;
    case VKEY_LEFT:
        to = day - 1;
        break;
    case VKEY_UP:
        to = day - 7;
        break;
    case VKEY_DOWN:
        to = day + 7;
        break;
    case VKEY_HOME:
        to = week_first;
        break;
    case VKEY_END:
        to = week_first + 6;
        break;
    case VKEY_PRIOR:
        to = day - 7 * page_rows;
        // A page up past the start goes to the same weekday of the first week. From 17 days after
        // the list's start, 17 / 7 = 2 weeks are taken off, which lands 3 days after it. Page down
        // does the same at the end.
        if (to < week_list_first) to = day - 7 * ((day - week_list_first) / 7);
        break;
    case VKEY_NEXT:
        to = day + 7 * page_rows;
        if (to > week_list_last) to = day + 7 * ((week_list_last - day) / 7);
        break;
    case VKEY_ESCAPE:
        // Escape ends a drag and drops the selection; with neither it
        // hands the keys back to the main window. It never closes the box.
        if (drag.mode) escape_drag();
        if (halfd_sel_kind)
            clear_halfd_selection(1);
        else if (main_hwnd)
            set_focus(main_hwnd);
        return 1;
    case VKEY_DELETE: {
        staff_rec *p = loaded_person();
        if (!p || !halfd_day) return 1;
        if (halfd_sel_kind == HALFD_SEL_REQUEST) {
            int slot = request_at_day(p, day_of_index(halfd_day));
            // Takes the 0-based slot, while request_at_day counts from 1. The cells are loaded
            // again afterwards so that the removed run disappears.
            if (slot) remove_requests(TABLE_REQUESTS, slot - 1);
            clear_halfd_selection(1);
            clinic_box_load(p, 1);
        } else if (halfd_sel_kind == HALFD_SEL_HALF) {
            int m = halfd_marks[halfd_day];
            // The target day 0 makes this a deletion. A dated clinic is taken first; otherwise the
            // weekly one goes, for all weeks.
            move_clinic_slot(p, halfd_day, (m & MARK_PM_SEL) ? 1 : 0, 0, 0);
        }
        return 1;
    }
    case VKEY_BACK:
        return 1;
    default:
        return 0;
    }
    // A target outside the list is dropped and the selected day stays, yet the key still counts as
    // used.
    if (to >= week_list_first && to <= week_list_last && to >= 1) set_halfd_day(to);
    return 1;
}

// ============================================================================
// The box
// ============================================================================

static void draw_week_row(const draw_item_rec *di) {
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    fill_rect(r.left, r.top, r.right, r.bottom, 16);
    // Measured after the drawing state is set up for this row. The result is stored for the hit
    // tests, which follow the painted width from then on.
    int w = text_width("000", 3);
    if (w > 4) cell_w = w;
    int first = (int)di->item_data;
    uint16_t cells[7] = {}, marks[7] = {};
    int count = 0;
    // A day outside the day arrays (the first week may begin before the
    // schedule) holds no clinic, like every day outside the loaded range.
    for (int i = 0; i < 7; i++) {
        int d = first + i;
        // Copied into a seven-day window, as the week painter takes cells and marks counted from
        // the row's first day.
        cells[i] = d < 1 || d > DAY_LAST_INDEX ? (uint16_t)CELL_NO_CLINIC : halfd_cells[d];
        marks[i] = d < 1 || d > DAY_LAST_INDEX ? 0 : halfd_marks[d];
        count = i + 1;
    }
    rect_rec week = {r.left + CELL_LEFT, r.top + 1, r.left + CELL_LEFT + 7 * cell_w, r.bottom};
    draw_rect_outline(week.left, week.top, week.right, week.bottom - 1, 15);
    // Day index 0 names no day, though the first week row may reach it.
    int sel = halfd_day >= 1 && halfd_day >= first && halfd_day < first + 7 && drag.mode != DRAG_REQUEST
                  ? halfd_day - first
                  : -1;
    int cur =
        cursor_index >= 1 && cursor_index >= first && cursor_index < first + 7 ? cursor_index - first : -1;
    clinic_box_draw_week_full(cells, marks, count, &week, cell_w, sel, cur, 0, 0);
    char text[NAME_SIZE + 40] = "";
    if (di->control) list_get_text(di->control, (int)di->item_id, text, sizeof text);
    // Cutting the text at the tab leaves the date in front; tab + 1 is the service name. Rows
    // without a service have no tab.
    char *tab = strchr(text, '\t');
    if (tab) *tab = 0;
    set_text_colors(15, -2);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    int th = line_height();
    // Centres the line in the row and puts the baseline four fifths down it. For a row from 0 to
    // 17 and a line height of 14 this is 2 + 11 = 13.
    int baseline = r.top + (r.bottom - r.top + 1 - th) / 2 + th * 4 / 5;
    int tx = week.right + 4;
    draw_text_at(text, tx, baseline);
    // The rotation stands two cells right of the widest date, so that the
    // names of all rows line up.
    if (tab) draw_text_at(tab + 1, tx + text_width("12-31", 5) + 2 * cell_w, baseline);
    flush_lines(); // the pending lines go to this row's context
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

static void register_tips() {
    if (!halfd_hwnd) return;
    // Starting from none makes repeated calls harmless. The buttons for clinics get tips only
    // while a person is loaded.
    remove_item_tips(halfd_hwnd);
    set_item_tip(halfd_hwnd, HALFD_PLUS, "Add a special request", nullptr);
    if (halfd_person_id) {
        set_item_tip(halfd_hwnd, HALFD_AM, "Add AM clinics...", nullptr);
        set_item_tip(halfd_hwnd, HALFD_PM, "Add PM clinics...", nullptr);
    }
}

static intptr_t halfd_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Set before the calls below, since clinic_box_refresh and the week list lookup do nothing
        // without the handle.
        halfd_hwnd = dlg;
        place_dialog(dlg, settings.halfd_pos);
        clinic_box_hook(1);
        if (person_pages()) show_window(get_item(dlg, HALFD_ON), 0);
        clinic_box_refresh();
        return 1;
    case MSG_MEASUREITEM:
        return 1;
    case MSG_DRAWITEM: {
        const draw_item_rec *di = (const draw_item_rec *)lparam;
        if (!di) return 0;
        // The rows and buttons paint with the repaint switch raised, as a
        // page paint may have left it down.
        uint8_t repaint_was = repaint_on;
        repaint_on = 1;
        if (di->ctl_id == HALFD_LIST) {
            draw_week_row(di);
        } else if (di->ctl_id == HALFD_PLUS) {
            draw_small_button(di, SB_PLUS, 1);
        } else {
            // "a" and "p": grey until a person is loaded.
            draw_small_button(di, SB_LETTER, halfd_person_id ? 15 : 7);
        }
        // Put back to its former value rather than cleared, so a page paint under way finds the
        // switch as it left it.
        repaint_on = repaint_was;
        return 1;
    }
    case MSG_MOVE:
        save_box_pos(dlg, settings.halfd_pos);
        return 0;
    case MSG_SIZE:
        save_box_size(dlg, settings.halfd_size);
        // Has the tips registered again after the resize, through the same posted command as a
        // refresh.
        post_message(dlg, MSG_COMMAND, 22, 0);
        return 0;
    case MSG_CLOSE:
        close_clinic_box();
        return 1;
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        staff_rec *p = loaded_person();
        if (item == 22) {
            register_tips();
            return 1;
        }
        if (item == HALFD_PLUS && p) {
            int slot = add_request(TABLE_REQUESTS, 0);
            // The new request must be in halfd_cells first: select_request_run finds the run's
            // ends from the request bits there.
            clinic_box_load(p, 1);
            // A negative slot means that no request was added, and a begin of 0 that the slot has
            // no date; neither is selected.
            if (slot >= 0 && p->req.begin[slot]) {
                int index = day_index(p->req.begin[slot]);
                if (index >= 1 && index <= DAY_LAST_INDEX) {
                    clear_halfd_selection(1);
                    select_request_run(index);
                }
            }
            return 1;
        }
        if ((item == HALFD_AM || item == HALFD_PM) && p) {
            int week = 0, wd = 0;
            win_rec *l = week_list();
            int row = halfd_day ? row_of_day(halfd_day) : -1;
            if (row > 0) {
                week = row;
                wd = halfd_day - (int)list_get_data(l, row);
            }
            show_add_clinics(week, wd, item == HALFD_AM);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

// A positive n installs the hook, anything else removes it. Repeated calls in either direction do
// nothing more.
void clinic_box_hook(int n) {
    if (n > 0) {
        if (!halfd_hook) halfd_hook = install_mouse_hook(halfd_mouse_hook);
        return;
    }
    if (halfd_hook) remove_hook(halfd_hook);
    halfd_hook = nullptr;
}

// Returns 1 when the box is open, also if it was open already and just gets the focus, and 0 when
// the gate refuses or the dialog cannot be created. The open setting is stored only after success.
int open_clinic_box() {
    if (halfd_hwnd) return set_focus(halfd_hwnd), 1;
    if (skill_gate("Clinic Scheduling box")) return 0;
    if (!create_dialog("HALFD", main_hwnd, halfd_proc, 0)) return 0;
    settings.halfd_open = 1;
    return 1;
}

void close_clinic_box() {
    // A refused close leaves everything in place, hook included.
    if (halfd_hwnd && refuse_during_tutorial("close toolboxes")) return;
    clinic_box_hook(0);
    win_rec *w = halfd_hwnd;
    // Cleared before the dialog ends, so messages that arrive while it goes down find the box
    // closed. The local copy w serves the last two calls.
    halfd_hwnd = nullptr;
    settings.halfd_open = 0;
    halfd_person_id = 0;
    drag.mode = 0;
    if (w) {
        remove_item_tips(w);
        end_dialog(w, 0);
    }
}

// The day status text of a person's cell. See status_text.h.
//
// Every piece is appended through one bounded appender, so no text passes
// the caller's buffer however long the names and requests are; a text
// that would not fit is cut at the buffer's end.
#include "tally/status_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/requests.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/window.h"
#include "rules/avail.h"
#include "rules/side_box.h"
#include "tally/tally_hooks.h"

// Builds the text that tells what one person does on one day, from a word of day flags, the
// person's records and the schedule's rows. cell_status_text empties the caller's buffer and lets
// the pieces append in a fixed order: date, availability, request, time off, services, clinic
// half-days. The pieces look at how the text so far ends to choose their separator, and a carriage
// return is the line break, so changing the order changes the layout. day_popup_text gets the day
// and its flags from the mouse position on the strip and runs the same builder with popup set.
win_rec *avail_strip_hwnd;
int8_t strip_day_width = 10;
int16_t (*strip_flags_of)(const staff_rec *p, int position);

// ============================================================================
// Separators and the appender
// ============================================================================

static int ends_in_return(const char *text) {
    size_t n = text ? strlen(text) : 0;
    return n && text[n - 1] == '\r';
}

// Empty text and text already ending in a return get no separator, so no blank line arises. A tab
// export gets a space, which keeps the status on one line.
const char *status_text_sep(const char *text) {
    if (!text || !*text || ends_in_return(text)) return "";
    return status_hooks.tab_export && status_hooks.tab_export() ? " " : "\r";
}

const char *item_sep(const char *text) {
    if (!text || !*text || ends_in_return(text)) return "";
    return " ";
}

// Appends formatted text to out (size bytes), cut at the end.
static void add(char *out, int size, const char *fmt, ...) {
    // The end is found by strlen, so out must already be terminated. With size 10 and 6 characters
    // present, vsnprintf gets 4 bytes: three more characters and the terminator.
    int n = (int)strlen(out);
    if (n >= size - 1) return;
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(out + n, (size_t)(size - n), fmt, ap);
    va_end(ap);
}

// ============================================================================
// The pieces
// ============================================================================

// Call schedules: available or not, and why.
static void add_availability(char *out, int size, int flags, staff_rec *p, int index) {
    // A person over half FTE counts as available unless marked off; anyone else only when ST_WANTS
    // is set.
    int avail = is_over_half_fte(p) ? !(flags & ST_OFF) : (flags & ST_WANTS) != 0;
    char text[2 * NAME_SIZE + 40];
    snprintf(text, sizeof text, "%s", avail ? "Avail." : "Unavail.");
    int v = p->days && index >= 1 && index <= DAY_LAST_INDEX ? p->days->v[index] : 0;
    // Only an unavailable day is named after its day code's target.
    if (!avail && (flags & (ST_WANTS | ST_NAMED_CODE | ST_OFF_YEAR))) {
        // The shift binds before the mask, so the service id is bits 4 to 15 of the day value:
        // 0x1235 gives 0x123. If no such service exists, "Unavail." stays.
        const obj_rec *target = v >> 4 ? find_obj(OBJ_SERVICE, v >> 4 & 0x0fff) : nullptr;
        if (target) snprintf(text, sizeof text, "%s", target->name);
    }
    // Called for its effect on the avail_ globals read next, so it must stay ahead of them; its
    // result is not used.
    staff_avail(p, index, nullptr);
    if (avail_from_other) {
        if (avail_other_service && avail_other_name && *avail_other_name) {
            char both[sizeof text];
            snprintf(both, sizeof both, "%s in %s", avail_other_service->name, avail_other_name);
            snprintf(text, sizeof text, "%s", both);
        } else {
            add(text, sizeof text, " (from other sch)");
        }
    }
    add(out, size, "%s ", text);
    const service_rec *line = side_box_shift(0);
    int wd = weekday_plain(day_of_index(index));
    if (line && !(line->weekdays >> wd & 1))
        add(out, size, "\r%s not staffed %s's", line->name, weekday_name(day_of_index(index)));
}

// The row's name as the list shows it: a member line of a combined
// service shows the service.
static const char *row_name(const obj_rec *r) {
    // The cast is harmless for a null row, because l is read only after r has been tested.
    const service_rec *l = (const service_rec *)r;
    if (r && l->parent > 0) {
        const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, l->parent);
        if (svc && svc->coty) return svc->name;
    }
    return r ? r->name : "";
}

enum { MAX_ITEMS = 6, ITEMS_TEXT_LIMIT = 200, ROW_LIST_LIMIT = 800 };

// The services the person works on the day, at most six.
static void add_services(char *out, int size, staff_rec *p, int index) {
    int items = 0;
    auto item = [&](const char *name, const char *other) {
        // The length test covers the whole text, earlier pieces included, and runs before
        // appending, so the last item may carry the text past the limit.
        if (items >= MAX_ITEMS || (int)strlen(out) >= ITEMS_TEXT_LIMIT) return;
        const char *lead = items == 0 ? "\r" : "";
        // Two own rows A and B read: On "A" & "B". An item from another schedule starts a new line
        // with its own "On".
        const char *on = items == 0 || other ? "On " : " & ";
        if (other && items) lead = "\r";
        add(out, size, "%s%s\"%s\"", lead, on, name);
        if (other) add(out, size, " in %s", other);
        items++;
    };
    // The painters' list may hold both kinds of rows (call rows followed
    // by shift rows): a row of the second list already in the first is
    // named once.
    auto in_list = [](obj_rec *const *list, const obj_rec *r) {
        for (int k = 0; list && list[k] && k < ROW_LIST_LIMIT; k++)
            if (list[k] == r) return true;
        return false;
    };
    obj_rec *const *first = nullptr;
    for (int other = 0; other <= (acad_sched ? 1 : 0) && status_hooks.row_list; other++) {
        obj_rec *const *list = status_hooks.row_list(other);
        if (!other) first = list;
        for (int k = 0; list && list[k] && k < ROW_LIST_LIMIT; k++) {
            const obj_rec *r = list[k];
            // The mask drops the flag bits above the person id, so a day stored as 0x3005 still
            // matches person 5.
            if (r->days && index >= 1 && index <= DAY_LAST_INDEX && (r->days->v[index] & 0x0fff) == p->id &&
                !(other && in_list(first, r)))
                item(row_name(r), nullptr);
        }
    }
    if (status_hooks.linked_lines) {
        const char *lines[MAX_ITEMS], *scheds[MAX_ITEMS];
        int n = status_hooks.linked_lines(p, index, lines, scheds, MAX_ITEMS);
        for (int k = 0; k < n && k < MAX_ITEMS; k++) item(lines[k], scheds[k] ? scheds[k] : "");
    }
}

// The clinic half-days of the day.
static void add_clinics(char *out, int size, int flags, staff_rec *p, int index) {
    static const int bits[3] = {ST_AM, ST_PM, ST_EVE};
    static const char *const block_names[3] = {"AM", "PM", "EVE"};
    static const char *const call_names[3] = {"in the AM", "in the PM", "Overnight"};
    for (int h = 0; h < 3; h++) {
        if (!(flags & bits[h])) continue;
        // The half-day is passed as a bit, 1, 2 or 4, in the order of the three tables above.
        const char *clinic = status_hooks.clinic_name ? status_hooks.clinic_name(p, 1 << h, index) : nullptr;
        // A half-day that is the only flag stays on the date's line; with other flags set it
        // starts a new one.
        const char *sep = ends_in_return(out) ? "" : flags == bits[h] ? " " : "\r";
        if (acad_sched)
            add(out, size, "%s%s %sclinic", sep, block_names[h], clinic ? "" : "weekly ");
        else
            add(out, size, "%sWorking %s", sep, call_names[h]);
        if (clinic) add(out, size, " at %s", clinic);
    }
}

// ============================================================================
// The text
// ============================================================================

int cell_status_text(char *out, int size, unsigned flags, staff_rec *p, int day, int popup) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!p) return 0;
    int index = day_index(day);
    if (!clinic_layer) {
        char md[DATE_TEXT_SIZE];
        date_md(day, md, '-');
        add(out, size, "%s, %s.  ", weekday_name(day), md);
    }
    // With no flags set, none of the later pieces applies to an academic schedule, so this is the
    // whole status after the date.
    if (acad_sched && flags == 0) {
        if (call_page)
            add(out, size, "Not on call");
        else if (popup)
            add(out, size, "Open day");
    }
    if (!acad_sched && !person_view) add_availability(out, size, (int)flags, p, index);
    if (flags & ST_REQUEST) {
        // The slot counts from 1, with 0 for no request, hence slot - 1 below.
        int slot = request_at_day(p, day);
        if (slot) {
            char req[160];
            format_request(&p->req, slot - 1, req, sizeof req, 0);
            // The closing return puts the next piece on its own line; if nothing follows, it is
            // removed at the end.
            add(out, size, "%sRequest: %s%s", item_sep(out), req, flags == ST_REQUEST ? "" : "\r");
        }
    }
    if (acad_sched && (flags & ST_OFF)) {
        const service_rec *svc = popup ? side_box_shift(1) : nullptr;
        // Here the whole day value is the service id, unlike the shifted day code in
        // add_availability.
        int v = p->days && index >= 1 && index <= DAY_LAST_INDEX ? p->days->v[index] : 0;
        const obj_rec *on = v > 0 ? find_obj(OBJ_SERVICE, v) : nullptr;
        if (svc && svc->sbru <= 0) {
            add(out, size, " Off %s service.", svc->name);
        } else if (flags & ST_OFF_YEAR) {
            add(out, size, " Off this year's block schedule.");
        } else {
            add(out, size, "%s%s.", item_sep(out),
                on ? "Unavailable for clinic" : "Not scheduled for any service");
            if (on) add(out, size, "\rOn \"%s\"", on->name);
        }
    }
    // ST_WANTS leads to services only in academic schedules; in call schedules it has already
    // decided the availability.
    if ((flags & (ST_SERVICES | ST_SERVICES2)) || (acad_sched && (flags & ST_WANTS)))
        add_services(out, size, p, index);
    if (!clinic_layer) add_clinics(out, size, (int)flags, p, index);
    int n = (int)strlen(out);
    if (n && out[n - 1] == '\r') out[--n] = 0;
    // Outside the popup, a short text ending in a space is cut back to its last digit: "Mon, 3-14.
    // " becomes "Mon, 3-14".
    if (!popup && n && n < 20 && out[n - 1] == ' ') {
        while (n && !(out[n - 1] >= '0' && out[n - 1] <= '9')) n--;
        out[n] = 0;
    }
    return 0;
}

// Whole division gives the day's offset from the strip's left edge: at width 10, x = 37 is day 3.
// The result is also 0 when there is no strip, and the width test prevents a division by zero.
int strip_day_at_mouse() {
    if (!avail_strip_hwnd || strip_day_width <= 0) return 0;
    point_rec pt = cursor_pos();
    screen_to_client(avail_strip_hwnd, &pt);
    return pt.x / strip_day_width;
}

int day_popup_text(char *out, int size, int person_id, int *span_left, int *span_right) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    int pos = strip_day_at_mouse();
    // The span is set before the person is looked up, so the caller gets it even when the text
    // stays empty. Day 3 at width 10 spans 30 to 40.
    if (span_left) *span_left = pos * strip_day_width;
    if (span_right) *span_right = (pos + 1) * strip_day_width;
    staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, person_id);
    if (!p || !cpg) return 0;
    // The cast through uint16_t keeps a set top bit from spreading into the upper half of flags,
    // which would upset the equality tests on the flags.
    unsigned flags = strip_flags_of ? (uint16_t)strip_flags_of(p, pos) : 0;
    return cell_status_text(out, size, flags, p, cpg->jd + pos, 1);
}

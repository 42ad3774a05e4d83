// The cells of a clinic layer. See clinic_cells.h.
//
// A cell is divided into n equal lines with equal gaps; everything a line
// shows is placed from its text baseline, so the hover regions of its
// marks follow the same arithmetic as the text.
#include "views/clinic_cells.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/requests.h"
#include "model/text.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "tally/status_text.h"
#include "views/cell_sizes.h"
#include "views/count_boxes.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/hotspots.h"
#include "views/text_layout.h"

// Static storage starts every option at zero, so nothing optional is drawn until the options are
// set. day_flags must be refreshed before each draw_clinic_cells call: it picks the state marks
// and also, through CDS_CALL_DAY, the colour of staffed captions, even when the state marks are
// switched off.
clinic_cell_opts clinic_opts;

// Compared with the list's length before an entry is appended, so a list of 80 characters still
// takes one more whole entry and may end well past the limit.
static const int CLASH_LIMIT = 80;

// ============================================================================
// Texts
// ============================================================================

// The reasons, in the order they are looked for.
static const struct {
    int bit, color;
    const char *text;
} reasons[] = {
    {CLS_RULE_WRITER, 44, "Canceled via the Rule Writer cancel-clinic rule."},
    {CLS_RULE, 14, "Canceled via rule in File / Pref's / Clinic scheduling."},
    {CLS_DELETED, 11, "Clinic was deleted manually."},
    {CLS_ROTATION, 15, "Not available to clinic due to rotation assignment."},
    {CLS_HOLIDAY, 25, "Clinics are closed for holidays."},
    {CLS_REQUEST, 10, "Clinic canceled per special request."},
};

const char *clinic_reason_text(int flags, int *mark_color) {
    for (const auto &r : reasons)
        if (flags & r.bit) {
            if (mark_color) *mark_color = r.color;
            return r.text;
        }
    if (mark_color) *mark_color = 0;
    return "??";
}

// The list must already be terminated, as its present length decides where the entry goes and
// whether a "\r" comes first.
int clinic_clash_add(char *list, int size, const char *service, const char *type, const char *name) {
    int len = str_len(list);
    if (len > CLASH_LIMIT) {
        // Long enough: one more clash only says that there are others.
        if (str_find_text(list, "& others...") < 0) snprintf(list + len, size - len, "\r& others...");
        return 0;
    }
    snprintf(list + len, size - len, "%sSame clinic time as %s %s teammate %s.", len ? "\r" : "", service,
             type, name);
    return 1;
}

// The clinic day array of a half-day (0 morning, 1 afternoon, 2 evening).
static const day_array_rec *half_days(const staff_rec *p, int half) {
    return half == 0 ? p->clinic_am : half == 1 ? p->clinic_pm : half == 2 ? p->clinic_eve : nullptr;
}

// While this is null both callers below return 0, so every half-day counts as not staffed.
int (*clinic_slots_hook)(staff_rec *person, int day, int slot, int32_t *reason);

int clinic_slots_held(staff_rec *person, int index) {
    if (!person || !clinic_slots_hook || index < 1 || index > DAY_LAST_INDEX) return 0;
    return clinic_slots_hook(person, day_of_index(index), 0, nullptr);
}

int clinic_half_staffed(staff_rec *person, int half, int index, uint16_t *flags) {
    if (flags) *flags = 0;
    if (!person || !clinic_slots_hook || half < 0 || half > 2 || index < 1 || index > DAY_LAST_INDEX)
        return 0;
    const day_array_rec *a = half_days(person, half);
    // The low 12 bits are the clinic's id and 0x1000 marks an entry cancelled by hand; the cast
    // keeps a negative stored value from spreading sign bits.
    int v = a ? (uint16_t)a->v[index] : 0;
    // No clinic in this half-day: returns 0 with *flags still 0, which tells it apart from a
    // cancelled one that has a reason.
    if (!(v & 0xFFF)) return 0;
    int32_t reason = 0;
    // Slots are numbered from 1 because 0 asks for all of them, while the answer's bits start at
    // 0: the evening, half 2, is asked as slot 3 and tested with bit 4.
    int m = clinic_slots_hook(person, day_of_index(index), half + 1, &reason);
    if ((m & (1 << half)) && !(m & 0x18)) return 1;
    // CLS_DELETED comes from the stored entry's own 0x1000 bit, not from the hook's reason word,
    // which is masked to the other causes.
    if (flags)
        *flags =
            (uint16_t)((reason & (CLS_ROTATION | CLS_HOLIDAY | CLS_RULE | CLS_RULE_WRITER | CLS_REQUEST)) |
                       (v & 0x1000 ? CLS_DELETED : 0));
    return 0;
}

// Whether the service is in the pool of the other (a 0-ended list).
static int pooled_with(const service_rec *s, int other) {
    for (int i = 0; s && i < MAX_POOL && s->pool[i]; i++)
        if (s->pool[i] == other) return 1;
    return 0;
}

// out is emptied before the checks, so it is a valid string on every early return. A
// hand-cancelled entry neither looks for clashes nor counts as one for a teammate.
int clinic_same_time_text(const staff_rec *person, int half, int day, int nopool, char *out, int size) {
    if (!out || size < 1) return 0;
    out[0] = 0;
    if (!person || !person->days || day < 1 || day > DAY_LAST_INDEX) return 0;
    int svc_id = person->days->v[day];
    const day_array_rec *mine = half_days(person, half);
    if (svc_id <= 0 || !mine || !(mine->v[day] & 0xFFF) || (mine->v[day] & 0x1000)) return 0;
    const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, svc_id);
    if (!svc) return 0;
    int found = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *q = (const staff_rec *)o;
        if (q == person || !q->days) continue;
        int theirs = q->days->v[day];
        int same = theirs == svc_id;
        // Pooling is looked up one way only, in the pool of this person's service.
        if (!same && (nopool || !pooled_with(svc, theirs))) continue;
        const day_array_rec *h = half_days(q, half);
        if (!h || !(h->v[day] & 0xFFF) || (h->v[day] & 0x1000)) continue;
        const obj_rec *type = find_obj(OBJ_SKILL, q->kind_field);
        clinic_clash_add(out, size, same ? svc->name : "pooled", type ? type->name : "", q->name);
        // Counts every clash, including those clinic_clash_add left out once the list was long, so
        // the result can exceed the entries in out.
        found++;
    }
    return found;
}

int clinic_hours_text(int start_q, int end_q, char *out, int size) {
    char a[24], b[24];
    format_time_of_day(start_q, a, 0, 0, 0);
    format_time_of_day(end_q, b, 0, 0, 0);
    int len = end_q - start_q;
    // A clinic that runs past midnight gets a day of 96 quarter hours added: 88 to 8 gives -80,
    // then 16, shown as 4 hours.
    if (len < 0) len += 96;
    double hours = len * 0.25;
    return snprintf(out, size, "%s to %s\r%g hour%s", a, b, hours, len == 4 ? "" : "s");
}

int clinic_weekday_text(const service_rec *clinic, int jd, char *out, int size) {
    return snprintf(out, size,
                    "%s is not supposed to be staffed on %ss.\rSet in Window / Day-of-week staffing.",
                    clinic ? clinic->name : "", weekday_full_names[weekday_plain(jd)]);
}

// The caption of a clinic: its abbreviation, or its name without one.
static const char *caption(const service_rec *c) {
    if (!c) return "";
    return c->abbr[0] && !calendar_view ? c->abbr : c->name;
}

int clinic_cell_export_text(const clinic_half_rec *halves, int n, const char *sep, char *out, int size) {
    int len = 0;
    out[0] = 0;
    for (int i = 0; i < n && i < CLINIC_HALVES_MAX; i++) {
        if (!halves[i].clinic || !(halves[i].staffed || clinic_opts.show_cancelled)) continue;
        // Room for each character to grow to six, as a quote does in &quot;. Only the caption is
        // escaped; sep goes out as given.
        char esc[6 * NAME_SIZE];
        const char *cap = caption(halves[i].clinic);
        if (export_mode == 2) cap = html_escape(cap, esc, sizeof esc);
        int k = snprintf(out + len, size - len, "%s%s", len ? sep : "", cap);
        if (k < 0 || len + k >= size) break;
        len += k;
    }
    return len;
}

// ============================================================================
// Painting
// ============================================================================

// Registers a hover text on the main window over a rectangle.
static void hover(const char *text, int left, int top, int right, int bottom) {
    rect_rec box = {left, top, right, bottom};
    add_hotspot_rect(main_hwnd, text, 0, 0, &box);
}

// Paints from the back forward: the fill, the request outline, then the centre mark, where pending
// covers the call-day fill. The caller needs the returned fill to choose a rule colour that suits
// it.
int draw_clinic_state(staff_rec *person, const rect_rec *r, int day, int flags) {
    if (!(flags & CDS_ANY) || !person || !person->days) return 0;
    int p2 = cell_px(2);
    rect_rec outer = {r->left + p2, r->top + p2, r->right - p2, r->bottom - p2};
    int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
    rect_rec inner = {cx - p2, cy - p2, cx + p2, cy + p2};
    int fill = 0;
    int value = day >= 1 && day <= DAY_LAST_INDEX ? person->days->v[day] : 0;
    // Cancelled wins over assigned or held, and those two fill only when the day has a service
    // value.
    if (flags & CDS_CANCELLED)
        fill = 42;
    else if ((flags & (CDS_ASSIGNED | CDS_HELD)) && value)
        fill = printing ? 16 : 7;
    if (fill) fill_rect_r(&outer, fill);
    if (flags & CDS_REQUEST) {
        int slot = request_at_day(person, day_of_index(day));
        int color = 10;
        // The slot is 1-based, with 0 or less meaning no request found, which leaves colour 10.
        if (slot > 0) color = request_kind_colors[person->req.kind[slot - 1] % 5];
        draw_rect_outline_r(&outer, color);
    }
    if (flags & CDS_CALL_DAY) fill_rect_r(&inner, 12);
    if (flags & CDS_MARKED) draw_rect_outline_r(&inner, 12);
    if (flags & CDS_PENDING) fill_rect_r(&inner, 8);
    // The day's status text over the marks: the whole cell but its edge
    // when a request or a hold outlines it, else the centre mark.
    if (!printing && day >= 1 && day <= DAY_LAST_INDEX) {
        char status[600];
        unsigned st = ST_SERVICES | (flags & CDS_REQUEST ? ST_REQUEST : 0);
        const day_array_rec *halves[3] = {person->clinic_am, person->clinic_pm, person->clinic_eve};
        const unsigned half_bits[3] = {ST_AM, ST_PM, ST_EVE};
        for (int h = 0; h < 3; h++)
            if (halves[h] && halves[h]->v[day]) st |= half_bits[h];
        cell_status_text(status, sizeof status, st, person, day_of_index(day), 0);
        rect_rec tip = (flags & (CDS_REQUEST | CDS_HELD))
                           ? rect_rec{outer.left + 3, outer.top + 3, outer.right - 3, outer.bottom - 3}
                           : inner;
        if (status[0]) add_hotspot_rect(main_hwnd, status, 0, 0, &tip);
    }
    return fill;
}

// Drawing doesn't clear these, so a value left from one cell would show in the next one drawn.
uint8_t clinic_hl_fill[CLINIC_HALVES_MAX];

int draw_clinic_cells(const clinic_half_rec *halves, int n, const rect_rec *r, point_rec pos, int is_cursor,
                      staff_rec *person, int col, int row, int day) {
    (void)col;
    (void)row;
    if (n < 1) return 0;
    if (n > CLINIC_HALVES_MAX) n = CLINIC_HALVES_MAX;
    int m = (int)(cell_font_px() * 0.75);
    int height = r->bottom - r->top + 1;
    // The n lines leave n + 1 equal gaps. With a height of 60, a font of 16 and two lines, m is 12
    // and the gap (60 - 24) / 3 = 12.
    int gap = (height - n * m) / (n + 1);
    if (gap < 0) gap = 0;
    int state_fill = 0;
    // Drawn before the lines so that their fills, marks and captions lie on top.
    if (clinic_opts.day_state || clinic_opts.call_day)
        state_fill = draw_clinic_state(person, r, day, clinic_opts.day_flags);
    // Baseline of the first line. In the two-line example it is pos.y - 12 and the second pos.y +
    // 12.
    int y = pos.y - gap / 2 - m / 2;
    // Three lines start half a step higher, which puts the middle baseline at about pos.y: with m
    // 12 and gap 6 they are pos.y - 18, pos.y and pos.y + 18.
    if (n == 3) y -= (gap + m + 1) / 2;
    for (int i = 0; i < n; i++, y += gap + m) {
        const clinic_half_rec &h = halves[i];
        int top = y - m, bottom = y + gap / 2;
        // The cursor's fill takes precedence over the highlight, and both are painted before the
        // empty half-day is skipped, so they show there too.
        if (is_cursor && !printing && i == clinic_opts.shown_half)
            fill_rect(r->left + 1, top, r->right - 1, bottom, 14);
        else if (clinic_hl_fill[i])
            fill_rect(r->left + 1, top, r->right - 1, bottom, clinic_hl_fill[i]);
        if (!h.clinic) continue;
        if (clinic_opts.same_time && !(h.flags & CLS_DELETED)) {
            char clashes[400];
            // The line number serves as the half-day, so halves must be ordered morning,
            // afternoon, evening.
            if (clinic_same_time_text(person, i, day, clinic_opts.same_time_nopool, clashes,
                                      sizeof clashes)) {
                int p1 = cell_px(1);
                rect_rec line = {r->left + p1, top + p1, r->right - p1, bottom - p1};
                draw_rect_outline_r(&line, 1);
                hover(clashes, line.left, line.top, line.right, line.bottom);
            }
        }
        int color = 15;
        if (h.staffed) {
            color = clinic_opts.day_flags & CDS_CALL_DAY ? 12 : 15;
            if (h.reinstated) {
                fill_rect(r->left + 2, y - m / 2 - 1, r->left + 3, y - m / 2, 13);
                hover("Manually reinstated.", r->left, y - m / 2 - 3, r->right, y - m / 2 + 6);
            }
        } else {
            // Leaves out the whole line on paper, including its hours dot and caption.
            if (printing && !clinic_opts.show_cancelled) continue;
            // The rule colour depends on the state fill behind it and is reused for the caption
            // and the hours dot.
            int rule = state_fill == 7 ? 51 : (printing && state_fill == 16 ? 7 : 44);
            rect_rec line = {r->left, top, r->right, bottom};
            draw_cell_rules(&line, rule);
            color = rule;
            int mark;
            const char *why = clinic_reason_text(h.flags, &mark);
            int mid = y - m / 2;
            fill_rect(r->left + 2, mid - 1, r->left + 3, mid, mark);
            hover(why, r->left, mid - 3, r->right, mid + 6);
        }
        if (h.custom_start >= 0 && h.custom_end >= 0) {
            char text[80];
            clinic_hours_text(h.custom_start, h.custom_end, text, sizeof text);
            int dx = r->right - 3, dy = y - m / 2;
            fill_circle(dx, dy, 2, color);
            hover(text, dx - 3, dy - 3, dx + 3, dy + 3);
        }
        int jd = day_of_index(day);
        // Seven set bits mean every weekday is allowed; otherwise the day's own bit must be set.
        if ((h.clinic->weekdays & 127) != 127 && !(h.clinic->weekdays & (1 << weekday_plain(jd)))) {
            rect_rec line = {r->left, top, r->right, bottom};
            draw_cell_rules(&line, 3);
            char text[200];
            clinic_weekday_text(h.clinic, jd, text, sizeof text);
            hover(text, r->left, top, r->right, bottom);
        }
        const char *cap = caption(h.clinic);
        // Set before text_width so the caption is centred by its styled width, and reset
        // afterwards so the style doesn't carry into later text.
        text_style_set(h.clinic->kind_bytes[KB_BIU]);
        set_text_colors(color, -2);
        draw_text_at(cap, pos.x - text_width(cap, str_len(cap)) / 2, y);
        text_style_set(0);
    }
    return 0;
}

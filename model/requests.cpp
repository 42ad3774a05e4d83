// Request tables: queries, packing, sorting and the text of a request.
//
// One set of routines serves a person's requests and the holiday table,
// which share the request_block_rec layout.
#include "model/requests.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/text.h"

// Keeps tables of dated entries in fixed arrays where a slot whose first day is 0 is free. The
// scans stop at the first free slot, so a change that leaves a hole must be followed by packing
// before lookups, counting or sorting see the entries behind it. Day numbers are turned into day
// indexes for the per-day counts, and the service count adds up its people by calling the
// per-person count one day at a time. Moves and exchanges carry the selected slot along.
const uint8_t request_kind_colors[5] = {10, 53, 63, 45, 12};

// A length of 0 or less counts as one day. Begin 100 with length 3 covers 100, 101 and 102.
static int covers(const request_block_rec *t, int i, int jd) {
    int len = t->length[i] > 0 ? t->length[i] : 1;
    return jd >= t->begin[i] && jd < t->begin[i] + len;
}

// Where entries overlap, the lowest slot wins. The result is 1-based so that 0 can mean none,
// unlike the 0-based slot add_table_slot returns.
int table_slot_at(const request_block_rec *t, int jd) {
    if (!t || jd == 0) return 0;
    for (int i = 0; i < MAX_REQUESTS && t->begin[i]; i++)
        if (covers(t, i, jd)) return i + 1;
    return 0;
}

int request_at_day(const staff_rec *s, int jd) {
    return s ? table_slot_at(&s->req, jd) : 0;
}

int count_used_slots(const request_block_rec *t) {
    int n = 0;
    while (n < MAX_REQUESTS && t->begin[n]) n++;
    return n;
}

// The target must be free: its note pointer is overwritten without being released. The text
// changes owner, so the source pointer is cleared to keep one owner per text.
static void move_slot(request_block_rec *t, int from, int to) {
    t->begin[to] = t->begin[from];
    t->length[to] = t->length[from];
    t->kind[to] = t->kind[from];
    t->note[to] = t->note[from];
    t->begin[from] = t->length[from] = 0;
    t->kind[from] = 0;
    t->note[from] = nullptr;
    if (t->selected == from) t->selected = (int8_t)to;
}

void pack_requests(request_block_rec *t) {
    int to = 0;
    for (int i = 0; i < MAX_REQUESTS; i++) {
        if (!t->begin[i]) continue;
        // The write position never passes i, and any gap between them is already free. With slots
        // 0 and 2 used, slot 2 moves to 1.
        if (i != to) move_slot(t, i, to);
        to++;
    }
}

static void swap_slots(request_block_rec *t, int a, int b) {
    int32_t begin = t->begin[a], length = t->length[a];
    uint8_t kind = t->kind[a];
    char *note = t->note[a];
    t->begin[a] = t->begin[b];
    t->length[a] = t->length[b];
    t->kind[a] = t->kind[b];
    t->note[a] = t->note[b];
    t->begin[b] = begin;
    t->length[b] = length;
    t->kind[b] = kind;
    t->note[b] = note;
    if (t->selected == a)
        t->selected = (int8_t)b;
    else if (t->selected == b)
        t->selected = (int8_t)a;
}

void sort_requests(request_block_rec *t) {
    int n = count_used_slots(t);
    for (int i = 0; i + 1 < n;) {
        // The strict comparison leaves equal days in place, and also guarantees that the restarts
        // come to an end.
        if (t->begin[i + 1] < t->begin[i]) {
            swap_slots(t, i, i + 1);
            i = 0; // restart after every exchange
        } else {
            i++;
        }
    }
}

// Leaves a hole when a later slot is used, so pack_requests has to follow. The selection is
// dropped whichever slot was freed.
void free_table_slot(request_block_rec *t, int slot) {
    if (slot < 0 || slot >= MAX_REQUESTS) return;
    t->begin[slot] = t->length[slot] = 0;
    t->kind[slot] = 0;
    str_free(&t->note[slot]);
    t->selected = -1;
}

void clear_past_requests(request_block_rec *t, int keep_future) {
    for (int i = 0; i < MAX_REQUESTS && t->begin[i]; i++) {
        // Only the first day is compared: an entry beginning on the schedule's first day or
        // earlier goes, even if it runs on past it.
        if (keep_future && t->begin[i] > sched_first_jd) continue;
        t->begin[i] = t->length[i] = 0;
        t->kind[i] = 0;
        str_free(&t->note[i]);
        if (t->selected == i) t->selected = -1;
    }
    pack_requests(t);
}

int add_table_slot(request_block_rec *t, int jd, int kind) {
    int i = count_used_slots(t);
    if (i >= MAX_REQUESTS || jd == 0) return -1;
    t->begin[i] = jd;
    t->length[i] = 1;
    t->kind[i] = (uint8_t)kind;
    t->note[i] = nullptr;
    t->selected = (int8_t)i;
    return i;
}

void count_requests_by_day(const staff_rec *s, uint8_t *counts, const char **notes, int first, int n,
                           int clear) {
    if (!s || !counts) return;
    if (clear && first >= 0) {
        for (int d = first; d < first + n && d <= DAY_LAST_INDEX; d++) {
            counts[d] = 0;
            if (notes) notes[d] = nullptr;
        }
    }
    const request_block_rec *t = &s->req;
    for (int i = 0; i < MAX_REQUESTS && t->begin[i]; i++) {
        if (t->begin[i] <= sched_first_jd - 2) continue;
        int start = day_index(t->begin[i]);
        int len = t->length[i] > 0 ? t->length[i] : 1;
        for (int d = start; d < start + len; d++) {
            // Clips to the window day by day: a request over indexes 9 to 12 with first 10 and n 2
            // adds to 10 and 11 only.
            if (d < first || d >= first + n || d < 1 || d >= 1161) continue;
            counts[d]++;
            // The pointer is borrowed from the table, so it must not outlive the note. On a shared
            // day the last slot with a note wins.
            if (notes && t->note[i]) notes[d] = t->note[i];
        }
    }
}

// Whether the person works the service on the day index: the person's day
// value is the service or its combined service, the person's cross-cover
// value is the service or a group holding it, or the service's own day
// value is the person.
static int works_service_on(const staff_rec *p, const service_rec *svc, int master, int d) {
    if (p->days) {
        int v = p->days->v[d];
        // A master of 0 means there is no combined service, so it is tested before the comparison.
        if (v && (v == svc->id || (master && v == master))) return 1;
    }
    if (p->xc_days && p->xc_days->v[d] && id_in_group_list(p->xc_days->v[d], svc->id)) return 1;
    return svc->days && svc->days->v[d] == p->id;
}

int count_service_requests(const service_rec *svc, uint8_t *counts, int *people, int *days, int first,
                           int n) {
    int listed = 0;
    if (people) people[0] = 0;
    if (days) days[0] = 0;
    if (!svc || !counts || first < 0) return 0;
    int end = first + n < DAY_LAST_INDEX + 1 ? first + n : DAY_LAST_INDEX + 1;
    for (int d = first; d < end; d++) counts[d] = 0;
    int master = master_service_of(svc);
    for (obj_rec *o = staff_list; o; o = o->next) {
        auto *p = (staff_rec *)o;
        if (svc->standby[0] && !staff_type_allowed(p, svc)) continue;
        // Index 0 is cleared above but never counted.
        for (int d = first < 1 ? 1 : first; d < end; d++) {
            if (!works_service_on(p, svc, master, d)) continue;
            int before = counts[d];
            // Called for a single day without clearing, so counts add up over the people;
            // comparing with the earlier count tells whether this person added any.
            count_requests_by_day(p, counts, nullptr, d, 1, 0);
            // A full list stops only the listing; the counting goes on.
            if (counts[d] == before || listed >= SERVICE_REQUESTS_LISTED) continue;
            if (people) people[listed] = p->id;
            if (days) days[listed] = d;
            listed++;
            if (people) people[listed] = 0;
            if (days) days[listed] = 0;
        }
    }
    return listed;
}

// Copies a note into out, breaking it into lines after "," "." and ";" when
// it is long and holds a few of them (the blanks after a break dropped).
static void put_note(const char *note, char *out, int size) {
    int len = str_len(note);
    int marks = str_count_chars_in(note, ",.;");
    int breaks = len > 60 && marks >= 2 && marks <= 7;
    int o = str_len(out);
    // Leaves room for the character, a possible line break and the closing zero.
    for (const char *p = note; *p && o + 2 < size; p++) {
        out[o++] = *p;
        if (breaks && strchr(",.;", *p) && p[1]) {
            out[o++] = '\n';
            while (p[1] == ' ') p++;
        }
    }
    out[o < size ? o : size - 1] = 0;
}

void format_request(const request_block_rec *t, int slot, char *out, int size, int with_weekday) {
    if (!out || size <= 0) return;
    out[0] = 0;
    if (!t || slot < 0 || slot >= MAX_REQUESTS || !t->begin[slot]) return;
    int first = t->begin[slot], len = t->length[slot] > 0 ? t->length[slot] : 1;
    char a[DATE_TEXT_SIZE], b[DATE_TEXT_SIZE];
    // A span over 100 days shows no dates, and neither does a single day without the weekday flag;
    // the text is then the note alone.
    if (len <= 100) {
        if (len > 1) {
            date_md(first, a, '/');
            date_md(first + len - 1, b, '/');
            snprintf(out, size, "%s to %s", a, b);
        } else if (with_weekday) {
            date_md(first, a, '/');
            snprintf(out, size, "%s, %s", weekday_name(first), a);
        }
    }
    const char *note = t->note[slot];
    if (note && *note) {
        if (out[0]) snprintf(out + str_len(out), size - str_len(out), ", ");
        put_note(note, out, size);
    }
}

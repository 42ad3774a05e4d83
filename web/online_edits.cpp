// Online edits of downloaded schedules. See online_edits.h.
//
// A downloaded file may carry tens of thousands of OLED lines, and the same
// edit may come twice: the applied texts are kept with their hashes in an
// open-addressed table of one array, so that the test for a repeat costs
// one probe of that array (and a text comparison only on a hash match)
// whatever their number. Persons named by unique id are found through the
// store's index. Every value is the peer's: fields are cut to their places,
// value counts to their buffers, and no day index outside 1-1164 is ever
// written.
#include "web/online_edits.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/contact_id.h"
#include "model/contacts.h"
#include "model/custom_times.h"
#include "model/day_array.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/clinic_slots.h"
#include "panels/note_ops.h"
#include "panels/setup.h"
#include "schedfile/header.h"
#include "schedfile/tags.h"

int oled_applied_count;
int oled_first_day, oled_last_day;
int oled_flags;
int &oled_sync_time = sch_hdr.olet; // the file keeps it (OLET) for the next fetch
unsigned char staff_added;
// merge_refresh is the requests merge's flag (reply_packet.cpp): an edit that needs a redraw sets it.

// The applied edit texts: the texts in arrival order, kept end to end in
// one block, and a table of slots (index + 1, 0 empty) probed by the
// texts' hashes. A read of thousands of edits makes no allocation per edit.
namespace {
struct applied_set {
    std::string block;                // the texts, each followed by a 0
    std::vector<uint32_t> at, length; // where each text begins, and its length
    std::vector<uint64_t> hashes;
    std::vector<uint32_t> slots;

    // Eight bytes at a time, then the tail; mixed so that the low bits the
    // table uses depend on every byte.
    static uint64_t hash_of(const char *t, size_t n) {
        const uint64_t k = 0x9e3779b97f4a7c15ULL;
        uint64_t h = n * k;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            memcpy(&w, t + i, 8);
            h = (h ^ w) * k;
            h ^= h >> 29;
        }
        uint64_t w = 0;
        memcpy(&w, t + i, n - i);
        h = (h ^ w) * k;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        return h ^ (h >> 33);
    }
    bool same(uint32_t k, const char *t, size_t n, uint64_t h) const {
        return hashes[k] == h && length[k] == n && !memcmp(block.data() + at[k], t, n);
    }
    // The slot of the text, or of the empty place where it would go.
    size_t find(const char *t, size_t n, uint64_t h) const {
        size_t mask = slots.size() - 1, i = (size_t)h & mask;
        while (slots[i]) {
            if (same(slots[i] - 1, t, n, h)) return i;
            i = (i + 1) & mask;
        }
        return i;
    }
    void prefetch(uint64_t h) const {
        if (!slots.empty()) __builtin_prefetch(&slots[(size_t)h & (slots.size() - 1)]);
    }
    bool has(const char *t, size_t n, uint64_t h) const { return !slots.empty() && slots[find(t, n, h)]; }
    void add(const char *t, size_t n, uint64_t h) {
        if ((at.size() + 1) * 2 > slots.size()) {
            slots.assign(slots.empty() ? 1024 : slots.size() * 2, 0);
            for (size_t k = 0; k < at.size(); k++)
                slots[find(block.data() + at[k], length[k], hashes[k])] = (uint32_t)k + 1;
        }
        at.push_back((uint32_t)block.size());
        length.push_back((uint32_t)n);
        block.append(t, n);
        block.push_back(0);
        hashes.push_back(h);
        slots[find(t, n, h)] = (uint32_t)at.size();
    }
    size_t size() const { return at.size(); }
    void clear() {
        block.clear();
        at.clear();
        length.clear();
        hashes.clear();
        std::fill(slots.begin(), slots.end(), 0);
    }
} applied;
} // namespace
static int oled_log_counter;
static bool setup_due; // a MEVH line was applied since the last finish

// ---- Small readers ------------------------------------------------------------

const char *skip_oled_numbers(const char *p) {
    while (*p == ' ' || isdigit((unsigned char)*p)) p++;
    return p;
}

// Reads an integer (optional sign) at *p, moving *p past it. 0 when none.
static int read_int(const char **p, int *out) {
    const char *s = *p;
    while (*s == ' ') s++;
    const char *d = s;
    if (*d == '-' || *d == '+') d++;
    if (!isdigit((unsigned char)*d)) return 0;
    long long v = 0;
    for (; isdigit((unsigned char)*d); d++)
        if (v <= 2000000000LL) v = v * 10 + (*d - '0');
    if (v > 2000000000LL) v = 2000000000LL;
    *out = (int)(*s == '-' ? -v : v);
    *p = d;
    return 1;
}

// Copies the text up to the next TAB (or the end) into dst, cut to size.
static const char *copy_field(const char *p, char *dst, int size) {
    int n = 0;
    while (*p && *p != '\t') {
        if (n < size - 1) dst[n++] = *p;
        p++;
    }
    dst[n] = 0;
    return p;
}

// Copies src into dst of size bytes, cut and terminated.
static void cut_copy(char *dst, int size, const char *src) {
    int n = (int)strnlen(src, (size_t)size - 1);
    memcpy(dst, src, (size_t)n);
    dst[n] = 0;
}

static int valid_index(int d) {
    return d >= 1 && d <= DAY_LAST_INDEX;
}

static day_array_rec *own_days(obj_rec *r) {
    if (!r->days) r->base_days = r->days = new_day_array(r->id);
    return r->days;
}

static int16_t *day_block(int16_t **a) {
    if (!*a) {
        *a = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
        if (*a) memset(*a, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    }
    return *a;
}

static void widen_span(int first, int last) {
    if (first < oled_first_day) oled_first_day = first;
    if (last > oled_last_day) oled_last_day = last;
}

// ---- Persons by unique id ---------------------------------------------------------

// The store keeps its records indexed by unique id, so a read of thousands
// of edits looks each person up in constant time; no copy of that index is
// kept here that could outlive a deleted record.
staff_rec *uid_staff_table(int32_t unid) {
    return unid > 0 ? (staff_rec *)find_obj_uid(OBJ_STAFF, unid) : nullptr;
}

// ---- Edit records -------------------------------------------------------------

int parse_oled_times(const char *text, int *start, int *end, int *start_off, int *end_off) {
    const char *dash = strchr(text, '-');
    size_t len = strlen(text);
    if (!dash || dash == text || !len) return 0;
    auto part = [](const char *p, const char *stop, int pm, int *q, int *off) {
        int h = 0, m = 0, any = 0;
        while (p < stop && *p == ' ') p++;
        while (p < stop && isdigit((unsigned char)*p) && h < 100) h = h * 10 + (*p++ - '0'), any = 1;
        if (p < stop && *p == ':') {
            p++;
            while (p < stop && isdigit((unsigned char)*p) && m < 100) m = m * 10 + (*p++ - '0');
        }
        if (!any || h > 24 || m > 59) return 0;
        if (h == 12)
            h = pm ? 12 : 0;
        else if (pm)
            h += 12;
        *q = h * 4 + m / 15;
        *off = sch_hdr.fivemin_mode ? (m % 15) / 5 : 0;
        return 1;
    };
    int start_pm = dash[-1] == 'p' || dash[-1] == 'P';
    int end_pm = text[len - 1] == 'p' || text[len - 1] == 'P';
    return part(text, dash, start_pm, start, start_off) && part(dash + 1, text + len, end_pm, end, end_off);
}

// "uid.slot" of the s and t fields.
static void read_pair(const char *v, int32_t *uid, int32_t *slot) {
    const char *p = v;
    int a = 0, b = -1;
    read_int(&p, &a);
    if (*p == '.') {
        p++;
        read_int(&p, &b);
    }
    *uid = a, *slot = b;
}

int parse_oled(const char *text, oled_rec *e) {
    // Everything but the note's text is zeroed: thousands of records are
    // parsed in a read, and the note is mostly absent.
    memset(e, 0, offsetof(oled_rec, note));
    e->note[0] = 0;
    memset((char *)e + offsetof(oled_rec, has_note), 0, sizeof *e - offsetof(oled_rec, has_note));
    const char *p = text;
    int n[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++)
        if (!read_int(&p, &n[i])) return 0;
    e->jd = n[0], e->unused1 = n[1], e->row = n[2], e->unused2 = n[3];
    if (strlen(text) < 10) return 1;
    p = skip_oled_numbers(text + 10);
    const char *tab = nullptr;
    for (int i = 0; i < 40 && p[i]; i++)
        if (p[i] == '\t') {
            tab = p + i;
            break;
        }
    if (!tab) return 1;
    p = copy_field(tab + 1, e->label, sizeof e->label);
    bool after_tab = false;
    while (*p) {
        if (*p == '\t') {
            p++;
            after_tab = true;
            continue;
        }
        if (p[0] == 'S' && p[1] == '-') {
            if (after_tab) {
                e->keep_note = 1;
                p += 2;
            } else {
                const char *q = p + 2;
                int v = 0;
                if (read_int(&q, &v)) e->prior = v, e->has_prior = 1;
                p = q > p + 2 ? q : p + 2;
            }
            after_tab = false;
            continue;
        }
        after_tab = false;
        if (isalpha((unsigned char)p[0]) && p[1] == '=') {
            char f = p[0];
            const char *v = p + 2;
            char val[1401];
            p = copy_field(v, val, sizeof val);
            const char *q = val;
            int x = 0;
            switch (f) {
            case 'A':
                if (read_int(&q, &x)) e->kind = x;
                break;
            case 'C': {
                if (!strncmp(q, "apr:", 4)) q += 4;
                int m = 0, s = 0;
                read_int(&q, &m);
                if (*q == '.') {
                    q++;
                    read_int(&q, &s);
                }
                e->mask = (int8_t)m, e->step = (int8_t)s;
                break;
            }
            case 'D':
                cut_copy(e->d_text, (int)sizeof e->d_text, val);
                break;
            case 'E':
                if (read_int(&q, &x)) e->last_jd = x;
                break;
            case 'H':
                if (read_int(&q, &x)) e->h_value = x;
                break;
            case 'N':
            case 'n':
                cut_copy(e->note, (int)sizeof e->note, val);
                if (e->kind == 3)
                    for (char *c = e->note; *c; c++)
                        if (*c == '|') *c = '\r';
                e->has_note = 1;
                e->note_private = f == 'n';
                break;
            case 'S':
                if (read_int(&q, &x)) e->who = x, e->has_who = 1;
                break;
            case 'T':
                cut_copy(e->time, (int)sizeof e->time, val);
                break;
            case 's':
                read_pair(val, &e->split_uid, &e->split_slot);
                e->has_split = 1;
                break;
            case 't':
                read_pair(val, &e->third_uid, &e->third_slot);
                e->has_third = 1;
                break;
            default:
                break;
            }
            continue;
        }
        p++;
    }
    return 1;
}

// The custom times of a timed edit on day d of a line.
static void apply_edit_times(service_rec *line, int d, const char *time) {
    int start, end, os, oe;
    if (!parse_oled_times(time, &start, &end, &os, &oe)) return;
    int code = 0;
    if (start != line->shift_start || end != line->shift_end)
        code = (end != line->shift_end ? end + 1 : 0) * 256 + (start != line->shift_start ? start + 1 : 0);
    if (sch_hdr.fivemin_mode && (os || oe) && day_block(&line->custom_offsets))
        line->custom_offsets[d] = (int16_t)((oe * 4 + 4) | (os + 1));
    saved_times saved;
    custom_times(line, &saved, CT_APPLY, d);
    int day_start = line->shift_start, day_end = line->shift_end;
    custom_times(line, &saved, CT_RESTORE, 0);
    int changed = ((start - day_start) % 96 + 96) % 96 || ((end - day_end) % 96 + 96) % 96;
    if (changed && day_block(&line->custom_times)) line->custom_times[d] = (int16_t)code;
}

// A split partner (s) or third person (t) of day d.
static void apply_edit_split(service_rec *line, int d, int32_t uid, int32_t slot, int16_t **who,
                             int16_t **when) {
    staff_rec *p = uid_staff_table(uid);
    if (p && slot >= 0 && line->days && day_block(who) && day_block(when)) {
        (*who)[d] = (int16_t)p->id;
        (*when)[d] = (int16_t)slot;
    } else if (*who && (*who)[d]) {
        (*who)[d] = 0;
    }
}

void apply_oled_edit(const oled_rec *e) {
    if (e->kind == 2 || e->kind == 9) {
        apply_oled_assignment(e->who, e->row, e->jd, e->last_jd, e->has_note ? e->note : nullptr,
                              e->note_private, e->mask, e->step);
        return;
    }
    obj_rec *row = e->row < 0 ? (obj_rec *)uid_staff_table(-e->row) : find_obj_uid(OBJ_LINE, e->row);
    if (!row) return;
    oled_applied_count++;
    widen_span(e->jd, e->jd);
    int d = day_offset(e->jd) + 1;
    if (!valid_index(d)) return;
    staff_rec *who = e->who ? uid_staff_table(e->who) : e->has_prior ? uid_staff_table(e->prior) : nullptr;
    if (e->row > 0) {
        service_rec *line = (service_rec *)row;
        if (e->time[0]) apply_edit_times(line, d, e->time);
        if (e->has_split) apply_edit_split(line, d, e->split_uid, e->split_slot, &line->spid, &line->sptm);
        if (e->has_third) apply_edit_split(line, d, e->third_uid, e->third_slot, &line->twsi, &line->twtm);
        bool done = false;
        if (e->has_who && line->days) {
            if (who && line->days->v[d] != who->id) {
                line->days->v[d] = (int16_t)who->id;
                done = true;
            } else if (e->who == -1) {
                line->days->v[d] = 0;
                done = true;
            }
        }
        if (!done && e->has_prior && line->saved_days) line->saved_days->v[d] = (int16_t)(who ? who->id : 0);
    }
    if (e->keep_note) return;
    if (e->has_note && e->note[0]) {
        note_rec *old = note_at_day(row, d);
        int colour = old && old->start_day == d ? old->color : 0;
        note_set(row, nullptr, !e->note_private, 0, d, colour, 1, 0, 0, 0, e->note, 0, 0);
    } else if (row->notes && row->notes[d]) {
        note_set(row, nullptr, 1, 0, d, 0, 1, 0, 0, 0, "", 0, 0);
    }
}

// ---- Range edits of a person's days ----------------------------------------------

// Deletes the notes of count days from d; a note that runs past a deleted
// day hands itself to the next day when that day has none.
static void delete_range_notes(obj_rec *p, int d, int count) {
    if (!p->notes) return;
    for (int i = d; i < d + count && valid_index(i); i++) {
        while (note_rec *n = p->notes[i]) {
            if (n->span > 1 && i < DAY_LAST_INDEX && !p->notes[i + 1]) {
                p->notes[i] = n->next;
                n->next = nullptr;
                n->span--;
                p->notes[i + 1] = n;
            } else {
                note_unlink(p->notes, i, n);
            }
        }
    }
}

static int is_blank_note(const char *t) {
    while (*t == ' ' || *t == '\t' || *t == '\r' || *t == '\n') t++;
    const char *e = t + strlen(t);
    while (e > t && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r' || e[-1] == '\n')) e--;
    size_t n = (size_t)(e - t);
    return n == 0 || (n == 1 && (*t == '+' || *t == '-'));
}

void apply_oled_assignment(int svc_uid, int person_uid, int first, int last, const char *note, int priv,
                           int mask, int step) {
    int value;
    if (acad_sched) {
        obj_rec *svc = svc_uid == -1 ? nullptr : find_obj_uid(mask > 0 ? OBJ_CLINIC : OBJ_SERVICE, svc_uid);
        if (svc_uid != -1 && !svc) return;
        value = svc ? svc->id : -1;
    } else {
        obj_rec *svc = svc_uid == -1 ? nullptr : find_obj_uid(OBJ_SERVICE, svc_uid);
        value = svc_uid == -1 ? 2 : svc ? svc->id * 16 + 7 : 0;
    }
    staff_rec *p = uid_staff_table(person_uid);
    if (!p) return;
    int d = day_offset(first) + 1;
    if (!valid_index(d) || !own_days(p)) return;
    // Counted like a line edit, so that the web operations repaint.
    oled_applied_count++;
    widen_span(first, std::max(first, last));
    int count;
    if (last <= first)
        count = 1;
    else if (step == 0)
        count = last - first + 1;
    else
        count = (last - first) / step + (step < 7 ? 1 : 0);
    if (count < 1) count = 1;
    if (d + count - 1 > DAY_LAST_INDEX) count = DAY_LAST_INDEX - d + 1;
    int span_days = step > 0 && count > 1 ? (count - 1) * step + 1 : count;
    if (d + span_days - 1 > DAY_LAST_INDEX) span_days = DAY_LAST_INDEX - d + 1;
    if (note) {
        if (is_blank_note(note))
            delete_range_notes(p, d, span_days);
        else
            note_set(p, nullptr, !priv, 0, d, 0, span_days > NOTE_SPAN_MAX ? NOTE_SPAN_MAX : span_days, 0, 0,
                     0, note, 0, 0);
    }
    if (mask <= 0) {
        if (acad_sched) oled_flags |= OLED_BLOCK_DAYS;
        if (svc_uid >= -1)
            for (int i = 0; i < count; i++) p->days->v[d + i] = (int16_t)value;
        return;
    }
    day_array_rec *layers[3] = {p->clinic_am, p->clinic_pm, p->clinic_eve};
    int halves = clinic_halves();
    for (int i = 0; i < halves && i < 3; i++) {
        if (!(mask & (1 << i)) || !layers[i]) continue;
        for (int k = 0; k < count; k++) {
            int at = d + k * (step > 0 ? step : 1);
            if (at > DAY_LAST_INDEX) break;
            int16_t &v = layers[i]->v[at];
            if (value > 0) {
                v = (int16_t)value;
                if (!clinic_slots_plain(p, day_of_index(at), -1, i + 1)) v = (int16_t)(v | CLINIC_KEPT);
            } else if (v) {
                v = (int16_t)(v | CLINIC_CANCELLED);
            }
            if (cpg && at >= day_index(cpg->jd) && at < day_index(cpg->jd) + cpg->ndays)
                oled_flags |= OLED_CLINIC_PAGE;
        }
    }
}

// ---- Assignment lines of a whole shift line --------------------------------------

int read_sxf_line(const char *text) {
    const char *tab = nullptr;
    for (int i = 0; i < 31 && text[i]; i++)
        if (text[i] == '\t') {
            tab = text + i;
            break;
        }
    if (!tab) return 0;
    int n[5] = {0, 0, 0, 0, 0}, got = 0;
    const char *p = text;
    while (got < 5 && p < tab && read_int(&p, &n[got])) got++;
    if (got < 4) return 0;
    int day = n[0], form = n[1], ndays = n[3], nvalues = got == 5 ? n[4] : 0;
    service_rec *line = (service_rec *)find_obj_uid(OBJ_LINE, n[2]);
    // The binary values follow the line in the file whatever happens to the
    // line, so that the reader stays in step with the file; only the first
    // N of them are used, as in the text form.
    std::vector<int> values;
    if (form == -21) {
        if (nvalues < 0) nvalues = 0;
        for (int i = 0; i < nvalues; i++) {
            unsigned char b[2];
            if (!sch_fp || fread(b, 1, 2, sch_fp) != 2) break;
            if ((int)values.size() < SXF_MAX_VALUES) values.push_back((int16_t)(b[0] | b[1] << 8));
        }
    }
    if (!line) return 0;
    int last = acad_sched ? day_offset(sched_last_jd) : day_index(day_number(1, 2, last_year + 1));
    int f = day_offset(day) + 1;
    if (f > last) return 0;
    if (f + ndays > last) ndays = last - f;
    if (!own_days(line)) return 0;
    if (form == -21 && (int)values.size() > std::max(ndays, 0)) values.resize((size_t)std::max(ndays, 0));
    if (form != -21) {
        const char *q = tab + 1;
        int v;
        while ((int)values.size() < ndays && (int)values.size() < SXF_MAX_VALUES && read_int(&q, &v))
            values.push_back(v);
    }
    int pos = f, prev = 0;
    bool prev_skip = false, have_prev = false;
    auto put = [&](int at, int v) {
        if (!valid_index(at)) return; // index 0 holds the array's owner
        if (v == 0) {
            line->days->v[at] = 0;
            return;
        }
        staff_rec *s = uid_staff_table(v);
        if (s) line->days->v[at] = (int16_t)s->id;
    };
    for (int v : values) {
        if (v >= 0) {
            put(pos++, v);
            prev = v, have_prev = true, prev_skip = false;
        } else if (v == -1) {
            pos++;
            prev_skip = true;
        } else {
            int more = -v - 1;
            if (prev_skip || !have_prev) {
                pos += more;
            } else {
                // A run is walked only over the days that can be written.
                int before = pos < 1 ? std::min(more, 1 - pos) : 0;
                pos += before, more -= before;
                for (; more > 0 && pos <= DAY_LAST_INDEX; more--) put(pos++, prev);
            }
        }
        if (pos > DAY_LAST_INDEX + 1) break;
    }
    oled_applied_count++;
    widen_span(day, day + ndays);
    return 1;
}

// ---- New staff and services ---------------------------------------------------------

namespace {
struct mevh_line {
    int kind = 0;
    char name[NAME_SIZE] = "";
    char types[400] = "";
    char text1[62] = "", text2[62] = "";
    char cell[62] = "", id[62] = "", phone[62] = "";
    bool any_extra = false;
    int dates[MEVH_MAX_DATES], lengths[MEVH_MAX_DATES], ndates = 0;
};

// "A=" month, day and year with an optional count of days (default 1);
// kept only inside the schedule and while there is room.
void read_mevh_date(mevh_line &m, const char *v) {
    int n[4] = {0, 0, 0, 1}, got = 0;
    const char *p = v;
    while (*p && got < 4) {
        if (isdigit((unsigned char)*p)) {
            long x = strtol(p, (char **)&p, 10);
            n[got++] = x > 100000 ? 100000 : (int)x;
        } else {
            p++;
        }
    }
    if (got < 3) return;
    int jd = day_number(n[1], n[0], n[2]);
    if (jd <= sched_first_jd || jd >= sched_last_jd || m.ndates >= MEVH_MAX_DATES) return;
    m.dates[m.ndates] = jd;
    m.lengths[m.ndates++] = n[3] < 1 ? 1 : n[3];
}

void split_mevh(const char *value, mevh_line &m) {
    const char *p = value;
    char f[400];
    int field = 0;
    while (*p) {
        p = copy_field(p, f, sizeof f);
        switch (field) {
        case 0:
            m.kind = atoi(f);
            break;
        case 1:
            cut_copy(m.name, (int)sizeof m.name, f);
            break;
        case 2:
            cut_copy(m.types, (int)sizeof m.types, f);
            break;
        case 3:
            cut_copy(m.text1, (int)sizeof m.text1, f);
            break;
        case 4:
            cut_copy(m.text2, (int)sizeof m.text2, f);
            break;
        default:
            if (f[0] && f[1] == '=') {
                const char *v = f + 2;
                if (f[0] == 'A') read_mevh_date(m, v), m.any_extra = true;
                if (f[0] == 'C') cut_copy(m.cell, (int)sizeof m.cell, v), m.any_extra = true;
                if (f[0] == 'I') cut_copy(m.id, (int)sizeof m.id, v), m.any_extra = true;
                if (f[0] == 'T') cut_copy(m.phone, (int)sizeof m.phone, v), m.any_extra = true;
            }
        }
        field++;
        if (*p == '\t') p++;
    }
}

// The staff types of the list, found or made, in order; returns their count.
int mevh_types(char *list, int *ids, int max) {
    for (char *c = list; *c; c++)
        if (*c == ',' || *c == ';' || *c == '|' || *c == '.') *c = ' ';
    int n = 0;
    for (char *tok = strtok(list, " "); tok && n < max; tok = strtok(nullptr, " ")) {
        int id = find_obj_by_text(OBJ_SKILL, tok) ? found_obj->id : new_obj(OBJ_SKILL, tok);
        if (id) ids[n++] = id;
    }
    return n;
}

// The person's name, or the name with dots added while another bears it.
void take_free_name(staff_rec *p, const char *name) {
    char want[NAME_SIZE];
    cut_copy(want, (int)sizeof want, name);
    for (int dots = 0; dots < 5; dots++) {
        obj_rec *other = nullptr;
        for (obj_rec *r = staff_list; r; r = r->next)
            if (r != p && !strcmp(r->name, want)) other = r;
        if (!other) break;
        size_t n = strlen(want);
        if (n + 1 >= sizeof want) break;
        want[n] = '.', want[n + 1] = 0;
    }
    cut_copy(p->name, (int)sizeof p->name, want);
}

void mevh_service(mevh_line &m, const int *types, int ntypes) {
    service_rec *svc = find_obj_by_text(OBJ_SERVICE, m.name) ? (service_rec *)found_obj : nullptr;
    service_rec *line = nullptr;
    bool made = false;
    if (svc) {
        line = svc->members[0] ? (service_rec *)find_obj(OBJ_LINE, svc->members[0]) : nullptr;
    } else {
        if (!new_obj(OBJ_SERVICE, m.name)) return;
        svc = (service_rec *)found_obj;
        if (!new_obj(OBJ_LINE, m.name)) return;
        line = (service_rec *)found_obj;
        add_member_line(svc, line);
        merge_refresh = 1;
        made = true;
    }
    if (line) {
        merge_refresh = 1;
        for (int i = 0; i < m.ndates; i++) {
            int a = m.dates[i], b = m.dates[i] + m.lengths[i] - 1;
            if (!line->start_day || a < line->start_day) line->start_day = a;
            if (!line->end_day || b > line->end_day) line->end_day = b;
        }
    }
    if (made) {
        int i = 0;
        for (; i < ntypes && i < MAX_STANDBY; i++) svc->standby[i] = (int16_t)types[i];
        svc->standby[i] = 0;
        if (m.text1[0]) str_set(m.text1, &svc->spgr);
    }
}

void mevh_person(mevh_line &m, const int *types, int ntypes) {
    staff_rec *p = nullptr;
    bool by_id = false;
    if (m.id[0] && find_staff_by_contact("ID", m.id)) p = (staff_rec *)found_obj, by_id = true;
    if (!p && m.name[0]) {
        if (find_obj_by_text(OBJ_STAFF, m.name)) {
            p = (staff_rec *)found_obj;
        } else if (new_obj(OBJ_STAFF, m.name)) {
            p = (staff_rec *)found_obj;
            staff_added = 1;
            merge_refresh = 1;
        }
    }
    if (!p) return;
    if (m.text1[0]) cut_copy(p->pager, (int)sizeof p->pager, m.text1);
    if (m.phone[0]) cut_copy(p->phone, 62, m.phone);
    if (m.text2[0]) cut_copy(p->email, 62, m.text2);
    if (ntypes) p->kind_field = types[ntypes - 1];
    if (!m.any_extra) return;
    if (by_id && m.name[0]) take_free_name(p, m.name);
    if (m.id[0]) set_contact_id(p, m.id);
    if (m.cell[0]) set_contact_entry(p, "cell", m.cell);
    for (int i = 0; i < m.ndates; i++) {
        int d = day_index(m.dates[i]);
        if (!valid_index(d) || !own_days(p)) continue;
        for (int k = 0; k < m.lengths[i] && d + k <= DAY_LAST_INDEX; k++) p->days->v[d + k] = 1;
    }
}
} // namespace

void apply_mevh(const char *value) {
    mevh_line m;
    split_mevh(value, m);
    if (acad_sched && m.kind > 1000 && m.kind != sched_year) return;
    int types[64], ntypes = mevh_types(m.types, types, 64);
    if (m.kind == 2)
        mevh_service(m, types, ntypes);
    else
        mevh_person(m, types, ntypes);
    // The set-up is finished once the load has read every line: a download
    // may carry many new people, and each finish rebuilds the pages.
    setup_due = true;
}

void finish_new_staff() {
    if (!setup_due) return;
    setup_due = false;
    page_rec *shown = cpg;
    cpg = nullptr;
    finish_setup(0);
    cpg = shown;
}

// ---- The value dispatcher ---------------------------------------------------------------

void apply_oled(const char *value) {
    if (!value || !value[0]) return;
    if (!(value[0] >= 'A' && value[0] <= 'Z')) {
        size_t n = strlen(value);
        uint64_t h = applied_set::hash_of(value, n);
        // The table's slot is fetched while the text is parsed; the parse
        // changes nothing, so an edit seen before is dropped after it.
        applied.prefetch(h);
        oled_rec e;
        parse_oled(value, &e);
        if (applied.has(value, n, h)) return;
        oled_log_counter++;
        if (n > 400) term_printf("Proc oled %d:  %s\n", oled_log_counter, value);
        apply_oled_edit(&e);
        applied.add(value, n, h);
        return;
    }
    if (!strncmp(value, "SyncTm:", 7)) {
        const char *d = value + 7;
        while (*d && !isdigit((unsigned char)*d)) d++;
        if (*d) oled_sync_time = atoi(d);
    } else if (!strncmp(value, "PUBJ=", 5)) {
        const char *p = value + 5;
        int id, day;
        if (!read_int(&p, &id) || !read_int(&p, &day)) return;
        page_rec *pg = (page_rec *)find_obj(OBJ_PAGE, id);
        if (pg) pg->publ = day;
    } else if (!strncmp(value, "SXF:", 4)) {
        read_sxf_line(value + 4);
    } else if (!strncmp(value, "MEVH=", 5)) {
        apply_mevh(value + 5);
    }
}

void free_oled_list() {
    applied.clear();
}

int oled_applied_texts() {
    return (int)applied.size();
}

int oled_count() {
    if (!oled_applied_count) return 0;
    if (cpg && svc_rows && (cpg->jd + cpg->ndays < oled_first_day || cpg->jd > oled_last_day)) return 0;
    return oled_applied_count;
}

void check_msga_majority() {}

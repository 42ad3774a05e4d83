// A person's request records ("SRIN") in a requests packet or a schedule
// file: the line names the person and the number of records, and the
// records follow in the stream, each "first length textlength", one
// separator and textlength bytes of note.
//
// The records come from outside: every one of them and each one's text is
// consumed, whatever it holds, so that what follows them is read as lines
// again; a record that does not fit (no free slot, a note too long, days
// outside the schedule) is dropped, never read as something else.
#include "web/reply_packet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "rules/request_entry.h"
#include "schedfile/header.h"
#include "web/request_marks.h"

enum { NOTE_MAX = 440, LENGTH_MAX = 100 };

staff_rec *find_request_owner(int uid, const char *line) {
    std::string name;
    int id = 0, gen = 0, third = 0, closed = 0;
    const char *open = line ? strstr(line, " {") : nullptr;
    if (open) {
        const char *start = open + 2, *close = strchr(start, '}');
        name.assign(start, close ? (size_t)(close - start) : strlen(start));
        if (close) {
            closed = 1;
            if (close[1] == ' ') sscanf(close + 2, "%d %d %d", &id, &gen, &third);
        }
    }
    staff_rec *cand = nullptr;
    staff_rec *pv = person_view_staff();
    if (pv && pv->unid == uid)
        cand = pv;
    else
        cand = (staff_rec *)find_obj_uid(OBJ_STAFF, uid);
    if (name.empty() || !id || !closed) return cand;
    if (cand && gen == sch_hdr.uidm && cand->id == id && cand->unid == uid && name == cand->name) return cand;
    staff_rec *q = (staff_rec *)find_obj(OBJ_STAFF, id);
    if (!q || q->unid != uid || name != q->name) {
        int by_name = find_obj_by_text(OBJ_STAFF, name.c_str());
        if (by_name) {
            q = (staff_rec *)find_obj(OBJ_STAFF, by_name);
            cand = nullptr;
        } else if (cand && cand->id == id) {
            q = nullptr;
        }
    }
    if (q && !(cand && gen == sch_hdr.uidm && name != q->name)) {
        term_printf("UNID CHGD!! %s/%s  (was %s)\n", q->name, name.c_str(), cand ? cand->name : "- - -");
        cand = q;
    }
    return cand;
}

// Skips n bytes of the stream (at its end, fewer).
static void skip_bytes(FILE *in, long n) {
    for (long i = 0; i < n && fgetc(in) != EOF; i++) {
    }
}

int read_request_records(FILE *in, const char *value) {
    if (!in || !value) return 0;
    char *end = nullptr;
    long uid = strtol(value, &end, 10);
    long count = end ? strtol(end, nullptr, 10) : 0;
    staff_rec *p = find_request_owner((int)uid, value);
    int low = sched_first_jd, high = sched_last_jd;
    page_rec *pg = p ? find_skill_page(p->kind_field) : nullptr;
    if (pg) low = pg->jd - 1, high = pg->jd + pg->ndays + 1;
    int k = 0, outside = 0;
    for (long j = 0; j < count; j++) {
        int first = 0, length = 0, text_len = 0;
        if (fscanf(in, "%d %d %d", &first, &length, &text_len) != 3) break;
        if (fgetc(in) == EOF) break;
        std::string note;
        if (text_len > 0 && text_len < NOTE_MAX) {
            note.resize((size_t)text_len);
            note.resize(fread(note.data(), 1, (size_t)text_len, in));
        } else if (text_len > 0) {
            skip_bytes(in, text_len); // too long to keep: consumed, the note left empty
        }
        if (!p) continue;
        if (first > high || first + length < low) {
            outside = 1;
            continue;
        }
        if (length <= 0 || length >= LENGTH_MAX || k >= MAX_REQUESTS) continue;
        p->req.begin[k] = first;
        p->req.length[k] = length;
        p->req.kind[k] = 0;
        str_set(note.c_str(), &p->req.note[k]);
        k++;
    }
    fgetc(in);
    if (!p) return 0;
    if (k == 0 && outside) return 0;
    for (int i = k; i < MAX_REQUESTS; i++) {
        p->req.begin[i] = 0;
        p->req.length[i] = 0;
        str_free(&p->req.note[i]);
    }
    if (k > 0) mark_request_changes(p);
    return 1;
}

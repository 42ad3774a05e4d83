// The staff, staff-type, cross-cover, pattern and site sections, and the
// line kinds persons and documents own: note lines, request lines, contact
// lines and prior-year rotation texts.
#include <cstring>

#include "model/gme_fields.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/scramble.h"
#include "schedfile/header.h"
#include "schedfile/sections.h"
#include "schedfile/sections_internal.h"
#include "schedfile/writer.h"
#include "shell/settings.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// True while the save holds changes alone. The writers that compare with a snapshot by themselves
// ask this first, since a full save or an undo snapshot must not leave out what is unchanged.
static bool changes_form() {
    return sch_info.form == SCH_CHANGES;
}
// True while an undo snapshot is written. The persons, patterns and sites below then stop after
// the head of an unmarked record.
static bool undo_form() {
    return sch_info.form == SCH_UNDO;
}

// ---- Shared line kinds ----

void write_extra_arrays(const obj_rec *r) {
    // The snapshot is taken without asking for the form of the save: write_record_row uses it as
    // the base in a changes-only save alone. Either the snapshot or one of its arrays may be null.
    const obj_rec *snap = r->snapshot;
    const struct {
        day_array_rec *a, *s;
        const char *tag;
    } rows[] = {{r->xpay, snap ? snap->xpay : nullptr, "XPAY"},
                {r->pajv, snap ? snap->pajv : nullptr, "PAJV"},
                {r->vajv, snap ? snap->vajv : nullptr, "VAJV"}};
    for (const auto &x : rows) {
        if (!x.a) continue;
        bool any = false;
        // The scan stops at the first value that is not 0, so an array that exists but holds zeros
        // throughout gives no line.
        for (int i = 0; i < DAY_ARRAY_LEN && !any; i++) any = x.a->v[i] != 0;
        if (any) write_record_row(r, x.a->v, x.s ? x.s->v : nullptr, 1165, x.tag, 0);
    }
}

// A note's text as the file holds it: CR as "\r", LF dropped, at most 1420
// characters, blanks trimmed at both ends.
static void note_file_text(const char *text, char *out, int size) {
    int k = 0;
    // A CR takes two bytes, so the bound of size - 2 keeps room for both and the final 0: from k =
    // size - 3 they fill up to size - 2 and the 0 lands on size - 1. Dropping LF matters too,
    // because sch_put_text would end the text there.
    for (const char *p = text ? text : ""; *p && k < 1420 && k < size - 2; p++) {
        if (*p == '\n') continue;
        if (*p == '\r') {
            out[k++] = '\\';
            out[k++] = 'r';
        } else {
            out[k++] = *p;
        }
    }
    out[k] = 0;
    // Trims in place. For " a b " k is 5 and start 1; the end moves to 4 and four bytes, the 0
    // included, move to the front. A text of blanks alone has start equal to k and becomes empty.
    int start = 0;
    while (out[start] == ' ') start++;
    while (k > start && out[k - 1] == ' ') out[--k] = 0;
    if (start) memmove(out, out + start, k - start + 1);
}

// Goes through the days and, within a day, along the chain of notes, one PNOT line for each note
// that is due. Without a snapshot to compare with, each note on the chains is due; with one,
// note_changed decides. n is also held to NOTE_DAYS, the callers' 1165 being a row length.
void write_notes(const obj_rec *r, int n) {
    const obj_rec *snap = changes_form() ? r->snapshot : nullptr;
    note_rec **chains = r->notes;
    note_rec **base = snap ? snap->notes : nullptr;
    int written = 0;
    if (!chains && !base) {
        // Most records have no notes: nothing to look at day by day.
        if (snap && sch_info.track_chgs) sch_printf("PNOT=-\n");
        return;
    }
    char text[1500];
    for (int day = 0; day < n && day < NOTE_DAYS; day++) {
        note_rec *chain = chains ? chains[day] : nullptr;
        for (note_rec *note = chain; note; note = note->next) {
            // The order of the test matters: note_changed also refreshes the note's saved copy, so
            // it must not run in a save that has no snapshot to compare with.
            if (snap && !note_changed(note)) continue;
            note_file_text(note->text, text, sizeof text);
            sch_printf("PNOT=%d %d %d %d %d %d %d %d ", note->publish, note->kept, day, note->color,
                       note->span, note->recipient, note->start, note->end);
            // The pair in braces is optional and stands before the quote. The quote is never
            // closed: the text runs to the end of the line, so quotes inside it need no escape.
            if (note->options[0] || note->options[1])
                sch_printf("{%d %d} ", note->options[0], note->options[1]);
            sch_write("\"", 1);
            sch_put_text(text);
            sch_write("\n", 1);
            written++;
        }
        // The day had notes in the snapshot and has none now. No note is left to carry the change,
        // so a line of zeros with the text -.- stands for the emptied day.
        if (snap && !chain && base && base[day]) {
            sch_printf("PNOT=0 0 %d 0 0 0 0 0 \"-.-\n", day);
            written++;
        }
    }
    // With change tracking on, a record that was compared and gave no line still gets the bare
    // dash, the same as a record without note tables above.
    if (snap && !written && sch_info.track_chgs) sch_printf("PNOT=-\n");
}

// SRDY and the like: the count of set slots and the selected slot, then a
// line per set slot.
void write_request_list(const request_block_rec *q, const char *tag, bool with_kind, bool always) {
    // A slot counts as set when its begin is not 0, and the loop below skips by the same test, so
    // the count always matches the lines that follow. With begins 0, 12, 0, 40 and selected 3 the
    // first line ends in "=2 3" and two lines follow; they carry no slot number.
    int n = 0;
    for (int i = 0; i < MAX_REQUESTS; i++) n += q->begin[i] != 0;
    if (!n && !always) return;
    sch_printf("%s=%d %d\n", tag, n, q->selected);
    for (int i = 0; i < MAX_REQUESTS; i++) {
        if (!q->begin[i]) continue;
        sch_printf("%d %d ", q->begin[i], q->length[i]);
        // The "c" before the kind tells it from the two numbers ahead of it, as a kind of 0 is
        // left out altogether.
        if (with_kind && q->kind[i]) sch_printf("c%d ", q->kind[i]);
        sch_write("\"", 1);
        sch_put_text(q->note[i] ? q->note[i] : "");
        sch_write("\n", 1);
    }
}

// ---- Section "staff" ----

#define ST(kind, m) TAG_R(kind, staff_rec, m)
#define STA(kind, m, n) TAG_RA(kind, staff_rec, m, n)

// One table row stands for up to ten lines: four day rows, the extra arrays, then the three clinic
// times. The rows in first and last are passed on whenever their array exists, zeros or not; the
// extra arrays need a value.
static void put_staff_rows(const void *base, const tag_row *) {
    const staff_rec *p = (const staff_rec *)base;
    const staff_rec *s = (const staff_rec *)p->snapshot;
    const struct {
        day_array_rec *a, *b;
        const char *tag;
    } first[] = {{p->xc_days, s ? s->xc_days : nullptr, "XCOV"},
                 {p->clinic_am, s ? s->clinic_am : nullptr, "HDAM"},
                 {p->clinic_pm, s ? s->clinic_pm : nullptr, "HDPM"},
                 {p->prior_rot, s ? s->prior_rot : nullptr, "PRRR"}},
      last[] = {{p->clinic_times[0], s ? s->clinic_times[0] : nullptr, "CLTA"},
                {p->clinic_times[1], s ? s->clinic_times[1] : nullptr, "CLTP"},
                {p->clinic_times[2], s ? s->clinic_times[2] : nullptr, "CLTE"}};
    for (const auto &x : first)
        if (x.a) write_record_row(p, x.a->v, x.b ? x.b->v : nullptr, 1165, x.tag, 0);
    write_extra_arrays(p);
    for (const auto &x : last)
        if (x.a) write_record_row(p, x.a->v, x.b ? x.b->v : nullptr, 1165, x.tag, 0);
}

static void put_points(const void *base, const tag_row *) {
    const int32_t *v = ((const staff_rec *)base)->points;
    // Files hold six values; the weekday box edits twelve, written only
    // when one past the sixth is set, so older files stay byte for byte.
    int n = 6;
    // A value in slots 6 to 11 raises n to 12, and the test below then finds that value. With
    // those slots 0, six values are looked at: 0 0 5 0 0 0 is written whole, while six zeros give
    // no line.
    for (int i = 6; i < 12; i++)
        if (v[i]) n = 12;
    bool any = false;
    for (int i = 0; i < n; i++) any = any || v[i];
    if (!any) return;
    sch_printf("PTS =");
    for (int i = 0; i < n; i++) sch_printf("%d ", v[i]);
    sch_write("\n", 1);
}

static void put_hdev(const void *base, const tag_row *) {
    const staff_rec *p = (const staff_rec *)base;
    const staff_rec *s = (const staff_rec *)p->snapshot;
    if (!p->clinic_eve) return;
    bool any = false;
    // The scan starts at day index 2, so values at 0 and 1 alone do not bring the line out. Once
    // it is due, the row is passed on from index 0.
    for (int i = 2; i <= DAY_LAST_INDEX && !any; i++) any = p->clinic_eve->v[i] != 0;
    if (any)
        write_record_row(p, p->clinic_eve->v, s && s->clinic_eve ? s->clinic_eve->v : nullptr, 1165, "HDEV",
                         0);
}

static void put_staff_view(const void *base, const tag_row *) {
    write_view_flags(&((const staff_rec *)base)->vc);
}

// Writes the positions of the set flags, not their values: flags 1 and 4 set give "CLIN=1 4 ".
static void put_clin(const void *base, const tag_row *) {
    const staff_rec *p = (const staff_rec *)base;
    bool any = false;
    for (int i = 0; i < 10; i++) any = any || p->clinic_flags[i];
    if (!any) return;
    sch_printf("CLIN=");
    for (int i = 0; i < 10; i++)
        if (p->clinic_flags[i]) sch_printf("%d ", i);
    sch_write("\n", 1);
}

// Test of the WPRF row, reached through tag_row_due once the row's gate is open. One weight other
// than 0 is enough, and then the seven are written, zeros included, so that position tells them
// apart.
static int wprf_due(const void *base, const tag_row *) {
    const uint8_t *w = ((const staff_rec *)base)->work_pref;
    int sum = 0;
    for (int i = 0; i < 7; i++) sum += w[i];
    return sum != 0;
}

static void put_srdy(const void *base, const tag_row *) {
    write_request_list(&((const staff_rec *)base)->req, "SRDY", true, false);
}
static void put_staff_links(const void *base, const tag_row *) {
    write_link_lines(&((const staff_rec *)base)->xwl);
}

// ptgt_list ends at its first 0 and no other bound is used, so whoever fills it must keep that 0.
// A ptgt of 0 is still written ahead of a list: 0 with 7, 9 gives "PTGT=0 7 9".
static void put_ptgt(const void *base, const tag_row *) {
    const staff_rec *p = (const staff_rec *)base;
    if (!p->ptgt && !(p->ptgt_list && p->ptgt_list[0])) return;
    sch_printf("PTGT=%d", p->ptgt);
    for (int i = 0; p->ptgt_list && p->ptgt_list[i]; i++) sch_printf(" %d", p->ptgt_list[i]);
    sch_write("\n", 1);
}

// The stored value counts only as set or not set; the number written tells how the week begins in
// the settings at the time of the save.
static void put_pbca(const void *base, const tag_row *) {
    if (((const staff_rec *)base)->pbca) sch_printf("PBCA=%d\n", settings.monday_first ? -1 : 1);
}

// Pager, telephone and e-mail: in the scrambled form when the account's
// security level asks for it (a text already beginning "!" stays).
static void put_contact_texts(const void *base, const tag_row *) {
    const staff_rec *p = (const staff_rec *)base;
    const struct {
        const char *tag, *text;
    } texts[] = {{"PAGR", p->pager}, {"TELE", p->phone}, {"EMAI", p->email}};
    for (const auto &t : texts) {
        if (!t.text[0]) continue;
        // The scrambling is done on a copy, so the person in memory keeps the text as it was. The
        // buffer limits what is written to 199 characters.
        char buf[200];
        snprintf(buf, sizeof buf, "%s", t.text);
        if (sch_info.ssle_level == 12 && buf[0] != '!') value_scramble(buf);
        write_text_line(t.tag, buf);
    }
}

// NOTE: LF as byte 1, CR as byte 2, on one line.
static void put_note(const void *base, const tag_row *) {
    // sch_put_text can't be used here, as it stops at the first LF. The bytes are changed one for
    // one instead: "a", CR, LF, "b" goes out as "a", 2, 1, "b". Byte 255 becomes "y", as it does
    // in sch_put_text.
    const char *t = ((const staff_rec *)base)->note_text;
    if (!t || !t[0]) return;
    sch_printf("NOTE=");
    char buf[256];
    size_t k = 0;
    for (const char *c = t; *c; c++) {
        buf[k++] = *c == '\n' ? 1 : *c == '\r' ? 2 : (unsigned char)*c == 255 ? 'y' : *c;
        // Flushes when the buffer is full, so a text of any length passes through 256 bytes and
        // the next byte always has room.
        if (k == sizeof buf) sch_write(buf, k), k = 0;
    }
    sch_write(buf, k);
    sch_write("\n", 1);
}

static void put_pcon(const void *base, const tag_row *) {
    const staff_rec *p = (const staff_rec *)base;
    // The contacts are a packed list: the first missing or empty one ends it, and a contact after
    // a gap would not be written.
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i] && p->contacts[i][0]; i++) {
        char buf[400];
        snprintf(buf, sizeof buf, "%s", p->contacts[i]);
        if (sch_info.ssle_level == 12) {
            // Tabs become bars before the scrambling, while they can still be found in the text.
            // This is done in the buffer, not in the contact itself.
            for (char *c = buf; *c; c++)
                if (*c == '\t') *c = '|';
            value_scramble(buf);
        }
        write_text_line("PCON", buf);
    }
}

// The person's personal templates that have a name.
static void put_personal_templates(const void *base, const tag_row *) {
    const staff_rec *p = (const staff_rec *)base;
    // Unlike the contacts, an unnamed template is passed over and the ones after it are still
    // looked at.
    for (int i = 0; p->templates && i < MAX_PERSONAL_TEMPLATES; i++)
        if (p->templates[i].name[0]) write_template(&p->templates[i], true, true);
}

static void put_staff_notes(const void *base, const tag_row *) {
    write_notes((const obj_rec *)base, 1165);
}

// PYRO, only when this save wrote the PYRT line: the slot, the text's
// length, LF and the text's bytes (line breaks included).
static void put_gmde(const void *base, const tag_row *) {
    char line[400];
    // The line goes through "%s" because a percent sign in it would otherwise be read as a format.
    // No LF is added here.
    if (gme_record_write(line, sizeof line, "GMDE", GME_PERSON, (obj_rec *)base)) sch_printf("%s", line);
}

static void put_pyro(const void *base, const tag_row *) {
    const staff_rec *p = (const staff_rec *)base;
    // The texts follow the header's PYRT day for less than 21 days: with PYRT 20 days back they
    // are written, with 21 they are not. A PYRT of 0 or a page extract leaves them out.
    if (sch_info.page_extract || !sch_hdr.pyrt || sch_info.today_jd - sch_hdr.pyrt >= 21) return;
    for (int slot = 0; slot < 2; slot++) {
        const char *t = p->prior_rot_text[slot];
        if (!t || !t[0]) continue;
        int n = (int)strlen(t);
        // The length is capped before the line is printed, so that the number on it and the bytes
        // sent agree. The text may hold line breaks and no LF is put after it, which leaves that
        // number as the one mark of its end.
        if (n > 2047) n = 2047;
        sch_printf("PYRO=%d %d\n", slot, n);
        sch_write(t, n);
    }
}

// The rows' order is the order of the lines in the file. Tags keep four characters, padded with
// blanks as in "AE  ", because find_tag_row compares four bytes. A custom row without a test is
// called for each person written, so its writer must decide for itself whether a line is due; its
// tag may name just the first of several lines. CFTE uses TW_GE0 so that 0 is written and a
// negative value is not.
static const tag_row staff_tags[] = {
    {"XCOV", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_staff_rows},
    {"WKAT", TF_IDS, TW_ALWAYS, 0, 0, 1, {STA(TK_I16, sites, MAX_SITES)}, nullptr, nullptr},
    {"WKSH", TF_IDS, TW_ALWAYS, 0, 0, 1, {STA(TK_I16, lines, MAX_PREF_LINES)}, nullptr, nullptr},
    {"PTS ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_points},
    {"HDEV", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_hdev},
    {"VISR", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_staff_view},
    {"CLIN", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_clin},
    {"WPRF", TF_BYTES, TW_ALWAYS, 0, TG_CALL, 1, {STA(TK_U8, work_pref, 7)}, wprf_due, nullptr},
    {"SRDY", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_srdy},
    {"XWEJ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_staff_links},
    {"HIRE", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_I32, hire)}, nullptr, nullptr},
    {"FIRE", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_I32, quit)}, nullptr, nullptr},
    {"PTGT", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_ptgt},
    {"PTGY", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_I32, ptgy)}, nullptr, nullptr},
    {"TGTR", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_I16, tgtr)}, nullptr, nullptr},
    {"SEQR", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_I16, seqr)}, nullptr, nullptr},
    {"PBCA", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_pbca},
    {"CSPU", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_U8, cspu)}, nullptr, nullptr},
    {"NREM", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_U8, nrem)}, nullptr, nullptr},
    {"AOPD", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_U8, aopd)}, nullptr, nullptr},
    {"HFRL", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_U8, hfrl)}, nullptr, nullptr},
    {"LNOO", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_U8, lnoo)}, nullptr, nullptr},
    {"CFTE", TF_NUMS, TW_GE0, 0, 0, 1, {ST(TK_I8, cfte)}, nullptr, nullptr},
    {"SPOU", TF_NUMS, TW_SET, 0, 0, 2, {ST(TK_I16, spouse), ST(TK_I8, spouse_flag)}, nullptr, nullptr},
    {"AE  ", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_I16, alter_ego)}, nullptr, nullptr},
    {"TRLL", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_U8, trll)}, nullptr, nullptr},
    {"MSGA", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_U8, msga)}, nullptr, nullptr},
    {"CIDO", TF_NUMS, TW_SET, 0, 0, 1, {ST(TK_I32, cido)}, nullptr, nullptr},
    {"PAGR", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_contact_texts},
    {"NOTE", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_note},
    {"PCON", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_pcon},
    {"TPLL", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_personal_templates},
    {"PNOT", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_staff_notes},
    {"PYRO", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_pyro},
    {"GMDE", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_gmde},
};
const tag_row *const staff_tag_table = staff_tags;
// Taken from the array itself, so it follows when rows are added; the pointer above no longer
// knows the length.
const int staff_tag_count = sizeof staff_tags / sizeof staff_tags[0];

// Offset and size of one member. sizeof doesn't evaluate its operand, so the null pointer is never
// followed. For a pointer member such as xc_days the span covers the pointer, not the day row
// behind it.
#define SPAN(m)                                                                                              \
    record_span {                                                                                            \
        (uint32_t) offsetof(staff_rec, m), (uint32_t)sizeof(((staff_rec *)0)->m)                             \
    }

// What the custom writers and the record head read of a person.
static const record_span staff_spans[] = {
    {0, (uint32_t)sizeof(obj_rec)},
    SPAN(vc),
    SPAN(xwl),
    SPAN(points),
    SPAN(xc_days),
    SPAN(clinic_am),
    SPAN(clinic_pm),
    SPAN(clinic_eve),
    SPAN(clinic_times),
    SPAN(prior_rot),
    SPAN(req.selected),
    SPAN(req.begin), // the rest of a request slot only when it is set
    SPAN(ptgt),
    SPAN(ptgt_list),
    SPAN(pbca),
    SPAN(clinic_flags),
    SPAN(pager),
    SPAN(phone),
    SPAN(email),
    SPAN(note_text),
    SPAN(prior_rot_text),
    SPAN(contacts[0]),
    SPAN(gme),
    SPAN(templates),
};
#undef SPAN

void write_staff(obj_rec *r) {
    // Worked out at the first person and kept for the rest of the run, since it depends on the
    // tables and not on the person. A member that a custom writer starts to read belongs in
    // staff_spans, as the table rows of such writers name no fields.
    static record_reads lines;
    if (!lines.n)
        collect_record_reads(&lines, sizeof(staff_rec), staff_tags, staff_tag_count, staff_spans,
                             (int)(sizeof staff_spans / sizeof staff_spans[0]));
    // The lines of the person after the next are asked for now: the next
    // one's were asked for a person ago. (Day rows are read front to back
    // and come in well enough without being asked for.)
    if (r->next) prefetch_record_reads(r->next->next, &lines);
    write_record_head(r, 1165);
    // The head is already out at this point, so an unmarked person still appears in an undo
    // snapshot, without the lines that follow. When the snapshot is of the whole schedule,
    // write_mark gives 1 and nobody stops here.
    if (undo_form() && !write_mark(r)) return;
    write_tag_table(r, staff_tags, staff_tag_count);
}

// ---- Section "skill" ----

static const tag_row skill_tags[] = {
    {"COLR", TF_NUMS, TW_GE0, 0, 0, 1, {TAG_R(TK_I8, skill_rec, group)}, nullptr, nullptr},
    {"BLKS", TF_NUMS, TW_SET, 0, 0, 1, {TAG_R(TK_I32, skill_rec, blocks)}, nullptr, nullptr},
    {"CFTE", TF_NUMS, TW_GE0, 0, 0, 1, {TAG_R(TK_I8, skill_rec, cfte)}, nullptr, nullptr},
    {"NGPG", TF_NUMS, TW_SET, 0, 0, 1, {TAG_R(TK_U8, skill_rec, ngpg)}, nullptr, nullptr},
    {"RQYN", TF_NUMS, TW_SET, 0, 0, 1, {TAG_R(TK_U8, skill_rec, rqyn)}, nullptr, nullptr},
    {"AOPD", TF_NUMS, TW_SET, 0, 0, 1, {TAG_R(TK_U8, skill_rec, aopd)}, nullptr, nullptr},
    {"HFRL", TF_NUMS, TW_SET, 0, 0, 1, {TAG_R(TK_U8, skill_rec, hfrl)}, nullptr, nullptr},
    {"VISR",
     TF_BYTES,
     TW_ALWAYS,
     0,
     0,
     1,
     {TAG_RA(TK_U8, skill_rec, vc.view_flags, VIEW_FLAGS)},
     nullptr,
     nullptr},
};
const tag_row *const skill_tag_table = skill_tags;
const int skill_tag_count = sizeof skill_tags / sizeof skill_tags[0];

// The skill table has no custom writers, so read_tag_value can take back each of its lines. COLR
// and CFTE are written from 0 up; the other single values need to be other than 0.
void write_skill(obj_rec *r) {
    write_record_head(r, 0);
    write_tag_table(r, skill_tags, skill_tag_count);
}

// ---- Section "xcov" ----

static void write_xcov(obj_rec *r) {
    xcov_rec *x = (xcov_rec *)r;
    if (sch_info.block_sched) {
        // Names are kept without surrounding blanks.
        int n = (int)strlen(x->name);
        while (n > 0 && x->name[n - 1] == ' ') x->name[--n] = 0;
        int start = 0;
        while (x->name[start] == ' ') start++;
        if (start) memmove(x->name, x->name + start, n - start + 1);
        // The file holds the id less 10000, so id 10003 goes out as 3.
        write_record_head_id(x, 0, x->id - 10000);
    } else {
        // Outside block schedules the name line holds the record's place in xcov_list, counted
        // from 1, so the third record gets "NAME=3" whatever its name is. Its id is written
        // unshifted.
        int pos = 1;
        for (obj_rec *o = xcov_list; o && o != r; o = o->next) pos++;
        sch_printf("NAME=%d\nID  =%d\n", pos, x->id);
    }
    sch_printf("ROTS=");
    // Bounded by the array as well as by count. With no members the line is still written, empty
    // after the "=".
    for (int i = 0; i < x->count && i < MAX_XCOV_MEMBERS; i++) sch_printf("%d ", x->members[i]);
    sch_write("\n", 1);
}

void write_xcov_section() {
    write_section(OBJ_XCOV, "xcov", xcov_list, write_xcov, false);
}

// ---- Section "pattern" ----

static void write_pattern(obj_rec *r) {
    pattern_rec *p = (pattern_rec *)r;
    write_record_head(p, 1165);
    if (undo_form() && !write_mark(p)) return;
    // One length serves both slots and order, held to PATTERN_MAX_LEN so that neither array is
    // read past it. At 0 or below there is no CPAT line and the PAOR loop does not run.
    int len = p->length <= (int)PATTERN_MAX_LEN ? (int)p->length : (int)PATTERN_MAX_LEN;
    if (len > 0) write_byte_list("CPAT", p->slots, len);
    sch_printf("BEGD=%d\nWNUM=%d\n", p->begin, p->workers);
    // The usual value depends on the kind of schedule, 1 with blocks and 0 without, and is left
    // out. A block schedule thus writes "REPT=0" and stays silent at 1, so a reader has to start
    // from the same value.
    if (p->repeat != (sch_info.block_sched ? 1 : 0)) sch_printf("REPT=%d\n", p->repeat);
    if (p->first) sch_printf("FRST=1\n");
    if (p->htie) sch_printf("HTIE=%d\n", p->htie);
    if (p->bpcd) sch_printf("BPCD=1\n");
    // PAOR has no LF of its own: the next line written begins with one.
    bool any = false;
    // Pairs of slot index and order, for the slots that have an order. With order 2 at slot 0 and
    // 1 at slot 3 the line reads "PAOR=0 2  3 1 ", with two blanks between the pairs.
    for (int i = 0; i < len; i++) {
        if (!p->order[i]) continue;
        sch_printf(any ? " %d %d " : "PAOR=%d %d ", i, p->order[i]);
        any = true;
    }
    // An undo snapshot closes the line here. The CPID line, which begins with its own LF, is not
    // written in that form.
    if (any && undo_form()) sch_write("\n", 1);
}

void write_pattern_section() {
    write_section(OBJ_PATTERN, "pattern", pattern_list, write_pattern, false);
    // The current pattern belongs to the schedule as a whole, so it is left out of partial saves,
    // and also when there are no patterns.
    if (!pattern_list || changes_form() || undo_form()) return;
    bool found = false;
    for (obj_rec *r = pattern_list; r; r = r->next) found = found || r->id == cur_pattern_id;
    // An id that matches no pattern is reset in memory too, not just in the file: with current id
    // 7 and patterns 3 and 5, both become 0.
    if (!found) cur_pattern_id = 0;
    sch_printf("\nCPID=%d\n", cur_pattern_id);
}

// ---- Section "site" ----

static int telc_lins(const void *base, const tag_row *) {
    return sch_hdr.telc[0] != 0 && ((const site_rec *)base)->lins != 0;
}

static void put_site_texts(const void *base, const tag_row *) {
    const site_rec *s = (const site_rec *)base;
    // The form has to be asked for here, because the table writers leave out a text equal to its
    // base whenever they are given one. With the snapshot passed in a full save, unchanged texts
    // would be missing from the file.
    const site_rec *snap = changes_form() ? (const site_rec *)s->snapshot : nullptr;
    write_text_table(s->pw_view, snap ? snap->pw_view : nullptr, 1, "PPWV");
    write_text_table(s->pw_admin, snap ? snap->pw_admin : nullptr, 1, "PPWA");
    // One group is eight texts, numbered 0 to 7. This table keeps line breaks by ending the line
    // with a backslash; the two above it write a text up to its first LF.
    write_config_table(s->cfpg, snap ? snap->cfpg : nullptr, 1, "CFPG");
}

static void put_ttim(const void *base, const tag_row *) {
    const site_rec *s = (const site_rec *)base;
    const site_rec *snap = (const site_rec *)s->snapshot;
    // The first time decides for the whole row: when it is 0, later values are not looked at.
    if (s->times[0]) write_record_row(s, s->times, snap ? snap->times : nullptr, SITE_TIMES, "TTIM", 0);
}

static const tag_row site_tags[] = {
    {"TTIM", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_ttim},
    {"COLR", TF_NUMS, TW_GE0, 0, 0, 1, {TAG_R(TK_I8, site_rec, group)}, nullptr, nullptr},
    {"LINS", TF_NUMS, TW_ALWAYS, 0, 0, 1, {TAG_R(TK_U8, site_rec, lins)}, telc_lins, nullptr},
    {"PPWV", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_site_texts},
};
const tag_row *const site_tag_table = site_tags;
const int site_tag_count = sizeof site_tags / sizeof site_tags[0];

void write_site(obj_rec *r) {
    // Must come before the head is written, so that a site with id -1 leaves no trace in the
    // section.
    if (r->id == -1) return;
    write_record_head(r, 1165);
    if (undo_form() && !write_mark(r)) return;
    write_tag_table(r, site_tags, site_tag_count);
}

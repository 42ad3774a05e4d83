// The record sections of the schedule file: the frame (section lines, record
// heads, the three forms), the page, service, shift-line and clinic sections,
// and the lines they share with the staff section (view-content lines, record
// rows, work hours, staffing requirements, linked-schedule lines).
//
// Every record's plain lines come from a table of its kind (tag, field,
// condition) that the reader walks as well; lines with a form of their own
// are rows with a writer routine, so each table is the section's order.
//
// Index (each part begins at its banner below):
//   - Record rows
//   - Record heads
//   - The frame
//   - View-content lines
//   - Lines services, lines, clinics and persons share
//   - Section "page"
//   - Sections "service" and "clinic"
//   - Section "xln"
//   - All sections in order
//   - Reading an undo snapshot back
#include "schedfile/sections.h"

#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/master_service.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/scramble.h"
#include "model/view_flags.h"
#include "schedfile/day_codec.h"
#include "model/gme_fields.h"
#include "schedfile/header.h"
#include "schedfile/sections_internal.h"
#include "schedfile/view_config.h"
#include "schedfile/writer.h"

// Record tables name members of records that extend obj_rec; their offsets
// are well defined here (no virtual bases).
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

static bool changes_form() {
    // The form comes from the global sch_info at each call, so sch_info.form must be set before
    // the first section is written and stay the same until the last.
    return sch_info.form == SCH_CHANGES;
}
// Undo snapshots differ from the other forms in three ways here: only marked records are due, the
// ID line comes first in a record, and write_record_row passes the record's mark for every row.
static bool undo_form() {
    return sch_info.form == SCH_UNDO;
}

// ---- Record rows ----

void write_record_row(const obj_rec *r, const int16_t *values, const int16_t *snap_values, int n,
                      const char *tag, int with_mark) {
    // A record without this optional row has a null pointer and gets no line, so callers pass
    // their arrays unchecked.
    if (!values) return;
    // row_ctx.base is how the snapshot row reaches write_day_row. It is set only in a changes-only
    // save of a record that has a snapshot, so callers may pass snap_values in every form. A
    // snapshot that lacks this row leaves the base null.
    row_ctx.base = changes_form() && r->snapshot ? snap_values : nullptr;
    // An undo snapshot holds every row of a record it writes: undo restores
    // clinic half-days, cross-cover layers and custom times from it too.
    write_day_row(values, n, tag, with_mark || undo_form() ? write_mark(r) : 0);
    // The base is global state and has to go after each row. write_template calls write_day_row
    // directly and would otherwise have its rows paired with the snapshot of an unrelated row.
    row_ctx.base = nullptr;
}

// ---- Record heads ----

void write_record_head(const obj_rec *r, int row_length) {
    write_record_head_id(r, row_length, r->id);
}

// Writes the lines that open every record, with an id that may differ from r->id. The ID line
// appears exactly once: first in an undo snapshot, after UNID in the other forms. A row_length of
// 0 leaves out the day row.
void write_record_head_id(const obj_rec *r, int row_length, int id) {
    // With the ID in front, a record in an undo snapshot starts with the same kind of line as the
    // bare position lines that write_section puts between records.
    if (undo_form()) {
        sch_write("\n", 1);
        write_int_line("ID  ", id);
    } else {
        sch_write("\n", 1);
    }
    // At this level the name is written scrambled. value_scramble changes its argument in place,
    // so it gets a local copy and the record in memory keeps its readable name.
    if (sch_info.ssle_level == 12) {
        char buf[NAME_SIZE + 40];
        snprintf(buf, sizeof buf, "%s", r->name);
        value_scramble(buf);
        write_text_line("NAMe", buf);
    } else {
        write_text_line("NAME", r->name);
    }
    // Both abbreviations are optional: an empty one gets no line at all rather than an empty
    // value.
    if (r->abbr[0]) write_text_line("ABBR", r->abbr);
    if (r->abbr2[0]) write_text_line("ABR2", r->abbr2);
    write_int_line("TYPE", r->kind_field);
    write_int_line("UNID", r->unid);
    if (!undo_form()) write_int_line("ID  ", id);
    // Two things suppress the ROW line: a length of 0, which clinics pass, and a record without
    // base_days. The snapshot may lack the array even when the record has one, hence the second
    // null test.
    if (row_length > 0 && r->base_days)
        write_record_row(r, r->base_days->v,
                         r->snapshot && r->snapshot->base_days ? r->snapshot->base_days->v : nullptr,
                         row_length, "ROW ", 1);
}

// ---- The frame ----

// Whether record r of the kind is written in this save (changes-only: it
// changed; undo: it is marked).
static bool record_due(obj_rec *r, int kind) {
    // The undo test comes first, so a snapshot goes by the marks alone and never asks ndchg. A
    // full save falls through to the end and takes every record.
    if (undo_form()) return write_mark(r) != 0;
    if (changes_form()) return ndchg(r, kind, 0) != 0;
    return true;
}

// Returns 1 in the full and changes-only forms even for an empty list. Only in an undo snapshot
// are the marks searched, up to the first one found.
int section_has_marks(const obj_rec *first) {
    if (!undo_form()) return 1;
    for (const obj_rec *r = first; r; r = r->next)
        if (write_mark(r)) return 1;
    return 0;
}

// Writes a section: the section line once the first record is due, then
// each due record (in an undo snapshot preceded by the bare position line of
// the last unmarked record before it).
void write_section(int kind, const char *name, obj_rec *first, void (*write_one)(obj_rec *), bool all) {
    // This test counts even when all is set: an undo snapshot without a marked record in the list
    // writes nothing for the section, not even the section line.
    if (!section_has_marks(first)) return;
    bool opened = false;
    const obj_rec *last_unmarked = nullptr;
    // Starts true because no unmarked record has been passed yet, so a marked record at the head
    // of the list gets no position line.
    bool position_written = true;
    for (obj_rec *r = first; r; r = r->next) {
        // With all set, record_due is not called and no record is skipped, so no position lines
        // arise either.
        if (!all && !record_due(r, kind)) {
            if (undo_form()) {
                last_unmarked = r;
                position_written = false;
            }
            continue;
        }
        // The section line waits for the first due record, so a changes-only save in which nothing
        // of this kind changed leaves no empty section behind.
        if (!opened) {
            sch_printf("\nSECT=%s\n", name);
            opened = true;
        }
        // The position line tells where in the list the next record belongs. It is written once
        // per gap: record 8 in the example follows 7 directly and needs none.
        if (undo_form() && !all && last_unmarked && !position_written) {
            sch_printf("ID  =%d\n", last_unmarked->id);
            position_written = true;
        }
        write_one(r);
    }
}

// ---- View-content lines ----

static int visr_due(const void *base, const tag_row *) {
    // One cleared flag is enough to write the whole VISR line. When every view flag is set, the
    // line is left out.
    const view_content_rec *vc = (const view_content_rec *)base;
    for (int i = 0; i < VIEW_FLAGS; i++)
        if (!vc->view_flags[i]) return 1;
    return 0;
}

// The offsets here count from a view_content_rec, not from the record that contains it, so this
// table must never be walked with the owning record as base.
static const tag_row view_content_tags[] = {
    {"VISR",
     TF_BYTES,
     TW_ALWAYS,
     0,
     0,
     1,
     {TAG_RA(TK_U8, view_content_rec, view_flags, VIEW_FLAGS)},
     visr_due,
     nullptr},
    {"VSET",
     TF_FLAGS,
     TW_ALWAYS,
     0,
     0,
     1,
     {TAG_RA(TK_U8, view_content_rec, vset, VSET_FLAGS)},
     nullptr,
     nullptr},
    {"AVSE",
     TF_FLAGS,
     TW_ALWAYS,
     0,
     0,
     1,
     {TAG_RA(TK_U8, view_content_rec, avse, VSET_FLAGS)},
     nullptr,
     nullptr},
    {"AVS2",
     TF_FLAGS,
     TW_ALWAYS,
     0,
     0,
     1,
     {TAG_RA(TK_U8, view_content_rec, avs2, VSET_FLAGS)},
     nullptr,
     nullptr},
    {"AVS3",
     TF_FLAGS,
     TW_ALWAYS,
     0,
     0,
     1,
     {TAG_RA(TK_U8, view_content_rec, avs3, VSET_FLAGS)},
     nullptr,
     nullptr},
};

// Services, clinics and lines reach this through put_view_content, which passes the address of the
// part inside the record. That is why their own tables hold a single custom row, VISR, for all
// five tags.
void write_view_flags(const view_content_rec *vc) {
    write_tag_table(vc, view_content_tags, sizeof view_content_tags / sizeof view_content_tags[0]);
}

// ---- Lines services, lines, clinics and persons share ----

// WHRS: groups of five, the first always, each further one while its first
// value is set. Written when the first value is set (clinics also when the
// second or third is).
static void write_work_hours(const service_rec *s, bool clinic) {
    const int16_t *w = s->whrs;
    // A clinic whose values begin 0 8 17 gets a WHRS line, while a service or line with the same
    // values gets none.
    if (!w[0] && !(clinic && (w[1] || w[2]))) return;
    sch_printf("WHRS=");
    for (int g = 0; g < MAX_WHRS; g++) {
        // The first value of each group doubles as the end mark. Groups 1 8 17 0 0 and 2 9 12 0 0
        // followed by zeros give "WHRS=1 8 17 0 0 2 9 12 0 0 ", with the blank after the last
        // number kept.
        if (g > 0 && !w[5 * g]) break;
        for (int k = 0; k < 5; k++) sch_printf("%d ", w[5 * g + k]);
    }
    sch_write("\n", 1);
}

// The four arrays run in parallel and the first zero type ends them all. Types 3 and 5 with norms
// 2 and 1, minimums 1 and 1 and nights 0 and 1 give "SREQ=3 2 1 0 5 1 1 1 ".
static void write_staffing_req(const service_rec *s) {
    const staff_req_rec &q = s->req;
    if (!q.req_types[0]) return;
    sch_printf("SREQ=");
    for (int i = 0; i < MAX_REQ_ENTRIES && q.req_types[i]; i++)
        sch_printf("%d %d %d %d ", q.req_types[i], q.req_norm[i], q.req_min[i], q.req_night[i]);
    sch_write("\n", 1);
}

// Writes one SBLK line per block that has a requirement. Blocks count from 1, so row 0 is never
// written, and 49 is the highest block even if MAX_BLOCKS is larger.
static void write_block_req(const service_rec *s) {
    const block_req_rows_rec *rows = s->req.block_rows;
    for (int b = 1; rows && b <= 49 && b < MAX_BLOCKS; b++) {
        if (!rows->block_req_types[b][0]) continue;
        // The block number leads the line because blocks without entries are skipped. Block 4 with
        // type 3 and norm 2 gives "SBLK=4 3 2 ".
        sch_printf("SBLK=%d ", b);
        for (int i = 0; i < MAX_REQ_ENTRIES && rows->block_req_types[b][i]; i++)
            sch_printf("%d %d ", rows->block_req_types[b][i], rows->block_req_norm[b][i]);
        sch_write("\n", 1);
    }
}

// Trailing zeros are cut but zeros between values stay, since the position carries the meaning: 1
// 0 2 0 0 0 is written as "CSUA=1 0 2". Six zeros bring last down to -1 and no line is written.
static void write_csua(const service_rec *s) {
    int last = 5;
    while (last >= 0 && !s->csua[last]) last--;
    if (last >= 0) {
        sch_printf("CSUA=");
        for (int i = 0; i <= last; i++) sch_printf(i < last ? "%d " : "%d\n", s->csua[i]);
    }
    // The CEMO text does not depend on the numbers above: it is written even when all six are
    // zero.
    if (s->cemo && s->cemo[0]) write_text_line("CEMO", s->cemo);
}

// PTS: the twelve weights, each followed by a blank; not written when
// weights 0 to 6 and 11 all hold the default.
static void write_weights(const int32_t *weights, int def) {
    // The default depends on the caller: 0 for services, 100 for lines. So twelve zeros write no
    // PTS line for a service but do write one for a line.
    bool all_default = weights[11] == def;
    for (int i = 0; i < 7; i++) all_default = all_default && weights[i] == def;
    if (all_default) return;
    sch_printf("PTS =");
    for (int i = 0; i < 12; i++) sch_printf("%d ", weights[i]);
    sch_write("\n", 1);
}

// GME lists of block schedules: the pairs whose id and byte are both set
// move to the front (at most 9), the rest is cleared; a service left without
// a pair loses its site.
static void compact_gme_lists(service_rec *s) {
    // The work arrays start zeroed, so copying them back whole also clears the freed places at the
    // end. Ids 4 7 9 with bytes 1 0 2 become ids 4 9 and bytes 1 2.
    int16_t ids[MAX_GMSI + 1] = {};
    uint8_t bytes[MAX_GMSI] = {};
    int n = 0;
    // The scan ends at the first zero id; whatever stands behind it is not looked at and is
    // cleared by the copy back.
    for (int i = 0; i < MAX_GMSI && s->gmsi[i]; i++)
        if (s->gmpe[i] && n < MAX_GMSI) ids[n] = s->gmsi[i], bytes[n] = s->gmpe[i], n++;
    memcpy(s->gmsi, ids, sizeof s->gmsi);
    memcpy(s->gmpe, bytes, sizeof s->gmpe);
    // This changes the live record, not only the file. As compacting runs before the service table
    // is walked, the HOSP line, which depends on site, is decided by the new value.
    if (n == 0) s->site = 0;
}

// GMPE holds one byte for each id of GMSI, so its length is taken from the id list. A first byte
// of 0 suppresses the GMPE line.
static void write_gme_lists(const service_rec *s) {
    write_id_list("GMSI", s->gmsi, MAX_GMSI);
    int n = 0;
    while (n < MAX_GMSI && s->gmsi[n]) n++;
    if (n && s->gmpe[0]) write_byte_list("GMPE", s->gmpe, n);
}

// The text in xwls that stands for a link to the whole schedule; write_link_lines compares against
// it exactly, so it must not be reworded or translated.
static const char *const entire_schedule = "-- Entire schedule --";

// Each value has its own tag and is left out while it is zero or empty, so a record without a link
// writes nothing. xwly and xwlc hold characters and are written as such, not as numbers.
void write_link_lines(const xwl_link_rec *x) {
    if (x->xwej) sch_printf("XWEJ=%d\n", x->xwej);
    if (x->xwlb) sch_printf("XWLB=%d\n", x->xwlb);
    if (x->xwld[0]) write_text_line("XWLD", x->xwld);
    if (x->xwls[0]) write_text_line("XWLS", x->xwls);
    if (x->xwln) sch_printf("XWLN=%d\n", x->xwln);
    if (x->xwli) sch_printf("XWLI=%d\n", x->xwli);
    // A link to the entire schedule has no single target, so XWLT and XWTS are held back even if
    // old values are still in the record.
    bool entire = strcmp(x->xwls, entire_schedule) == 0;
    if (x->xwlt && !entire) sch_printf("XWLT=%d\n", x->xwlt);
    if (x->xwts && !entire) sch_printf("XWTS=%d\n", x->xwts);
    if (x->xwly) sch_printf("XWLY=%c\n", x->xwly);
    if (x->xwlc) sch_printf("XWLC=%c\n", x->xwlc);
}

// Up to 20 pairs, ended by the first pair whose first number is 0. The second number may be 0 and
// is still written.
static void write_pq(const service_rec *s) {
    if (!s->pq[0][0]) return;
    sch_printf("PQ  =");
    for (int i = 0; i < 20 && s->pq[i][0]; i++) sch_printf("%d %d ", s->pq[i][0], s->pq[i][1]);
    sch_write("\n", 1);
}

// ---- Section "page" ----

#define PG(kind, m) TAG_R(kind, page_rec, m)
#define PGA(kind, m, n) TAG_RA(kind, page_rec, m, n)

// Decides for both CSZW and CSZH, so widths and heights are written together or not at all. Only
// the widths are tested.
static int cell_sizes_set(const void *base, const tag_row *) {
    const page_rec *p = (const page_rec *)base;
    for (int i = 0; i < 16; i++)
        if (p->cell_w[i]) return 1;
    return 0;
}
// Guards the lines of the block division (BJD, BDZ, CVCO, CVBW and SPLT), which pages of other
// kinds do not write.
static int page_is_block(const void *base, const tag_row *) {
    return ((const page_rec *)base)->kind_field == 1;
}
static int call_shift_page(const void *base, const tag_row *) {
    int t = ((const page_rec *)base)->kind_field;
    return t == 2 || t == 3;
}
// WEMY has a meaning only on a page that is not published. WEBP is written for a web_publish of 0,
// so a WEMY line always comes with a WEBP line ahead of it.
static int unpublished(const void *base, const tag_row *) {
    return ((const page_rec *)base)->web_publish == 0;
}

static void put_block_rows(const void *base, const tag_row *) {
    const page_rec *p = (const page_rec *)base;
    const page_rec *snap = (const page_rec *)p->snapshot;
    // Both rows take two values more than there are blocks, held between 2 and MAX_BLOCKS: 13
    // blocks give 15 values if MAX_BLOCKS allows, and a negative count still gives 2. The upper
    // limit keeps the writer inside the arrays.
    int n = p->block_count + 2;
    if (n < 2) n = 2;
    if (n > MAX_BLOCKS) n = MAX_BLOCKS;
    write_record_row(p, p->block_starts, snap ? snap->block_starts : nullptr, n, "CVBW", 1);
    write_record_row(p, p->split_days, snap ? snap->split_days : nullptr, n, "SPLT", 1);
}

static void put_tspv(const void *base, const tag_row *) {
    const page_rec *p = (const page_rec *)base;
    for (int slot = 1; slot <= 4; slot++) {
        // A slot's five values are compared with frame[1] to frame[5]; frame[0] has no
        // counterpart. With a page frame of 0 1 2 3 4 5, slot 2 holding 1 2 3 4 5 writes nothing,
        // while 1 2 3 4 6 gives "TSPV=2 1 2 3 4 6".
        const int32_t *v = p->slot_frame[slot];
        bool any = false, differs = false;
        for (int k = 0; k < 5; k++) {
            any = any || v[k];
            differs = differs || v[k] != p->frame[k + 1];
        }
        // A slot of five zeros counts as not set and is left out, although it differs from the
        // page's frame.
        if (any && differs) sch_printf("TSPV=%d %d %d %d %d %d\n", slot, v[0], v[1], v[2], v[3], v[4]);
    }
}

static void put_page_texts(const void *base, const tag_row *) {
    const page_rec *p = (const page_rec *)base;
    // The form is tested here because these writers receive the snapshot directly. In
    // put_block_rows that is not needed, since write_record_row drops the snapshot itself outside
    // a changes-only save.
    const page_rec *snap = changes_form() ? (const page_rec *)p->snapshot : nullptr;
    write_title_table(&p->titles[0][0], snap ? &snap->titles[0][0] : nullptr, TITLE_KINDS);
    write_text_table(p->pw_view, snap ? snap->pw_view : nullptr, 4, "PPWV");
    write_text_table(p->pw_admin, snap ? snap->pw_admin : nullptr, 4, "PPWA");
    write_config_table(p->cfpg, snap ? snap->cfpg : nullptr, 4, "CFPG");
}

static void put_prsc(const void *base, const tag_row *) {
    const page_rec *p = (const page_rec *)base;
    sch_printf("PRSC=");
    // The scales are stored as whole tenths and the cast cuts off the rest: 1.25 becomes 12. The
    // last of the six numbers takes the line end instead of a blank.
    for (int i = 0; i < 6; i++) sch_printf(i < 5 ? "%d " : "%d\n", (int)(p->print_scale[i] * 10));
}

// The title stands in quotes and goes through sch_put_text instead of the format string, so a
// percent sign in it is harmless. A null or empty title writes no line.
static void put_titl(const void *base, const tag_row *) {
    const page_rec *p = (const page_rec *)base;
    if (!p->title || !p->title[0]) return;
    sch_printf("TITL=\"");
    sch_put_text(p->title);
    sch_write("\"\n", 2);
}

static void put_spdy(const void *base, const tag_row *) {
    const page_rec *p = (const page_rec *)base;
    const page_rec *snap = (const page_rec *)p->snapshot;
    if (p->special_days)
        write_record_row(p, p->special_days->v, snap && snap->special_days ? snap->special_days->v : nullptr,
                         1165, "SPDY", 0);
}

static void put_day_notes(const void *base, const tag_row *) {
    write_notes((const obj_rec *)base, 1165);
}

// The document's special-day captions, after the first page.
static void put_spdc(const void *base, const tag_row *) {
    // The table is walked for every page, but the captions belong to the document. Comparing with
    // the head of the list writes them once.
    if (base != page_list) return;
    for (int i = 0; i < 6; i++) {
        if (!sch_hdr.spdc[i][0]) continue;
        // The index goes in front of the caption because empty captions are skipped: if only
        // captions 0 and 3 are set, the lines still say 0 and 3.
        sch_printf("SPDC=%d\t", i);
        sch_put_text(sch_hdr.spdc[i]);
        sch_write("\n", 1);
    }
}

// The order of rows is the order of lines in the file. A custom row is named after one tag but may
// write several: CVBW also writes SPLT, and CTIT brings the page's PPWV, PPWA and CFPG texts too.
// Search the writer routines as well before adding a tag.
static const tag_row page_tags[] = {
    {"ROWS", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PG(TK_I32, rows)}, nullptr, nullptr},
    {"COLS", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PG(TK_I32, cols)}, nullptr, nullptr},
    {"CURS", TF_NUMS, TW_ALWAYS, 0, 0, 2, {PG(TK_I32, cur_col), PG(TK_I32, cur_row)}, nullptr, nullptr},
    {"SCRL", TF_NUMS, TW_ALWAYS, 0, 0, 2, {PG(TK_I32, scrlx), PG(TK_I32, scrly)}, nullptr, nullptr},
    {"CW  ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, col_width, 8)}, nullptr, nullptr},
    {"CW1 ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, name_width, 8)}, nullptr, nullptr},
    {"RH  ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, row_height, 8)}, nullptr, nullptr},
    {"RH1 ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, head_height, 8)}, nullptr, nullptr},
    {"CSZW", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, cell_w, 16)}, cell_sizes_set, nullptr},
    {"CSZH", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, cell_h, 16)}, cell_sizes_set, nullptr},
    {"TLVL", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PG(TK_I32, staff_type)}, nullptr, nullptr},
    {"JDAY", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PG(TK_I32, jd)}, nullptr, nullptr},
    {"CADZ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PG(TK_I32, ndays)}, nullptr, nullptr},
    {"BLDZ", TF_NUMS, TW_SET, 0, 0, 1, {PGA(TK_I32, bldz, 3)}, nullptr, nullptr},
    {"BJD ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, mode_jd, 6)}, page_is_block, nullptr},
    {"BDZ ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, mode_ndays, 6)}, page_is_block, nullptr},
    {"CVCO", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PG(TK_I32, block_count)}, page_is_block, nullptr},
    {"CVBW", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, page_is_block, put_block_rows},
    {"BVIE", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PG(TK_U8, col_unit)}, nullptr, nullptr},
    {"PGVW",
     TF_NUMS,
     TW_ALWAYS,
     0,
     0,
     2,
     {PG(TK_U8, view_mode), PG(TK_U8, prev_view_mode)},
     nullptr,
     nullptr},
    {"FRAM", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, frame, 6)}, nullptr, nullptr},
    {"TSVN", TF_NUMS, TW_SET, 0, 0, 1, {PG(TK_U8, tsvn)}, call_shift_page, nullptr},
    {"TSPV", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, call_shift_page, put_tspv},
    {"VCCX", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, slot_cur_col, 8)}, nullptr, nullptr},
    {"VCCY", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, slot_cur_row, 8)}, nullptr, nullptr},
    {"VSCX", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, slot_scrlx, 8)}, nullptr, nullptr},
    {"VSCY", TF_NUMS, TW_ALWAYS, 0, 0, 1, {PGA(TK_I32, slot_scrly, 8)}, nullptr, nullptr},
    {"PUBL", TF_NUMS, TW_SET, 0, 0, 1, {PG(TK_I32, publ)}, nullptr, nullptr},
    {"PUBA", TF_NUMS, TW_SET, 0, 0, 1, {PG(TK_I32, puba)}, nullptr, nullptr},
    {"ALLV", TF_BYTES, TW_ALWAYS, 0, 0, 1, {PGA(TK_U8, all_views, VIEW_FLAGS)}, nullptr, nullptr},
    {"CTIT", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_page_texts},
    {"PNOT", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_day_notes},
    {"PRSC", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_prsc},
    {"TITL", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_titl},
    {"BINI", TF_NUMS, TW_SET, 0, 0, 1, {PG(TK_U8, bini)}, nullptr, nullptr},
    {"XPOS", TF_ONE, TW_SET, 0, 0, 1, {PG(TK_U8, xpos)}, nullptr, nullptr},
    {"WEBP", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {PG(TK_U8, web_publish)}, nullptr, nullptr},
    {"WEMY", TF_NUMS, TW_SET, 0, 0, 1, {PG(TK_U8, web_my)}, unpublished, nullptr},
    {"PHOT", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {PG(TK_U8, photos)}, nullptr, nullptr},
    {"APGC", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {PG(TK_U8, apgc)}, nullptr, nullptr},
    {"GPGS", TF_NUMS, TW_SET, 0, 0, 1, {PG(TK_U8, gpgs)}, nullptr, nullptr},
    {"ONTB", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {PG(TK_U8, on_toolbar)}, nullptr, nullptr},
    {"ICAB", TF_TEXT, TW_SET, 0, 0, 1, {TAG_RT(page_rec, icab)}, nullptr, nullptr},
    {"PERO", TF_NUMS, TW_SET, 0, 0, 1, {PG(TK_I32, pero)}, nullptr, nullptr},
    {"BLKH", TF_NUMS, TW_SET, 0, 0, 1, {PG(TK_U8, blkh)}, nullptr, nullptr},
    {"SPDY", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_spdy},
    {"SPDC", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_spdc},
};
// The array itself is static; this pointer and the count are what other sources use, so that
// writing and reading share one table.
const tag_row *const page_tag_table = page_tags;
// Taken from the array's size, so a row added to the table is counted without a change here.
const int page_tag_count = sizeof page_tags / sizeof page_tags[0];

static void write_page(obj_rec *r) {
    page_rec *p = (page_rec *)r;
    // A saved block division is what the file keeps while it is set.
    saved_blocks_rec live;
    bool swapped = false;
    // The table writes what it finds at fixed offsets in the page itself, so the saved division
    // has to stand in the page's own fields while it is written. The live values wait in a local
    // copy meanwhile.
    if (p->saved_blocks) {
        memcpy(live.block_starts, p->block_starts, sizeof live.block_starts);
        memcpy(live.split_days, p->split_days, sizeof live.split_days);
        live.block_count = p->block_count;
        memcpy(p->block_starts, p->saved_blocks->block_starts, sizeof p->block_starts);
        memcpy(p->split_days, p->saved_blocks->split_days, sizeof p->split_days);
        p->block_count = p->saved_blocks->block_count;
        swapped = true;
    }
    write_record_head(p, 1165);
    // In an undo snapshot an unmarked page would get its head only.
    if (!undo_form() || write_mark(p)) write_tag_table(p, page_tags, page_tag_count);
    // Must be reached on every path once the swap is made. A return added between the swap and
    // this point would leave the page showing the saved division instead of the live one.
    if (swapped) {
        memcpy(p->block_starts, live.block_starts, sizeof p->block_starts);
        memcpy(p->split_days, live.split_days, sizeof p->split_days);
        p->block_count = live.block_count;
    }
}

// The current page's cursor cell and scroll position go into its own fields
// before the pages are written.
static void store_current_page_state() {
    // Without a current page there is no cursor to keep, and the other pages already hold theirs.
    if (!cpg) return;
    // A cursor that is nowhere (negative) is moved to cell 0 in the globals too, not just in the
    // file. An undo snapshot leaves it as it is, so that taking one does not move the user's
    // cursor.
    if (!undo_form()) {
        if (cursor_col < 0) cursor_col = 0;
        if (cursor_row < 0) cursor_row = 0;
    }
    // The CURS line reads these two fields, so this has to run before the page section. SCRL takes
    // scrlx and scrly as the page holds them.
    cpg->cur_col = cursor_col;
    cpg->cur_row = cursor_row;
}

// ---- Sections "service" and "clinic" ----

#define SV(kind, m) TAG_R(kind, service_rec, m)
// Services, clinics and lines are all service_rec records, so their three tables share these
// macros and most of the writer routines below.
#define SVA(kind, m, n) TAG_RA(kind, service_rec, m, n)

// The value sits in an indexed byte array of the base record, not in a named field of service_rec,
// so the tag has its own condition and writer.
static int biu_set(const void *base, const tag_row *) {
    return ((const obj_rec *)base)->kind_bytes[KB_BIU] != 0;
}
static void put_biu(const void *base, const tag_row *) {
    sch_printf("BIU =%d\n", ((const obj_rec *)base)->kind_bytes[KB_BIU]);
}
// A service with the start 28 is taken as the ordinary case and its times are left out, unless
// vons is set or, outside block schedules, nlines is negative. So start 28, vons 0 and nlines 2
// write no SHTM; nlines -1 does.
static int service_shtm_due(const void *base, const tag_row *) {
    const service_rec *s = (const service_rec *)base;
    return s->shift_start != 28 || s->vons || (!sch_info.block_sched && s->nlines < 0);
}
static void put_service_weights(const void *base, const tag_row *) {
    write_weights(((const service_rec *)base)->weights, 0);
}
static void put_line_weights(const void *base, const tag_row *) {
    write_weights(((const service_rec *)base)->weights, 100);
}
static void put_gme(const void *base, const tag_row *) {
    write_gme_lists((const service_rec *)base);
}
static void put_gmri(const void *base, const tag_row *) {
    char line[400];
    // gme_record_write builds the line in the buffer and reports whether there is one. The text
    // goes out through "%s" because a percent sign in it would otherwise be read as a format.
    if (gme_record_write(line, sizeof line, "GMRI", GME_ROTATION, (obj_rec *)base)) sch_printf("%s", line);
}
static void put_service_whrs(const void *base, const tag_row *) {
    write_work_hours((const service_rec *)base, false);
}
static void put_clinic_whrs(const void *base, const tag_row *) {
    write_work_hours((const service_rec *)base, true);
}
static void put_view_content(const void *base, const tag_row *) {
    // Passes the address of the embedded vc, since the offsets in view_content_tags count from
    // there and not from the service.
    write_view_flags(&((const service_rec *)base)->vc);
}
static void put_sreq(const void *base, const tag_row *) {
    write_staffing_req((const service_rec *)base);
}
static void put_sblk(const void *base, const tag_row *) {
    // Requirements per block apply only when the schedule is divided into blocks; in other
    // schedules, rows left in the record are not written.
    if (sch_info.block_sched) write_block_req((const service_rec *)base);
}
static void put_csua(const void *base, const tag_row *) {
    write_csua((const service_rec *)base);
}
static void put_pq(const void *base, const tag_row *) {
    write_pq((const service_rec *)base);
}
// APGS: the Content box's alpha-paging group flags up to the last one set;
// nothing when none is.
static void write_apgs(const void *base, const tag_row *) {
    const service_rec *s = (const service_rec *)base;
    // The byte size serves as the number of groups, as each flag is one byte. Flags 0 1 0 1 0 0
    // bring n down to 4, so the zeros between set flags keep their place.
    int n = (int)sizeof s->alpha_groups;
    while (n > 0 && !s->alpha_groups[n - 1]) n--;
    if (n) write_byte_list("APGS", s->alpha_groups, n);
}
static void put_targets(const void *base, const tag_row *) {
    const service_rec *s = (const service_rec *)base;
    const service_rec *snap = (const service_rec *)s->snapshot;
    // The first target decides for the whole row: while it is 0, no TARG line is written.
    if (s->targets[0]) write_record_row(s, s->targets, snap ? snap->targets : nullptr, TARGETS, "TARG", 0);
}

// The condition column often leaves out the usual value: SDOW is skipped at 127, where all seven
// weekday bits are set, and CWT at 1. Flags such as SDOH and AVCL are the reverse and are written
// only when 0. Custom rows say TW_ALWAYS because their routine decides.
static const tag_row service_tags[] = {
    {"QC  ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {SV(TK_I32, call_type)}, nullptr, nullptr},
    {"SDOW", TF_NUMS, TW_NOT, 127, 0, 1, {SV(TK_U8, weekdays)}, nullptr, nullptr},
    {"SDOH", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {SV(TK_U8, sdoh)}, nullptr, nullptr},
    {"AVCL", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {SV(TK_U8, avcl)}, nullptr, nullptr},
    {"BIU ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, biu_set, put_biu},
    {"LOK ", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, lok)}, nullptr, nullptr},
    {"NOBL", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, nobl)}, nullptr, nullptr},
    {"LINS", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I8, nlines)}, nullptr, nullptr},
    {"COND", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, cond)}, nullptr, nullptr},
    {"COTY", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, coty)}, nullptr, nullptr},
    {"CWT ", TF_NUMS, TW_NOT, 1, 0, 1, {SV(TK_F32, cwt)}, nullptr, nullptr},
    {"FNOT", TF_TEXT, TW_SET, 0, 0, 1, {SV(TK_STR, fnot)}, nullptr, nullptr},
    {"HOSP", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, site)}, nullptr, nullptr},
    {"XCFR", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, xcfr)}, nullptr, nullptr},
    {"XCCU", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, xccu)}, nullptr, nullptr},
    {"XCFA", TF_TEXT, TW_SET, 0, 0, 1, {TAG_RT(service_rec, xcfa)}, nullptr, nullptr},
    {"VHRS", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, vhrs)}, nullptr, nullptr},
    {"VONS", TF_NUMS, TW_SET, 0, 0, 2, {SV(TK_U8, vons), SV(TK_U8, onwo)}, nullptr, nullptr},
    {"WPON", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, wpon)}, nullptr, nullptr},
    {"WAGC", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, wagc)}, nullptr, nullptr},
    {"PLNK", TF_IDS, TW_ALWAYS, 0, 0, 1, {SVA(TK_I16, plnk, MAX_PLNK)}, nullptr, nullptr},
    {"PTS ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_service_weights},
    {"GMSI", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_gme},
    {"SHTM",
     TF_NUMS,
     TW_ALWAYS,
     0,
     0,
     3,
     {SV(TK_I32, shift_start), SV(TK_I32, shift_end), SV(TK_I32, shift_len)},
     service_shtm_due,
     nullptr},
    {"STBY", TF_IDS, TW_ALWAYS, 0, 0, 1, {SVA(TK_I16, standby, MAX_STANDBY)}, nullptr, nullptr},
    {"POOL", TF_IDS, TW_ALWAYS, 0, 0, 1, {SVA(TK_I16, pool, MAX_POOL)}, nullptr, nullptr},
    {"WHRS", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_service_whrs},
    {"VISR", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_view_content},
    {"XCOV", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, xcov)}, nullptr, nullptr},
    {"SREQ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_sreq},
    {"SBLK", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_sblk},
    {"CSUA", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_csua},
    {"PQ  ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_pq},
    {"APGS", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, write_apgs},
    {"GMRI", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_gmri},
    {"TARG", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_targets},
};
const tag_row *const service_tag_table = service_tags;
const int service_tag_count = sizeof service_tags / sizeof service_tags[0];

static void write_service(obj_rec *r) {
    service_rec *s = (service_rec *)r;
    write_record_head(s, 1165);
    if (undo_form() && !write_mark(s)) return;
    // Must come before the table is walked: the HOSP, GMSI and GMPE lines read the fields that the
    // compacting changes.
    if (sch_info.block_sched) compact_gme_lists(s);
    write_tag_table(s, service_tags, service_tag_count);
}

// Clinics reuse the service writers, except that put_clinic_whrs also accepts hours whose first
// value is 0.
static const tag_row clinic_tags[] = {
    {"VISR", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_view_content},
    {"POOL", TF_IDS, TW_ALWAYS, 0, 0, 1, {SVA(TK_I16, pool, MAX_POOL)}, nullptr, nullptr},
    {"WHRS", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_clinic_whrs},
    {"BIU ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, biu_set, put_biu},
    {"FNOT", TF_TEXT, TW_SET, 0, 0, 1, {SV(TK_STR, fnot)}, nullptr, nullptr},
    {"SDOW", TF_NUMS, TW_NOT, 127, 0, 1, {SV(TK_U8, weekdays)}, nullptr, nullptr},
    {"SDOH", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {SV(TK_U8, sdoh)}, nullptr, nullptr},
    {"SPGR", TF_TEXT, TW_SET, 0, 0, 1, {SV(TK_STR, spgr)}, nullptr, nullptr},
    {"NEGT", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_negt},
    {"GMSI", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_gme},
    {"SREQ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_sreq},
    {"SBLK", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_sblk},
    {"CSUA", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_csua},
};
const tag_row *const clinic_tag_table = clinic_tags;
const int clinic_tag_count = sizeof clinic_tags / sizeof clinic_tags[0];

static void write_clinic(obj_rec *r) {
    service_rec *c = (service_rec *)r;
    // The row length 0 keeps the ROW line out: clinics have no day row in the file.
    write_record_head(c, 0);
    if (undo_form() && !write_mark(c)) return;
    if (sch_info.block_sched) compact_gme_lists(c);
    write_tag_table(c, clinic_tags, clinic_tag_count);
}

// ---- Section "xln" ----

// Lines a service may own, for the kind of schedule being saved.
static int line_slots(const service_rec *s) {
    return svc_line_slots_in(s, sch_info.block_sched);
}

// Removes the ids of deleted lines (sorted) from every day-after list and
// every person's line list, in one pass over the lists.
static void drop_line_ids(const std::vector<int> &dead) {
    // Binary search needs dead in ascending order. renumber_lines sorts its list, and
    // drop_line_id_refs passes a single id, which is sorted by itself.
    auto gone = [&](int id) { return std::binary_search(dead.begin(), dead.end(), id); };
    for (obj_rec *r = line_list; r; r = r->next) {
        day_after_rec &d = ((service_rec *)r)->day_after;
        for (int16_t *list : {d.daid, d.daoi}) {
            int k = 0;
            for (int i = 0; i < DAY_AFTER_LEN - 1; i++)
                if (!list[i] || !gone(list[i])) list[k++] = list[i];
            while (k < DAY_AFTER_LEN - 1) list[k++] = 0;
        }
    }
    for (obj_rec *r = staff_list; r; r = r->next) {
        int16_t *l = ((staff_rec *)r)->lines;
        int k = 0;
        for (int i = 0; i < MAX_PREF_LINES && l[i]; i++)
            if (!gone(l[i])) l[k++] = l[i];
        while (k < MAX_PREF_LINES + 1) l[k++] = 0;
    }
}

// Removes a deleted line's id from every day-after list and person line list.
void drop_line_id_refs(int line_id) {
    drop_line_ids(std::vector<int>{line_id});
}

// Gives every line its position in its service (1, 2, ...) up to the
// service's line slots, and deletes the lines left without a position. The
// references to them go in one pass, so that a file with thousands of
// orphaned lines saves in linear time.
// The lines the last renumbering kept without a place; none while an undo
// snapshot, which writes every line, is written.
static std::unordered_set<const obj_rec *> unplaced_lines;

// positions[i] belongs to the i-th line of line_list, and 0 means no place. Lines beyond max are
// neither numbered nor deleted. It works in two passes, first numbering and then collecting, and
// only then deletes.
static void renumber_lines(int *positions, int max) {
    for (int i = 0; i < max; i++) positions[i] = 0;
    // The slots per service id (the most any service of that id has: each
    // numbers the first lines of its id up to its slots), then one pass
    // over the lines.
    std::unordered_map<int, std::pair<int, int>> slots_used;
    for (obj_rec *sv = service_list; sv; sv = sv->next) {
        // The pair holds the slots of a service id and how many of them are already used. Services
        // that share an id share one entry with the larger slot number, so their lines are not
        // numbered twice.
        auto &e = slots_used[sv->id];
        int slots = line_slots((const service_rec *)sv);
        if (slots > e.first) e.first = slots;
    }
    int i = 0;
    for (obj_rec *l = line_list; l && i < max; l = l->next, i++) {
        auto e = slots_used.find(((service_rec *)l)->parent);
        // The next free position goes to the lines in list order. If service 12 has 2 slots, three
        // lines with parent 12 get 1, 2 and 0. A line whose parent is not in the list of services
        // also stays at 0.
        if (e != slots_used.end() && e->second.second < e->second.first) positions[i] = ++e->second.second;
    }
    // A line of a combined service (the slots of an away service shown on
    // the schedule) has no place of its own: it stays for the page's rows
    // but is not written.
    std::vector<obj_rec *> doomed;
    // Lines are only collected here; deleting them during the walk would pull the next pointer
    // away from under the loop.
    i = 0;
    for (obj_rec *l = line_list; l && i < max; l = l->next, i++) {
        if (positions[i]) continue;
        if (master_service_plain((const service_rec *)l))
            unplaced_lines.insert(l);
        else
            doomed.push_back(l);
    }
    if (doomed.empty()) return;
    std::vector<int> dead;
    // The ids are copied out and sorted apart from doomed, whose pointers are still needed for the
    // deletion.
    for (obj_rec *l : doomed) dead.push_back(l->id);
    std::sort(dead.begin(), dead.end());
    // The references go while the doomed lines still exist, because this call walks line_list,
    // which contains them. Each id is then read from its line for the last time just before the
    // line is deleted.
    drop_line_ids(dead);
    for (obj_rec *l : doomed) delete_obj(OBJ_LINE, l->id);
    int k = 0;
    for (int j = 0; j < max; j++)
        if (positions[j]) positions[k++] = positions[j];
    while (k < max) positions[k++] = 0;
}

static int line_negt(const void *base, const tag_row *) {
    return ((const service_rec *)base)->negt != 0;
}
// Tests the flag itself, since the clinic table lists it without a condition; the line table has
// line_negt in front of it.
void put_negt(const void *base, const tag_row *) {
    if (((const service_rec *)base)->negt) sch_printf("NEGT=1\n");
}
static void put_line_rows(const void *base, const tag_row *) {
    const service_rec *l = (const service_rec *)base;
    const service_rec *snap = (const service_rec *)l->snapshot;
    // The scan starts at 1 because position 0 of a day array is not a day's value. An array that
    // was created but holds no time on any day writes no LATE line.
    if (l->custom_times) {
        bool any = false;
        for (int i = 1; i <= DAY_LAST_INDEX && !any; i++) any = l->custom_times[i] != 0;
        if (any) write_record_row(l, l->custom_times, snap ? snap->custom_times : nullptr, 1165, "LATE", 0);
    }
    // No test is needed here: write_record_row ignores a null array. This makes the LATE row of
    // the table the place where FMTO is written too.
    write_record_row(l, l->custom_offsets, snap ? snap->custom_offsets : nullptr, 1165, "FMTO", 0);
}
// The three extra numbers are written together or not at all. Times 28 60 32 with no break, tmns2
// -1 and tmns 0 give "SHTM=28 60 32"; with a break of 2 the line is "SHTM=28 60 32 2 -1 0".
static void put_line_shtm(const void *base, const tag_row *) {
    const service_rec *l = (const service_rec *)base;
    sch_printf("SHTM=%d %d %d", l->shift_start, l->shift_end, l->shift_len);
    // The two TMNS bytes: the first is -1 (none) on a new line.
    if (l->meal_break > 0 || l->tmns || l->tmns2 > 0)
        sch_printf(" %d %d %d", l->meal_break, l->tmns2, l->tmns);
    sch_write("\n", 1);
}
static void put_line_links(const void *base, const tag_row *) {
    write_link_lines(&((const service_rec *)base)->xwl);
}
static void put_wose(const void *base, const tag_row *) {
    const service_rec *l = (const service_rec *)base;
    // The file counts from 1 where wose2 counts from 0, so a wose2 of 0 is written as "WOSE=1".
    if (l->wose) sch_printf("WOSE=%d\n", l->wose2 + 1);
}
static void put_ctro(const void *base, const tag_row *) {
    // Derived from the name rather than from a field: a line whose name begins with "Count::" is
    // marked, so renaming the line changes what is written.
    if (strncmp(((const obj_rec *)base)->name, "Count::", 7) == 0) sch_printf("CTRO=1\n");
}
static void put_tmns(const void *base, const tag_row *) {
    const service_rec *l = (const service_rec *)base;
    // Here 0 is a value and only a negative tmns2 means none, while put_line_shtm needs a tmns2
    // above 0 to count it. Both lines put tmns2 before tmns.
    if (l->tmns2 >= 0) sch_printf("TMNS=%d %d\n", l->tmns2, l->tmns);
}
// Writes a whole group of optional rows under the one table entry FINL, in this fixed order with
// the extra arrays after FINL itself. Rows the line does not have are null and skipped.
static void put_extra_rows(const void *base, const tag_row *) {
    const service_rec *l = (const service_rec *)base;
    const service_rec *snap = (const service_rec *)l->snapshot;
    write_record_row(l, l->finl, snap ? snap->finl : nullptr, 1165, "FINL", 0);
    write_extra_arrays(l);
    write_record_row(l, l->spid, snap ? snap->spid : nullptr, 1165, "SPID", 0);
    write_record_row(l, l->sptm, snap ? snap->sptm : nullptr, 1165, "SPTM", 0);
    write_record_row(l, l->twsi, snap ? snap->twsi : nullptr, 1165, "TWSI", 0);
    write_record_row(l, l->twtm, snap ? snap->twtm : nullptr, 1165, "TWTM", 0);
}

// Day-after lists: entries whose weekday bits are 0 go; an entry whose id
// alone or bits alone is 0 is cleared.
// Each save passes over them: an entry is stored only where it changes, so
// lists already compact (nearly all) are only read.
static void compact_day_after_lists(int16_t *ids, int16_t *bits, int n) {
    // k never runs ahead of i, so no entry is overwritten before it is read. Ids 7 0 9 4 with bits
    // 1 2 0 8 become ids 7 0 4 0 and bits 1 0 8 0: the third entry has no bits and goes, the
    // second has no id and is cleared where it stands.
    int k = 0;
    for (int i = 0; i < n; i++) {
        if (!bits[i]) continue;
        int16_t id = ids[i], b = ids[i] ? bits[i] : (int16_t)0;
        if (ids[k] != id) ids[k] = id;
        if (bits[k] != b) bits[k] = b;
        k++;
    }
    for (; k < n; k++)
        if (ids[k] || bits[k]) ids[k] = bits[k] = 0;
}

static void put_day_after(const void *base, const tag_row *) {
    // The cast is needed because the lists are compacted in the live record before they are
    // written.
    service_rec *l = (service_rec *)base;
    const service_rec *snap = (const service_rec *)l->snapshot;
    day_after_rec &d = l->day_after;
    // Ids and bits must go through together, so that each id keeps its own weekday bits. The last
    // element of the arrays is not an entry and is left out of the compacting.
    compact_day_after_lists(d.daid, d.dadz, DAY_AFTER_LEN - 1);
    compact_day_after_lists(d.daoi, d.daon, DAY_AFTER_LEN - 1);
    // The two rows of a list belong together, and its first id decides for both.
    if (d.daid[0]) {
        write_record_row(l, d.daid, snap ? snap->day_after.daid : nullptr, DAY_AFTER_LEN, "DAID", 0);
        write_record_row(l, d.dadz, snap ? snap->day_after.dadz : nullptr, DAY_AFTER_LEN, "DADZ", 0);
    }
    if (d.daoi[0]) {
        write_record_row(l, d.daoi, snap ? snap->day_after.daoi : nullptr, DAY_AFTER_LEN, "DAOI", 0);
        write_record_row(l, d.daon, snap ? snap->day_after.daon : nullptr, DAY_AFTER_LEN, "DAON", 0);
    }
    if (d.dawk) sch_printf("DAWK=%d\n", d.dawk);
    if (d.addon_line[0]) {
        sch_printf("DAOR=");
        bool first = true;
        for (int i = 0; i < ADDON_RULES; i++) {
            if (!d.addon_line[i]) continue;
            sch_printf(first ? "%d %d %d %d" : " %d %d %d %d", d.addon_line[i], d.addon_rule[i], d.daor[i],
                       d.addon_flags[i]);
            first = false;
        }
        sch_write("\n", 1);
    }
}

static void write_pay_codes(const void *base, const tag_row *) {
    const service_rec *l = (const service_rec *)base;
    // A head text shorter than 10 characters does not bring the line by itself; then at least one
    // of the 16 codes must be set.
    bool any = strlen(l->pcds_head) >= 10;
    for (int i = 0; i < 16 && !any; i++) any = l->pcds[i][0] != 0;
    if (!any) return;
    sch_printf("PCDS=");
    sch_put_text(l->pcds_head);
    sch_write("|", 1);
    // All 16 codes are written, empty ones too, each closed by a bar. With the head that makes 17
    // bars of the writer's own in every PCDS line, and a code is found by its place among them.
    for (int i = 0; i < 16; i++) {
        sch_put_text(l->pcds[i]);
        sch_write("|", 1);
    }
    sch_write("\n", 1);
}

// Template lines: the rows of the template's length (TPTM, TPSP, TPST, then
// TP3I and TP3T only beside the split rows they extend, TPLT), then TPLL with
// the base day, the length and the four option bytes, and " {" and the name
// for a named template. A person's template carries its line in place of the
// length, and the length in place of the first option byte.
void write_template(const line_template_rec *t, bool named, bool personal) {
    // A length outside 1 to DAY_ARRAY_LEN writes nothing at all, which also keeps the rows below
    // from being read past their end.
    int n = t->length;
    if (n <= 0 || n > DAY_ARRAY_LEN) return;
    const struct {
        const int16_t *row;
        const char *tag;
    } rows[] = {{t->tptm, "TPTM"},
                {t->tpsp, "TPSP"},
                {t->tpst, "TPST"},
                {t->tpsp ? t->tp3i : nullptr, "TP3I"},
                {t->tpst ? t->tp3t : nullptr, "TP3T"},
                {t->tplt, "TPLT"}};
    // Only records written in full reach here: in an undo snapshot they are
    // the marked ones, and their template rows go with them.
    for (const auto &r : rows)
        if (r.row) write_day_row(r.row, n, r.tag, undo_form() ? 1 : 0);
    if (personal)
        sch_printf("TPLL=%d %d %d %d %d %d", t->base_day, t->line, t->length, t->options[1], t->options[2],
                   t->options[3]);
    else
        sch_printf("TPLL=%d %d %d %d %d %d", t->base_day, t->length, t->options[0], t->options[1],
                   t->options[2], t->options[3]);
    // The brace has no partner: the name runs from it to the end of the line.
    if (named) {
        sch_write(" {", 2);
        sch_put_text(t->name);
    }
    sch_write("\n", 1);
}

static void put_templates(const void *base, const tag_row *) {
    // Up to ten named templates come first, each only if it has a name. The line's own template
    // follows without a name, and only if it has a TPLT row; its other rows alone do not bring it.
    const service_rec *l = (const service_rec *)base;
    for (int i = 0; l->named_templates && i < 10; i++)
        if (l->named_templates[i].name[0]) write_template(&l->named_templates[i], true, false);
    if (l->tpl.tplt) write_template(&l->tpl, false, false);
}

static int onwo_due(const void *base, const tag_row *) {
    return ((const service_rec *)base)->onwo == 0;
}

// Several rows here stand for a group of tags: LATE also writes FMTO, XWEJ all the link lines,
// FINL the extra rows, DAID everything about the day after, and TPLL the template rows.
static const tag_row line_tags[] = {
    {"VISR", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_view_content},
    {"LATE", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_line_rows},
    {"QC  ", TF_NUMS, TW_ALWAYS, 0, 0, 1, {SV(TK_I32, call_type)}, nullptr, nullptr},
    {"CPAR", TF_NUMS, TW_ALWAYS, 0, 0, 1, {SV(TK_I16, parent)}, nullptr, nullptr},
    {"CUNM", TF_NUMS, TW_ALWAYS, 0, 0, 1, {SV(TK_U8, cunm)}, nullptr, nullptr},
    {"SHTM", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_line_shtm},
    {"STBY", TF_IDS, TW_ALWAYS, 0, 0, 1, {SVA(TK_I16, standby, MAX_STANDBY)}, nullptr, nullptr},
    {"POOL", TF_IDS, TW_ALWAYS, 0, 0, 1, {SVA(TK_I16, pool, MAX_POOL)}, nullptr, nullptr},
    {"WHRS", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_service_whrs},
    {"PNOT", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_day_notes},
    {"SDOW", TF_NUMS, TW_NOT, 127, 0, 1, {SV(TK_U8, weekdays)}, nullptr, nullptr},
    {"SDOH", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {SV(TK_U8, sdoh)}, nullptr, nullptr},
    {"INHC", TF_NUMS, TW_NOT, 1, 0, 1, {SV(TK_U8, inhc)}, nullptr, nullptr},
    {"CWT ", TF_NUMS, TW_NOT, 1, 0, 1, {SV(TK_F32, cwt)}, nullptr, nullptr},
    {"PLNK", TF_IDS, TW_ALWAYS, 0, 0, 1, {SVA(TK_I16, plnk, MAX_PLNK)}, nullptr, nullptr},
    {"SHPA", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, shpa)}, nullptr, nullptr},
    {"FNOT", TF_TEXT, TW_SET, 0, 0, 1, {SV(TK_STR, fnot)}, nullptr, nullptr},
    {"XCFR", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, xcfr)}, nullptr, nullptr},
    {"XCFA", TF_TEXT, TW_SET, 0, 0, 1, {TAG_RT(service_rec, xcfa)}, nullptr, nullptr},
    {"SPGR", TF_TEXT, TW_SET, 0, 0, 1, {SV(TK_STR, spgr)}, nullptr, nullptr},
    {"XWEJ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_line_links},
    {"NEGT", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, line_negt, put_negt},
    {"TRAD", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {SV(TK_U8, trad)}, nullptr, nullptr},
    {"HOLE", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {SV(TK_U8, hole)}, nullptr, nullptr},
    {"REQA", TF_NUMS, TW_IS_ZERO, 0, 0, 1, {SV(TK_U8, reqa)}, nullptr, nullptr},
    {"ONWO", TF_NUMS, TW_ALWAYS, 0, 0, 1, {SV(TK_U8, onwo)}, onwo_due, nullptr},
    {"WOPD", TF_ONE, TW_SET, 0, 0, 1, {SV(TK_U8, wopd)}, nullptr, nullptr},
    {"WOSE", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_wose},
    {"WOHD", TF_TEXT, TW_SET, 0, 0, 1, {SV(TK_STR, wohd)}, nullptr, nullptr},
    {"PUBA", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, puba)}, nullptr, nullptr},
    {"ANYA", TF_ONE, TW_SET, 0, 0, 1, {SV(TK_U8, anya)}, nullptr, nullptr},
    {"SBRU", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, sbru)}, nullptr, nullptr},
    {"CCOV", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, ccov)}, nullptr, nullptr},
    {"CVRU", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, cvru)}, nullptr, nullptr},
    {"SLRU", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, slru)}, nullptr, nullptr},
    {"OWRU", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, owru)}, nullptr, nullptr},
    {"PARU", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, paru)}, nullptr, nullptr},
    {"CIRU", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, ciru)}, nullptr, nullptr},
    {"BSO ", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I32, start_day)}, nullptr, nullptr},
    {"ESO ", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I32, end_day)}, nullptr, nullptr},
    {"NBHL", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, nbhl)}, nullptr, nullptr},
    {"LOPS", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_I16, lops)}, nullptr, nullptr},
    {"HBYD", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, hbyd)}, nullptr, nullptr},
    {"BTOE", TF_NUMS, TW_SET, 0, 0, 1, {SV(TK_U8, btoe)}, nullptr, nullptr},
    {"TMNS", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_tmns},
    {"CTRO", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_ctro},
    {"CSUA", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_csua},
    {"TPLL", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_templates},
    {"FINL", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_extra_rows},
    {"DAID", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_day_after},
    {"PTS ", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, put_line_weights},
    {"PCDS", TF_CUSTOM, TW_ALWAYS, 0, 0, 0, {}, nullptr, write_pay_codes},
};
const tag_row *const line_tag_table = line_tags;
const int line_tag_count = sizeof line_tags / sizeof line_tags[0];

// What the record head and the day-after lists read of a line, beside its
// table's fields.
static const record_span line_spans[] = {
    {0, (uint32_t)sizeof(obj_rec)},
    {(uint32_t)offsetof(service_rec, day_after), (uint32_t)sizeof(day_after_rec)},
};

static void write_line(obj_rec *r) {
    service_rec *l = (service_rec *)r;
    // Built once, by the first line written, and kept for the run. It lists which parts of a line
    // the writer reads, so it depends only on the table and the spans, not on any record.
    static record_reads lines;
    if (!lines.n)
        collect_record_reads(&lines, sizeof(service_rec), line_tags, line_tag_count, line_spans,
                             (int)(sizeof line_spans / sizeof line_spans[0]));
    // The line after the next is asked for from memory, as with persons.
    if (r->next) prefetch_record_reads(r->next->next, &lines);
    // Leaves before the head, so such a line has no trace in the file. The set holds addresses,
    // which is why it must be emptied before each new save.
    if (unplaced_lines.count(r)) return;
    // Site lines (call type 124 with the site numbering of TELC) keep no day row.
    write_record_head(l, sch_hdr.telc[0] && l->call_type == 124 ? 0 : 1165);
    if (undo_form() && !write_mark(l)) return;
    write_tag_table(l, line_tags, line_tag_count);
}

// ---- All sections in order ----

int write_page_section() {
    write_section(OBJ_PAGE, "page", page_list, write_page, false);
    return 0;
}

int write_service_section() {
    write_section(OBJ_SERVICE, "service", service_list, write_service, false);
    return 0;
}

int write_staff_section() {
    write_section(OBJ_STAFF, "staff", staff_list, write_staff, false);
    return 0;
}

int write_skill_section() {
    // Skills are all or nothing in an undo snapshot: one marked skill writes the whole list, with
    // no position lines, and no marked skill writes none.
    write_section(OBJ_SKILL, "skill", skill_list, write_skill, undo_form());
    return 0;
}

int write_clinic_section() {
    write_section(OBJ_CLINIC, "clinic", clinic_list, write_clinic, false);
    return 0;
}

int write_line_section() {
    // Reads the set of unplaced lines, so in a save it has to run after renumber_lines.
    write_section(OBJ_LINE, "xln", line_list, write_line, false);
    return 0;
}

int write_site_section() {
    write_section(OBJ_SITE, "site", site_list, write_site, false);
    return 0;
}

void write_record_sections() {
    // First of all, because the page section writes the fields filled here.
    store_current_page_state();
    // A single page opened as an extract keeps its view in its login's
    // configuration texts.
    if (!undo_form() && sch_info.page_extract) build_extract_view_configs(sch_info.page_extract);
    write_page_section();
    write_service_section();
    write_staff_section();
    write_skill_section();
    write_clinic_section();
    write_xcov_section();
    // Emptied in every form, ahead of the test below, so an undo snapshot does not skip lines on
    // account of an earlier save.
    unplaced_lines.clear();
    // Renumbering deletes lines and edits lists that refer to them. Taking an undo snapshot must
    // not change the schedule it records, so it is left out there.
    if (!undo_form()) {
        // What the line section takes from this call is the shortened line_list and the set of
        // unplaced lines. Lines past the 4096th are not examined and are written as they are.
        int positions[4096];
        renumber_lines(positions, 4096);
    }
    write_line_section();
    write_pattern_section();
    write_site_section();
}

int count_persons() {
    int n = 0;
    for (obj_rec *r = staff_list; r; r = r->next) n++;
    return n;
}

// ---- Reading an undo snapshot back ----

// Zeroes a row from position from on (position 0 of a day array is its
// owner's id and stays).
static void clear_row(int16_t *v, int from) {
    // Always clears up to DAY_ARRAY_LEN, so it must only be given arrays of that full length. A
    // null row is ignored.
    if (v) memset(v + from, 0, sizeof(int16_t) * (size_t)(DAY_ARRAY_LEN - from));
}

// Lets absent arrays stand in the lists below: null stays null and clear_row passes over it.
static int16_t *array_values(day_array_rec *a) {
    return a ? a->v : nullptr;
}

// The kinds whose day row may have to be cleared before a snapshot is read back. Clinics are
// missing because their head is written without a row.
static const int snapshot_row_kinds[] = {OBJ_PAGE, OBJ_SERVICE, OBJ_STAFF, OBJ_LINE, OBJ_PATTERN, OBJ_SITE};
// Lets clear_due_snapshot_rows stop as soon as no flagged record is left. Every place that sets or
// clears row_clear_due must keep this count in step.
static int rows_due; // records whose row_clear_due is set

// Settles one record that clear_snapshot_rows flagged. A nonzero read_whole says the row was
// replaced in full, so zeroing it would be lost work or would wipe what was read; otherwise it is
// cleared now. A second call for the same record does nothing.
void snapshot_row_due(obj_rec *r, int read_whole) {
    if (!r || !r->row_clear_due) return;
    r->row_clear_due = 0;
    rows_due--;
    if (!read_whole) clear_row(array_values(r->base_days), 1);
}

// Clears the rows of all records still flagged, so it belongs after the records have been read.
// Called earlier, it would spend the time that the flags are meant to save.
void clear_due_snapshot_rows() {
    for (int kind : snapshot_row_kinds)
        for (obj_rec *r = first_obj(kind); r && rows_due > 0; r = r->next) snapshot_row_due(r, 0);
    rows_due = 0;
}

// Prepares the schedule for reading a snapshot back. A snapshot has no line for some rows that
// were zero, such as LATE or TARG, so old values must not survive. Most rows are zeroed at once;
// base rows are only flagged, and snapshot_row_due or clear_due_snapshot_rows finishes them.
void clear_snapshot_rows() {
    rows_due = 0;
    for (int kind : snapshot_row_kinds) {
        for (obj_rec *r = first_obj(kind); r; r = r->next) {
            r->row_clear_due = 0;
            // The exception matches write_line, which writes no day row for these lines. Clearing
            // theirs would lose values that no snapshot line brings back.
            if (r->base_days &&
                (kind != OBJ_LINE || !(sch_hdr.telc[0] && ((service_rec *)r)->call_type == 124))) {
                r->row_clear_due = 1;
                rows_due++;
            }
            if (kind == OBJ_STAFF || kind == OBJ_LINE)
                for (day_array_rec *a : {r->xpay, r->pajv, r->vajv}) clear_row(array_values(a), 1);
            if (kind == OBJ_PAGE) clear_row(array_values(((page_rec *)r)->special_days), 1);
            // put_targets leaves the line out when the first target is 0, so the zeros have to be
            // made here.
            if (kind == OBJ_SERVICE) {
                service_rec *s = (service_rec *)r;
                memset(s->targets, 0, sizeof s->targets);
            }
            if (kind == OBJ_STAFF) {
                staff_rec *p = (staff_rec *)r;
                for (day_array_rec *a : {p->xc_days, p->clinic_am, p->clinic_pm, p->prior_rot,
                                         p->clinic_times[0], p->clinic_times[1], p->clinic_times[2]})
                    clear_row(array_values(a), 1);
                clear_row(array_values(p->clinic_eve), 2); // written when a value from position 2 on is set
            }
            if (kind == OBJ_LINE) {
                service_rec *l = (service_rec *)r;
                // Only custom_times keeps its position 0. The rows in the loop after it are
                // cleared from position 0 on, so nothing of them remains.
                clear_row(l->custom_times, 1);
                for (int16_t *v : {l->custom_offsets, l->finl, l->spid, l->sptm, l->twsi, l->twtm})
                    clear_row(v, 0);
                day_after_rec &d = l->day_after;
                // v is only a pointer here, so the size is taken from the array daid; the four
                // arrays have the same length.
                for (int16_t *v : {d.daid, d.dadz, d.daoi, d.daon}) memset(v, 0, sizeof d.daid);
            }
            if (kind == OBJ_SITE) memset(((site_rec *)r)->times, 0, sizeof(((site_rec *)r)->times));
        }
    }
}

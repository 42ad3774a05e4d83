// The record sections of the schedule file as the reader takes them: the
// record head (made by new_obj in an ordinary open, found by id in
// load_mode), then each line of the kind's table. Plain lines are read back
// through the writer's own rows; the lines the writer writes with a routine
// of its own have a reader rule here, beside the bounds the fields need.
//
// Index (each part begins at its banner below):
//   - Record head
//   - Lines that several sections share
//   - Section "page"
//   - Section "staff"
//   - Sections "service", "xln" and "clinic"
//   - Line templates
//   - Personal templates
//   - Cross-cover groups, patterns, sites
//   - Dispatch
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/gme_fields.h"
#include "model/id_repair.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/scramble.h"
#include "model/term.h"
#include "model/text.h"
#include "schedfile/day_codec.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "schedfile/reader_internal.h"
#include "schedfile/rule_file.h"
#include "schedfile/sections.h"
#include "schedfile/view_config.h"

unsigned char accept_zaps;

// Read limits: the most the reader takes of what a file offers; more is
// cut off or, where it can only be damage, refused.
enum {
    CONT_LINE_MAX = 600,        // one continuation line of a CFPG text
    VIEW_SIZE_MAX = 1000,       // a column width, row height or cell size in pixels
    PRINT_SCALE_MAX = 100000,   // a print scale in tenths, either sign
    BINARY_BLOCK_MAX = 1 << 20, // bytes an embedded binary block may claim (PYRO, XCBN)
    PRIOR_ROT_TEXT_MAX = 2047,  // characters kept of a prior-year rotations block
    PTGT_LIST_MAX = 160,        // page targets of one service
    SBLK_BLOCK_MAX = 325,       // the highest block number a block rule names
    PAOR_PAIRS_MAX = 189,       // slot and order pairs of one pattern
};

// Record rows name members of records that extend obj_rec; their offsets
// are well defined here (no virtual bases).
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// New records of an ordinary open are appended through these tails.
static obj_rec *tails[OBJ_KINDS];
static obj_rec **tail_ptrs[OBJ_KINDS];

static void use_tails(bool on) {
    if (!on) {
        list_tails = nullptr;
        return;
    }
    // No tail known yet: the first record appended to a list walks to its
    // end once (append_to_list), so a section walks no list it adds nothing to.
    for (int k = 0; k < OBJ_KINDS; k++) {
        tails[k] = nullptr;
        tail_ptrs[k] = obj_lists[k] ? &tails[k] : nullptr;
    }
    list_tails = tail_ptrs;
}

void begin_section(int section) {
    if (rd.section == OBJ_RULE) end_rule_record();
    drop_pending_template();
    rd.section = section;
    rd.cur = nullptr;
    rd.cur_page = nullptr;
    rd.id_offset = section == OBJ_XCOV && acad_sched ? 10000 : 0;
    rd.abbr_width = ABBR_SIZE - 1;
    use_tails(section >= 0 && !load_mode);
}

// ---- Record head ----

static void head_name(const char *tag, const char *value) {
    char name[NAME_SIZE + 40];
    rd_text(name, sizeof name, value);
    if (tag[3] == 'e') {
        read_unscramble(name);
        rd.scrambled = 1;
    }
    name[NAME_SIZE - 1] = 0;
    int kind = rd.section;
    if (kind == OBJ_RULE) end_rule_record();
    drop_pending_template();
    if (load_mode) {
        if (rd.cur) rd_text(rd.cur->name, NAME_SIZE, name);
        return;
    }
    if (!name[0]) {
        if (kind == OBJ_SKILL)
            snprintf(name, sizeof name, "Skill %d", next_obj_id[OBJ_SKILL]);
        else
            snprintf(name, sizeof name, "? ?");
    }
    if (!new_obj(kind, name)) {
        rd.cur = nullptr;
        load_problems = 1;
        return;
    }
    rd.cur = found_obj;
    if (kind == OBJ_PAGE) rd.cur_page = (page_rec *)found_obj;
}

// An undo snapshot names its records by id: the record after the current
// one, the current one, or any of the kind; a record the document lost is
// made again as a placeholder.
static obj_rec *find_for_id(int kind, int id) {
    if (rd.cur && rd.cur->next && rd.cur->next->id == id) return rd.cur->next;
    if (rd.cur && rd.cur->id == id) return rd.cur;
    obj_rec *r = find_obj(kind, id);
    if (r) return r;
    if (!new_obj(kind, "<~~~~!!!!!>")) return nullptr;
    r = found_obj;
    r->id = id;
    obj_index_rekey(kind, r);
    rd_text(r->name, NAME_SIZE, "<>");
    if (rd.cur)
        move_obj(kind, id, rd.cur->id, 1, 0);
    else if (first_obj(kind) && first_obj(kind) != r)
        move_obj(kind, id, first_obj(kind)->id, 0, 0);
    return find_obj(kind, id);
}

// Whether a record holds a template of its own (a line's current or named
// template, a person's personal template).
static bool has_templates(const obj_rec *r, int kind) {
    if (!r) return false;
    if (kind == OBJ_STAFF) {
        const staff_rec *p = (const staff_rec *)r;
        for (int i = 0; p->templates && i < MAX_PERSONAL_TEMPLATES; i++)
            if (p->templates[i].name[0]) return true;
        return false;
    }
    if (kind != OBJ_SERVICE && kind != OBJ_LINE && kind != OBJ_CLINIC) return false;
    const service_rec *s = (const service_rec *)r;
    const line_template_rec &t = s->tpl;
    if (t.tplt || t.tptm || t.tpsp || t.tpst || t.tp3i || t.tp3t) return true;
    for (int i = 0; s->named_templates && i < 10; i++)
        if (s->named_templates[i].name[0]) return true;
    return false;
}

static void head_id(const char *value) {
    int kind = rd.section;
    // Ids are held in 16-bit day values and lists: a larger one names nothing.
    int read = rd_int(value);
    read = read < -32768 ? -32768 : read > 32767 ? 32767 : read;
    int id = read + rd.id_offset;
    if (load_mode) {
        obj_rec *r = find_for_id(kind, id);
        if (!r || (r->id != id && r->id != -31999)) term_printf("PROBLEMS!\n");
        rd.cur = r;
        if (kind == OBJ_PAGE) rd.cur_page = (page_rec *)r;
        // Templates are stored outside the undo steps: a record keeps the
        // ones it has, and one without (brought back by undoing its removal)
        // takes the snapshot's.
        rd.take_templates = r && !has_templates(r, kind);
        return;
    }
    if (!rd.cur) return;
    if (kind == OBJ_LINE) {
        ((service_rec *)rd.cur)->old_id = read;
    } else {
        rd.cur->id = id;
        obj_index_rekey(kind, rd.cur);
        if (rd.cur->base_days) rd.cur->base_days->v[0] = (int16_t)id;
    }
    if (read >= 0 && read < 0x7FFFFFF && read + 1 > next_obj_id[kind]) next_obj_id[kind] = read + 1;
}

static void head_row(const char *value) {
    obj_rec *r = rd.cur;
    if (!r) return;
    if (r->row_clear_due) snapshot_row_due(r, rd_row_is_whole(value));
    rd_day_array(&r->base_days, r->id, value);
    r->days = r->base_days;
    if (rd.section == OBJ_STAFF) day_row_note(r);
}

// ---- Lines that several sections share ----

// VISR, VSET, AVSE, AVS2, AVS3 of persons, services, lines and clinics.
static int read_view_content(view_content_rec *vc, const char *tag, const char *value) {
    if (!vc) return 0;
    if (!memcmp(tag, "VISR", 4)) {
        int32_t v[VIEW_FLAGS];
        int n = parse_int_list(value, v, VIEW_FLAGS);
        for (int i = 0; i < n; i++) vc->view_flags[i] = (uint8_t)v[i];
        return 1;
    }
    static const char *const tags[4] = {"VSET", "AVSE", "AVS2", "AVS3"};
    uint8_t *dst[4] = {vc->vset, vc->avse, vc->avs2, vc->avs3};
    for (int i = 0; i < 4; i++)
        if (!memcmp(tag, tags[i], 4)) {
            rd_view_flags(dst[i], VSET_FLAGS, value);
            return 1;
        }
    return 0;
}

static int read_link_line(xwl_link_rec *x, const char *tag, const char *value) {
    if (!memcmp(tag, "XWLD", 4))
        rd_text(x->xwld, sizeof x->xwld, value);
    else if (!memcmp(tag, "XWLS", 4))
        rd_text(x->xwls, sizeof x->xwls, value);
    else if (!memcmp(tag, "XWLN", 4))
        x->xwln = rd_int(value);
    else if (!memcmp(tag, "XWLI", 4))
        x->xwli = rd_int(value);
    else if (!memcmp(tag, "XWEJ", 4))
        x->xwej = rd_int(value);
    else if (!memcmp(tag, "XWLT", 4))
        x->xwlt = (uint8_t)rd_int(value);
    else if (!memcmp(tag, "XWLB", 4))
        x->xwlb = (uint8_t)rd_int(value);
    else if (!memcmp(tag, "XWTS", 4))
        x->xwts = (uint8_t)rd_int(value);
    else if (!memcmp(tag, "XWLY", 4))
        x->xwly = value[0];
    else if (!memcmp(tag, "XWLC", 4))
        x->xwlc = (uint8_t)value[0];
    else
        return 0;
    return 1;
}

// XPAY, PAJV and VAJV of persons and lines.
static int read_extra_array(obj_rec *r, const char *tag, const char *value) {
    day_array_rec **a = !memcmp(tag, "XPAY", 4)   ? &r->xpay
                        : !memcmp(tag, "PAJV", 4) ? &r->pajv
                        : !memcmp(tag, "VAJV", 4) ? &r->vajv
                                                  : nullptr;
    if (!a) return 0;
    rd_day_array(a, r->id, value);
    return 1;
}

// Numbered texts "slot text" (or "a b \"text\"" for slot a + 4 (b - 1)).
static int read_text_entry(char **texts, int slots, const char *value, bool quoted_form) {
    int32_t v[2] = {};
    int n = parse_int_list(value, v, 2);
    if (n < 1) return -1;
    const char *quote = strchr(value, '"');
    const char *sp = strchr(value, ' ');
    int slot;
    const char *text;
    char buf[READ_LINE_MAX + 1];
    if (quoted_form && quote && n == 2 && sp && sp < quote) {
        slot = v[0] + 4 * (v[1] - 1);
        rd_text(buf, sizeof buf, quote + 1);
        int len = (int)strlen(buf);
        if (len > 0) buf[len - 1] = 0;
        text = buf;
    } else {
        slot = v[0];
        text = sp ? sp + 1 : "";
    }
    if (slot < 0 || slot >= slots) return -1;
    str_set(text, &texts[slot]);
    return slot;
}

// A CFPG value that ends with "\" goes on in the next line. Returns the
// slot it went to, -1 when none.
static int read_cfpg(char **texts, int slots, const char *value) {
    char buf[4 * READ_LINE_MAX];
    rd_text(buf, sizeof buf, value);
    char next[CONT_LINE_MAX + 2];
    for (int len = (int)strlen(buf); len > 0 && buf[len - 1] == '\\';) {
        buf[len - 1] = '\n';
        if (read_file_line(sch_fp, next, 1, CONT_LINE_MAX) == 0 && (feof(sch_fp) || ferror(sch_fp))) break;
        int add = (int)strlen(next);
        if (len + add + 1 > (int)sizeof buf) add = (int)sizeof buf - len - 1;
        memcpy(buf + len, next, add);
        len += add;
        buf[len] = 0;
    }
    return read_text_entry(texts, slots, buf, true);
}

// A title line (CTIT, ATIT, ATI2, ATI3): "row column \"text\"" into the
// tag's table at row x 6 + column; a line out of range is passed over.
static void read_title_entry(page_rec *p, const char *tag, const char *value) {
    int table = tag[1] == 'T' ? 0 : tag[3] == 'T' ? 1 : tag[3] - '1';
    int32_t v[2] = {};
    const char *quote = strchr(value, '"');
    if (parse_int_list(value, v, 2) < 2 || !quote || table < 0 || table >= TITLE_KINDS) return;
    long slot = (long)v[0] * 6 + v[1];
    if (v[0] < 0 || v[1] < 0 || v[1] > 5 || slot >= TITLE_SLOTS) return;
    char buf[READ_LINE_MAX + 1];
    rd_text(buf, sizeof buf, quote + 1);
    int len = (int)strlen(buf);
    if (len > 0) buf[len - 1] = 0;
    str_set(buf, &p->titles[table][slot]);
}

// Row sizes "CW  " and the like: values above 7 only, capped.
static void read_sizes(int32_t *dst, int n, const char *value, int cap) {
    int32_t v[16];
    int k = parse_int_list(value, v, n < 16 ? n : 16);
    for (int i = 0; i < k; i++)
        if (v[i] > 7) dst[i] = v[i] > cap ? cap : v[i];
}

// ---- Section "page" ----

static int read_page_line(page_rec *p, const char *tag, const char *value) {
    if (!memcmp(tag, "CW  ", 4))
        read_sizes(p->col_width, VIEW_SLOTS, value, VIEW_SIZE_MAX);
    else if (!memcmp(tag, "CW1 ", 4))
        read_sizes(p->name_width, VIEW_SLOTS, value, VIEW_SIZE_MAX);
    else if (!memcmp(tag, "RH1 ", 4))
        read_sizes(p->head_height, VIEW_SLOTS, value, VIEW_SIZE_MAX);
    else if (!memcmp(tag, "RH  ", 4))
        read_sizes(p->row_height, VIEW_SLOTS, value, VIEW_SIZE_MAX);
    else if (!memcmp(tag, "CSZW", 4))
        read_sizes(p->cell_w, 16, value, VIEW_SIZE_MAX);
    else if (!memcmp(tag, "CSZH", 4))
        read_sizes(p->cell_h, 16, value, VIEW_SIZE_MAX);
    else if (!memcmp(tag, "CVBW", 4))
        rd_row_into(p->block_starts, MAX_BLOCKS, value);
    else if (!memcmp(tag, "SPLT", 4))
        rd_row_into(p->split_days, MAX_BLOCKS, value);
    else if (!memcmp(tag, "SPDY", 4))
        rd_day_array(&p->special_days, p->id, value);
    else if (!memcmp(tag, "PGVW", 4)) {
        int n = rd_parse(value);
        if (n > 0) p->view_mode = (uint8_t)rd_nums[0] > 5 ? 0 : (uint8_t)rd_nums[0];
        if (n == 2) p->prev_view_mode = (uint8_t)rd_nums[1] > 5 ? 0 : (uint8_t)rd_nums[1];
    } else if (!memcmp(tag, "TSPV", 4)) {
        int n = rd_parse(value);
        int slot = n ? rd_nums[0] : -1;
        if (slot < 0 || slot > 4) return 1; // a period slot the page does not have
        for (int k = 1; k < n && k <= 5; k++) p->slot_frame[slot][k - 1] = rd_nums[k];
    } else if (!memcmp(tag, "PRSC", 4)) {
        int n = rd_parse(value);
        // Tenths; a scale beyond 10000 is no scale a printer has.
        for (int i = 0; i < n && i < 6; i++) {
            int v = rd_nums[i] < -PRINT_SCALE_MAX  ? -PRINT_SCALE_MAX
                    : rd_nums[i] > PRINT_SCALE_MAX ? PRINT_SCALE_MAX
                                                   : rd_nums[i];
            p->print_scale[i] = (float)v / 10.0f;
        }
    } else if (!memcmp(tag, "TITL", 4)) {
        char buf[READ_LINE_MAX + 1];
        rd_text(buf, sizeof buf, value[0] ? value + 1 : value);
        int len = (int)strlen(buf);
        if (len > 0) buf[len - 1] = 0;
        str_set(buf, &p->title);
    } else if (!memcmp(tag, "CTIT", 4) || !memcmp(tag, "ATIT", 4) || !memcmp(tag, "ATI2", 4) ||
               !memcmp(tag, "ATI3", 4)) {
        read_title_entry(p, tag, value);
    } else if (!memcmp(tag, "PPWV", 4) || !memcmp(tag, "PGPW", 4))
        read_text_entry(p->pw_view, PAGE_PASSWORDS, value, true);
    else if (!memcmp(tag, "PPWA", 4))
        read_text_entry(p->pw_admin, PAGE_PASSWORDS, value, true);
    else if (!memcmp(tag, "CFPG", 4)) {
        // Opened with a page login: that login's configuration at once.
        int slot = read_cfpg(p->cfpg, PAGE_PASSWORDS, value);
        if (slot >= 0 && sch_hdr.page_login == slot + 1) apply_config_text(p, p->cfpg[slot], slot);
    } else if (!memcmp(tag, "PNOT", 4))
        read_note_line(p, value);
    else if (!memcmp(tag, "SPDC", 4)) {
        int slot = rd_int(value);
        const char *tab = strchr(value, '\t');
        if (!xes_load && slot >= 0 && slot < 6 && value[0] >= '0' && value[0] <= '9')
            rd_text(sch_hdr.spdc[slot], sizeof sch_hdr.spdc[slot], tab ? tab + 1 : "");
    } else
        return rd_table_line(p, page_tag_table, page_tag_count, tag, value);
    return 1;
}

// ---- Section "staff" ----

// PYRO "slot length": the next length raw bytes are the slot's prior-year
// rotation text (kept up to its size).
static void read_prior_rot(staff_rec *s, const char *value) {
    int32_t v[2] = {};
    if (parse_int_list(value, v, 2) < 2) return;
    long n = v[1];
    if (n < 0 || n > BINARY_BLOCK_MAX) {
        load_problems = 1;
        return;
    }
    char *buf = (char *)local_alloc(PRIOR_ROT_TEXT_MAX + 1);
    long kept = 0;
    flockfile(sch_fp); // the stream locked once for the block
    for (long i = 0; i < n; i++) {
        int c = getc_unlocked(sch_fp);
        if (c == EOF) {
            load_problems = 1;
            break;
        }
        if (buf && kept < PRIOR_ROT_TEXT_MAX) buf[kept++] = (char)c;
    }
    funlockfile(sch_fp);
    if (buf) {
        buf[kept] = 0;
        if (v[0] == 0 || v[0] == 1) {
            str_set(buf, &s->prior_rot_text[v[0]]);
            s->prior_status[v[0]] = 1;
        }
        local_free(buf);
    }
}

static void read_pcon(staff_rec *s, const char *value) {
    if (load_mode) return;
    char buf[READ_LINE_MAX + 1];
    rd_text(buf, sizeof buf, value);
    if (rd.scrambled) {
        read_unscramble(buf);
        for (char *c = buf; *c; c++)
            if (*c == '|') *c = '\t';
    }
    int odd = 0, len = (int)strlen(buf);
    for (int i = 0; i + 1 < len; i++) {
        unsigned char c = (unsigned char)buf[i];
        if (c != '\t' && (c < 0x20 || c > 0x7E)) odd++;
    }
    if (odd >= 2) return; // looks like binary garbage
    for (char *f = strstr(buf, ">>f"); f; f = strstr(f + 3, ">>f")) f[2] = 'g';
    for (int i = 0; i < MAX_CONTACTS; i++)
        if (!s->contacts[i]) {
            str_set(buf, &s->contacts[i]);
            return;
        }
}

// Clears the document for a replacement. A file can ask for it only where
// a replacement is expected: an ordinary open, or a replacement download
// the web client announces with accept_zaps; never in an undo restore, a
// requests-packet merge, a section merge or another group's schedule.
static void read_zaps() {
    if (load_mode || xes_load || (merge_mode && !accept_zaps)) {
        term_printf("ZAPS ignored (mode %d %d)\n", load_mode, merge_mode);
        return;
    }
    list_tails = nullptr;
    for (int k : {OBJ_RULE, OBJ_XCOV, OBJ_PATTERN, OBJ_STAFF, OBJ_PAGE, OBJ_LINE}) free_obj_list(k);
    for (obj_rec *r = service_list; r;) {
        obj_rec *next = r->next;
        if (((service_rec *)r)->nlines >= 0) delete_obj(OBJ_SERVICE, r->id);
        r = next;
    }
    rd.zaps = 1;
    rd.cur = nullptr;
    use_tails(true);
}

static int read_personal_template_line(staff_rec *s, const char *tag, const char *value);

static int read_staff_line(staff_rec *s, const char *tag, const char *value) {
    static const struct {
        const char *tag;
        size_t at;
    } rows[] = {
        {"XCOV", offsetof(staff_rec, xc_days)},         {"HDAM", offsetof(staff_rec, clinic_am)},
        {"HDPM", offsetof(staff_rec, clinic_pm)},       {"HDEV", offsetof(staff_rec, clinic_eve)},
        {"PRRR", offsetof(staff_rec, prior_rot)},       {"CLTA", offsetof(staff_rec, clinic_times[0])},
        {"CLTP", offsetof(staff_rec, clinic_times[1])}, {"CLTE", offsetof(staff_rec, clinic_times[2])}};
    for (const auto &r : rows)
        if (!memcmp(tag, r.tag, 4)) {
            rd_day_array((day_array_rec **)((char *)s + r.at), s->id, value);
            return 1;
        }
    if (read_extra_array(s, tag, value) || read_view_content(&s->vc, tag, value) ||
        read_link_line(&s->xwl, tag, value))
        return 1;
    if (!memcmp(tag, "PTS ", 4)) {
        int n = rd_parse(value);
        for (int i = 0; i < n && i < 12; i++) s->points[i] = rd_nums[i];
    } else if (!memcmp(tag, "CLIN", 4)) {
        int n = rd_parse(value);
        for (int i = 0; i < n; i++)
            if (rd_nums[i] >= 0 && rd_nums[i] < (int)sizeof s->clinic_flags) s->clinic_flags[rd_nums[i]] = 1;
    } else if (!memcmp(tag, "SRDY", 4)) {
        int32_t v[2] = {0, -1};
        int n = parse_int_list(value, v, 2);
        read_request_lines(&s->req, n ? v[0] : 0);
        if (n > 1) s->req.selected = (int8_t)(v[1] >= -1 && v[1] < MAX_REQUESTS ? v[1] : -1);
    } else if (!memcmp(tag, "PTGT", 4)) {
        int n = rd_parse(value);
        if (n > 0) s->ptgt = rd_nums[0];
        if (n > 1 && value[0] && strchr(value, ' ')) {
            if (!s->ptgt_list) s->ptgt_list = (int32_t *)local_alloc((PTGT_LIST_MAX + 2) * sizeof(int32_t));
            if (s->ptgt_list) {
                int k = 0;
                for (int i = 1; i < n && k < PTGT_LIST_MAX; i++) s->ptgt_list[k++] = rd_nums[i];
                s->ptgt_list[k] = 0;
            }
        }
    } else if (!memcmp(tag, "PBCA", 4)) {
        s->pbca = rd_int(value) != 0;
    } else if (!memcmp(tag, "PAGR", 4)) {
        rd_text(s->pager, 62, value);
    } else if (!memcmp(tag, "TELE", 4)) {
        rd_text(s->phone, 62, value);
    } else if (!memcmp(tag, "EMAI", 4)) {
        rd_text(s->email, 82, value);
    } else if (!memcmp(tag, "NOTE", 4)) {
        char buf[221];
        rd_text(buf, sizeof buf, value);
        for (char *c = buf; *c; c++) *c = *c == 1 ? '\n' : *c == 2 ? '\r' : *c;
        str_set(buf, &s->note_text);
    } else if (!memcmp(tag, "PCON", 4)) {
        read_pcon(s, value);
    } else if (!memcmp(tag, "PNOT", 4)) {
        read_note_line(s, value);
    } else if (!memcmp(tag, "PYRO", 4)) {
        read_prior_rot(s, value);
    } else if (!memcmp(tag, "GMDE", 4)) {
        gme_record_read(GME_PERSON, s, value);
    } else if (!memcmp(tag, "ZAPS", 4)) {
        read_zaps();
    } else if (!memcmp(tag, "CIDO", 4)) {
        int v = rd_int(value);
        s->cido = v > today_jd ? v : 0;
    } else if (read_personal_template_line(s, tag, value)) {
        return 1;
    } else {
        return rd_table_line(s, staff_tag_table, staff_tag_count, tag, value);
    }
    return 1;
}

// ---- Sections "service", "xln" and "clinic" ----

static int read_service_rows(service_rec *s, const char *tag, const char *value) {
    static const struct {
        const char *tag;
        size_t at;
    } rows[] = {
        {"LATE", offsetof(service_rec, custom_times)}, {"FMTO", offsetof(service_rec, custom_offsets)},
        {"FINL", offsetof(service_rec, finl)},         {"SPID", offsetof(service_rec, spid)},
        {"SPTM", offsetof(service_rec, sptm)},         {"TWSI", offsetof(service_rec, twsi)},
        {"TWTM", offsetof(service_rec, twtm)}};
    for (const auto &r : rows)
        if (!memcmp(tag, r.tag, 4)) {
            rd_far_row((int16_t **)((char *)s + r.at), value);
            return 1;
        }
    day_after_rec &d = s->day_after;
    int16_t *after = !memcmp(tag, "DAID", 4)   ? d.daid
                     : !memcmp(tag, "DADZ", 4) ? d.dadz
                     : !memcmp(tag, "DAOI", 4) ? d.daoi
                     : !memcmp(tag, "DAON", 4) ? d.daon
                                               : nullptr;
    if (after) {
        rd_row_into(after, DAY_AFTER_LEN, value);
        return 1;
    }
    if (!memcmp(tag, "TARG", 4)) {
        rd_row_into(s->targets, TARGETS, value);
        return 1;
    }
    return 0;
}

// ---- Line templates ----

// The row of the working template a tag names, or null.
static const char *const template_row_tags[6] = {"TPLT", "TPTM", "TPSP", "TPST", "TP3I", "TP3T"};

static int16_t **template_row(line_template_rec *t, const char *tag) {
    int16_t **rows[6] = {&t->tplt, &t->tptm, &t->tpsp, &t->tpst, &t->tp3i, &t->tp3t};
    for (int i = 0; i < 6; i++)
        if (!memcmp(tag, template_row_tags[i], 4)) return rows[i];
    return nullptr;
}

// Runs at every record head: rows that were never read cost no call.
static void free_template_rows(line_template_rec *t) {
    for (int16_t **row : {&t->tplt, &t->tptm, &t->tpsp, &t->tpst, &t->tp3i, &t->tp3t})
        if (*row) {
            local_free(*row);
            *row = nullptr;
        }
}

// TPLL: base day, length and the four option bytes; " {name" moves the
// working template into the line's named template of that name, or the
// first free of its ten.
static void read_template_details(service_rec *s, const char *value) {
    line_template_rec *t = &s->tpl;
    int n = rd_parse(value);
    if (n > 0) t->base_day = rd_nums[0];
    if (n > 1) t->length = rd_nums[1] < 0 ? 0 : rd_nums[1] > DAY_ARRAY_LEN ? DAY_ARRAY_LEN : rd_nums[1];
    for (int i = 0; i < 4 && i + 2 < n; i++) t->options[i] = (uint8_t)rd_nums[i + 2];
    const char *brace = strchr(value, '{');
    if (!brace || !brace[1]) return;
    if (!s->named_templates) {
        s->named_templates = (line_template_rec *)local_alloc(10 * sizeof(line_template_rec));
        if (!s->named_templates) return;
    }
    int slot = -1;
    for (int i = 0; i < 10 && slot < 0; i++)
        if (strcmp(s->named_templates[i].name, brace + 1) == 0) slot = i;
    for (int i = 0; i < 10 && slot < 0; i++)
        if (!s->named_templates[i].name[0]) slot = i;
    if (slot < 0) slot = 9;
    line_template_rec *dst = &s->named_templates[slot];
    free_template_rows(dst);
    *dst = *t;
    rd_text(dst->name, NAME_SIZE, brace + 1);
    *t = line_template_rec{};
}

// A template row (TPLT, TPTM, ...) into t; 0 when the tag is none of them.
static int read_template_row(line_template_rec *t, const char *tag, const char *value) {
    int16_t **row = template_row(t, tag);
    if (!row) return 0;
    // Every row holds a whole day array: the template's length comes later
    // (TPLL) and may pass the values a row was written with, which then
    // read as 0 and are written back as 0.
    int n = DAY_ARRAY_LEN;
    local_free(*row);
    *row = (int16_t *)local_alloc((size_t)(n + 2) * sizeof(int16_t));
    if (*row) {
        rd_row_into(*row, n + 2, value);
    } else {
        int16_t scratch[DAY_ARRAY_LEN + 2];
        rd_row_into(scratch, DAY_ARRAY_LEN + 2, value); // stays in step with the file
        load_problems = 1;
    }
    return 1;
}

// Template lines of a snapshot read back into a record that keeps its own
// templates are passed over.
static bool skip_snapshot_templates(const char *tag) {
    if (!load_mode || rd.take_templates) return false;
    if (!memcmp(tag, "TPLL", 4)) return true;
    for (const char *t : template_row_tags)
        if (!memcmp(tag, t, 4)) return true;
    return false;
}

static int read_template_line(service_rec *s, int kind, const char *tag, const char *value) {
    if (skip_snapshot_templates(tag)) return 1;
    if (!memcmp(tag, "TPLL", 4)) {
        if (kind == OBJ_LINE) read_template_details(s, value);
        return 1;
    }
    return read_template_row(&s->tpl, tag, value);
}

// ---- Personal templates ----

// The rows of a person's template come before its TPLL line; they are
// gathered here until TPLL names the line and the template is stored.
static line_template_rec pending_personal;

void drop_pending_template() {
    free_template_rows(&pending_personal);
    pending_personal = line_template_rec{};
}

// TPLL of a person: base day, line, length, then the last three option
// bytes, " {" and the name. The gathered rows become the person's template
// for that line (replacing one the person had), or go when the person has
// no room left (100 templates).
static void read_personal_details(staff_rec *s, const char *value) {
    line_template_rec &t = pending_personal;
    int n = rd_parse(value);
    if (n > 0) t.base_day = rd_nums[0];
    if (n > 1) t.line = (int16_t)rd_nums[1];
    if (n > 2) t.length = rd_nums[2] < 0 ? 0 : rd_nums[2] > DAY_ARRAY_LEN ? DAY_ARRAY_LEN : rd_nums[2];
    t.options[0] = 0;
    for (int i = 1; i < 4 && i + 2 < n; i++) t.options[i] = (uint8_t)rd_nums[i + 2];
    const char *brace = strchr(value, '{');
    rd_text(t.name, NAME_SIZE, brace ? brace + 1 : "");
    if (!s->templates)
        s->templates = (line_template_rec *)local_alloc(MAX_PERSONAL_TEMPLATES * sizeof(line_template_rec));
    int slot = -1;
    for (int i = 0; s->templates && i < MAX_PERSONAL_TEMPLATES && slot < 0; i++)
        if (s->templates[i].name[0] && s->templates[i].line == t.line) slot = i;
    for (int i = 0; s->templates && i < MAX_PERSONAL_TEMPLATES && slot < 0; i++)
        if (!s->templates[i].name[0]) slot = i;
    if (slot < 0 || !t.name[0]) {
        drop_pending_template();
        return;
    }
    free_template_rows(&s->templates[slot]);
    s->templates[slot] = t;
    pending_personal = line_template_rec{};
}

static int read_personal_template_line(staff_rec *s, const char *tag, const char *value) {
    if (skip_snapshot_templates(tag)) return 1;
    if (!memcmp(tag, "TPLL", 4)) {
        read_personal_details(s, value);
        return 1;
    }
    return read_template_row(&pending_personal, tag, value);
}

static int read_service_line(service_rec *s, int kind, const char *tag, const char *value) {
    if (read_service_rows(s, tag, value) || read_extra_array(s, tag, value) ||
        read_view_content(&s->vc, tag, value) || read_link_line(&s->xwl, tag, value))
        return 1;
    if (!memcmp(tag, "PTS ", 4)) {
        int n = rd_parse(value);
        for (int i = 0; i < n && i < 12; i++) {
            int v = rd_nums[i];
            if (v > 10000 && v % 100) v -= v % 100;
            s->weights[i] = v;
        }
    } else if (!memcmp(tag, "WHRS", 4)) {
        // Groups of a key and four values; the field holds four groups.
        int n = rd_parse(value);
        memset(s->whrs, 0, sizeof s->whrs);
        for (int i = 0; i < n && i < MAX_WHRS * 5; i++) s->whrs[i] = (int16_t)rd_nums[i];
    } else if (!memcmp(tag, "SREQ", 4)) {
        int n = rd_parse(value);
        if (n < 4) return 1;
        staff_req_rec &q = s->req;
        int g = 0;
        for (; g < MAX_REQ_ENTRIES && 4 * g + 3 < n; g++) {
            q.req_types[g] = (int8_t)rd_nums[4 * g];
            q.req_norm[g] = (int8_t)rd_nums[4 * g + 1];
            q.req_min[g] = (int8_t)rd_nums[4 * g + 2];
            q.req_night[g] = (int8_t)rd_nums[4 * g + 3];
        }
        q.req_types[g] = 0;
    } else if (!memcmp(tag, "SBLK", 4)) {
        int n = rd_parse(value);
        int b = n ? rd_nums[0] : -1;
        if (b < 0 || b > SBLK_BLOCK_MAX) return 1;
        block_req_rows_rec *rows = edit_block_req_rows(s->req);
        if (!rows) return 1;
        int g = 0;
        for (; g < MAX_REQ_ENTRIES && 2 * g + 2 < n; g++) {
            rows->block_req_types[b][g] = (int8_t)rd_nums[1 + 2 * g];
            rows->block_req_norm[b][g] = (int8_t)rd_nums[2 + 2 * g];
        }
        rows->block_req_types[b][g] = 0;
    } else if (!memcmp(tag, "PQ  ", 4)) {
        int n = rd_parse(value);
        if (n < 2) return 1;
        memset(s->pq, 0, sizeof s->pq);
        for (int i = 0; i < 20 && 2 * i + 1 < n; i++) {
            s->pq[i][0] = (int16_t)rd_nums[2 * i];
            s->pq[i][1] = (int16_t)rd_nums[2 * i + 1];
        }
    } else if (!memcmp(tag, "CSUA", 4)) {
        int n = rd_parse(value);
        for (int i = 0; i < n && i < 6; i++) s->csua[i] = (uint8_t)rd_nums[i];
    } else if (!memcmp(tag, "CEMO", 4)) {
        str_set(value, &s->cemo);
    } else if (!memcmp(tag, "GMRI", 4) && kind == OBJ_SERVICE) {
        gme_record_read(GME_ROTATION, s, value);
    } else if (!memcmp(tag, "GMSI", 4)) {
        int n = rd_parse(value);
        memset(s->gmsi, 0, sizeof s->gmsi);
        for (int i = 0; i < n && i < MAX_GMSI; i++) s->gmsi[i] = (int16_t)rd_nums[i];
    } else if (!memcmp(tag, "GMPE", 4)) {
        int n = rd_parse(value);
        for (int i = 0; i < n && i < MAX_GMSI; i++) s->gmpe[i] = (uint8_t)rd_nums[i];
    } else if (!memcmp(tag, "BIU ", 4)) {
        s->kind_bytes[KB_BIU] = (uint8_t)rd_int(value);
    } else if (!memcmp(tag, "NEGT", 4)) {
        s->negt = (uint8_t)rd_int(value);
    } else if (!memcmp(tag, "AVCL", 4)) {
        s->avcl = 0;
    } else if (!memcmp(tag, "VONS", 4)) {
        int n = rd_parse(value);
        if (n > 0) s->vons = (uint8_t)rd_nums[0];
        if (n > 0 && rd_nums[0]) s->site = 0;
        if (n > 1) s->onwo = (uint8_t)rd_nums[1];
    } else if (!memcmp(tag, "WOSE", 4)) {
        int v = rd_int(value);
        s->wose = v != 0;
        if (v >= 2) s->wose2 = (int8_t)(v - 1);
    } else if (!memcmp(tag, "BSO ", 4)) {
        int v = rd_int(value);
        if (v > sched_first_jd) s->start_day = v;
    } else if (!memcmp(tag, "ESO ", 4)) {
        int v = rd_int(value);
        if (v && v < sched_first_jd && !(s->start_day && s->start_day >= v)) v = sched_first_jd + 20;
        s->end_day = v;
    } else if (!memcmp(tag, "SHTM", 4)) {
        int n = rd_parse(value);
        if (n > 0) s->shift_start = rd_nums[0];
        if (n > 1) s->shift_end = rd_nums[1];
        if (n > 2) s->shift_len = rd_nums[2];
        if (kind == OBJ_LINE) {
            if (n > 3) s->meal_break = rd_nums[3];
            if (n > 4) s->tmns2 = (int8_t)rd_nums[4];
            if (n > 5) s->tmns = (uint8_t)rd_nums[5];
        }
    } else if (!memcmp(tag, "TMNS", 4)) {
        int n = rd_parse(value);
        if (n > 0) s->tmns2 = (int8_t)rd_nums[0];
        if (n > 1) s->tmns = (uint8_t)rd_nums[1];
    } else if (!memcmp(tag, "DAWK", 4)) {
        s->day_after.dawk = (uint8_t)rd_int(value);
    } else if (!memcmp(tag, "DAOR", 4)) {
        int n = rd_parse(value);
        day_after_rec &d = s->day_after;
        for (int g = 0; g < ADDON_RULES && 4 * g + 3 < n; g++) {
            d.addon_line[g] = (int16_t)rd_nums[4 * g];
            d.addon_rule[g] = (int16_t)rd_nums[4 * g + 1];
            d.daor[g] = (uint8_t)rd_nums[4 * g + 2];
            d.addon_flags[g] = (uint8_t)rd_nums[4 * g + 3];
        }
    } else if (!memcmp(tag, "PCDS", 4)) {
        const char *p = value;
        for (int i = 0; i < 17; i++) {
            const char *bar = strchr(p, '|');
            int n = bar ? (int)(bar - p) : (int)strlen(p);
            char *dst = i == 0 ? s->pcds_head : s->pcds[i - 1];
            if (n > 29) n = 29;
            memcpy(dst, p, n);
            dst[n] = 0;
            if (!bar) break;
            p = bar + 1;
        }
    } else if (!memcmp(tag, "PNOT", 4)) {
        read_note_line(s, value);
    } else if (!memcmp(tag, "APGS", 4) && kind == OBJ_SERVICE) {
        int n = rd_parse(value);
        memset(s->alpha_groups, 0, sizeof s->alpha_groups);
        for (int i = 0; i < n && i < (int)sizeof s->alpha_groups; i++)
            s->alpha_groups[i] = (uint8_t)rd_nums[i];
    } else if (!memcmp(tag, "CTRO", 4)) {
        return 1; // written for the web service only
    } else if (read_template_line(s, kind, tag, value)) {
        return 1;
    } else {
        const tag_row *rows = kind == OBJ_LINE     ? line_tag_table
                              : kind == OBJ_CLINIC ? clinic_tag_table
                                                   : service_tag_table;
        int n = kind == OBJ_LINE ? line_tag_count : kind == OBJ_CLINIC ? clinic_tag_count : service_tag_count;
        return rd_table_line(s, rows, n, tag, value);
    }
    return 1;
}

// ---- Cross-cover groups, patterns, sites ----

// XCBN: the older binary form of the whole xcov section.
static void read_xcbn(const char *value) {
    long n = rd_int(value);
    if (n < 0 || n > BINARY_BLOCK_MAX) {
        load_problems = 1;
        return;
    }
    uint8_t *buf = (uint8_t *)local_alloc(n + 2);
    if (!buf) {
        load_problems = 1;
        return;
    }
    long got = (long)fread(buf, 1, n, sch_fp);
    if (got < n) load_problems = 1;
    long words = got / 2, i = 0;
    int number = 1;
    auto word = [&](long k) { return (int16_t)(buf[2 * k] | buf[2 * k + 1] << 8); };
    while (i + 1 < words && !load_mode) {
        int id = word(i), count = word(i + 1);
        i += 2;
        if (count < 0) count = 0;
        char name[16];
        snprintf(name, sizeof name, "%d", number++);
        if (new_obj(OBJ_XCOV, name)) {
            xcov_rec *x = (xcov_rec *)found_obj;
            x->id = id;
            obj_index_rekey(OBJ_XCOV, x);
            for (int m = 0; m < count && i < words; m++, i++)
                if (x->count < MAX_XCOV_MEMBERS) x->members[x->count++] = word(i);
        } else {
            i += count;
        }
    }
    local_free(buf);
}

static int read_xcov_line(xcov_rec *x, const char *tag, const char *value) {
    if (memcmp(tag, "ROTS", 4) != 0) return 0;
    int n = rd_parse(value);
    x->count = 0;
    for (int i = 0; i < n && i < MAX_XCOV_MEMBERS; i++) x->members[x->count++] = (int16_t)rd_nums[i];
    return 1;
}

static int read_pattern_line(pattern_rec *p, const char *tag, const char *value) {
    if (!memcmp(tag, "CPAT", 4)) {
        int n = rd_parse(value);
        p->length = (uint8_t)(n < PATTERN_MAX_LEN ? n : PATTERN_MAX_LEN);
        for (int i = 0; i < p->length; i++) p->slots[i] = (uint8_t)rd_nums[i];
    } else if (!memcmp(tag, "BEGD", 4)) {
        p->begin = rd_int(value);
    } else if (!memcmp(tag, "WNUM", 4)) {
        p->workers = (int8_t)rd_int(value);
    } else if (!memcmp(tag, "REPT", 4)) {
        p->repeat = (uint8_t)rd_int(value);
    } else if (!memcmp(tag, "FRST", 4)) {
        p->first = (uint8_t)rd_int(value);
    } else if (!memcmp(tag, "HTIE", 4)) {
        p->htie = (int8_t)rd_int(value);
    } else if (!memcmp(tag, "BPCD", 4)) {
        p->bpcd = (uint8_t)rd_int(value);
    } else if (!memcmp(tag, "PAOR", 4)) {
        int n = rd_parse(value);
        for (int i = 0; 2 * i + 1 < n && i < PAOR_PAIRS_MAX; i++) {
            int slot = rd_nums[2 * i];
            if (slot >= 0 && slot < PATTERN_MAX_LEN) p->order[slot] = (int16_t)rd_nums[2 * i + 1];
        }
    } else {
        return 0;
    }
    return 1;
}

static int read_site_line(site_rec *s, const char *tag, const char *value) {
    if (!memcmp(tag, "TTIM", 4))
        rd_row_into(s->times, SITE_TIMES, value);
    else if (!memcmp(tag, "PPWV", 4))
        read_text_entry(s->pw_view, SITE_SLOTS, value, true);
    else if (!memcmp(tag, "PPWA", 4))
        read_text_entry(s->pw_admin, SITE_SLOTS, value, true);
    else if (!memcmp(tag, "CFPG", 4)) {
        int slot = read_cfpg(s->cfpg, SITE_SLOTS, value);
        if (slot >= 0 && sch_hdr.page_login > 0) apply_view_config(nullptr, s, slot);
    } else
        return rd_table_line(s, site_tag_table, site_tag_count, tag, value);
    return 1;
}

// ---- Dispatch ----

int read_section_line(const char *tag, const char *value) {
    int kind = rd.section;
    if (!memcmp(tag, "NAM", 3) && (tag[3] == 'E' || tag[3] == 'e')) {
        head_name(tag, value);
        return 1;
    }
    if (!memcmp(tag, "ID  ", 4)) {
        head_id(value);
        return 1;
    }
    if (kind == OBJ_XCOV && !memcmp(tag, "XCBN", 4)) {
        read_xcbn(value);
        return 1;
    }
    if (kind == OBJ_PATTERN && !memcmp(tag, "CPID", 4)) {
        cur_pattern_id = rd_int(value);
        return 1;
    }
    obj_rec *r = rd.cur;
    if (!r) {
        // Rows of records that could not be had are read past.
        if (!memcmp(tag, "ROW ", 4)) {
            int16_t scratch[DAY_ARRAY_LEN];
            rd_row_into(scratch, DAY_ARRAY_LEN, value);
        }
        return 0;
    }
    if (!memcmp(tag, "ABBR", 4)) {
        rd_text(r->abbr, rd.abbr_width + 1 < ABBR_SIZE ? rd.abbr_width + 1 : ABBR_SIZE, value);
        return 1;
    }
    if (!memcmp(tag, "ABR2", 4)) {
        rd_text(r->abbr2, ABBR_SIZE, value);
        return 1;
    }
    if (!memcmp(tag, "TYPE", 4)) {
        r->kind_field = rd_int(value);
        return 1;
    }
    if (!memcmp(tag, "UNID", 4)) {
        // Unique ids stay far below the int32 limit, so that the next unique
        // id after the highest one read is always a number.
        int u = rd_int(value);
        r->unid = u < -1 ? -1 : u > UNID_MAX ? UNID_MAX : u;
        obj_index_rekey(rd.section, r);
        return 1;
    }
    if (!memcmp(tag, "ROW ", 4)) {
        head_row(value);
        return 1;
    }
    switch (kind) {
    case OBJ_PAGE:
        return rd.cur_page ? read_page_line(rd.cur_page, tag, value) : 0;
    case OBJ_STAFF:
        return read_staff_line((staff_rec *)r, tag, value);
    case OBJ_SERVICE:
    case OBJ_LINE:
    case OBJ_CLINIC:
        return read_service_line((service_rec *)r, kind, tag, value);
    case OBJ_SKILL:
        return rd_table_line(r, skill_tag_table, skill_tag_count, tag, value);
    case OBJ_XCOV:
        return read_xcov_line((xcov_rec *)r, tag, value);
    case OBJ_PATTERN:
        return read_pattern_line((pattern_rec *)r, tag, value);
    case OBJ_SITE:
        return read_site_line((site_rec *)r, tag, value);
    case OBJ_RULE:
        return read_rule_line((rule_rec *)r, tag, value, sch_fp);
    default:
        return 0;
    }
}

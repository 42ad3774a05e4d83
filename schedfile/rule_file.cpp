// The rule section of the schedule file: writer and reader of rule lines.
//
// Ids are checked on the way out: a condition's id that names no record of
// its kind any more is dropped (and logged), and a condition left without
// ids is dropped unless its rule type keeps empty conditions. On the way in
// the "CODA" row is decoded into the node's own room only, whatever the
// row's header claims, since files also come from other groups.
#include "schedfile/rule_file.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/memory.h"
#include "model/objects.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "model/term.h"
#include "model/text.h"
#include "schedfile/day_codec.h"
#include "schedfile/tags.h"
#include "schedfile/writer.h"

// ---- Checksum ----

static int32_t byte_sum(const void *p, int n) {
    const int8_t *b = (const int8_t *)p;
    int32_t sum = 0;
    for (int i = 0; i < n; i++) sum += b[i];
    return sum;
}

int32_t rule_checksum(const rule_rec *r) {
    if (!r) return 0;
    int32_t sum = byte_sum(&r->id, 4) + byte_sum(&r->unid, 4);
    sum += byte_sum(r->name, str_len(r->name)) + byte_sum(r->abbr, str_len(r->abbr)) +
           byte_sum(r->abbr2, str_len(r->abbr2));
    for (const cond_node *n = r->first_cond; n; n = n->next) {
        sum += byte_sum(&n->kind, COND_HEADER_INTS * 4);
        sum += byte_sum(n->ids, n->id_count * 2);
    }
    return sum;
}

// ---- Writing ----

// The object kind a condition's ids name, or -1 for choice lists.
static int cond_obj_kind(const cond_node *n) {
    switch (n->kind) {
    case CK_STAFF:
        return OBJ_STAFF;
    case CK_ROTATION:
        return OBJ_SERVICE;
    case CK_SKILL:
        return OBJ_SKILL;
    case CK_CALL:
        return OBJ_LINE;
    case CK_PATTERN:
        return OBJ_PATTERN;
    case CK_CLINIC:
        return OBJ_CLINIC;
    default:
        return -1;
    }
}

// Whether a rule keeps a condition whose ids were all deleted.
static int keeps_empty_cond(const rule_rec *r, const cond_node *n) {
    int t = r->kind_field;
    if (t == RT_REPORT || t == RT_PAGING || t == RT_RECIPIENTS) return 1;
    if (n->kind == CK_CLINIC) return 1;
    if (t == RT_STAFFBY || t == RT_CANCOVER || t == RT_SEQUENCE || t == RT_STAFFING_LEVEL) return 1;
    return (t == RT_CANCEL_CLINICS || t == RT_TARGET) && n->kind == CK_CALL;
}

// Drops ids that name no record; returns 1 when the condition is to be
// dropped (it lost its last id and its rule keeps no empty conditions).
static int prune_cond_ids(rule_rec *r, cond_node *n, int number) {
    int kind = cond_obj_kind(n);
    if (kind < 0) return 0;
    int removed = 0;
    for (int i = 0; i < n->id_count;) {
        if (find_obj(kind, n->ids[i])) {
            i++;
            continue;
        }
        term_printf("sv_logic, bad cond  %d  %2d:  %d  %2d  [nn=%2d]  (%d  %s)\n", number, i, n->kind,
                    n->ids[i], n->id_count, r->id, r->name);
        memmove(&n->ids[i], &n->ids[i + 1], sizeof(int16_t) * (size_t)(n->id_count - i - 1));
        n->id_count--;
        removed++;
    }
    if (!removed || n->id_count > 0 || keeps_empty_cond(r, n)) return 0;
    term_printf("bct, nn:  %d  %d  (%d)\n", number, n->id_count, r->id);
    return 1;
}

// Sorts the rule list by name, keeping the order of equal names.
static void sort_rules_by_name() {
    std::vector<obj_rec *> rules;
    for (obj_rec *o = rule_list; o; o = o->next) rules.push_back(o);
    for (size_t i = 1; i < rules.size(); i++)
        for (size_t j = i; j > 0 && str_less(rules[j]->name, rules[j - 1]->name); j--)
            std::swap(rules[j], rules[j - 1]);
    obj_rec **link = &rule_list;
    for (obj_rec *o : rules) {
        *link = o;
        link = &o->next;
    }
    *link = nullptr;
}

static int cond_position(const rule_rec *r, const cond_node *c) {
    int i = 0;
    for (const cond_node *n = r->first_cond; n; n = n->next, i++)
        if (n == c) return i;
    return -1;
}

static void write_rule_head(const rule_rec *r) {
    sch_printf("\n");
    write_text_line("NAME", r->name);
    if (r->abbr[0]) write_text_line("ABBR", r->abbr);
    if (r->abbr2[0]) write_text_line("ABR2", r->abbr2);
    sch_printf("TYPE=%d\nUNID=%d\nID  =%d\n", r->kind_field, r->unid, r->id);
}

// Writes a condition's ids as a CODA row. The plain form of the row codec
// keeps no value at position 0 (in day arrays it is the owner's id), but
// here position 0 is the first id: a list such as 1 2 3 4 would come back
// as 0 2 3 4. Such lists go out in the raw 16-bit form, which every reader
// of day rows decodes whole.
static void write_id_row(const cond_node *n) {
    row_code_rec hdr;
    uint8_t code[ROW_CODE_MAX];
    encode_day_row(n->ids, n->id_count, &hdr, code, nullptr);
    if (hdr.width != 0 || n->ids[0] == 0) {
        write_day_row(n->ids, n->id_count, "CODA", 0);
        return;
    }
    int len = n->id_count;
    sch_printf("CODA=%d %d %d <\n", n->id_count + 2, len, 2);
    for (int i = 0; i < len; i++) {
        uint8_t le[2] = {(uint8_t)(n->ids[i] & 0xFF), (uint8_t)((uint16_t)n->ids[i] >> 8)};
        sch_write(le, 2);
    }
    sch_write(">\n", 2);
}

static void write_rule(rule_rec *r) {
    write_rule_head(r);
    if (r == cur_rule)
        sch_printf("RCST=%d %d %d %d\n\n", r->selected_cond, writer_sel_kind, writer_sel_chosen,
                   writer_rule_pos);
    else
        sch_printf("RCST=%d\n", r->selected_cond);
    if (r->publish) sch_printf("PRVR=%d\n", r->publish);

    int number = 0, last_nop = 0;
    for (cond_node **link = &r->first_cond; *link;) {
        cond_node *n = *link;
        number++;
        if (prune_cond_ids(r, n, number)) {
            *link = n->next;
            if (cur_cond == n) cur_cond = nullptr;
            if (r->last_cond == n) r->last_cond = nullptr;
            n->next = nullptr;
            free_cond_chain(n);
            continue;
        }
        link = &n->next;
        if (n->kind == OP_NOP && last_nop) continue;
        last_nop = n->kind == OP_NOP;
        if (n->kind > OP_NOP) n->chosen_kind = n->kind;
        sch_printf("RCON=%d %d %d %d %d %d %d %d \n", n->kind, n->chosen_kind, n->listed, n->weekday,
                   n->id_count, n->capacity, n->day_span, n->offset);
        if (n->note[0]) write_text_line("RUHD", n->note);
        if (n->id_count > 0) write_id_row(n);
    }
    if (r->kind_field == RT_COVERAGE && str_find_nocase(r->name, "Off pager") >= 0)
        sch_printf("ROFP=%d\n", r->id);
    r->checksum = rule_checksum(r);
}

int sv_logic(FILE *fp) {
    if (!rule_list) return 0;
    FILE *saved_fp = sch_fp, *saved_row = row_ctx.fp;
    if (fp) sch_fp = fp;
    if (!row_ctx.fp) row_ctx.fp = sch_fp;
    if (cur_rule) cur_rule->selected_cond = cond_position(cur_rule, cur_cond);
    sort_rules_by_name();
    for (obj_rec *o = rule_list; o; o = o->next) {
        rule_rec *r = (rule_rec *)o;
        if (!rule_has_real_cond(r)) continue;
        if (sch_info.form == SCH_CHANGES && rule_checksum(r) == r->checksum) continue;
        write_rule(r);
    }
    sch_fp = saved_fp;
    row_ctx.fp = saved_row;
    return 0;
}

// ---- Reading ----

static cond_node *reading_cond; // the condition the next CODA and RUHD lines belong to

void end_rule_record() {
    reading_cond = nullptr;
}

void set_rule_cursor(const int32_t *values) {
    writer_sel_kind = values[0];
    writer_sel_chosen = values[1];
    writer_rule_pos = values[2];
}

// Reads up to max integers from a value; returns how many.
static int read_ints(const char *value, int32_t *out, int max) {
    int n = 0;
    const char *p = value;
    while (n < max) {
        char *end;
        long v = strtol(p, &end, 10);
        if (end == p) break;
        out[n++] = (int32_t)v;
        p = end;
    }
    return n;
}

// Decodes a CODA row into the condition's own room (or, for a skipped
// condition, into scratch so that the stream stays in step).
static void read_coda(const char *value, FILE *fp) {
    int32_t h[5] = {0, 0, 0, 0, 0};
    read_ints(value, h, 5);
    row_code_rec hdr{h[0], h[1], h[2], h[3], h[4]};
    cond_node *n = reading_cond;
    if (!n) {
        std::vector<int16_t> scratch(ROW_MAX_COUNT + 4);
        int16_t *holder = scratch.data();
        decode_day_row(&holder, &hdr, 0, nullptr, (int)scratch.size(), fp);
        return;
    }
    int16_t *holder = n->ids;
    decode_day_row(&holder, &hdr, 0, nullptr, n->capacity, fp);
    int ids = hdr.count - 2;
    if (ids < n->id_count) n->id_count = ids > 0 ? ids : 0;
    if (n->id_count > n->capacity) n->id_count = n->capacity;
    if (n->kind == CK_OFF)
        for (int i = 0; i < n->id_count; i++)
            if (n->ids[i] == 255) n->ids[i] = -1;
}

int read_rule_line(rule_rec *r, const char *tag, const char *value, FILE *fp) {
    if (!r || !tag || !value) return 0;
    if (!strncmp(tag, "RCST", 4)) {
        int32_t v[4] = {0, 0, 0, 0};
        int n = read_ints(value, v, 4);
        if (n >= 1) r->selected_cond = v[0];
        if (n >= 4) set_rule_cursor(v + 1);
    } else if (!strncmp(tag, "RCON", 4)) {
        int32_t v[COND_HEADER_INTS] = {};
        read_ints(value, v, COND_HEADER_INTS);
        reading_cond = add_cond(r, v, 99);
    } else if (!strncmp(tag, "CODA", 4)) {
        read_coda(value, fp);
    } else if (!strncmp(tag, "RUHD", 4)) {
        if (reading_cond) str_copy_n(value, reading_cond->note, COND_NOTE_SIZE - 1);
    } else if (!strncmp(tag, "PRVR", 4)) {
        r->publish = (uint8_t)atoi(value);
    } else if (strncmp(tag, "ROFP", 4)) {
        return 0;
    }
    return 1;
}

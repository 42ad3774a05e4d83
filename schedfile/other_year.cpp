// Another academic year beside the open one (see other_year.h): the
// year-file table, reading and matching another year, the two-year merge,
// the working copies and the quick file comparison.
//
// The one idea: the open year's settings live in globals that every read
// of a schedule file overwrites. So the open year is first written to its
// working copy, the other file is read with the live lists swapped out,
// and the open year's header and data part are read back from that copy
// (a header-only read) with the lists swapped out again.
//
// Index (each part begins at its banner below):
//   - The year-file table
//   - The two sets of lists and the links between the years' records
//   - Matching
//   - Reading, holding and dropping the other year
//   - The two-year merge
//   - Switching the open document to another year
//   - The quick comparison
//   - The close question's years
#include "schedfile/other_year.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/day_slots.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/recent.h"
#include "model/scramble.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "schedfile/open.h"
#include "schedfile/reader.h"
#include "schedfile/reader_internal.h"
#include "schedfile/rule_hooks.h"
#include "schedfile/save.h"
#include "schedfile/scrambler.h"
#include "schedfile/tags.h"
#include "schedfile/title.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"

// A person's availability is the rules' answer (schedfile/rule_hooks.h).
static int staff_avail(staff_rec *s, int index, service_rec *line) {
    return file_rule_hooks.staff_avail ? file_rule_hooks.staff_avail(s, index, line) : 0;
}

unsigned char n_yrfiles = 1;
char *yrfile_name[YEAR_FILES_MAX + 1];
int yrfile_year[YEAR_FILES_MAX + 1];
uint8_t yrfile_checked_out[YEAR_FILES_MAX + 1];
char *yrfile_chko[YEAR_FILES_MAX + 1];
uint8_t yrfile_changed[YEAR_FILES_MAX + 1];

unsigned char other_loaded;
char *other_year_file;
int other_year;
int other_changes;
int year_match_pct;
unsigned char year_distance;
unsigned char nyr;
int other_jan1_index;
int seam_index;
int later_start;
int merge_shift;
unsigned char year_edge_probe;
int setup_year;

// ---------------------------------------------------------------------------
// The year-file table
// ---------------------------------------------------------------------------

int find_year_file(int year) {
    for (int i = 1; i < n_yrfiles; i++)
        if (yrfile_year[i] == year) return i;
    return 0;
}

int year_file_flag(int year) {
    int i = find_year_file(year);
    return i ? yrfile_checked_out[i] : 0;
}

int add_year_file(int year, const char *path, const char *chko, int mark) {
    int i = find_year_file(year);
    if (!i) {
        if (n_yrfiles > YEAR_FILES_MAX) {
            term_printf("add_year_file: no room for %d\n", year);
            return 0;
        }
        i = n_yrfiles++;
        str_set(path, &yrfile_name[i]);
        str_set(chko, &yrfile_chko[i]);
        yrfile_checked_out[i] = chko && chko[0] ? 1 : 0;
        yrfile_year[i] = year;
        yrfile_changed[i] = 0;
    } else if (path && path[0] && !yrfile_name[i]) {
        str_set(path, &yrfile_name[i]);
    }
    yrfile_changed[i] |= (uint8_t)mark;
    return 1;
}

void clear_year_files(int all) {
    for (int i = 1; i <= YEAR_FILES_MAX; i++) {
        str_free(&yrfile_chko[i]);
        yrfile_checked_out[i] = 0;
        yrfile_changed[i] = 0;
        if (all) {
            str_free(&yrfile_name[i]);
            yrfile_year[i] = 0;
        }
    }
    if (all) n_yrfiles = 1;
}

const char *year_working_copy(int year) {
    unsigned char keep = backup_save;
    backup_save = 1; // the plain copy name, never a timed backup's
    const char *p = year_file_flag(year) ? checkout_file_name(year) : autobackup_file_name(year);
    backup_save = keep;
    return p;
}

// ---------------------------------------------------------------------------
// The two sets of lists and the links between the years' records
// ---------------------------------------------------------------------------

// What a record carries for the other year while it is held; not written
// to any file.
struct year_link {
    obj_rec *match = nullptr;
    uint8_t score = 0;
    day_array_rec *own_days = nullptr; // the record's own array while a merged one is in place
    int16_t *own_custom_times = nullptr;
    int16_t *own_spid = nullptr, *own_sptm = nullptr;
    uint8_t merged = 0;
    uint8_t custom_merged = 0, split_merged = 0;
    uint8_t raw_merge = 0; // the other half holds the other year's own values
};

static std::unordered_map<const obj_rec *, year_link> links;
static obj_rec *other_heads[OBJ_KINDS];
static obj_rec *open_heads[OBJ_KINDS];
static obj_rec *year_placeholder;
static char *other_read_path; // the file actually read (a working copy may stand for its year's file)
static int other_first_jd;    // the other year's first day
static int open_year_kept;    // the open year while the other is held
static int32_t other_next_ids[OBJ_KINDS];
static unsigned char other_acad; // the other year is a block schedule

obj_rec *year_match(const obj_rec *r) {
    auto it = r ? links.find(r) : links.end();
    return it == links.end() ? nullptr : it->second.match;
}

obj_rec *other_year_list(int kind) {
    return other_loaded && kind >= 0 && kind < OBJ_KINDS ? other_heads[kind] : nullptr;
}

int year_match_score(const obj_rec *r) {
    auto it = r ? links.find(r) : links.end();
    return it == links.end() ? 0 : it->second.score;
}

void swap_obj_lists(obj_rec **save, obj_rec *const *restore) {
    for (int k = 0; k < OBJ_KINDS; k++) {
        obj_rec **head = obj_lists[k];
        if (!head) continue;
        if (save) save[k] = *head;
        *head = restore ? restore[k] : nullptr;
    }
}

// Everything of the open document that a read would free or a header-only
// read would reset, kept around a read with the lists swapped out.
struct open_state {
    obj_rec *heads[OBJ_KINDS];
    obj_rec *held, *ost;
    int32_t next_ids[OBJ_KINDS];
    int32_t nuid;
    page_rec *page;
    unsigned char changes;
};

static void set_aside(open_state *s) {
    swap_obj_lists(s->heads, nullptr);
    s->held = held_list;
    s->ost = ost_list;
    held_list = ost_list = nullptr;
    memcpy(s->next_ids, next_obj_id, sizeof s->next_ids);
    s->nuid = nuid;
    s->page = cpg;
    s->changes = change_count;
}

static void put_back(const open_state *s) {
    swap_obj_lists(nullptr, s->heads);
    held_list = s->held;
    ost_list = s->ost;
    memcpy(next_obj_id, s->next_ids, sizeof s->next_ids);
    nuid = s->nuid;
    change_count = s->changes;
    cpg = nullptr;
    if (s->page) goto_page(s->page, 0);
}

// Reads a file through the reader; with header set only its header and
// data part. 1 when it could be opened.
static int read_year_file(const char *path, int header) {
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f) return 0;
    FILE *keep = sch_fp;
    sch_fp = f;
    hdr_only_load = (unsigned char)header;
    // The open year's undo and redo steps stay its own: the reader starts
    // a document afresh and would drop them for another year's file.
    unsigned char undo_was = undo_top, redo_was = redo_top, enabled_was = undo_enabled;
    undo_top = redo_top = 0;
    undo_enabled = 0;
    load_schedule();
    undo_top = undo_was;
    redo_top = redo_was;
    undo_enabled = enabled_was;
    hdr_only_load = 0;
    sch_fp = keep;
    fclose(f);
    return 1;
}

// Writes the open year to its working copy, from which its settings are
// read back after another year was read. 1 when written.
static int keep_open_year() {
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s", year_working_copy(sched_year));
    unsigned char keep = backup_save;
    backup_save = 1;
    int ok = save_schedule(0, path);
    backup_save = keep;
    if (!ok) term_printf("keep_open_year: could not write %s\n", path);
    return ok;
}

// Reads the open year's settings back from its working copy, its lists
// kept aside meanwhile.
static void restore_open_settings(int year) {
    open_state s;
    set_aside(&s);
    int keep_expect = expect_year;
    expect_year = 0;
    read_year_file(year_working_copy(year), 1);
    expect_year = keep_expect;
    put_back(&s);
}

// ---------------------------------------------------------------------------
// Matching
// ---------------------------------------------------------------------------

int match_score(const obj_rec *a, const obj_rec *b) {
    if (!a || !b) return 0;
    return (a->unid == b->unid) + (strcmp(a->name, b->name) == 0) + (a->id == b->id);
}

static void lower_copy(const char *s, char *out, int size) {
    int i = 0;
    for (; s[i] && i < size - 1; i++) out[i] = (s[i] >= 'A' && s[i] <= 'Z') ? (char)(s[i] + 32) : s[i];
    out[i] = 0;
}

int loose_year_match(int kind, const obj_rec *record, int id) {
    obj_rec *q = find_obj(kind, record->id);
    obj_rec *r = record->unid ? find_obj_uid(kind, record->unid) : nullptr;
    if ((!q || q != r) && id) q = r = find_obj(kind, id);
    if (!q || r != q) return 0;
    char a[NAME_SIZE], b[NAME_SIZE];
    lower_copy(q->name, a, sizeof a);
    lower_copy(record->name, b, sizeof b);
    int la = (int)strlen(a), lb = (int)strlen(b);
    int hits = 0;
    for (int i = 0; i < la; i++)
        if (strchr(b, a[i])) hits++;
    bool match = la > 0 && (double)hits / la > 0.7;
    if (!match && kind == OBJ_LINE && ((const service_rec *)q)->cond && ((const service_rec *)record)->cond) {
        const char *shorter = la <= lb ? a : b, *longer = la <= lb ? b : a;
        int ls = (int)strlen(shorter), ll = (int)strlen(longer);
        match = ls > 0 && strncmp(longer, shorter, ls) == 0 && ll - ls <= 3 && ll > ls &&
                longer[ll - 1] >= '0' && longer[ll - 1] <= '9' && longer[ls] == ' ';
    }
    if (!match) return 0;
    found_obj = q;
    return 1;
}

// The kinds compared and the points per record.
static const int call_kinds[] = {OBJ_STAFF,   OBJ_SERVICE, OBJ_SKILL, OBJ_LINE,
                                 OBJ_PATTERN, OBJ_CLINIC,  OBJ_SITE};
static const int block_kinds[] = {OBJ_PAGE, OBJ_STAFF, OBJ_SKILL};

static int builtin_threshold() {
    if (!acad_sched) return 45;
    return year_distance == 2 ? 10 : 20;
}

// The other year's records of one kind by the texts a typed lookup
// compares (find_staff_by_text_loose with both match switches off): the
// exact name, the name ignoring case (kinds with that pass), and for staff
// the name without blanks, lower-cased; each keeps the first record in list
// order. Built once per kind, so that matching a year is one pass and not a
// walk of the other list for every record.
struct year_names {
    std::unordered_map<std::string, obj_rec *> exact, nocase, squeezed;
};

static std::string lower_key(const char *s) {
    std::string k;
    for (; *s; s++) k += char_lower(*s);
    return k;
}

static bool has_nocase_pass(int kind) {
    return kind == OBJ_PAGE || kind == OBJ_STAFF || kind == OBJ_SERVICE || kind == OBJ_LINE ||
           kind == OBJ_CLINIC;
}

static void index_year_names(year_names *t, int kind) {
    char sq[NAME_SIZE];
    for (obj_rec *r = *obj_lists[kind]; r; r = r->next) {
        if (!r->name[0]) continue;
        t->exact.try_emplace(r->name, r);
        if (has_nocase_pass(kind)) t->nocase.try_emplace(lower_key(r->name), r);
        if (kind == OBJ_STAFF) {
            squeeze_lower(r->name, sq);
            t->squeezed.try_emplace(sq, r);
        }
    }
}

// The id find_staff_by_text_loose would give for the text.
static int year_name_id(const year_names *t, int kind, const char *text) {
    if (!text || !*text) return 0;
    if (!text_match_switches_off()) return find_staff_by_text_loose(kind, text);
    auto e = t->exact.find(text);
    if (e != t->exact.end() && e->second->id) return e->second->id;
    if (has_nocase_pass(kind)) {
        auto n = t->nocase.find(lower_key(text));
        if (n != t->nocase.end()) return n->second->id;
    }
    if (kind != OBJ_STAFF) return 0;
    char sq[NAME_SIZE];
    squeeze_lower(text, sq);
    auto s = t->squeezed.find(sq);
    return s != t->squeezed.end() ? s->second->id : 0;
}

int match_other_year() {
    const int *kinds = acad_sched ? block_kinds : call_kinds;
    int nk = acad_sched ? 3 : 7, per = acad_sched ? 2 : 3;
    long score = 0, possible = 0;
    for (int ki = 0; ki < nk; ki++) {
        int kind = kinds[ki];
        std::vector<obj_rec *> taken;
        // The other year's lists stay in place while the open year's
        // records are looked up in them.
        swap_obj_lists(open_heads, other_heads);
        year_names names;
        index_year_names(&names, kind);
        for (obj_rec *r = open_heads[kind]; r; r = r->next) {
            possible += per;
            obj_rec *m = nullptr;
            int fid = year_name_id(&names, kind, r->name);
            obj_rec *f = fid ? find_obj(kind, fid) : nullptr;
            if (f && f->mark) f = nullptr; // a line already matched
            if (f && match_score(f, r) > 0)
                m = f;
            else if (loose_year_match(kind, r, f ? f->id : 0) && !found_obj->mark)
                m = found_obj;
            int s = match_score(r, m);
            score += s;
            if (kind == OBJ_STAFF || kind == OBJ_SERVICE || kind == OBJ_LINE) {
                links[r].match = m;
                links[r].score = (uint8_t)s;
                if (m) {
                    links[m].match = r;
                    links[m].score = (uint8_t)s;
                }
            }
            if (m && kind == OBJ_LINE) {
                m->mark = 1;
                taken.push_back(m);
            }
        }
        swap_obj_lists(other_heads, open_heads);
        for (obj_rec *m : taken) m->mark = 0;
    }
    if (!possible) return 0;
    year_match_pct = (int)(100 * score / possible);
    return year_match_pct >= builtin_threshold();
}

// ---------------------------------------------------------------------------
// Reading, holding and dropping the other year
// ---------------------------------------------------------------------------

// The path is one of the open schedule's working copies or backups.
static int is_working_copy(const char *path) {
    for (int i = 1; i < n_yrfiles; i++)
        if (strcmp(path, year_working_copy(yrfile_year[i])) == 0) return 1;
    return strcmp(path, year_working_copy(sched_year)) == 0;
}

static int file_exists(const char *path) {
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (f) fclose(f);
    return f != nullptr;
}

int load_other_year(const char *path) {
    if (other_loaded || !path || !path[0]) return 0;
    char file[PATH_SIZE];
    snprintf(file, sizeof file, "%s", path);
    // A listed year changed in this run has its latest state in its
    // working copy; an older copy from another run is not used.
    if (!is_working_copy(path))
        for (int i = 1; i < n_yrfiles; i++)
            if (yrfile_name[i] && yrfile_changed[i] && strcmp(yrfile_name[i], path) == 0) {
                const char *wc = year_working_copy(yrfile_year[i]);
                if (file_exists(wc)) snprintf(file, sizeof file, "%s", wc);
            }
    if (!file_exists(file)) return 0;
    // The open year's settings come back from its working copy: without it
    // nothing is read.
    if (!keep_open_year()) return 0;
    open_year_kept = sched_year;

    open_state s;
    set_aside(&s);
    refresh_hold++;
    read_year_file(file, 0);
    other_first_jd = sched_first_jd;
    other_acad = acad_sched;
    int read_year = sched_year;
    other_jan1_index = day_number(1, acad_sched ? acad_start_month : 1, sched_year) - sched_first_jd + 1;
    memcpy(other_next_ids, next_obj_id, sizeof other_next_ids);
    swap_obj_lists(other_heads, nullptr);
    put_back(&s);
    memcpy(open_heads, s.heads, sizeof open_heads);
    restore_open_settings(open_year_kept);
    refresh_hold--;
    other_loaded = 1;
    other_year = read_year;
    str_set(file, &other_read_path);
    term_printf("load_other_year: %s (%d)\n", file, read_year);
    return 1;
}

// Frees the other set of lists.
static void free_other_lists() {
    open_state s;
    set_aside(&s);
    swap_obj_lists(nullptr, other_heads);
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k]) free_obj_list(k);
    memset(other_heads, 0, sizeof other_heads);
    put_back(&s);
}

int try_other_year_file(const char *path, obj_rec *record, int kind, int year, int keep) {
    (void)record;
    (void)kind;
    if (!path || !path[0]) return 0;
    int open_year = sched_year;
    unsigned char open_acad = acad_sched;
    if (!load_other_year(path)) return 0;
    // The other year must be the year asked for (a negative year: any but
    // the open one) and of the same kind.
    bool right_year = year > 0 ? other_year == year : other_year != -year;
    if (!right_year || other_acad != open_acad || other_year == open_year) {
        unload_other_year(0);
        return 0;
    }
    later_start = other_jan1_index;
    if (!match_other_year()) {
        unload_other_year(0);
        return 0;
    }
    if (!keep) unload_other_year(0);
    return 1;
}

int open_other_year(int year, obj_rec *record, int kind, int keep, const char *path, int count) {
    char kept_first[RECENT_PATH];
    snprintf(kept_first, sizeof kept_first, "%s", recent_fns[0]);
    int from = 1;
    if (path && path[0]) {
        snprintf(recent_fns[0], sizeof recent_fns[0], "%s", path);
        from = 0;
    }
    char found[PATH_SIZE] = "";
    for (int slot = from; slot < count && slot < MAX_RECENT && !found[0]; slot++) {
        if (!recent_fns[slot][0]) continue;
        if (try_other_year_file(recent_fns[slot], record, kind, year, keep))
            snprintf(found, sizeof found, "%s", recent_fns[slot]);
        if (!found[0] && slot == 2)
            for (int y = 0; y < 2 && !found[0]; y++)
                if (sch_hdr.year_link_year[y] == year && sch_hdr.year_link_file[y][0] &&
                    try_other_year_file(sch_hdr.year_link_file[y], record, kind, year, keep)) {
                    term_printf("Op oth yr from YLNK! ----------------\n");
                    snprintf(found, sizeof found, "%.*s", (int)sizeof found - 1, sch_hdr.year_link_file[y]);
                }
    }
    snprintf(recent_fns[0], sizeof recent_fns[0], "%s", kept_first);
    if (!found[0]) return 0;
    str_set(found, &other_year_file);
    if (year > 0) {
        other_year = year;
        if (strcmp(found, recent_fns[0]) != 0 && recent_fns[0][0]) {
            char first[RECENT_PATH];
            snprintf(first, sizeof first, "%s", recent_fns[0]);
            add_recent_file(found);
            add_recent_file(first);
        }
    }
    return keep ? (year_match_pct >= builtin_threshold()) : 12;
}

int save_other_year(const char *path) {
    (void)path;
    if (!other_loaded) return 0;
    int open_year = sched_year;
    unsigned char keep_changes = change_count;
    if (!keep_open_year()) return 0;
    char target[PATH_SIZE];
    snprintf(target, sizeof target, "%s", year_working_copy(other_year));

    // The other year's settings in place, its held lists live.
    open_state s;
    set_aside(&s);
    read_year_file(other_read_path, 1);
    swap_obj_lists(nullptr, other_heads);
    memcpy(next_obj_id, other_next_ids, sizeof other_next_ids);
    unsigned char keep = backup_save;
    backup_save = 1;
    int ok = save_schedule(0, target);
    backup_save = keep;
    swap_obj_lists(other_heads, nullptr);
    put_back(&s);
    restore_open_settings(open_year);
    change_count = keep_changes;
    term_printf("save_other_year: %s %s\n", target, ok ? "written" : "NOT written");
    return ok;
}

int unload_other_year(int flags) {
    if (!other_loaded) return 0;
    if ((flags & 2) && sched_year != open_year_kept) {
        load_mode++;
        year_setup(open_year_kept);
        load_mode--;
    }
    if ((flags & 1) && other_changes) {
        if (add_year_file(other_year, other_year_file, nullptr, 1) && save_other_year(other_year_file))
            other_changes = 0;
        else
            // Nowhere to keep the changes: say so rather than drop them unseen.
            msg_box_flags("The changes to the other year could not be saved.", MBF_ICONWARNING);
    }
    free_other_lists();
    links.clear();
    if (sched_year != open_year_kept) {
        load_mode++;
        year_setup(open_year_kept);
        load_mode--;
    }
    other_loaded = 0;
    return 0;
}

static bool runs_past_end(int last) {
    return last >= 1165 || (setup_year > sched_year && last > day_offset(day_number(31, 12, sched_year)) + 3);
}

int range_past_year(int first, int last) {
    if (runs_past_end(last)) return 1;
    return first < 1 ? -1 : 0;
}

int load_year_for_range(int *first, int *last) {
    bool past_end = runs_past_end(*last);
    bool before = *first < 1;
    if (past_end && before) *first = 1;
    if (!past_end && !before) return 0;
    int year = sched_year + (past_end ? 1 : -1);
    nyr = past_end ? 1 : 0;
    year_distance = 1;
    int listed = find_year_file(year);
    int r = 0;
    if (listed && yrfile_name[listed])
        r = open_other_year(year, nullptr, 0, 1, yrfile_name[listed], 3);
    else
        r = open_other_year(year, nullptr, 0, 1, nullptr, 3);
    if (r && other_loaded && !add_year_file(year, other_year_file, nullptr, 0)) {
        // No room to keep another year's changes: do not work on it.
        unload_other_year(0);
        r = 0;
    }
    if (!r || !other_loaded) {
        if (past_end) *last = 1165;
        if (*first < 1) *first = 1;
        return 0;
    }
    return r;
}

// ---------------------------------------------------------------------------
// The two-year merge
// ---------------------------------------------------------------------------

enum { MAP_IDS = 1500 };

static int16_t *merged_array() {
    int16_t *a = (int16_t *)far_alloc(MERGED_DAYS + 4, sizeof(int16_t));
    if (a) memset(a, 0, (MERGED_DAYS + 4) * sizeof(int16_t));
    return a;
}

// Fills a merged array: positions before the seam from the earlier year's
// array, from the seam on the later year's from later_start on;
// other_value renumbers the half that comes from the other year. Element 0
// (the owner's id) stays the open year's.
template <typename F>
static void fill_merged(int16_t *out, const int16_t *earlier, const int16_t *later, F other_value) {
    for (int m = 1; m < seam_index && m <= DAY_LAST_INDEX; m++) {
        int16_t v = earlier ? earlier[m] : 0;
        out[m] = nyr ? v : other_value(v);
    }
    for (int m = seam_index > 1 ? seam_index : 1; m < MERGED_DAYS; m++) {
        int i = later_start + (m - seam_index);
        if (i < 1 || i > DAY_LAST_INDEX) continue;
        int16_t v = later ? later[i] : 0;
        out[m] = nyr ? other_value(v) : v;
    }
    const int16_t *own = nyr ? earlier : later;
    out[0] = own ? own[0] : 0;
}

int year_seam_offset() {
    // The seam moves to the nearest tally-period edge only when a call or
    // shift page repeats its period over the year's end; the stepping of
    // view periods belongs to the tallies, and with none the seam stays at
    // the calendar year's end.
    page_rec *p = find_page_by_type(PAGE_CALL);
    if (!p) p = find_page_by_type(PAGE_SHIFT);
    return 0;
}

int dblyr(obj_rec *record) {
    if (!other_loaded) return 0;
    int open_first = sched_first_jd;
    other_changes = 0;
    int earlier_first = nyr ? open_first : other_first_jd;
    int later_first = nyr ? other_first_jd : open_first;
    int later_year = nyr ? other_year : sched_year;
    if (!nyr) {
        load_mode++;
        year_setup(other_year);
        load_mode--;
    }
    merge_shift = open_first - sched_first_jd;
    sched_last_jd = sched_last_jd_copy = sched_first_jd + 2330;
    // The seam: the later year's first day within the earlier year's arrays.
    int later_start_day = day_number(1, acad_sched ? acad_start_month : 1, later_year);
    seam_index = later_start_day - earlier_first + 1;
    later_start = seam_index - (later_first - earlier_first);
    int t = year_seam_offset();
    seam_index += t;
    later_start += t;
    term_printf("dblyr... %d%c   (nyr=%d)  %d  %d\n", year_match_pct, '%', nyr, seam_index, later_start);
    day_slots = 2330;

    // Other-year ids to open-year ids.
    static int16_t svc_map[MAP_IDS], person_map[MAP_IDS];
    memset(svc_map, 0, sizeof svc_map);
    for (int i = 0; i < MAP_IDS; i++) person_map[i] = (int16_t)i;
    for (obj_rec *s = service_list; s; s = s->next) {
        obj_rec *m = year_match(s);
        if (m && m->id != s->id && m->id > 0 && m->id < MAP_IDS && s->id > 0 && s->id < MAP_IDS)
            svc_map[m->id] = (int16_t)s->id;
    }
    for (obj_rec *p = staff_list; p; p = p->next) {
        obj_rec *m = year_match(p);
        if (m && m->id != p->id && m->id > 0 && m->id < MAP_IDS && p->id > 0 && p->id < MAP_IDS)
            person_map[m->id] = (int16_t)p->id;
    }
    service_rec *other_line = record ? (service_rec *)year_match(record) : nullptr;

    // Persons.
    for (obj_rec *p = staff_list; p; p = p->next) {
        // Every person with a day array gets a two-year one, so that a walk
        // over the merged days never runs past an array; without a match
        // the other year's half stays empty.
        obj_rec *m = year_match(p);
        if (!p->days) continue;
        if (m && !m->days) m->base_days = m->days = new_day_array(m->id);
        year_link &lk = links[p];
        int16_t *a = merged_array();
        if (!a) continue;
        const int16_t *mine = p->days->v, *theirs = m && m->days ? m->days->v : nullptr;
        auto other_value = [&](int16_t v) -> int16_t {
            if (v >= 0 && (v & 15) == 7 && (v >> 4) < MAP_IDS && svc_map[v >> 4])
                return (int16_t)((svc_map[v >> 4] << 4) | 7);
            return v;
        };
        fill_merged(a, nyr ? mine : theirs, nyr ? theirs : mine, other_value);
        if (other_line && m) {
            // The other half as availability for the matching line.
            swap_obj_lists(open_heads, other_heads);
            for (int m2 = nyr ? seam_index : 0; m2 < (nyr ? MERGED_DAYS : seam_index); m2++) {
                int i = nyr ? later_start + (m2 - seam_index) : m2;
                if (i >= 1 && i <= DAY_LAST_INDEX)
                    a[m2] = (int16_t)staff_avail((staff_rec *)m, i, other_line);
            }
            swap_obj_lists(other_heads, open_heads);
        }
        lk.own_days = p->days;
        lk.raw_merge = other_line || !m ? 0 : 1;
        lk.merged = 1;
        p->days = (day_array_rec *)a;
        if (p->base_days == lk.own_days) p->base_days = p->days;
    }

    // Lines.
    for (obj_rec *r = line_list; r; r = r->next) {
        if (!year_match(r)) {
            if (!year_placeholder) {
                year_placeholder = (obj_rec *)local_alloc(sizeof(service_rec));
                if (year_placeholder) year_placeholder->base_days = year_placeholder->days = new_day_array(0);
            }
            links[r].match = year_placeholder;
        }
        // Every line gets a two-year array (an empty one where it had none),
        // so that a fill over the merged days never runs past an array.
        service_rec *ln = (service_rec *)r;
        service_rec *x = (service_rec *)year_match(r);
        if (!ln->days) ln->base_days = ln->days = new_day_array(ln->id);
        if (x && x != (service_rec *)year_placeholder && !x->days)
            x->base_days = x->days = new_day_array(x->id);
        if (!x || !x->days || !ln->days) continue;
        year_link &lk = links[r];
        auto person_value = [&](int16_t v) -> int16_t { return (v >= 1 && v < MAP_IDS) ? person_map[v] : v; };
        auto same = [](int16_t v) { return v; };
        const bool mine_earlier = nyr;
        if (ln->custom_times || x->custom_times) {
            int16_t *a = merged_array();
            if (a) {
                fill_merged(a, mine_earlier ? ln->custom_times : x->custom_times,
                            mine_earlier ? x->custom_times : ln->custom_times, same);
                lk.own_custom_times = ln->custom_times;
                lk.custom_merged = 1;
                ln->custom_times = a;
            }
        }
        if (ln->spid || x->spid) {
            int16_t *a = merged_array(), *b = merged_array();
            if (a && b) {
                fill_merged(a, mine_earlier ? ln->spid : x->spid, mine_earlier ? x->spid : ln->spid,
                            person_value);
                fill_merged(b, mine_earlier ? ln->sptm : x->sptm, mine_earlier ? x->sptm : ln->sptm, same);
                lk.own_spid = ln->spid;
                lk.own_sptm = ln->sptm;
                lk.split_merged = 1;
                ln->spid = a;
                ln->sptm = b;
            } else {
                far_free(a);
                far_free(b);
            }
        }
        int16_t *a = merged_array();
        if (!a) continue;
        fill_merged(a, mine_earlier ? ln->days->v : x->days->v, mine_earlier ? x->days->v : ln->days->v,
                    person_value);
        lk.own_days = ln->days;
        lk.merged = 1;
        lk.raw_merge = 1;
        ln->days = ln->base_days = (day_array_rec *)a;
    }
    return 0;
}

// The other-year person of an open-year person id: its match, else the
// person with its unique id; an id without a pair stays as it is.
static int16_t other_person_id(int16_t v) {
    if (v < 1 || v >= MAP_IDS) return v;
    obj_rec *p = find_obj(OBJ_STAFF, v);
    if (!p) return v;
    obj_rec *m = year_match(p);
    if (!m) m = find_in_list_uid(p->unid, other_heads[OBJ_STAFF]);
    return m ? (int16_t)m->id : v;
}

// Writes a merged array's halves back: the open year's into *mine, the
// other year's into *theirs (renumbered by back). A missing destination
// array is made only when a value other than 0 must go into it. With
// count, changed other-year values are counted in other_changes.
template <typename F>
static void write_back(const int16_t *merged, int16_t **mine, int16_t **theirs, F back, bool count) {
    if (!merged) return;
    for (int m = 1; m < MERGED_DAYS; m++) {
        bool earlier_half = m < seam_index;
        int i = earlier_half ? m : later_start + (m - seam_index);
        if (i < 1 || i > DAY_LAST_INDEX) continue;
        bool open_half = earlier_half == (nyr == 1);
        int16_t **dst = open_half ? mine : theirs;
        if (!dst) continue;
        int16_t v = open_half || !merged[m] ? merged[m] : back(merged[m]);
        if (!*dst) {
            if (!v) continue;
            *dst = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
            if (!*dst) return;
            memset(*dst, 0, DAY_ARRAY_LEN * sizeof(int16_t));
        }
        if ((*dst)[i] != v) {
            if (count && !open_half) other_changes++;
            (*dst)[i] = v;
        }
    }
}

int unmerge_years(obj_rec *line) {
    if (!other_loaded) return 0;
    merge_shift = 0;
    day_slots = 1165;
    auto same = [](int16_t v) { return v; };
    for (obj_rec *p = staff_list; p; p = p->next) {
        auto it = links.find(p);
        if (it == links.end() || !it->second.merged) continue;
        year_link &lk = it->second;
        obj_rec *m = lk.match;
        auto svc_back = [&](int16_t v) -> int16_t {
            if (v >= 0 && (v & 15) == 7) {
                obj_rec *s = find_obj(OBJ_SERVICE, v >> 4);
                obj_rec *ms = s ? year_match(s) : nullptr;
                if (ms) return (int16_t)((ms->id << 4) | 7);
            }
            return v;
        };
        // The open year's half goes back; the other year's only when it
        // held that year's own values (not availability answers).
        if (!line) {
            int16_t *own = lk.own_days->v;
            int16_t *theirs = lk.raw_merge && m && m->days ? m->days->v : nullptr;
            write_back(p->days->v, &own, lk.raw_merge ? &theirs : nullptr, svc_back, true);
        }
        day_array_rec *merged = p->days;
        if (p->base_days == merged) p->base_days = lk.own_days;
        p->days = lk.own_days;
        far_free(merged);
        lk.merged = 0;
    }
    for (obj_rec *r = line_list; r; r = r->next) {
        auto it = links.find(r);
        if (it == links.end() || !it->second.merged) continue;
        year_link &lk = it->second;
        service_rec *ln = (service_rec *)r;
        service_rec *x = (service_rec *)lk.match;
        bool write = !line || line == r;
        // A line of the open year only: its other half has nowhere to go.
        bool real = x != (service_rec *)year_placeholder;
        if (write) {
            int16_t *own = lk.own_days->v, *theirs = x->days->v;
            write_back(ln->days->v, &own, real ? &theirs : nullptr, other_person_id, true);
            // Custom hours and split partners set in the merged view are
            // kept like the day values, in both years.
            write_back(lk.custom_merged ? ln->custom_times : nullptr, &lk.own_custom_times,
                       real ? &x->custom_times : nullptr, same, false);
            write_back(lk.split_merged ? ln->spid : nullptr, &lk.own_spid, real ? &x->spid : nullptr,
                       other_person_id, false);
            write_back(lk.split_merged ? ln->sptm : nullptr, &lk.own_sptm, real ? &x->sptm : nullptr, same,
                       false);
        }
        if (lk.custom_merged) {
            far_free(ln->custom_times);
            ln->custom_times = lk.own_custom_times;
        }
        if (lk.split_merged) {
            far_free(ln->spid);
            far_free(ln->sptm);
            ln->spid = lk.own_spid;
            ln->sptm = lk.own_sptm;
        }
        day_array_rec *merged = ln->days;
        ln->days = ln->base_days = lk.own_days;
        far_free(merged);
        lk.own_custom_times = lk.own_spid = lk.own_sptm = nullptr;
        lk.custom_merged = lk.split_merged = lk.merged = 0;
    }
    sched_last_jd = sched_last_jd_copy = sched_first_jd + 1165;
    return 0;
}

// ---------------------------------------------------------------------------
// Switching the open document to another year
// ---------------------------------------------------------------------------

int switch_year_file(int year, int page, int first, int end, int redraw, int period) {
    (void)first;
    (void)end;
    (void)period;
    cancelled = 0;
    int entry = find_year_file(year);
    if (!entry) return 0;
    // The year being left goes to its working copy and into the table.
    int leaving = sched_year;
    if (!add_year_file(leaving, doc_fn, nullptr, change_count ? 1 : 0)) {
        cancelled = 1;
        return 0;
    }
    if (!keep_open_year()) {
        cancelled = 1;
        return 0;
    }
    int left = find_year_file(leaving);
    if (change_count) yrfile_changed[left] = 1;
    // The year's latest state: its working copy when it changed in this run
    // (or has no file yet), else its own file.
    const char *wc = year_working_copy(year);
    bool use_copy = file_exists(wc) && (yrfile_changed[entry] || !yrfile_name[entry]);
    char file[PATH_SIZE];
    snprintf(file, sizeof file, "%s", use_copy ? wc : (yrfile_name[entry] ? yrfile_name[entry] : ""));
    if (!file[0]) return 0;
    // The view stays: the kind of page, the cursor, the first frame value
    // and the login, which are the user's and not the year's.
    int keep_type = cpg ? cpg->kind_field : 0;
    int keep_col = cursor_col, keep_row = cursor_row;
    int keep_frame = cpg ? cpg->frame[0] : 0;
    char keep_login[sizeof settings.web_login];
    memcpy(keep_login, settings.web_login, sizeof keep_login);
    no_save_question++;
    open_schedule(file);
    no_save_question--;
    memcpy(settings.web_login, keep_login, sizeof keep_login);
    change_count = yrfile_changed[entry];
    char name[PATH_SIZE];
    snprintf(name, sizeof name, "%s", yrfile_name[entry] ? yrfile_name[entry] : "");
    update_window_title(name[0] ? name : nullptr);
    page_rec *p = find_page_by_type(page ? page : keep_type);
    if (p) goto_page(p, 0);
    if (keep_type)
        for (obj_rec *r = page_list; r; r = r->next) ((page_rec *)r)->frame[0] = keep_frame;
    cursor_col = keep_col;
    cursor_row = keep_row;
    if (redraw) refresh_all_views();
    return 0;
}

// ---------------------------------------------------------------------------
// The quick comparison
// ---------------------------------------------------------------------------

int QFCmp(const char *path, int year, int threshold) {
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f) return 0;
    int per = acad_sched ? 2 : 3, direct = acad_sched ? 1 : 2;
    int limit = threshold > 20 ? threshold : builtin_threshold();
    long score = 0, possible = 0;
    int kind = -1;
    bool header = true, mismatch = false;
    service_rec rec; // the record head being read (names, ids)
    memset((void *)&rec, 0, sizeof rec);
    FILE *keep_fp = sch_fp;
    sch_fp = f;
    char line[420];
    while (!mismatch && read_file_line(f, line, 0, 418) > 0) {
        if (strlen(line) < 5 || line[4] != '=') continue;
        const char *v = line + 5;
        if (!strncmp(line, "SECT", 4)) {
            header = false;
            if (!strcmp(v, "data")) break;
            kind = -1;
            for (int k = 0; k < OBJ_KINDS; k++)
                if (obj_sections[k] && !strcmp(obj_sections[k], v)) kind = k;
            continue;
        }
        if (header) {
            if (!strncmp(line, "ACAD", 4) && (rd_int(v) ? 1 : 0) != (acad_sched ? 1 : 0)) mismatch = true;
            if (!strncmp(line, "YEAR", 4) && rd_int(v) != year) mismatch = true;
            continue;
        }
        if (kind < 0 || kind == OBJ_XCOV) continue;
        if (!strncmp(line, "NAME", 4) || !strncmp(line, "NAMe", 4)) {
            char name[NAME_SIZE + SCRAMBLE_ROOM];
            snprintf(name, sizeof name, "%.*s", (int)sizeof name - 1, v);
            if (line[3] == 'e') read_unscramble(name);
            name[NAME_SIZE - 1] = 0;
            memcpy(rec.name, name, NAME_SIZE);
        } else if (!strncmp(line, "UNID", 4)) {
            rec.unid = rd_int(v);
        } else if (!strncmp(line, "ID  ", 4)) {
            rec.id = rd_int(v);
            possible += per;
            int fid = find_obj_by_text(kind, rec.name);
            obj_rec *found = fid ? find_obj(kind, fid) : nullptr;
            int s = match_score(found, &rec);
            if (found && s >= direct)
                score += s;
            else if (loose_year_match(kind, &rec, found ? found->id : 0))
                score += match_score(found_obj, &rec);
        } else if (!strncmp(line, "ROW ", 4)) {
            int16_t scratch[DAY_ARRAY_LEN];
            rd_row_into(scratch, DAY_ARRAY_LEN, v);
        }
    }
    sch_fp = keep_fp;
    fclose(f);
    if (possible && !mismatch) {
        year_match_pct = (int)(100 * score / possible);
        term_printf("QFCmp:  %ld  %ld  %d%c\n", score, possible, year_match_pct, '%');
        if (year_match_pct >= limit) return 1;
    }
    if (threshold) {
        // The changes stay in the working copy: say where, before the
        // table forgets it.
        char text[PATH_SIZE + 300];
        snprintf(text, sizeof text,
                 "File mismatch. Could not save the %d schedule.\r\rThe temp file holding the modified %d "
                 "schedule\rmay have been overwritten by another copy of Tarvex.\r\rThe changes made to %d "
                 "remain in:\r%s",
                 year, year, year, path);
        msg_ok(text);
        clear_year_files(1);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The close question's years
// ---------------------------------------------------------------------------

int note_open_years() {
    if (other_loaded) {
        unmerge_years(nullptr);
        unload_other_year(3);
    }
    int others = 0;
    for (int i = 1; i < n_yrfiles; i++)
        if (yrfile_year[i] != sched_year) others++;
    if (!others) return 0;
    if (!add_year_file(sched_year, doc_fn, nullptr, change_count ? 1 : 0)) return 0;
    int marks = 0;
    for (int i = 1; i < n_yrfiles; i++)
        if (yrfile_year[i] != sched_year && yrfile_changed[i]) marks++;
    return marks;
}

int ask_new_years() {
    int start_year = sched_year, last_yes = 0, left = 0;
    for (int i = 1; i < n_yrfiles && !cancelled && !load_depth; i++) {
        if (yrfile_year[i] == start_year || yrfile_name[i]) continue;
        int year = yrfile_year[i];
        switch_year_file(year, 0, 0, 0, 1, 0);
        if (cancelled) break;
        if (sched_year != year) continue; // no copy of that year to show
        left = 1;
        char text[80];
        snprintf(text, sizeof text, "Save the new %d schedule?", yrfile_year[i]);
        last_yes = ask_yes_no_cancel(text, nullptr, MBF_ICONQUESTION);
        if (cancelled) break;
        if (last_yes && save_schedule(0, nullptr) && doc_fn) {
            str_set(doc_fn, &yrfile_name[i]);
            yrfile_changed[i] = 0;
        }
    }
    if (left && sched_year != start_year) {
        unsigned char keep = cancelled;
        switch_year_file(start_year, 0, 0, 0, 1, 0);
        cancelled = keep;
    }
    return last_yes;
}

int save_other_years() {
    int result = 1;
    for (int i = 1; i < n_yrfiles; i++) {
        // Only a year changed in this run has news in its working copy: an
        // older copy left from another run must not go over a newer file.
        bool changed = yrfile_changed[i];
        yrfile_changed[i] = 0;
        if (!changed || yrfile_year[i] == sched_year || !yrfile_name[i]) continue;
        char wc[PATH_SIZE];
        snprintf(wc, sizeof wc, "%s", year_working_copy(yrfile_year[i]));
        if (!file_exists(wc)) continue;
        int year = yrfile_year[i];
        char name[PATH_SIZE];
        snprintf(name, sizeof name, "%s", yrfile_name[i]);
        result = QFCmp(wc, year, 40);
        if (!result) break; // the table was emptied; the changes stay in the working copy
        result = copy_file(wc, name);
        if (!result) {
            char text[2 * PATH_SIZE + 100];
            snprintf(text, sizeof text, "Could not save the %d schedule to %s.\r\rThe changes remain in:\r%s",
                     year, name, wc);
            msg_box_flags(text, MBF_ICONWARNING);
        }
    }
    return result;
}

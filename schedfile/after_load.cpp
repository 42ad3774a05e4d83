// The work after reading a schedule file: repairs of ids and references,
// the conversions of older files (block-page dates, cross-cover ids above
// 20000), the services linked to their lines, the page made current and the
// messages to the user. Which steps run depends on the reading mode: a full
// open runs everything, undo restores and merges run less, another group's
// schedule only the unscrambling.
//
// Repairs here keep data: a person whose staff type has no block page and
// further call or shift pages of a call schedule are kept (and logged)
// rather than deleted, since the next save would make the loss permanent.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "model/calendar.h"
#include "model/colors.h"
#include "model/date_order.h"
#include "model/day_array.h"
#include "model/gme_fields.h"
#include "model/id_repair.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/scramble.h"
#include "model/term.h"
#include "model/abbr.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/view_presets.h"
#include "model/change_hooks.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "schedfile/reader_internal.h"
#include "schedfile/rule_hooks.h"
#include "schedfile/sections.h"
#include "schedfile/view_config.h"
#include "shell/messages.h"
#include "shell/settings.h"

// The rules' part of the work after a read (schedfile/rule_hooks.h).
static int clean_rules_after_load() {
    return file_rule_hooks.clean_rules_after_load ? file_rule_hooks.clean_rules_after_load() : 0;
}
static void build_rule_links() {
    if (file_rule_hooks.build_rule_links) file_rule_hooks.build_rule_links();
}
static int scan_away_services() {
    return file_rule_hooks.scan_away_services ? file_rule_hooks.scan_away_services() : 0;
}

unsigned char many_persons;

static const char start_dates_text[] =
    "I fixed a small problem with block-schedule start dates.\rIf you save "
    "the file and see this message upon reopening,\rplease report the problem.";

// ---- Block pages ----

static void repair_block_page(page_rec *p) {
    int n = p->block_count;
    if (n < 1) n = 1;
    if (n > MAX_BLOCKS - 2) n = MAX_BLOCKS - 2;
    const int16_t *s = p->block_starts; // s[1..n+1]
    if (p->jd == 0) {
        p->jd = s[1];
        if (s[n + 1] - s[1] > p->ndays) p->ndays = s[n + 1] - s[1];
    }
    if (p->ndays > 1165) {
        term_printf("Crazy # of dz for block sch:  %d\n", p->ndays);
        p->ndays = 365;
    }
    if (sched_first_jd - p->jd > 100) {
        obj_rec *type = find_obj(OBJ_SKILL, p->staff_type);
        term_printf("Wrong year on pg %d:  %s\n", p->id, type ? type->name : "");
        p->jd = day_number(1, 7, sched_year);
        p->ndays = day_number(30, 6, sched_year + 1) - p->jd + 1;
    }
    if (p->col_unit != 4) return;
    if (s[1] != p->jd) {
        obj_rec *type = find_obj(OBJ_SKILL, p->staff_type);
        term_printf("Fixing start date... %d   %d   %s\n", p->jd, s[1], type ? type->name : "");
        p->jd = s[1];
        start_dates_fixed = 1;
    }
    if (p->jd + p->ndays != s[n + 1] || p->ndays < 300) {
        int span = 0;
        for (int i = n + 1; i > 2 && span < 300; i--) span = s[i] - p->jd;
        if ((p->ndays < 300 || p->ndays > 1165) && span >= 331 && span <= 399) {
            term_printf("Fixing end date...  %d  ->  %d  (%d days) %s\n", p->jd + p->ndays, s[n + 1],
                        p->ndays, p->name);
            p->ndays = span;
        }
    }
}

// A page whose first day or length lies outside any calendar is damage:
// it starts on the schedule's first day and shows no days, so no walk over
// its days runs past the numbers.
static void repair_page_span(page_rec *p) {
    if (p->jd >= 0 && p->jd <= 999999 && p->ndays >= 0 && p->ndays <= 99999) return;
    term_printf("Page %d has days %d +%d; reset\n", p->id, p->jd, p->ndays);
    p->jd = sched_first_jd;
    p->ndays = 0;
    load_problems = 1;
}

// ---- Services and their lines ----

static void link_services() {
    // The lines of each service id in list order, gathered in one pass.
    std::unordered_map<int, std::vector<service_rec *>> lines_of;
    for (obj_rec *l = line_list; l; l = l->next) {
        service_rec *line = (service_rec *)l;
        // The file keeps the service's condensed flag only: a line of no
        // service has no place in a group, a member line gets its own below.
        line->cond = 0;
        if (sch_hdr.telc[0] && line->call_type == 124) continue;
        std::vector<service_rec *> &v = lines_of[line->parent];
        if (v.size() < MAX_MEMBERS) v.push_back(line);
    }
    for (obj_rec *r = service_list; r; r = r->next) {
        service_rec *s = (service_rec *)r;
        int n = 0;
        bool first = true;
        // Each line's place in the condensed group, as number_condensed_lines
        // gives it: 1 the first line, 2 and up the others within the slots.
        const int condensed = s->cond && s->nlines >= 0, slots = svc_line_slots(s);
        auto own = lines_of.find(s->id);
        if (own == lines_of.end()) {
            for (int i = 0; i < MAX_MEMBERS; i++) s->members[i] = 0;
            continue;
        }
        for (service_rec *line : own->second) {
            if (condensed && n < slots) line->cond = (uint8_t)(n < 255 ? n + 1 : 255);
            s->members[n++] = (int16_t)line->id;
            if (s->cond) {
                if (first) {
                    s->start_day = line->start_day;
                    s->end_day = line->end_day;
                } else {
                    line->start_day = s->start_day;
                    line->end_day = s->end_day;
                }
            }
            first = false;
            if (line->call_type == -1 && s->call_type > 0) line->call_type = 126;
        }
        for (int i = n; i < MAX_MEMBERS; i++) s->members[i] = 0;
    }
}

// Persons whose staff type does not exist take the first staff type.
static void fix_staff_types() {
    obj_rec *first = skill_list;
    if (!first) return;
    // Persons share a few staff types: the type the last person had is not
    // looked up again.
    int known = 0;
    walk_records(OBJ_STAFF, offsetof(obj_rec, kind_field), [&](obj_rec *r) {
        if (known && r->kind_field == known) return;
        if (find_obj(OBJ_SKILL, r->kind_field)) {
            known = r->kind_field;
            return;
        }
        if (r->kind_field < 0) term_printf("Bad type:  %d  %d  %s\n", r->kind_field, r->id, r->name);
        r->kind_field = first->id;
    });
}

// Cross-cover groups of block schedules above 20000 come down to 10000 + id
// modulo 10000, unless a group holds that id; the persons follow.
static void lower_xcov_ids() {
    for (obj_rec *r = xcov_list; r; r = r->next) {
        if (r->id <= 20000) continue;
        int to = 10000 + r->id % 10000;
        if (find_obj(OBJ_XCOV, to)) continue;
        for (obj_rec *s = staff_list; s; s = s->next) {
            day_array_rec *x = ((staff_rec *)s)->xc_days;
            if (x) id_range_replace(x->v + 1, x->v + 436, r->id, to);
        }
        r->id = to;
        obj_index_rekey(OBJ_XCOV, r);
    }
}

// Persons whose staff type has no block page, and call-schedule pages after
// the first of their type, are kept; the log says so.
static void report_lost_objects() {
    if (acad_sched && page_list) {
        for (obj_rec *r = staff_list; r; r = r->next)
            if (!find_skill_page(r->kind_field))
                term_printf("Kept hu without a page:  %s  (%d)\n", r->name, r->id);
    }
    if (!acad_sched) {
        int seen = 0;
        for (obj_rec *r = page_list; r; r = r->next)
            if (r->kind_field == PAGE_CALL || r->kind_field == PAGE_SHIFT)
                if (seen++) term_printf("Kept pg %d  (%d)\n", r->id, sched_year);
    }
}

// ---- The current page ----

static void choose_page() {
    page_rec *target = nullptr, *last_call = nullptr;
    for (obj_rec *r = page_list; r; r = r->next) {
        if (r->kind_field == PAGE_CALL || r->kind_field == PAGE_SHIFT) last_call = (page_rec *)r;
        if (r->id == rd.topg) {
            target = (page_rec *)r;
            break;
        }
    }
    if (!target && !acad_sched) target = last_call;
    // The preset the file names is the one in force: its copies become the
    // rows each view shows.
    content_mode = (signed char)sch_hdr.cose[1];
    same_table_calendar = (uint8_t)(sch_hdr.cose[3] != 0);
    page_sets_locked = (uint8_t)(sch_hdr.loks != 0);
    load_view_preset(sch_hdr.cose[0], sch_hdr.cose[2]);
    cpg = nullptr;
    if (target) goto_page(target, 0);
}

// ---- Steps of the sequence ----

// Staffing requirements of block schedules lose staff types that are gone;
// the rows after one move up.
static void drop_missing_req_types() {
    for (obj_rec *r = service_list; r; r = r->next) {
        staff_req_rec &q = ((service_rec *)r)->req;
        int k = 0;
        for (int i = 0; i < MAX_REQ_ENTRIES && q.req_types[i]; i++) {
            if (!find_obj(OBJ_SKILL, q.req_types[i])) continue;
            q.req_types[k] = q.req_types[i];
            q.req_norm[k] = q.req_norm[i];
            q.req_min[k] = q.req_min[i];
            q.req_night[k] = q.req_night[i];
            k++;
        }
        for (int i = k; i <= MAX_REQ_ENTRIES && q.req_types[i]; i++) q.req_types[i] = 0;
    }
}

// With a page login: the login's configurations (the login site's first
// in the multi-site mode, else every page's slot); the page they name
// becomes the page to make current.
static site_rec *apply_page_login() {
    if (sch_hdr.page_login <= 0) return nullptr;
    site_rec *site = nullptr;
    int answer;
    if (sch_hdr.mioe) {
        site = (site_rec *)find_obj(OBJ_SITE, sch_hdr.page_login);
        answer = site ? apply_view_config(nullptr, site, 0) : -1;
    } else {
        answer = apply_view_config(nullptr, nullptr, 0);
    }
    if (answer > 0 && find_obj(OBJ_PAGE, answer)) rd.topg = answer;
    return site;
}

// Prior-year rotations: slots the file did not fill count as fetched and
// empty once a fetch day is known.
static void mark_prior_years_fetched() {
    if (!sch_hdr.pyrt) return;
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        for (int i = 0; i < 2; i++)
            if (!s->prior_status[i]) s->prior_status[i] = 255;
    }
}

// The repairs of a full open that change tracking leaves alone; persons is
// the count of persons read (no repair adds or removes one).
static void repair_ids(int persons) {
    clean_id_lists();
    pack_rids(0);
    obj_rec *first_type = skill_list;
    if (first_type)
        walk_records(OBJ_STAFF, offsetof(obj_rec, kind_field), [&](obj_rec *r) {
            if (r->kind_field < 0) r->kind_field = first_type->id;
        });
    pack_hids(0);
    pack_clinic_ids(0);
    pack_site_ids(0);
    report_lost_objects();
    zap_lost_objects();
    zap_missing_rule_refs();
    // Call schedules: the groups the persons' days use are noted in the
    // same pass over the days (nothing after it changes them).
    std::vector<unsigned char> group_use;
    zap_missing_service_refs(acad_sched ? nullptr : &group_use);
    clean_rules_after_load();
    if (acad_sched) {
        for (obj_rec *r = page_list; r; r = r->next) {
            page_rec *p = (page_rec *)r;
            if (p->kind_field != PAGE_BLOCK && (p->jd < sched_first_jd || p->jd > sched_last_jd))
                p->jd = sched_first_jd + 30;
        }
        lower_xcov_ids();
    }
    mark_prior_years_fetched();
    for (int kind : {OBJ_SERVICE, OBJ_SITE, OBJ_STAFF, OBJ_SKILL, OBJ_CLINIC}) fix_dup_ids(kind);
    many_persons = persons > 500;
    if (group_use.empty())
        repl_xcid(1);
    else
        repl_xcid_of_use(1, group_use);
    if (acad_sched) {
        for (obj_rec *r = page_list; r; r = r->next)
            if (r->kind_field == PAGE_BLOCK) {
                repair_page_span((page_rec *)r);
                repair_block_page((page_rec *)r);
            }
        load_mode++;
        year_setup(sched_year);
        load_mode--;
    }
}

// ---- The sequence ----

// Pass 1 runs after the last line, or, when an online edit is held back in
// change tracking, up to the snapshot; pass 2 then runs after the rest of
// the file, without a new snapshot.
void after_load(int pass) {
    list_tails = nullptr;
    // Records the file gave no abbreviation take the one they would have
    // got when made.
    assign_pending_abbrs(OBJ_STAFF);
    assign_pending_abbrs(OBJ_CLINIC);
    // The file wrote every abbreviation in place: the counts are made again.
    abbr_index_rebuild(-1);
    bool full = !load_mode && !merge_mode && !hdr_only_load && !xes_load;
    bool holding = pass == 1 && rd.oled_held && !rd.oled_resumed;
    choose_site_palette(acad_sched);
    // Persons' texts of a file with scrambled names.
    if (rd.scrambled && pass == 1)
        for (obj_rec *r = staff_list; r; r = r->next) {
            staff_rec *s = (staff_rec *)r;
            read_unscramble(s->pager);
            read_unscramble(s->phone);
            read_unscramble(s->email);
        }
    if (xes_load) return;
    // An open whose data part carried no site id has no account. Only a
    // fresh open: merges and undo restores read no account lines.
    if (full && !rd.saw_siid) {
        sch_hdr.dept_name[0] = 0;
        sch_hdr.web_sid[0] = 0;
    }
    if (full && pass == 1) {
        gme_tools_on = (unsigned char)(acad_sched && gme_fields_in_use());
        staff_count_loaded = 0;
        walk_records(OBJ_STAFF, 0, [](obj_rec *) { staff_count_loaded++; });
        assign_change_count++;
        list_change_count++;
        record_change_count++;
        undo_clear();
        redo_clear();
        set_day_month_order();
        site_rec *login_site = apply_page_login();
        // The TALLY page's pay switches of mark kinds that no line of this
        // schedule uses go back to counting every day.
        scan_line_marks();
        if (!settings.track_chgs) repair_ids(staff_count_loaded);
        page_rec *shown = (page_rec *)find_obj(OBJ_PAGE, rd.topg);
        if (login_site && shown && shown->kind_field == PAGE_BLOCK) apply_view_config(nullptr, login_site, 1);
    }
    if (!merge_mode) {
        // The block-headings option starts on in every schedule that was
        // read, undo restores too; change tracking keeps the file's value.
        if (!settings.track_chgs && sch_hdr.blkh[0] == 0) sch_hdr.blkh[0] = 1;
        recount_next_ids();
        if (!load_mode) check_unids();
    }
    for (obj_rec *r = service_list; r; r = r->next) classify_svc((service_rec *)r);
    link_services();
    if (acad_sched) drop_missing_req_types();
    fix_xln_refs();
    fix_staff_types();
    if (!hdr_only_load) build_rule_links();
    for (obj_rec *r = page_list; r; r = r->next) repair_page_span((page_rec *)r);
    for (obj_rec *r = clinic_list; r; r = r->next)
        if (!r->abbr[0]) assign_abbr(r, OBJ_CLINIC);
    if (load_mode == 'o' || merge_mode) {
        refresh_all_views();
    } else if (!hdr_only_load) {
        choose_page();
        assign_site_colors(0);
        assign_type_colors(nullptr);
        if (cpg) goto_page(cpg, 1);
        // The baseline of the changes-only save is the file as opened; an
        // undo restore keeps the one it had.
        if (full && pass == 1) snapshot_records();
        if (holding) return;
    }
    if (!hdr_only_load && !load_mode) scan_away_services();
    if (load_problems) msg_ok(load_problems_text);
    if (start_dates_fixed) msg_ok(start_dates_text);
}

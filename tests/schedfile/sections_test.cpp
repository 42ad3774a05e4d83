// The record sections, case by case: what each kind writes in the cases the
// format singles out (pruned shift lines, block rows, publishing lines, print
// scales, weights, GME pairs, patterns, cross-cover groups, sites, person
// texts, requests and notes) and the changes-only comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "model/holidays.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/patterns.h"
#include "model/text.h"
#include "save_helpers.h"
#include "schedfile/header.h"
#include "schedfile/sections.h"
#include "schedfile/sections_internal.h"
#include "shell/settings.h"

namespace {

sch_save_info info_for(int form) {
    sch_save_info info;
    fill_save_info(&info, form);
    set_fixed_moment(&info);
    info.dbg_env = 0;
    info.hosted = 0;
    return info;
}

// The text of one section, from its SECT line to the next.
std::string section(const std::string &file, const char *name) {
    std::string head = std::string("\nSECT=") + name + "\n";
    size_t at = file.find(head);
    if (at == std::string::npos) return "";
    size_t end = file.find("\nSECT=", at + head.size());
    return file.substr(at + head.size(),
                       end == std::string::npos ? std::string::npos : end - at - head.size());
}

bool has(const std::string &text, const std::string &what) {
    return text.find(what) != std::string::npos;
}

void fresh() {
    settings_set_defaults(&settings);
    reset_header_values();
}

TEST(Sections, ShiftLinesBeyondTheirServiceAreDeletedAtSave) {
    fresh();
    fx::block_schedule(2025);
    service_rec *svc = fx::service("Nights");
    svc->call_type = 3; // a call service: nlines lines, no extra slot
    service_rec *a = fx::line("N1", svc);
    service_rec *b = fx::line("N2", svc);
    service_rec *c = fx::line("N3", svc);
    svc->nlines = 2;
    (void)a, (void)b;
    int third = c->id;
    std::string xln = section(write_to_string(info_for(SCH_FULL)), "xln");
    EXPECT_TRUE(has(xln, "NAME=N1\n"));
    EXPECT_TRUE(has(xln, "NAME=N2\n"));
    EXPECT_FALSE(has(xln, "NAME=N3\n"));
    EXPECT_EQ(find_obj(OBJ_LINE, third), nullptr) << "the third line is gone from the document";
}

// The slot lines of an away service shown on the schedule are rows of the
// page, not lines of their own: a save (a timed backup too, in the middle of
// an entry into a slot) keeps them in the document and leaves them out of
// the file; a snapshot keeps them.
TEST(Sections, AnAwayServicesSlotLinesOutliveASaveAndStayOutOfTheFile) {
    fresh();
    fx::call_month_set m = fx::call_month();
    ASSERT_TRUE(new_obj(OBJ_LINE, "Vacation"));
    service_rec *slot = (service_rec *)found_obj;
    slot->parent = (int16_t)m.vacation->id; // the slot, as the row walk makes it
    m.vacation->members[0] = (int16_t)slot->id;
    m.vacation->vons = 1;
    int id = slot->id;
    std::string xln = section(write_to_string(info_for(SCH_FULL)), "xln");
    EXPECT_EQ(find_obj(OBJ_LINE, id), (obj_rec *)slot) << "a save freed the slot line";
    EXPECT_FALSE(has(xln, "NAME=Vacation\n"));
    EXPECT_TRUE(has(xln, "NAME=" + std::string(m.med_call->name) + "\n"));
    sch_save_info snap = info_for(SCH_UNDO);
    snap.every_record = 1;
    EXPECT_TRUE(has(section(write_to_string(snap), "xln"), "NAME=Vacation\n"));
    // Hidden again, the slot belongs to nothing and goes at the next save.
    m.vacation->vons = 0;
    write_to_string(info_for(SCH_FULL));
    EXPECT_EQ(find_obj(OBJ_LINE, id), nullptr);
}

TEST(Sections, PageLines) {
    fresh();
    fx::block_set b = fx::small_block(2025);
    page_rec *p = b.page1;
    p->block_count = 12;
    p->print_scale[0] = 2.5f;
    p->web_publish = 0;
    p->web_my = 1;
    b.page2->web_my = 1; // published: neither WEBP nor WEMY
    std::string pages = section(write_to_string(info_for(SCH_FULL)), "page");
    EXPECT_TRUE(has(pages, "\nCVBW=16 ")) << "12 blocks: 14 values, count 16";
    EXPECT_TRUE(has(pages, "\nSPLT=16 "));
    EXPECT_TRUE(has(pages, "\nPRSC=25 0 0 0 0 0\n"));
    EXPECT_TRUE(has(pages, "\nWEBP=0\nWEMY=1\n"));
    size_t second = pages.find("NAME=PGY2");
    ASSERT_NE(second, std::string::npos);
    EXPECT_FALSE(has(pages.substr(second), "WEBP=") || has(pages.substr(second), "WEMY="));
}

TEST(Sections, ServiceAndLineLines) {
    fresh();
    fx::block_set b = fx::small_block(2025);
    b.icu->weights[3] = 0; // all zero: no PTS for a service
    b.wards->weights[2] = 150;
    b.icu->gmsi[0] = 4, b.icu->gmpe[0] = 0; // an id without its byte: dropped
    b.icu->site = 2;
    b.wards->gmsi[0] = 5, b.wards->gmpe[0] = 7;
    b.wards->site = 3;
    std::string svcs = section(write_to_string(info_for(SCH_FULL)), "service");
    size_t wards = svcs.find("NAME=Wards");
    ASSERT_NE(wards, std::string::npos);
    std::string icu = svcs.substr(0, wards), rest = svcs.substr(wards);
    EXPECT_FALSE(has(icu, "PTS ="));
    EXPECT_FALSE(has(icu, "GMSI="));
    EXPECT_FALSE(has(icu, "HOSP=")) << "a service left without GME pairs loses its site";
    EXPECT_EQ(b.icu->site, 0);
    EXPECT_TRUE(has(rest, "\nPTS =0 0 150 0 0 0 0 0 0 0 0 0 \n"));
    EXPECT_TRUE(has(rest, "\nHOSP=3\n"));
    EXPECT_TRUE(has(rest, "\nGMSI=5\nGMPE=7\n"));

    fresh();
    fx::call_set c = fx::small_call(2025);
    c.med_night->weights[0] = 90;
    // A named template of a week and the line's current one (no name).
    c.surg_call->named_templates = (line_template_rec *)local_alloc(10 * sizeof(line_template_rec));
    line_template_rec *w = &c.surg_call->named_templates[2];
    snprintf(w->name, sizeof w->name, "Winter");
    w->length = 7, w->base_day = 10228, w->options[1] = 1;
    w->tplt = (int16_t *)local_alloc(7 * sizeof(int16_t));
    w->tplt[1] = (int16_t)c.ann->id;
    c.surg_call->tpl.length = 7;
    c.surg_call->tpl.tplt = (int16_t *)local_alloc(7 * sizeof(int16_t));
    c.surg_call->tpl.tplt[3] = (int16_t)c.bo->id;
    std::string xln = section(write_to_string(info_for(SCH_FULL)), "xln");
    std::string surg = xln.substr(xln.find("NAME=Surg call"));
    EXPECT_TRUE(has(surg, "\nTPLT=9 "));
    EXPECT_TRUE(has(surg, ">\nTPLL=10228 7 0 1 0 0 {Winter\n"));
    EXPECT_TRUE(has(surg, ">\nTPLL=0 7 0 0 0 0\n")) << "the current template has no name";
    EXPECT_TRUE(has(xln, "PTS =90 100 100 100 100 100 100 0 0 0 0 100 \n"));
    size_t night = xln.find("NAME=Med night");
    EXPECT_FALSE(has(xln.substr(0, night), "PTS =")) << "weights all 100: no line";
    EXPECT_TRUE(has(xln, "\nSHTM=32 72 40\n")) << "meal break -30 and no TMNS bytes: three values";
}

// A line's day-after lists are compacted as they are saved: an entry
// without weekday bits goes, one without an id keeps no bits, and what
// follows moves up, the rest cleared. Lists already compact stay as they are.
TEST(Sections, DayAfterListsAreCompactedAtSave) {
    struct list_case {
        const char *name;
        std::vector<std::pair<int16_t, int16_t>> before, after; // (id, bits) from the first entry
        bool written;                                           // DAID and DADZ lines
    };
    const list_case cases[] = {
        {"already compact", {{5, 3}, {6, 1}}, {{5, 3}, {6, 1}}, true},
        {"a gap moves the rest up", {{5, 3}, {7, 0}, {0, 0}, {6, 1}}, {{5, 3}, {6, 1}}, true},
        {"an entry without an id keeps no bits", {{0, 4}, {6, 2}}, {{0, 0}, {6, 2}}, false},
        {"bits alone at the end", {{5, 1}, {0, 0}, {0, 8}}, {{5, 1}, {0, 0}}, true},
        {"all without bits", {{5, 0}, {6, 0}}, {}, false},
    };
    for (const list_case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fx::call_set cs = fx::small_call(2025);
        day_after_rec &d = cs.surg_call->day_after;
        for (size_t i = 0; i < c.before.size(); i++)
            d.daid[i] = c.before[i].first, d.dadz[i] = c.before[i].second;
        std::string xln = section(write_to_string(info_for(SCH_FULL)), "xln");
        for (size_t i = 0; i < DAY_AFTER_LEN - 1; i++) {
            int16_t id = i < c.after.size() ? c.after[i].first : 0;
            int16_t bits = i < c.after.size() ? c.after[i].second : 0;
            EXPECT_EQ(d.daid[i], id) << "entry " << i;
            EXPECT_EQ(d.dadz[i], bits) << "entry " << i;
        }
        EXPECT_EQ(has(xln, "\nDAID="), c.written);
        EXPECT_EQ(has(xln, "\nDADZ="), c.written);
    }
}

// A line's staffing link is written field by field; "use my hours" and
// "link to the full schedule" are left out for a link to a whole schedule.
TEST(Sections, StaffingLinkLines) {
    fresh();
    fx::call_set c = fx::small_call(2025);
    xwl_link_rec &x = c.surg_call->xwl;
    snprintf(x.xwld, sizeof x.xwld, "North group");
    snprintf(x.xwls, sizeof x.xwls, "Surgery");
    x.xwlt = x.xwts = x.xwlb = 1;
    x.xwln = 12;
    std::string xln = section(write_to_string(info_for(SCH_FULL)), "xln");
    std::string surg = xln.substr(xln.find("NAME=Surg call"));
    EXPECT_TRUE(has(surg, "\nXWLB=1\nXWLD=North group\nXWLS=Surgery\nXWLN=12\nXWLT=1\nXWTS=1\n")) << surg;
    snprintf(x.xwls, sizeof x.xwls, "-- Entire schedule --");
    xln = section(write_to_string(info_for(SCH_FULL)), "xln");
    surg = xln.substr(xln.find("NAME=Surg call"));
    EXPECT_TRUE(has(surg, "\nXWLS=-- Entire schedule --\nXWLN=12\n")) << surg;
    EXPECT_FALSE(has(surg, "XWLT=")) << "use my hours: not for the entire schedule";
    EXPECT_FALSE(has(surg, "XWTS="));
}

TEST(Sections, PatternsCrossCoverAndSites) {
    fresh();
    fx::call_set c = fx::small_call(2025);
    new_obj(OBJ_PATTERN, "Weekly");
    pattern_rec *pat = (pattern_rec *)found_obj;
    new_obj(OBJ_PATTERN, "Ordered");
    pattern_rec *ord = (pattern_rec *)found_obj;
    ord->order[2] = (int16_t)c.ann->id;
    ord->order[5] = (int16_t)c.bo->id;
    cur_pattern_id = 99; // no such pattern: written as 0
    new_obj(OBJ_XCOV, "Group one");
    new_obj(OBJ_XCOV, "Group two");
    xcov_rec *x2 = (xcov_rec *)found_obj;
    x2->count = 2, x2->members[0] = 1, x2->members[1] = 3;
    new_obj(OBJ_SITE, "Main");
    new_obj(OBJ_SITE, "Hidden");
    found_obj->id = -1;
    std::string f = write_to_string(info_for(SCH_FULL));
    std::string pats = section(f, "pattern");
    size_t second = pats.find("NAME=Ordered");
    EXPECT_FALSE(has(pats.substr(0, second), "PAOR="));
    EXPECT_TRUE(
        has(pats, "PAOR=2 " + std::to_string(c.ann->id) + "  5 " + std::to_string(c.bo->id) + " \nCPID=0\n"))
        << "PAOR's LF is the one the next line begins with";
    (void)pat;
    std::string xcov = section(f, "xcov");
    EXPECT_TRUE(has(xcov, "NAME=1\nID  =1\nROTS=\n"));
    EXPECT_TRUE(has(xcov, "NAME=2\nID  =2\nROTS=1 3 \n"));
    std::string sites = section(f, "site");
    EXPECT_TRUE(has(sites, "NAME=Main"));
    EXPECT_FALSE(has(sites, "NAME=Hidden"));
}

TEST(Sections, PersonTexts) {
    fresh();
    fx::call_set c = fx::small_call(2025);
    staff_rec *ann = c.ann;
    snprintf(ann->pager, sizeof ann->pager, "555-0101");
    str_set("first line\r\nsecond", &ann->note_text);
    ann->req.begin[3] = 10300, ann->req.length[3] = 2, ann->req.kind[3] = 1;
    str_set("Vacation", &ann->req.note[3]);
    ann->req.selected = 3;
    note_rec *note = (note_rec *)local_alloc(sizeof(note_rec));
    str_set(" Call\r\nswap ", &note->text);
    note->span = 1;
    ann->notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    ann->notes[5] = note;
    std::string staff = section(write_to_string(info_for(SCH_FULL)), "staff");
    size_t bo = staff.find("NAME=Bo Chen");
    std::string a = staff.substr(0, bo), rest = staff.substr(bo);
    EXPECT_TRUE(has(a, "\nPAGR=555-0101\n"));
    EXPECT_FALSE(has(rest, "PAGR=") || has(rest, "TELE=") || has(rest, "EMAI="));
    EXPECT_TRUE(has(a, std::string("\nNOTE=first line\2\1second\n")));
    EXPECT_TRUE(has(a, "\nSRDY=1 3\n10300 2 c1 \"Vacation\n"));
    EXPECT_FALSE(has(rest, "SRDY="));
    EXPECT_TRUE(has(a, "\nPNOT=0 0 5 0 1 0 0 0 \"Call\\rswap\n"))
        << "CR written as \\r, LF dropped, blanks trimmed";

    sch_save_info scrambled = info_for(SCH_FULL);
    scrambled.ssle_level = 12;
    std::string s2 = section(write_to_string(scrambled), "staff");
    EXPECT_TRUE(has(s2, "\nNAMe=!"));
    EXPECT_TRUE(has(s2, "\nPAGR=!"));
    EXPECT_STREQ(ann->pager, "555-0101") << "the record keeps its text";
}

// Changes-only saving switched on and every record's snapshot taken: the
// save info to write with.
sch_save_info start_changes_only() {
    settings.track_chgs = 1;
    sch_info = info_for(SCH_CHANGES);
    sch_info.track_chgs = 1;
    snapshot_records();
    return sch_info;
}

TEST(Sections, ChangesOnlyComparison) {
    fresh();
    fx::block_set b = fx::small_block(2025);
    sch_save_info info = start_changes_only();
    // Nothing changed: the header, no record, no DELN, no SORT, the data part.
    std::string none = write_to_string(info);
    EXPECT_FALSE(has(none, "\nSECT=page\n") || has(none, "\nSECT=staff\n") || has(none, "\nSECT=service\n"));
    EXPECT_FALSE(has(none, "DELN=") || has(none, "SORT="));
    EXPECT_TRUE(has(none, "\nSECT=data\n"));
    // A renamed page does not count; new block starts do.
    snprintf(b.page1->name, sizeof b.page1->name, "Renamed");
    EXPECT_FALSE(has(write_to_string(info), "\nSECT=page\n"));
    b.page1->block_starts[3] += 1;
    std::string moved = write_to_string(info);
    EXPECT_TRUE(has(section(moved, "page"), "NAME=Renamed"));
    // Moving a service up the list: SORT for kind 2, and during the order
    // pass the unique ids of every service and 65535.
    move_obj(OBJ_SERVICE, b.clinic->id, b.icu->id, 0, 0);
    EXPECT_TRUE(has(write_to_string(info), "\nSORT=2 >\n"));
    order_pass_running = 1;
    std::string pass = write_to_string(info);
    order_pass_running = 0;
    std::string ids;
    for (obj_rec *r = service_list; r; r = r->next)
        ids += std::string{(char)(r->unid & 255), (char)(r->unid >> 8)};
    EXPECT_TRUE(has(pass, "\nSORT=2 <\n" + ids + "\xFF\xFF>\n"));
    settings.track_chgs = 0;
}

// A block's own requirement rows live apart from their service: the
// snapshot keeps a copy of them, so an edit shows and an untouched service
// is not sent.
TEST(Sections, ChangesOnlyBlockRequirementRows) {
    fresh();
    fx::block_set b = fx::small_block(2025);
    sch_save_info info = start_changes_only();
    block_req_rows_rec *rows = edit_block_req_rows(b.icu->req);
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(has(write_to_string(info), "\nSECT=service\n")) << "rows of zeros are no change";
    rows->block_req_types[3][0] = (int8_t)b.pgy1->id;
    rows->block_req_norm[3][0] = 2;
    std::string sent = section(write_to_string(info), "service");
    EXPECT_TRUE(has(sent, "\nSBLK=3 " + std::to_string(b.pgy1->id) + " 2 \n")) << sent;
    snapshot_records();
    EXPECT_FALSE(has(write_to_string(info), "\nSECT=service\n")) << "the copy is the snapshot's own";
    rows->block_req_norm[3][0] = 4;
    EXPECT_TRUE(
        has(section(write_to_string(info), "service"), "\nSBLK=3 " + std::to_string(b.pgy1->id) + " 4 \n"));
    free_block_req_rows(b.icu->req);
    EXPECT_TRUE(has(write_to_string(info), "\nSECT=service\n")) << "rows gone since the snapshot";
    settings.track_chgs = 0;
}

// Notes since the snapshot: an untouched note is not sent, a changed one is
// (even when the change forgot its flag), and a day whose notes were all
// removed is sent as a removal.
TEST(Sections, ChangesOnlyNotes) {
    fresh();
    fx::block_set b = fx::small_block(2025);
    staff_rec *ann = b.ann;
    ann->notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    note_rec *kept = (note_rec *)local_alloc(sizeof(note_rec));
    note_rec *gone = (note_rec *)local_alloc(sizeof(note_rec));
    str_set("Kept", &kept->text);
    str_set("Gone", &gone->text);
    ann->notes[5] = kept;
    ann->notes[9] = gone;
    settings.track_chgs = 1;
    sch_info = info_for(SCH_CHANGES);
    sch_info.track_chgs = 1;
    snapshot_records();
    sch_save_info info = sch_info;
    EXPECT_FALSE(has(write_to_string(info), "\nSECT=staff\n")) << "nothing changed yet";
    kept->color = 3; // a setting changed without the changed flag
    std::string one = section(write_to_string(info), "staff");
    EXPECT_TRUE(has(one, "\nPNOT=0 0 5 3 "));
    EXPECT_FALSE(has(one, "\"Gone"));
    snapshot_records();
    ann->notes[9] = nullptr;
    std::string removed = section(write_to_string(info), "staff");
    EXPECT_TRUE(has(removed, "\nPNOT=0 0 9 0 0 0 0 0 \"-.-\n"));
    EXPECT_FALSE(has(removed, "\"Kept"));
    str_free(&gone->text);
    local_free(gone);
    settings.track_chgs = 0;
}

} // namespace

namespace {

// The reader's loop over the same tables: every plain row of the record
// tables, written from one record and read into a fresh one, writes again
// the same line.
TEST(Sections, RecordTablesReadBackTheirOwnLines) {
    fresh();
    fx::call_set c = fx::small_call(2025);
    c.calls->pero = 4, c.calls->bldz[0] = 9, c.calls->publ = 10300, c.calls->tsvn = 1;
    c.med_night->sbru = 3, c.med_night->start_day = 10240, c.med_night->inhc = 0;
    c.ann->hire = 10200, c.ann->cfte = 5, c.ann->spouse = 2, c.ann->spouse_flag = -1;
    const struct {
        const char *what;
        const tag_row *rows;
        int n;
        obj_rec *rec;
        int size;
    } tables[] = {{"page", page_tag_table, page_tag_count, c.calls, (int)sizeof(page_rec)},
                  {"line", line_tag_table, line_tag_count, c.med_night, (int)sizeof(service_rec)},
                  {"service", service_tag_table, service_tag_count, c.med, (int)sizeof(service_rec)},
                  {"staff", staff_tag_table, staff_tag_count, c.ann, (int)sizeof(staff_rec)},
                  {"skill", skill_tag_table, skill_tag_count, c.att, (int)sizeof(skill_rec)}};
    sch_info = info_for(SCH_FULL);
    int plain = 0;
    for (const auto &t : tables) {
        SCOPED_TRACE(t.what);
        std::string blank(t.size, '\0');
        for (int i = 0; i < t.n; i++) {
            const tag_row *row = &t.rows[i];
            if (row->form == TF_CUSTOM || row->form == TF_ROW || (row->nfields && row->f[0].kind == TK_STR))
                continue;
            auto line_of = [&](const void *rec) {
                char *buf = nullptr;
                size_t size = 0;
                sch_fp = open_memstream(&buf, &size);
                write_tag_row(rec, row);
                fclose(sch_fp);
                sch_fp = nullptr;
                std::string s(buf, size);
                free(buf);
                return s;
            };
            std::string line = line_of(t.rec);
            if (line.empty() || line.find('\n') + 1 != line.size()) continue;
            std::string copy(blank);
            memcpy(copy.data(), t.rec, t.size);
            for (int k = 0; k < row->nfields; k++) {
                const tag_field *f = &row->f[k];
                static const int size[] = {4, 1, 1, 2, 2, 8, 4, 1, sizeof(char *)};
                memset(copy.data() + f->at, 0, (size_t)size[f->kind] * f->count);
            }
            read_tag_value(copy.data(), row, line.substr(5, line.size() - 6).c_str());
            EXPECT_EQ(line_of(copy.data()), line) << row->tag;
            plain++;
        }
    }
    EXPECT_GT(plain, 30);
}

} // namespace

// Round trips: a schedule written, read back and written again gives the
// same bytes, for the fixture schedules (with a few values of every line
// kind set) and for a generated large one.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/abbr.h"
#include "model/clinic_times.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/stats_staffing.h"
#include "model/text.h"
#include "platform/msgbox.h"
#include "reader_helpers.h"
#include "rules/rule_fixture.h"

#include <cstring>

namespace {

void fresh_settings() {
    settings_set_defaults(&settings);
    reset_header_values();
    settings.track_chgs = 0;
    init_holidays(0, 0);
    holiday_tab.selected = -1;
}

// Where two files first differ, as the line of each.
std::string first_difference(const std::string &a, const std::string &b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
    if (at == a.size() && at == b.size()) return "";
    size_t start = a.rfind('\n', at ? at - 1 : 0);
    start = start == std::string::npos ? 0 : start + 1;
    return "at byte " + std::to_string(at) + ": first \"" + a.substr(start, a.find('\n', at) - start) +
           "\" second \"" + b.substr(start, b.find('\n', at) - start) + "\"";
}

// A note on a day of a record's chains.
void add_note(obj_rec *r, int day, const char *text) {
    if (!r->notes) r->notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    note_rec *n = (note_rec *)local_alloc(sizeof(note_rec));
    n->publish = 1;
    str_set(text, &n->text);
    n->next = r->notes[day];
    r->notes[day] = n;
}

void expect_round_trip(const char *what) {
    // The shown page keeps its title as its name, as it has before any
    // save and after every read.
    if (cpg) view_title();
    pack_ids_as_read();
    std::string first = save_to_string();
    msgbox_clear();
    load_from_string(first);
    EXPECT_EQ(load_problems, 0) << what;
    std::string second = save_to_string();
    EXPECT_EQ(first_difference(first, second), "") << what;
    EXPECT_EQ(msgbox_shown_count(), 0) << what;
}

TEST(RoundTrip, SmallCallSchedule) {
    fresh_settings();
    fx::call_set c = fx::small_call(2025);
    goto_page(c.calls, 0);
    expect_round_trip("small call schedule");
}

TEST(RoundTrip, SmallBlockSchedule) {
    fresh_settings();
    fx::block_set b = fx::small_block(2025);
    // A block schedule holds its own year as its calendar-year range, and
    // its block-headings option on, once it has been read; a fresh fixture
    // has neither yet.
    first_year = last_year = 2025;
    sch_hdr.blkh[0] = 1;
    goto_page(b.page1, 0);
    expect_round_trip("small block schedule");
}

// A provider-group schedule says so with ACAD=-1 and stays one.
TEST(RoundTrip, ProviderGroupSchedule) {
    fresh_settings();
    fx::block_set b = fx::small_block(2025);
    first_year = last_year = 2025;
    provider_group = 1;
    goto_page(b.page1, 0);
    std::string text = save_to_string();
    EXPECT_NE(text.find("\nACAD=-1\n"), std::string::npos);
    load_from_string(text);
    EXPECT_EQ(provider_group, 1);
    EXPECT_EQ(acad_sched, 1);
    expect_round_trip("provider-group schedule");
    clear_schedule();
}

// A value of every line kind: texts, id lists, flags (packed and plain),
// raw, run-length and plain rows, request lines, notes, holidays and the
// data part's account lines.
TEST(RoundTrip, CallScheduleWithEveryLineKind) {
    fresh_settings();
    fx::call_set c = fx::small_call(2025);
    snprintf(sch_hdr.web_login, sizeof sch_hdr.web_login, "%s", "kavri-login");
    snprintf(sch_hdr.web_sid, sizeof sch_hdr.web_sid, "%s", "S123");
    snprintf(sch_hdr.dept_name, sizeof sch_hdr.dept_name, "%s", "Medicine");
    snprintf(sch_hdr.contact_email, sizeof sch_hdr.contact_email, "%s", "a@b.org");
    sch_hdr.tgtr_each_frame = 1;
    sch_hdr.wsrq[2] = 40;
    snprintf(sch_hdr.wsrq_cutoff, sizeof sch_hdr.wsrq_cutoff, "%s", "17:00");
    holiday_tab.begin[0] = 10233;
    holiday_tab.length[0] = 2;
    holiday_tab.kind[0] = 2;
    str_set("Winter break", &holiday_tab.note[0]);
    for (int i = 1; i <= 364; i++)
        if (i % 7 == 3) fx::set_day(c.med_night, i, c.bo->id);
    c.cy->clinic_am = new_day_array(c.cy->id);
    for (int i = 1; i <= 200; i++) c.cy->clinic_am->v[i] = (int16_t)((i * 37) % 251);
    c.surg_call->finl = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    for (int i = 0; i < DAY_ARRAY_LEN; i++) c.surg_call->finl[i] = 0;
    for (int i = 1; i <= 300; i++) c.surg_call->finl[i] = (int16_t)(i % 2 ? -1 : 300 + i);
    c.bo->xpay = new_day_array(c.bo->id);
    for (int i = 1; i <= DAY_LAST_INDEX; i++) c.bo->xpay->v[i] = (int16_t)i;
    for (int i = 100; i <= 400; i++) fx::set_day(c.di, i, 5 << 4 | 2);
    new_obj(OBJ_SITE, "Main");
    c.ann->sites[0] = (int16_t)found_obj->id;
    c.ann->lines[0] = (int16_t)c.med_call->id;
    c.ann->lines[1] = (int16_t)c.surg_call->id;
    c.ann->vc.vset[3] = 0; // packed flags with a hole
    c.bo->vc.avse[1] = 1;
    c.ann->req.begin[0] = 10240;
    c.ann->req.length[0] = 3;
    c.ann->req.kind[0] = 2;
    str_set("Conference", &c.ann->req.note[0]);
    snprintf(c.ann->phone, sizeof c.ann->phone, "%s", "555-0100");
    str_set("Line one\nLine two", &c.ann->note_text);
    str_set("Pager\t123\t1", &c.ann->contacts[0]);
    c.ann->ptgt = 12;
    c.ann->hire = 10230;
    c.med_call->shift_start = 32;
    c.med_call->shift_end = 68;
    c.med_call->shift_len = 36;
    c.med_call->standby[0] = (int16_t)c.att->id;
    c.med_call->whrs[0] = 3;
    c.med_call->whrs[1] = 10;
    c.med->req.req_types[0] = (int8_t)c.att->id;
    c.med->req.req_norm[0] = 2;
    c.med->pq[0][0] = 2;
    c.med->pq[0][1] = 14;
    str_set("a footnote", &c.med->fnot);
    c.med->weights[0] = 150;
    str_set("A title", &c.calls->title);
    str_set("Week", &c.calls->titles[0][7]);
    str_set("view", &c.calls->pw_view[2]);
    c.calls->print_scale[0] = 1.5f;
    c.calls->slot_frame[2][0] = 7;
    // A working template of two weeks and a named one.
    line_template_rec &t = c.med_call->tpl;
    t.length = 14;
    t.base_day = 10240;
    t.options[1] = 1;
    t.tplt = (int16_t *)local_alloc(16 * sizeof(int16_t));
    t.tptm = (int16_t *)local_alloc(16 * sizeof(int16_t));
    for (int i = 0; i < 14; i++) t.tplt[i] = (int16_t)(i % 3 ? c.ann->id : c.bo->id), t.tptm[i] = (int16_t)i;
    c.med_call->named_templates = (line_template_rec *)local_alloc(10 * sizeof(line_template_rec));
    line_template_rec &named = c.med_call->named_templates[0];
    snprintf(named.name, sizeof named.name, "%s", "Summer");
    named.length = 7;
    named.tplt = (int16_t *)local_alloc(9 * sizeof(int16_t));
    for (int i = 0; i < 7; i++) named.tplt[i] = (int16_t)c.cy->id;
    // A personal template of Ann's for the medicine call line.
    c.ann->templates = (line_template_rec *)local_alloc(MAX_PERSONAL_TEMPLATES * sizeof(line_template_rec));
    line_template_rec &mine = c.ann->templates[0];
    snprintf(mine.name, sizeof mine.name, "%s", "Med call");
    mine.line = (int16_t)c.med_call->id;
    mine.length = 7;
    mine.base_day = 10244;
    mine.options[2] = 1;
    mine.tplt = (int16_t *)local_alloc(9 * sizeof(int16_t));
    mine.tptm = (int16_t *)local_alloc(9 * sizeof(int16_t));
    for (int i = 0; i < 7; i++) mine.tplt[i] = (int16_t)c.ann->id, mine.tptm[i] = (int16_t)(i + 1);
    goto_page(c.calls, 0);
    pack_ids_as_read();
    int ann_id = c.ann->id, med_call_id = c.med_call->id;
    expect_round_trip("call schedule with every line kind");
    staff_rec *ann = (staff_rec *)find_obj(OBJ_STAFF, ann_id);
    ASSERT_NE(ann, nullptr);
    EXPECT_STREQ(ann->note_text, "Line one\nLine two");
    EXPECT_STREQ(ann->contacts[0], "Pager\t123\t1");
    EXPECT_EQ(ann->req.kind[0], 2);
    EXPECT_STREQ(sch_hdr.web_sid, "S123");
    service_rec *med_call = (service_rec *)find_obj(OBJ_LINE, med_call_id);
    ASSERT_NE(med_call, nullptr);
    EXPECT_EQ(med_call->tpl.length, 14);
    ASSERT_NE(med_call->tpl.tptm, nullptr);
    EXPECT_EQ(med_call->tpl.tptm[13], 13);
    ASSERT_NE(med_call->named_templates, nullptr);
    EXPECT_STREQ(med_call->named_templates[0].name, "Summer");
    ASSERT_NE(ann->templates, nullptr);
    const line_template_rec &back = ann->templates[0];
    EXPECT_STREQ(back.name, "Med call");
    EXPECT_EQ(back.line, med_call_id);
    EXPECT_EQ(back.length, 7);
    EXPECT_EQ(back.options[2], 1);
    ASSERT_NE(back.tptm, nullptr) << "the rows before TPLT come back too";
    EXPECT_EQ(back.tptm[6], 7);
}

// The document-wide settings that other boxes keep: both chains of
// document notes, the target tables, the statistics view's tally days, the
// special-day captions and the call or shift page last shown.
TEST(RoundTrip, DocumentNotesTargetsAndCaptions) {
    fresh_settings();
    fx::call_set c = fx::small_call(2025);
    add_note(&doc_notes[0], 3, "Staff meeting");
    add_note(&doc_notes[1], 5, "Second list");
    sch_hdr.gtar = (int16_t *)local_alloc((TARGET_TABLE + 4) * sizeof(int16_t));
    sch_hdr.gtse[3] = (int16_t *)local_alloc((TARGET_TABLE + 4) * sizeof(int16_t));
    for (int i = 0; i < TARGET_TABLE; i++) {
        sch_hdr.gtar[i] = (int16_t)(i % 5 ? 0 : 40 + i % 7);
        sch_hdr.gtse[3][i] = (int16_t)((i * 31) % 97);
    }
    // Runs: a run-length row with a checkpoint table, which a page set's
    // row carries after its bytes although its set number stands where the
    // table is announced.
    sch_hdr.gtse[5] = (int16_t *)local_alloc((TARGET_TABLE + 4) * sizeof(int16_t));
    for (int i = 0; i < TARGET_TABLE; i++) sch_hdr.gtse[5][i] = (int16_t)(i / 20 + 1);
    std::string written = save_to_string();
    size_t at = written.find("GTSE=308");
    at = written.find("GTSE=308", at + 1);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(written.find("<\n<", at), std::string::npos);
    stats_staffing_rec(62); // weekdays Monday to Friday, holidays left out
    snprintf(sch_hdr.spdc[2], sizeof sch_hdr.spdc[2], "%s", "Grand rounds");
    goto_page(c.calls, 0);
    expect_round_trip("document notes, targets and captions");
    ASSERT_NE(doc_notes[0].notes, nullptr);
    ASSERT_NE(doc_notes[0].notes[3], nullptr);
    EXPECT_STREQ(doc_notes[0].notes[3]->text, "Staff meeting");
    ASSERT_NE(doc_notes[1].notes, nullptr);
    ASSERT_NE(doc_notes[1].notes[5], nullptr);
    EXPECT_STREQ(doc_notes[1].notes[5]->text, "Second list");
    ASSERT_NE(sch_hdr.gtse[3], nullptr);
    EXPECT_EQ(sch_hdr.gtse[3][33], (33 * 31) % 97);
    ASSERT_NE(sch_hdr.gtse[5], nullptr);
    EXPECT_EQ(sch_hdr.gtse[5][305], 305 / 20 + 1);
    EXPECT_EQ(sch_hdr.gtar[10], 43);
    EXPECT_EQ(stats_staffing->weekdays, 62);
    EXPECT_EQ(stats_staffing->sdoh, 0);
    EXPECT_STREQ(sch_hdr.spdc[2], "Grand rounds");
    stats_staffing_rec(255);
    // The page type last shown goes to the view flags, which LDPG is
    // written from.
    load_from_string("ACAD=0\nYEAR=2025\nLDPG=3 0\n");
    EXPECT_EQ(last_call_page_type, PAGE_SHIFT);
}

TEST(RoundTrip, GeneratedLargeSchedule) {
    build_large_schedule();
    init_holidays(0, 0);
    holiday_tab.selected = -1;
    view_title();
    std::string first = save_to_string();
    ASSERT_GT(first.size(), 100000u);
    load_from_string(first);
    EXPECT_EQ(load_problems, 0);
    int persons = 0, lines = 0;
    for (obj_rec *r = staff_list; r; r = r->next) persons++;
    for (obj_rec *r = line_list; r; r = r->next) lines++;
    EXPECT_EQ(persons, 600);
    EXPECT_EQ(lines, 120);
    EXPECT_EQ(first_difference(first, save_to_string()), "");
}

} // namespace

// Rules with their condition chains travel through the schedule reader too:
// operators, id lists, day offsets and spans, notes and a rule's publish flag.
TEST(RoundTrip, CallScheduleWithRules) {
    fresh_settings();
    fx::call_set c = fx::small_call(2025);
    rule_rec *staffby = rx::rule("Med staff", RT_STAFFBY);
    rx::cond(staffby, CK_SKILL, {c.att->id});
    rx::op(staffby, OP_MINUS);
    rx::cond(staffby, CK_STAFF, {c.di->id});
    rule_rec *cover = rx::rule("Call coverage", RT_COVERAGE);
    set_abbr(cover, "CC");
    cover->publish = 2;
    rx::cond(cover, CK_STAFF, {c.ann->id, c.bo->id});
    rx::op(cover, OP_OR);
    cond_node *n = rx::cond(cover, CK_CALL, {c.med_call->id, c.surg_call->id}, 0, -2, 3, 0, 5);
    snprintf(n->note, sizeof n->note, "two days before, for four days");
    rx::cond(cover, CK_WEEKDAY, {2, 3, 4, 5, 6});
    goto_page(c.calls, 0);
    std::string first = save_to_string();
    ASSERT_NE(first.find("NAME=Call coverage"), std::string::npos);
    expect_round_trip("call schedule with rules");
    // The rules read back are the ones written, not merely the same bytes.
    rule_rec *back = nullptr;
    for (obj_rec *x = rule_list; x; x = x->next)
        if (!strcmp(x->name, "Call coverage")) back = (rule_rec *)x;
    ASSERT_NE(back, nullptr);
    int conds = 0;
    for (cond_node *k = back->first_cond; k; k = k->next) conds++;
    EXPECT_EQ(conds, 4);
    EXPECT_EQ(back->publish, 2);
}

// A clinic's own half-day hours are kept in the file and read back; a
// clinic without them writes no work-hours line.
TEST(RoundTrip, ClinicHalfDayHours) {
    fresh_settings();
    fx::block_set b = fx::small_block(2025);
    first_year = last_year = 2025;
    sch_hdr.blkh[0] = 1;
    service_rec *peds = fx::clinic("Peds");
    fx::clinic("GI");
    goto_page(b.page1, 0);
    EXPECT_EQ(save_to_string().find("WHRS="), std::string::npos);
    set_clinic_default_code(peds, 1, (57 + 1) + 256 * (72 + 1)); // PM 14:15 to 18:00
    std::string text = save_to_string();
    EXPECT_NE(text.find("\nWHRS=0 18746 0 0 0 \n"), std::string::npos);
    load_from_string(text);
    service_rec *read = nullptr;
    for (obj_rec *o = clinic_list; o; o = o->next)
        if (!strcmp(o->name, "Peds")) read = (service_rec *)o;
    ASSERT_NE(read, nullptr);
    int start = 0, end = 0;
    session_default_times(read, &start, &end, 1);
    EXPECT_EQ(start, 57);
    EXPECT_EQ(end, 72);
    session_default_times(read, &start, &end, 0);
    EXPECT_EQ(start, 32) << "the morning keeps the standard hours";
    expect_round_trip("clinic half-day hours");
}

// A person's custom hours of a clinic half-day are kept in the file, one
// row per half-day, and read back onto the same days; a second save gives
// the same bytes.
TEST(RoundTrip, PersonCustomClinicHours) {
    fresh_settings();
    fx::block_set b = fx::small_block(2025);
    first_year = last_year = 2025;
    sch_hdr.blkh[0] = 1;
    service_rec *peds = fx::clinic("Peds");
    goto_page(b.page1, 0);
    b.ann->clinic_am = new_day_array(b.ann->id);
    b.ann->clinic_pm = new_day_array(b.ann->id);
    b.ann->clinic_am->v[10] = (int16_t)peds->id;
    b.ann->clinic_pm->v[12] = (int16_t)(peds->id | 0x2000);
    const int am_code = (33 + 1) + 256 * (50 + 1); // 8:15 to 12:30
    const int pm_code = 256 * (76 + 1);            // the standard start, to 19:00
    ASSERT_EQ(set_clinic_time_code(b.ann, 0, 10, am_code), 1);
    ASSERT_EQ(set_clinic_time_code(b.ann, 1, 12, pm_code), 1);
    ASSERT_EQ(set_clinic_time_code(b.ann, 0, 435, am_code), 1) << "the last day a block schedule keeps";
    std::string text = save_to_string();
    EXPECT_NE(text.find("CLTA"), std::string::npos);
    EXPECT_NE(text.find("CLTP"), std::string::npos);
    EXPECT_EQ(text.find("CLTE"), std::string::npos) << "no evening hours, no evening row";
    load_from_string(text);
    staff_rec *ann = nullptr;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (!strcmp(o->name, "Ann Lee")) ann = (staff_rec *)o;
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(clinic_time_code(ann, 0, 10), am_code);
    EXPECT_EQ(clinic_time_code(ann, 1, 12), pm_code);
    EXPECT_EQ(clinic_time_code(ann, 0, 435), am_code);
    EXPECT_EQ(clinic_time_code(ann, 0, 11), 0);
    EXPECT_EQ(clinic_time_code(ann, 2, 10), 0);
    ASSERT_NE(ann->clinic_times[0], nullptr);
    EXPECT_EQ(ann->clinic_times[0]->v[0], ann->id) << "the row belongs to its person";
    int start = 0, end = 0;
    service_rec *read_peds = (service_rec *)find_obj(OBJ_CLINIC, ann->clinic_am->v[10] & 0xfff);
    ASSERT_NE(read_peds, nullptr);
    session_times_on_day(read_peds, ann, 10, 0, &start, &end);
    EXPECT_EQ(start, 33);
    EXPECT_EQ(end, 50);
    expect_round_trip("a person's custom clinic hours");
}

// Opening a schedule leaves the TALLY page's pay switches as its lines'
// marks allow: the extra-pay pair no line uses counts every day again, the
// remote pair a line uses stays as chosen, and PTO credits only goes.
TEST(RoundTrip, OpeningResetsThePaySwitchesOfMarksNoLineUses) {
    fresh_settings();
    fx::call_set c = fx::small_call(2025);
    goto_page(c.calls, 0);
    c.med_call->xpay = new_day_array(c.med_call->id);
    ASSERT_NE(c.med_call->xpay, nullptr);
    c.med_call->xpay->v[50] = 0x10;
    pack_ids_as_read();
    std::string file = save_to_string();
    settings.infobox_tally_pay = TALLY_PAY_EXTRA | TALLY_PAY_TELEHEALTH | TALLY_PAY_VAC_CREDITS;
    load_from_string(file);
    EXPECT_EQ(settings.infobox_tally_pay, TALLY_PAY_REGULAR | TALLY_PAY_EXTRA | TALLY_PAY_TELEHEALTH);
    settings.infobox_tally_pay = 0;
}

// The file keeps a condensed service's flag, not its lines' places: read
// back, every line of the service takes its place in the group (1 the
// first, 2 the next), the lines of other services none, and the file
// written again is the same.
TEST(RoundTrip, CondensedServiceLinesTakeTheirPlacesWhenRead) {
    fresh_settings();
    fx::call_set c = fx::small_call(2025);
    c.med->cond = 1;
    show_titled(c.calls);
    pack_ids_as_read();
    std::string text = save_to_string();
    for (size_t at = text.find("\nCOND="); at != std::string::npos; at = text.find("\nCOND=", at + 1))
        EXPECT_EQ(text.compare(at, 8, "\nCOND=1\n"), 0) << "only the service's flag is written";
    load_from_string(text);
    service_rec *call = fx::line_named("Med call"), *night = fx::line_named("Med night");
    service_rec *surg = fx::line_named("Surg call");
    ASSERT_TRUE(call && night && surg);
    EXPECT_EQ(call->cond, 1);
    EXPECT_EQ(night->cond, 2);
    EXPECT_EQ(surg->cond, 0);
    EXPECT_EQ(first_difference(text, save_to_string()), "");
}

// Online edits replayed on a downloaded schedule: line edits (who works,
// custom times, split partners, notes), repeated texts, SXF lines in both
// forms, range edits of persons and clinic layers, new staff, and hostile
// values that must stay inside their fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/checkout_user.h"
#include "model/contact_id.h"
#include "panels/note_ops.h"
#include "panels/setup.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "schedfile/other_year.h"
#include "schedfile/reader_helpers.h"
#include "schedfile/save.h"
#include "schedfile/tags.h"
#include "schedfile/year_range.h"
#include "model/paths.h"
#include "support/files.h"
#include "web/client_state.h"
#include "web/fake_kavri.h"
#include "web/online_edits.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/retrieve.h"
#include "web/web_fixture.h"
#include "web/xsched.h"

namespace {

// The edit record of a line or person row on a day index with its fields.
std::string edit(int index, int row, const std::string &fields) {
    char head[64];
    snprintf(head, sizeof head, "%d 0 %d 0", day_of_index(index), row);
    return std::string(head) + "\tlabel\t" + fields;
}

struct OnlineEdits : ::testing::Test {
    fx::call_set c;
    void SetUp() override {
        c = fx::small_call(2025);
        free_oled_list();
        oled_applied_count = 0, oled_flags = 0, staff_added = 0, merge_refresh = 0;
        oled_first_day = sched_last_jd, oled_last_day = 0;        // as a load begins
        c.med_call->shift_start = 28, c.med_call->shift_end = 68; // 7:00-17:00
    }
    int on(int index) { return fx::day(c.med_call, index); }
};

TEST_F(OnlineEdits, ALineEditPutsAndClearsThePersonOfTheDay) {
    int line = c.med_call->unid;
    apply_oled(edit(5, line, "S=" + std::to_string(c.bo->unid)).c_str());
    EXPECT_EQ(on(5), c.bo->id);
    apply_oled(edit(5, line, "S=-1").c_str());
    EXPECT_EQ(on(5), 0);
    EXPECT_EQ(oled_applied_count, 2);
    // The same text again is applied once: the day stays as it was left.
    fx::set_day(c.med_call, 5, c.di->id);
    apply_oled(edit(5, line, "S=-1").c_str());
    EXPECT_EQ(on(5), c.di->id);
    EXPECT_EQ(oled_applied_texts(), 2);
    // A person row by minus the unique id; an unknown row changes nothing.
    apply_oled(edit(6, 99999, "S=" + std::to_string(c.bo->unid)).c_str());
    EXPECT_EQ(on(6), 0);
}

TEST_F(OnlineEdits, TimesSetTheDaysCustomHoursOnlyWhenTheyDiffer) {
    int line = c.med_call->unid;
    apply_oled(edit(7, line, "T=7a-5p").c_str());
    EXPECT_TRUE(!c.med_call->custom_times || !c.med_call->custom_times[7]) << "the line's own hours";
    apply_oled(edit(8, line, "T=7a-3:30p").c_str());
    ASSERT_NE(c.med_call->custom_times, nullptr);
    EXPECT_EQ(c.med_call->custom_times[8], (62 + 1) * 256) << "end 15:30, start the default";
    apply_oled(edit(8, line, "T=7a-3:30p\tH=1").c_str()); // equal to the day's custom hours
    EXPECT_EQ(c.med_call->custom_times[8], (62 + 1) * 256);

    struct {
        const char *text;
        int start, end;
    } times[] = {{"7a-3:30p", 28, 62}, {"12p-12a", 48, 0}, {"11:45p-7a", 95, 28}, {"9-5p", 36, 68}};
    for (auto &t : times) {
        int s = -1, e = -1, os, oe;
        EXPECT_EQ(parse_oled_times(t.text, &s, &e, &os, &oe), 1) << t.text;
        EXPECT_EQ(s, t.start) << t.text;
        EXPECT_EQ(e, t.end) << t.text;
    }
    int s, e, os, oe;
    EXPECT_EQ(parse_oled_times("7a", &s, &e, &os, &oe), 0);
}

TEST_F(OnlineEdits, SplitPartnersAndNotes) {
    int line = c.med_call->unid;
    apply_oled(
        edit(9, line, "s=" + std::to_string(c.cy->unid) + ".40\tt=" + std::to_string(c.di->unid) + ".60")
            .c_str());
    ASSERT_NE(c.med_call->spid, nullptr);
    EXPECT_EQ(c.med_call->spid[9], c.cy->id);
    EXPECT_EQ(c.med_call->sptm[9], 40);
    ASSERT_NE(c.med_call->twsi, nullptr);
    EXPECT_EQ(c.med_call->twsi[9], c.di->id);
    EXPECT_EQ(c.med_call->twtm[9], 60);
    apply_oled(edit(9, line, "s=99999.40").c_str());
    EXPECT_EQ(c.med_call->spid[9], 0) << "an unknown partner clears the day's";

    apply_oled(edit(10, line, "N=Bring pager").c_str());
    note_rec *n = note_at_day(c.med_call, 10);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->text, "Bring pager");
    EXPECT_EQ(n->publish, 1);
    apply_oled(edit(11, line, "n=Private one").c_str());
    ASSERT_NE(note_at_day(c.med_call, 11), nullptr);
    EXPECT_EQ(note_at_day(c.med_call, 11)->publish, 0);
    apply_oled(edit(11, line, "\tS-\tS=-1").c_str());
    EXPECT_NE(note_at_day(c.med_call, 11), nullptr) << "S- after a TAB keeps the note";
    apply_oled(edit(11, line, "S=-1").c_str());
    EXPECT_EQ(note_at_day(c.med_call, 11), nullptr) << "an edit without a note frees the day's";
}

TEST_F(OnlineEdits, SxfLinesInTextAndBinaryForm) {
    int line = c.med_call->unid, bo = c.bo->unid;
    char text[200];
    // Bo, run for four days; 0 clears; -1 -4 leaves four days alone; Bo again.
    for (int i = 20; i <= 31; i++) fx::set_day(c.med_call, i, c.di->id);
    snprintf(text, sizeof text, "SXF:%d -20 %d 12\t%d -4 0 -1 -4 %d", day_of_index(20), line, bo, bo);
    apply_oled(text);
    int want[] = {c.bo->id, c.bo->id, c.bo->id, c.bo->id, 0,
                  c.di->id, c.di->id, c.di->id, c.di->id, c.bo->id};
    for (int i = 0; i < 10; i++) EXPECT_EQ(on(20 + i), want[i]) << "day " << 20 + i;
    EXPECT_EQ(oled_applied_count, 1);

    // Binary values follow the line in the file; the reader goes on after them.
    unsigned char bytes[] = {
        (unsigned char)(bo & 0xff), (unsigned char)(bo >> 8), 0xfd, 0xff, 'N', 'E', 'X', 'T'};
    sch_fp = fmemopen(bytes, sizeof bytes, "rb");
    snprintf(text, sizeof text, "SXF:%d -21 %d 3 2\t", day_of_index(40), line);
    apply_oled(text);
    char rest[5] = "";
    ASSERT_EQ(fread(rest, 1, 4, sch_fp), 4u);
    fclose(sch_fp);
    sch_fp = nullptr;
    EXPECT_STREQ(rest, "NEXT");
    for (int i = 40; i < 43; i++) EXPECT_EQ(on(i), c.bo->id) << "day " << i;
    EXPECT_EQ(on(43), 0);
}

// SXF lines that start before the schedule or run far: index 0 (the day
// array's owner) is never written, a run the peer makes two thousand
// million days long ends at the array's end, and binary values past the
// line's day count are read from the file but not written.
TEST_F(OnlineEdits, SxfLinesKeepToTheDaysTheyMayWrite) {
    int line = c.med_call->unid, bo = c.bo->unid;
    struct {
        const char *what;
        int first;        // day index of the line's first day
        std::string rest; // day count (and value count) up to the TAB, then the text values
        int binary;       // values of Bo in the file after the line
        int from, to;     // day indices that end with Bo
    } cases[] = {
        {"a day before the schedule", 0, "3\t" + std::to_string(bo) + " " + std::to_string(bo), 0, 1, 1},
        {"a run to the end", 300, "5\t" + std::to_string(bo) + " -2000000000", 0, 300, DAY_LAST_INDEX},
        {"a run from before the start", -5, "9\t" + std::to_string(bo) + " -2000000000", 0, 1,
         DAY_LAST_INDEX},
        {"binary values past the day count", 40, "2 4\t", 4, 40, 41},
    };
    for (auto &k : cases) {
        fx::set_day(c.med_call, 1, 0);
        for (int i = 1; i <= DAY_LAST_INDEX; i++) c.med_call->days->v[i] = 0;
        int owner = c.med_call->days->v[0];
        std::string bytes;
        for (int i = 0; i < k.binary; i++) bytes += std::string{(char)(bo & 0xff), (char)(bo >> 8)};
        bytes += "NEXT";
        sch_fp = fmemopen(bytes.data(), bytes.size(), "rb");
        std::string text = "SXF:" + std::to_string(day_of_index(k.first)) + (k.binary ? " -21 " : " -20 ") +
                           std::to_string(line) + " " + k.rest;
        apply_oled(text.c_str());
        char tail[5] = "";
        EXPECT_EQ(fread(tail, 1, 4, sch_fp), 4u) << k.what;
        fclose(sch_fp);
        sch_fp = nullptr;
        EXPECT_STREQ(tail, "NEXT") << k.what << ": the file stays in step";
        EXPECT_EQ(c.med_call->days->v[0], owner) << k.what;
        for (int i = 1; i <= DAY_LAST_INDEX; i++)
            if (on(i) != (i >= k.from && i <= k.to ? c.bo->id : 0)) {
                ADD_FAILURE() << k.what << ": day " << i << " holds " << on(i);
                break;
            }
    }
}

TEST_F(OnlineEdits, HostileValuesStayInsideTheirFields) {
    int line = c.med_call->unid;
    // A text SXF line with far more values than days or buffer.
    std::string many =
        "SXF:" + std::to_string(day_of_index(350)) + " -20 " + std::to_string(line) + " 3000\t";
    for (int i = 0; i < 3000; i++) many += std::to_string(c.bo->unid) + " ";
    apply_oled(many.c_str());
    int last = day_index(day_number(1, 2, 2026)); // the last usable day of a call schedule
    EXPECT_EQ(on(last - 1), c.bo->id);
    EXPECT_EQ(on(last), 0) << "the line's days stop at the usable end";
    // Binary: 5000 values are all read from the file, 800 kept.
    std::string bin(10000, '\0');
    for (int i = 0; i < 5000; i++) bin[2 * i] = (char)c.bo->unid;
    bin += "END";
    sch_fp = fmemopen(bin.data(), bin.size(), "rb");
    apply_oled(
        ("SXF:" + std::to_string(day_of_index(1)) + " -21 " + std::to_string(line) + " 10 5000\t").c_str());
    char tail[4] = "";
    EXPECT_EQ(fread(tail, 1, 3, sch_fp), 3u);
    fclose(sch_fp);
    sch_fp = nullptr;
    EXPECT_STREQ(tail, "END");
    // Long label, time and D fields, a long note.
    apply_oled(edit(12, line,
                    std::string("T=") + std::string(300, '7') + "\tD=" + std::string(300, 'd') +
                        "\tN=" + std::string(3000, 'n'))
                   .c_str());
    oled_rec e;
    std::string long_label = edit(12, line, "T=" + std::string(99, '9'));
    long_label.insert(long_label.find("label"), std::string(200, 'L'));
    parse_oled(long_label.c_str(), &e);
    EXPECT_EQ(strlen(e.label), sizeof e.label - 1);
    EXPECT_EQ(strlen(e.time), sizeof e.time - 1);
    // MEVH with 25 dates and a 300-character name.
    std::string mevh = "MEVH=1\t" + std::string(300, 'Z') + "\t\t\t";
    for (int i = 1; i <= 25; i++) mevh += "\tA=2/" + std::to_string(i) + "/2025";
    apply_oled(mevh.c_str());
    ASSERT_TRUE(staff_added);
    ASSERT_TRUE(find_obj_by_text(OBJ_STAFF, std::string(99, 'Z').c_str()));
    staff_rec *z = (staff_rec *)found_obj;
    EXPECT_EQ(strlen(z->name), (size_t)NAME_SIZE - 1);
    int marked = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) marked += fx::day(z, i) == 1;
    EXPECT_EQ(marked, MEVH_MAX_DATES);
}

TEST_F(OnlineEdits, NewStaffLinesFindByIdAndTakeAFreeName) {
    set_contact_id(c.ann, "77");
    // Found by id: the line's name is Bo's, so Ann takes it with a dot.
    apply_oled("MEVH=1\tBo Chen\tNurse, Lead\t555-1\tbo@x.org\tI=77\tC=555-9\tT=555-2");
    EXPECT_STREQ(c.ann->name, "Bo Chen.");
    EXPECT_STREQ(c.ann->pager, "555-1");
    EXPECT_STREQ(c.ann->phone, "555-2");
    EXPECT_STREQ(c.ann->email, "bo@x.org");
    ASSERT_TRUE(find_obj_by_text(OBJ_SKILL, "Lead"));
    EXPECT_EQ(c.ann->kind_field, found_obj->id) << "the last listed staff type";
    EXPECT_FALSE(staff_added);
    // A new name makes a person; a service line makes a service and a line.
    apply_oled("MEVH=1\tEd Fox\t\t\t");
    EXPECT_TRUE(staff_added);
    apply_oled("MEVH=2\tNight float\tAttending\tNF pager\t\tA=3/1/2025 3");
    ASSERT_TRUE(find_obj_by_text(OBJ_SERVICE, "Night float"));
    service_rec *svc = (service_rec *)found_obj;
    ASSERT_NE(svc->members[0], 0);
    service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[0]);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->start_day, day_number(1, 3, 2025));
    EXPECT_EQ(l->end_day, day_number(3, 3, 2025));
    EXPECT_TRUE(merge_refresh);
}

TEST_F(OnlineEdits, RangeEditsOfPersonsAndNotes) {
    // A call schedule: -1 asks the days off, a service grants them.
    int first = day_of_index(30);
    char text[200];
    snprintf(text, sizeof text, "%d 0 %d 0\tlbl\tA=2\tE=%d\tC=apr:0.7\tS=-1", first, c.bo->unid, first + 14);
    apply_oled(text);
    // Two weeks at step 7 count two days, written one after the other.
    EXPECT_EQ(fx::day(c.bo, 30), 2);
    EXPECT_EQ(fx::day(c.bo, 31), 2) << "consecutive days whatever the step";
    EXPECT_EQ(fx::day(c.bo, 32), 0);
    EXPECT_EQ(fx::day(c.bo, 37), 0);
    snprintf(text, sizeof text, "%d 0 %d 0\tlbl\tA=9\tE=%d\tS=%d\tN=Away", first, c.bo->unid, first + 2,
             c.med->unid);
    apply_oled(text);
    EXPECT_EQ(fx::day(c.bo, 30), c.med->id * 16 + 7);
    ASSERT_NE(note_at_day(c.bo, 31), nullptr);
    snprintf(text, sizeof text, "%d 0 %d 0\tlbl\tA=2\tE=%d\tS=-2\tN=-", first, c.bo->unid, first + 2);
    apply_oled(text);
    EXPECT_EQ(note_at_day(c.bo, 30), nullptr) << "a lone - deletes the notes";
    EXPECT_EQ(note_at_day(c.bo, 32), nullptr);
    EXPECT_EQ(fx::day(c.bo, 30), c.med->id * 16 + 7) << "S below -1 writes no day";
}

TEST(OnlineEditsBlock, WeeklyClinicRangeDropsTheLastMonday) {
    fx::block_set b = fx::small_block(2025);
    service_rec *clin = fx::clinic("Derm");
    int monday = day_number(7, 7, 2025);
    ASSERT_EQ(weekday(monday), 1);
    struct {
        int step, changed;
    } cases[] = {{7, 4}, {1, 29}};
    for (auto &k : cases) {
        b.ann->clinic_am = new_day_array(b.ann->id);
        char text[200];
        snprintf(text, sizeof text, "%d 0 %d 0\tlbl\tA=2\tE=%d\tC=apr:1.%d\tS=%d", monday, b.ann->unid,
                 monday + 28, k.step, clin->unid);
        free_oled_list();
        apply_oled(text);
        int n = 0;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) n += (b.ann->clinic_am->v[i] & 0xFFF) == clin->id;
        EXPECT_EQ(n, k.changed) << "step " << k.step;
        if (k.step == 7) {
            EXPECT_EQ(b.ann->clinic_am->v[day_index(monday + 28)], 0) << "the last Monday is left";
        }
    }
}

// New people of a block schedule download bring staff types of their own;
// once the file is read, the set-up is finished and each type has its
// block page.
TEST(OnlineEditsBlock, NewStaffTypesOfADownloadGetTheirBlockPages) {
    fx::small_block(2025);
    std::string bytes = save_to_string() + "OLED=MEVH=1\tEd Fox\tFellow\t\t\n" +
                        "OLED=MEVH=1\tFay Gil\tChief\t\t\nOLED=MEVH=1\tGus Ho\tFellow\t\t\n";
    free_oled_list();
    load_from_string(bytes);
    for (const char *type : {"Fellow", "Chief"}) {
        ASSERT_TRUE(find_obj_by_text(OBJ_SKILL, type)) << type;
        EXPECT_NE(find_skill_page(found_obj->id), nullptr) << type;
    }
    EXPECT_TRUE(find_obj_by_text(OBJ_STAFF, "Gus Ho"));
}

TEST_F(OnlineEdits, CountIsZeroWhenTheShownDaysMissTheEdits) {
    fx::show(c.calls);
    c.calls->jd = day_of_index(100), c.calls->ndays = 7;
    apply_oled(edit(5, c.med_call->unid, "S=" + std::to_string(c.bo->unid)).c_str());
    ASSERT_TRUE(svc_rows);
    EXPECT_EQ(oled_count(), 0);
    c.calls->jd = day_of_index(1);
    EXPECT_EQ(oled_count(), 1);
    fx::show(nullptr);
}

// A download whose only edits are range edits of persons still asks for a
// repaint of a page whose days they touch.
TEST_F(OnlineEdits, RangeEditsCountForTheRepaint) {
    int first = day_of_index(30);
    struct {
        const char *what;
        std::string fields;
    } cases[] = {
        {"days off asked", "A=2\tE=" + std::to_string(first + 3) + "\tS=-1"},
        {"an away service granted", "A=9\tS=" + std::to_string(c.med->unid)},
    };
    fx::show(c.calls);
    for (auto &k : cases) {
        free_oled_list();
        oled_applied_count = 0, oled_first_day = sched_last_jd, oled_last_day = 0;
        char head[64];
        snprintf(head, sizeof head, "%d 0 %d 0\tlbl\t", first, c.bo->unid);
        apply_oled((head + k.fields).c_str());
        EXPECT_EQ(oled_applied_count, 1) << k.what;
        c.calls->jd = day_of_index(28), c.calls->ndays = 7;
        EXPECT_EQ(oled_count(), 1) << k.what << ": the page shows the days";
        c.calls->jd = day_of_index(100);
        EXPECT_EQ(oled_count(), 0) << k.what << ": the page shows other days";
    }
    fx::show(nullptr);
}

TEST_F(OnlineEdits, SyncTimeAndPublishedThrough) {
    oled_sync_time = 5;
    apply_oled("SyncTm:");
    EXPECT_EQ(oled_sync_time, 5);
    apply_oled("SyncTm: at 123456");
    EXPECT_EQ(oled_sync_time, 123456);
    EXPECT_EQ(sch_hdr.olet, 123456) << "what the next fetch sends";
    apply_oled(("PUBJ=" + std::to_string(c.calls->id) + " 46000").c_str());
    EXPECT_EQ(c.calls->publ, 46000);
    apply_oled("PUBJ=1");
    EXPECT_EQ(c.calls->publ, 46000);
}

// A schedule opened from the fake service carries the edits made online.
class OnlineEditsOpen : public web_test {
  protected:
    std::string dir;
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("oled");
        fx::use_backup_folder(dir);
        web_year = 0, no_checkout = 0, from_kavri = 0, chko_str[0] = 0, gets_name[0] = 0;
        service_year_count = 0;
        clear_year_files(1);
    }
    void TearDown() override {
        clear_year_files(1);
        fx::forget_backup_folder();
        str_free(&doc_fn);
        web_test::TearDown();
    }
};

TEST_F(OnlineEditsOpen, TheDownloadedScheduleReplaysItsEdits) {
    fx::call_set c = fx::small_call(2025);
    int line = c.med_call->unid, bo = c.bo->unid;
    std::string path = dir + "service.sch";
    ASSERT_EQ(save_schedule(0, path.c_str()), 1);
    std::string copy = read_file(path) + "OLED=" + edit(5, line, "S=" + std::to_string(bo)) +
                       "\nOLED=" + edit(6, line, "T=7a-3:30p\tN=Swap done") +
                       "\nOLED=" + edit(5, line, "S=" + std::to_string(bo)) + "\n";
    remove(path.c_str());
    fx::call_schedule(2025);
    str_free(&doc_fn);
    retrieve_served(copy);
    ASSERT_EQ(web_failed, 0) << msg();
    service_rec *l = (service_rec *)find_obj_uid(OBJ_LINE, line);
    staff_rec *p = (staff_rec *)find_obj_uid(OBJ_STAFF, bo);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(fx::day(l, 5), p->id);
    ASSERT_NE(note_at_day(l, 6), nullptr);
    EXPECT_STREQ(note_at_day(l, 6)->text, "Swap done");
    EXPECT_EQ(oled_applied_texts(), 2);
}

// Reading another group's schedule or the group's staff beside the open
// schedule is no new load: the edits of the download stay counted for the
// repaint, and stay remembered so that a repeat is still skipped.
class OnlineEditsSideReads : public web_test {
  protected:
    std::string dir;
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("oled_side");
        free_xscheds();
        pending_checked = 0, web_year = 0;
        msgbox_test_mode(1);
    }
    void TearDown() override {
        free_group_staff();
        cur_site = 0;
        free_xscheds();
        msgbox_test_mode(0);
        str_free(&doc_fn);
        web_test::TearDown();
    }
};

TEST_F(OnlineEditsSideReads, TheEditsStayCountedAfterASideRead) {
    fx::call_set c = fx::small_call(2025);
    ASSERT_NE(new_obj(OBJ_SITE, "North"), 0);
    c.ann->sites[0] = (int16_t)found_obj->id;
    std::string other = saved_schedule_bytes(dir);
    fake_kavri fake([&](const std::string &, int) { return fake_reply{http_ok(other)}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    struct {
        const char *what;
        void (*read)();
    } cases[] = {
        {"a linked schedule",
         [] {
             str_set("|Peds^S77_0", &xsched_links);
             EXPECT_EQ(get_xeschs(nullptr), 1);
         }},
        {"the group's staff", [] { EXPECT_EQ(load_group_staff(), 1); }},
    };
    cur_site = c.ann->sites[0];
    std::string e = edit(5, c.med_call->unid, "S=" + std::to_string(c.bo->unid));
    for (auto &k : cases) {
        free_oled_list();
        oled_applied_count = 0, oled_first_day = sched_last_jd, oled_last_day = 0;
        fx::set_day(c.med_call, 5, 0);
        apply_oled(e.c_str());
        ASSERT_EQ(fx::day(c.med_call, 5), c.bo->id) << k.what;
        k.read();
        EXPECT_EQ(oled_count(), 1) << k.what;
        fx::set_day(c.med_call, 5, c.di->id);
        apply_oled(e.c_str());
        EXPECT_EQ(fx::day(c.med_call, 5), c.di->id) << k.what << ": the edit is applied once";
    }
}

} // namespace

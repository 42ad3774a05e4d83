// Linked schedules fetched from the fake service: one download per
// schedule whatever the number of its sections, the "LinkTo" entries that
// find their persons there, who is on where, and a failed download that
// leaves the open schedule as it was.
#include <gtest/gtest.h>

#include <dirent.h>
#include <memory>
#include <string>

#include "fixture.h"
#include "record_target.h"
#include "model/contacts.h"
#include "schedfile/header.h"
#include "schedfile/save.h"
#include "support/files.h"
#include "web/fake_kavri.h"
#include "web/view_marks.h"
#include "web/web_fixture.h"
#include "web/xsched.h"

namespace {

class XschedTest : public web_test {
  protected:
    std::string dir;
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("xsched");
        free_xscheds();
    }
    void TearDown() override {
        fake.reset();
        free_xscheds();
        str_free(&doc_fn);
        web_test::TearDown();
    }
    // Another group's call schedule: Ann Lee on "Peds night" on day index 40.
    std::string other_schedule() {
        fx::call_set c = fx::small_call(2025);
        snprintf(c.med_night->name, sizeof c.med_night->name, "%s", "Peds night");
        fx::set_day(c.med_night, 40, c.ann->id);
        return saved_schedule_bytes(dir);
    }
    // The open call schedule with Ann linked to "Peds", fetched from a fake
    // service that sends other.
    std::unique_ptr<fake_kavri> fake;
    std::string served;
    fx::call_set open_ann_linked(const std::string &other) {
        served = other;
        fake = std::make_unique<fake_kavri>(
            [this](const std::string &, int) { return fake_reply{http_ok(served)}; });
        snprintf(test_server, sizeof test_server, "%s", fake->url().c_str());
        fx::call_set c = fx::small_call(2025);
        set_contact_entry(c.ann, "LinkTo", "Ann Lee in Peds");
        str_set("|Peds^S77_0", &xsched_links);
        EXPECT_EQ(get_xeschs(nullptr), 1);
        return c;
    }
    int leftover_downloads() {
        int n = 0;
        DIR *d = opendir(dir.c_str());
        while (dirent *e = d ? readdir(d) : nullptr) n += !strncmp(e->d_name, "xefi_", 5);
        if (d) closedir(d);
        return n;
    }
};

TEST_F(XschedTest, TwoSectionsOfOneScheduleAreFetchedOnceAndLinksFindTheirPersons) {
    std::string other = other_schedule();
    fake_kavri fake([&](const std::string &, int) { return fake_reply{http_ok(other)}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    fx::call_schedule(2025);
    staff_rec *ann = fx::person("Ann Lee");
    staff_rec *bo = fx::person("Bo Chen");
    set_contact_entry(ann, "LinkTo", "ann lee in Peds");
    set_contact_entry(bo, "LinkTo", "Bo Chen at PedsB");
    str_set("|Peds^S77_0|PedsB^S77_0", &xsched_links);
    EXPECT_EQ(get_xeschs(nullptr), 1);
    ASSERT_EQ(fake.count(), 1) << "one download";
    EXPECT_NE(fake.requests()[0].find("Gets=S77_0.sch"), std::string::npos);
    ASSERT_NE(xsched_head, nullptr);
    EXPECT_EQ(xsched_head->next, nullptr);
    EXPECT_EQ(xsched_head->name_count, 2);
    EXPECT_STREQ(xsched_head->names[0], "Peds");
    EXPECT_STREQ(xsched_head->names[1], "PedsB");
    EXPECT_EQ(leftover_downloads(), 0);
    EXPECT_EQ(xsched_links, nullptr);
    // The open schedule is the one it was.
    EXPECT_EQ(staff_list, (obj_rec *)ann);
    EXPECT_EQ(ann->next, (obj_rec *)bo);
    EXPECT_EQ(bo->next, nullptr);

    EXPECT_TRUE(is_xsched_linked(ann));
    EXPECT_FALSE(is_xsched_linked(bo)) << "a value without \" in \" links nothing";
    char text[200];
    EXPECT_EQ(linked_whos_on_text(ann, 40, text, sizeof text), 1);
    EXPECT_STREQ(text, "On Peds night in Peds");
    EXPECT_EQ(linked_whos_on(ann, 40, 0, 0), 1);
    EXPECT_EQ(linked_whos_on_text(ann, 41, text, sizeof text), 0);
    EXPECT_EQ(linked_whos_on_text(ann, 0, text, sizeof text), 0) << "outside 1 to 1164";
    EXPECT_EQ(linked_whos_on_text(ann, 1165, text, sizeof text), 0);
    xsched_link_rec links[XSCHED_MAX_LINKS];
    ASSERT_EQ(xsched_person_links(ann, links, XSCHED_MAX_LINKS), 1) << "what the rules read";
    EXPECT_STREQ(links[0].other->name, "Ann Lee");
    // The same schedule is never fetched twice.
    str_set("|Peds^S77_0", &xsched_links);
    EXPECT_EQ(get_xeschs(nullptr), 0);
    EXPECT_EQ(fake.count(), 1);

    // The linked sections go into the file.
    snprintf(ann->xwl.xwld, sizeof ann->xwl.xwld, "%s", "Peds");
    snprintf(ann->xwl.xwls, sizeof ann->xwl.xwls, "%s", "Ann Lee");
    write_xepl(nullptr);
    EXPECT_STREQ(sch_hdr.xepl, "|Peds");
}

// On the open call page a cell of a linked person marks where the person
// is on in the other schedule that day; the saved file names the section.
TEST_F(XschedTest, TheTableMarksWhereALinkedPersonIsOnAndTheFileKeepsTheSection) {
    fx::call_set c = open_ann_linked(other_schedule());
    ASSERT_NE(xsched_head, nullptr);
    install_web_view_marks();
    fx::set_day(c.med_call, 40, c.ann->id);
    fx::set_day(c.med_call, 41, c.ann->id);
    fx::set_day(c.surg_call, 40, c.bo->id);
    c.calls->jd = day_of_index(38);
    c.calls->ndays = 7;
    fx::show(c.calls);
    dc_rec *dc = paint_page_recorded(1280, 600);
    int marks = 0;
    for (const std::string &t : hotspot_texts()) marks += t == "On Peds night in Peds";
    end_record_target(dc);
    free_font_cache(1);
    EXPECT_EQ(marks, 1) << "day 40 only: on day 41 Ann is on nothing there, and Bo is not linked";

    snprintf(c.ann->xwl.xwld, sizeof c.ann->xwl.xwld, "%s", "Peds");
    snprintf(c.ann->xwl.xwls, sizeof c.ann->xwl.xwls, "%s", "Ann Lee");
    std::string path = dir + "open.sch";
    ASSERT_EQ(save_schedule(0, path.c_str()), 1);
    EXPECT_NE(read_file(path).find("\nXEPL=|Peds\n"), std::string::npos);
    str_free(&doc_fn);
}

TEST_F(XschedTest, AFailedDownloadLeavesNoCrossScheduleAndTheOpenOneAsItWas) {
    fake_kavri fake([](const std::string &, int) {
        return fake_reply{"HTTP/1.0 404 Not Found\r\nContent-Length: 5\r\n\r\nnope\n"};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    fx::call_set c = fx::small_call(2025);
    set_contact_entry(c.ann, "LinkTo", "Ann Lee in Peds");
    str_set("|Peds^S77_0", &xsched_links);
    EXPECT_EQ(get_xeschs(nullptr), 0);
    EXPECT_EQ(xsched_head, nullptr);
    EXPECT_EQ(leftover_downloads(), 0);
    EXPECT_EQ(staff_list, (obj_rec *)c.ann);
    EXPECT_EQ(fx::day(c.med_call, 1), c.ann->id);
    EXPECT_EQ(find_obj(OBJ_LINE, c.med_call->id), (obj_rec *)c.med_call);
    EXPECT_EQ(sched_year, 2025);
    EXPECT_FALSE(is_xsched_linked(c.ann));
}

// Who is on where, as the painted cells ask it day by day: every line the
// linked person works that day, the away service granted, and nothing on
// a day the person is off there.
TEST_F(XschedTest, WhosOnNamesEveryLineAndTheAwayServiceOfTheDay) {
    fx::call_set o = fx::small_call(2025);
    snprintf(o.med_night->name, sizeof o.med_night->name, "%s", "Peds night");
    snprintf(o.med_call->name, sizeof o.med_call->name, "%s", "Peds day");
    snprintf(o.med->name, sizeof o.med->name, "%s", "Peds clinic");
    fx::set_day(o.med_night, 40, o.ann->id);
    fx::set_day(o.med_call, 40, o.ann->id);
    fx::set_day(o.ann, 41, o.med->id * 16 + 7);
    fx::set_day(o.surg_call, 42, o.bo->id);
    fx::call_set c = open_ann_linked(saved_schedule_bytes(dir));
    ASSERT_NE(xsched_head, nullptr);
    struct {
        int index;
        int lines, linked; // the count with the text, and without it
        const char *text;
    } cases[] = {
        {40, 2, 1, "On Peds day in Peds\rOn Peds night in Peds"},
        {41, 0, 0, "On Peds clinic in Peds"},
        {42, 0, 0, ""},
        {39, 0, 0, ""},
    };
    for (auto &k : cases) {
        char text[480];
        EXPECT_EQ(linked_whos_on_text(c.ann, k.index, text, sizeof text), k.lines) << k.index;
        EXPECT_STREQ(text, k.text) << k.index;
        EXPECT_EQ(linked_whos_on(c.ann, k.index, 0, 0), k.linked) << k.index;
    }
    char small[10];
    linked_whos_on_text(c.ann, 40, small, sizeof small);
    EXPECT_STREQ(small, "On Peds d") << "cut to the caller's buffer";
    EXPECT_EQ(linked_whos_on_text(c.bo, 42, nullptr, 0), 0) << "Bo is not linked";
    // Ann had no link of her own: her first link note became it; the file
    // names every section her notes link to.
    EXPECT_STREQ(c.ann->xwl.xwls, "Ann Lee");
    EXPECT_STREQ(c.ann->xwl.xwld, "Peds");
    set_contact_entry(c.ann, "LinkTo2", "Ann Lee in PedsB");
    write_xepl(nullptr);
    EXPECT_STREQ(sch_hdr.xepl, "|Peds|PedsB");
}

} // namespace

// The small web features against the fake service: the requests and swaps
// fetch (operation 8) with their messages and the wait during a check-out,
// the server backups list and the opening of one backup, the holiday fetch
// asked for once, last year's staff ids, and the installer that is never
// fetched.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "schedfile/installer.h"
#include "web/packet_text.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/undo.h"
#include "platform/control.h"
#include "platform/msgbox.h"
#include "shell/timers.h"
#include "platform/window.h"
#include "schedfile/backup.h"
#include "schedfile/header.h"
#include "shell/mainwin.h"
#include "schedfile/save.h"
#include "model/paths.h"
#include "support/files.h"
#include "web/backup_list.h"
#include "web/client_state.h"
#include "web/fake_kavri.h"
#include "web/holiday_download.h"
#include "web/last_year_ids.h"
#include "web/operations.h"
#include "web/publish.h"
#include "platform/msgbox.h"
#include "web/reply_packet.h"
#include "web/retrieve.h"
#include "web/swaps.h"
#include "web/web_fixture.h"

namespace {

// Each test built on this fixture gets its own temporary folder, recorded message boxes and zeroed
// web globals, and then starts a fake service and writes its address into test_server or
// builtin_host. The calls under test go out to that address, and the checks read both the message
// shown and the requests the fake received.
class SmallWebTest : public web_test {
  protected:
    // File names are appended to this directly, as in dir + "last.tsv", so it has to end with a
    // path separator.
    std::string dir;
    // Several tests overwrite builtin_host with the address of a fake that is gone when the test
    // ends, so the old value is held here for TearDown.
    char kept_builtin[WEB_HOST_SIZE] = "";
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("smallweb");
        snprintf(kept_builtin, sizeof kept_builtin, "%s", builtin_host);
        // These globals outlive a test. A chko_busy left at 1, for example, would make the next
        // get_swaps wait instead of sending.
        pending_checked = 0, web_year = 0, chko_busy = 0, swap_fetch_wait = 0, auto_requests = 0;
        get_requests_state = 0, requests_announced = 0, swaps_applied = 0, backup_row_count = 0;
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        if (backup_list_hwnd) destroy_window(backup_list_hwnd);
        snprintf(builtin_host, sizeof builtin_host, "%s", kept_builtin);
        msgbox_test_mode(0);
        web_test::TearDown();
    }
    // The body starts after the blank line that ends the headers, and the 4 skips its two line
    // breaks. The request must contain that blank line.
    static std::string body(const std::string &req) { return req.substr(req.find("\r\n\r\n") + 4); }
    static std::string shown() { return last_box_text(); }
    static std::string row(const staff_rec *p) { return packet_row(p); }
};

TEST_F(SmallWebTest, RequestsFetchSaysWhatCame) {
    const struct {
        const char *what;
        bool with_row;
        const char *reply, *said;
    } cases[] = {
        {"one person", true, "RMSG=new\n", "Transferred requests for 1 person."},
        {"nothing new", false, "MARK=0\n", "There are no new requests."},
        {"refused", false, "WERR=3\n", "Couldn't get requests from Kavri."},
    };
    for (const auto &c : cases) {
        // A fresh schedule for each case keeps the merge of one case from showing up in the next.
        fx::call_month_set m = fx::call_month();
        sch_hdr.avail_optin = 0;
        std::string reply = std::string(c.reply) + (c.with_row ? row(m.cy) : "");
        // The fake lives for one pass of the loop, so its request count starts at zero and its
        // address has to be written to test_server again each time.
        fake_kavri fake([reply](const std::string &, int) { return fake_reply{http_ok(reply)}; });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        // Without this, a case that shows nothing would be judged by the text left from the case
        // before.
        msgbox_clear();
        get_requests(nullptr, 0);
        EXPECT_EQ(shown(), c.said) << c.what;
        ASSERT_EQ(fake.count(), 1) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. What follows "FrTarvex-" is left open.
        EXPECT_EQ(body(fake.requests()[0]).rfind("Lo=secret&Admin=0&Page=Getin&Enote=FrTarvex-", 0), 0u)
            << body(fake.requests()[0]);
        // The state must be back at 0 after a refused fetch as well as after a successful one.
        EXPECT_EQ(get_requests_state, 0);
        if (c.with_row) {
            EXPECT_EQ(fx::day(m.cy, fx::jan(7)), 1);
        }
    }
}

// A fetched packet is a change of the schedule like a pasted one: the
// whole merge is one undo step, and one undo takes all of it back.
TEST_F(SmallWebTest, OneUndoTakesBackAFetchedMerge) {
    fx::call_month_set m = fx::call_month();
    sch_hdr.avail_optin = 0;
    cpg = m.calls;
    // With no steps left over, an undo_top of 1 later on can only come from the merge.
    undo_clear();
    redo_clear();
    // The days on both sides of the 7th are kept too, so the undo is checked on more than the one
    // day asserted after the fetch.
    int before[3] = {fx::day(m.cy, fx::jan(6)), fx::day(m.cy, fx::jan(7)), fx::day(m.cy, fx::jan(8))};
    std::string reply = "RMSG=new\n" + row(m.cy);
    fake_kavri fake([reply](const std::string &, int) { return fake_reply{http_ok(reply)}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    get_requests(nullptr, 0);
    // These two are ASSERTs because an undo proves nothing unless the merge has really happened.
    ASSERT_EQ(shown(), "Transferred requests for 1 person.");
    ASSERT_EQ(fx::day(m.cy, fx::jan(7)), 1);
    EXPECT_EQ(undo_top, 1) << "one step for the whole merge";
    EXPECT_GE(change_count, 1);
    undo_apply();
    // Cy is looked up again by id, so the days are read from the person the schedule holds after
    // the undo.
    staff_rec *cy = (staff_rec *)find_obj(OBJ_STAFF, m.cy->id);
    ASSERT_NE(cy, nullptr);
    for (int i = 0; i < 3; i++) EXPECT_EQ(fx::day(cy, fx::jan(6 + i)), before[i]) << "day " << 6 + i;
    EXPECT_EQ(undo_top, 0);
    undo_clear();
    redo_clear();
}

TEST_F(SmallWebTest, ASwapFetchDuringACheckOutWaitsAndThenSendsNothing) {
    fx::call_month();
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("SWCT=0\n")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    // Setting the flag by hand plays the part of a running check-out. The first get_swaps then
    // only notes the wait, the second clears it without sending, and the third sends.
    chko_busy = 1;
    get_swaps();
    EXPECT_EQ(swap_fetch_wait, 1);
    if (main_hwnd) {
        EXPECT_EQ(tracked_timer, (int)TIMER_SWAP_RETRY) << "timer 56 retries";
    }
    chko_busy = 0;
    get_swaps(); // timer 56 fires
    EXPECT_EQ(swap_fetch_wait, 0);
    // This count covers both calls so far, the one put off and the one that ended the wait.
    EXPECT_EQ(fake.count(), 0) << "the check-out brought the service's copy";
    get_swaps();
    EXPECT_EQ(fake.count(), 1) << "a later fetch is sent";
    EXPECT_NE(body(fake.requests()[0]).find("Msgo=6&Lo=secret"), std::string::npos);
    EXPECT_EQ(msgbox_shown_count(), 0) << "no swaps, nothing to tell";
}

// No service is needed here, since swaps_applied is set directly. The test does not use the
// fixture, so it switches the message box test mode on and off itself.
TEST(SwapsMessage, SaysHowManySwapsCame) {
    fx::call_month();
    msgbox_test_mode(1);
    const struct {
        int swaps;
        const char *prefix, *said;
    } cases[] = {
        {2, "", "Schedule updated with 2 swaps from Kavri."},
        {1, "Transferred requests for 1 person.",
         "Transferred requests for 1 person.\n\nSchedule updated with 1 swap from Kavri."},
        {0, "", nullptr},
    };
    // With 1 swap and a prefix, the text is the prefix, an empty line and the singular "1 swap".
    // With 0 swaps and no prefix, no box may appear.
    for (const auto &c : cases) {
        msgbox_clear();
        swaps_applied = c.swaps;
        swaps_message(c.prefix);
        if (c.said)
            EXPECT_STREQ(msgbox_shown_count() ? msgbox_shown_text(0) : "", c.said);
        else
            EXPECT_EQ(msgbox_shown_count(), 0);
    }
    swaps_applied = 0;
    msgbox_test_mode(0);
}

TEST_F(SmallWebTest, TheBackupListHeadsEachYearAndOpensOneBackup) {
    fx::small_block(2025);
    snprintf(gets_name, sizeof gets_name, "%s", "dept.sch");
    std::string backup = "NOFI=1\n";
    fake_kavri fake([&backup](const std::string &req, int) {
        // "Gets=abuli" is also the start of the request for a single backup, such as
        // "Gets=abuli45600", so the list request is recognised by having the first text but not
        // "Gets=abuli4".
        if (req.find("Gets=abuli") != std::string::npos && req.find("Gets=abuli4") == std::string::npos)
            return fake_reply{
                http_ok("BKUP=2025\tMar 3\t9:15\t1200\t45990\nBKUP=2025\tMar 2\t8:00\t1100\t45989\n"
                        "BKUP=2024\tJan 9\t7:30\t900\t45600\n")};
        if (req.find("Gets=abuli4") != std::string::npos) return fake_reply{http_ok(backup)};
        return fake_reply{http_ok("YRSP=2024 2\n")};
    });
    snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());
    // The fake is not at this address, so the list can only have come through builtin_host.
    snprintf(test_server, sizeof test_server, "%s", "http://127.0.0.1:1");
    ASSERT_EQ(show_backup_list(), 1) << shown();
    EXPECT_STREQ(test_server, "http://127.0.0.1:1") << "the custom server is put back";
    ASSERT_NE(backup_list_hwnd, nullptr);
    win_rec *list = get_item(backup_list_hwnd, IDC_BACKUP_LIST);
    ASSERT_EQ(list_count(list), 5);
    // A heading row carries its year and a backup row its index in the reply. Three backups in two
    // years therefore give 2025, 0, 1, 2024, 2.
    const intptr_t items[] = {2025, 0, 1, 2024, 2};
    for (int i = 0; i < 5; i++) EXPECT_EQ(list_get_data(list, i), items[i]) << "item " << i;
    // Opening the 2024 row asks for that backup, without a check-out.
    int before = fake.count();
    snprintf(test_server, sizeof test_server, "%s", "");
    // Index 2 is the third BKUP line. Its year 2024 becomes Syr and its last column 45600 follows
    // "abuli" in the request.
    open_backup_row(2);
    ASSERT_GT(fake.count(), before);
    std::string q = body(fake.requests().back());
    EXPECT_EQ(q, "Syr=2024&Gets=dept.sch&Gets=abuli45600\n");
    // The fake answers this request with NOFI=1, which has to end in a message naming the year.
    EXPECT_EQ(shown(), "Couldn't open the 2024 backup.");
}

// The reply is a good one but has no BKUP line, so the call must return 0 and create no window.
TEST_F(SmallWebTest, NoBackupsSaySo) {
    fx::small_block(2025);
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("YRSP=2025 1\n")}; });
    snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());
    EXPECT_EQ(show_backup_list(), 0);
    EXPECT_EQ(shown(), "Couldn't access backup list.");
    EXPECT_EQ(backup_list_hwnd, nullptr);
}

TEST_F(SmallWebTest, HolidaysAreAskedForOncePerYearsAndKind) {
    fx::call_month();
    // What was already asked for is remembered between calls, so it is dropped here and again at
    // the end, to keep this test and its neighbours apart.
    forget_holiday_fetch();
    holiday_fetch_on = 1;
    // The fake holds this by reference, so changing it to 200 later changes the answers of the
    // same running server.
    int status = 500;
    fake_kavri fake([&status](const std::string &, int) {
        return fake_reply{status == 200 ? http_ok("46022\tNew Year's Day\n")
                                        : std::string("HTTP/1.0 500 Oops\r\nContent-Length: 0\r\n\r\n")};
    });
    snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());
    EXPECT_EQ(dl_holis(), 0);
    EXPECT_EQ(shown(), "Couldn't get holidays from Kavri.");
    int asked = fake.count();
    EXPECT_GE(asked, 1);
    msgbox_clear();
    // The service would now answer properly, so an unchanged request count shows that the failed
    // fetch was remembered and not merely failing again.
    status = 200;
    dl_holis();
    EXPECT_EQ(fake.count(), asked) << "a failed pair is not asked again";
    EXPECT_EQ(msgbox_shown_count(), 0);
    fx::small_block(2025); // its set-up asks for its holidays
    EXPECT_GT(fake.count(), asked) << "another schedule kind asks";
    EXPECT_EQ(dl_holis(), 0) << "and only once";
    forget_holiday_fetch();
    holiday_fetch_on = 0;
}

TEST_F(SmallWebTest, LastYearsIdsFollowTheNamesAndKeepEveryReference) {
    fx::call_set c = fx::small_call(2025);
    staff_rec *twin = fx::person("Bo Chen", c.att->id); // a second Bo: both stay as they are
    // The ids are copied as plain numbers because the call under test rewrites them in the objects
    // themselves.
    int bo_id = c.bo->id, twin_id = twin->id, ann_unid = c.ann->unid;
    int cy_id = c.cy->id;
    // Ann takes Cy's staff id; Di takes the unique id 777.
    fx::set_day(c.med_night, 5, c.cy->id);
    // Ann is about to receive Cy's old id. If day 5 were not rewritten along with Cy, it would
    // point to Ann afterwards.
    fx::set_day(c.med_night, 6, c.ann->id);
    std::string path = dir + "last.tsv";
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fprintf(f, "x\tAnn Lee\t%d\t%d\tmore\n", ann_unid, cy_id);
    fprintf(f, "x\tBo Chen\t5\t77\n");
    fprintf(f, "x\tDi Eng\t777\t%d\n", c.di->id);
    fprintf(f, "x\tNobody\t1\t1\n");
    // The file must be closed before it is read, so that all the rows are on disk.
    fclose(f);
    // Only Ann and Di count: Bo Chen matches two people and Nobody matches none.
    EXPECT_EQ(apply_last_year_ids(path.c_str()), 2);
    EXPECT_EQ(c.ann->id, cy_id);
    EXPECT_EQ(c.bo->id, bo_id);
    EXPECT_EQ(twin->id, twin_id) << "two people of one name are left alone";
    EXPECT_EQ(c.di->unid, 777);
    EXPECT_GT(c.cy->id, 0);
    EXPECT_LT(c.cy->id, 4000);
    EXPECT_NE(c.cy->id, c.ann->id);
    // Cy moved to an id nobody else holds.
    for (obj_rec *r = staff_list; r; r = r->next)
        if (r != c.cy) {
            EXPECT_NE(r->id, c.cy->id) << r->name;
        }
    EXPECT_EQ(fx::day(c.med_night, 5), c.cy->id) << "Cy's assignment follows Cy";
    EXPECT_EQ(fx::day(c.med_night, 6), c.ann->id) << "Ann's follows Ann";
    // Lookup by id and by unique id must find the people under their new numbers, not only the
    // objects carry them.
    EXPECT_EQ(find_obj(OBJ_STAFF, c.ann->id), c.ann);
    EXPECT_EQ(find_obj_uid(OBJ_STAFF, 777), c.di);
}

TEST_F(SmallWebTest, TheInstallerIsNeverFetchedAndSaysSo) {
    // The fake would answer any request, so a count of 0 at the end shows that none was sent.
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("x\n")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    EXPECT_EQ(fetch_installer(2026), 0);
    EXPECT_NE(shown().find("installed outside the program"), std::string::npos) << shown();
    EXPECT_EQ(launch_installer(), 0);
    EXPECT_EQ(fake.count(), 0);
}

// swap_question is a plain function pointer and cannot carry data of its own, so the scripted
// answer reaches the function below through this variable.
int swap_choice;
int scripted_swap_question(const char *) {
    return swap_choice;
}

TEST_F(SmallWebTest, TheSwapQuestionBeforeAPublishDoesWhatItsChoicesSay) {
    // Cancelling turns down only the swaps: the publish still goes ahead. Only SWAPDL_FETCH_ONLY
    // stops it.
    const struct {
        int choice;
        bool fetched, published;
    } cases[] = {
        {SWAPDL_FETCH_PUBLISH, true, true}, {SWAPDL_FETCH_ONLY, true, false}, {ID_CANCEL, false, true}};
    auto *asked = swap_question;
    for (const auto &c : cases) {
        fx::small_call(2025);
        std::string doc = dir + "sched.sch";
        str_set(doc.c_str(), &doc_fn);
        str_set((dir + "publish.sch").c_str(), &publish_fn);
        snprintf(settings.contact_email, sizeof settings.contact_email, "%s", "chief@example.org");
        // The traces of a publish are cleared so that each choice starts as if nothing had been
        // sent before.
        chko_str[0] = 0, publish_count = 0;
        memset(service_years, 0, sizeof service_years);
        swap_choice = c.choice;
        swap_question = scripted_swap_question;
        // The order of the checks matters: an upload is known by its multipart header, a swap
        // fetch by Msgo=6, and whatever else comes gets SWCT=2.
        fake_kavri fake([](const std::string &req, int) {
            if (req.find("multipart/form-data") != std::string::npos)
                return fake_reply{http_ok("Your file is updated\n")};
            if (req.find("Msgo=6") != std::string::npos) return fake_reply{http_ok("SWCT=0\n")};
            return fake_reply{http_ok("SWCT=2\nYRSP=2025 1\n")};
        });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        web_transaction(3);
        close_status();
        // The outcome is judged by what reached the service, over all requests of the pass, and
        // not by a return value.
        bool fetched = false, published = false;
        for (const std::string &r : fake.requests()) {
            fetched = fetched || body(r).rfind("Msgo=6&Lo=secret", 0) == 0;
            published = published || r.find("multipart/form-data") != std::string::npos;
        }
        EXPECT_EQ(fetched, c.fetched) << c.choice;
        EXPECT_EQ(published, c.published) << c.choice;
        // The real question goes back before the next test, which would otherwise get the scripted
        // answer.
        swap_question = asked;
        str_free(&doc_fn);
    }
}

// The undo step of a merge writes a backup copy of the schedule when one is
// due, and the copy is written through the program's temporary file, where
// the requests wait to be read: they must still arrive, fetched or pasted.
TEST_F(SmallWebTest, RequestsArriveWhenTheMergeWritesADueBackupCopy) {
    // Both ways in are given the same packet text: pass 0 fetches it and pass 1 pastes it.
    for (int pasted : {0, 1}) {
        fx::call_month_set m = fx::call_month();
        sch_hdr.avail_optin = 0;
        cpg = m.calls;
        undo_clear();
        redo_clear();
        fx::use_backup_folder(dir);
        // Backups are switched on with no earlier one on record, which makes a copy due when the
        // merge takes its undo step.
        last_monthly_month = 0, last_backup_call = 0, backups_on = 1, virt_app_host = 0;
        std::string reply = "RMSG=new\n" + row(m.cy);
        fake_kavri fake([reply](const std::string &, int) { return fake_reply{http_ok(reply)}; });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        msgbox_clear();
        if (pasted)
            apply_request_packet(PACKET_PASTE, reply.c_str());
        else
            get_requests(nullptr, 0);
        // The folder is released before the checks, since a failing ASSERT leaves the test at
        // once.
        fx::forget_backup_folder();
        // This shows that the copy really was written during the merge. Without it the test could
        // pass without meeting the case it is for.
        EXPECT_NE(last_monthly_month, 0) << "no backup copy was written, pasted " << pasted;
        EXPECT_EQ(shown(), pasted ? "Transferred work preferences for 1 person."
                                  : "Transferred requests for 1 person.");
        staff_rec *cy = (staff_rec *)find_obj(OBJ_STAFF, m.cy->id);
        ASSERT_NE(cy, nullptr);
        EXPECT_EQ(fx::day(cy, fx::jan(7)), 1) << "the requests were lost, pasted " << pasted;
        undo_clear();
        redo_clear();
    }
}

// A person whose day values the schedule does not hold yet gets them from
// the fetch, and is counted among the people whose requests came; a reply
// that holds no requests at all is no transfer.
TEST_F(SmallWebTest, RequestsFetchCountsAPersonWithoutDayValuesAndNothingIsNoTransfer) {
    // Unlike the first fetch test, both cases share one schedule, so the checks after the loop
    // also show that the empty reply left Ed's days in place.
    fx::call_month_set m = fx::call_month();
    sch_hdr.avail_optin = 0;
    staff_rec *ed = fx::person("Ed Fox", m.att->id);
    // The first case depends on this: Ed must start with no day values at all.
    ASSERT_EQ(ed->days, nullptr);
    const struct {
        const char *what, *reply, *said;
    } cases[] = {
        {"a new person's row", "", "Transferred requests for 1 person."},
        {"an empty reply", nullptr, "There are no new requests."},
    };
    for (const auto &c : cases) {
        // An empty string in the table still sends Ed's row, only without an RMSG line before it,
        // while a null pointer sends an empty body.
        std::string reply = c.reply ? std::string(c.reply) + row(ed) : "";
        fake_kavri fake([reply](const std::string &, int) { return fake_reply{http_ok(reply)}; });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        msgbox_clear();
        get_requests(nullptr, 0);
        EXPECT_EQ(shown(), c.said) << c.what;
    }
    ASSERT_NE(ed->days, nullptr);
    // Ed had no days before the fetch, so this value can only have come from the row.
    EXPECT_EQ(fx::day(ed, fx::jan(7)), 1) << "the row reached the person";
}

} // namespace

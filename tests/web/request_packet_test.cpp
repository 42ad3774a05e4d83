// Requests packets: pasted from the service's web page, or the reply of
// the requests fetch. The head's tags, the year check, the merge through
// the schedule reader with its closing message, the request records, the
// shadow of changed days, and what a pasted text may not change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "record_target.h"
#include "web/packet_text.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "support/files.h"
#include "web/hosts.h"
#include "web/reply_packet.h"
#include "web/request_marks.h"
#include "web/transport.h"
#include "web/view_marks.h"
#include "views/calendar_rows.h"
#include "views/page_layout.h"

namespace {

// Binary mode keeps each \n a single byte on Windows too. A failed ASSERT returns from this helper
// only, so the calling test still runs on without its file.
void write_file(const char *path, const std::string &bytes) {
    FILE *f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The packet code works on process-wide globals, so SetUp puts the ones these tests read back to a
// known state and TearDown detaches what points into the fixture. Message boxes run in test mode,
// where a test reads their text through shown() instead of waiting for a user.
class RequestPacket : public ::testing::Test {
  protected:
    std::string dir;
    char server[WEB_HOST_SIZE] = "";
    void SetUp() override {
        dir = fx::use_temp_folder("packet");
        // custom_server points into this fixture object, which gtest destroys after the test.
        // TearDown must set it back to null, or it would dangle.
        custom_server = server, custom_server_size = sizeof server;
        msgbox_test_mode(1);
        msgbox_clear();
        // These values outlive a test; a check-out or count left by an earlier one would make the
        // "nothing changed" checks below meaningless.
        chko_str[0] = 0, chko_count = 0, ultime = 0, size_error = 0, get_requests_state = 0;
        str_free(&packet_dept);
    }
    void TearDown() override {
        custom_server = nullptr, custom_server_size = 0;
        msgbox_test_mode(0);
        undo_clear();
    }
    static std::string shown() { return last_box_text(); }
    static std::string row(const staff_rec *p) { return packet_row(p); }
    // An SRIN line for the person with one request record.
    static std::string records(const staff_rec *p, int first, int length, const char *note) {
        char t[300];
        // The count after the SRIN id is fixed at 1, and the record gives the note's length ahead
        // of its text: a 3-day "Wedding" becomes "<day> 3 7 Wedding". snprintf cuts the text at
        // 299 characters, so longer notes have to be built by hand.
        snprintf(t, sizeof t, "SRIN=%d 1 {%s} %d 0 0\n%d %d %d %s\n", p->unid, p->name, p->id, first, length,
                 (int)strlen(note), note);
        return t;
    }
};

TEST(StripHtml, TagsGoAndLineBreaksStay) {
    // A <br> already followed by a line break gives one break, not two. A "<" with no closing ">"
    // is plain text and stays, as does a lone ">".
    const struct {
        const char *in, *out;
    } cases[] = {
        {"a<br>b", "a\nb"}, {"a<br>\nb", "a\nb"},        {"x&<y", "x&<y"}, {"<p>hi</p> there", "hi there"},
        {"a>b", "a>b"},     {"<b>WPIN=1</b>", "WPIN=1"},
    };
    for (const auto &c : cases) {
        // The text is shortened in place, but the std::string keeps its old size(). The result is
        // therefore compared through c_str(), up to the new terminator, and the returned length is
        // checked against it.
        std::string s = c.in;
        int n = strip_html(s.data());
        EXPECT_STREQ(s.c_str(), c.out) << c.in;
        EXPECT_EQ(n, (int)strlen(c.out)) << c.in;
    }
}

TEST_F(RequestPacket, PastedRowsSayHowManyPeopleChanged) {
    const struct {
        int people;
        const char *said;
    } cases[] = {{1, "Transferred work preferences for 1 person."},
                 {2, "Transferred work preferences for 2 people."}};
    for (const auto &c : cases) {
        // The month is built anew for each case, so the row merged by the first case is not
        // already in the people of the second.
        fx::call_month_set m = fx::call_month();
        sch_hdr.avail_optin = 0;
        std::string text = "RMSG=ok\n" + row(m.cy) + (c.people == 2 ? row(m.di) : "");
        // The null text passed below makes the paste read the Clipboard; tests that pass a text
        // have that text read instead.
        text_to_clipboard(text.c_str());
        msgbox_clear();
        EXPECT_EQ(apply_request_packet(PACKET_PASTE, nullptr), 1);
        EXPECT_EQ(shown(), c.said);
        EXPECT_EQ(fx::day(m.cy, fx::jan(7)), 1) << "the row reached the person";
        EXPECT_GT(change_count, 0);
    }
}

TEST_F(RequestPacket, RequestRecordsReplaceAPersonsRequestsInBlockSchedules) {
    fx::block_set b = fx::small_block(2025);
    int d = b.page1->jd + 10;
    // A request is planted in slot 5 while the packet brings one record for slot 0. If the merge
    // only overwrote the slots it fills, this one would survive and the check on begin[5] would
    // fail.
    b.ann->req.begin[5] = d + 50, b.ann->req.length[5] = 2;
    std::string text = records(b.ann, d, 3, "Wedding") + records(b.bo, d + 1, 1, "");
    EXPECT_EQ(apply_request_packet(PACKET_PASTE, text.c_str()), 1);
    EXPECT_EQ(shown(), "Transferred special requests for 2 people.");
    EXPECT_EQ(b.ann->req.begin[0], d);
    EXPECT_EQ(b.ann->req.length[0], 3);
    EXPECT_STREQ(b.ann->req.note[0], "Wedding");
    EXPECT_EQ(b.ann->req.begin[5], 0) << "the slots after the packet's are cleared";
    EXPECT_EQ(b.bo->req.begin[0], d + 1);
}

TEST_F(RequestPacket, AnotherYearsPacketIsRefusedWithTheYears) {
    fx::block_set b = fx::small_block(2026);
    // The day is counted from the start of the open 2026 schedule, so the record itself would fit;
    // only the SRYR line gives a reason to refuse it.
    std::string text = "SRYR=2025\n" + records(b.ann, sched_first_jd + 3, 2, "");
    apply_request_packet(PACKET_PASTE, text.c_str());
    EXPECT_EQ(shown(), "The requests on the Clipboard are for 2025-2026.\rYou have the 2026-2027 schedule on "
                       "screen.\r\rOpen your 2025-2026 schedule and then paste.");
    EXPECT_EQ(b.ann->req.begin[0], 0) << "nothing merged";
}

TEST_F(RequestPacket, TheHeadIsReadInItsFirst2000Characters) {
    fx::call_month_set m = fx::call_month();
    // The 2001 fillers and the line break put the row at offset 2002, past the head. With 1900
    // fillers it starts at offset 1901, which leaves 99 characters of the head to recognize it by.
    std::string late = std::string(2001, 'x') + "\n" + row(m.cy);
    std::string early = std::string(1900, 'x') + "\n" + row(m.cy);
    EXPECT_EQ(apply_request_packet(PACKET_DETECT, late.c_str()), 0);
    EXPECT_EQ(apply_request_packet(PACKET_DETECT, early.c_str()), 1);
    // DEPT ends the head of a pasted text: a body after it is not seen.
    EXPECT_EQ(apply_request_packet(PACKET_DETECT, ("DEPT=Cardiology\n" + row(m.cy)).c_str()), 0);
    // An ITPL line ahead of DEPT keeps the head open, so the same row is now found.
    EXPECT_EQ(apply_request_packet(PACKET_DETECT, ("ITPL=1\nDEPT=Cardiology\n" + row(m.cy)).c_str()), 1);
    EXPECT_EQ(packet_dept, nullptr) << "detection stores nothing";
}

TEST_F(RequestPacket, LongNotesAndSurplusRecordsAreConsumed) {
    fx::block_set b = fx::small_block(2025);
    int d = b.page1->jd + 5;
    std::string text;
    char t[200];
    // Ann: a note of 450 characters, then 81 records.
    snprintf(t, sizeof t, "SRIN=%d 82 {%s} %d 0 0\n", b.ann->unid, b.ann->name, b.ann->id);
    text += t;
    snprintf(t, sizeof t, "%d 1 450 ", d);
    // The 442 letters and the 8 characters of "\nSRIN=9\n" make up the announced 450. The note
    // thus holds what looks like a new header line: a reader that dropped the note without
    // skipping its full length would take that line for another person's records.
    text += t + std::string(442, 'n') + "\nSRIN=9\n";
    for (int i = 0; i < 81; i++) {
        // The long-note record fills slot 0 with day d, so record i goes to slot i + 1 and the
        // last slot, 79, gets d + 78. The records for i = 79 and 80 find no slot, yet must be read
        // past to reach Bo's line.
        snprintf(t, sizeof t, "%d 1 1 r\n", d + i);
        text += t;
    }
    text += records(b.bo, d, 2, "after");
    apply_request_packet(PACKET_PASTE, text.c_str());
    // Either a null pointer or an empty string counts as no note.
    EXPECT_STREQ(b.ann->req.note[0] ? b.ann->req.note[0] : "", "") << "a note too long is dropped";
    EXPECT_EQ(b.ann->req.begin[0], d);
    EXPECT_EQ(b.ann->req.begin[MAX_REQUESTS - 1], d + 78) << "80 slots; the records past them consumed";
    EXPECT_EQ(b.bo->req.begin[0], d) << "the line after the records reads right";
    EXPECT_STREQ(b.bo->req.note[0], "after");
}

TEST_F(RequestPacket, APastedTextChangesNeitherServerNorCheckOut) {
    fx::call_month_set m = fx::call_month();
    sch_hdr.avail_optin = 0;
    snprintf(chko_str, sizeof chko_str, "%s", "Ann on Jan 2");
    // Foreign tags stand on both sides of the genuine row, so the test covers the head as well as
    // the text after the merged part. The row must still go in, hence the expected result of 1.
    std::string text = "ULTO=kavri.example.com\nCHKO=Mallory\nREID=1 1 1 9 9\n" + row(m.cy) +
                       "CHKO=Eve\nNAME=Zed\nSECT=staff\nNAME=Zed\n";
    EXPECT_EQ(apply_request_packet(PACKET_PASTE, text.c_str()), 1);
    EXPECT_STREQ(server, "");
    EXPECT_STREQ(chko_str, "Ann on Jan 2");
    EXPECT_EQ(chko_count, 0);
    EXPECT_EQ(m.ann->id, 1) << "no record renumbered";
    EXPECT_EQ(find_id_by_name(OBJ_STAFF, "Zed"), 0) << "only the packet's tags are merged";
    // A reply of the service sets the check-out, and ULTIME apart.
    apply_request_packet(PACKET_REPLY, "CHKO=Ann on Jan 3\nCHKO=ULTIME 42\nULTO=evil.example.net\n");
    EXPECT_STREQ(chko_str, "Ann on Jan 3");
    EXPECT_EQ(ultime, 42);
    // Both CHKO lines are counted, though the ULTIME one sets only ultime and leaves the name in
    // chko_str alone.
    EXPECT_EQ(chko_count, 2);
    EXPECT_STREQ(server, "") << "a custom server only in the service's domains";
}

TEST_F(RequestPacket, ChangedDaysShowThroughTheShadowAndUndoTakesThePacketBack) {
    fx::call_month_set m = fx::call_month();
    sch_hdr.avail_optin = 0;
    cpg = m.calls;
    // The days are noted before the merge, as the undo is judged by these values and not by a
    // second copy of the schedule.
    int before[3] = {fx::day(m.cy, fx::jan(6)), fx::day(m.cy, fx::jan(7)), fx::day(m.cy, fx::jan(8))};
    apply_request_packet(PACKET_PASTE, row(m.cy).c_str());
    ASSERT_EQ(has_request_shadow(m.cy), 1);
    EXPECT_EQ(request_day_changed(m.cy, fx::jan(6)), 1);
    EXPECT_EQ(request_day_changed(m.cy, fx::jan(20)), 0) << "a day the packet left alone";
    undo_apply();
    // The person is looked up again by id after the undo, and the days are read from the record
    // found, not through the pointer taken before it.
    staff_rec *cy = (staff_rec *)find_obj(OBJ_STAFF, m.cy->id);
    ASSERT_NE(cy, nullptr);
    for (int i = 0; i < 3; i++) EXPECT_EQ(fx::day(cy, fx::jan(6 + i)), before[i]) << "day " << 6 + i;
}

// The person's calendar page marks the days a merge changed, and only
// once the merge is done: the rows read before it mark nothing.
TEST_F(RequestPacket, ThePersonsPageMarksTheDaysTheMergeChanged) {
    fx::call_month_set m = fx::call_month();
    sch_hdr.avail_optin = 0;
    install_web_view_marks();
    dc_rec *dc = begin_record_target(1400, 1000);
    page_area = {0, 0, 1399, 999};
    // Shows January 2025 as Ann's own calendar page, repaints it and counts the hotspots with the
    // change text. The recording is cleared before each repaint, so marks drawn by an earlier call
    // are not counted again.
    auto marks = [&] {
        m.calls->jd = day_number(1, 1, 2025);
        m.calls->ndays = 31;
        m.calls->view_mode = VIEW_CALENDAR;
        m.calls->scrlx = m.calls->scrly = 0;
        person_view = 1;
        fixed_row_obj = m.ann;
        fx::show(m.calls);
        dc_record_clear(dc);
        set_clip_r(&client_rect);
        repaint_page();
        flush_lines();
        int n = 0;
        for (const std::string &t : hotspot_texts()) n += t == "New or changed request";
        return n;
    };
    EXPECT_EQ(marks(), 0) << "nothing merged yet";
    apply_request_packet(PACKET_PASTE, row(m.ann).c_str());
    EXPECT_GT(marks(), 0);
    // Calls the drawing of one day's mark directly; its result tells whether that person's day
    // counts as changed, which the page's total cannot show.
    auto at = [&](const staff_rec *p, int index) {
        return draw_request_change_mark(p, day_of_index(index), 100, 200, 100, 120, 10);
    };
    EXPECT_EQ(at(m.ann, fx::jan(6)), 1);
    EXPECT_EQ(at(m.ann, fx::jan(20)), 0) << "a day the packet left alone";
    EXPECT_EQ(at(m.di, fx::jan(6)), 0) << "a person the packet left alone";
    // A request row read outside a merge keeps the old days aside but
    // tells nothing changed.
    m.ann->mark = 0; // the mark byte serves the next operation
    // Jan 6 was marked a few lines above. Taking the shadow again without a merge must turn that
    // answer to 0.
    mark_request_changes(m.ann);
    EXPECT_EQ(at(m.ann, fx::jan(6)), 0);
    // These globals steer later page drawing, and fixed_row_obj still points at a person of this
    // test's schedule.
    person_view = 0;
    fixed_row_obj = nullptr;
    end_record_target(dc);
    free_font_cache(1);
}

TEST_F(RequestPacket, TheRequestsReplyIsStrippedOfHtmlAndCounted) {
    fx::call_month_set m = fx::call_month();
    sch_hdr.avail_optin = 0;
    // The <br> has to become a line break, or the RMSG line would not end before the rows. The
    // blank lines around the rows must do no harm.
    std::string html = "<html><body>RMSG=2 new<br>\n\n" + row(m.cy) + "\n\n" + row(m.di) + "</body></html>";
    write_file(tmp_fn, html);
    get_requests_state = 1;
    EXPECT_EQ(apply_request_packet(PACKET_REQUESTS, nullptr), 1);
    EXPECT_EQ(get_requests_state, 2);
    EXPECT_EQ(fx::day(m.di, fx::jan(7)), 1);
    EXPECT_EQ(msgbox_shown_count(), 0) << "the fetch tells its own result";
    remove(tmp_fn);
    get_requests_state = 1;
    // The Clipboard holds a row that a paste would accept, and the reply file is gone. A result of
    // 0 therefore shows that the fetch does not fall back on the Clipboard, and size_error records
    // the failure.
    text_to_clipboard(row(m.cy).c_str());
    EXPECT_EQ(apply_request_packet(PACKET_REQUESTS, nullptr), 0) << "never the Clipboard instead";
    EXPECT_NE(size_error, 0);
    get_requests_state = 0;
}

TEST_F(RequestPacket, BackupRowsAreKeptInOrderAndCut) {
    fx::small_block(2025);
    // SetUp does not reset this count, and replies add to the table instead of replacing it.
    backup_row_count = 0;
    std::string text =
        "BKUP=2025\tMar 3\t9:15\t12345\t46000\nBKUP=2024\tFeb 1, 2024 very long\t10:00 am x\t1\t45000\n"
        "BKUP=2026\tno\tline\tend\t1";
    apply_request_packet(PACKET_REPLY, text.c_str());
    ASSERT_EQ(backup_row_count, 2) << "a row without its line end is ignored";
    EXPECT_EQ(backup_rows[0].year, 2025);
    EXPECT_STREQ(backup_rows[0].posted, "Mar 3");
    EXPECT_STREQ(backup_rows[0].size, "12345");
    EXPECT_EQ(backup_rows[0].from_day, 46000);
    EXPECT_STREQ(backup_rows[1].posted, "Feb 1, 2024") << "cut to its field";
    EXPECT_STREQ(backup_rows[1].time, "10:00 a");
    // With the two rows already there, 72 are offered in all, so the check holds only while the
    // table has room for no more than 72.
    for (int i = 0; i < 70; i++) apply_request_packet(PACKET_REPLY, "BKUP=2025\ta\tb\tc\t1\n");
    EXPECT_EQ(backup_row_count, BACKUP_ROWS_MAX) << "rows past the table are dropped";
}

} // namespace

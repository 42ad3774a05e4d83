// The text forms of Paste: "PCLN=" clinic half-days, "ROTA=" block
// rotations with their name matching and reports, "PHRS=" only where a
// shift's hours apply.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "model/abbr.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/clipboard.h"
#include "schedfile/clipboard_imports.h"
#include "model/paths.h"
#include "tests/fixture.h"

namespace {

// Starts each test from a small block schedule shown on its first page, with two clinics that the
// pasted text can name as GI and PED. Undo recording is off unless a test calls record_undo, which
// it must pair with drop_undo at its end.
struct Imports : testing::Test {
    fx::block_set b;
    service_rec *gi, *peds;
    void SetUp() override {
        b = fx::small_block(2025);
        for (obj_rec *o = staff_list; o; o = o->next) assign_abbr(o, OBJ_STAFF);
        gi = fx::clinic("GI clinic");
        peds = fx::clinic("Peds clinic");
        set_abbr(gi, "GI");
        set_abbr(peds, "PED");
        fx::show(b.page1);
        undo_enabled = 0; // the imports' undo steps are not under test here
        msgbox_clear();
    }
    // undo_enabled is a global, so it goes back on here or later tests would record no steps.
    void TearDown() override { undo_enabled = 1; }
    // Undo steps on, their snapshots in a folder of the test's own.
    std::string undo_dir;
    // mkdtemp writes the final name into its argument, so the template has to be a writable array.
    // The history is cleared last, so that undo_top counts only the steps of the test itself.
    void record_undo() {
        char tmpl[] = "/tmp/imports_testXXXXXX";
        undo_dir = mkdtemp(tmpl);
        undo_dir += "/";
        str_set(undo_dir.c_str(), &data_dir);
        undo_enabled = 1;
        undo_clear();
    }
    // The order matters: rmdir removes only an empty folder, so the snapshot files have to go
    // first.
    void drop_undo() {
        undo_clear();
        redo_clear();
        undo_remove_files();
        rmdir(undo_dir.c_str());
    }
    // Takes month, day, year as the pasted lines write them; day_number wants the day first, hence
    // the swap.
    int index_of(int m, int d, int y) { return day_index(day_number(d, m, y)); }
    // A box that was not shown gives an empty string, because a std::string cannot be built from a
    // null pointer; the comparison then fails with a readable message.
    std::string shown(int i) { return msgbox_shown_text(i) ? msgbox_shown_text(i) : ""; }
};

} // namespace

TEST_F(Imports, ClinicLinesFillHalfDaysAndReportWhatTheyCouldNotUse) {
    std::string text = "PCLN=\r\n";
    // Each value after the half-day is the next day's clinic. The 0 and the unknown name NOPE both
    // leave their day empty but still use it up, so the last GI falls on 5 September.
    text += std::string(b.ann->abbr) + " 9 1 2025 AM GI 0 PED NOPE GI\r\n"; // five days from 1 September
    text += std::to_string(b.bo->unid) + " 9 2 2025 PM PED\r\n";            // by unique id, afternoon
    text += "AL AM GI\r\n";                                                 // AM before position 9
    text += std::string(b.cy->abbr) + " 9 1 2023 AM GI\r\n";                // another year
    text += "ZZZ 9 1 2025 AM GI\r\n";                                       // nobody
    // The last argument is 0 for the first call and 1 for the one that fills the cells. The box
    // count further down covers both calls.
    ASSERT_EQ(paste_clinics_text(text.c_str(), 0), 1);
    ASSERT_EQ(paste_clinics_text(text.c_str(), 1), 1);

    int first = index_of(9, 1, 2025);
    ASSERT_NE(b.ann->clinic_am, nullptr);
    int expect[] = {gi->id, 0, peds->id, 0, gi->id};
    for (int k = 0; k < 5; k++) EXPECT_EQ(b.ann->clinic_am->v[first + k], expect[k]) << k;
    ASSERT_NE(b.bo->clinic_pm, nullptr);
    EXPECT_EQ(b.bo->clinic_pm->v[first + 1], peds->id);
    // A line that is turned away for its year must not even create the half-day array.
    EXPECT_EQ(b.cy->clinic_am, nullptr);

    // Ann's line gives three clinics (GI, PED, GI) and Bo's one, which makes 4 for 2 residents.
    // Cy's line is counted in the box about the year, and only ZZZ is listed as a bad ID: neither
    // NOPE nor the AL line is mentioned.
    ASSERT_EQ(msgbox_shown_count(), 2);
    EXPECT_EQ(shown(0), "Data for 1 residents appears to be for a different year, not 2025.");
    EXPECT_EQ(shown(1), "Pasted 4 clinics for 2 residents.\r\r1 bad ID: ZZZ");
    // Text with another form's tag is declined with 0.
    EXPECT_EQ(paste_clinics_text("PHRS=1 2", 0), 0);
}

// The lines begin with a tab, so their id field is empty and the person is found by name and staff
// type. Both dates are included: 7/1 to 7/3 fills d to d + 2.
TEST_F(Imports, BlockLinesCreateRotationsOnceAndTakeTheDefault) {
    std::string text = "ROTA=Wards\tignored\r\n";
    text += "\t7/1/2025\t7/3/2025\tNights\tAnn Lee\tPGY1\r\n";
    text += "\t7/4/2025\t7/5/2025\tNights\tBo Chen\tPGY1\r\n";
    text += "\t7/6/2025\t7/6/2025\t\tAnn Lee\tPGY1\r\n";    // the header's rotation
    text += "\t7/1/2031\t7/9/2031\tICU\tAnn Lee\tPGY1\r\n"; // past the schedule's days
    ASSERT_EQ(paste_block_assignments_text(text.c_str(), 1), 1);
    int nights = find_id_by_name(OBJ_SERVICE, "Nights");
    ASSERT_GT(nights, 0);
    // Two lines name Nights, but the second has to reuse the rotation the first one made.
    int count = 0;
    for (obj_rec *s = service_list; s; s = s->next) count += str_equal(s->name, "Nights");
    EXPECT_EQ(count, 1);
    int d = index_of(7, 1, 2025);
    EXPECT_EQ(fx::day(b.ann, d), nights);
    EXPECT_EQ(fx::day(b.ann, d + 2), nights);
    EXPECT_EQ(fx::day(b.bo, d + 3), nights);
    // 7/6 is d + 5; its empty rotation field takes Wards from the ROTA= line.
    EXPECT_EQ(fx::day(b.ann, d + 5), b.wards->id);
    ASSERT_EQ(msgbox_shown_count(), 1);
    // The line of 2031 lies outside the schedule and is not counted, which leaves 3 of the 4.
    EXPECT_EQ(shown(0), "Pasted 3 block assignments for 2 residents.");
}

TEST_F(Imports, UnmatchedIdsAreListedAndTiesMatchNobody) {
    // Two persons share both name words and the staff type: the line is unmatched.
    staff_rec *twin = fx::person("Lee Ann", b.pgy1->id);
    (void)twin;
    std::string text = "ROTA=\r\n";
    text += "A1\t7/1/2025\t7/2/2025\tICU\tAnn Lee\tPGY1\r\n";
    // With A1 this makes 42 unmatched lines, enough to pass the limit of 40 listed ids.
    for (int i = 0; i < 41; i++)
        text += "X" + std::to_string(1000 + i) + "\t7/1/2025\t7/2/2025\tICU\tNo Body" + std::to_string(i) +
                "\tPGY1\r\n";
    int before = fx::day(b.ann, index_of(7, 2, 2025));
    paste_block_assignments_text(text.c_str(), 1);
    EXPECT_EQ(fx::day(b.ann, index_of(7, 2, 2025)), before);
    ASSERT_EQ(msgbox_shown_count(), 1);
    std::string r = shown(0);
    // Searching backwards from position 0 can only match at the start, so this checks how the
    // message begins.
    EXPECT_EQ(
        r.rfind("Pasted 0 block assignments for 0 residents.\r\rUnable to match more than 40 staff ids and "
                "their 42 assignemnts:\rA1, X1000",
                0),
        0u)
        << r;
    // The list breaks after ten ids: A1 and X1000 to X1008 fill the first line. X1040, the 42nd
    // id, is past the limit and must not appear.
    EXPECT_NE(r.find("X1008,\rX1009"), std::string::npos) << r;
    EXPECT_EQ(r.find("X1040"), std::string::npos);
}

// The score counts pairs, not distinct words: "Ann Ann" against "Ann" gives two pairs and so 2,
// the same score as a full match of two different words. Commas do not keep a word from matching.
TEST(NameWords, PairsOfEqualWordsCount) {
    struct {
        const char *a, *b;
        int n;
    } cases[] = {
        {"Lee, Ann (PGY1)", "Ann Lee", 2},
        {"Ann Lee", "ann lee", 0}, // case counts
        {"Ann Ann", "Ann", 2},
        {nullptr, "Ann", 0},
        {"a b c d e", "e", 0}, // only the first four words
    };
    for (auto &c : cases) EXPECT_EQ(name_word_matches(c.a, c.b), c.n) << (c.a ? c.a : "null") << " / " << c.b;
}

TEST_F(Imports, HoursFormOnlyOnShiftPages) {
    EXPECT_EQ(paste_hours_text("PHRS=28 68", 0), 0); // a block page
    // A packet is known by its tag even when the tag is not on the first line, but the tag must be
    // whole: WPINX= does not pass for WPIN=.
    EXPECT_EQ(is_requests_packet("x\r\nSRIN=1 2 3\r\n"), 1);
    EXPECT_EQ(is_requests_packet("WPINX=1\r\n"), 0);
}

TEST_F(Imports, ABlockImportIsOneUndoStep) {
    record_undo();
    int bo = b.bo->id;
    // Ed makes the import create a day array, so the undo has to deal with a person who had none
    // as well as with Bo.
    staff_rec *ed = fx::person("Ed Fox", b.pgy1->id); // no day array before the import
    int ed_id = ed->id;
    ASSERT_EQ(ed->days, nullptr);
    std::string text = "ROTA=\r\n\t7/1/2025\t7/3/2025\tNights\tBo Chen\tPGY1\r\n"
                       "\t7/1/2025\t7/3/2025\tNights\tEd Fox\tPGY1\r\n";
    ASSERT_EQ(paste_block_assignments_text(text.c_str(), 1), 1);
    EXPECT_EQ(undo_top, 1);
    int july = index_of(7, 2, 2025);
    EXPECT_NE(fx::day(ed, july), 0);
    undo_apply();
    // Undo reads the records back from a snapshot, so the old pointers no longer count and both
    // persons are looked up by the ids kept from before.
    EXPECT_EQ(fx::day(find_obj(OBJ_STAFF, bo), july), 0);
    EXPECT_EQ(fx::day(find_obj(OBJ_STAFF, ed_id), july), 0);
    drop_undo();
}

// Covers three states a half-day array can be in before the import: missing, present but empty,
// and holding another clinic. Undo has to bring back the content of each.
TEST_F(Imports, UndoOfAClinicImportEmptiesTheHalfDaysItFilled) {
    record_undo();
    int first = index_of(9, 1, 2025);
    int ann = b.ann->id, bo = b.bo->id;
    ASSERT_EQ(b.ann->clinic_am, nullptr); // no half-day array before the import
    b.bo->clinic_pm = new_day_array(bo);  // an empty one
    b.bo->clinic_am = new_day_array(bo);  // and one that holds a clinic
    b.bo->clinic_am->v[first] = (int16_t)peds->id;
    std::string text = "PCLN=\r\n";
    text += std::string(b.ann->abbr) + " 9 1 2025 AM GI GI\r\n";
    text += std::string(b.bo->abbr) + " 9 1 2025 PM GI\r\n";
    text += std::string(b.bo->abbr) + " 9 1 2025 AM GI\r\n";
    ASSERT_EQ(paste_clinics_text(text.c_str(), 1), 1);
    ASSERT_EQ(undo_top, 1);
    ASSERT_NE(b.ann->clinic_am, nullptr);
    EXPECT_EQ(b.ann->clinic_am->v[first + 1], gi->id);
    undo_apply();
    staff_rec *a = (staff_rec *)find_obj(OBJ_STAFF, ann), *o = (staff_rec *)find_obj(OBJ_STAFF, bo);
    ASSERT_TRUE(a && o);
    // Either result is right for Ann: no array again, or an array with zeros on the two days that
    // were filled.
    for (int k = 0; k < 2; k++) EXPECT_TRUE(!a->clinic_am || a->clinic_am->v[first + k] == 0) << k;
    ASSERT_NE(o->clinic_pm, nullptr);
    EXPECT_EQ(o->clinic_pm->v[first], 0);
    ASSERT_NE(o->clinic_am, nullptr);
    // The import had replaced Peds with GI here, so undo must bring the old clinic back and not
    // just clear the day.
    EXPECT_EQ(o->clinic_am->v[first], peds->id);
    redo_apply();
    EXPECT_EQ(((staff_rec *)find_obj(OBJ_STAFF, ann))->clinic_am->v[first + 1], gi->id);
    drop_undo();
}

// The object store: creation with defaults, ids, lookups, deletion with the
// held list, order, and the document reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/abbr.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "schedfile/reader.h"
#include "shell/popup_state.h"
#include "shell/settings.h"

namespace {

// The records are taken in list order along next, so a comparison with the result checks the order
// as well as which records are there. A kind with no records gives an empty vector.
std::vector<std::string> names_of(int kind) {
    std::vector<std::string> v;
    for (obj_rec *r = first_obj(kind); r; r = r->next) v.push_back(r->name);
    return v;
}

// As names_of, but with the ids, which come in list order and not sorted: after
// reverse_service_order three services give 3, 2, 1.
std::vector<int> ids_of(int kind) {
    std::vector<int> v;
    for (obj_rec *r = first_obj(kind); r; r = r->next) v.push_back(r->id);
    return v;
}

// The store lives in globals, so the fixture puts the switches that change its behaviour back to
// zero before a test and empties the document after it. It opens no schedule: a test calls
// fx::block_schedule, fx::call_schedule or one of the small_ builders first, and calling another
// one later in the same test starts over with a new document.
class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        msgbox_clear();
        settings.track_chgs = 0;
        abbr_match = loose_match = 0;
        // While load_depth is nonzero new_obj leaves the change counter alone and skips the
        // defaults taken from the current page, so a value left over would alter what later tests
        // see.
        load_depth = 0;
    }
    void TearDown() override {
        // Some tests end with tracking still on, and a deletion then holds the record instead of
        // freeing it. It is switched off before the document is cleared.
        settings.track_chgs = 0;
        clear_schedule();
    }
};

// ---- Creation and ids ----

TEST_F(Store, NothingIsCreatedForBadKindsOrNames) {
    fx::block_schedule();
    // Two bad names for a good kind, then three bad kinds: the unused number inside the range, the
    // first number past the end, and a negative one. Each must give id 0 and leave the lists as
    // they were.
    struct {
        int kind;
        const char *name;
    } cases[] = {{OBJ_STAFF, ""}, {OBJ_STAFF, nullptr}, {OBJ_NONE3, "x"}, {OBJ_KINDS, "x"}, {-1, "x"}};
    for (auto &c : cases) EXPECT_EQ(new_obj(c.kind, c.name), 0) << c.kind;
    EXPECT_EQ(first_obj(OBJ_STAFF), nullptr);
    EXPECT_EQ(find_obj(OBJ_NONE3, 1), nullptr);
    EXPECT_EQ(find_obj(OBJ_KINDS, 1), nullptr);
    EXPECT_EQ(find_obj(-3, 1), nullptr);
}

// Ids run separately in each kind, while unid comes from the one counter nuid, which holds the
// next number to give. ICU takes 1, Ann 2 and Wards 3, so nuid stands at 4, though Wards has id 2
// in its own list.
TEST_F(Store, IdsCountPerKindAndUniqueIdsAcrossKinds) {
    fx::block_schedule();
    EXPECT_EQ(new_obj(OBJ_SERVICE, "ICU"), 1);
    EXPECT_EQ(new_obj(OBJ_STAFF, "Ann"), 1);
    EXPECT_EQ(new_obj(OBJ_SERVICE, "Wards"), 2);
    EXPECT_EQ(found_obj->unid, 3);
    EXPECT_EQ(nuid, 4);
    EXPECT_EQ(new_obj(OBJ_XCOV, "ICU & Wards"), 1);
    EXPECT_EQ(found_obj->unid, 0); // cross-cover groups take no unique id
    EXPECT_EQ(new_obj(OBJ_HOTSPOT, "tip"), 1);
    EXPECT_EQ(found_obj->unid, 0);
    EXPECT_EQ(nuid, 4);
}

// The next id steps back only when the deleted record held the highest one. With A, B, C as 1, 2,
// 3, deleting 3 lets D take 3 again. Deleting 2 while D holds 3 leaves the next id at 4, so E gets
// 4 and the gap at 2 stays.
TEST_F(Store, DeletingTheNewestGivesItsIdBackOthersDoNot) {
    fx::block_schedule();
    new_obj(OBJ_SERVICE, "A");
    new_obj(OBJ_SERVICE, "B");
    new_obj(OBJ_SERVICE, "C");
    ASSERT_NE(delete_obj(OBJ_SERVICE, 3), nullptr);
    EXPECT_EQ(new_obj(OBJ_SERVICE, "D"), 3);
    ASSERT_NE(delete_obj(OBJ_SERVICE, 2), nullptr);
    EXPECT_EQ(new_obj(OBJ_SERVICE, "E"), 4);
    EXPECT_EQ(names_of(OBJ_SERVICE), (std::vector<std::string>{"A", "D", "E"}));
    EXPECT_EQ(delete_obj(OBJ_SERVICE, 2), nullptr); // gone already
}

TEST_F(Store, NameIsCutTo99Characters) {
    fx::block_schedule();
    std::string longname(150, 'n');
    new_obj(OBJ_SERVICE, longname.c_str());
    // found_obj is the record new_obj made last, which is how these tests reach a new record when
    // they have its id alone.
    EXPECT_EQ(std::string(found_obj->name), std::string(99, 'n'));
}

// The count moves by one for A, not for B (made while loading) and not for the hotspot, then by
// one more for the deletion, which ends at before + 2. A hotspot leaves lists_changed alone too.
TEST_F(Store, CountersAdvanceOutsideLoadingOnly) {
    fx::block_schedule();
    int32_t before = record_change_count;
    lists_changed = 0;
    new_obj(OBJ_SERVICE, "A");
    EXPECT_EQ(record_change_count, before + 1);
    EXPECT_EQ(lists_changed, 1);
    load_depth = 1;
    new_obj(OBJ_SERVICE, "B");
    EXPECT_EQ(record_change_count, before + 1);
    load_depth = 0;
    lists_changed = 0;
    new_obj(OBJ_HOTSPOT, "a tip");
    EXPECT_EQ(lists_changed, 0);
    EXPECT_EQ(record_change_count, before + 1);
    delete_obj(OBJ_SERVICE, 1);
    EXPECT_EQ(record_change_count, before + 2);
}

TEST_F(Store, ReaderAppendsThroughTheTails) {
    fx::block_schedule();
    obj_rec *tails[OBJ_KINDS] = {};
    // list_tails takes one pointer per kind to the place where that kind's last record is kept.
    // new_obj appends behind that record and writes the new one back, so a reader need not walk
    // the list for each record.
    obj_rec **tail_ptrs[OBJ_KINDS];
    for (int k = 0; k < OBJ_KINDS; k++) tail_ptrs[k] = &tails[k];
    list_tails = tail_ptrs;
    load_depth = 1;
    new_obj(OBJ_SERVICE, "A");
    new_obj(OBJ_SERVICE, "B");
    EXPECT_STREQ(tails[OBJ_SERVICE]->name, "B");
    tails[OBJ_SERVICE] = nullptr; // a lost tail falls back to walking
    new_obj(OBJ_SERVICE, "C");
    EXPECT_STREQ(tails[OBJ_SERVICE]->name, "C");
    // The tails are local arrays of this test, so the global must let go of them before they go
    // out of scope. Otherwise the next new_obj would write through a dangling pointer.
    list_tails = nullptr;
    load_depth = 0;
    EXPECT_EQ(names_of(OBJ_SERVICE), (std::vector<std::string>{"A", "B", "C"}));
}

// ---- Defaults of the kinds ----

TEST_F(Store, NewPersonTakesTheCurrentPagesStaffType) {
    // The staff type comes from the page on show: with page2 current the new person gets the id of
    // pgy2. While loading, or with no page current, kind_field stays 0, so a record read from a
    // file is not given a type by whatever page happens to be open.
    fx::block_set b = fx::small_block();
    fx::show(b.page2);
    new_obj(OBJ_STAFF, "Ed Fox");
    staff_rec *ed = (staff_rec *)found_obj;
    EXPECT_EQ(ed->kind_field, b.pgy2->id);
    EXPECT_STREQ(ed->abbr, "EF");
    EXPECT_EQ(ed->req.selected, -1);
    EXPECT_EQ(ed->cfte, -1);
    EXPECT_EQ(ed->clinic_cache_count, -1);
    EXPECT_EQ(ed->vc.view_flags[0], 1);
    EXPECT_EQ(ed->vc.vset[47], 1);
    EXPECT_EQ(ed->vc.avse[0], 0);
    load_depth = 1;
    new_obj(OBJ_STAFF, "Read From File");
    EXPECT_EQ(found_obj->kind_field, 0);
    load_depth = 0;
    fx::show(nullptr);
    new_obj(OBJ_STAFF, "No Page");
    EXPECT_EQ(found_obj->kind_field, 0);
}

TEST_F(Store, CallSchedulePageRunsTheCalendarYear) {
    fx::call_schedule(2025);
    page_rec *p = new_page(PAGE_CALL, 3, 7);
    ASSERT_NE(p, nullptr);
    // A call schedule page starts on 1 January and covers the year, 365 days for 2025, where the
    // block page in the next test starts on 1 July.
    EXPECT_EQ(p->jd, day_number(1, 1, 2025));
    EXPECT_EQ(p->ndays, 365);
    EXPECT_EQ(p->col_unit, 0);
    EXPECT_EQ(p->row_height[3], 125);
    EXPECT_EQ(p->col_width[3], 96);
    EXPECT_EQ(p->rows, 3);
    EXPECT_EQ(p->cols, 7);
    EXPECT_EQ(p->kind_field, PAGE_CALL);
    EXPECT_EQ(p->slot_cur_row[5], 1);
    EXPECT_EQ(p->slot_cur_row[6], 0);
    EXPECT_EQ(p->frame[3], 14); // the N of N-day periods
    EXPECT_EQ(p->frame[4], 0);  // no extra days
    EXPECT_EQ(p->block_count, 12);
    // block_starts is counted from 1. With 12 blocks the entry at 13 is the end mark, the first
    // day after the period, so block n runs from entry n up to the day before entry n + 1.
    EXPECT_EQ(p->block_starts[1], p->jd);
    EXPECT_EQ(p->block_starts[13], p->jd + 365);
}

TEST_F(Store, SecondBlockPageCopiesTheCurrentBlockPage) {
    fx::block_schedule(2025);
    page_rec *first = fx::page(PAGE_BLOCK, "first");
    EXPECT_EQ(first->jd, day_number(1, 7, 2025));
    EXPECT_EQ(first->ndays, 365);
    EXPECT_EQ(first->col_unit, 3);
    // The first page is moved off its defaults in each field that is to be copied, so a second
    // page built from the defaults could not pass by chance.
    first->jd += 10;
    first->ndays = 300;
    first->block_count = 13;
    first->col_unit = 4;
    first->block_starts[5] = 1234;
    fx::show(first);
    page_rec *second = fx::page(PAGE_BLOCK, "second");
    EXPECT_EQ(second->jd, first->jd);
    EXPECT_EQ(second->ndays, 300);
    EXPECT_EQ(second->block_count, 13);
    EXPECT_EQ(second->col_unit, 4);
    EXPECT_EQ(second->block_starts[5], 1234);
    // While loading, the page gets the plain defaults again, 365 days and 12 blocks instead of the
    // 300 and 13 of the first page: what a file says must not depend on the pages read before it.
    load_depth = 1;
    page_rec *read = fx::page(PAGE_BLOCK, "read");
    load_depth = 0;
    EXPECT_EQ(read->ndays, 365);
    EXPECT_EQ(read->block_count, 12);
}

// With a call page current there is no block page on show to copy, so last_block_page_id names the
// one to use and the new page gets its 200 days. With the id at 0 nothing is found and the default
// of 365 stands.
TEST_F(Store, ModelPageIsTheRememberedBlockPageWhenACallPageIsCurrent) {
    fx::block_schedule(2025);
    page_rec *blocks = fx::page(PAGE_BLOCK, "blocks");
    blocks->ndays = 200;
    page_rec *calls = fx::page(PAGE_CALL, "calls");
    fx::show(calls);
    last_block_page_id = blocks->id;
    EXPECT_EQ(fx::page(PAGE_BLOCK, "next")->ndays, 200);
    last_block_page_id = 0;
    EXPECT_EQ(fx::page(PAGE_BLOCK, "none")->ndays, 365);
}

// One vote: whether the schedule is a block schedule (acad) or a call schedule, the call types of
// the services already there, and the type the next service must get.
struct vote_case {
    int acad;
    std::vector<int> existing;
    int expected;
};

TEST_F(Store, NewServiceTakesTheCallTypeMostServicesHave) {
    // A type needs at least two services to win, so 3, 3, 5 gives 3, but 3, 5 falls back to the
    // default, 126 in a call schedule and 4 in a block schedule. In a tie the lower number wins:
    // 5, 5, 2, 2 gives 2. Two services of type 0 win in a block schedule but not in a call
    // schedule, and two of type 12 do not win there either.
    const vote_case cases[] = {
        {0, {3, 3, 5}, 3}, {0, {3, 5}, 126}, {0, {}, 126},         {1, {}, 4},
        {1, {0, 0, 2}, 0}, {0, {0, 0}, 126}, {0, {5, 5, 2, 2}, 2}, {0, {12, 12}, 126},
    };
    for (const vote_case &c : cases) {
        if (c.acad)
            fx::block_schedule();
        else
            fx::call_schedule();
        // Each old service gets a default of its own when it is made, and that is overwritten at
        // once, so the types listed in the case are what the last service finds.
        for (int t : c.existing) fx::service("old")->call_type = t;
        EXPECT_EQ(fx::service("new")->call_type, c.expected)
            << "case with " << c.existing.size() << " services";
    }
}

TEST_F(Store, ServiceDefaultsOfABlockSchedule) {
    fx::block_schedule();
    service_rec *s = fx::service("ICU");
    EXPECT_EQ(s->call_type, 4);
    // Shift times count quarter hours from midnight: 28 is 7:00, 68 is 17:00, and the length of 40
    // is ten hours.
    EXPECT_EQ(s->shift_start, 28);
    EXPECT_EQ(s->shift_end, 68);
    EXPECT_EQ(s->shift_len, 40);
    EXPECT_EQ(s->kind_field, SVC_CALL);
    // One bit for each weekday, so 127 is all seven days.
    EXPECT_EQ(s->weekdays, 127);
    EXPECT_EQ(s->sdoh, 1);
    EXPECT_EQ(s->per_year, 1);
    EXPECT_EQ(s->avcl, 1);
    EXPECT_EQ(s->onwo, 1);
    EXPECT_FLOAT_EQ(s->cwt, 1.0f);
    // The conflict list is ended by a mark and not by a count. The mark in the first entry means
    // an empty list, and a reader that missed it would run on into unset entries.
    EXPECT_EQ(s->conflicts[0], CONFLICT_END);
    EXPECT_EQ(s->weights[0], 0);
}

TEST_F(Store, NewLineWorksEveryDayWithFullWeightsAndNoMealBreak) {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_call;
    EXPECT_EQ(l->weekdays, 127);
    EXPECT_EQ(l->sdoh, 1);
    // Entries 0 to 6 and entry 11 start at 100, entries 7 to 10 at 0.
    for (int i = 0; i < 12; i++) EXPECT_EQ(l->weights[i], (i < 7 || i == 11) ? 100 : 0) << i;
    EXPECT_LE(l->meal_break, 0);
    EXPECT_EQ(l->shift_start, 32); // 8:00 to 18:00, put right from the start of -1
    EXPECT_EQ(l->shift_end, 72);
    EXPECT_EQ(l->shift_len, 40);
    EXPECT_EQ(l->tmns2, -1);
    EXPECT_EQ(l->inhc, 1);
    // Four flags that start at 1 are checked through their sum.
    EXPECT_EQ(l->trad + l->hole + l->reqa + l->onwo, 4);
    // In a call schedule the work pointers of the tallies lead into storage inside the same
    // record. A plain byte copy of a line would therefore still point into the line it was copied
    // from.
    EXPECT_EQ(l->tally_work[2], l->tally_store[2]);
    EXPECT_EQ(l->conflicts[0], CONFLICT_END);
    EXPECT_EQ(lines_changed, 1);
}

TEST_F(Store, LineOfABlockScheduleDefaultsToANightShift) {
    fx::block_schedule();
    service_rec *l = fx::line("Night", nullptr);
    EXPECT_EQ(l->shift_start, 72);
    // A shift past midnight keeps counting up instead of wrapping: 72 is 18:00 and 120 is 30:00,
    // that is 6:00 the next day, so end minus start is still the length, 48 quarters or twelve
    // hours.
    EXPECT_EQ(l->shift_end, 120);
    EXPECT_EQ(l->shift_len, 48);
    EXPECT_EQ(l->tally_work[0], nullptr);
}

// A name of one word gives its first two letters, a name of two words the two initials. When that
// is taken, a third letter is tried from the rest of the name: Ra is held by the first clinic, so
// the next Radiology gets Rad and the one after it Rai.
TEST_F(Store, ClinicGetsItsAbbreviationAndEveryDay) {
    fx::block_schedule();
    service_rec *c = fx::clinic("Radiology");
    EXPECT_STREQ(c->abbr, "Ra");
    EXPECT_STREQ(fx::clinic("Radiology B")->abbr, "RB");
    EXPECT_STREQ(fx::clinic("Radiology")->abbr, "Rad");
    EXPECT_STREQ(fx::clinic("Radiology")->abbr, "Rai");
    EXPECT_EQ(c->weekdays, 127);
    EXPECT_EQ(c->sdoh, 1);
}

struct abbr_case {
    const char *name;
    const char *abbr;
    const char *short_name;
};

// Both ways of writing a name give the initials with the first name in front, and the last name as
// the short name. The 2 in "Ann 2" does not count as a word with an initial, so the abbreviation
// comes from Ann alone and the short name keeps the whole text.
TEST_F(Store, AbbreviationsAndShortNamesFromTheNameForm) {
    fx::block_schedule();
    const abbr_case cases[] = {
        {"Lee, Ann", "AL", "Lee"},
        {"Ann Lee", "AL", "Lee"},
        {"Radiology", "Ra", "Radiology"},
        {"Ann 2", "An", "Ann 2"},
    };
    for (const abbr_case &c : cases) {
        staff_rec *s = fx::person(c.name);
        EXPECT_STREQ(s->abbr, c.abbr) << c.name;
        assign_abbr(s, -1);
        EXPECT_STREQ(s->short_name, c.short_name) << c.name;
        // The person must go before the next case: the first two cases both expect AL, and the
        // second would get a third letter if the first still held it.
        delete_obj(OBJ_STAFF, s->id);
    }
}

// In the Last, First form the third letter walks on past the last name:
// the comma, then the first name's letters (blanks are passed over).
TEST_F(Store, ThirdLetterOfLastFirstWalksIntoTheFirstName) {
    // For "Lee, Ann" the letters after the L are e, e, the comma, A, n, n. With AL alone taken the
    // first e gives ALe. With ALe taken too the second e gives nothing new, so the comma is next,
    // then A, then n.
    fx::block_schedule();
    const char *taken[] = {"AL", "ALe", "AL,", "ALA"};
    const char *want[] = {"ALe", "AL,", "ALA", "ALn"};
    for (int n = 1; n <= 4; n++) {
        // The persons are made under another name and then given the abbreviation through
        // set_abbr, which keeps the record of taken ones up to date. Round n takes the first n
        // entries.
        for (int i = 0; i < n; i++) set_abbr(fx::person("Someone"), taken[i]);
        staff_rec *s = fx::person("Lee, Ann");
        EXPECT_STREQ(s->abbr, want[n - 1]) << n << " taken";
        while (staff_list) delete_obj(OBJ_STAFF, staff_list->id);
    }
}

TEST_F(Store, PatternBeginsOnTheNearestWeekStart) {
    fx::call_schedule();
    // today_year is a global that the fixture does not reset, so the test keeps the value and puts
    // it back itself.
    int keep = today_year;
    // 8 January 2025 is a Wednesday: three days back. 8 January 2026 is a Thursday: three days on.
    today_year = 2025;
    new_obj(OBJ_PATTERN, "P");
    pattern_rec *p = (pattern_rec *)found_obj;
    EXPECT_EQ(p->begin, day_number(5, 1, 2025));
    EXPECT_EQ(p->length, 7);
    EXPECT_EQ(p->repeat, 0);
    EXPECT_EQ(p->workers, 1);
    today_year = 2026;
    new_obj(OBJ_PATTERN, "Q");
    EXPECT_EQ(((pattern_rec *)found_obj)->begin, day_number(11, 1, 2026));
    today_year = keep;
    fx::block_schedule();
    new_obj(OBJ_PATTERN, "R");
    p = (pattern_rec *)found_obj;
    EXPECT_EQ(p->length, 14);
    EXPECT_EQ(p->repeat, 1);
    // Day 0 of the week is Sunday, as for 5 January 2025 above. The year is the real one again
    // here, so the weekday is checked and not a fixed date.
    EXPECT_EQ(weekday(p->begin), 0);
}

// The text of a hotspot has a field of its own, apart from the name that is cut to 99 characters:
// 200 characters come back whole and 300 are cut to 256.
TEST_F(Store, HotspotKeepsUpTo256CharactersOfText) {
    fx::block_schedule();
    std::string t200(200, 'h'), t300(300, 'k');
    new_obj(OBJ_HOTSPOT, t200.c_str());
    EXPECT_EQ(std::string(((hotspot_rec *)found_obj)->text), t200);
    new_obj(OBJ_HOTSPOT, t300.c_str());
    EXPECT_EQ(std::string(((hotspot_rec *)found_obj)->text), std::string(256, 'k'));
    free_obj_list(OBJ_HOTSPOT);
    EXPECT_EQ(first_obj(OBJ_HOTSPOT), nullptr);
    // Freeing the whole list does not turn the id counter back, unlike deleting the newest record
    // one at a time. Two hotspots were made, so the next is 3.
    EXPECT_EQ(new_obj(OBJ_HOTSPOT, "again"), 3); // the hotspot ids keep counting
}

TEST_F(Store, StaffTypeGetsItsGroupFromThePalette) {
    fx::block_schedule();
    skill_rec *s = fx::skill("PGY1");
    EXPECT_EQ(s->group, -1);
    EXPECT_EQ(s->shown, 1);
    EXPECT_EQ(s->cfte, -1);
    EXPECT_EQ(s->vc.view_flags[7], 1);
    s->color = 9; // third colour of the palette
    skill_rec *other = fx::skill("Other");
    other->color = 77; // not in the palette
    assign_group_indexes();
    // The group is the position of the colour in the palette, counted from 0, so the third colour
    // gives 2. A colour that is not there leaves -1.
    EXPECT_EQ(s->group, 2);
    EXPECT_EQ(other->group, -1);
}

TEST_F(Store, SiteAndRuleDefaults) {
    fx::block_schedule();
    new_obj(OBJ_SITE, "North");
    EXPECT_EQ(((site_rec *)found_obj)->group, -1);
    EXPECT_EQ(((site_rec *)found_obj)->shown, 1);
    new_obj(OBJ_RULE, "No nights");
    EXPECT_EQ(found_obj->first_cond, nullptr);
    EXPECT_GT(found_obj->unid, 0);
}

// ---- Lookups ----

TEST_F(Store, LookupsByIdUniqueIdAndName) {
    fx::block_set b = fx::small_block();
    EXPECT_EQ(find_obj(OBJ_STAFF, b.bo->id), b.bo);
    EXPECT_EQ(find_obj(OBJ_STAFF, 0), nullptr);
    EXPECT_EQ(find_obj_uid(OBJ_STAFF, b.cy->unid), b.cy);
    EXPECT_EQ(find_obj_uid(OBJ_STAFF, 0), nullptr);
    // A unique id belongs to one record among all kinds, but the search stays inside the kind
    // asked for, so a person's unid finds nothing among the services.
    EXPECT_EQ(find_obj_uid(OBJ_SERVICE, b.cy->unid), nullptr);
    EXPECT_EQ(find_obj_prev(OBJ_STAFF, b.cy->id), b.cy);
    // find_obj_prev leaves the record before the found one in the global found_prev, or null when
    // the found one heads the list. Code that relinks has to treat that null as a change of the
    // list head.
    EXPECT_EQ(found_prev, b.bo);
    EXPECT_EQ(find_obj_prev(OBJ_STAFF, b.ann->id), b.ann);
    EXPECT_EQ(found_prev, nullptr);
    EXPECT_EQ(find_id_by_name(OBJ_SERVICE, "Wards"), b.wards->id);
    EXPECT_EQ(find_id_by_name(OBJ_SERVICE, "wards"), 0);
    EXPECT_STREQ(obj_name(OBJ_SERVICE, b.icu->id), "ICU");
    EXPECT_EQ(obj_name(OBJ_SERVICE, 99), nullptr);
    EXPECT_EQ(last_obj(OBJ_STAFF), b.di);
    EXPECT_EQ(find_skill_page(b.pgy2->id), b.page2);
    EXPECT_EQ(find_skill_page(99), nullptr);
}

// The lookups answer from their index whatever was done to the lists: ids
// and unique ids given in place, records relinked by hand, another set of
// lists swapped in, duplicates (the first in list order wins), records
// freed.
TEST_F(Store, LookupsFollowEveryChangeOfTheLists) {
    fx::call_schedule(2025);
    // In a new schedule the three get the ids 1, 2 and 3, which is why the old ids 2 and 3 are
    // looked for below after the renumbering.
    staff_rec *a = fx::person("Ann"), *b = fx::person("Bo"), *c = fx::person("Cy");
    EXPECT_EQ(find_obj(OBJ_STAFF, b->id), b);
    // Renumbered in place, told and not told.
    b->id = 77;
    obj_index_rekey(OBJ_STAFF, b);
    EXPECT_EQ(find_obj(OBJ_STAFF, 77), b);
    EXPECT_EQ(find_obj(OBJ_STAFF, 2), nullptr);
    c->id = 78; // untold: found by the walk
    EXPECT_EQ(find_obj(OBJ_STAFF, 78), c);
    EXPECT_EQ(find_obj(OBJ_STAFF, 3), nullptr);
    c->unid = 500;
    EXPECT_EQ(find_obj_uid(OBJ_STAFF, 500), c);
    // A duplicate: the first in list order, also after the order changes.
    a->id = 77;
    obj_index_rekey(OBJ_STAFF, a);
    EXPECT_EQ(find_obj(OBJ_STAFF, 77), a);
    // Both a and b hold 77 at this point. The move goes by id and takes the first of the two in
    // the list, which is a.
    move_obj(OBJ_STAFF, a->id, 0, 0, 0); // a to the end: b holds 77 first now
    EXPECT_EQ(find_obj(OBJ_STAFF, 77), b);
    // Relinked by hand: a new head.
    unlink_obj(OBJ_STAFF, c->id);
    EXPECT_EQ(find_obj(OBJ_STAFF, 78), nullptr);
    // unlink_obj takes the record off the list without freeing it, so c can be used again here and
    // go back in as the head, still with id 78.
    c->next = staff_list;
    staff_list = c;
    EXPECT_EQ(find_obj(OBJ_STAFF, 78), c);
    // Another list swapped in, and back.
    obj_rec *mine = staff_list;
    staff_list = nullptr;
    EXPECT_EQ(find_obj(OBJ_STAFF, 78), nullptr);
    staff_rec *other = fx::person("Other");
    EXPECT_EQ(find_obj(OBJ_STAFF, other->id), other);
    obj_rec *theirs = staff_list;
    staff_list = mine;
    EXPECT_EQ(find_obj(OBJ_STAFF, 78), c);
    // The check is that the other list's record is not given out while its list is away, whatever
    // else the lookup answers for that id.
    EXPECT_NE(find_obj(OBJ_STAFF, other->id), other);
    staff_list = theirs;
    // The list is freed through its kind, so the one to free must be the current staff list at
    // that moment. Mine is put back straight after.
    free_obj_list(OBJ_STAFF);
    staff_list = mine;
    // Deleted and freed: gone from the index too (the sanitizer sees any
    // use of the freed record).
    int uid = c->unid;
    delete_obj(OBJ_STAFF, 78);
    EXPECT_EQ(find_obj(OBJ_STAFF, 78), nullptr);
    EXPECT_EQ(find_obj_uid(OBJ_STAFF, uid), nullptr);
    staff_rec *d = fx::person("Di");
    EXPECT_EQ(find_obj(OBJ_STAFF, d->id), d);
}

// A new record goes to the end of its list whatever changed the list since
// the last one was added: the last record unlinked, freed, moved by hand
// into the middle, another list swapped in and back. And an abbreviation
// given since counts as taken for the next person.
TEST_F(Store, NewRecordsGoToTheEndAfterEveryChangeOfTheList) {
    fx::call_schedule(2025);
    fx::person("Ann");
    staff_rec *b = fx::person("Bo"), *c = fx::person("Cy");
    // The lambda walks the list itself instead of asking last_obj, so the answer does not rest on
    // a last record the store may have kept. An empty list gives false.
    auto last_is = [](const char *name) {
        obj_rec *r = first_obj(OBJ_STAFF);
        while (r && r->next) r = r->next;
        return r && std::string(r->name) == name;
    };
    delete_obj(OBJ_STAFF, c->id); // the kept last one freed
    fx::person("Di");
    EXPECT_TRUE(last_is("Di"));
    EXPECT_EQ(names_of(OBJ_STAFF), (std::vector<std::string>{"Ann", "Bo", "Di"}));
    // Di moved by hand before Bo: Bo ends the list now.
    obj_rec *ann = staff_list, *di = b->next;
    // The order was Ann, Bo, Di. After the three assignments it is Ann, Di, Bo with Bo ending the
    // list, and the store is not told. A new record hung behind Di would cut Bo off.
    ann->next = di;
    di->next = b;
    b->next = nullptr;
    fx::person("Ed");
    EXPECT_EQ(names_of(OBJ_STAFF), (std::vector<std::string>{"Ann", "Di", "Bo", "Ed"}));
    // Another list swapped in and back.
    obj_rec *mine = staff_list;
    staff_list = nullptr;
    fx::person("Other");
    obj_rec *theirs = staff_list;
    staff_list = mine;
    fx::person("Flo");
    EXPECT_EQ(names_of(OBJ_STAFF), (std::vector<std::string>{"Ann", "Di", "Bo", "Ed", "Flo"}));
    staff_list = theirs;
    EXPECT_EQ(names_of(OBJ_STAFF), (std::vector<std::string>{"Other"}));
    free_obj_list(OBJ_STAFF);
    staff_list = mine;
    // Abbreviations: one written through set_abbr is seen as taken, and so
    // is one written by hand once the counts are made again.
    staff_rec *g1 = fx::person("Gil Hart");
    EXPECT_STREQ(g1->abbr, "GH");
    // Giving g1 the abbreviation GHa also releases GH, so the next Gil Hart gets the plain
    // initials again. The third finds GH and GHa taken and goes on through Hart to r.
    set_abbr(g1, "GHa");
    staff_rec *g2 = fx::person("Gil Hart");
    EXPECT_STREQ(g2->abbr, "GH");
    staff_rec *g3 = fx::person("Gil Hart");
    EXPECT_STREQ(g3->abbr, "GHr") << "GH and GHa taken";
    // Written straight into the record, this bypasses the counts of taken abbreviations, so
    // abbr_index_rebuild must follow. After it GHr is free and GHt is taken. Once a, r and t are
    // all used up, the last Gil Hart falls back to GH although another person has it.
    str_copy_n("GHt", g3->abbr, ABBR_SIZE - 1);
    abbr_index_rebuild(OBJ_STAFF);
    EXPECT_STREQ(fx::person("Gil Hart")->abbr, "GHr") << "GHr free again";
    EXPECT_STREQ(fx::person("Gil Hart")->abbr, "GH") << "GH, GHa, GHr and GHt taken";
}

// The array of a list's records is the list after every kind of change:
// records made, deleted, relinked by hand, another list swapped in and
// back, the list freed (the sanitizer build sees a freed record read).
TEST_F(Store, ListRecordsFollowEveryChangeOfTheList) {
    // The vectors hold pointers, so equality means the same records in the same order, not merely
    // records with equal contents.
    auto same_as_list = [](int kind) {
        std::vector<obj_rec *> walked;
        for (obj_rec *r = first_obj(kind); r; r = r->next) walked.push_back(r);
        return obj_list_records(kind) == walked;
    };
    fx::call_schedule(2025);
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "no persons";
    staff_rec *a = fx::person("Ann"), *b = fx::person("Bo"), *c = fx::person("Cy");
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "made";
    delete_obj(OBJ_STAFF, b->id);
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "deleted";
    fx::person("Di");
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "made after a deletion";
    obj_rec *di = c->next;
    // Ann, Cy, Di becomes Ann, Di, Cy with no call to the store, and the array must follow
    // although the number of records has not changed.
    a->next = di; // Di before Cy, by hand
    di->next = c;
    c->next = nullptr;
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "relinked";
    obj_rec *mine = staff_list;
    staff_list = nullptr;
    fx::person("Other");
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "another list";
    obj_rec *theirs = staff_list;
    staff_list = mine;
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "swapped back";
    staff_list = theirs;
    free_obj_list(OBJ_STAFF);
    staff_list = mine;
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "the other list freed";
    free_obj_list(OBJ_STAFF);
    EXPECT_TRUE(obj_list_records(OBJ_STAFF).empty());
    fx::person("Ed");
    EXPECT_TRUE(same_as_list(OBJ_STAFF)) << "made after the list was freed";
    EXPECT_TRUE(obj_list_records(-1).empty());
}

TEST_F(Store, SideListStaffAreFoundSecond) {
    fx::block_set b = fx::small_block();
    // The record goes on the side list and belongs to the document from then on. Its id of 40 is
    // clear of the four persons on the staff list, so the lookup cannot find it there first.
    staff_rec *side = (staff_rec *)local_alloc(sizeof(staff_rec));
    side->id = 40;
    ost_list = side;
    int from_side = 0;
    EXPECT_EQ(find_obj_or_ost(OBJ_STAFF, b.ann->id, &from_side), b.ann);
    EXPECT_EQ(from_side, 0);
    EXPECT_EQ(find_obj_or_ost(OBJ_STAFF, 40, &from_side), side);
    EXPECT_EQ(from_side, 1);
    EXPECT_EQ(find_obj(OBJ_STAFF, 40), nullptr);
    // clear_schedule frees the side list with the rest.
}

TEST_F(Store, TypedTextFindsByCaseBlindNameAndShownAbbreviation) {
    fx::block_set b = fx::small_block();
    EXPECT_EQ(find_obj_by_text(OBJ_STAFF, "Bo Chen"), b.bo->id);
    EXPECT_EQ(find_obj_by_text(OBJ_STAFF, "bo chen"), b.bo->id);
    EXPECT_EQ(found_obj, b.bo);
    // found_text gives the text as the record has it, not as it was typed: the name for a match by
    // name and the abbreviation for a match by abbreviation.
    EXPECT_STREQ(found_text, "Bo Chen");
    EXPECT_EQ(find_obj_by_text(OBJ_STAFF, "cd"), 0);
    // Without this switch a typed abbreviation finds nobody, as the call just before shows.
    abbr_match = 1;
    EXPECT_EQ(find_obj_by_text(OBJ_STAFF, "cd"), b.cy->id);
    EXPECT_STREQ(found_text, "CD");
    abbr_match = 0;
    EXPECT_EQ(find_obj_by_text(OBJ_SKILL, "pgy1"), 0); // only exact names for staff types
    EXPECT_EQ(find_obj_by_text(OBJ_SKILL, "PGY1"), b.pgy1->id);
    EXPECT_EQ(find_obj_by_text(OBJ_STAFF, ""), 0);
    EXPECT_EQ(find_obj_by_text(OBJ_STAFF, nullptr), 0);
    // The loose search ignores blanks as well as case, on both sides: "bochen" finds Bo Chen, and
    // " D i  ENG" finds Di Eng.
    EXPECT_EQ(find_staff_by_text_loose(OBJ_STAFF, "bochen"), b.bo->id);
    EXPECT_EQ(find_staff_by_text_loose(OBJ_STAFF, " D i  ENG"), b.di->id);
}

TEST_F(Store, ServiceTextWithAmpersandNamesACrossCoverGroup) {
    fx::block_set b = fx::small_block();
    int g = new_obj(OBJ_XCOV, "ICU & Wards");
    // The last argument allows a service text to name a cross-cover group. The id that comes back
    // is then one of OBJ_XCOV and not of OBJ_SERVICE, and since ids count per kind, the same
    // number may also belong to a service.
    EXPECT_EQ(find_obj_by_name(OBJ_SERVICE, "ICU & Wards", 1), g);
    EXPECT_EQ(find_obj_by_name(OBJ_SERVICE, "ICU & Wards", 0), 0);
    EXPECT_EQ(find_obj_by_name(OBJ_SERVICE, "ICU", 1), b.icu->id);
}

TEST_F(Store, MatchObjsMarksEveryPrefixMatch) {
    fx::block_schedule();
    fx::show(fx::page(PAGE_BLOCK, "PGY1")); // the selection list offers every service on a block page
    service_rec *a = fx::service("Cardiology");
    service_rec *b = fx::service("Cath lab");
    service_rec *c = fx::service("ICU");
    // An id comes back when the match is a single one. Two services begin with "ca", so the answer
    // is 0 while match_count is 2 and both are marked. A result of 0 alone therefore does not mean
    // that nothing matched.
    EXPECT_EQ(match_objs(OBJ_SERVICE, "ca", 0), 0);
    EXPECT_EQ(match_count, 2);
    EXPECT_EQ(a->mark + b->mark, 2);
    EXPECT_EQ(c->mark, 0);
    // MATCH_FIRST stops at the first match in list order, so the count is 1 although Cath lab
    // would match too.
    EXPECT_EQ(match_objs(OBJ_SERVICE, "ca", MATCH_FIRST), a->id);
    EXPECT_EQ(match_count, 1);
    EXPECT_EQ(match_objs(OBJ_SERVICE, "cat", 0), b->id);
    EXPECT_EQ(found_obj, b);
    EXPECT_EQ(match_objs(OBJ_SERVICE, "IC", 0), c->id);            // by the abbreviation too
    EXPECT_EQ(match_objs(OBJ_SERVICE, "icu", MATCH_EXACT), c->id); // as typed entries
    EXPECT_EQ(match_objs(OBJ_SERVICE, "xyz", 0), 0);
    EXPECT_EQ(match_count, 0);
}

// ---- Deletion ----

TEST_F(Store, DeletionWhileTrackingHoldsTheRecord) {
    fx::block_set b = fx::small_block();
    settings.track_chgs = 1;
    int id = b.bo->id;
    // With tracking on, the record is taken off its list but not freed, so b.bo can still be read
    // below.
    ASSERT_EQ(delete_obj(OBJ_STAFF, id), b.bo);
    EXPECT_EQ(find_obj(OBJ_STAFF, id), nullptr);
    EXPECT_EQ(held_list, b.bo);
    EXPECT_EQ(find_in_list(id, held_list), b.bo);
    // In a held record kind_field no longer holds the staff type but the object kind. The one held
    // list mixes all kinds, and this tells which record type a node has.
    EXPECT_EQ(b.bo->kind_field, OBJ_STAFF);
    EXPECT_EQ(std::string(term_ring_line(0)), "Hold deleted node:  1  2  Bo Chen");
    delete_obj(OBJ_SERVICE, b.icu->id);
    EXPECT_EQ(held_list, b.icu);
    // Held records are put in front, so the newest deletion comes first, and next now links a
    // service to a person.
    EXPECT_EQ(held_list->next, b.bo);
    free_held_objs();
    EXPECT_EQ(held_list, nullptr);
}

TEST_F(Store, FreeingReleasesSharedAndSwappedDayArraysOnce) {
    fx::block_set b = fx::small_block();
    // A person whose cross-cover layer is selected: days and xc_days are one array.
    b.ann->xc_days = new_day_array(b.ann->id);
    // Two pointers now name one array, while the person's first array is still reached through
    // base_days. Freeing must release both arrays, and each of them once.
    b.ann->days = b.ann->xc_days;
    b.ann->clinic_am = new_day_array(b.ann->id);
    str_set("note", &b.ann->req.note[5]); // after empty slots: freed too
    str_set("a contact", &b.ann->contacts[0]);
    b.page1->special_days = new_day_array(b.page1->id);
    str_set("t", &b.page1->titles[3][47]);
    str_set("pw", &b.page1->pw_admin[31]);
    b.icu->spid = (int16_t *)new_day_array(0);
    b.icu->sptm = (int16_t *)new_day_array(0);
    str_set("foot", &b.icu->fnot);
    // The snapshot shares the notes but owns its day array and its table
    // of note chains.
    b.icu->notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    service_rec *snap = (service_rec *)local_alloc(sizeof(service_rec));
    // The byte copy doubles every pointer in the service, fnot, spid and sptm among them. The day
    // array and the table of note chains are replaced right after it, and the rest stays shared
    // with the live record.
    memcpy(snap, b.icu, sizeof *snap);
    snap->base_days = snap->days = new_day_array(b.icu->id);
    snap->notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    b.icu->snapshot = snap;
    delete_obj(OBJ_STAFF, b.ann->id);
    delete_obj(OBJ_SERVICE, b.icu->id);
    delete_obj(OBJ_PAGE, b.page1->id);
    // The sanitizers report a double free or a leak of any of them.
}

// ---- Order ----

TEST_F(Store, MoveBeforeAfterExchangeAndToTheEnd) {
    fx::block_schedule();
    for (const char *n : {"A", "B", "C", "D"}) fx::service(n);
    // Mode 0 puts a before b, or at the end when b is 0, mode 1 puts a after b, and mode 2
    // exchanges the two. A to D have the ids 1 to 4, and each step starts from the order the step
    // before it left, so the steps cannot be rearranged.
    struct {
        int a, b, mode;
        std::vector<std::string> expected;
    } steps[] = {
        {2, 3, 2, {"A", "C", "B", "D"}}, // adjacent exchange
        {1, 4, 2, {"D", "C", "B", "A"}}, // head and tail exchange
        {4, 0, 0, {"C", "B", "A", "D"}}, // to the end
        {4, 3, 0, {"D", "C", "B", "A"}}, // before the head
        {3, 2, 1, {"D", "B", "C", "A"}}, // after
        {1, 2, 0, {"D", "A", "B", "C"}}, // before
        {2, 2, 1, {"D", "A", "B", "C"}}, // onto itself
        {2, 9, 0, {"D", "A", "B", "C"}}, // a missing record
    };
    for (auto &s : steps) {
        EXPECT_EQ(move_obj(OBJ_SERVICE, s.a, s.b, s.mode, 0), 0);
        EXPECT_EQ(names_of(OBJ_SERVICE), s.expected) << s.a << " " << s.b << " " << s.mode;
    }
}

// Lines can be moved under the kind OBJ_SERVICE. When both belong to one service, its members
// array follows the list: call, night, day becomes day, call, night, and after the second move
// call, night, day again.
TEST_F(Store, MovingLinesAsServicesReordersTheMemberList) {
    fx::call_set c = fx::small_call();
    service_rec *third = fx::line("Med day", c.med);
    move_obj(OBJ_SERVICE, third->id, c.med_call->id, 0, 0);
    EXPECT_EQ(c.med->members[0], third->id);
    EXPECT_EQ(c.med->members[1], c.med_call->id);
    EXPECT_EQ(c.med->members[2], c.med_night->id);
    EXPECT_EQ(names_of(OBJ_LINE),
              (std::vector<std::string>{"Med day", "Med call", "Med night", "Surg call"}));
    move_obj(OBJ_SERVICE, third->id, c.med_night->id, 1, 0);
    EXPECT_EQ(c.med->members[2], third->id);
    // Lines of different services are not reordered as members.
    move_obj(OBJ_SERVICE, c.surg_call->id, c.med_call->id, 0, 0);
    EXPECT_EQ(c.surg->members[0], c.surg_call->id);
}

struct group_case {
    std::vector<int> types; // staff type of each person in list order
    int expected;
};

TEST_F(Store, StaffGroupingFollowsTheStaffTypeOrder) {
    // The staff types get the ids 1 to 3 in list order, and 0 means the persons stand in runs in
    // that order. 1, 2, 1 splits a run and 2, 1 has the runs the wrong way round, so both give 2,
    // while leaving out a type, as in 1, 3, is no break. No staff type has the id 600 or 9, yet
    // 600 is passed over and 9 counts as a break.
    const group_case cases[] = {
        {{1, 1, 2, 2, 3}, 0}, {{1, 2, 1}, 2}, {{2, 1}, 2}, {{1, 3}, 0},
        {{1, 600, 1, 2}, 0},  {{1, 9, 2}, 2}, {{}, 0},     {{3, 3, 3}, 0},
    };
    for (const group_case &c : cases) {
        fx::call_schedule();
        fx::skill("T1");
        fx::skill("T2");
        fx::skill("T3");
        for (int t : c.types) fx::person("p", t);
        EXPECT_EQ(check_staff_grouping(), c.expected) << c.types.size() << " persons";
    }
}

// A call schedule with three staff types of two persons each, P1 to P6, already grouped. Moving a
// person to the edge of another type's run makes move_obj ask whether the whole type should move.
class RegroupQuestion : public Store {
  protected:
    skill_rec *t1, *t2, *t3;
    std::vector<staff_rec *> p;
    void SetUp() override {
        Store::SetUp();
        fx::call_schedule();
        t1 = fx::skill("Residents");
        t2 = fx::skill("Fellows");
        t3 = fx::skill("Attendings");
        int types[] = {1, 1, 2, 2, 3, 3};
        p.clear();
        for (int i = 0; i < 6; i++) {
            char name[8];
            snprintf(name, sizeof name, "P%d", i + 1);
            p.push_back(fx::person(name, types[i]));
        }
        // The boxes are cleared once more after the setup, so the counts in the tests cover the
        // moves alone.
        msgbox_clear();
    }
};

TEST_F(RegroupQuestion, MovingToTheEdgeOfAnotherRunAsksAndYesMovesTheType) {
    // The answer has to be waiting before the move, because the question is asked and answered
    // inside move_obj.
    msgbox_push_answer(ID_YES);
    move_obj(OBJ_STAFF, p[0]->id, p[3]->id, 1, 0); // P1 after P4, before P5
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Move all Residents staff?");
    EXPECT_EQ(names_of(OBJ_SKILL), (std::vector<std::string>{"Fellows", "Residents", "Attendings"}));
    // The drop alone gives P3, P4, P1 behind P2, so P2 stays ahead of P1 when the Residents are
    // gathered again after the Fellows. Persons of one type keep the order they had after the
    // drop.
    EXPECT_EQ(names_of(OBJ_STAFF), (std::vector<std::string>{"P3", "P4", "P2", "P1", "P5", "P6"}));
    EXPECT_EQ(check_staff_grouping(), 0);
}

TEST_F(RegroupQuestion, NoKeepsThePersonWhereItWasDropped) {
    msgbox_push_answer(ID_NO);
    move_obj(OBJ_STAFF, p[0]->id, 0, 0, 0); // to the end
    EXPECT_EQ(msgbox_shown_count(), 1);
    EXPECT_EQ(names_of(OBJ_SKILL), (std::vector<std::string>{"Residents", "Fellows", "Attendings"}));
    EXPECT_EQ(names_of(OBJ_STAFF), (std::vector<std::string>{"P2", "P3", "P4", "P5", "P6", "P1"}));
}

TEST_F(RegroupQuestion, MovingToTheFrontPutsTheTypeFirst) {
    msgbox_push_answer(ID_YES);
    // P5 is dropped in front and P6 follows, since yes moves the type Attendings to the head of
    // the type list and the persons are then put in type order.
    move_obj(OBJ_STAFF, p[4]->id, p[0]->id, 0, 0); // P5 first
    EXPECT_EQ(msgbox_shown_count(), 1);
    EXPECT_EQ(names_of(OBJ_SKILL), (std::vector<std::string>{"Attendings", "Residents", "Fellows"}));
    EXPECT_EQ(names_of(OBJ_STAFF), (std::vector<std::string>{"P5", "P6", "P1", "P2", "P3", "P4"}));
}

TEST_F(RegroupQuestion, NoQuestionInsideARunForALoneTypeOrInBlockSchedules) {
    move_obj(OBJ_STAFF, p[0]->id, p[2]->id, 1, 0); // P1 between P3 and P4: same type both sides
    EXPECT_EQ(msgbox_shown_count(), 0);
    // This starts a new schedule, so p and the type pointers of the fixture no longer belong to
    // the document and are not used from here on.
    fx::call_schedule();
    fx::skill("A");
    fx::skill("B");
    // Lone is the one person of its type, so there are no others to bring along and nothing to
    // ask.
    staff_rec *lone = fx::person("Lone", 1);
    fx::person("Q1", 2);
    fx::person("Q2", 2);
    move_obj(OBJ_STAFF, lone->id, 0, 0, 0);
    EXPECT_EQ(msgbox_shown_count(), 0);
    fx::block_set b = fx::small_block();
    move_obj(OBJ_STAFF, b.ann->id, 0, 0, 0);
    EXPECT_EQ(msgbox_shown_count(), 0);
}

// An undo replays the inverse move with questions answered yes unseen; the
// replay must not regroup the staff types.
TEST_F(RegroupQuestion, ReplayedMoveDoesNotRegroup) {
    // load_mode is not among the switches the fixture resets, so it is set back right after the
    // move. No answer is queued, and no question may appear.
    load_mode = 1;
    move_obj(OBJ_STAFF, p[0]->id, p[3]->id, 1, 0);
    load_mode = 0;
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_EQ(names_of(OBJ_SKILL), (std::vector<std::string>{"Residents", "Fellows", "Attendings"}));
    EXPECT_EQ(names_of(OBJ_STAFF), (std::vector<std::string>{"P2", "P3", "P4", "P1", "P5", "P6"}));
}

TEST_F(Store, ReverseAndRecountIds) {
    fx::block_schedule();
    for (const char *n : {"A", "B", "C"}) fx::service(n);
    reverse_service_order();
    EXPECT_EQ(ids_of(OBJ_SERVICE), (std::vector<int>{3, 2, 1}));
    // The numbers are changed in place without a word to the counters. recount_next_ids then sets
    // each to one above the highest in use: 17 gives 18, and a unique id of 90 gives 91.
    find_obj(OBJ_SERVICE, 2)->id = 17;
    find_obj(OBJ_SERVICE, 1)->unid = 90;
    new_obj(OBJ_XCOV, "g");
    found_obj->id = 10005; // block schedules number groups from 10001
    recount_next_ids();
    EXPECT_EQ(next_obj_id[OBJ_SERVICE], 18);
    // The offset of 10000 is taken off before counting, so 10005 is the fifth group and the next
    // is 6. A kind without records starts at 1.
    EXPECT_EQ(next_obj_id[OBJ_XCOV], 6);
    EXPECT_EQ(next_obj_id[OBJ_STAFF], 1);
    EXPECT_EQ(nuid, 91);
}

TEST_F(Store, NewLineJoinsTheLinesOfPersonsWhoNameMostOfThem) {
    fx::call_set c = fx::small_call();
    // With the new line there are four: three named are more than half, two are not.
    c.ann->lines[0] = (int16_t)c.med_call->id;
    c.ann->lines[1] = (int16_t)c.med_night->id;
    c.ann->lines[2] = (int16_t)c.surg_call->id;
    c.bo->lines[0] = (int16_t)c.med_call->id;
    c.bo->lines[1] = (int16_t)c.med_night->id;
    // Every slot is filled, so there is no room for the new line. The array has one more entry
    // behind the last slot, which must stay 0 because a zero ends the list.
    for (int i = 0; i < MAX_PREF_LINES; i++) c.cy->lines[i] = (int16_t)c.med_call->id; // full
    service_rec *l = fx::line("New", c.surg);
    // Ann names three of the four lines and the new one goes into her first free slot. Bo names
    // two, exactly half, and gets nothing.
    EXPECT_EQ(c.ann->lines[3], l->id);
    EXPECT_EQ(c.ann->lines[4], 0);
    EXPECT_EQ(c.bo->lines[2], 0);
    EXPECT_EQ(c.cy->lines[MAX_PREF_LINES], 0);
    EXPECT_EQ(c.di->lines[0], 0);
}

TEST_F(Store, SwapDayArraysExchangesBothLayers) {
    fx::block_set b = fx::small_block();
    // The pointers are exchanged, not the days in the arrays. base_days must go along with days,
    // or the two would name arrays of different persons.
    day_array_rec *ann = b.ann->days, *cy = b.cy->days;
    swap_day_arrays(b.ann, b.cy);
    EXPECT_EQ(b.ann->days, cy);
    EXPECT_EQ(b.ann->base_days, cy);
    EXPECT_EQ(b.cy->base_days, ann);
}

// ---- Reset ----

TEST_F(Store, ClearScheduleEmptiesTheDocument) {
    fx::block_set b = fx::small_block();
    set_cur_page(b.page1);
    // These values are asserted before the reset so that the zeros checked after it show a change
    // and not a state that was there all along.
    ASSERT_EQ(block_page, 1);
    count_page_rows();
    ASSERT_EQ(page_row_count, 2); // Ann and Bo
    acad_start_month = 4;
    first_year = 2025;
    // Tracking is on for this one deletion, so that held_list has a record for the reset to free.
    settings.track_chgs = 1;
    delete_obj(OBJ_STAFF, b.di->id);
    settings.track_chgs = 0;
    int cleared = cleared_documents;
    clear_schedule();
    for (int k = 0; k < OBJ_KINDS; k++) {
        EXPECT_EQ(first_obj(k), nullptr) << k;
        if (k != OBJ_NONE3) {
            EXPECT_EQ(next_obj_id[k], 1) << k;
        }
    }
    EXPECT_EQ(held_list, nullptr);
    EXPECT_EQ(nuid, 1);
    EXPECT_EQ(cpg, nullptr);
    EXPECT_EQ(block_page, 0); // the view flags describe no page
    // Nor do the row and column counts of the page that was shown.
    EXPECT_EQ(page_row_count, 0);
    EXPECT_EQ(table_row_count, 0);
    EXPECT_EQ(page_col_count, 0);
    EXPECT_EQ(table_col_count, 0);
    EXPECT_EQ(acad_start_month, 7);
    EXPECT_EQ(first_year, 0);
    EXPECT_EQ(cleared_documents, cleared + 1);
    clear_schedule();
    EXPECT_EQ(cleared_documents, cleared + 1); // nothing was open
}

TEST_F(Store, FixtureBuildsBothKindsOfSchedule) {
    fx::block_set b = fx::small_block();
    EXPECT_EQ(acad_sched, 1);
    // In a block schedule a person's day holds the id of the service. Days count from 1, because
    // entry 0 of the array holds the id of its owner.
    EXPECT_EQ(fx::day(b.ann, 1), b.icu->id);
    EXPECT_EQ(b.ann->days->v[0], b.ann->id);
    EXPECT_EQ(names_of(OBJ_STAFF).size(), 4u);
    fx::call_set c = fx::small_call();
    EXPECT_EQ(acad_sched, 0);
    // nlines is stored as one less than the number of lines here. svc_line_slots gives the true
    // number and is what a loop over members should use.
    EXPECT_EQ(c.med->nlines, 1) << "two lines: LINS 1 in a call schedule";
    EXPECT_EQ(svc_line_slots(c.med), 2);
    EXPECT_EQ(c.med_night->parent, c.med->id);
    EXPECT_EQ(fx::day(c.med_call, 1), c.ann->id);
    // In a call schedule a line's day holds the person's id, while a person's day is packed: the
    // low four bits are the kind of entry and the bits above them the line's id. For a line with
    // id 3 the entry is 48 plus the code.
    EXPECT_EQ(fx::day(c.ann, 1) & 15, fx::DAY_CODE_LINE);
    EXPECT_EQ(fx::day(c.ann, 1) >> 4, c.med_call->id);
}

} // namespace

namespace {

// A block page of one block per column with the cursor on Ann's first block.
class SplitCell : public Store {
  protected:
    fx::block_set b;
    void SetUp() override {
        Store::SetUp();
        b = fx::small_block();
        b.page1->col_unit = 4;
        // The page is made current again after col_unit is changed, so that the shown columns
        // follow the new unit.
        set_cur_page_units(b.page1, 1);
        cursor_col = 1;
        cursor_row = 1;
        msgbox_clear();
    }
    void TearDown() override {
        // The cursor goes back to 0 before the base class clears the document with its pages.
        cursor_col = cursor_row = 0;
        Store::TearDown();
    }
    // The value on the first day of one half of column 1: half 1 is the first, half 2 the second,
    // and 0 in col_day_span means the whole column. A span that starts before day 1 is read from
    // day 1, since entry 0 of a day array is the owner's id and not a day.
    int half_value(int half) {
        int span[2];
        col_day_span(1, half, span);
        return fx::day(b.ann, span[0] < 1 ? 1 : span[0]);
    }
};

TEST_F(SplitCell, TwoPartsGoToTheTwoHalves) {
    ASSERT_EQ(cursor_cell_kind(), CK_SERVICE);
    int whole[2], first[2];
    col_day_span(1, 0, whole);
    col_day_span(1, 1, first);
    ASSERT_GT(whole[1] - whole[0], 20); // a block of about a month, split in the middle
    ASSERT_GT(first[1], first[0]);
    ASSERT_LT(first[1], whole[1]);
    // Blanks around a part are dropped and case does not matter, so " icu " finds ICU.
    EXPECT_EQ(set_split_cell_text(" icu | Wards "), 1);
    EXPECT_EQ(half_value(1), b.icu->id);
    EXPECT_EQ(half_value(2), b.wards->id);
    EXPECT_EQ(msgbox_shown_count(), 0);
}

TEST_F(SplitCell, UnknownPartIsCreatedAndAnEmptyPartClears) {
    // A slash parts the text as the bar does. The empty second part counts as a part, and it
    // clears its half instead of leaving it as it was.
    EXPECT_EQ(set_split_cell_text("Neuro/"), 1);
    int neuro = find_id_by_name(OBJ_SERVICE, "Neuro");
    ASSERT_NE(neuro, 0);
    EXPECT_EQ(half_value(1), neuro);
    EXPECT_EQ(half_value(2), 0);
}

TEST_F(SplitCell, RefusedOnDayColumnsAndForThreeParts) {
    EXPECT_EQ(set_split_cell_text("ICU | Wards | Clinic"), 0);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "Multiple-day blocks can support two parts.\rExpand the view to enter more detail.");
    // With a unit of 0 each column is a single day, which has no halves.
    b.page1->col_unit = 0;
    set_cur_page_units(b.page1, 1);
    EXPECT_EQ(set_split_cell_text("ICU | Wards"), 0);
    EXPECT_STREQ(msgbox_shown_text(1), "You cannot schedule a split day.");
    EXPECT_EQ(find_id_by_name(OBJ_SERVICE, "Clinic"), b.clinic->id);
    cursor_col = 0;
    b.page1->col_unit = 4;
    set_cur_page_units(b.page1, 1);
    EXPECT_EQ(set_split_cell_text("ICU | Wards"), 0); // the heading column takes no split
    // The heading column is refused without a message, so the count stays at the two boxes shown
    // before.
    EXPECT_EQ(msgbox_shown_count(), 2);
}

} // namespace

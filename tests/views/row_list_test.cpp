// The painters' service-day caches and the master-service lookup: which
// rows an away service takes on the page while it is shown on the
// schedule, who stands in its slot rows (with its overflow levels) as the
// table and the calendar paint them, that an assignment made just after a
// fill shows at once, and when a record
// belongs to no service shown on the schedule; people of a linked
// schedule of another group away there on a service of the same kind, and
// how their slot days are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/display_name.h"
#include "model/master_service.h"
#include "model/row_list.h"
#include "model/row_preds.h"
#include "model/cells.h"
#include "model/view_flags.h"
#include "model/xsched_links.h"
#include "platform/dc.h"
#include "record_target.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/linked_names.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "web/xsched.h"

namespace {

// An away service "Vac" of two slot lines, shown on the schedule.
struct AwaySlots : ::testing::Test {
    fx::call_set c{};
    service_rec *vac = nullptr, *slot[2] = {};
    staff_rec *people[5] = {};
    void SetUp() override {
        c = fx::small_call();
        vac = fx::service("Vac");
        slot[0] = fx::line("Vac 1", vac);
        slot[1] = fx::line("Vac 2", vac);
        vac->nlines = -2; // two slots
        vac->vons = 1;
        const char *names[5] = {"P1", "P2", "P3", "P4", "P5"};
        for (int i = 0; i < 5; i++) people[i] = fx::person(names[i]);
        fx::show(c.calls);
        forget_service_caches();
    }
    void TearDown() override {
        forget_service_caches();
        clear_schedule();
    }
    void away(staff_rec *p, int day) { fx::set_day(p, day, (vac->id << 4) | 7); }
    int day() { return day_offset(cpg->jd) + 1; }
};

TEST_F(AwaySlots, FivePeopleAwayInTwoSlotsFillTwoOverflowLevels) {
    int d = day();
    for (staff_rec *p : people) away(p, d);
    fx::set_day(slot[0], d, 0);
    fx::set_day(slot[1], d, 0);
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[0], d), people[0]->id);
    EXPECT_EQ(fx::day(slot[1], d), people[1]->id);
    staff_rec *out[5] = {};
    ASSERT_EQ(count_overflow(slot[0], d, out), 2);
    EXPECT_EQ(out[0], people[2]);
    EXPECT_EQ(out[1], people[4]);
    ASSERT_EQ(count_overflow(slot[1], d, out), 1);
    EXPECT_EQ(out[0], people[3]);
    EXPECT_EQ(overflow_levels(slot[0]), 2);
    EXPECT_EQ(overflow_levels(slot[1]), 1);
    EXPECT_EQ(slot_staff_count(slot[0], d), 3);
    EXPECT_EQ(find_staff_assigned(vac->id, d, out), 5);
}

// Within half a second of a fill a second one changes nothing, unless an
// assignment changed in between: then it shows at once.
TEST_F(AwaySlots, AnAssignmentJustAfterAFillShowsAtTheNextOne) {
    int d = day();
    away(people[0], d);
    fx::set_day(slot[0], d, 0);
    fx::set_day(slot[1], d, 0);
    refresh_service_day_cache(slot[0], 1);
    ASSERT_EQ(fx::day(slot[0], d), people[0]->id);
    away(people[1], d); // no assignment counted: the cache stands
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[1], d), 0);
    assign_change_count++; // the assignment code counts its change
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[1], d), people[1]->id);
}

// A page's second away service keeps the first one's fill standing: a
// repaint of both fills neither again within the half second.
TEST_F(AwaySlots, TwoAwayServicesKeepEachOthersFill) {
    int d = day();
    service_rec *conf = fx::service("Conf");
    service_rec *conf_slot = fx::line("Conf 1", conf);
    conf->nlines = -1;
    conf->vons = 1;
    away(people[0], d);
    fx::set_day(people[1], d, (conf->id << 4) | 7);
    fx::set_day(slot[0], d, 0);
    refresh_service_day_cache(slot[0], 1);
    refresh_service_day_cache(conf_slot, 1);
    ASSERT_EQ(fx::day(slot[0], d), people[0]->id);
    ASSERT_EQ(fx::day(conf_slot, d), people[1]->id);
    fx::set_day(slot[0], d, 0); // a refill would put P1 back
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[0], d), 0);
    assign_change_count++;
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[0], d), people[0]->id);
}

// The colour each name was drawn in on a recording target: the text
// colour set last before it ("not drawn" when it was not).
std::string colour_drawn(dc_rec *dc, const char *name) {
    std::string colour, q = std::string("\"") + name + "\"";
    for (const std::string &l : record_lines(dc, "")) {
        if (l.rfind("text_color ", 0) == 0) colour = l.substr(11);
        if (l.rfind("text_out ", 0) == 0 && l.find(q) != std::string::npos) return colour;
    }
    return "not drawn";
}

// How many times a text was drawn on a recording target.
int times_drawn(dc_rec *dc, const char *text) {
    int n = 0;
    std::string q = std::string("\"") + text + "\"";
    for (const std::string &l : record_lines(dc, "text_out ")) n += l.find(q) != std::string::npos;
    return n;
}

// Shows the page in the view mode and repaints it whole onto the
// recording target, cleared first, its hot spots made anew.
void repaint_recorded(page_rec *p, int mode, dc_rec *dc) {
    p->view_mode = (uint8_t)mode;
    fx::show(p);
    dc_record_clear(dc);
    set_clip_r(&client_rect);
    remove_hotspots(nullptr, nullptr);
    repaint_page();
    flush_lines();
}

// The names of the current page's rows, in row order, as the row walk
// selects them.
std::vector<std::string> row_names() {
    std::vector<std::string> names;
    select_row(ROW_COUNT_ONLY);
    for (int r = 1, n = page_row_count; r <= n; r++) {
        select_row(r);
        names.push_back(cur_row ? cur_row->name : "-");
    }
    return names;
}

using names = std::vector<std::string>;

// A call or shift page lists an away service's slots as rows while it is
// shown on the schedule: all of them, or the first only when it is
// condensed; one person's page never does.
TEST_F(AwaySlots, TheRowWalkListsTheSlotsOnlyWhileShown) {
    const names lines = {"Med call", "Med night", "Surg call"};
    struct {
        const char *what;
        int vons, cond, shifts; // shifts: the services and lines work shifts
        names want;
    } cases[] = {
        {"shown", 1, 0, 0, {"Med call", "Med night", "Surg call", "Vac 1", "Vac 2"}},
        {"hidden", 0, 0, 0, lines},
        {"condensed", 1, 1, 0, {"Med call", "Med night", "Surg call", "Vac 1"}},
        {"on a shift page", 1, 0, 1, {"Med call", "Med night", "Surg call", "Vac 1", "Vac 2"}},
        {"hidden there", 0, 0, 1, lines},
    };
    service_rec *worked[] = {c.med, c.surg, c.med_call, c.med_night, c.surg_call};
    int32_t types[5];
    for (int i = 0; i < 5; i++) types[i] = worked[i]->call_type;
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        vac->vons = (uint8_t)k.vons;
        vac->cond = (uint8_t)k.cond;
        for (int i = 0; i < 5; i++) worked[i]->call_type = k.shifts ? -1 : types[i];
        fx::show(c.calls);
        ASSERT_EQ(cpg->kind_field, k.shifts ? PAGE_SHIFT : PAGE_CALL) << "the page takes its lines' kind";
        EXPECT_EQ(row_names(), k.want);
    }
    for (int i = 0; i < 5; i++) worked[i]->call_type = types[i];
    vac->cond = 0;
    vac->vons = 1;
    fx::show(c.calls);
    // A slot row is a sub-row of its service, as a service's line is.
    select_row(5);
    ASSERT_EQ(cur_row, slot[1]);
    EXPECT_TRUE(cur_row_is_sub);
    EXPECT_EQ(slot[1]->kind_field, SVC_SUBROW);
    EXPECT_EQ(slot[1]->parent, vac->id);
    EXPECT_NE(slot[1]->days, nullptr) << "a selected row has its day row";
    // One person's page shows the person's own days.
    person_view = people[0]->id;
    EXPECT_EQ(away_slot_rows(vac), 0);
    person_view = 0;
    EXPECT_EQ(away_slot_rows(vac), 2);
    EXPECT_EQ(away_slot_rows(c.med), 0) << "not an away service";
}

// A slot that has no line yet is made by the walk, with the service's
// name, once.
TEST_F(AwaySlots, TheWalkMakesAMissingSlotOnce) {
    service_rec *cme = fx::service("CME");
    cme->nlines = -1;
    cme->vons = 1;
    ASSERT_EQ(cme->members[0], 0);
    EXPECT_EQ(row_names(), (names{"Med call", "Med night", "Surg call", "Vac 1", "Vac 2", "CME"}));
    service_rec *made = (service_rec *)find_obj(OBJ_LINE, cme->members[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent, cme->id);
    EXPECT_STREQ(made->name, "CME");
    int lines = 0;
    for (obj_rec *o = line_list; o; o = o->next) lines++;
    row_names();
    int again = 0;
    for (obj_rec *o = line_list; o; o = o->next) again++;
    EXPECT_EQ(again, lines);
}

// The table and the calendar paint the slot rows from who is away each
// day, filled as the rows are painted: one person a slot, the people
// beyond the slots in the first slots' cells.
TEST_F(AwaySlots, ThePaintersShowWhoIsAwayInTheSlotRows) {
    page_rec *p = c.calls;
    p->jd = day_number(3, 3, 2025);
    p->ndays = 7;
    p->scrlx = p->scrly = 0;
    int d = day_index(p->jd);
    away(people[0], d);     // one away: the first slot
    away(people[1], d + 1); // two away: a slot each
    away(people[2], d + 1);
    for (staff_rec *q : people) away(q, d + 2); // five away: two overflow levels
    dc_rec *dc = begin_record_target(1400, 1000);
    page_area = {0, 0, 1399, 999};
    for (int mode : {VIEW_TABLE, VIEW_CALENDAR}) {
        SCOPED_TRACE(mode);
        forget_service_caches();
        for (service_rec *l : slot)
            if (l->days)
                for (int i = d; i < d + 3; i++) l->days->v[i] = 0;
        repaint_recorded(p, mode, dc);
        EXPECT_EQ(fx::day(slot[0], d), people[0]->id);
        EXPECT_EQ(fx::day(slot[1], d), 0);
        EXPECT_EQ(fx::day(slot[0], d + 1), people[1]->id);
        EXPECT_EQ(fx::day(slot[1], d + 1), people[2]->id);
        EXPECT_EQ(count_overflow(slot[0], d + 2, nullptr), 2);
        // Each name as often as it stands in a slot's cells: P1 on the
        // first and third day, P2 and P3 on the second and third, P4 and P5
        // on the third. A calendar day box has room for four lines and the
        // ". . ." mark: the first slot's line, with P2 on the second day and
        // P3 on the third.
        const int table[5] = {2, 2, 2, 1, 1}, calendar[5] = {2, 1, 1, 0, 1};
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(times_drawn(dc, obj_display_name(people[i])),
                      (mode == VIEW_TABLE ? table : calendar)[i])
                << people[i]->name;
        // No mark says that the person is away on Vac: the row says so.
        for (const std::string &t : hotspot_texts()) EXPECT_NE(t, "Vac");
    }
    end_record_target(dc);
}

// A repaint of the second slot's cell alone shows who came away since the
// last paint: a slot row brings the fill up to date whichever row it is.
TEST_F(AwaySlots, ARepaintOfTheSecondSlotAloneShowsANewAwayDay) {
    page_rec *p = c.calls;
    p->jd = day_number(3, 3, 2025);
    p->ndays = 7;
    p->scrlx = p->scrly = 0;
    p->view_mode = VIEW_TABLE;
    int d = day_index(p->jd) + 2;
    away(people[0], d);
    dc_rec *dc = begin_record_target(1400, 1000);
    page_area = {0, 0, 1399, 999};
    fx::show(p);
    set_clip_r(&client_rect);
    repaint_page();
    ASSERT_EQ(fx::day(slot[0], d), people[0]->id);
    ASSERT_EQ(fx::day(slot[1], d), 0);
    away(people[1], d);
    assign_change_count++; // as the away entry counts it
    dc_record_clear(dc);
    int col = 0;
    for (int k = 1; k <= page_col_count && !col; k++)
        if (column_day_index(k) == d) col = k;
    ASSERT_GT(col, 0);
    redraw_cell(col, 5); // the second slot's row
    flush_lines();
    EXPECT_EQ(fx::day(slot[1], d), people[1]->id);
    EXPECT_EQ(times_drawn(dc, obj_display_name(people[1])), 1);
    end_record_target(dc);
}

// Another span of days on the page is filled at once, however soon.
TEST_F(AwaySlots, AnotherSpanOfDaysIsFilledAtOnce) {
    int d = day() + 10;
    away(people[0], d);
    cpg->ndays = 5;
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[0], d), 0) << "beyond the page's days";
    cpg->jd += 7;
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[0], d), people[0]->id);
}

TEST_F(AwaySlots, MasterServiceOfRowsShownOnTheSchedule) {
    EXPECT_EQ(master_service_of(slot[1]), vac->id);
    EXPECT_EQ(member_index, 2);
    EXPECT_EQ(master_service_of(vac), vac->id);
    EXPECT_EQ(member_index, 1);
    vac->cond = 1;
    EXPECT_EQ(master_service_of(slot[1]), vac->id);
    EXPECT_EQ(member_index, 0) << "a condensed service";
    vac->cond = 0;
    EXPECT_EQ(master_service_of(nullptr), 0);
    class_view = 1;
    EXPECT_EQ(master_service_of(slot[0]), 0) << "the all-staff view";
    EXPECT_EQ(master_service_any(slot[0]), vac->id);
    class_view = 0;
    vac->vons = 0;
    EXPECT_EQ(master_service_of(slot[0]), 0) << "not shown on the schedule";
    vac->vons = 1;
    acad_sched = 1;
    EXPECT_EQ(master_service_of(slot[0]), 0) << "a block schedule";
    acad_sched = 0;
    if (new_obj(OBJ_SITE, "North")) {
        EXPECT_EQ(master_service_of((const service_rec *)found_obj), 0) << "a site";
    }
}

TEST_F(AwaySlots, LinkedRowsOfACondensedServiceAndOfSlots) {
    day_array_rec *arrays[LINKED_MAX];
    service_rec *recs[LINKED_MAX];
    c.med->cond = 1;
    fx::set_day(c.med_call, 1, 0); // lines with day rows are gathered
    fx::set_day(c.med_night, 1, 0);
    EXPECT_EQ(linked_service_rows(c.med_call, arrays, 1, nullptr, recs), 2);
    EXPECT_EQ(recs[0], c.med_call);
    EXPECT_EQ(recs[1], c.med_night);
    c.med->cond = 0;
    int d = day();
    for (staff_rec *p : people) away(p, d);
    EXPECT_EQ(linked_service_rows(slot[0], arrays, 1, nullptr, recs), -2) << "a slot with overflow";
    EXPECT_EQ(linked_away_id, vac->id);
}

// ---------------------------------------------------------------------------
// People of a linked schedule

// P1 of this schedule is the same person as "P1 there" of another group's
// schedule, whose own services are listed apart (their ids mean other
// services than the same ids here).
struct LinkedAway : AwaySlots {
    std::vector<std::unique_ptr<service_rec>> their_services;
    std::unique_ptr<staff_rec> there = std::make_unique<staff_rec>();
    std::unique_ptr<day_array_rec> there_days = std::make_unique<day_array_rec>();
    int offset = 1; // their day index is one more than ours
    void SetUp() override {
        AwaySlots::SetUp();
        clear_xsched_links();
        snprintf(there->name, sizeof there->name, "P1 there");
        there->id = 1;
        there->days = there->base_days = there_days.get();
        xsched_link_rec l{people[0]->id, people[0]->unid, there.get(), offset, "Peds", nullptr, nullptr};
        ASSERT_EQ(add_xsched_link(&l), 0);
    }
    void TearDown() override {
        clear_xsched_links();
        AwaySlots::TearDown();
    }
    // An away service of the other schedule; the link hands their list over.
    service_rec *theirs(const char *name) {
        their_services.push_back(std::make_unique<service_rec>());
        service_rec *s = their_services.back().get();
        s->id = 40 + (int)their_services.size();
        snprintf(s->name, sizeof s->name, "%s", name);
        s->next = their_services.size() > 1 ? their_services[their_services.size() - 2].get() : nullptr;
        clear_xsched_links();
        xsched_link_rec l{people[0]->id, people[0]->unid, there.get(), offset, "Peds", s, nullptr};
        add_xsched_link(&l);
        return s;
    }
    // P1's day there, on our day index d.
    void there_day(int d, int value) { there_days->v[d + offset] = (int16_t)value; }
};

TEST_F(LinkedAway, ALinkedPersonAwayThereCountsForAServiceOfTheSameKind) {
    service_rec *sick = fx::service("Sick");
    sick->nlines = -1;
    int d = day();
    struct {
        const char *their_name;
        int code;          // their day code
        service_rec *ours; // the service asked about
        int want;
    } cases[] = {
        {"Vac", 7, vac, 1},       // the same name
        {"Vacation", 7, vac, 1},  // both begin with a capital V
        {"vacation", 7, vac, 0},  // a small v is another service
        {"CME", 7, vac, 0},       // another name
        {"Vac", 8, vac, 0},       // requested there, not granted
        {"Sick", 7, sick, 1},     // the same name
        {"Vacation", 7, sick, 0}, // only one begins with V
    };
    for (auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.their_name << " " << k.code << " " << k.ours->name);
        service_rec *s = theirs(k.their_name);
        there_day(d, s->id << 4 | k.code);
        EXPECT_EQ(person_on_service_day(k.ours->id, d, people[0]), k.want);
        EXPECT_EQ(people[0]->via_link, k.want);
        EXPECT_EQ(first_staff_assigned(k.ours->id, d), k.want ? people[0] : nullptr);
        there_day(d, 0);
    }
    service_rec *s = theirs("Vac");
    there_day(d, s->id << 4 | 7);
    // The link's offset: their day d + 1 is our day d, not d + 1.
    EXPECT_EQ(person_on_service_day(vac->id, d + 1, people[0]), 0);
    EXPECT_EQ(people[0]->via_link, 0) << "cleared at the next call";
    ASSERT_EQ(person_on_service_day(vac->id, d, people[0]), 1);
    // A person away here on the service is there by the own day value.
    away(people[0], d);
    EXPECT_EQ(person_on_service_day(vac->id, d, people[0]), 1);
    EXPECT_EQ(people[0]->via_link, 0);
    EXPECT_EQ(person_on_service_day(vac->id, d, people[1]), 0) << "not linked";
    EXPECT_EQ(person_on_service_day(vac->id, d, nullptr), 0);
}

// The fill marks the slot day of a person found through the link, and only
// while that holds.
TEST_F(LinkedAway, TheSlotMarksTheDayOfALinkedPerson) {
    int d = day();
    service_rec *s = theirs("Vacation");
    there_day(d, s->id << 4 | 7);
    away(people[1], d);
    fx::set_day(slot[0], d, 0);
    fx::set_day(slot[1], d, 0);
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[0], d), people[0]->id);
    EXPECT_EQ(fx::day(slot[1], d), people[1]->id);
    ASSERT_NE(slot[0]->link_marks, nullptr);
    EXPECT_EQ(slot[0]->link_marks->v[d], LINK_MARK);
    EXPECT_EQ(slot[1]->link_marks, nullptr) << "made on first use only";
    // P1 no longer away there, P3 away here: the old mark must not fade P3.
    there_day(d, 0);
    away(people[2], d);
    assign_change_count++;
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[0], d), people[1]->id);
    EXPECT_EQ(slot[0]->link_marks->v[d], 0);
}

std::string hex_of(int code, int fade) {
    int8_t saved = fade_percent;
    fade_percent = (int8_t)fade;
    char t[16];
    snprintf(t, sizeof t, "%06x", code_color(code) & 0xFFFFFF);
    fade_percent = saved;
    return t;
}

int tips_from_other_sch() {
    int n = 0;
    for (const std::string &t : hotspot_texts()) n += t == "From other sch";
    return n;
}

// On the calendar and in the table the linked person's slot day is drawn
// faded with the other-schedule tip; a person away here is drawn as ever.
TEST_F(LinkedAway, TheViewsFadeALinkedPersonsSlotDay) {
    int jd = day_number(3, 3, 2025), d = day_index(jd);
    service_rec *s = theirs("Vac");
    there_day(d, s->id << 4 | 7);
    away(people[1], d + 1); // the next day P2 stands in the first slot
    page_rec *p = c.calls;
    p->jd = jd;
    p->ndays = 7;
    p->scrlx = p->scrly = 0;
    fx::show(p);
    fx::set_day(slot[0], d, 0);
    fx::set_day(slot[1], d, 0);
    refresh_service_day_cache(slot[0], 1);
    ASSERT_EQ(fx::day(slot[0], d), people[0]->id);
    ASSERT_EQ(fx::day(slot[0], d + 1), people[1]->id);
    // The slots are rows of the page, painted from that fill.
    dc_rec *dc = begin_record_target(1400, 1000);
    page_area = {0, 0, 1399, 999};
    for (int mode : {VIEW_CALENDAR, VIEW_TABLE}) {
        SCOPED_TRACE(mode);
        repaint_recorded(p, mode, dc);
        EXPECT_EQ(colour_drawn(dc, "P1"), hex_of(15, 40));
        EXPECT_EQ(colour_drawn(dc, "P2"), hex_of(15, 0));
        EXPECT_EQ(tips_from_other_sch(), 1) << "the linked day only";
    }
    end_record_target(dc);
}

// In an away service's list of names (a condensed away service, or a slot
// with its overflow) the people found through the link are faded.
TEST_F(LinkedAway, AnAwayListFadesThePeopleFoundThroughTheLink) {
    int d = day();
    service_rec *s = theirs("Vacation");
    there_day(d, s->id << 4 | 7);
    for (int i = 1; i < 3; i++) away(people[i], d);
    fx::set_day(slot[0], d, 0);
    fx::set_day(slot[1], d, 0);
    dc_rec *dc = begin_record_target(600, 200);
    rect_rec cell = {0, 0, 599, 40};
    calendar_view = 1;
    struct {
        int cond; // condensed: count -1, else a slot with overflow: -2
        int count;
        int names; // P1 to P3 in an away list; P1 and P3 in slot 1 of two
    } cases[] = {{1, -1, 3}, {0, -2, 2}};
    for (auto &k : cases) {
        SCOPED_TRACE(k.count);
        vac->cond = (uint8_t)k.cond;
        vac->nlines = k.cond ? -1 : -2;
        forget_service_caches();
        day_array_rec *arrays[LINKED_MAX];
        ASSERT_EQ(linked_service_rows(slot[0], arrays, 1, nullptr, nullptr), k.count);
        dc_record_clear(dc);
        set_clip_r(&client_rect);
        // Bytes left wrong by earlier questions about other days.
        for (int i = 0; i < 3; i++) people[i]->via_link = i > 0;
        int names =
            draw_linked_names(arrays, k.count, d, 30, &cell, slot[0], 0, 0, 0, 0, 0, nullptr, nullptr);
        flush_lines();
        ASSERT_EQ(names, k.names);
        EXPECT_EQ(colour_drawn(dc, obj_display_name(people[0])), hex_of(15, 40));
        EXPECT_EQ(colour_drawn(dc, obj_display_name(people[2])), hex_of(15, 0));
        if (k.names == 3) {
            EXPECT_EQ(colour_drawn(dc, obj_display_name(people[1])), hex_of(15, 0));
        }
    }
    calendar_view = 0;
    vac->cond = 0;
    end_record_target(dc);
}

} // namespace

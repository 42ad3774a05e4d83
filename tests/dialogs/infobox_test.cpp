// The InfoBox following the cursor: which page each cell gets on block and
// call schedules, controls kept between two cells of one page, list picks
// and typed names assigned with one undo step, the multi-entry list's
// marks, the contact fields' e-mail questions, the note field's keys, the
// multi-line paste and hiding the box.
#include "dialog_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "shell/settings.h"
#include "infobox_fixture.h"
#include "infobox_support.h"
#include "model/abbr.h"
#include "model/rule_types.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/pages.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/sel_list.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/clinic_boxes.h"
#include "panels/contact_box.h"
#include "model/rule_writer_state.h"
#include "rules/rule_writer.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "platform/dialog.h"
#include "panels/infobox_draw.h"
#include "panels/infobox_hook.h"
#include "panels/infobox_proc.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "platform/clipboard.h"
#include "platform/control.h"
#include "platform/input.h"
#include "rules/conflicts.h"
#include "rules/day_after.h"
#include "views/highlight.h"
#include "views/hotspots.h"
#include "shell/dialog_helpers.h"
#include "schedfile/clipboard.h"
#include "panels/toolbox.h"
#include "schedfile/save.h"
#include "rules/request_entry.h"
#include "views/person_view.h"

namespace {

struct InfoBox : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        settings.skill_level = 0;
        settings.infobox_pos[0] = settings.infobox_pos[1] = 0;
        sel_list_mode = 0;
        email_prompts = 0;
        email_prompt_person = 0;
        domain_asked = 0;
        settings.staff_email_domain[0] = 0;
        settings.clinics_closed_holidays = 0;
        lists_changed = 1;
    }
    void TearDown() override {
        close_infobox_for_test();
        tutorial_playing = 0;
        if (person_view) enter_person_view(0);
        person_view = 0;
        DialogTest::TearDown();
    }
    // Shows the box on the current page with the cursor on a cell.
    static void at(int col, int row) { infobox_at(col, row); }
    static int row_of(const obj_rec *r) { return infobox_row_of(r); }
    static QListWidget *list() {
        win_rec *l = infobox_item(IB_LIST);
        return l ? qobject_cast<QListWidget *>(l->client) : nullptr;
    }
    static int list_index_of(const char *name) {
        win_rec *l = infobox_item(IB_LIST);
        return l ? list_find(l, -1, name, 0) : -1;
    }
    static void command(int id, unsigned code) { infobox_command(id, code); }
    // Types text into a field as the user would: the field gets the focus
    // (the hook goes on), the text is typed, and the focus goes back.
    static void type_into(int id, const char *text) {
        win_rec *w = infobox_item(id);
        ASSERT_NE(w, nullptr) << id;
        command(id, EDIT_SETFOCUS);
        set_window_text(w, "");
        set_window_text(w, text);
        infobox_typed = 1;
        command(id, EDIT_KILLFOCUS);
    }
    static int asked(const char *text) {
        int n = 0;
        for (int i = 0; i < msgbox_shown_count(); i++)
            if (msgbox_shown_text(i) && strstr(msgbox_shown_text(i), text)) n++;
        return n;
    }
};

// ---- Pages --------------------------------------------------------------------

TEST_F(InfoBox, PageForEachCursorCell) {
    // Block schedule: a person's heading cell, and a person cell of a call
    // page whose list mode is "All staff".
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    at(0, row_of(b.ann));
    EXPECT_STREQ(infobox_page, "STAFFB");
    EXPECT_EQ(infobox_kind, IBK_PERSON);

    page_rec *calls = fx::page(PAGE_CALL, "Call");
    service_rec *line = fx::line("ICU call", b.icu);
    fx::set_day(line, day_offset(calls->jd) + 1, b.ann->id);
    fx::show(calls);
    sel_list_mode = SEL_ALL_STAFF;
    at(1, row_of(line));
    EXPECT_STREQ(infobox_page, "LISTS") << "a person cell with the all-staff list shows the list page";
    EXPECT_EQ(infobox_kind, IBK_LIST);
}

TEST_F(InfoBox, PersonFieldsSayWhatTheyHoldAndTheTipsGoWithThePage) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    at(0, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "STAFFB");
    auto tip_of = [](int item) -> std::string {
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
            hotspot_rec *h = (hotspot_rec *)o;
            if (h->owner == infobox_hwnd && h->key == item) return h->text;
        }
        return "";
    };
    const struct {
        int item;
        const char *tip;
    } fields[] = {{IB_ABBR2, "Alternate abbreviation"},
                  {IB_PAGER, "Pager or primary contact #"},
                  {IB_PHONE, "Telephone"},
                  {IB_EMAIL, "Email"},
                  {IB_NOTE, "Notes"},
                  {IB_ABBR, "Abbreviation"}};
    for (const auto &f : fields) EXPECT_EQ(tip_of(f.item), f.tip) << f.item;
    // A second person keeps one tip per field.
    at(0, row_of(b.bo));
    int n = 0;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
        if (((hotspot_rec *)o)->owner == infobox_hwnd && ((hotspot_rec *)o)->key == IB_PHONE) n++;
    EXPECT_EQ(n, 1);
    // Another page's controls stand where the fields stood: their tips go.
    at(1, row_of(b.ann));
    ASSERT_STRNE(infobox_page, "STAFFB");
    EXPECT_EQ(tip_of(IB_PAGER), "");
}

TEST_F(InfoBox, TallyPageBoxesSwitchWhatTheTalliesCountAndPersist) {
    fx::small_call();
    last_call_page_type = PAGE_CALL;
    fx::show(fx::page(PAGE_BLOCK, "Staff"));
    ASSERT_EQ(set_view_mode(VIEW_ALL_STAFF), 1); // the statistics view
    settings.infobox_tally_pay = 0;
    settings.balance_original = 0;
    load_list_options();
    at(1, 1);
    ASSERT_STREQ(infobox_page, "TALLY");
    auto checked = [](int id) { return button_get_check(infobox_item(id)) == CHECK_ON; };
    const struct {
        int id;
        unsigned char *option;
        int bit;
    } boxes[] = {{1500, &tally_reg_pay, 1},      {1501, &tally_xtra_pay, 2},
                 {1502, &tally_on_site, 4},      {1503, &tally_telehealth, 8},
                 {1505, &tally_vac_credits, 16}, {1499, &settings.balance_original, 0}};
    for (const auto &b : boxes) {
        command(b.id, BUTTON_CLICKED);
        EXPECT_EQ(*b.option, 1) << b.id;
        EXPECT_TRUE(checked(b.id)) << b.id;
        if (b.bit) {
            EXPECT_TRUE(settings.infobox_tally_pay & b.bit) << b.id << ": kept in the settings block";
        }
    }
    // A new page fill ticks the boxes from the options; a second click clears.
    update_infobox(-100, nullptr);
    for (const auto &b : boxes) EXPECT_TRUE(checked(b.id)) << b.id;
    for (const auto &b : boxes) command(b.id, BUTTON_CLICKED);
    EXPECT_EQ(settings.infobox_tally_pay, 0);
    EXPECT_EQ(settings.balance_original, 0);
    // Opening a schedule changes the switches behind the open box: the page
    // shows them, and a click starts from them rather than from the box's
    // old view of them.
    settings.infobox_tally_pay = 1 | 2 | 16;
    update_infobox(-100, nullptr);
    EXPECT_TRUE(checked(1500) && checked(1501) && checked(1505));
    EXPECT_FALSE(checked(1502));
    settings.infobox_tally_pay = 4;
    command(1503, BUTTON_CLICKED);
    EXPECT_EQ(settings.infobox_tally_pay, 4 | 8);
    settings.infobox_tally_pay = 0;
    load_list_options();
    // The tally kind: one radio of three.
    command(1335, BUTTON_CLICKED);
    EXPECT_EQ(settings.tally_kind, 1);
    EXPECT_TRUE(checked(1335));
    EXPECT_FALSE(checked(1334));
    command(1334, BUTTON_CLICKED);
    EXPECT_EQ(settings.tally_kind, 0);
    class_view = 0;
}

// The pay switches mean something only while a line carries days of their
// kind; counting PTO credits alone leaves only that switch to undo it.
TEST_F(InfoBox, TallyPaySwitchesFollowTheFlagsTheLinesCarry) {
    fx::call_set c = fx::small_call();
    last_call_page_type = PAGE_CALL;
    fx::show(fx::page(PAGE_BLOCK, "Staff"));
    ASSERT_EQ(set_view_mode(VIEW_ALL_STAFF), 1);
    settings.infobox_tally_pay = 0;
    load_list_options();
    auto enabled = [](int id) { return is_enabled(infobox_item(id)) != 0; };
    const struct {
        const char *what;
        int flag; // the day flag a line carries, 0 none
        bool pay, site, pto;
    } cases[] = {{"no flagged days", 0, false, false, false},
                 {"an extra-pay day", 1, true, false, false},
                 {"a remote day", 16, false, true, false},
                 {"a PTO-credit day", 64, false, false, true}};
    for (const auto &k : cases) {
        set_day_flag_range(c.med_call, 1, 0, 1, DAY_LAST_INDEX + 1);
        for (int i = 1; i <= DAY_LAST_INDEX; i++) c.med_call->xpay->v[i] = 0;
        if (k.flag) c.med_call->xpay->v[3] = (int16_t)k.flag;
        at(1, 1);
        ASSERT_STREQ(infobox_page, "TALLY");
        EXPECT_EQ(enabled(1500), k.pay) << k.what;
        EXPECT_EQ(enabled(1501), k.pay) << k.what;
        EXPECT_EQ(enabled(1502), k.site) << k.what;
        EXPECT_EQ(enabled(1503), k.site) << k.what;
        EXPECT_EQ(enabled(1505), k.pto) << k.what;
    }
    // Extra pay and PTO days both carried: PTO credits alone shut the others.
    c.med_call->xpay->v[4] = 1;
    at(1, 1);
    EXPECT_TRUE(enabled(1500));
    command(1505, BUTTON_CLICKED);
    EXPECT_FALSE(enabled(1500));
    EXPECT_FALSE(enabled(1501));
    EXPECT_TRUE(enabled(1505)) << "the switch that shut the others stays to be undone";
    command(1505, BUTTON_CLICKED);
    EXPECT_TRUE(enabled(1500));
    settings.infobox_tally_pay = 0;
    load_list_options();
    class_view = 0;
}

// The trade-pool button of a person's page: shown while staff trade shifts
// online (on block schedules only for an "open" person, whose tip tells
// what a right click offers); a click opens the person's pool from the
// cursor's day.
// The buttons of a person's page open the boxes they name for the person
// under the cursor: "Clinics..." the box of added clinics, "Contact
// info..." the contact entries, "Targ" the Rule Writer on Target rules.
TEST_F(InfoBox, APersonsButtonsOpenTheBoxesTheyName) {
    fx::block_set b = fx::small_block();
    fx::clinic("Derm");
    fx::show(b.page1);
    at(0, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "STAFFB");
    const struct {
        int button;
        win_rec **box;
        void (*close)();
    } cases[] = {{IB_CLINICS, &addcl_hwnd, close_add_clinics_box},
                 {IB_CONTACTS, &contact_hwnd, close_contact_box},
                 {IB_TARGET_RULE, &logic_dlg, close_logic_box}};
    for (const auto &c : cases) {
        ASSERT_NE(infobox_item(c.button), nullptr) << c.button;
        if (*c.box) c.close(); // a box an earlier test left open
        ASSERT_EQ(*c.box, nullptr) << c.button;
        command(c.button, BUTTON_CLICKED);
        EXPECT_NE(*c.box, nullptr) << c.button << " opens no box";
        if (*c.box) c.close();
    }
}

// "Req's.." on a call schedule's person opens the requests box of the
// person in the cursor cell, and a second click closes it.
TEST_F(InfoBox, RequestsButtonOpensAndClosesThePersonsRequestsBox) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    fx::set_day(c.med_call, day_offset(c.calls->jd) + 3, c.bo->id);
    at(3, row_of(c.med_call));
    ASSERT_STREQ(infobox_page, "STAFF");
    ASSERT_NE(infobox_item(IB_REQUESTS), nullptr);
    if (requests_hwnd[TABLE_REQUESTS]) close_requests_box(TABLE_REQUESTS);
    command(IB_REQUESTS, BUTTON_CLICKED);
    ASSERT_NE(requests_hwnd[TABLE_REQUESTS], nullptr) << "the button opens no box";
    char caption[80] = "";
    get_window_text(requests_hwnd[TABLE_REQUESTS], caption, sizeof caption);
    EXPECT_STREQ(caption, "Special requests for Bo Chen");
    command(IB_REQUESTS, BUTTON_CLICKED);
    EXPECT_EQ(requests_hwnd[TABLE_REQUESTS], nullptr) << "a second click leaves the box open";
}

TEST_F(InfoBox, TradePoolButtonShowsWhenStaffTradeAndOpensThePersonsPool) {
    static const staff_rec *browsed;
    static int browsed_day;
    void (*was)(const staff_rec *, int) = trade_pool_browse;
    trade_pool_browse = [](const staff_rec *p, int day) {
        browsed = p;
        browsed_day = day;
    };
    auto tip_of = [](int item) -> std::string {
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
            hotspot_rec *h = (hotspot_rec *)o;
            if (h->owner == infobox_hwnd && h->key == item) return h->text;
        }
        return "";
    };
    auto shown = [] { return infobox_item(IB_TRADE_POOL) && is_visible(infobox_item(IB_TRADE_POOL)); };
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    int first = day_offset(c.calls->jd) + 1;
    fx::set_day(c.med_call, first + 2, c.ann->id);
    sch_hdr.olsw[0] = 0;
    at(3, row_of(c.med_call));
    ASSERT_STREQ(infobox_page, "STAFF");
    EXPECT_FALSE(shown()) << "a trade-pool button while staff cannot trade";
    sch_hdr.olsw[0] = 1;
    update_infobox(-100, nullptr);
    EXPECT_TRUE(shown());
    EXPECT_EQ(tip_of(IB_TRADE_POOL), "Go to Kavri trade pool for Ann Lee.");
    browsed = nullptr;
    command(IB_TRADE_POOL, BUTTON_CLICKED);
    EXPECT_EQ(browsed, c.ann);
    EXPECT_EQ(browsed_day, c.calls->jd + 2);

    // A block schedule: only the open shifts' person has a pool.
    fx::block_set b = fx::small_block();
    sch_hdr.olsw[0] = 1;
    fx::show(b.page1);
    at(0, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "STAFFB");
    EXPECT_FALSE(shown()) << "Ann has no trade pool on a block schedule";
    staff_rec *open = fx::person("Open shifts", b.pgy1->id);
    fx::show(b.page1);
    at(0, row_of(open));
    EXPECT_TRUE(shown());
    EXPECT_EQ(
        tip_of(IB_TRADE_POOL),
        "Go to Kavri trade pool for Open shifts.\r\rRight click to make all shifts available for giveaway.");
    // A right click on the button offers the giveaway menu for the person.
    static staff_rec *offered;
    int (*menu_was)(staff_rec *) = trade_pool_menu;
    trade_pool_menu = [](staff_rec *p) {
        offered = p;
        p->giveaway = 1; // as choosing the menu's item does
        return 0;
    };
    offered = nullptr;
    QTest::mouseClick(infobox_item(IB_TRADE_POOL)->client, Qt::RightButton);
    pump();
    EXPECT_EQ(offered, open) << "the right click offered no giveaway menu";
    trade_pool_menu = menu_was;
    open->giveaway = 1;
    update_infobox(-100, nullptr);
    EXPECT_EQ(tip_of(IB_TRADE_POOL), "Go to Kavri trade pool for Open shifts.\r\rAll Open shifts shifts are "
                                     "available for giveaway.\rRight click for trade options.");
    sch_hdr.olsw[0] = 0;
    trade_pool_browse = was;
}

// The "w" button of a line's page puts the line in the web service's
// "Who's on" list and takes it out, its face showing which.
TEST_F(InfoBox, WhosOnButtonTogglesTheLinesMembership) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    key_state_reset();
    at(0, row_of(c.med_call));
    ASSERT_STREQ(infobox_page, "ROT_PP");
    ASSERT_NE(infobox_item(1427), nullptr) << "no who's-on button on the line's page";
    ASSERT_NE(line_rule_popup, nullptr);
    c.med_call->onwo = 0;
    command(1427, BUTTON_CLICKED);
    EXPECT_EQ(c.med_call->onwo, 1);
    EXPECT_EQ(toggle_button_on(1427), 1);
    command(1427, BUTTON_CLICKED);
    EXPECT_EQ(c.med_call->onwo, 0);
    EXPECT_EQ(toggle_button_on(1427), 0);
}

TEST_F(InfoBox, LinePagesTellWhyNobodyIsNeeded) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    int first = c.calls->jd;
    // The first Sunday of the page, as a column.
    int sunday_col = 1;
    while (weekday_plain(first + sunday_col - 1) != 0) sunday_col++;
    c.med_night->weekdays = 127 & ~1; // not on Sundays
    at(sunday_col, row_of(c.med_night));
    EXPECT_STREQ(infobox_page, "INF_DOW");
    EXPECT_STREQ(infobox_notice, "Med night does not need to be staffed on Sunday's.");

    // A line whose last active day lies before the cursor day.
    c.surg_call->end_day = first + 2;
    at(6, row_of(c.surg_call));
    EXPECT_STREQ(infobox_page, "INF_EBSO");
    char day[24], after[24], want[400];
    date_mdy(first + 5, day, '-');
    date_mdy(first + 3, after, '-');
    snprintf(
        want, sizeof want,
        "Surg call is not in use on %s.\r\rIt stopped being staffed on %s.\r\rRight click on the schedule "
        "to adjust when you begin or stop staffing Surg call.",
        day, after);
    EXPECT_STREQ(infobox_notice, want);
    char shown[400];
    get_dlg_item_text(infobox_hwnd, IB_NOTICE, shown, sizeof shown);
    EXPECT_STREQ(shown, want);
}

// A line staffed from another group's schedule says so, in its page's
// own words, in place of the list; linked by individual, the list stays.
TEST_F(InfoBox, LinkedLineSaysWhereItIsStaffed) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    snprintf(c.surg_call->xwl.xwld, sizeof c.surg_call->xwl.xwld, "Surgery 2025");
    snprintf(c.surg_call->xwl.xwls, sizeof c.surg_call->xwl.xwls, "Call");
    at(3, row_of(c.surg_call));
    EXPECT_STREQ(infobox_page, "INF_XWL");
    char shown[400];
    get_dlg_item_text(infobox_hwnd, IB_NOTICE, shown, sizeof shown);
    EXPECT_STREQ(shown, "This line is staffed through a link to another group's schedule on this day.");
    EXPECT_FALSE(is_visible(infobox_item(IB_LIST))) << "the linked line's page lists people to assign";
    snprintf(c.surg_call->xwl.xwld, sizeof c.surg_call->xwl.xwld, "-- by individual --");
    at(4, row_of(c.surg_call));
    EXPECT_STRNE(infobox_page, "INF_XWL");
    c.surg_call->xwl.xwld[0] = 0;
}

// On a call page the "All staff" button tells who the row's can-cover rule
// lets cover it; without a rule it stays "All staff".
TEST_F(InfoBox, AllStaffButtonNamesTheCanCoverRule) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    at(2, row_of(c.med_night));
    EXPECT_EQ(infobox_tip(1112), "All staff");
    EXPECT_EQ(infobox_tip(1111), "Available staff");
    ASSERT_TRUE(new_obj(OBJ_RULE, "Seniors only"));
    obj_rec *r = found_obj;
    r->kind_field = 8; // a can-cover rule (model/rule_engine.h clashes with model/cells.h here)
    c.med_night->ccov = (int16_t)r->id;
    at(3, row_of(c.med_night));
    EXPECT_EQ(infobox_tip(1112),
              "People who can cover Med night\rfrom rule: Seniors only\r\rCtrl click to open rule.");
    EXPECT_EQ(infobox_tip(1115), "") << "the sixth button keeps a tip of its own";
    c.med_night->ccov = 0;
}

TEST_F(InfoBox, ClinicListOnAHolidayWhenClinicsClose) {
    fx::block_set b = fx::small_block();
    service_rec *derm = fx::clinic("Derm");
    (void)derm;
    page_rec *cl = fx::page(PAGE_CLINIC, "Clinics", b.pgy1->id);
    fx::show(cl);
    // A holiday on the page's first day, in a free slot of the table.
    int slot = 0;
    while (slot < MAX_REQUESTS && holiday_tab.length[slot]) slot++;
    ASSERT_LT(slot, MAX_REQUESTS);
    int col = 1;
    holiday_tab.begin[slot] = day_of_index(column_day_index(col));
    holiday_tab.length[slot] = 1;
    ASSERT_TRUE(holiday_at_day(column_day_index(col)));
    settings.clinics_closed_holidays = 1;
    at(col, 1);
    EXPECT_STREQ(infobox_page, "NOHOLCLIN");
    EXPECT_EQ(infobox_kind, IBK_SPECIAL);
    settings.clinics_closed_holidays = 0;
    at(col, 1);
    EXPECT_STRNE(infobox_page, "NOHOLCLIN");
    holiday_tab.begin[slot] = 0;
    holiday_tab.length[slot] = 0;
}

// On the clinic page the captions name the half-day the page shows: the
// list's on an empty cell (with the cursor's day and weekday), the clinic's
// on a cell that holds one.
TEST_F(InfoBox, ClinicCaptionsNameTheHalfDayShown) {
    fx::block_set b = fx::small_block();
    service_rec *derm = fx::clinic("Derm");
    set_abbr(derm, "De"); // a clinic cell shows the abbreviation
    fx::show(fx::page(PAGE_CLINIC, "Clinics", b.pgy1->id));
    int row = row_of(b.ann);
    ASSERT_GT(row, 0);
    struct {
        unsigned char half;
        const char *list, *clinic;
    } cases[] = {{0, " AM, ", "AM Clinic"}, {1, " PM, ", "PM Clinic"}};
    for (auto &c : cases) {
        clinic_half = c.half;
        day_array_rec *layer = c.half ? b.ann->clinic_pm : b.ann->clinic_am;
        ASSERT_NE(layer, nullptr);
        at(3, row);
        int index = column_day_index(4);
        layer->v[index] = (int16_t)derm->id;
        char caption[200] = "";
        get_window_text(infobox_hwnd, caption, sizeof caption);
        EXPECT_TRUE(strncmp(caption, "Clinic list (for ", 17) == 0 && strstr(caption, c.list)) << caption;
        at(4, row);
        get_window_text(infobox_hwnd, caption, sizeof caption);
        EXPECT_STREQ(caption, c.clinic);
        layer->v[index] = 0;
    }
    clinic_half = 0;
}

TEST_F(InfoBox, TwoPersonCellsKeepTheControlsAndRefillThem) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    snprintf(b.ann->pager, sizeof b.ann->pager, "555-0101");
    snprintf(b.bo->pager, sizeof b.bo->pager, "555-0202");
    at(0, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "STAFFB");
    ASSERT_GT(infobox_ctl_count, 0);
    win_rec *first = infobox_ctls[0];
    win_rec *pager = infobox_item(IB_PAGER);
    char text[64];
    get_dlg_item_text(infobox_hwnd, IB_PAGER, text, sizeof text);
    EXPECT_STREQ(text, "555-0101");
    at(0, row_of(b.bo));
    EXPECT_EQ(infobox_ctls[0], first) << "the page's controls were made again";
    EXPECT_EQ(infobox_item(IB_PAGER), pager);
    get_dlg_item_text(infobox_hwnd, IB_PAGER, text, sizeof text);
    EXPECT_STREQ(text, "555-0202");
    get_dlg_item_text(infobox_hwnd, IB_NAME, text, sizeof text);
    EXPECT_STREQ(text, "Bo Chen");
}

// The list paints each item into a picture of its own; the tips an item
// registers while it paints lie over that item in the list, whichever row
// it is in, so the pointer finds them there.
TEST_F(InfoBox, AListItemsTipLiesOverItsOwnRow) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    sel_list_mode = SEL_ALL_STAFF;
    at(3, row_of(c.surg_call));
    ASSERT_STREQ(infobox_page, "LISTS_PP");
    win_rec *list = infobox_item(IB_LIST);
    ASSERT_NE(list, nullptr);
    const staff_rec *people[] = {c.bo, c.cy};
    for (const staff_rec *p : people) {
        int index = list_index_of(p->name);
        ASSERT_GE(index, 1) << p->name << ": a row below the first";
        staff_rec *asks = (staff_rec *)find_obj(OBJ_STAFF, p->id);
        for (int i = 0; i < MAX_REQUESTS; i++) asks->req.begin[i] = 0;
        asks->req.begin[0] = day_of_index(column_day_index(3));
        asks->req.length[0] = 1;
        asks->req.kind[0] = 2;
        remove_item_tips(infobox_hwnd);
        QWidget *w = win_client_widget(list);
        w->repaint();
        (void)w->grab();
        rect_rec item;
        ASSERT_TRUE(list_item_rect(list, index, &item));
        const hotspot_rec *h = nullptr;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o && !h; o = o->next)
            if (((hotspot_rec *)o)->owner == infobox_hwnd &&
                strncmp(((hotspot_rec *)o)->text, "Special req.", 12) == 0)
                h = (const hotspot_rec *)o;
        ASSERT_NE(h, nullptr) << p->name << "'s request bar registered no tip";
        point_rec top{item.left, item.top}, bottom{item.right, item.bottom};
        client_to_screen(list, &top);
        client_to_screen(list, &bottom);
        screen_to_client(infobox_hwnd, &top);
        screen_to_client(infobox_hwnd, &bottom);
        EXPECT_GE(h->top, top.y - 2) << p->name;
        EXPECT_LE(h->bottom, bottom.y + 2) << p->name;
        asks->req.begin[0] = 0;
    }
}

// A person whom the cursor cell would put on a day-after link gets the
// mark in the list, its tip naming the other line; the others get none.
TEST_F(InfoBox, AListItemMarksADayAfterLink) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    sel_list_mode = SEL_ALL_STAFF;
    int day = column_day_index(3);
    // Nobody works Surg call the day after Med call.
    c.med_call->day_after.daid[0] = (int16_t)c.surg_call->id;
    c.med_call->day_after.dadz[0] = 1 << 1;
    build_rule_links();
    fx::set_day(c.med_call, day - 1, c.ann->id);
    at(3, row_of(c.surg_call));
    ASSERT_STREQ(infobox_page, "LISTS_PP");
    ASSERT_GE(list_index_of("Ann Lee"), 0);
    remove_item_tips(infobox_hwnd);
    QWidget *w = win_client_widget(infobox_item(IB_LIST));
    w->repaint();
    (void)w->grab();
    int ann = 0, bo = 0;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
        auto *h = (hotspot_rec *)o;
        if (h->owner != infobox_hwnd) continue;
        if (strncmp(h->text, "Ann Lee is on\rMed call", 22) == 0) ann++;
        if (strncmp(h->text, "Bo Chen is on", 13) == 0) bo++;
    }
    EXPECT_EQ(ann, 1);
    EXPECT_EQ(bo, 0);
    c.med_call->day_after.daid[0] = 0;
    build_rule_links();
}

// ---- Assigning ----------------------------------------------------------------

TEST_F(InfoBox, PickedEntryLandsWithOneUndoStep) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    at(3, row_of(c.surg_call));
    ASSERT_STREQ(infobox_page, "LISTS_PP");
    int at_bo = list_index_of("Bo Chen");
    ASSERT_GE(at_bo, 0);
    undo_clear();
    int before = undo_top;
    list_set_sel(infobox_item(IB_LIST), at_bo);
    command(IB_LIST, LIST_SELCHANGE);
    EXPECT_EQ(cell_obj_id(3, row_of(c.surg_call)), c.bo->id);
    EXPECT_EQ(undo_top, before + 1);
    undo_apply();
    EXPECT_EQ(cell_obj_id(3, row_of(c.surg_call)), 0);
}

// Picking the person who already holds the cursor's linked shift takes the
// person off the group: the later member's person moves up, and the person
// taken off is highlighted.
TEST_F(InfoBox, PickingWhoHoldsTheLinkedShiftTakesThemOff) {
    fx::call_set c = fx::small_call();
    c.med->cond = 1; // Medicine's lines are one linked group
    fx::show(c.calls);
    link_service_groups();
    int row = row_of(c.med_call);
    ASSERT_GT(row, 0);
    int day = column_day_index(3);
    fx::set_day(c.med_call, day, c.ann->id);
    fx::set_day(c.med_night, day, c.bo->id);
    // A person in the page's first cell: person cells show the list.
    obj_rec *first = cell_obj(0, 1);
    ASSERT_NE(first, nullptr);
    fx::set_day((service_rec *)first, column_day_index(1), c.cy->id);
    sel_list_mode = 2; // everyone
    at(3, row);
    int at_ann = list_index_of("Ann Lee");
    ASSERT_GE(at_ann, 0) << infobox_page;
    list_set_sel(infobox_item(IB_LIST), at_ann);
    command(IB_LIST, LIST_SELCHANGE);
    EXPECT_EQ(fx::day(c.med_call, day), c.bo->id);
    EXPECT_EQ(fx::day(c.med_night, day), 0);
    EXPECT_EQ(hl_codes[0], c.ann->id);
}

// The abbreviation field writes the person's abbreviation: the new one is
// taken for the next person made, the old one free; undo puts it back.
TEST_F(InfoBox, AbbreviationFieldMovesWhatIsTaken) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    at(0, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "STAFFB");
    ASSERT_STREQ(b.ann->abbr, "AL");
    auto given_to = [](const char *name) {
        staff_rec *p = fx::person(name);
        std::string a = p->abbr;
        delete_obj(OBJ_STAFF, p->id);
        return a;
    };
    type_into(IB_ABBR, "ZQ");
    EXPECT_STREQ(b.ann->abbr, "ZQ");
    EXPECT_EQ(given_to("Zed Quo"), "ZQu");
    EXPECT_EQ(given_to("Amy Lu"), "AL");
    undo_apply();
    EXPECT_STREQ(b.ann->abbr, "AL");
    EXPECT_EQ(given_to("Zed Quo"), "ZQ");
    EXPECT_EQ(given_to("Amy Lu"), "ALu");
}

TEST_F(InfoBox, TypedNameAssignsRenamesOrAdds) {
    // The exact name of another person assigns that person.
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    int row = row_of(c.med_call);
    fx::set_day(c.med_call, column_day_index(1), c.ann->id);
    at(1, row);
    ASSERT_EQ(cell_obj_id(1, row), c.ann->id);
    type_into(IB_NAME, "Cy Diaz");
    EXPECT_EQ(cell_obj_id(1, row), c.cy->id);
    EXPECT_STREQ(c.ann->name, "Ann Lee");

    // On a call page's row heading the text renames the line, even when
    // it is the name of a person.
    at(0, row);
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    type_into(IB_NAME, "Cy Diaz");
    EXPECT_EQ(asked("Rename \"Med call\" to \"Cy Diaz\"?"), 1);
    EXPECT_STREQ(c.med_call->name, "Cy Diaz");

    // A new name asks to rename, and on a block page to add.
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    fx::put_block(b.ann, 1, b.icu->id);
    at(1, row_of(b.ann));
    ASSERT_STREQ(infobox_page, "ROT");
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    msgbox_push_answer(ID_NO);
    type_into(IB_NAME, "Neuro");
    EXPECT_EQ(asked("Rename \"ICU\" to \"Neuro\"?"), 1);
    EXPECT_EQ(asked("Add \"Neuro\""), 1);
    EXPECT_STREQ(b.icu->name, "ICU");
}

TEST_F(InfoBox, MultiEntryCellSelectsEachPartInTypedOrder) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    cursor_col = 2;
    cursor_row = row_of(b.bo);
    show_infobox();
    update_infobox(CK_SERVICE, "Wards/ICU");
    ASSERT_STREQ(infobox_page, "LISTNS");
    ASSERT_TRUE(infobox_multi);
    ASSERT_EQ(sel_marks.count, 2);
    EXPECT_EQ(sel_marks.index[0], list_index_of("Wards"));
    EXPECT_EQ(sel_marks.index[1], list_index_of("ICU"));
    EXPECT_TRUE(list_is_selected(infobox_item(IB_LIST), list_index_of("ICU")));

    // Nineteen parts: the eighteen first are kept.
    std::string many;
    for (int i = 0; i < 17; i++) {
        char name[16];
        snprintf(name, sizeof name, "Svc%02d", i);
        fx::service(name);
        many += std::string(name) + "/";
    }
    many += "ICU/Wards";
    update_infobox(CK_SERVICE, many.c_str());
    EXPECT_EQ(sel_marks.count, SEL_MARKS_KEPT);
    EXPECT_EQ(sel_marks.index[17], list_index_of("ICU"));
}

// ---- Person fields ------------------------------------------------------------

TEST_F(InfoBox, EmailInPagerOrPhoneFieldIsOfferedAMove) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    const char *question = "Email addresses go in the bottom box.\rYou put an email into the Pager field."
                           "\r\rShould I move the email to the correct spot?";
    at(0, row_of(b.ann));
    // Seven digits or more in the pager field: a pager gateway, no question.
    type_into(IB_PAGER, "5551234567@txt.example.com");
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_STREQ(b.ann->pager, "5551234567@txt.example.com");
    // The same in the telephone field asks.
    msgbox_push_answer(ID_YES);
    type_into(IB_PHONE, "5551234567@txt.example.com");
    EXPECT_EQ(asked("into the Tel field"), 1);
    EXPECT_STREQ(b.ann->email, "5551234567@txt.example.com");
    EXPECT_STREQ(b.ann->phone, "");
    // Not twice running for one person.
    msgbox_clear();
    type_into(IB_PAGER, "ann@example.com");
    EXPECT_EQ(msgbox_shown_count(), 0);
    // At most four times a run: Bo, Ann and Bo again are asked, Ann's
    // fifth case is not.
    msgbox_clear();
    staff_rec *people[4] = {b.bo, b.ann, b.bo, b.ann};
    for (staff_rec *p : people) {
        at(0, row_of(p));
        msgbox_push_answer(ID_NO);
        type_into(IB_PAGER, p == b.ann ? "ann@example.org" : "bo@example.org");
    }
    EXPECT_EQ(asked(question), 3);
    EXPECT_EQ(email_prompts, 4);
    EXPECT_STREQ(b.ann->pager, "ann@example.org") << "a No keeps the text where it was typed";
}

TEST_F(InfoBox, DefaultDomainAskedOnceARunAlsoAfterNo) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    at(0, row_of(b.ann));
    msgbox_push_answer(ID_NO);
    type_into(IB_EMAIL, "ann@example.com");
    EXPECT_EQ(asked("as the default email domain for staff?"), 1);
    EXPECT_STREQ(b.ann->email, "ann@example.com");
    at(0, row_of(b.bo));
    type_into(IB_EMAIL, "bo@example.com");
    EXPECT_EQ(asked("as the default email domain for staff?"), 1);
}

TEST_F(InfoBox, WeekdayButtonSteps) {
    struct {
        int optin;
        int from, to;
    } cases[] = {{1, 0, 1}, {1, 1, 2}, {1, 2, 0}, {0, 0, 2}, {0, 2, 0}, {0, 1, 2}, {1, 7, 1}};
    for (auto &k : cases)
        EXPECT_EQ(next_weekday_code(k.from, k.optin), k.to) << "opt-in " << k.optin << " from " << k.from;
}

TEST_F(InfoBox, NoteKeepsEnterAndEscapeCancels) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    at(0, row_of(b.ann));
    win_rec *note = infobox_item(IB_NOTE);
    ASSERT_NE(note, nullptr);
    set_focus(note);
    pump();
    ASSERT_EQ(infobox_edit_id, IB_NOTE);
    cancelled = 0;
    EXPECT_EQ(edit_hook_key(VKEY_RETURN, 0), 0) << "Enter makes a new line in the note";
    set_window_text(note, "on leave");
    EXPECT_EQ(edit_hook_key(VKEY_ESCAPE, 0), 1);
    EXPECT_EQ(edit_hook_key(VKEY_ESCAPE, (intptr_t)0x80000000u), 1);
    pump();
    EXPECT_EQ(get_focus(), main_hwnd);
    EXPECT_EQ(b.ann->note_text, nullptr) << "Escape cancelled the note";

    // Enter in another field ends it and applies it.
    win_rec *pager = infobox_item(IB_PAGER);
    set_focus(pager);
    pump();
    cancelled = 0;
    set_window_text(pager, "4411");
    infobox_typed = 1;
    EXPECT_EQ(edit_hook_key(VKEY_RETURN, 0), 1);
    EXPECT_EQ(edit_hook_key(VKEY_RETURN, (intptr_t)0x80000000u), 1);
    pump();
    EXPECT_STREQ(b.ann->pager, "4411");
}

TEST_F(InfoBox, MultiLinePasteFillsRowsAsOneUndoStep) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    count_page_rows();
    int rows = page_row_count;
    ASSERT_GE(rows, 2);
    at(0, 1);
    command(IB_PAGER, EDIT_SETFOCUS);
    std::string text;
    for (int i = 0; i < rows + 3; i++) text += "pg" + std::to_string(i) + "\r\n";
    text_to_clipboard(text.c_str());
    ASSERT_EQ(multiln_cbtext(), 1);
    undo_clear();
    change_count = 0;
    EXPECT_EQ(multiline_paste(), rows) << "the paste stops at the page's last row";
    EXPECT_EQ(undo_top, 1);
    EXPECT_GT(change_count, 0);
    for (int i = 1; i <= rows; i++) {
        staff_rec *p = (staff_rec *)cell_obj(0, i);
        EXPECT_EQ(std::string(p->pager), "pg" + std::to_string(i - 1));
    }
    text_to_clipboard("one line");
    EXPECT_EQ(multiln_cbtext(), 0);
}

// ---- Hiding -------------------------------------------------------------------

TEST_F(InfoBox, HidingByLevel) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    at(0, 1);
    ASSERT_TRUE(is_visible(infobox_hwnd));
    settings.skill_level = 1;
    hide_infobox(0);
    EXPECT_TRUE(is_visible(infobox_hwnd));
    EXPECT_EQ(asked("You can't close the InfoBox in novice mode."), 1);
    tutorial_panel = main_hwnd; // a tutorial's panel is up
    msgbox_clear();
    hide_infobox(0);
    EXPECT_EQ(asked("while a help tutorial is running."), 1);
    EXPECT_TRUE(is_visible(infobox_hwnd));
    tutorial_panel = nullptr;
    settings.skill_level = 0;
    msgbox_clear();
    hide_infobox(0);
    EXPECT_FALSE(is_visible(infobox_hwnd));
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_EQ(settings.infobox_open, 0);
    EXPECT_TRUE(is_window(infobox_hwnd)) << "the box is only hidden";
}

} // namespace

namespace {

// "Hide overlapping shifts": with two shift lines whose hours overlap, a
// person already on one of them that day leaves the other's list while the
// option is on; the option off lists everybody the line may take.
TEST_F(InfoBox, HidingOverlappingShiftsDropsWhoWorksAnOverlappingLine) {
    fx::call_set c = fx::small_call();
    c.med_call->shift_start = 28, c.med_call->shift_end = 68;   // 07:00-17:00, the Day shift
    c.surg_call->shift_start = 60, c.surg_call->shift_end = 92; // 15:00-23:00, the Late shift
    c.med_night->shift_start = 76, c.med_night->shift_end = 28; // 19:00-07:00, no overlap with the day
    c.med_call->call_type = c.surg_call->call_type = c.med_night->call_type = -1;
    c.med->call_type = c.surg->call_type = -1; // shift services: their lines are the shift page's rows
    fx::show(c.shifts);
    unsigned char flag_was = settings.flag_conflicts, hide_was = list_hide_overlaps;
    settings.flag_conflicts = 1;
    int col = 5;
    int index = column_day_index(col);
    fx::set_day(c.surg_call, index, c.bo->id); // Bo on the Late shift
    fx::set_day(c.med_night, index, c.cy->id); // Cy on a night that does not touch the day
    auto listed = [&] {
        std::vector<std::string> names;
        QListWidget *l = list();
        for (int i = 0; l && i < l->count(); i++) {
            std::string t = l->item(i)->text().toStdString();
            names.push_back(t.substr(0, t.find("   "))); // the name without its abbreviation
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    struct {
        unsigned char hide;
        std::vector<std::string> want;
    } cases[] = {
        {0, {"Ann Lee", "Bo Chen", "Cy Diaz", "Di Eng"}},
        {1, {"Ann Lee", "Cy Diaz", "Di Eng"}},
    };
    for (auto &k : cases) {
        list_hide_overlaps = k.hide;
        at(col, row_of(c.med_call));
        ASSERT_NE(list(), nullptr) << infobox_page << " row " << row_of(c.med_call);
        EXPECT_EQ(listed(), k.want) << "hide overlapping shifts " << (int)k.hide;
    }
    settings.flag_conflicts = flag_was;
    list_hide_overlaps = hide_was;
}

// "Condense to 1 slot" on a line's page condenses the line's service and
// hands the service on for the rows to be made anew; the same state again
// changes nothing.
TEST_F(InfoBox, CondenseToOneSlotCondensesTheServiceAndRedoesTheRows) {
    fx::call_set c = fx::small_call();
    c.med->call_type = c.surg->call_type = 1;
    fx::show(c.calls);
    at(0, row_of(c.med_call)); // the line's heading: its service's page
    ASSERT_NE(infobox_item(1358), nullptr);
    static service_rec *changed;
    static int calls;
    changed = nullptr;
    calls = 0;
    void (*was)(service_rec *) = condensed_changed;
    condensed_changed = [](service_rec *s) {
        changed = s;
        calls++;
    };
    check_dlg_button(infobox_hwnd, 1358, 1);
    command(1358, BUTTON_CLICKED);
    EXPECT_EQ(c.med->cond, 1);
    EXPECT_EQ(changed, c.med);
    EXPECT_EQ(c.med_call->cond, 1) << "the lines take their places in the group";
    EXPECT_EQ(c.med_night->cond, 2);
    command(1358, BUTTON_CLICKED);
    EXPECT_EQ(calls, 1) << "no change, no new rows";
    condensed_changed = was;
}

// A service page's check marks show the service's bytes when it is shown
// again: a condensed service's lines show "Condense to 1 slot" ticked, so
// that one click takes it off.
TEST_F(InfoBox, ServiceCheckMarksShowTheServicesBytes) {
    fx::call_set c = fx::small_call();
    c.med->call_type = c.surg->call_type = 1;
    fx::show(c.calls);
    for (uint8_t on : {1, 0}) {
        c.med->cond = on;
        c.med_call->anya = on;
        at(0, row_of(c.med_call));
        ASSERT_NE(infobox_item(1358), nullptr);
        EXPECT_EQ(is_dlg_button_checked(infobox_hwnd, 1358), on) << "the master's condense flag";
        EXPECT_EQ(is_dlg_button_checked(infobox_hwnd, 1139), on) << "anyone not on vacation";
    }
}

} // namespace

// Ctrl or Alt with Left or Right let go in a person's field of the person
// view applies the field and shows the previous or next person, the field
// keeping the focus; a contact field keeps the keys for its text.
TEST_F(InfoBox, CtrlOrAltArrowInAFieldStepsThePersonView) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.cy);
    at(1, 1);
    win_rec *target = infobox_item(IB_YEAR_TARGET);
    ASSERT_NE(target, nullptr);
    set_focus(target);
    pump();
    ASSERT_EQ(infobox_edit_id, IB_YEAR_TARGET);
    const intptr_t up = (intptr_t)0x80000000u;
    struct {
        Qt::Key mod;
        unsigned key;
        int steps; // +1 next person, -1 previous, 0 none
    } cases[] = {{Qt::Key_Control, VKEY_RIGHT, 1}, {Qt::Key_Control, VKEY_LEFT, -1},
                 {Qt::Key_Alt, VKEY_RIGHT, 1},     {Qt::Key_Alt, VKEY_LEFT, -1},
                 {Qt::Key_Control, VKEY_SPACE, 1}, {Qt::Key_Alt, VKEY_SPACE, 0}};
    for (auto &k : cases) {
        SCOPED_TRACE(k.key);
        staff_rec *before = person_view_staff();
        press(k.mod, 1);
        EXPECT_EQ(edit_hook_key(k.key, 0), 0) << "the press passes";
        EXPECT_EQ(person_view_staff(), before) << "nothing steps on the press";
        EXPECT_EQ(edit_hook_key(k.key, up), 0);
        press(k.mod, 0);
        pump();
        if (k.steps)
            EXPECT_NE(person_view_staff(), before);
        else
            EXPECT_EQ(person_view_staff(), before);
        EXPECT_EQ(get_focus(), infobox_item(IB_YEAR_TARGET)) << "the field keeps the focus";
    }
    // Without a modifier the arrow is the field's own.
    staff_rec *shown = person_view_staff();
    EXPECT_EQ(edit_hook_key(VKEY_RIGHT, up), 0);
    EXPECT_EQ(person_view_staff(), shown);
    // The typed yearly target is applied to the person it was typed for.
    set_window_text(infobox_item(IB_YEAR_TARGET), "12");
    press(Qt::Key_Control, 1);
    edit_hook_key(VKEY_RIGHT, up);
    press(Qt::Key_Control, 0);
    pump();
    EXPECT_EQ(shown->ptgy, 12);
    EXPECT_NE(person_view_staff(), shown);
    // The pager field keeps the keys.
    set_focus(infobox_item(IB_PAGER));
    pump();
    ASSERT_EQ(infobox_edit_id, IB_PAGER);
    shown = person_view_staff();
    press(Qt::Key_Control, 1);
    edit_hook_key(VKEY_RIGHT, up);
    press(Qt::Key_Control, 0);
    EXPECT_EQ(person_view_staff(), shown);
}

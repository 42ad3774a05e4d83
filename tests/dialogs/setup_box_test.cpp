// The General setup box and finishing a set-up: the refusals of tabs
// whose lists depend on others, the entry field's add, rename and delete
// with its texts, the completeness question, and what finish_setup,
// match_default_services and staff_req_text make.
#include "dialogs/dialog_fixture.h"
#include "fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QListWidget>

#include <cstring>
#include <string>
#include <vector>

#include "model/pages.h"
#include "model/view_flags.h"
#include "panels/block_pattern.h"
#include "panels/content_box.h"
#include "panels/setup.h"
#include "panels/staff_req_box.h"
#include "platform/control.h"
#include "platform/list_columns.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "shell/ask_dialog.h"
#include "shell/settings.h"

namespace {

std::vector<std::string> shown_texts() {
    std::vector<std::string> out;
    for (int i = 0; i < msgbox_shown_count(); i++) out.push_back(msgbox_shown_text(i));
    return out;
}

std::string item_text(int id) {
    char t[200] = "";
    get_dlg_item_text(setup_hwnd, id, t, sizeof t);
    return t;
}

// Types into the entry field and presses the Add button.
void enter(const char *text) {
    set_dlg_item_text(setup_hwnd, SETUP_ENTRY, text);
    send_dlg_command(setup_hwnd, SETUP_ADD, BUTTON_CLICKED);
}

void pick(const char *name) {
    win_rec *l = get_item(setup_hwnd, SETUP_LIST);
    int i = list_find(l, -1, name, 1);
    list_set_sel(l, i);
    send_dlg_command(setup_hwnd, SETUP_LIST, LIST_SELCHANGE);
}

// The questions asked through templates, answered from a script.
std::vector<std::string> asked;
intptr_t answer_continue(const char *name, int, const char *) {
    asked.push_back(name);
    return 1;
}

struct SetupBox : DialogTest {
    intptr_t (*saved_runner)(const char *, int, const char *) = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        asked.clear();
        saved_runner = ask_dialog_runner;
        ask_dialog_runner = answer_continue;
    }
    void TearDown() override {
        if (setup_hwnd) close_general_setup(1);
        ask_dialog_runner = saved_runner;
        DialogTest::TearDown();
        clear_schedule();
    }
    // Opens the box on a list kind and runs act while it is up, modal or not.
    void with_box(int kind, std::function<void()> act) {
        bool modal = !page_list || !service_list || !skill_list || !staff_list;
        if (!modal) {
            show_general_setup(kind);
            ASSERT_NE(setup_hwnd, nullptr);
            act();
            return;
        }
        while_up([act] {
            act();
            if (setup_hwnd) close_general_setup(1);
        });
        show_general_setup(kind);
    }
};

TEST_F(SetupBox, TabsThatNeedOtherListsRefuseInTheSystemsWords) {
    fx::block_schedule();
    std::vector<std::string> texts;
    int landed_staff = -1, landed_types = -1;
    with_box(2, [&] {
        // Services exist ("Vac" is made), no staff type yet: Staff refuses.
        show_setup_tab(2, 1);
        landed_staff = setup_step;
        texts = shown_texts();
        msgbox_clear();
        // With no service at all the staff types tab refuses too.
        delete_obj(OBJ_SERVICE, service_list->id);
        show_setup_tab(1, 1);
        landed_types = setup_step;
        for (auto &t : shown_texts()) texts.push_back(t);
    });
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "You must enter staff types before entering staff.");
    EXPECT_EQ(landed_staff, 1) << "the Staff types tab is shown";
    EXPECT_EQ(texts[1], "You must enter at least one rotation before going on to staff types.");
    EXPECT_EQ(landed_types, 0);
}

TEST_F(SetupBox, CallScheduleStaffTypesNeedAServiceOnTheSchedule) {
    fx::call_schedule();
    // The user had turned colours by type and calendar grid lines off.
    settings.color_by_type = 0;
    settings.cal_grid_lines = 0;
    sch_hdr.colc = -1;
    std::string text;
    with_box(2, [&] {
        // Only the default services, all off schedule.
        show_setup_tab(2, 1);
        text = shown_texts().empty() ? "" : shown_texts()[0];
    });
    EXPECT_EQ(text, "You must enter at least one 'On schedule'\rservice before going on to staff types.");
    std::vector<std::string> defaults;
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        defaults.push_back(o->name);
        EXPECT_LT(s->nlines, 0) << o->name << " is off schedule";
        EXPECT_EQ(s->call_type, 0);
        EXPECT_EQ(s->vhrs, strcmp(o->name, "Sick") ? 1 : 0) << o->name;
    }
    EXPECT_EQ(defaults, (std::vector<std::string>{"Vac", "CME", "Sick"}));
    EXPECT_EQ(sch_hdr.colc, 1) << "a new call schedule colours its staff by type";
    EXPECT_EQ(settings.color_by_type, 1);
    EXPECT_EQ(settings.cal_grid_lines, 1) << "and draws grid lines in calendar cells";
    settings.cal_grid_lines = settings_defaults.cal_grid_lines;
}

TEST_F(SetupBox, ABlockScheduleKeepsItsColourAndGridSettings) {
    fx::block_schedule();
    settings.color_by_type = 0;
    settings.cal_grid_lines = 0;
    with_box(2, [] {});
    EXPECT_EQ(settings.color_by_type, 0);
    EXPECT_EQ(settings.cal_grid_lines, 0);
    settings.color_by_type = settings_defaults.color_by_type;
    settings.cal_grid_lines = settings_defaults.cal_grid_lines;
}

TEST_F(SetupBox, EntryAddsRenamesAndDeletesWithTheButtonsCaption) {
    fx::block_schedule();
    std::vector<std::string> captions, texts;
    std::vector<std::string> names;
    with_box(2, [&] {
        captions.push_back(item_text(SETUP_ADD));
        enter("Ward");
        enter("ward"); // the same name, case aside
        texts = shown_texts();
        msgbox_clear();
        enter("A/B");
        for (auto &t : shown_texts()) texts.push_back(t);
        pick("Ward");
        captions.push_back(item_text(SETUP_ADD));
        set_dlg_item_text(setup_hwnd, SETUP_ENTRY, "Wards");
        captions.push_back(item_text(SETUP_ADD));
        send_dlg_command(setup_hwnd, SETUP_ADD, BUTTON_CLICKED);
        for (obj_rec *o = service_list; o; o = o->next) names.push_back(o->name);
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"Add -->", "Delete", "Rename"}));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "There's already an entry for ward.");
    EXPECT_EQ(texts[1], "You cannot use '/' in service names.\r\rI'm switching the slash to a dash.");
    EXPECT_EQ(names, (std::vector<std::string>{"Vac", "Wards", "A-B"}));
}

TEST_F(SetupBox, FinishWithListsMissingAsksWhetherToGoOn) {
    fx::block_schedule();
    int step = -1;
    with_box(2, [&] {
        show_setup_tab(5, 1);
        step = setup_step;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"PP_INI"}));
    EXPECT_EQ(step, 1) << "Continue lands on the staff types, the first empty list";
    EXPECT_EQ(page_list, nullptr);
}

TEST_F(SetupBox, AServiceUsedFifteenTimesKeepsItsOnScheduleState) {
    fx::call_schedule();
    service_rec *call = fx::service("Call");
    service_rec *day = fx::service("Day");
    int type = fx::skill("MD")->id;
    staff_rec *ann = fx::person("Ann", type);
    fx::show(fx::page(PAGE_CALL, "Call", 0));
    service_rec *call_line = fx::line("Call", call), *day_line = fx::line("Day", day);
    for (int d = 1; d <= 15; d++) fx::set_day(call_line, d, ann->id);
    for (int d = 1; d <= 14; d++) fx::set_day(day_line, d, ann->id);
    int busy = -1, quiet = -1;
    with_box(2, [&] {
        pick("Call");
        busy = is_enabled(get_item(setup_hwnd, SETUP_ON_SCHEDULE));
        pick("Day");
        quiet = is_enabled(get_item(setup_hwnd, SETUP_ON_SCHEDULE));
    });
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(quiet, 1);
}

// ---- Finishing the set-up ----

TEST_F(SetupBox, FinishMakesABlockPagePerTypeWithItsBlockCount) {
    struct {
        int kept, blocks, pattern;
    } cases[] = {{0, 12, PATTERN_MONTHS}, {13, 13, PATTERN_BLOCKS}};
    for (auto &c : cases) {
        fx::block_schedule();
        skill_rec *r1 = fx::skill("R1");
        r1->blocks = c.kept;
        fx::person("1A", r1->id);
        fx::service("Ward");
        finish_setup(0);
        page_rec *pg = find_skill_page(r1->id);
        ASSERT_NE(pg, nullptr) << c.kept;
        EXPECT_EQ(pg->block_count, c.blocks) << c.kept;
        EXPECT_EQ(pg->col_unit, c.pattern) << c.kept;
        EXPECT_EQ(r1->blocks, 0) << "the kept count goes to the page";
        EXPECT_EQ(type_block_count(r1->id), c.blocks);
    }
}

TEST_F(SetupBox, FirstFinishGivesCallServicesTheLinesTheirRequirementsSum) {
    // Lines before, lines after, for requirements that sum to 3 (2 day, 1 night).
    struct {
        int lines, expect;
    } cases[] = {{1, 3}, {4, 3}, {5, 5}};
    fx::call_schedule();
    int md = fx::skill("MD")->id;
    fx::person("Ann", md);
    std::vector<service_rec *> svcs;
    for (auto &c : cases) {
        service_rec *s = fx::service(("S" + std::to_string(c.lines)).c_str());
        s->call_type = 1;
        s->nlines = (int8_t)(c.lines - 1);
        s->req.req_types[0] = (int8_t)md;
        s->req.req_norm[0] = 2;
        s->req.req_night[0] = 1;
        svcs.push_back(s);
    }
    finish_setup(0);
    for (size_t i = 0; i < svcs.size(); i++)
        EXPECT_EQ(svcs[i]->nlines + 1, cases[i].expect) << cases[i].lines;
}

TEST_F(SetupBox, DefaultServicesBesideAVacationService) {
    fx::call_schedule();
    fx::service("Vacation days");
    fx::service("sick leave");
    EXPECT_EQ(match_default_services(), 1);
    std::vector<std::string> names;
    for (obj_rec *o = service_list; o; o = o->next) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Vacation days", "sick leave", "CME"}));
    fx::block_schedule();
    EXPECT_EQ(match_default_services(), 1);
    EXPECT_STREQ(service_list->name, "Vac");
}

TEST_F(SetupBox, RequirementLinesAreNamedAfterTheirStaffTypes) {
    struct {
        int block;
        const char *first, *second;
        int day;
        const char *expect;
    } cases[] = {
        {0, "MD", "PA", 1, "ER day, PA or MD"},
        {0, "MD", "PA", 0, "ER night, PA"},
        {0, "Attending", "Resident", 1, "ER day, Resident or .."},
        {1, "Attending", "Resident", 1, "ER, Resident or Atte.."},
    };
    for (auto &c : cases) {
        if (c.block)
            fx::block_schedule();
        else
            fx::call_schedule();
        int a = fx::skill(c.first)->id, b = fx::skill(c.second)->id;
        service_rec *er = fx::service("ER");
        er->req.req_types[0] = (int8_t)a;
        er->req.req_types[1] = (int8_t)b;
        er->req.req_norm[0] = (int8_t)0x81; // or-linked with the next slot, by day only
        er->req.req_norm[1] = 1;
        service_rec *line = fx::line("x", er);
        staff_req_text(line, er, c.day, 1);
        EXPECT_STREQ(line->name, c.expect) << c.expect;
        EXPECT_EQ(line->line_kind, c.day ? 3 : 2);
    }
}

TEST_F(SetupBox, AfterTheSetUpTheBoxAddsRenamesAndDeletesEntriesOfEveryList) {
    fx::block_schedule();
    int r1 = fx::skill("R1")->id;
    fx::person("1A", r1);
    fx::service("Ward");
    finish_setup(0);
    ASSERT_NE(page_list, nullptr);
    struct {
        int kind;
        const char *added, *renamed;
    } cases[] = {{OBJ_SERVICE, "Elect", "Electives"},
                 {OBJ_SKILL, "R2", "PGY2"},
                 {OBJ_STAFF, "1B", "1C"},
                 {OBJ_CLINIC, "Derm", "Skin"}};
    for (auto &c : cases) {
        with_box(c.kind, [&] {
            EXPECT_FALSE(setup_modal) << "complete lists: the box is modeless";
            enter(c.added);
            EXPECT_NE(find_id_by_name(c.kind, c.added), 0) << c.added;
            pick(c.added);
            enter(c.renamed);
            EXPECT_EQ(find_id_by_name(c.kind, c.added), 0) << c.added;
            int id = find_id_by_name(c.kind, c.renamed);
            EXPECT_NE(id, 0) << c.renamed;
            pick(c.renamed);
            EXPECT_EQ(item_text(SETUP_ADD), "Delete");
            send_dlg_command(setup_hwnd, SETUP_ADD, BUTTON_CLICKED);
            EXPECT_EQ(find_id_by_name(c.kind, c.renamed), 0) << c.renamed << " deleted";
        });
        if (setup_hwnd) close_general_setup(1);
    }
    EXPECT_NE(find_skill_page(r1), nullptr);
}

// The picked entry, the one the entry field renames or deletes, stands out
// from the others in the list, and the mark follows the next pick.
TEST_F(SetupBox, ThePickedEntryIsHighlightedInTheList) {
    fx::block_schedule();
    fx::person("1A", fx::skill("R1")->id);
    for (const char *n : {"Ward", "ICU", "Elect"}) fx::service(n);
    finish_setup(0);
    ASSERT_NE(page_list, nullptr);
    with_box(OBJ_SERVICE, [&] {
        auto *l = qobject_cast<QListWidget *>(widget_of(setup_hwnd, SETUP_LIST));
        ASSERT_NE(l, nullptr);
        // The face of a row right of its text, where only the background shows.
        auto face = [&](const char *name) {
            QImage shot = l->viewport()->grab().toImage();
            QRect row = l->visualItemRect(l->item(list_find(get_item(setup_hwnd, SETUP_LIST), -1, name, 1)));
            return shot.pixel(row.right() - 4, row.center().y());
        };
        for (const char *picked : {"ICU", "Elect"}) {
            pick(picked);
            ASSERT_EQ(item_text(SETUP_ENTRY), picked);
            const char *other = strcmp(picked, "ICU") == 0 ? "Elect" : "ICU";
            EXPECT_NE(face(picked), face(other)) << picked << " is picked but looks like " << other;
            EXPECT_EQ(face(other), face("Ward")) << other << " is not picked";
        }
    });
}

// Giving the picked person another staff type in the chooser keeps the
// person picked in the list of that type, so the entry field and its
// Delete still name a listed person.
TEST_F(SetupBox, APersonGivenAnotherTypeStaysPicked) {
    fx::block_schedule();
    int r1 = fx::skill("R1")->id;
    int r2 = fx::skill("R2")->id;
    fx::person("1A", r1);
    staff_rec *b = fx::person("1B", r1);
    fx::service("Ward");
    finish_setup(0);
    ASSERT_NE(page_list, nullptr);
    show_all_types = 0;
    with_box(OBJ_STAFF, [&] {
        win_rec *c = get_item(setup_hwnd, SETUP_COMBO);
        auto choose_type = [&](int type) {
            for (int i = 0; i < list_count(c); i++)
                if (list_get_data(c, i) == type) list_set_sel(c, i);
            send_dlg_command(setup_hwnd, SETUP_COMBO, COMBO_SELCHANGE);
        };
        choose_type(r1); // nobody picked: the list shows the R1 people
        pick("1B");
        ASSERT_EQ(item_text(SETUP_ENTRY), "1B");
        choose_type(r2);
        EXPECT_EQ(b->kind_field, r2);
        win_rec *l = get_item(setup_hwnd, SETUP_LIST);
        int sel = list_get_sel(l);
        ASSERT_NE(sel, LIST_NONE) << "the person is no longer picked";
        EXPECT_EQ(list_get_data(l, sel), b->id);
        EXPECT_EQ(item_text(SETUP_ENTRY), "1B");
        EXPECT_EQ(item_text(SETUP_ADD), "Delete");
    });
}

// The list runs in four columns of a quarter of its width (less 2 pixels),
// and in three as soon as an entry it draws is wider than 100 pixels.
TEST_F(SetupBox, TheListRunsInFourColumnsThreeForAWideEntry) {
    fx::block_schedule();
    fx::person("1A", fx::skill("R1")->id);
    for (const char *n : {"Ward", "ICU", "Elect", "Clinic", "Night", "Peds", "Ob", "ER", "Psych", "Neuro",
                          "Derm", "Rad", "Path", "Ortho"})
        fx::service(n);
    finish_setup(0);
    ASSERT_NE(page_list, nullptr);
    with_box(OBJ_SERVICE, [&] {
        auto *l = qobject_cast<QListWidget *>(widget_of(setup_hwnd, SETUP_LIST));
        ASSERT_NE(l, nullptr);
        // The columns after the list's entries were drawn.
        auto columns = [&] {
            pump();
            (void)l->viewport()->grab();
            pump();
            return list_get_column_width(get_item(setup_hwnd, SETUP_LIST));
        };
        rect_rec cr;
        ASSERT_TRUE(get_client_rect(get_item(setup_hwnd, SETUP_LIST), &cr));
        EXPECT_EQ(columns(), cr.right / 4 - 2);
        int last = l->count() - 1;
        EXPECT_GT(l->visualItemRect(l->item(last)).left(), l->visualItemRect(l->item(0)).left())
            << "the entries go on in the next column";
        enter("Interventional radiology elective");
        EXPECT_EQ(columns(), cr.right / 3 - 2);
    });
}

// The staff type chooser of the Staff tab, dropped down, fills the entry
// that the arrow keys or the mouse are on, so the user sees which type a
// click or Enter picks.
TEST_F(SetupBox, TheDroppedDownTypeChooserMarksItsCurrentEntry) {
    fx::block_schedule();
    int r1 = fx::skill("R1")->id;
    fx::skill("R2");
    fx::skill("R3");
    fx::person("1A", r1);
    fx::service("Ward");
    finish_setup(0);
    ASSERT_NE(page_list, nullptr);
    with_box(OBJ_STAFF, [&] {
        auto *c = qobject_cast<QComboBox *>(widget_of(setup_hwnd, SETUP_COMBO));
        ASSERT_NE(c, nullptr);
        c->showPopup();
        pump();
        QAbstractItemView *v = c->view();
        for (int current : {1, 2}) {
            v->setCurrentIndex(v->model()->index(current, 0));
            pump();
            QImage shot = v->viewport()->grab().toImage();
            auto face = [&](int row) {
                QRect r = v->visualRect(v->model()->index(row, 0));
                return shot.pixel(r.right() - 4, r.center().y());
            };
            int other = current == 1 ? 2 : 1;
            EXPECT_NE(face(current), face(other)) << "entry " << current << " is current";
            EXPECT_EQ(face(other), face(0)) << "entry " << other << " is not";
        }
        c->hidePopup();
        pump();
    });
}

// The Requirements step of a set-up block schedule: the box opened beside
// the set-up shows the cursor's service, else the service picked there
// last, else the first, and the entry field names it; a click on another
// service shows that one.
TEST_F(SetupBox, TheRequirementsStepShowsAServiceInTheBoxBesideIt) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    cursor_col = 0; // on a person's name: no service under the cursor
    cursor_row = 1;
    with_box(OBJ_SERVICE, [&] {
        ASSERT_FALSE(setup_modal);
        show_setup_tab(3, 1);
        ASSERT_NE(staff_req_hwnd, nullptr) << "the requirements box opens on the step";
        EXPECT_EQ(item_text(SETUP_ENTRY), "ICU") << "no service under the cursor: the first";
        EXPECT_EQ(staff_req_target(), b.icu);
        rect_rec box, setup;
        ASSERT_TRUE(get_window_rect(staff_req_hwnd, &box));
        ASSERT_TRUE(get_window_rect(setup_hwnd, &setup));
        EXPECT_TRUE(box.left >= setup.right || box.right <= setup.left)
            << "the box stands beside the set-up, not over its list";

        pick("Clinic");
        EXPECT_EQ(staff_req_target(), b.clinic);
        show_setup_tab(0, 1);
        EXPECT_EQ(staff_req_hwnd, nullptr) << "the box it opened closes off the step";
        show_setup_tab(3, 1);
        EXPECT_EQ(item_text(SETUP_ENTRY), "Clinic") << "the service picked there last";
        EXPECT_EQ(staff_req_target(), b.clinic);
    });
}

// Enter on the empty entry of the Staff tab goes on to the Requirements
// step, whose entry starts empty: the Add button then offers nothing to
// do, not the Delete of the service it picked.
TEST_F(SetupBox, EnterOnToTheRequirementsLeavesNoStaleDelete) {
    fx::block_schedule();
    fx::service("Ward");
    fx::person("1A", fx::skill("R1")->id);
    with_box(OBJ_STAFF, [&] {
        ASSERT_TRUE(setup_modal);
        show_setup_tab(2, 1);
        for (int i = 0; i < 2 && setup_step != 3; i++) enter("");
        ASSERT_EQ(setup_step, 3) << "Enter on the empty entry goes on";
        EXPECT_EQ(item_text(SETUP_ENTRY), "");
        EXPECT_NE(item_text(SETUP_ADD), "Delete");
        EXPECT_FALSE(is_enabled(get_item(setup_hwnd, SETUP_ADD))) << "nothing typed: nothing to add";
    });
}

// A site schedule's Staff tab: the group's people who are not on the staff
// list are offered after it; a click takes one over, gives a person working
// elsewhere this site, and removes one working here when clicked twice.
TEST_F(SetupBox, ASiteSchedulesStaffTabTakesPeopleOverFromTheGroup) {
    fx::call_set c = fx::small_call();
    ASSERT_NE(new_obj(OBJ_SITE, "North"), 0);
    int north = found_obj->id;
    for (staff_rec *p : {c.ann, c.bo, c.cy}) p->sites[0] = (int16_t)north; // Di works elsewhere
    staff_rec *gus = fx::person("Gus Ono", c.att->id);
    group_staff = unlink_obj(OBJ_STAFF, gus->id);
    ASSERT_EQ(group_staff, (obj_rec *)gus);
    ASSERT_NE(gus->unid, 0);
    gus->next = nullptr;
    auto fetch = group_staff_fetch;
    group_staff_fetch = nullptr; // the side list is there: nothing is asked
    // The whole schedule leaves out Di, who left two months before the page.
    fx::show(c.calls);
    c.di->quit = c.calls->jd - 60;
    with_box(OBJ_STAFF, [&] {
        win_rec *l = get_item(setup_hwnd, SETUP_LIST);
        EXPECT_EQ(list_find(l, -1, "Di Eng", 1), LIST_NONE) << "outside the schedule's days";
        EXPECT_EQ(list_find(l, -1, "Gus Ono", 1), LIST_NONE) << "no site schedule: no group";
    });
    if (setup_hwnd) close_general_setup(1);
    cur_site = north;
    with_box(OBJ_STAFF, [&] {
        win_rec *l = get_item(setup_hwnd, SETUP_LIST);
        EXPECT_NE(list_find(l, -1, "Gus Ono", 1), LIST_NONE) << "the group's person is offered";
        pick("Gus Ono");
        EXPECT_EQ(find_obj(OBJ_STAFF, gus->id), (obj_rec *)gus) << "taken over";
        EXPECT_TRUE(staff_holds_site(gus, north));
        EXPECT_EQ(list_count(l), 5) << "listed once, now from the staff list";
        ASSERT_NE(list_find(l, -1, "Di Eng", 1), LIST_NONE) << "a site schedule lists every one of the type";
        pick("Di Eng");
        EXPECT_TRUE(staff_holds_site(c.di, north)) << "this site is added";
        msgbox_push_answer(ID_YES);
        pick("Bo Chen");
        EXPECT_NE(find_obj(OBJ_STAFF, c.bo->id), nullptr) << "one click keeps a person working here";
        pick("Bo Chen");
        EXPECT_EQ(find_id_by_name(OBJ_STAFF, "Bo Chen"), 0) << "the second click in a row removes";
    });
    if (setup_hwnd) close_general_setup(1);
    free_group_staff();
    group_staff_fetch = fetch;
    cur_site = 0;
}

} // namespace

TEST_F(SetupBox, OnlyAVeryLargeCallScheduleFiltersItsStaffViewsByType) {
    fx::call_set c = fx::small_call();
    skill_rec *rn = fx::skill("RN");
    rn->shown = 0;
    // The statistics view: the staff rows with their tallies.
    page_rec *stats = fx::page(PAGE_BLOCK, "Staff");
    auto view = [&](int mode) {
        stats->view_mode = (uint8_t)mode;
        fx::show(stats);
    };
    view(VIEW_ALL_STAFF);
    staff_count_loaded = FILTER_STAFF_MIN;
    EXPECT_EQ(filter_view_by_type(rn->id), 0) << "800 staff: every type stays";
    EXPECT_EQ(rn->shown, 0);
    staff_count_loaded = FILTER_STAFF_MIN + 1;
    fx::show(c.calls);
    EXPECT_EQ(filter_view_by_type(rn->id), 0) << "the call page's day table is not filtered";
    view(VIEW_ALL_STAFF);
    staff_type_filter = 0;
    EXPECT_EQ(filter_view_by_type(-1), 1);
    EXPECT_EQ(rn->shown, 1) << "every type is shown again";
    EXPECT_EQ(staff_type_filter, 0) << "a type below 0 sets no filter";
    fx::person("Ro Nunez", rn->id);
    count_page_rows();
    const int every_row = page_row_count;
    EXPECT_EQ(filter_view_by_type(rn->id), 1);
    EXPECT_EQ(staff_type_filter, rn->id);
    // The rows follow the filter only while a box that sets it shows.
    EXPECT_EQ(page_row_count, every_row) << "no box is open: every person stays a row";
    ASSERT_EQ(OpContBox(0), 1);
    count_page_rows();
    EXPECT_EQ(page_row_count, every_row - 4) << "the four attendings leave the rows";
    staff_type_picks[0] = c.att->id;
    count_page_rows();
    EXPECT_EQ(page_row_count, every_row) << "a picked type joins the filter's";
    staff_type_picks[0] = 0;
    close_content_dialog();
    count_page_rows();
    EXPECT_EQ(page_row_count, every_row) << "the box closed: every person again";
    EXPECT_EQ(filter_view_by_type(rn->id), 1);
    EXPECT_EQ(staff_type_filter, 0) << "the same type again shows every type";
    staff_count_loaded = 0;
}

// A new call schedule typed in tab by tab: every list holds what its tab
// made, the entry confirmed once whether by Enter or by leaving the tab,
// and every staff type has its colour for its chip.
TEST_F(SetupBox, ANewCallSchedulesListsHoldWhatEachTabMade) {
    fx::call_schedule();
    struct step {
        int tab;
        std::vector<const char *> names;
    } steps[] = {{1, {"Call", "Day"}}, {2, {"MD", "RN"}}, {3, {"Brown, Sam", "Diaz, Cy", "Evans, Al"}}};
    std::vector<std::string> faults;
    with_box(-1, [&] {
        for (const step &s : steps) {
            show_setup_tab(s.tab, 1);
            win_rec *l = get_item(setup_hwnd, SETUP_LIST);
            int before = list_count(l);
            for (const char *n : s.names) enter(n);
            if (list_count(l) != before + (int)s.names.size())
                faults.push_back("tab " + std::to_string(s.tab) + " lists " + std::to_string(list_count(l)) +
                                 " of " + std::to_string(before + s.names.size()));
            for (const char *n : s.names)
                if (list_find(l, -1, n, 1) < 0) faults.push_back(std::string(n) + " is not listed");
        }
        // A name left in the field is added once when the tab is left.
        set_dlg_item_text(setup_hwnd, SETUP_ENTRY, "Ford, Jo");
        win_rec *t = get_item(setup_hwnd, SETUP_TABS);
        tab_set_sel(t, 2);
        send_dlg_command(setup_hwnd, SETUP_TABS, TAB_SELCHANGE);
        show_setup_tab(3, 1);
        int fords = 0;
        for (obj_rec *o = staff_list; o; o = o->next) fords += strcmp(o->name, "Ford, Jo") == 0;
        if (fords != 1) faults.push_back("Ford, Jo made " + std::to_string(fords) + " times");
        if (list_find(get_item(setup_hwnd, SETUP_LIST), -1, "Ford, Jo", 1) < 0)
            faults.push_back("Ford, Jo is not listed");
    });
    for (const std::string &f : faults) ADD_FAILURE() << f;
    for (obj_rec *k = skill_list; k; k = k->next)
        EXPECT_NE(((skill_rec *)k)->color, 0) << k->name << " has no colour of its own";
}

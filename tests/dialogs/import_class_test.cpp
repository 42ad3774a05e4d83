// Importing a staff type from another schedule file, driven as a user
// drives it: the question, the file, the staff type picked in IMP_PG.
#include "dialog_fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fixture.h"
#include "model/pages.h"
#include "model/undo.h"
#include "schedfile/header.h"
#include "schedfile/writer.h"

void answer_schedule_file_dialog(const char *path); // import_seam.cpp

namespace {

std::string import_path;

// The other file: PGY3 with Eve on Cardio and ICU, Fay on ICU.
void write_other_file() {
    fx::block_schedule(2025);
    skill_rec *pgy3 = fx::skill("PGY3");
    fx::page(PAGE_BLOCK, "PGY3", pgy3->id);
    service_rec *cardio = fx::service("Cardio");
    service_rec *icu = fx::service("ICU");
    staff_rec *eve = fx::person("Eve Fox", pgy3->id);
    staff_rec *fay = fx::person("Fay Gu", pgy3->id);
    snprintf(eve->pager, sizeof eve->pager, "555-1");
    for (int i = 1; i <= 30; i++) fx::set_day(eve, i, cardio->id);
    for (int i = 31; i <= 60; i++) fx::set_day(eve, i, icu->id);
    fx::set_day(fay, 5, icu->id);
    snprintf(sch_hdr.server_host, sizeof sch_hdr.server_host, "elsewhere.example");
    snprintf(sch_hdr.dept_name, sizeof sch_hdr.dept_name, "Other dept");
    // Named for this process: the same tests may run at once in another.
    import_path = ::testing::TempDir() + "import_other_" + std::to_string(getpid()) + ".sch";
    FILE *fp = fopen(import_path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    write_schedule(fp, &info);
    fclose(fp);
}

struct ImportClass : DialogTest {
    fx::block_set a;
    void SetUp() override {
        DialogTest::SetUp();
        write_other_file();
        a = fx::small_block(2025);
        fx::show(a.page1);
        snprintf(sch_hdr.server_host, sizeof sch_hdr.server_host, "ours.example");
        snprintf(sch_hdr.dept_name, sizeof sch_hdr.dept_name, "Our dept");
        sch_hdr.tmou = 25;
        answer_schedule_file_dialog(import_path.c_str());
        msgbox_clear();
        msgbox_push_answer(ID_YES);
    }
    void TearDown() override {
        answer_schedule_file_dialog(nullptr);
        remove(import_path.c_str());
        DialogTest::TearDown();
    }
    // Picks the staff type in IMP_PG and presses OK.
    void pick_type(const char *name) {
        std::string want = name;
        while_up([want] {
            win_rec *d = prompt_hwnd;
            if (!d) return;
            auto *l = qobject_cast<QListWidget *>(widget_of(d, PROMPT_TYPE_LIST));
            if (l) {
                auto found = l->findItems(QString::fromStdString(want), Qt::MatchExactly);
                if (!found.isEmpty()) l->setCurrentItem(found.first());
            }
            QTest::mouseClick(widget_of(d, ID_OK), Qt::LeftButton);
        });
    }
};

int count_kind(int kind) {
    int n = 0;
    for (obj_rec *o = first_obj(kind); o; o = o->next) n++;
    return n;
}

} // namespace

TEST_F(ImportClass, StaffComeWithTheirAssignmentsMappedByServiceName) {
    int icu_a = a.icu->id;
    int services_before = count_kind(OBJ_SERVICE);
    undo_clear();
    undo_push(6, a.ann, 0, 0); // a step of the open schedule
    pick_type("PGY3");
    import_class();
    EXPECT_EQ(undo_top, 1); // reading the other file leaves the undo stack alone
    int type = find_id_by_name(OBJ_SKILL, "PGY3");
    ASSERT_GT(type, 0);
    page_rec *pg = find_skill_page(type);
    ASSERT_NE(pg, nullptr);
    EXPECT_EQ(cpg, pg);
    int eve = find_id_by_name(OBJ_STAFF, "Eve Fox");
    int fay = find_id_by_name(OBJ_STAFF, "Fay Gu");
    ASSERT_GT(eve, 0);
    ASSERT_GT(fay, 0);
    staff_rec *e = (staff_rec *)find_obj(OBJ_STAFF, eve);
    EXPECT_EQ(e->kind_field, type);
    EXPECT_STREQ(e->pager, "555-1");
    // ICU is the open schedule's own; Cardio is made once.
    EXPECT_EQ(fx::day(e, 31), icu_a);
    EXPECT_EQ(fx::day(find_obj(OBJ_STAFF, fay), 5), icu_a);
    int cardio = find_id_by_name(OBJ_SERVICE, "Cardio");
    ASSERT_GT(cardio, 0);
    EXPECT_EQ(fx::day(e, 1), cardio);
    EXPECT_EQ(count_kind(OBJ_SERVICE), services_before + 1);
    // The open schedule's own staff and settings are untouched.
    EXPECT_EQ(fx::day(a.ann, 1), icu_a);
    EXPECT_STREQ(sch_hdr.server_host, "ours.example");
    EXPECT_STREQ(sch_hdr.dept_name, "Our dept");
    EXPECT_EQ(sch_hdr.tmou, 25);
    EXPECT_EQ(acad_sched, 1);
}

TEST_F(ImportClass, NoStaffTypeChosenLeavesTheScheduleAsItWas) {
    int staff = count_kind(OBJ_STAFF), pages = count_kind(OBJ_PAGE), services = count_kind(OBJ_SERVICE);
    while_up([] {
        if (prompt_hwnd) QTest::mouseClick(widget_of(prompt_hwnd, ID_CANCEL), Qt::LeftButton);
    });
    import_class();
    EXPECT_EQ(count_kind(OBJ_STAFF), staff);
    EXPECT_EQ(count_kind(OBJ_PAGE), pages);
    EXPECT_EQ(count_kind(OBJ_SERVICE), services);
    EXPECT_EQ(cpg, a.page1);
    EXPECT_STREQ(sch_hdr.server_host, "ours.example");
}

TEST_F(ImportClass, AnExistingTypeKeptMakesAnImportPage) {
    skill_rec *mine = fx::skill("PGY3");
    page_rec *my_page = fx::page(PAGE_BLOCK, "PGY3", mine->id);
    msgbox_push_answer(ID_NO); // keep the existing page
    pick_type("PGY3");
    import_class();
    EXPECT_EQ(find_skill_page(mine->id), my_page);
    int type = find_id_by_name(OBJ_SKILL, "PGY3 - import");
    ASSERT_GT(type, 0);
    EXPECT_NE(find_skill_page(type), nullptr);
}

// A new block page as the user makes it: the staff type's name, and for the
// first page of a new schedule the rotations of the year.
#include "dialog_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/pages.h"
#include "schedfile/new_schedule.h"
#include "schedfile/reader_internal.h"

namespace {

// Types the text into the prompt that is up and presses OK; then runs next.
void answer_prompt(const std::string &text, std::function<void()> next = nullptr) {
    DialogTest::while_up([text, next] {
        win_rec *d = prompt_hwnd;
        if (!d) return;
        auto *le = qobject_cast<QLineEdit *>(DialogTest::widget_of(d, PROMPT_EDIT));
        if (!le) return;
        le->setText(QString::fromStdString(text));
        if (next) next();
        QTest::mouseClick(DialogTest::widget_of(d, ID_OK), Qt::LeftButton);
    });
}

struct NewBlockPage : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        fx::block_schedule(2025);
    }
    void TearDown() override {
        close_setup_dialog();
        DialogTest::TearDown();
    }
};

} // namespace

TEST_F(NewBlockPage, FirstPageTakesTheRotationsOfTheYear) {
    // The prompt itself refuses a count outside 1 to 60; a Cancel there
    // keeps the page's own 12 blocks.
    struct {
        const char *rotations; // null: Cancel
        int blocks;
    } cases[] = {{"13", 13}, {nullptr, 12}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.rotations ? c.rotations : "cancel");
        fx::block_schedule(2025);
        if (c.rotations) {
            std::string n = c.rotations;
            answer_prompt("PGY1", [n] { answer_prompt(n); });
        } else {
            answer_prompt("PGY1", [] {
                while_up([] {
                    if (prompt_hwnd) QTest::mouseClick(widget_of(prompt_hwnd, ID_CANCEL), Qt::LeftButton);
                });
            });
        }
        page_rec *pg = new_block_page();
        ASSERT_NE(pg, nullptr);
        EXPECT_EQ(cpg, pg);
        int type = find_id_by_name(OBJ_SKILL, "PGY1");
        EXPECT_EQ(pg->staff_type, type);
        EXPECT_EQ(pg->block_count, c.blocks);
        EXPECT_STREQ(last_obj(OBJ_STAFF)->name, "<>"); // the empty first row
        close_setup_dialog();
    }
}

TEST_F(NewBlockPage, TwelveCalendarMonthsMakeMonthBlocks) {
    msgbox_push_answer(ID_YES); // the rotations follow the calendar months
    answer_prompt("PGY1", [] { answer_prompt("12"); });
    page_rec *pg = new_block_page();
    ASSERT_NE(pg, nullptr);
    ASSERT_EQ(pg->block_count, 12);
    for (int n = 1; n <= 12; n++) EXPECT_EQ(day_of_month(pg->block_starts[n]), 1) << n;
    EXPECT_NE(setup_box, nullptr); // the page setup box follows
}

TEST_F(NewBlockPage, CancelledNameMakesNothing) {
    while_up([] {
        if (prompt_hwnd) QTest::mouseClick(widget_of(prompt_hwnd, ID_CANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(new_block_page(), nullptr);
    EXPECT_EQ(page_list, nullptr);
    EXPECT_EQ(skill_list, nullptr);
}

// Outside the US zones a new block schedule asks the month its year begins.
TEST_F(NewBlockPage, NewScheduleOutsideTheUsZonesAsksTheStartMonth) {
    int west = zone_hours_west();
    if (default_acad_start_month() == 7 && west >= 4 && west <= 9)
        GTEST_SKIP() << "a US time zone asks no month";
    new_schedule_kind_dialog = [] { return 1; };
    // The General setup that follows is another test's road.
    void (*setup)() = new_schedule_setup;
    new_schedule_setup = nullptr;
    while_up([] {
        win_rec *d = prompt_hwnd;
        if (!d) return;
        auto *combo = qobject_cast<QComboBox *>(widget_of(d, PROMPT_MONTH_COMBO));
        if (combo) combo->setCurrentIndex(combo->findText("April"));
        // In January to March the year question follows (a timer set for
        // it otherwise would fire into the next test's dialog).
        if (today_month >= 1 && today_month <= 3)
            while_up([] {
                if (win_rec *q = active_modal_dialog()) end_dialog(q, 6);
            });
        QTest::mouseClick(widget_of(d, ID_OK), Qt::LeftButton);
    });
    new_schedule();
    new_schedule_kind_dialog = nullptr;
    new_schedule_setup = setup;
    EXPECT_EQ(acad_sched, 1);
    EXPECT_EQ(acad_start_month, 4);
    EXPECT_EQ(page_list, nullptr);
}

// A registered account's CYRO, with a site id read from the file, fixes
// the kind: the question is not asked. The mark goes with the new schedule.
TEST_F(NewBlockPage, ARegistrationFixesTheKindOfANewSchedule) {
    static int kind_asked;
    kind_asked = 0;
    void (*setup)() = new_schedule_setup;
    new_schedule_setup = nullptr;
    new_schedule_kind_dialog = [] {
        kind_asked++;
        return 2;
    };
    read_data_line("CYRO", "1");
    read_data_line("SIID", "abc123");
    EXPECT_EQ(account_cyro, 2);
    EXPECT_EQ(site_id_read, 1);
    acad_sched = 1;
    new_schedule();
    EXPECT_EQ(kind_asked, 0) << "the registration said call and shift schedule";
    EXPECT_EQ(acad_sched, 0);
    EXPECT_EQ(site_id_read, 0);
    // The next new schedule has no site id read: it asks.
    new_schedule();
    EXPECT_EQ(kind_asked, 1);
    new_schedule_kind_dialog = nullptr;
    new_schedule_setup = setup;
    account_cyro = 0;
}

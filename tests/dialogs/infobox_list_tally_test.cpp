// The InfoBox's list of people with their tally bars: the bars are drawn
// from the counts of the page's days as they stand, so the list is drawn
// again when an assignment changes the counts or the page shows other
// days, though it lists the same people in the same order.
#include "dialog_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>

#include "fixture.h"
#include "infobox_fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "panels/infobox.h"

namespace {

// Counts the paint events of the list's face.
struct Paints : QObject {
    int n = 0;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint) n++;
        return false;
    }
};

struct InfoBoxListTally : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        settings.skill_level = 0;
        settings.infobox_pos[0] = settings.infobox_pos[1] = 0;
        sel_list_mode = SEL_ALL_STAFF;
        list_show_tallies = 1;
    }
    void TearDown() override {
        close_infobox_for_test();
        sel_list_mode = 0;
        DialogTest::TearDown();
    }
    static int row_of(const obj_rec *r) {
        count_page_rows();
        for (int i = 1; i <= page_row_count; i++)
            if (cell_obj(0, i) == r) return i;
        return 0;
    }
};

TEST_F(InfoBoxListTally, TheListIsDrawnAgainWhenItsCountsChange) {
    fx::call_month_set c = fx::call_month();
    fx::show(c.calls);
    cursor_col = 3;
    cursor_row = row_of(c.surg_call);
    show_infobox();
    update_infobox(-100, nullptr);
    ASSERT_STREQ(infobox_page, "LISTS_PP");
    win_rec *list = infobox_item(IB_LIST);
    ASSERT_NE(list, nullptr);
    QWidget *face = qobject_cast<QListWidget *>(win_client_widget(list))->viewport();
    Paints paints;
    face->installEventFilter(&paints);
    QCoreApplication::processEvents();
    struct {
        const char *what;
        void (*change)(fx::call_month_set &);
        int new_range; // the bars' scale is taken again
    } changes[] = {
        {"Bo put on two days of another line",
         [](fx::call_month_set &s) {
             for (int d = fx::jan(10); d <= fx::jan(11); d++) {
                 fx::set_day(s.med_call, d, s.bo->id);
                 fx::set_day(s.bo, d, s.med_call->id << 4 | fx::DAY_CODE_LINE);
             }
             assign_change_count++;
         },
         0},
        {"the page moved on to February, where nobody works",
         [](fx::call_month_set &s) { s.calls->jd += 31; }, 1},
    };
    for (auto &k : changes) {
        int entries = list_count(list);
        float scale = sel_stats.scale[0];
        int low = (int)sel_stats.min[0], high = (int)sel_stats.max[0];
        paints.n = 0;
        k.change(c);
        update_infobox(-100, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(list_count(list), entries) << k.what << ": the same people";
        EXPECT_GT(paints.n, 0) << k.what << ": the list kept the bars of the counts before";
        if (k.new_range) {
            EXPECT_TRUE(sel_stats.scale[0] != scale || (int)sel_stats.min[0] != low ||
                        (int)sel_stats.max[0] != high)
                << k.what << ": the bars kept the scale of the days before";
        }
    }
}

} // namespace

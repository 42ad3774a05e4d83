// The template-switch mark beside a person's name in a line's day cell: it
// shows where the day's person is not the one the line's template names,
// with the template's person in its hover text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "platform/dc.h"
#include "record_target.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "tally/templates.h"
#include "views/calendar_rows.h"
#include "views/cell_marks.h"
#include "views/hotspots.h"

namespace {

struct TemplateSwitchMark : ::testing::Test {
    fx::call_set c{};
    dc_rec *dc = nullptr;
    int mon = 0;
    void SetUp() override {
        c = fx::small_call(2025);
        fx::show(c.calls);
        settings.template_opts = {};
        template_shift_days = 0;
        dc = begin_record_target(400, 200);
        mon = day_index(day_number(6, 1, 2025));
        // The template: Ann, Bo, nobody, then Cy on the days from Monday 6 January.
        int who[4] = {c.ann->id, c.bo->id, 0, c.cy->id};
        for (int k = 0; k < 4; k++) fx::set_day(c.med_call, mon + k, who[k]);
        ASSERT_EQ(store_line_template(c.med_call, mon, 4), 1);
        ASSERT_EQ(template_day_index(c.med_call, mon + 2), 0);
    }
    void TearDown() override {
        end_record_target(dc);
        settings.template_opts = {};
        clear_schedule();
    }
    // The mark for person on the day k days after Monday; the hover text it
    // left, "" none.
    std::string mark(const staff_rec *person, int k) {
        size_t before = hotspot_texts().size();
        rect_rec r = {10, 10, 200, 40};
        int x = draw_template_switch_mark(person ? person->id : 0, &r, day_number(6, 1, 2025) + k, c.med_call,
                                          190);
        std::vector<std::string> tips = hotspot_texts();
        if (x == 190) {
            EXPECT_EQ(tips.size(), before) << "no mark, no hover text";
            return "";
        }
        EXPECT_LT(x, 190) << "the mark takes room to the left";
        return tips.size() > before ? tips.back() : "(no tip)";
    }
};

TEST_F(TemplateSwitchMark, MarksTheDaysThatDifferFromTheTemplate) {
    EXPECT_EQ(mark(c.ann, 0), "") << "the template's own person";
    EXPECT_EQ(mark(c.di, 1), "Switch, from Bo Chen");
    EXPECT_EQ(mark(c.di, 2), "Switch, from - unstaffed -") << "a day the template leaves empty";
    settings.template_opts.filled_only = 1;
    EXPECT_EQ(mark(c.di, 2), "") << "flags only where the template names someone";
    EXPECT_EQ(mark(c.di, 1), "Switch, from Bo Chen");
    // A locked day keeps its person whatever the template says.
    c.med_call->day_marks = new_day_array(c.med_call->id);
    c.med_call->day_marks->v[mon + 1] = DM_LOCKED;
    EXPECT_EQ(mark(c.di, 1), "");
    // A line without a template marks nothing.
    EXPECT_EQ(template_day_index(c.med_night, mon), -1);
    rect_rec r = {10, 10, 200, 40};
    EXPECT_EQ(draw_template_switch_mark(c.di->id, &r, day_number(7, 1, 2025), c.med_night, 190), 190);
}

} // namespace

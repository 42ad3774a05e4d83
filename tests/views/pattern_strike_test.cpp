// A line linked to a pattern whose cycle leaves a day unstaffed (slot code
// 17) shows those days struck, as the days the line is not staffed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/patterns.h"
#include "record_target.h"
#include "shell/settings.h"
#include "views/geometry.h"
#include "views/page_layout.h"

namespace {

// The grey diagonals of a painted pass: segments drawn with colour 7's pen
// from lower left to upper right, as the strike of an unstaffed day is.
int grey_diagonals(dc_rec *dc) {
    int n = 0, x = 0, y = 0, grey = 0;
    for (const std::string &l : record_lines(dc, "")) {
        unsigned rgb;
        int a, b;
        if (sscanf(l.c_str(), "select_pen %*d %*d %x", &rgb) == 1) grey = rgb == 0x7f7f7f;
        if (sscanf(l.c_str(), "move_to %d %d", &a, &b) == 2) x = a, y = b;
        if (sscanf(l.c_str(), "line_to %d %d", &a, &b) == 2) {
            if (grey && a > x && b < y) n++;
            x = a, y = b;
        }
    }
    return n;
}

int painted_strikes() {
    dc_rec *dc = paint_page_recorded(1280, 900);
    int n = grey_diagonals(dc);
    end_record_target(dc);
    free_font_cache(1);
    return n;
}

TEST(PatternStrike, UnstaffedPatternDaysAreStruck) {
    settings = settings_defaults;
    fx::call_set c = fx::small_call();
    new_obj(OBJ_PATTERN, "p");
    pattern_rec *p = (pattern_rec *)found_obj;
    p->begin = day_number(1, 1, 2025);
    p->length = 7;
    for (int k = 0; k < 7; k++) p->slots[k] = 1;
    c.med_call->call_type = PATTERN_CALL_BASE + p->id;
    fx::show(c.calls);
    int plain = painted_strikes();

    // Position 2 of the cycle unstaffed: one more strike per shown day there.
    p->slots[2] = 17;
    int days = 0;
    for (int j = cpg->scrlx + 1; j <= cpg->scrlx + vis_cols && j <= page_col_count; j++)
        if (pattern_day_index(p, c2jd(j)) == 2) days++;
    ASSERT_GT(days, 0);
    EXPECT_EQ(painted_strikes() - plain, days);

    // The slot staffed again: the strikes go.
    p->slots[2] = 1;
    EXPECT_EQ(painted_strikes(), plain);
    clear_schedule();
}

} // namespace

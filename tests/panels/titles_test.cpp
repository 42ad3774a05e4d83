// Page titles of the presets: the codes for dates, years and the title
// length beyond which nothing is expanded.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/text.h"
#include "panels/page_title.h"
#include "panels/content_presets.h"
#include "views/geometry.h"

namespace {

// Titles are expanded from the current page's first day and length, cpg->jd and cpg->ndays, so the
// tests set these before they call expand. The last test goes through page_title, which picks the
// preset's own title or else the page's name, and leaves a title past the length limit as it was
// typed. The page and class_view are globals, and the test that changes class_view puts it back.
std::string expand(const char *t) {
    char out[PAGE_TITLE_SIZE];
    expand_title_codes(t, out);
    return out;
}

TEST(PageTitles, DateWithYearTakesTheYearOnce) {
    fx::call_set c = fx::small_call(2025);
    fx::show(c.calls);
    cpg->jd = day_number(3, 2, 2025);
    cpg->ndays = 28;
    char md[DATE_TEXT_SIZE], mdy[DATE_TEXT_SIZE];
    date_md(cpg->jd, md, '/');
    date_mdy(cpg->jd, mdy, '/');
    EXPECT_EQ(expand("Call %1/%y"), std::string("Call ") + md + "/2025") << "without years the year follows";
    unsigned char cv = class_view;
    class_view = 1; // dates shown with their years
    EXPECT_EQ(expand("Call %1/%y"), std::string("Call ") + mdy) << "the '/' and the %y go";
    class_view = cv;
    // 28 days from 3 February end on 2 March, hence 3-2, while the month is the first day's. The
    // unknown code %x and a lone % stay as written.
    EXPECT_EQ(expand("%d1-%d2 %m %x 100%"), "3-2 February %x 100%");
    clear_schedule();
}

TEST(PageTitles, TwoYearsOnlyForLongBlockPagesAcrossTheNewYear) {
    fx::block_set b = fx::small_block(2025);
    fx::show(b.page1);
    struct {
        int first, days;
        const char *year;
    } cases[] = {
        {day_number(1, 11, 2025), 90, "2025-2026"},
        {day_number(2, 11, 2025), 60, "2025"}, // 60 days: one year
        {day_number(1, 7, 2025), 120, "2025"}, // more than 60 days in one year
    };
    // 90 days from 1 November reach 29 January 2026. 60 days from 2 November end on 31 December,
    // and 120 days from 1 July on 28 October.
    for (auto &k : cases) {
        cpg->jd = k.first;
        cpg->ndays = k.days;
        EXPECT_EQ(expand("%y"), k.year) << k.days;
    }
    clear_schedule();
}

TEST(PageTitles, LongTitlesShowUnexpanded) {
    fx::call_set c = fx::small_call(2025);
    fx::show(c.calls);
    std::string t = "%y" + std::string(177, 'x'); // 179 characters
    str_set(t.c_str(), &cpg->titles[0][view_preset * 6 + 0]);
    EXPECT_EQ(std::string(page_title()), t);
    // The limit applies to the text before expansion: these 178 characters grow to 180 and are
    // still expanded.
    std::string short_t = "%y" + std::string(176, 'x'); // 178
    str_set(short_t.c_str(), &cpg->titles[0][view_preset * 6 + 0]);
    EXPECT_EQ(std::string(page_title()), "2025" + std::string(176, 'x'));
    str_free(&cpg->titles[0][0]);
    EXPECT_STREQ(page_title(), cpg->name) << "no title: the page's name";
    view_title();
    ASSERT_STREQ(cpg->name, "Call Schedule, %1 to %2, %y");
    EXPECT_STREQ(page_title(), view_title_text) << "the name's codes filled in";
    clear_schedule();
}

} // namespace

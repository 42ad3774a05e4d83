// The view's title per view, the year pair of block titles and the
// turn-round of "Surname, First" names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "views/geometry.h"
#include "views/titles.h"

namespace {

TEST(ViewTitle, EachViewNamesWhatItShows) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    EXPECT_STREQ(view_title(), "PGY1 Block Schedule, 2025 - 2026");

    page_rec *clin = fx::page(PAGE_CLINIC, "Clinics", b.pgy1->id);
    // The day comes before the month in day_number, while titles print the month first. With ndays
    // at 7 the last day named is jd + 6, so 7/7 gives "7/7 to 7/13".
    clin->jd = day_number(7, 7, 2025);
    clin->ndays = 7;
    clin->col_unit = 0;
    fx::show(clin);
    ASSERT_TRUE(clinic_layer);
    EXPECT_STREQ(view_title(), "PGY1 Clinic Assignments, 7/7 to 7/13, 2025") << "the codes filled in";
    // view_title leaves the same title here with its codes still in place, %1 and %2 for the first
    // and last day and %y for the year, so this is read after the call above.
    EXPECT_STREQ(view_title_codes, "PGY1 Clinic Assignments, %1 to %2, %y");

    fx::call_set c = fx::small_call();
    // 2 March, not 3 February: the week runs from 3/2 to 3/8.
    c.calls->jd = day_number(2, 3, 2025);
    c.calls->ndays = 7;
    fx::show(c.calls);
    EXPECT_STREQ(view_title(), "Call Schedule, 3/2 to 3/8, 2025");
    clear_schedule();
}

// The title is kept as the page's name, with its codes, cut to 99
// characters.
TEST(ViewTitle, ThePageKeepsTheTitleAsItsName) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    // Called for its side effect alone: working out the title also writes it into the name of the
    // page on show.
    view_title();
    EXPECT_STREQ(b.page1->name, "PGY1 Block Schedule, 2025 - 2026");

    page_rec *clin = fx::page(PAGE_CLINIC, "Clinics", b.pgy1->id);
    clin->jd = day_number(7, 7, 2025);
    clin->ndays = 7;
    fx::show(clin);
    view_title();
    EXPECT_STREQ(clin->name, "PGY1 Clinic Assignments, %1 to %2, %y") << "the codes, not the days";
    EXPECT_STREQ(b.page1->name, "PGY1 Block Schedule, 2025 - 2026") << "only the shown page";

    // A person's name of 99 characters makes the title longer than the name holds.
    fx::show(b.page1);
    // The words in front take 21 characters, so the whole would be 120; the cut to 99 leaves 78 of
    // the N's.
    staff_rec *p = fx::person(std::string(99, 'N').c_str(), b.pgy1->id);
    // A person's id here turns the title to that person's preferences while page1 stays the page
    // on show, so page1's name is the one overwritten.
    person_view = p->id;
    std::string want = ("Work Preferences for " + std::string(99, 'N')).substr(0, 99);
    EXPECT_EQ(std::string(view_title()), want);
    EXPECT_EQ(std::string(b.page1->name), want);
    person_view = 0;
    clear_schedule();
}

// The all-staff tally's title: its noun by what the tally page counts, and
// the words of the TALLY page's pay switches.
TEST(ViewTitle, TheTallyTitleSaysWhatItCountsAndWhichDaysPass) {
    fx::call_set c = fx::small_call();
    c.calls->jd = day_number(2, 3, 2025);
    c.calls->ndays = 7;
    fx::show(c.calls);
    // These settings are globals that outlast the test, so they are kept here and put back at the
    // end.
    uint8_t pay = settings.infobox_tally_pay, half = settings.half_days,
            each = settings.tally_each_separately;
    settings.tally_each_separately = 0;
    // half_days changes the noun only when the page tallies hours, as the third and fourth rows
    // show. Regular with extra pay cancel out and add no words, and so do on site with telehealth:
    // all but extra pay set leaves just "regular pay only". The credits switch replaces the words
    // of any others set with it.
    struct {
        int pay, hours, half_days;
        const char *want;
    } cases[] = {
        {0, 0, 0, "Call Tally, 3/2/25 to 3/8/25 (7 days)"},
        {0, 1, 0, "Hour Tally, 3/2/25 to 3/8/25 (7 days)"},
        {0, 1, 1, "Half days worked, 3/2/25 to 3/8/25 (7 days)"},
        {0, 0, 1, "Call Tally, 3/2/25 to 3/8/25 (7 days)"},
        {TALLY_PAY_EXTRA, 0, 0, "Call Tally, 3/2/25 to 3/8/25 (7 days), extra pay only"},
        {TALLY_PAY_REGULAR, 1, 0, "Hour Tally, 3/2/25 to 3/8/25 (7 days), regular pay only"},
        {TALLY_PAY_REGULAR | TALLY_PAY_EXTRA, 0, 0, "Call Tally, 3/2/25 to 3/8/25 (7 days)"},
        {TALLY_PAY_TELEHEALTH, 0, 0, "Call Tally, 3/2/25 to 3/8/25 (7 days), telehealth only"},
        {TALLY_PAY_EXTRA | TALLY_PAY_ON_SITE, 0, 0,
         "Call Tally, 3/2/25 to 3/8/25 (7 days), extra pay & on site only"},
        {TALLY_PAY_ON_SITE | TALLY_PAY_TELEHEALTH | TALLY_PAY_REGULAR, 0, 0,
         "Call Tally, 3/2/25 to 3/8/25 (7 days), regular pay only"},
        {TALLY_PAY_VAC_CREDITS | TALLY_PAY_EXTRA | TALLY_PAY_ON_SITE, 0, 0,
         "Call Tally, 3/2/25 to 3/8/25 (7 days), Vac / PTO Credits Only"},
    };
    for (const auto &k : cases) {
        settings.infobox_tally_pay = (uint8_t)k.pay;
        settings.half_days = (uint8_t)k.half_days;
        c.calls->tallies_hours = (uint8_t)k.hours;
        class_view = 1;
        EXPECT_STREQ(view_title(), k.want) << "pay " << k.pay << " hours " << k.hours;
    }
    // A custom span counts its own days, both ends included.
    settings.infobox_tally_pay = 0;
    c.calls->tallies_hours = 0;
    uint8_t span_mode = settings.tally_span_mode;
    int range[2] = {settings.custom_tally_range[0], settings.custom_tally_range[1]};
    // Mode 2 takes the span from custom_tally_range instead of the page's week, which is still 3/2
    // to 3/8. 1 July to 31 July is 31 - 1 + 1 = 31 days.
    settings.tally_span_mode = 2;
    settings.custom_tally_range[0] = day_number(1, 7, 2025);
    settings.custom_tally_range[1] = day_number(31, 7, 2025);
    EXPECT_STREQ(view_title(), "Call Tally, 7/1/25 to 7/31/25 (31 days)");
    settings.tally_span_mode = span_mode;
    settings.custom_tally_range[0] = range[0];
    settings.custom_tally_range[1] = range[1];
    // A short buffer is cut, never overrun.
    char out[12];
    // Twelve bytes hold 11 characters and the terminator, just the length of ", extra pay"; the
    // rest of the text is dropped.
    tally_filter_text(TALLY_PAY_EXTRA | TALLY_PAY_TELEHEALTH, out, sizeof out);
    EXPECT_STREQ(out, ", extra pay");
    // The checks above are EXPECTs, which carry on after a mismatch, so the globals are put back
    // even when a title is wrong.
    class_view = 0;
    settings.infobox_tally_pay = pay;
    settings.half_days = half;
    settings.tally_each_separately = each;
    clear_schedule();
}

TEST(ViewTitle, ABlockTitlesYearPairFollowsTheSchedule) {
    fx::block_set b = fx::small_block(2021);
    fx::show(b.page1);
    // Only a pair of consecutive years joined by a hyphen is moved to the schedule's year, keeping
    // its spacing. 2019-2021 is two years apart and 20192020 has no hyphen, so both stay; a lone
    // number in front, as in "3 Blocks", does not stop the search.
    struct {
        const char *title, *want;
        int renamed;
    } cases[] = {
        {"PGY1 Block Schedule, 2019-2020", "PGY1 Block Schedule, 2021-2022", 1},
        {"3 Blocks, 2019 - 2020", "3 Blocks, 2021 - 2022", 1},
        {"2 weeks 2019-2020 end", "2 weeks 2021-2022 end", 1},
        {"Years 2019-2021", "Years 2019-2021", 0},
        {"20192020", "20192020", 0},
        {"No years", "No years", 0},
    };
    for (const auto &c : cases) {
        // The title is rewritten in place, so each case works on a copy.
        char t[80];
        snprintf(t, sizeof t, "%s", c.title);
        EXPECT_EQ(title_year_rename(t), c.renamed) << c.title;
        EXPECT_STREQ(t, c.want) << c.title;
    }
    clear_schedule();
}

TEST(ViewTitle, NamesTurnRoundAtTheComma) {
    // With nothing before the comma the name stays as it is; with nothing after it the surname
    // stands alone, without comma or blank.
    struct {
        const char *name, *want;
    } cases[] = {
        {"Lee, Ann B.", "Ann B. Lee"},
        {"Lee,Ann", "Ann Lee"},
        {"Ann Lee", "Ann Lee"},
        {", Ann", ", Ann"},
        {"Lee, ", "Lee"},
    };
    for (const auto &c : cases) {
        obj_rec r{};
        snprintf(r.name, sizeof r.name, "%s", c.name);
        char out[120];
        int n = name_first_last(&r, out, sizeof out);
        EXPECT_STREQ(out, c.want) << c.name;
        EXPECT_EQ(n, (int)strlen(c.want)) << c.name;
    }
    // Starts as "x" so that the empty result shows the null record still had a terminator written.
    char out[8] = "x";
    EXPECT_EQ(name_first_last(nullptr, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    obj_rec r{};
    snprintf(r.name, sizeof r.name, "Longname, Firstname");
    // The result is the length written, 8 bytes less the terminator, not the 18 characters of the
    // full name.
    EXPECT_EQ(name_first_last(&r, out, sizeof out), 7) << "cut to the buffer";
}

} // namespace

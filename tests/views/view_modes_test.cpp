// The views a user switches to through the View and Reports menus, run as
// the menus run them (do_command): the statistics (all-staff tally) table,
// the all-staff option, the by-service table, the days-down table, the
// clinic staffing report and the site coverage view. Each is read back as
// "Copy page as text" gives it, carries its title on the screen (with the
// option) and on paper, and leaving it gives the page back as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "support/files.h"
#include "model/calendar.h"
#include "model/pages.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "model/undo.h"
#include "schedfile/new_year.h"
#include "schedfile/other_year.h"
#include "platform/msgbox.h"
#include "record_target.h"
#include "schedfile/title.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "tally/tally_ranges.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/geometry.h"
#include "views/page_heading.h"
#include "views/page_layout.h"
#include "views/titles.h"

namespace {

struct ViewModes : ::testing::Test {
    std::string dir;
    dc_rec *dc = nullptr;
    void SetUp() override {
        dir = fx::use_temp_folder("vmodes");
        settings.staffing_report = 0;
        settings.all_staff_view = 0;
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        if (dc) end_record_target(dc);
        printing = 0;
        settings.show_page_title = 0;
        settings.staffing_report = 0;
        settings.all_staff_view = 0;
        site_coverage_view = 0;
        msgbox_test_mode(0);
        clear_schedule();
    }
    // The page as "Copy page as text" writes it.
    std::string page_text() {
        if (copy_page_text_recorded() != 1) return "";
        return read_file(tmp_fn);
    }
    // The texts a paint of the current page wrote, run together.
    std::string painted(int on_paper) {
        if (dc) end_record_target(dc);
        printing = (uint8_t)on_paper;
        dc = paint_page_recorded(1200, 700);
        printing = 0;
        std::string all;
        for (const std::string &t : record_lines(dc, "text_out")) {
            size_t q = t.find('"');
            if (q != std::string::npos) all += t.substr(q + 1, t.size() - q - 2) + "|";
        }
        return all;
    }
    // The x at which a text that holds head was written, -99999 none.
    int written_x(const std::string &head) {
        for (const std::string &t : record_lines(dc, "text_out")) {
            int x, y;
            char q[200] = "";
            if (sscanf(t.c_str(), "text_out %d %d \"%199[^\"]", &x, &y, q) == 3 &&
                std::string(q).find(head) != std::string::npos)
                return x;
        }
        return -99999;
    }
    // The title on paper always, on the screen with the option only, and
    // inside the window.
    void expect_title(const std::string &title) {
        settings.show_page_title = 0;
        EXPECT_EQ(painted(0).find(title), std::string::npos) << "no title on screen without the option";
        settings.show_page_title = 1;
        EXPECT_NE(painted(0).find(title), std::string::npos) << title << " on screen";
        int x = written_x(title.substr(0, 4));
        EXPECT_GE(x, 0) << title << " starts inside the window";
        EXPECT_LT(x, 600) << title << " starts left of the middle";
        settings.show_page_title = 0;
        EXPECT_NE(painted(1).find(title), std::string::npos) << title << " on paper";
    }
};

// A month of call: the statistics view lists every person with the tally
// columns; leaving it gives the call page back.
TEST_F(ViewModes, StatisticsListEveryPersonWithTheTallyColumnsAndGoBack) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    goto_page(m.calls, 1);
    std::string before = page_text();
    ASSERT_NE(before.find("Med call"), std::string::npos) << before;

    do_command(CMD_STATISTICS, 0);
    ASSERT_TRUE(class_view) << "Ctrl+T shows the statistics view";
    std::string t = page_text();
    for (const char *name : {"Ann Lee", "Bo Chen", "Cy Diaz", "Di Eng"})
        EXPECT_NE(t.find(std::string("\n") + name), std::string::npos) << name << "\n" << t;
    for (const char *col : {"Sun", "Mon", "Sat", "Total", "Wkdy", "Wknd"})
        EXPECT_NE(t.find(col), std::string::npos) << col << "\n" << t;
    EXPECT_NE(t.find("Call Tally"), std::string::npos) << t;
    expect_title("Call Tally");

    do_command(CMD_STATISTICS, 0);
    EXPECT_FALSE(class_view);
    do_command(CMD_CALL_PAGE, 0);
    EXPECT_EQ(cpg, m.calls);
    EXPECT_EQ(page_text(), before) << "the call page as it was";
}

// A call schedule without a staff page makes one for its statistics.
TEST_F(ViewModes, ACallScheduleWithoutAStaffPageGetsOneForItsStatistics) {
    fx::call_set c = fx::small_call();
    goto_page(c.calls, 1);
    ASSERT_EQ(find_page_by_type(PAGE_BLOCK), nullptr);
    do_command(CMD_STATISTICS, 0);
    EXPECT_TRUE(class_view);
    EXPECT_NE(find_page_by_type(PAGE_BLOCK), nullptr);
    std::string t = page_text();
    EXPECT_NE(t.find("\nAnn Lee"), std::string::npos) << t;
    EXPECT_EQ(msgbox_shown_count(), 0);
}

// A call schedule's statistics stand on a staff page that no menu reaches:
// leaving them, by the same command or by a format, shows the call page
// again in the format asked for, not that staff page.
TEST_F(ViewModes, LeavingACallSchedulesStatisticsShowsTheCallPage) {
    struct {
        const char *name;
        unsigned command;
        int calendar;
    } cases[] = {
        {"Call statistics again", CMD_STATISTICS, 0},
        {"Table format", CMD_TABLE, 0},
        {"Calendar format", CMD_CALENDAR, 1},
    };
    for (const auto &k : cases) {
        fx::call_set c = fx::small_call();
        goto_page(c.calls, 1);
        do_command(CMD_STATISTICS, 0);
        ASSERT_TRUE(class_view) << k.name;
        do_command(k.command, 0);
        EXPECT_FALSE(class_view) << k.name;
        EXPECT_EQ(cpg, c.calls) << k.name;
        EXPECT_EQ(calendar_view, k.calendar) << k.name;
        EXPECT_NE(std::string(view_title()).find("Call Schedule"), std::string::npos) << k.name;
        clear_schedule();
    }
}

// The full-year statistics name the year they counted, not the week the
// call page shows; the call page keeps its week.
TEST_F(ViewModes, FullYearStatisticsNameTheDaysTheyCounted) {
    fx::call_month_set m = fx::call_month();
    m.calls->jd = day_number(2, 3, 2025);
    m.calls->ndays = 7;
    goto_page(m.calls, 1);
    uint8_t span = settings.tally_span_mode, each = settings.tally_each_separately;
    settings.tally_each_separately = 0;
    settings.tally_span_mode = 1;
    use_tally_span_settings();
    do_command(CMD_STATISTICS, 0);
    ASSERT_TRUE(class_view);
    EXPECT_STREQ(view_title(), "Full year Call Tally, 1/1/25 to 12/31/25 (365 days)");
    EXPECT_EQ(m.calls->jd, day_number(2, 3, 2025)) << "the call page keeps its week";
    do_command(CMD_STATISTICS, 0);
    settings.tally_span_mode = span;
    settings.tally_each_separately = each;
    use_tally_span_settings();
}

// A block schedule without a call page says so and changes nothing.
TEST_F(ViewModes, NoCallPageToTallySaysSo) {
    fx::block_set b = fx::small_block();
    goto_page(b.page1, 1);
    do_command(CMD_STATISTICS, 0);
    EXPECT_FALSE(class_view);
    EXPECT_EQ(cpg, b.page1);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "There's no call schedule to tally.");
}

// The call page's title names its period on the screen and on paper.
TEST_F(ViewModes, ACallPagesTitleNamesItsPeriod) {
    fx::call_set c = fx::small_call(2027);
    c.calls->jd = day_number(1, 1, 2027);
    c.calls->ndays = 31;
    goto_page(c.calls, 1);
    expect_title("Call Schedule, 1/1 to 1/31, 2027");
}

// By service: services are the rows, the people on them fill the columns;
// asked again, the block page comes back.
TEST_F(ViewModes, ByServiceListsTheServicesWithTheirPeople) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    fx::put_block(b.ann, 1, b.icu->id);
    fx::put_block(b.bo, 1, b.wards->id);
    goto_page(b.page1, 1);
    std::string before = page_text();
    do_command(CMD_BY_SERVICE, 0);
    ASSERT_TRUE(transposed_view);
    std::string t = page_text();
    EXPECT_NE(t.find("\nICU\tAnn Lee"), std::string::npos) << t;
    EXPECT_NE(t.find("\nWards\tBo Chen"), std::string::npos) << t;
    EXPECT_NE(t.find("Service Staffing Report"), std::string::npos) << t;
    expect_title("Service Staffing Report");
    do_command(CMD_BY_SERVICE, 0);
    EXPECT_FALSE(transposed_view);
    EXPECT_EQ(page_text(), before);
    // Alt+R is the same report.
    do_command(CMD_SERVICE_REPORT, 0);
    EXPECT_TRUE(transposed_view);
    do_command(CMD_SERVICE_REPORT, 0);
    EXPECT_FALSE(transposed_view);
}

// The clinic staffing report: the clinics are the rows, each day the
// people of their half-days; Alt+C again gives the clinic layer back.
TEST_F(ViewModes, ClinicReportListsTheClinicsWithTheirPeople) {
    fx::block_set b = fx::small_block();
    service_rec *ca = fx::clinic("Clinic A", "CA");
    fx::clinic("Clinic B", "CB");
    int jd = day_number(7, 7, 2025);
    page_rec *clin = fx::clinic_week(b.pgy1->id, jd);
    goto_page(b.page1, 1);
    b.ann->clinic_am = new_day_array(b.ann->id);
    b.bo->clinic_am = new_day_array(b.bo->id);
    b.ann->clinic_am->v[day_index(jd)] = (int16_t)ca->id;
    b.bo->clinic_am->v[day_index(jd)] = (int16_t)ca->id;
    do_command(CMD_CLINIC_REPORT, 0);
    ASSERT_EQ(cpg, clin);
    ASSERT_TRUE(transposed_view);
    std::string t = page_text();
    EXPECT_NE(t.find("\nClinic A\tAnn Lee"), std::string::npos) << t;
    EXPECT_NE(t.find("\n\tBo Chen"), std::string::npos) << "the second person on the next row\n" << t;
    EXPECT_NE(t.find("\nClinic B"), std::string::npos) << "a clinic nobody works keeps its row\n" << t;
    expect_title("Clinic Staffing Report");
    do_command(CMD_CLINIC_REPORT, 0);
    EXPECT_FALSE(transposed_view);
    EXPECT_TRUE(clinic_layer);
}

// The days-down table swaps days and lines, and back.
TEST_F(ViewModes, TransposeSwapsDaysAndLines) {
    fx::call_set c = fx::small_call();
    c.calls->ndays = 7;
    goto_page(c.calls, 1);
    std::string before = page_text();
    do_command(CMD_TRANSPOSE, 0);
    ASSERT_TRUE(swapped_axes);
    std::string t = page_text();
    EXPECT_NE(t.find("Med call"), std::string::npos) << t;
    do_command(CMD_TRANSPOSE, 0);
    EXPECT_FALSE(swapped_axes);
    EXPECT_EQ(page_text(), before);
}

// The all-staff option shows every staff type on one block page.
TEST_F(ViewModes, AllStaffShowsEveryType) {
    fx::block_set b = fx::small_block();
    goto_page(b.page1, 1);
    EXPECT_EQ(page_text().find("Cy Diaz"), std::string::npos);
    do_command(CMD_ALL_STAFF, 0);
    ASSERT_TRUE(settings.all_staff_view);
    std::string t = page_text();
    EXPECT_NE(t.find("Ann Lee"), std::string::npos) << t;
    EXPECT_NE(t.find("Cy Diaz"), std::string::npos) << t;
    do_command(CMD_ALL_STAFF, 0);
    EXPECT_EQ(page_text().find("Cy Diaz"), std::string::npos);
}

// The site coverage view: the sites are the rows, each day the people of
// its services' lines; its title; leaving it gives the lines back.
TEST_F(ViewModes, SiteCoverageListsWhoWorksAtEachSite) {
    fx::call_set c = fx::small_call();
    c.calls->ndays = 7;
    new_obj(OBJ_SITE, "North");
    site_rec *north = (site_rec *)found_obj;
    new_obj(OBJ_SITE, "South");
    c.med->site = (int16_t)north->id;
    fx::set_day(c.med_call, day_index(c.calls->jd), c.ann->id);
    goto_page(c.calls, 1);
    std::string before = page_text();
    do_command(CMD_SITE_VIEW, 0);
    ASSERT_TRUE(site_coverage_view);
    EXPECT_EQ(cpg->view_mode, VIEW_CALENDAR) << "without Alt, the calendar form";
    // The table form, as Alt asks for it.
    set_view_mode(VIEW_TABLE);
    ASSERT_TRUE(site_coverage_view);
    goto_page(cpg, 1);
    std::string t = page_text();
    EXPECT_NE(t.find("Site Coverage"), std::string::npos) << t;
    EXPECT_NE(t.find("\nNorth\tAL"), std::string::npos) << t;
    EXPECT_NE(t.find("\nSouth"), std::string::npos) << t;
    expect_title("Site Coverage");
    do_command(CMD_TABLE, 0);
    EXPECT_FALSE(site_coverage_view) << "the table format leaves it";
    EXPECT_EQ(page_text(), before);
}

// The GME page and the caption.
TEST_F(ViewModes, TitlesOfTheOtherViews) {
    fx::block_set b = fx::small_block();
    page_rec *gme = fx::page(PAGE_GME, "GME Page");
    goto_page(gme, 1);
    EXPECT_STREQ(view_title(), "GME Page");
    goto_page(b.page1, 1);
    EXPECT_STREQ(view_title(), "PGY1 Block Schedule, 2025 - 2026");
}

// By service in calendar format: each day box lists the services, and a
// service's rows the people on it that day, as the table does by block.
TEST_F(ViewModes, ByServiceCalendarNamesThePeopleOfEachDay) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    fx::put_block(b.ann, 1, b.icu->id);
    fx::put_block(b.bo, 1, b.icu->id);
    fx::put_block(b.bo, 2, b.wards->id);
    goto_page(b.page1, 1);
    do_command(CMD_CALENDAR, 0);
    do_command(CMD_BY_SERVICE, 0);
    ASSERT_TRUE(transposed_view && calendar_view);
    auto count = [](const std::string &all, const std::string &what) {
        int n = 0;
        for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + 1)) n++;
        return n;
    };
    std::string t = painted(0);
    EXPECT_GE(count(t, "|ICU|"), 2) << "a row for each person on it\n" << t;
    // The first block's four weeks in view: both on ICU every day.
    EXPECT_GE(count(t, "|Ann Lee|"), 28) << t;
    EXPECT_GE(count(t, "|Bo Chen|"), 28) << t;
    do_command(CMD_BY_SERVICE, 0);
    EXPECT_FALSE(transposed_view);
}

// Starting the next year shows the moved page at once: its tallies are
// counted again and the window is drawn anew, not left on the old year's
// block dates until another view is asked for.
TEST_F(ViewModes, NextYearShowsTheMovedPage) {
    fx::block_set b = fx::small_block(2025);
    fx::show(b.page1);
    b.page1->block_starts[1] = (int16_t)b.page1->jd;
    fx::put_block(b.ann, 1, b.icu->id);
    goto_page(b.page1, 1);
    static int redraws;
    redraws = 0;
    void (*drawer)() = change_hooks.full_redraw;
    change_hooks.full_redraw = [] { redraws++; };
    new_year_dialog_hook = [](const char *, const char *) -> intptr_t { return 7; };
    change_count = 0;
    msgbox_push_answer(ID_NO); // the untitled schedule's save question
    msgbox_push_answer(ID_YES);
    int counted = assign_change_count;
    do_command(CMD_CONVERT, 0);
    change_hooks.full_redraw = drawer;
    new_year_dialog_hook = nullptr;
    clear_year_files(1);
    ASSERT_EQ(sched_year, 2026);
    EXPECT_GT(redraws, 0);
    EXPECT_GT(assign_change_count, counted) << "the page's cells are worked out again";
    EXPECT_STREQ(view_title(), "PGY1 Block Schedule, 2026 - 2027");
}

} // namespace

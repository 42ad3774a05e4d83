// The table format's export as the oracle of what each page shows: every
// cell goes to export_cell as tab text while nothing is drawn. A block
// page's rotations and split pair, a call page's names, a clinic layer's
// half-days, and the long call page that paints only the rows it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/abbr.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "record_target.h"
#include "shell/settings.h"
#include "views/view_layout.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/text_layout.h"

namespace {

// The page's export text (tab text, or 2 the HTML pass), one entry per line.
std::vector<std::string> export_lines(int mode = 1) {
    dc_rec *dc = begin_record_target(1280, 900);
    page_area = {0, 0, 1279, 899};
    export_reset();
    export_mode = (uint8_t)mode;
    // A layout pass paints nothing; with the export on its cells go out.
    uint8_t on = repaint_on;
    repaint_on = 245;
    layout_paint_page();
    repaint_on = on;
    export_mode = 0;
    end_record_target(dc);
    free_font_cache(1); // the pass's fonts go with it
    std::vector<std::string> lines;
    std::string all = export_text(), cur;
    for (char ch : all) {
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    lines.push_back(cur);
    return lines;
}

std::string dump(const std::vector<std::string> &lines) {
    std::string s;
    for (const std::string &l : lines) s += "[" + l + "]\n";
    return s;
}

TEST(TableExport, BlockPageRotationsAndASplitPair) {
    fx::block_set b = fx::small_block();
    page_rec *p = b.page1;
    int july = day_number(1, 7, 2025);
    p->col_unit = 4;
    p->block_count = 2;
    p->block_starts[1] = (int16_t)july;
    p->block_starts[2] = (int16_t)(july + 28);
    p->block_starts[3] = (int16_t)(july + 56);
    p->jd = july;
    p->ndays = 56;
    b.ann->block_svc[1] = (int16_t)b.icu->id;
    b.ann->block_svc[2] = (int16_t)b.wards->id;
    b.bo->block_svc[1] = (int16_t)b.icu->id;
    b.bo->block_svc2[1] = (int16_t)b.wards->id;
    b.bo->block_split[1] = 2;
    fx::show(p);
    std::vector<std::string> lines = export_lines();
    ASSERT_GE(lines.size(), 3u) << dump(lines);
    EXPECT_EQ(lines[1], "Ann Lee\tICU\tWards") << dump(lines);
    EXPECT_EQ(lines[2], "Bo Chen\tICU | Wards") << "a split pair is one text\n" << dump(lines);
    EXPECT_NE(lines[0].find("\t"), std::string::npos) << "block headings";
    clear_schedule();
}

} // namespace

namespace {

TEST(TableExport, CallPageNamesOnLines) {
    fx::call_set c = fx::small_call();
    c.calls->jd = sched_first_jd;
    c.calls->ndays = 7;
    fx::set_day(c.med_night, 2, c.bo->id);
    fx::show(c.calls);
    std::vector<std::string> lines = export_lines();
    ASSERT_EQ(lines.size(), 4u) << dump(lines);
    EXPECT_EQ(lines[1], "Med call\tAL") << "the person's abbreviation on the line's day";
    EXPECT_EQ(lines[2], "Med night\t\tBC");
    EXPECT_EQ(lines[3], "Surg call");
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\t'), 7) << "a heading per day";
    clear_schedule();
}

TEST(TableExport, ALongCallPagePaintsOnlyTheRowsItShows) {
    fx::call_set c = fx::small_call();
    c.calls->jd = sched_first_jd;
    c.calls->ndays = 7;
    // Two services of 75 lines each (a service lists at most 120).
    for (int s = 0; s < 2; s++) {
        service_rec *many = fx::service(s ? "More" : "Many");
        many->call_type = c.med->call_type;
        for (int i = 1; i <= 75; i++) {
            char name[16];
            snprintf(name, sizeof name, "L%03d", 75 * s + i);
            fx::line(name, many);
        }
    }
    fx::show(c.calls);
    count_page_rows();
    ASSERT_GT(page_row_count, 150);
    c.calls->scrly = 119;
    dc_rec *dc = paint_page_recorded(1280, 900);
    std::vector<std::string> texts = record_lines(dc, "text_out");
    end_record_target(dc);
    free_font_cache(1);
    auto shown = [&](const char *name) {
        for (const std::string &t : texts)
            if (t.find(std::string("\"") + name + "\"") != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(shown("L001")) << "rows above the first shown one are not painted";
    EXPECT_FALSE(shown("L100"));
    // Row 120 of the page: the three lines of small_call come first.
    EXPECT_TRUE(shown("L117"));
    EXPECT_FALSE(shown("L116"));
    clear_schedule();
}

} // namespace

namespace {

TEST(TableExport, ClinicLayerJoinsHalfDays) {
    fx::block_set b = fx::small_block();
    int july = day_number(7, 7, 2025);
    page_rec *p = fx::clinic_week(b.pgy1->id, july);
    service_rec *peds = fx::clinic("Peds", "PED"), *derm = fx::clinic("Derm", "DRM");
    b.ann->clinic_am = new_day_array(b.ann->id);
    b.ann->clinic_pm = new_day_array(b.ann->id);
    b.ann->clinic_am->v[day_index(july)] = (int16_t)peds->id;
    b.ann->clinic_pm->v[day_index(july)] = (int16_t)derm->id;
    b.bo->clinic_pm = new_day_array(b.bo->id);
    b.bo->clinic_pm->v[day_index(july + 1)] = (int16_t)derm->id;
    fx::show(p);
    ASSERT_TRUE(clinic_layer);
    std::vector<std::string> lines = export_lines();
    ASSERT_GE(lines.size(), 3u) << dump(lines);
    EXPECT_EQ(lines[1], "Ann Lee\tPED\rDRM") << dump(lines);
    EXPECT_EQ(lines[2], "Bo Chen\t\tDRM") << dump(lines);
    clear_schedule();
}

} // namespace

namespace {

// The clinic layer shows a half-day only where the cancellation rules leave
// it standing: Ann was on call the night before, so with "Post call" her
// PM clinic is not held (and on paper not written) unless it is kept.
TEST(TableExport, ClinicLayerLeavesOutCancelledHalfDays) {
    sch_header_rec saved = sch_hdr;
    fx::block_set b = fx::small_block();
    int july = day_number(7, 7, 2025);
    page_rec *p = fx::clinic_week(b.pgy1->id, july);
    service_rec *peds = fx::clinic("Peds", "PED"), *derm = fx::clinic("Derm", "DRM");
    service_rec *night = fx::service("Night call");
    night->call_type = 1;
    fx::set_day(night, day_index(july - 1), b.ann->id);
    b.ann->clinic_am = new_day_array(b.ann->id);
    b.ann->clinic_pm = new_day_array(b.ann->id);
    struct Case {
        const char *name;
        int post_call_pm, pm_flags;
        const char *expect;
        const char *why; // the hover of the PM's reason mark on screen, null none
    } cases[] = {
        {"no clinic option", 0, 0, "Ann Lee\tPED\rDRM", nullptr},
        {"post call", 1, 0, "Ann Lee\tPED", "Canceled via rule in File / Pref's / Clinic scheduling."},
        {"post call, PM kept", 1, 0x2000, "Ann Lee\tPED\rDRM", nullptr},
        {"PM cancelled by hand", 0, 0x1000, "Ann Lee\tPED", "Clinic was deleted manually."},
    };
    for (const Case &c : cases) {
        memset(settings.cancel_post_call, 0, sizeof settings.cancel_post_call);
        memset(settings.cancel_on_call, 0, sizeof settings.cancel_on_call);
        sch_hdr.tcc[0] = 0;
        settings.cancel_post_call[1] = c.post_call_pm;
        b.ann->clinic_am->v[day_index(july)] = (int16_t)peds->id;
        b.ann->clinic_pm->v[day_index(july)] = (int16_t)(derm->id | c.pm_flags);
        fx::show(p);
        ASSERT_TRUE(clinic_layer);
        std::vector<std::string> lines = export_lines();
        ASSERT_GE(lines.size(), 2u) << c.name << dump(lines);
        EXPECT_EQ(lines[1], c.expect) << c.name << dump(lines);
        remove_hotspots(nullptr, nullptr);
        dc_rec *dc = paint_page_recorded(1280, 900);
        end_record_target(dc);
        std::vector<std::string> hov = hotspot_texts();
        for (const char *reason :
             {"Canceled via rule in File / Pref's / Clinic scheduling.", "Clinic was deleted manually."}) {
            bool shown = std::find(hov.begin(), hov.end(), reason) != hov.end();
            EXPECT_EQ(shown, c.why && !strcmp(c.why, reason)) << c.name << ": " << reason;
        }
    }
    sch_hdr = saved;
    clear_schedule();
}

TEST(TableExport, DayColumnsLeaveOutDaysTheServiceDoesNotRun) {
    fx::block_set b = fx::small_block();
    page_rec *p = b.page1;
    int monday = day_number(7, 7, 2025);
    p->col_unit = 0; // one day a column
    p->jd = monday;
    p->ndays = 7;
    b.icu->weekdays = 0x3E; // Monday to Friday
    for (int d = 0; d < 7; d++) fx::set_day(b.ann, day_index(monday + d), b.icu->id);
    fx::show(p);
    std::vector<std::string> lines = export_lines();
    ASSERT_GE(lines.size(), 2u) << dump(lines);
    EXPECT_EQ(lines[1], "Ann Lee\tICU\tICU\tICU\tICU\tICU\t\t") << dump(lines);
    clear_schedule();
}

} // namespace

namespace {

TEST(TablePaint, ALockedDayOfARowIsFaded) {
    fx::call_set c = fx::small_call();
    c.calls->jd = sched_first_jd;
    c.calls->ndays = 7;
    fx::set_day(c.med_call, 2, c.bo->id);
    c.med_call->xpay = new_day_array(c.med_call->id);
    c.med_call->xpay->v[2] = 0x04; // day 2 locked
    fx::show(c.calls);
    dc_rec *dc = paint_page_recorded(1280, 900);
    // The text colour set before each name.
    std::string color_al, color_bc, last;
    for (const std::string &l : record_lines(dc, "")) {
        if (l.rfind("text_color", 0) == 0) last = l;
        if (l.find("\"AL\"") != std::string::npos) color_al = last;
        if (l.find("\"BC\"") != std::string::npos) color_bc = last;
    }
    end_record_target(dc);
    free_font_cache(1);
    EXPECT_EQ(color_al, "text_color 000000");
    EXPECT_NE(color_bc, "text_color 000000") << "faded toward white";
    EXPECT_FALSE(color_bc.empty());
    clear_schedule();
}

} // namespace

namespace {

TEST(TableExport, TheClinicColumnFollowsTheBlocks) {
    fx::block_set b = fx::small_block();
    page_rec *p = b.page1;
    int monday = day_number(7, 7, 2025);
    p->col_unit = 1; // week columns
    p->jd = monday;
    p->ndays = 28;
    settings.clinic_days_right = 1;
    settings.clinic_days_names = 0;
    service_rec *peds = fx::clinic("Peds");
    b.ann->clinic_am = new_day_array(b.ann->id);
    for (int w = 0; w < 4; w++) b.ann->clinic_am->v[day_index(monday + 7 * w)] = (int16_t)peds->id;
    fx::set_day(b.ann, day_index(monday), b.icu->id);
    fx::show(p);
    std::vector<std::string> lines = export_lines();
    settings.clinic_days_right = 0;
    ASSERT_GE(lines.size(), 2u) << dump(lines);
    EXPECT_EQ(lines[1], "Ann Lee\tICU\t\t\t\tMo^{ am}") << dump(lines);
    clear_schedule();
}

} // namespace

namespace {

// A "Count::" line shows its day values as numbers, never as the person
// whose id the number happens to be.
TEST(TableExport, ACountRowShowsNumbers) {
    fx::call_set c = fx::small_call();
    c.calls->jd = sched_first_jd;
    c.calls->ndays = 3;
    snprintf(c.surg_call->name, sizeof c.surg_call->name, "Count::Surg");
    fx::set_day(c.surg_call, 1, (int16_t)c.ann->id);
    fx::set_day(c.surg_call, 3, 2);
    fx::show(c.calls);
    std::vector<std::string> lines = export_lines();
    ASSERT_EQ(lines.size(), 4u) << dump(lines);
    char want[64];
    snprintf(want, sizeof want, "Count::Surg\t%d\t\t2", c.ann->id);
    EXPECT_EQ(lines[3], want) << dump(lines);
    clear_schedule();
}

} // namespace

namespace {

// A days-down call page: a row per day, the lines across; the export goes
// a row at a time and leaves the page's counts and scroll as they were.
TEST(TableExport, ADaysDownPageExportsARowAtATime) {
    fx::call_set c = fx::small_call();
    c.calls->jd = sched_first_jd;
    c.calls->ndays = 3;
    c.calls->xpos = 1;
    fx::set_day(c.med_night, 2, c.bo->id);
    fx::show(c.calls);
    ASSERT_TRUE(swapped_axes);
    export_lines(); // lays the page out: the lines across, the days down
    int cols = page_col_count, rows = page_row_count, sx = c.calls->scrlx, sy = c.calls->scrly;
    EXPECT_EQ(cols, 3) << "a column per line";
    EXPECT_EQ(rows, 3) << "a row per day";
    std::vector<std::string> lines = export_lines();
    ASSERT_EQ(lines.size(), 4u) << dump(lines);
    EXPECT_EQ(lines[0], "\tMed call\tMed night\tSurg call") << dump(lines);
    EXPECT_EQ(lines[1].rfind("\tAL"), lines[1].find('\t')) << "day 1: Ann on Med call\n" << dump(lines);
    EXPECT_NE(lines[2].find("\t\tBC"), std::string::npos) << "day 2: Bo on Med night\n" << dump(lines);
    EXPECT_EQ(page_col_count, cols);
    EXPECT_EQ(page_row_count, rows);
    EXPECT_EQ(c.calls->scrlx, sx);
    EXPECT_EQ(c.calls->scrly, sy);
    clear_schedule();
}

} // namespace

namespace {

// Row headings carry more than the name where the options ask: a line's
// times beside its name, a person's full name beside the abbreviation in
// the HTML export of a block table.
TEST(TableExport, RowHeadingsCarryTimesAndFullNames) {
    fx::call_set c = fx::small_call();
    c.calls->jd = sched_first_jd;
    c.calls->ndays = 2;
    c.med_call->shift_start = 28; // 7 am to 5 pm
    c.med_call->shift_end = 68;
    settings.shift_times_shown = 1;
    fx::show(c.calls);
    std::vector<std::string> lines = export_lines();
    settings.shift_times_shown = 0;
    ASSERT_GE(lines.size(), 2u) << dump(lines);
    EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "Med call 7a-5p") << dump(lines);

    fx::block_set b = fx::small_block();
    set_abbr(b.ann, "AL");
    settings.abbrev_with_name = 1;
    fx::show(b.page1);
    lines = export_lines(2);
    settings.abbrev_with_name = 0;
    std::string all = dump(lines);
    // The HTML form writes the name's spaces as "&nbsp;"; the tags stay.
    EXPECT_NE(all.find("Ann&nbsp;Lee&nbsp;<b><i>"), std::string::npos) << all;
    clear_schedule();
}

} // namespace

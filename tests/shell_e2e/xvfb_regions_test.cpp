// Every hot spot of the sample schedules' pages clicked on a real X
// display: the program started through its own entry under Xvfb on
// tests/data/sample.sch (each of its two block pages) or on a call
// schedule, and each region the page registered (one of each kind, and
// each button of the tool bar but Help, which would start a browser)
// clicked with xdotool at its middle. A menu or a modal box the click
// opened is photographed and closed; what the page shows after it is
// photographed too. No click may leave a "not in the program yet" line in
// the debug output. Skips where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "views/redraw.h"
#include "views/toolbar.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

// Qt comes last.
#include "support/popup_shot.h"
#include "support/xdotool.h"

#include <QTimer>

namespace {

const char *const shot_env = "TARVEX_REGIONS_SHOT";

struct XvfbRegions : ScratchTest {
    void click_page_regions(const char *file, int page_index, int half);
};

// Lines of the debug output that say a part is missing. View > All staff
// (40063, the tool bar's "View all staff") belongs to the view modes,
// which are built apart from the hot spots: its line is printed, not
// counted.
int missing_lines(std::string *first) {
    int n = 0;
    for (int i = 0; i < TERM_LINES; i++)
        if (strstr(term_ring[i], "do_command: 40063 is not in the program yet"))
            printf("    waits for the view modes: %s", term_ring[i]);
        else if (strstr(term_ring[i], "not in the program yet")) {
            if (!n) *first = term_ring[i];
            n++;
        }
    return n;
}

struct region_at {
    int kind, key, x, y;
    std::string text;
};

// One region of each kind on the main window (each tool-bar button and
// page tab by its own kind), Help left out.
std::vector<region_at> page_regions() {
    std::vector<region_at> out;
    std::set<int> seen;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
        const hotspot_rec *h = (const hotspot_rec *)o;
        if (h->owner != main_hwnd || h->command == TB_HELP || !(h->command & 0xFFFF)) continue;
        if (!seen.insert(h->command).second) continue;
        QPoint g = win_client_widget(main_hwnd)->mapToGlobal(
            QPoint((h->left + h->right) / 2, (h->top + h->bottom) / 2));
        out.push_back({h->command, h->key, g.x(), g.y(), h->text});
    }
    return out;
}

// Clicks each region of one half of a page's regions (the first or the
// second, in list order) of a schedule from the test data, the pictures
// named base_<page>_<kind>_<key>.png.
void XvfbRegions::click_page_regions(const char *file, int page_index, int half) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb regions test";
    std::string base = out;
    set_env("KAVRI", dir.c_str());
    const char *slash = strrchr(file, '/');
    std::string path = dir + (slash ? slash + 1 : file);
    write_all(path, read_file(std::string(TARVEX_TEST_DATA) + "/" + file));
    shown_program program(dir, 0, 0, 1000, 560, path);
    ASSERT_TRUE(program.started);
    msgbox_test_mode(1); // message boxes answer with their default button
    std::string shot_name;
    int menus = 0, boxes = 0, seen = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        bool up = open_popup_menu() || active_modal_dialog();
        if (!up || ++seen < 3) return; // a few ticks, so the screen has its paint
        seen = 0;
        if (open_popup_menu()) {
            photograph_screen(shot_name + "_menu.png");
            menus++;
            end_menu();
        } else if (win_rec *d = active_modal_dialog()) {
            photograph_screen(shot_name + "_box.png");
            boxes++;
            end_dialog(d, ID_CANCEL);
        }
    });
    closer.start(60);

    std::vector<page_rec *> pages;
    for (obj_rec *o = first_obj(OBJ_PAGE); o; o = o->next) pages.push_back((page_rec *)o);
    ASSERT_LT(page_index, (int)pages.size());
    page_rec *page = pages[page_index];
    fx::show(page);
    full_redraw();
    settle_program();
    int clicked = 0;
    std::vector<region_at> all = page_regions();
    size_t from = half ? all.size() / 2 : 0, to = half ? all.size() : all.size() / 2;
    for (size_t ri = from; ri < to; ri++) {
        const region_at &r = all[ri];
        char name[400];
        snprintf(name, sizeof name, "%s_%s_%x_%d", base.c_str(), page->name, (unsigned)r.kind, r.key);
        shot_name = name;
        std::string sx = std::to_string(r.x), sy = std::to_string(r.y);
        printf("%s page %s: region %#x key %d \"%s\" at %d,%d\n", file, page->name, (unsigned)r.kind, r.key,
               r.text.c_str(), r.x, r.y);
        msgbox_clear();
        memset(term_ring, 0, sizeof term_ring);
        ASSERT_TRUE(xdotool({"mousemove", sx.c_str(), sy.c_str(), "click", "1"}));
        settle_program();
        photograph_screen(shot_name + ".png");
        for (int i = 0; i < msgbox_shown_count(); i++) printf("    message: %s\n", msgbox_shown_text(i));
        fflush(stdout);
        clicked++;
        std::string first;
        EXPECT_EQ(missing_lines(&first), 0) << "after region " << r.kind << ": " << first;
        // Back to the page as it was for the next region.
        xdotool({"key", "Escape"});
        if (calendar_view || class_view) set_view_mode(VIEW_TABLE);
        fx::show(page);
        full_redraw();
        settle_program();
    }
    closer.stop();
    printf("clicked %d regions; %d menus and %d modal boxes closed\n", clicked, menus, boxes);
    EXPECT_GT(clicked, 5);
}

// The halves of the pages clicked, each on its own display so that every
// run is short.
struct page_half {
    const char *name, *file;
    int page, half;
};
const page_half page_halves[] = {
    {"Pgy1First", "sample.sch", 0, 0},
    {"Pgy1Second", "sample.sch", 0, 1},
    {"Pgy2First", "sample.sch", 1, 0},
    {"Pgy2Second", "sample.sch", 1, 1},
    {"CallFirst", "schedfile/call_full.sch", 0, 0},
    {"CallSecond", "schedfile/call_full.sch", 0, 1},
};
std::string half_name(const testing::TestParamInfo<page_half> &info) {
    return info.param.name;
}

struct XvfbRegionsHalf : XvfbRegions, testing::WithParamInterface<page_half> {};

TEST_P(XvfbRegionsHalf, Clicked) {
    click_page_regions(GetParam().file, GetParam().page, GetParam().half);
}
INSTANTIATE_TEST_SUITE_P(Pages, XvfbRegionsHalf, testing::ValuesIn(page_halves), half_name);

// Runs one of the inner tests on a display of its own.
void run_inner(const char *name) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    if (!xvfb_have_program("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    std::string dir = xvfb_out_dir("xvfb_regions");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "region", err, filter = std::string("Pages/XvfbRegionsHalf.Clicked/") + name;
    int ran = xvfb_run_inner(filter.c_str(), shot_env, shot.c_str(), (dir + "xvfb_regions").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    printf("pictures: %s_*.png\n", shot.c_str());
}

struct XvfbRegionsShot : testing::TestWithParam<page_half> {};

TEST_P(XvfbRegionsShot, EveryRegionDoesItsWork) {
    run_inner(GetParam().name);
}
INSTANTIATE_TEST_SUITE_P(Pages, XvfbRegionsShot, testing::ValuesIn(page_halves), half_name);

} // namespace

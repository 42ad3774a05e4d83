// Hover regions: a region drawn again is found and given the new text
// rather than standing twice, removed regions are taken again at the end of
// the list, and the calendar's regions go to its head, whatever order the
// list had before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/objects.h"
#include "model/records.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/hotspots.h"

namespace {

struct region {
    int command;
    std::string text;
};

std::vector<region> regions() {
    std::vector<region> v;
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        const hotspot_rec *h = (const hotspot_rec *)o;
        v.push_back({h->command, h->text});
    }
    return v;
}

std::string commands() {
    std::string s;
    for (const region &r : regions()) s += std::to_string(r.command) + " ";
    return s;
}

TEST(Hotspots, RegionsDrawnAgainAreFoundInEveryOrderOfTheList) {
    fx::block_schedule(2025);
    free_obj_list(OBJ_HOTSPOT);
    uint8_t keep_repaint = repaint_on;
    repaint_on = 1;
    client_rect = {0, 0, 2000, 2000};
    win_rec *w = (win_rec *)&client_rect; // any window: only its address is compared
    for (int k = 0; k < 3; k++) add_hotspot(w, "tab", 500 + k, 0, 10 * k, 0, 10 * k + 9, 9);
    EXPECT_EQ(commands(), "500 501 502 ");
    add_hotspot(w, "tab again", 501, 0, 10, 0, 19, 9);
    EXPECT_EQ(commands(), "500 501 502 ");
    EXPECT_EQ(regions()[1].text, "tab again");
    // Kind 0 stands twice unless asked to replace the one in its place.
    add_hotspot(w, "a", 0, 7, 100, 100, 110, 110);
    add_hotspot(w, "b", 0, 7, 100, 100, 110, 110, nullptr, HOTSPOT_REPLACE);
    EXPECT_EQ(commands(), "500 501 502 0 ");
    EXPECT_EQ(regions()[3].text, "b");
    // The first tab removed; a new one is taken from the free list, at the end.
    rect_rec first = {0, 0, 9, 9};
    remove_hotspots(w, &first);
    EXPECT_EQ(commands(), "501 502 0 ");
    add_hotspot(w, "new", 503, 0, 200, 0, 209, 9);
    EXPECT_EQ(commands(), "501 502 0 503 ");
    // The last one put to the head, then found again and appended after.
    hotspot_to_front = 1;
    add_hotspot(w, "front", 503, 0, 200, 0, 209, 9);
    hotspot_to_front = 0;
    EXPECT_EQ(commands(), "503 501 502 0 ");
    add_hotspot(w, "again", 502, 0, 20, 0, 29, 9);
    add_hotspot(w, "last", 504, 0, 300, 0, 309, 9);
    EXPECT_EQ(commands(), "503 501 502 0 504 ");
    EXPECT_EQ(regions()[2].text, "again");
    // The whole list freed by the store: drawn again from nothing.
    free_obj_list(OBJ_HOTSPOT);
    add_hotspot(w, "tab", 501, 0, 10, 0, 19, 9);
    add_hotspot(w, "tab", 500, 0, 0, 0, 9, 9);
    EXPECT_EQ(commands(), "501 500 ");
    free_obj_list(OBJ_HOTSPOT);
    repaint_on = keep_repaint;
}

} // namespace

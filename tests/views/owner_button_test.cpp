// Owner-drawn buttons on a recording target: each control id gets its
// frame, fill and icon, its text centred with the icon beside it.
#include <gtest/gtest.h>

#include "record_target.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "views/owner_button.h"
#include "views/text_layout.h"

namespace {

struct OwnerButton : ::testing::Test {
    dc_rec *dc = nullptr;
    void SetUp() override {
        dc = begin_record_target(300, 100);
        font_select(12, 0); // the dialog's font
    }
    void TearDown() override { end_record_target(dc); }
    // Draws the button of id with a text; returns the recorded calls.
    std::vector<std::string> draw(int id, const char *text, unsigned state = 0) {
        dc_record_clear(dc);
        draw_item_rec di{};
        di.ctl_id = (unsigned)id;
        di.action = DRAW_ENTIRE;
        di.state = state;
        di.rect = {10, 10, 130, 40};
        paint_owner_button(id, &di.rect, text, (state & STATE_SELECTED) != 0, 0, 0);
        return record_lines(dc, "");
    }
    static int count(const std::vector<std::string> &lines, const char *prefix) {
        int n = 0;
        for (const std::string &l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(OwnerButton, EachIdGetsItsFrameFillAndIcon) {
    struct {
        int id;
        const char *text;
        const char *shape; // a call only its icon or frame makes
    } cases[] = {
        {702, "Block", "select_brush ffffff"}, // raised, the pages icon's white pages
        {1328, "Sort", "fill_rgn"},            // the sort glyph: a triangle
        {1347, "", "fill_rgn"},                // no frame, a blue down triangle
        {1354, "", "arc"},                     // the padlock's shackle
        {1395, "Dec 1", "round_rect"},         // rounded, a drop-down arrow
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.id);
        auto lines = draw(c.id, c.text);
        EXPECT_GT(count(lines, c.shape), 0);
        if (c.text[0]) {
            EXPECT_GT(count(lines, "text_out"), 0);
        }
    }
    // No frame for 1347: nothing outlines it.
    EXPECT_EQ(count(draw(1347, ""), "rectangle"), 0);
}

TEST_F(OwnerButton, AFocusOnlyActionDrawsNothing) {
    draw_item_rec di{};
    di.action = DRAW_FOCUS;
    di.rect = {0, 0, 50, 20};
    dc_record_clear(dc);
    EXPECT_EQ(draw_owner_button(nullptr, 702, &di), 0);
    EXPECT_EQ(record_count(dc, "fill_rect"), 0);
}

} // namespace

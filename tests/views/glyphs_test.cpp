// Marker glyphs and clinic labels on a recording target: which shape each
// kind draws, the colours and steps of a glyph row, and the clinic label's
// hover text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "platform/dc.h"
#include "record_target.h"
#include "views/clinic_label.h"
#include "views/draw.h"
#include "views/glyphs.h"

namespace {

struct Glyphs : ::testing::Test {
    dc_rec *dc = nullptr;
    void SetUp() override {
        fx::block_schedule();
        dc = begin_record_target(200, 60);
    }
    void TearDown() override {
        printing = 0;
        end_record_target(dc);
        clear_schedule();
    }
    // The recorded lines that begin with prefix.
    std::vector<std::string> lines(const char *prefix) { return record_lines(dc, prefix); }
    int shapes() {
        int n = 0;
        for (const char *p : {"ellipse", "arc", "rectangle", "fill_rgn", "polyline", "line_to"})
            n += (int)lines(p).size();
        return n;
    }
};

TEST_F(Glyphs, EachKindDrawsItsShape) {
    struct {
        int kind;
        const char *shape; // null: nothing at all
    } cases[] = {
        {1, "arc"},      {5, "ellipse"}, {2, "line_to"}, {6, "rectangle"}, {3, "fill_rgn"},
        {8, "polyline"}, {20, "arc"},    {0, nullptr},   {99, nullptr},
    };
    for (auto &c : cases) {
        dc_record_clear(dc);
        draw_marker_glyph(50, 30, c.kind, 12, 0);
        if (c.shape)
            EXPECT_FALSE(lines(c.shape).empty()) << c.kind;
        else
            EXPECT_EQ(shapes(), 0) << c.kind;
    }
}

TEST_F(Glyphs, ARowStepsRightInTheCodesColoursAndRisesWhilePrinting) {
    const uint8_t codes[] = {5, 11}; // a disc, then a square with a bar
    EXPECT_EQ(draw_glyph_row(10, 30, codes, 2), 10 + 2 * glyph_step);
    char brush[32];
    snprintf(brush, sizeof brush, "select_brush %06x", (unsigned)(code_color(glyph_colors[4]) & 0xFFFFFF));
    EXPECT_EQ(lines(brush).size(), 1u);
    auto ellipse = lines("ellipse");
    ASSERT_EQ(ellipse.size(), 1u);
    int l, t, r, b;
    ASSERT_EQ(sscanf(ellipse[0].c_str(), "ellipse %d %d %d %d", &l, &t, &r, &b), 4);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 30 - glyph_r);
    printing = 1;
    dc_record_clear(dc);
    draw_glyph_row(10, 30, codes, 1);
    ellipse = lines("ellipse");
    ASSERT_EQ(ellipse.size(), 1u);
    ASSERT_EQ(sscanf(ellipse[0].c_str(), "ellipse %d %d %d %d", &l, &t, &r, &b), 4);
    EXPECT_EQ(t, 30 - glyph_r - (glyph_lift / 2 + 1));
}

TEST_F(Glyphs, ClinicLabelIsOpenToTheRightAndNamesItsHalfDay) {
    int index = 10;
    // The label only names the window its hover text belongs to.
    win_rec *owner = reinterpret_cast<win_rec *>(this);
    draw_clinic_label(owner, 1074, 50, 20, CLINIC_PM, index, 1, nullptr);
    EXPECT_EQ(lines("line_to").size(), 3u); // two lines and the left edge
    const hotspot_rec *h = (const hotspot_rec *)first_obj(OBJ_HOTSPOT);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(h->text), std::string(weekday_name(day_of_index(index))) + " PM Clinic");
    EXPECT_EQ(h->right, 51); // 1 pixel past x
    // Without a window no hover text is registered.
    draw_clinic_label(nullptr, 0, 50, 40, CLINIC_AM, index, 1, nullptr);
    EXPECT_EQ(h->next, nullptr);
    EXPECT_EQ(h->bottom - h->top, 2) << "2 x the drawing scale high";
}

TEST_F(Glyphs, ClinicLabelNamesThePersonsClinic) {
    fx::block_schedule();
    staff_rec *ann = fx::person("Ann Lee");
    service_rec *peds = fx::clinic("Peds");
    int index = 10;
    ann->clinic_am = new_day_array(ann->id);
    ann->clinic_am->v[index] = (int16_t)(0x1000 | peds->id); // high bits are flags, not the clinic
    win_rec *owner = reinterpret_cast<win_rec *>(this);
    draw_clinic_label(owner, 0, 50, 20, CLINIC_AM, index, 1, ann);
    const hotspot_rec *h = (const hotspot_rec *)first_obj(OBJ_HOTSPOT);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(h->text), std::string(weekday_name(day_of_index(index))) + " AM Clinic at Peds");
    clear_schedule();
}

} // namespace

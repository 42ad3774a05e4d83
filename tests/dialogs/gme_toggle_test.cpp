// The GME tools: offered only by a block schedule read with GME fields, and
// then the GME page comes and goes with its command.
#include "dialog_fixture.h"

#include <string>

#include "fixture.h"
#include "record_target.h"
#include "model/gme_fields.h"
#include "model/pages.h"
#include "panels/away_picker.h"
#include "panels/gme_toggle.h"
#include "platform/control.h"
#include "schedfile/reader_helpers.h"
#include "schedfile/reader_internal.h"
#include "shell/settings.h"
#include "views/hotspots.h"
#include "views/toolbar.h"

namespace {

struct GmeTools : DialogTest {
    void TearDown() override {
        close_away_picker();
        ttsetup(GME_NONE);
        gme_tools_on = 0;
        clear_schedule();
        DialogTest::TearDown();
    }
};

TEST_F(GmeTools, OfferedOnlyByABlockScheduleWithGmeFieldsAndThePageComesAndGoes) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    // Without GME fields the file offers no tools, and the command does nothing.
    load_from_string(save_to_string());
    EXPECT_EQ(gme_tools_on, 0);
    EXPECT_EQ(gme_page_toggle(1), 0);
    EXPECT_EQ(find_page_by_type(PAGE_GME), nullptr);
    // A rotation with GME fields: read back, the tools are offered.
    ttsetup(GME_ROTATION);
    service_rec *icu = (service_rec *)find_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "ICU"));
    ASSERT_NE(icu, nullptr);
    gme_field_set(icu, 3, "80");
    ttsetup(GME_NONE);
    load_from_string(save_to_string());
    EXPECT_EQ(gme_tools_on, 1);
    page_rec *before = cpg;
    ASSERT_NE(before, nullptr);
    uint8_t toolbar = settings.show_toolbar;
    settings.show_toolbar = 1;
    dc_rec *dc = begin_record_target(1000, 200);
    rect_rec r{};
    auto strip_has = [&](int code) {
        draw_toolbar();
        return hotspot_rect_of_kind(code & 0xffff, &r);
    };
    EXPECT_TRUE(strip_has(TB_TABLE)) << "the block page's strip";
    EXPECT_EQ(gme_page_toggle(1), 1);
    ASSERT_NE(cpg, nullptr);
    EXPECT_EQ(cpg->kind_field, PAGE_GME);
    EXPECT_STREQ(cpg->name, "GME Page");
    EXPECT_EQ(gme_kind, GME_ROTATION);
    EXPECT_EQ(cpg->cols, gme_col_count);
    // The strip keeps its page buttons and the "$" but none of the view
    // buttons, whose regions of the page before go too.
    EXPECT_TRUE(strip_has(TB_GME));
    for (int code : {TB_TABLE, TB_CALENDAR, TB_STATISTICS, TB_CONTENT, TB_INFOBOX, TB_HIGHLIGHT, TB_HELP})
        EXPECT_FALSE(strip_has(code)) << std::hex << code << " on the GME page";
    EXPECT_EQ(gme_page_toggle(0), 1);
    goto_page(before, 1); // the block page command that the toggle posts
    EXPECT_TRUE(strip_has(TB_TABLE)) << "the block page has its view buttons back";
    EXPECT_TRUE(strip_has(TB_HELP));
    EXPECT_TRUE(strip_has(TB_GME));
    end_record_target(dc);
    settings.show_toolbar = toolbar;
    EXPECT_EQ(gme_kind, GME_NONE);
    // A call schedule never offers them.
    fx::call_schedule();
    gme_tools_on = 0;
    load_from_string(save_to_string());
    EXPECT_EQ(gme_tools_on, 0);
}

// On the GME page the toolbar's picker chooses the report: its three
// reports, the shown one selected; another one sets up its columns and
// stays the page's kind; leaving the page takes the picker away.
TEST_F(GmeTools, ThePickerChoosesTheGmePagesReport) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    gme_tools_on = 1;
    gme_stored_kind = GME_ROTATION;
    ASSERT_EQ(away_picker_hwnd, nullptr);
    ASSERT_EQ(gme_page_toggle(1), 1);
    ASSERT_NE(away_picker_hwnd, nullptr) << "the picker comes with the page";
    win_rec *list = get_item(away_picker_hwnd, 1051);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list_count(list), 3);
    auto entry = [&](int i) {
        char t[40] = "";
        list_get_text(list, i, t, sizeof t);
        return std::string(t);
    };
    EXPECT_EQ(entry(list_get_sel(list)), "Rotation info.");
    int rotation_cols = gme_col_count;
    const struct {
        const char *name;
        int kind;
    } picks[] = {
        {"FTE Report", GME_FTE_REPORT}, {"Demographics", GME_PERSON}, {"Rotation info.", GME_ROTATION}};
    for (const auto &p : picks) {
        int at = list_find(list, -1, p.name, 1);
        ASSERT_NE(at, LIST_NONE) << p.name;
        list_set_sel(list, at);
        send_message(away_picker_hwnd, MSG_COMMAND, make_wparam(1051, COMBO_SELCHANGE), (intptr_t)list);
        EXPECT_EQ(gme_kind, p.kind) << p.name;
        EXPECT_EQ(gme_stored_kind, p.kind) << "the page keeps the report: " << p.name;
        EXPECT_EQ(cpg->cols, gme_col_count) << p.name;
    }
    EXPECT_EQ(gme_col_count, rotation_cols);
    EXPECT_EQ(gme_page_toggle(0), 1);
    EXPECT_EQ(away_picker_hwnd, nullptr) << "off the GME page there is no report to choose";
}

} // namespace

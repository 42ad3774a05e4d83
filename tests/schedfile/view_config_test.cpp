// Lines that carry what a box chose or what a page login shows: the Content
// box's alpha-paging groups of a service (APGS) and the view configurations
// (CFPG) that a single-page extract keeps, which run over two file lines.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/text.h"
#include "reader_helpers.h"
#include "schedfile/view_config.h"

namespace {

// The file line that starts with prefix, or "".
std::string line_of(const std::string &file, const std::string &prefix) {
    size_t at = file.find("\n" + prefix);
    if (at == std::string::npos) return "";
    size_t end = file.find('\n', at + 1);
    return file.substr(at + 1, end - at - 1);
}

TEST(ContentGroups, ServiceGroupsSurviveASaveAndOnlyTheSetOnesAreWritten) {
    fresh_reader_state();
    fx::call_set c = fx::small_call(2025);
    c.med->alpha_groups[1] = 1;
    c.med->alpha_groups[9] = 1;
    int med = c.med->id, surg = c.surg->id;
    show_titled(c.calls);
    pack_ids_as_read();
    std::string text = save_to_string();
    // Cut after the last group that is set; a service with none writes no line.
    EXPECT_NE(text.find("\nAPGS=0 1 0 0 0 0 0 0 0 1\n"), std::string::npos);
    size_t first = text.find("\nAPGS=");
    EXPECT_EQ(text.find("\nAPGS=", first + 1), std::string::npos);
    load_from_string(text);
    service_rec *back = (service_rec *)find_obj(OBJ_SERVICE, med);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->alpha_groups[1], 1);
    EXPECT_EQ(back->alpha_groups[9], 1);
    EXPECT_EQ(back->alpha_groups[2], 0);
    service_rec *other = (service_rec *)find_obj(OBJ_SERVICE, surg);
    ASSERT_NE(other, nullptr);
    for (uint8_t g : other->alpha_groups) EXPECT_EQ(g, 0);
    EXPECT_EQ(save_to_string(), text);
    clear_schedule();
}

TEST(ViewConfig, TextHoldsThePagesViewAndAppliesBack) {
    fresh_reader_state();
    fx::call_set c = fx::small_call(2025);
    page_rec *p = c.calls;
    p->col_width[2] = 133;
    p->row_height[0] = 31;
    p->slot_cur_col[1] = 5;
    p->scrlx = 3;
    p->jd = 10300;
    p->ndays = 28;
    char text[1200];
    view_config_text(p, text, sizeof text);
    EXPECT_EQ(std::string(text).rfind(" Cmy{" + std::to_string(p->id) + " ", 0), 0u) << text;
    EXPECT_NE(strstr(text, " Jd{10300 28}"), nullptr) << text;
    EXPECT_NE(strstr(text, " Scr:3 0\n\t Cw{"), nullptr) << text;
    // Applying the text to a page whose view moved on brings the view back.
    p->col_width[2] = 80;
    p->row_height[0] = 24;
    p->slot_cur_col[1] = 0;
    p->jd = 10000;
    EXPECT_EQ(apply_config_text(p, text, 0), p->id);
    EXPECT_EQ(p->col_width[2], 133);
    EXPECT_EQ(p->row_height[0], 31);
    EXPECT_EQ(p->slot_cur_col[1], 5);
    EXPECT_EQ(p->jd, 10300);
    clear_schedule();
}

TEST(ViewConfig, AnExtractSaveKeepsItsViewOnTwoLinesThatReadBackWhole) {
    fresh_reader_state();
    fx::call_set c = fx::small_call(2025);
    int calls = c.calls->id;
    c.calls->col_width[0] = 141;
    show_titled(c.calls);
    pack_ids_as_read();
    // Opened for page login 2: the login's slot is 1.
    page_extract = 2;
    std::string text = save_to_string();
    page_extract = 0;
    std::string head = line_of(text, "CFPG=1  Cmy{" + std::to_string(calls) + " ");
    ASSERT_NE(head, "") << "no configuration line";
    EXPECT_EQ(head.back(), '\\');
    size_t next = text.find(head) + head.size() + 1;
    EXPECT_EQ(text.compare(next, 6, "\t Cw{1"), 0) << text.substr(next, 20);
    load_from_string(text);
    page_rec *p = (page_rec *)find_obj(OBJ_PAGE, calls);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->cfpg[1], nullptr);
    EXPECT_NE(strstr(p->cfpg[1], "\n\t Cw{141 "), nullptr) << p->cfpg[1];
    page_extract = 2;
    EXPECT_EQ(save_to_string(), text);
    page_extract = 0;
    clear_schedule();
}

} // namespace

// "Clinic days" in the by-service view of a block page: each person's cell
// carries a grid of Monday to Friday by AM and PM with the person's weekly
// clinics filled, and its hover names them with how many of the block's
// people on the service share each slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "views/hotspots.h"

namespace {

struct ClinicDays : ::testing::Test {
    fx::block_set b{};
    staff_rec *ed = nullptr;
    service_rec *peds = nullptr;
    dc_rec *dc = nullptr;
    uint8_t saved_days = 0;
    void SetUp() override {
        fx::use_temp_folder("cldays");
        saved_days = settings.show_clinic_days;
        settings.show_clinic_days = 0;
        settings.clinic_slots = 2;
        b = fx::small_block();
        ed = fx::person("Ed Fox", b.pgy1->id);
        peds = fx::clinic("Peds", "Pd");
        fx::show(b.page1);
        for (staff_rec *s : {b.ann, b.bo, ed}) {
            fx::put_block(s, 1, b.icu->id);
            s->clinic_am = new_day_array(s->id);
            s->clinic_pm = new_day_array(s->id);
        }
        // Every week of block 1: all three hold Wednesday AM, Ann and Bo
        // Monday AM, Ann alone Tuesday PM.
        int first = c2jd(1), days = block_length(1);
        for (int jd = first; jd < first + days; jd++) {
            int i = day_index(jd), wd = weekday_plain(jd);
            if (wd == 1) b.ann->clinic_am->v[i] = b.bo->clinic_am->v[i] = (int16_t)peds->id;
            if (wd == 2) b.ann->clinic_pm->v[i] = (int16_t)peds->id;
            if (wd == 3)
                for (staff_rec *s : {b.ann, b.bo, ed}) s->clinic_am->v[i] = (int16_t)peds->id;
        }
        goto_page(b.page1, 1);
        do_command(CMD_BY_SERVICE, 0);
    }
    void TearDown() override {
        if (dc) end_record_target(dc);
        settings.show_clinic_days = saved_days;
        clear_schedule();
    }
    std::vector<std::string> clinic_tips() {
        if (dc) end_record_target(dc);
        remove_hotspots(nullptr, nullptr);
        dc = paint_page_recorded(1400, 700);
        std::vector<std::string> out;
        for (const std::string &t : hotspot_texts())
            if (t.find(" clinic") != std::string::npos) out.push_back(t);
        return out;
    }
};

TEST_F(ClinicDays, EachPersonsCellNamesTheWeeklyClinicsAndWhoShareThem) {
    ASSERT_TRUE(transposed_view);
    EXPECT_TRUE(clinic_tips().empty()) << "the option is off";
    do_command(CMD_CLINIC_DAYS, 0);
    ASSERT_TRUE(settings.show_clinic_days);
    std::vector<std::string> tips = clinic_tips();
    ASSERT_EQ(tips.size(), 3u) << "one grid per person";
    auto has = [&](const std::string &t) {
        for (const std::string &s : tips)
            if (s == t) return true;
        return false;
    };
    EXPECT_TRUE(has("Mon AM clinic, 2 people w/ same clinic.\rTue PM clinic\r"
                    "Wed AM clinic, 3 people w/ same clinic!!!!"))
        << "Ann's cell";
    EXPECT_TRUE(has("Mon AM clinic, 2 people w/ same clinic.\rWed AM clinic, 3 people w/ same clinic!!!!"))
        << "Bo's cell";
    EXPECT_TRUE(has("Wed AM clinic, 3 people w/ same clinic!!!!")) << "Ed's cell";

    // A rotation that allows no clinics shows none.
    b.icu->avcl = 0;
    EXPECT_TRUE(clinic_tips().empty());
}

// A hover that would run past 118 characters is cut there.
TEST_F(ClinicDays, TheHoverIsCutAt118Characters) {
    int first = c2jd(1), days = block_length(1);
    for (int jd = first; jd < first + days; jd++) {
        int i = day_index(jd), wd = weekday_plain(jd);
        if (wd >= 1 && wd <= 5)
            for (staff_rec *s : {b.ann, b.bo, ed})
                s->clinic_am->v[i] = s->clinic_pm->v[i] = (int16_t)peds->id;
    }
    do_command(CMD_CLINIC_DAYS, 0);
    std::vector<std::string> tips = clinic_tips();
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0].size(), 118u);
    EXPECT_EQ(tips[0].rfind("Mon AM & PM clinic, 3 people w/ same clinic!!!!\rTue AM & PM", 0), 0u)
        << tips[0];
}

} // namespace

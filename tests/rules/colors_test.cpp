// Colour coding: staff types, sites and cross-cover rotations spread over
// their palettes; lines take their site's colour.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/colors.h"
#include "model/cross_cover.h"
#include "model/master_service.h"
#include "shell/settings.h"

// new_obj leaves the object it made in found_obj. The tests use the result without a null check.
static site_rec *site(const char *name) {
    return new_obj(OBJ_SITE, name) ? (site_rec *)found_obj : nullptr;
}

TEST(TypeColors, ThirteenAutomaticTypesTakeThePaletteInOrderThenWrap) {
    fx::call_schedule();
    // The index is the slot and the value is the colour that the slot stands for.
    static const int palette[12] = {12, 1, 9, 4, 13, 2, 15, 40, 18, 41, 42, 43};
    skill_rec *t[13];
    for (int i = 0; i < 13; i++) {
        char n[8];
        snprintf(n, sizeof n, "T%d", i);
        t[i] = fx::skill(n);
    }
    uint8_t table[TYPE_COLOR_IDS];
    assign_type_colors(table);
    for (int i = 0; i < 12; i++) EXPECT_EQ(t[i]->color, palette[i]) << "type " << i;
    // Twelve types have used each slot once, so the thirteenth starts over at slot 0, colour 12.
    EXPECT_EQ(t[12]->color, 12);
    EXPECT_EQ(color_of_id(t[3]->id, table), 4);
    // A small id is looked up in the table, so without one the answer is plain even though the
    // type has a colour.
    EXPECT_EQ(color_of_id(t[3]->id, nullptr), COLOR_PLAIN);
    EXPECT_EQ(color_of_id(200, table), COLOR_PLAIN); // no such type
    EXPECT_EQ(color_of_id(-3, table), COLOR_PLAIN);
}

TEST(TypeColors, ChosenSlotCountsAsUsedAndOneTypeLeavesTheTablePlain) {
    fx::call_schedule();
    skill_rec *a = fx::skill("A");
    uint8_t table[TYPE_COLOR_IDS];
    assign_type_colors(table);
    EXPECT_EQ(a->color, 12);
    EXPECT_EQ(table[a->id], COLOR_PLAIN); // a single type is not told apart

    // group holds a slot number, not a colour. Slot 1 happens to hold colour 1; slot 3 would give
    // colour 4.
    a->group = 1; // chosen: colour 1
    skill_rec *b = fx::skill("B"), *c = fx::skill("C");
    assign_type_colors(table);
    EXPECT_EQ(a->color, 1);
    EXPECT_EQ(b->color, 12); // slot 0 is the least used
    EXPECT_EQ(c->color, 9);  // slots 0 and 1 taken once each
    EXPECT_EQ(table[b->id], 12);
}

TEST(TypeColors, IdsAbove249AreRememberedApart) {
    fx::call_schedule();
    skill_rec *a = fx::skill("A"), *b = fx::skill("B");
    // Set by hand before the assignment, so the id lies beyond those that the table serves.
    b->id = 300;
    uint8_t table[TYPE_COLOR_IDS];
    assign_type_colors(table);
    EXPECT_EQ(a->color, 12);
    EXPECT_EQ(color_of_id(300, table), 1);
    // Unlike a small id, this one is answered without the table.
    EXPECT_EQ(color_of_id(300, nullptr), 1);
    b->group = 3; // a later change of colour is what the lookup answers
    assign_type_colors(table);
    EXPECT_EQ(color_of_id(300, table), 4);
    // An id above the limit that no type has is still plain, even right beside a remembered one.
    EXPECT_EQ(color_of_id(301, table), COLOR_PLAIN);
}

TEST(SiteColors, ChosenSlotKeepsItsColourWhenSitesAreAdded) {
    fx::call_schedule();
    // Palette 0 has four slots, in order the colours 40, 18, 41 and 42, as the checks below show.
    choose_site_palette(0);
    site_rec *north = site("North");
    north->group = 2; // colour 41
    assign_site_colors(0);
    EXPECT_EQ(north->color, 41);
    // North holds slot 2, so the automatic sites take slots 0, 1 and 3 in the order they were
    // made, and the fifth returns to slot 0.
    site_rec *east = site("East"), *west = site("West"), *south = site("South"), *fifth = site("Fifth");
    assign_site_colors(0);
    EXPECT_EQ(north->color, 41);
    EXPECT_EQ(east->color, 40);
    EXPECT_EQ(west->color, 18);
    EXPECT_EQ(south->color, 42);
    EXPECT_EQ(fifth->color, 40); // all four used once: the first again
    EXPECT_EQ(east->group, -1);  // automatic sites stay automatic without change tracking
}

TEST(SiteColors, KeepingSlotsWithChangeTrackingMakesThemTheSitesOwn) {
    fx::call_schedule();
    choose_site_palette(0);
    site_rec *a = site("A"), *b = site("B");
    // settings is shared by the tests, so the old value is put back right after the call.
    uint8_t tracking = settings.track_chgs;
    settings.track_chgs = 1;
    // The argument 1 asks to keep the slots. With tracking on, the slots 0 and 1 are written into
    // group, which stays -1 for automatic sites when the argument is 0.
    assign_site_colors(1);
    settings.track_chgs = tracking;
    EXPECT_EQ(a->group, 0);
    EXPECT_EQ(b->group, 1);
}

TEST(SiteColors, NoSiteIsColourSevenAndBlockRotationsTakeTheirSitesColour) {
    fx::block_schedule();
    choose_site_palette(1);
    site_rec *none = site("No site");
    // Id -1 marks the entry for no site. A service whose site is -1 takes its colour, while a
    // service whose site is 0 gets the plain colour.
    none->id = -1;
    site_rec *main_site = site("Main");
    service_rec *icu = fx::service("ICU"), *clinic = fx::service("Clinic"), *away = fx::service("Away");
    icu->site = (int16_t)main_site->id;
    clinic->site = -1;
    away->site = 0;
    assign_site_colors(0);
    EXPECT_EQ(none->color, COLOR_NO_SITE);
    EXPECT_EQ(main_site->color, 13); // the block palette's first colour
    EXPECT_EQ(icu->color, 13);
    EXPECT_EQ(clinic->color, COLOR_NO_SITE);
    EXPECT_EQ(away->color, COLOR_PLAIN);
}

TEST(SiteColors, CallLinesTakeTheirMastersSiteAndCombinedLinesNine) {
    fx::call_schedule();
    choose_site_palette(0);
    // In order of making, A takes slot 0, colour 40, and B takes slot 1, colour 18.
    site_rec *a = site("A"), *b = site("B");
    service_rec *er = fx::service("ER"), *combined = fx::service("Nights");
    er->site = (int16_t)b->id;
    combined->site = (int16_t)a->id;
    // This mark on the master outranks its site: the line below it gets COLOR_COMBINED and not A's
    // 40.
    combined->vons = 1;
    service_rec *day = fx::line("ER day", er), *night = fx::line("Night 1", combined);
    service_rec *loose = fx::line("Loose", er);
    // Cutting the link to ER makes the line's own site count, so it shows A's colour 40 and not
    // B's 18.
    loose->parent = 0;
    loose->site = (int16_t)a->id;
    assign_site_colors(0);
    // The assignment copies the master's site into the line, which had none set here.
    EXPECT_EQ(day->site, b->id);
    EXPECT_EQ(day->color, 18);
    EXPECT_EQ(night->color, COLOR_COMBINED);
    EXPECT_EQ(shift_color(day), 18);
    EXPECT_EQ(shift_color(night), COLOR_COMBINED);
    EXPECT_EQ(shift_color(loose), 40); // no master: its own site
    EXPECT_EQ(line_site(day), b);
    EXPECT_EQ(line_site(loose), a);
    // The line received a copy of the site above, so master and line are both cleared to leave it
    // without one.
    er->site = 0;
    day->site = 0;
    EXPECT_EQ(line_site(day), nullptr);
    EXPECT_EQ(shift_color(day), COLOR_PLAIN);
}

// Rotations with directions; returns them in order.
static std::vector<service_rec *> rotations(int n, int direction) {
    std::vector<service_rec *> out;
    for (int i = 0; i < n; i++) {
        char name[16];
        snprintf(name, sizeof name, "R%d", i);
        service_rec *r = fx::service(name);
        r->xcov = (uint8_t)direction;
        out.push_back(r);
    }
    return out;
}

TEST(CrossCoverSlots, FromRotationsSpreadOverSlotsAroundKeptOnesAndGroupsTakeTheirColours) {
    fx::block_schedule();
    std::vector<service_rec *> from = rotations(3, XC_FROM);
    service_rec *giver = fx::service("Giver");
    giver->xcov = XC_TO;
    // A slot left on a rotation of the other direction; the assignment resets it to 0.
    giver->xccu = 5;
    from[1]->xccu = 1; // kept from the file
    from[1]->legend = 3;
    int16_t ids[2] = {(int16_t)from[0]->id, (int16_t)from[1]->id};
    int gid = find_or_make_group(ids, 2);
    ASSERT_GT(gid, 0);
    // The result counts the slots newly given, to from[0] and from[2]. Slot 1 is already taken by
    // from[1], so they get 2 and 3.
    EXPECT_EQ(assign_color_slots(), 2);
    EXPECT_EQ(from[0]->xccu, 2);
    EXPECT_EQ(from[1]->xccu, 1);
    EXPECT_EQ(from[2]->xccu, 3);
    EXPECT_EQ(giver->xccu, 0);
    EXPECT_EQ(from[1]->legend, 2); // the shown mark cleared, the footnote bit kept
    xcov_rec *g = xcov_group_of(gid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->colors_done, 1);
    // Member colours stand in the order of the ids given to the group, so from[0] comes first with
    // slot 2.
    EXPECT_EQ(g->member_colors[0], 2);
    EXPECT_EQ(g->member_colors[1], 1);
}

TEST(CrossCoverSlots, TwentyOrMoreKeepSlotsOnlyForRotationsSomeoneCovers) {
    fx::block_schedule();
    // 22 rotations are past the limit of 20, so just those found in someone's cross-cover days
    // keep a slot.
    std::vector<service_rec *> from = rotations(22, XC_FROM);
    service_rec *solo = from[4], *grouped = from[9];
    staff_rec *ann = fx::person("Ann");
    ann->xc_days = new_day_array(ann->id);
    ASSERT_NE(ann->xc_days, nullptr);
    ann->xc_days->v[30] = (int16_t)solo->id;
    int16_t ids[2] = {(int16_t)grouped->id, (int16_t)from[10]->id};
    int gid = find_or_make_group(ids, 2);
    // The day holds the group's value and not a rotation id; it counts as cover for both members,
    // so from[10] gets a slot too.
    ann->xc_days->v[400] = (int16_t)xcov_group_value(xcov_group_of(gid));
    ann->xc_days->v[10] = (int16_t)from[0]->id; // before day index 20: not counted
    // Slots follow the order of the rotations, not of the days: from[4], from[9] and from[10] get
    // 1, 2 and 3.
    EXPECT_EQ(assign_color_slots(), 3);
    EXPECT_EQ(solo->xccu, 1);
    EXPECT_EQ(grouped->xccu, 2);
    EXPECT_EQ(from[10]->xccu, 3);
    EXPECT_EQ(from[0]->xccu, 0);
    // A rotation that nobody covers loses its direction as well as its slot.
    EXPECT_EQ(from[0]->xcov, XC_NONE);
    EXPECT_EQ(solo->xcov, XC_FROM);
}

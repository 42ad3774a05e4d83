// The counts of abbreviations in use that a new record's abbreviation is
// chosen against: the choices of a long run of people made one by one, and
// every road that writes an abbreviation (a file read, a paste, undo and
// redo, a snapshot read back, the name-case pass, removal) leaving the new
// abbreviation taken and the old one free.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/abbr.h"
#include "model/cells.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "schedfile/clipboard.h"
#include "schedfile/reader_helpers.h"
#include "shell/settings.h"

namespace {

struct AbbrCounts : testing::Test {
    std::string dir;
    void SetUp() override {
        dir = fx::use_temp_folder("abbr_counts_test");
        fresh_reader_state();
        settings.track_chgs = 0;
        load_depth = 0;
        undo_clear();
        redo_clear();
    }
    void TearDown() override {
        undo_clear();
        redo_clear();
        undo_remove_files();
        clear_schedule();
        remove((dir + "Tarvex.tmp").c_str());
        rmdir(dir.c_str());
    }
    // The abbreviation a new person of that name is given; the person goes again.
    static std::string given_to(const char *name) {
        staff_rec *p = fx::person(name);
        std::string a = p ? p->abbr : "";
        if (p) delete_obj(OBJ_STAFF, p->id);
        return a;
    }
    // The counts as a plain walk of the staff list finds them.
    static void expect_counts_as_walked(const char *road) {
        std::map<std::string, int> walked;
        for (obj_rec *o = staff_list; o; o = o->next) walked[o->abbr]++;
        for (const auto &[a, n] : walked)
            EXPECT_EQ(abbr_uses(a.c_str(), nullptr, OBJ_STAFF), n) << road << ": " << a;
    }
    static staff_rec *named(const char *name) {
        for (obj_rec *o = staff_list; o; o = o->next)
            if (str_equal(o->name, name)) return (staff_rec *)o;
        return nullptr;
    }
};

// People made one by one take the abbreviations that one pass over the
// finished list gives them (each against the people before it), and the
// counts agree with a walk of the list at every step checked.
TEST_F(AbbrCounts, ManyPeopleMadeOneByOneMatchAPlainRecount) {
    fx::block_schedule(2025);
    const int people = 4800;
    char name[60];
    std::vector<std::string> made;
    for (int i = 0; i < people; i++) {
        snprintf(name, sizeof name, "Resident of the surgical ward %05d", i + 1);
        staff_rec *p = fx::person(name);
        ASSERT_NE(p, nullptr);
        made.push_back(p->abbr);
        if (i % 1200 == 0) expect_counts_as_walked("while making");
    }
    EXPECT_EQ(made[0], "Ro");
    EXPECT_EQ(made[1], "Rof");
    EXPECT_EQ(made[people - 1], "Ro") << "every third letter taken: the two-letter form";
    for (obj_rec *o = staff_list; o; o = o->next) defer_abbr(o);
    EXPECT_EQ(assign_pending_abbrs(OBJ_STAFF), people);
    int i = 0, differ = 0;
    for (obj_rec *o = staff_list; o; o = o->next, i++) differ += made[(size_t)i] != o->abbr;
    EXPECT_EQ(differ, 0);
    expect_counts_as_walked("after the pass");
}

// Each road that writes an abbreviation: afterwards a new person whose
// initials give the new abbreviation sees it taken, and one whose initials
// give the old one is given it.
TEST_F(AbbrCounts, EveryRoadLeavesTheNewAbbreviationTakenAndTheOldFree) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    ASSERT_STREQ(b.ann->abbr, "AL");
    ASSERT_EQ(given_to("Amy Lu"), "ALu");
    auto expect_moved = [](const char *road, const char *now, const char *was) {
        EXPECT_EQ(abbr_uses(now, nullptr, OBJ_STAFF), 1) << road;
        EXPECT_EQ(abbr_uses(was, nullptr, OBJ_STAFF), 0) << road;
        std::string taken = now[0] == 'Z' ? given_to("Zed Quo") : given_to("Amy Lu");
        std::string freed = was[0] == 'Z' ? given_to("Zed Quo") : given_to("Amy Lu");
        EXPECT_EQ(taken.size(), 3u) << road << ": " << now << " is taken";
        EXPECT_EQ(freed, was) << road << ": " << was << " is free";
        expect_counts_as_walked(road);
    };

    // Undo and redo of a renaming step.
    ASSERT_EQ(undo_push(6, b.ann, 0, 0), 1);
    set_abbr(b.ann, "ZQ");
    expect_moved("the writer", "ZQ", "AL");
    undo_apply();
    expect_moved("undo", "AL", "ZQ");
    redo_apply();
    expect_moved("redo", "ZQ", "AL");

    // A snapshot read back.
    ASSERT_EQ(undo_push(26, nullptr, 1, 0), 1);
    set_abbr(named("Ann Lee"), "AL");
    expect_moved("before the snapshot is read", "AL", "ZQ");
    undo_apply();
    expect_moved("the snapshot read back", "ZQ", "AL");
    undo_clear();
    redo_clear();

    // A file read: the file says ZQ where the open schedule had AL.
    int page_id = b.page1->id;
    std::string file = save_to_string();
    set_abbr(named("Ann Lee"), "AL");
    expect_moved("before the read", "AL", "ZQ");
    ASSERT_EQ(load_from_string(file), 0);
    ASSERT_NE(named("Ann Lee"), nullptr);
    EXPECT_STREQ(named("Ann Lee")->abbr, "ZQ");
    expect_moved("the file read", "ZQ", "AL");

    // A paste of a name into a row heading: the name's own abbreviation.
    page_rec *page = (page_rec *)find_obj(OBJ_PAGE, page_id);
    ASSERT_NE(page, nullptr);
    fx::show(page);
    set_abbr(named("Ann Lee"), "AL");
    staff_rec *ann = named("Ann Lee");
    ASSERT_EQ(text_to_clipboard("Zoe Quinn"), 1);
    cursor_col = 0;
    cursor_row = 0;
    count_page_rows();
    for (int r = 1; r <= page_row_count; r++)
        if (cell_obj(0, r) == ann) cursor_row = r;
    ASSERT_GT(cursor_row, 0);
    ASSERT_EQ(paste_text_cells(1), 1);
    EXPECT_STREQ(ann->name, "Zoe Quinn");
    expect_moved("the paste", "ZQ", "AL");

    // The name-case pass rewrites abbreviations in capitals.
    set_abbr(ann, "ANNL");
    ASSERT_GE(improve_list_names(OBJ_STAFF), 1);
    EXPECT_STRNE(ann->abbr, "ANNL");
    EXPECT_EQ(abbr_uses("ANNL", nullptr, OBJ_STAFF), 0);
    EXPECT_EQ(abbr_uses(ann->abbr, nullptr, OBJ_STAFF), 1);
    expect_counts_as_walked("the name-case pass");

    // Removal frees the abbreviation; the reset leaves none counted.
    set_abbr(ann, "AL");
    delete_obj(OBJ_STAFF, ann->id);
    EXPECT_EQ(abbr_uses("AL", nullptr, OBJ_STAFF), 0);
    EXPECT_EQ(given_to("Amy Lu"), "AL");
    clear_schedule();
    EXPECT_EQ(abbr_uses("BC", nullptr, OBJ_STAFF), 0);
}

} // namespace

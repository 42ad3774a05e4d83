// The small option menus and the messaging-carrier menu: the two web
// display options that exclude each other, the name display, the Rule
// Writer's items, and the carriers by letter and stored in contact entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/rule_writer_state.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "pop_texts.h"
#include "schedfile/header.h"
#include "shell/carrier_popup.h"
#include "shell/option_popups.h"
#include "shell/popup_items.h"
#include "shell/prompts.h"
#include "shell/settings.h"

namespace {

// Builds each small menu, picks an item by its text and checks the global or the contact entry
// that the act function changed. The web display test needs a loaded schedule, as its two flags
// live in sch_hdr, and so does the carrier test, which writes to a staff record. The name display
// and Rule Writer tests work on program-wide values and put the old ones back at the end. Where an
// act function returns a value, 1 means that something the caller shows or stores has changed.
TEST(OptionPopups, WebUnavailableDisplaysExcludeEachOther) {
    fx::small_call();
    pop_list l;
    struct {
        int punx, rmvu;
        const char *item;
        int want_punx, want_rmvu;
    } cases[] = {
        {0, 1, "    &Show", 1, 0}, // on: the other goes off
        {1, 0, "    &Hide", 0, 1},
        {1, 0, "    &Show", 0, 0}, // off: the other stays as it was
        {0, 1, "    &Hide", 0, 0},
    };
    for (const auto &c : cases) {
        sch_hdr.punx = c.punx;
        sch_hdr.rmvu = c.rmvu;
        unavailable_display_build(&l);
        EXPECT_EQ(l.checks[1], c.punx);
        EXPECT_EQ(l.checks[2], c.rmvu);
        unavailable_display_act(&l, pop_pick(&l, pop_find(&l, c.item)));
        EXPECT_EQ(sch_hdr.punx, c.want_punx) << c.item << " from " << c.punx << c.rmvu;
        EXPECT_EQ(sch_hdr.rmvu, c.want_rmvu) << c.item << " from " << c.punx << c.rmvu;
    }
    EXPECT_EQ(items_of(l), (texts{"At Kavri,", "    &Show unavailable markers && gray out names",
                                  "    &Hide assigmments completely",
                                  "when people are in the schedule AND on Vac, CME, etc."}));
    clear_schedule();
}

TEST(OptionPopups, NameDisplayItemsSwitchAndSayWhenTheDisplayChanged) {
    pop_list l;
    uint8_t keep = settings.name_display, keep_match = settings.match_abbr_only;
    settings.name_display = 0;
    name_display_build(&l);
    // name_display is one value, 1 for full names and 2 for abbreviations, so choosing the second
    // replaces the first without a step through 0.
    EXPECT_EQ(name_display_act(&l, pop_pick(&l, pop_find(&l, "Show &full"))), 1);
    EXPECT_EQ(settings.name_display, 1);
    name_display_build(&l);
    EXPECT_EQ(l.checks[0], 1);
    EXPECT_EQ(name_display_act(&l, pop_pick(&l, pop_find(&l, "Show &abbreviation"))), 1);
    EXPECT_EQ(settings.name_display, 2);
    // The list is not built again between these two choices: the same pick gives 2 the first time
    // and 0 the second.
    EXPECT_EQ(name_display_act(&l, pop_pick(&l, pop_find(&l, "Show &abbreviation"))), 1);
    EXPECT_EQ(settings.name_display, 0) << "chosen again it goes off";
    int match = settings.match_abbr_only;
    // The result is 0 although the setting flips, because the name display itself stays as it was.
    EXPECT_EQ(name_display_act(&l, pop_pick(&l, pop_find(&l, "&Match"))), 0);
    EXPECT_EQ(settings.match_abbr_only, !match);
    settings.name_display = keep;
    settings.match_abbr_only = keep_match;
}

TEST(OptionPopups, RuleWriterMenuOffersTheCopiesOrTheSectionTitle) {
    pop_list l;
    int keep = logic_rule_type;
    // rule_writer_build reads this global, so it is set before the call and put back at the end.
    logic_rule_type = 1;
    rule_writer_build(&l, 0, 0, 0);
    EXPECT_EQ(items_of(l), (texts{"&Insert condition", "&Delete condition"}));
    rule_writer_build(&l, 0, 1, 1);
    EXPECT_EQ(items_of(l), (texts{"&Insert condition", "&Delete condition", "",
                                  "&Create a copy of this condition", "Create a copy of this &rule"}));
    logic_rule_type = 6;
    // Both the rule type and the first argument differ from the call before, so this fixes the
    // menu for the two together: the copy items are gone even though the last two arguments still
    // ask for them.
    rule_writer_build(&l, 1, 1, 1);
    EXPECT_EQ(items_of(l), (texts{"&Insert condition", "&Delete condition", "", "Section &title...", "",
                                  "Message text &template"}));
    logic_rule_type = keep;
}

TEST(CarrierPopup, LettersNameTheFirstCarrierOfTheirList) {
    // Case counts: n and N give different names, and so do q and Q. The kind picks the list to
    // search, so u finds one name among the pagers and another with no kind given. A letter that
    // no list has, like x, gives null.
    struct {
        int letter;
        const char *kind;
        const char *name; // null: none
    } cases[] = {
        {'n', nullptr, "Nextel"},       {'e', nullptr, "ATT Enterprise"}, {'a', "pager", "AMS"},
        {'u', "pager", "Spok"},         {'m', nullptr, "Email"},          {'q', nullptr, "qlicSoft"},
        {'c', "email", "Cureatr"},      {'u', nullptr, "US Cellular"},    {'x', nullptr, nullptr},
        {'N', "pager", "No messaging"}, {'Q', nullptr, "TelmedIQ"},
    };
    for (const auto &c : cases) {
        const char *got = pick_msg_carrier(nullptr, c.letter, c.kind);
        if (c.name)
            EXPECT_STREQ(got, c.name) << (char)c.letter;
        else
            EXPECT_EQ(got, nullptr) << (char)c.letter;
    }
}

TEST(CarrierPopup, TheChosenCarrierIsStoredInTheEntrysLabel) {
    fx::small_call();
    staff_rec *ann = (staff_rec *)staff_list;
    // An entry is text split by tabs, with the label first. A carrier's letter stands in the label
    // after >>, as in cell>>v, and the fields behind it must come through a change untouched.
    str_set("email\tann@example.org\t", &ann->contacts[0]);
    str_set("cell>>v\t555-0100\t-", &ann->contacts[1]);
    str_set("pager\t4411\t", &ann->contacts[2]);
    pop_list l;
    // The menu is built anew for each choice, because carrier_act needs the kind that
    // carrier_build returns for the entry. The result is 1 when the entry changed and 0 when it
    // did not.
    auto choose = [&](int entry, const char *prefix) {
        int kind = carrier_build(&l, ann, entry);
        int i = pop_find(&l, prefix);
        EXPECT_GE(i, 0) << prefix;
        return carrier_act(&l, ann, entry, kind, pop_pick(&l, i));
    };
    // The e-mail list, titled, with nothing checked.
    EXPECT_EQ(carrier_build(&l, ann, 0), CARRIER_EMAIL);
    EXPECT_STREQ(l.items[0], "Enable paging / messaging via:");
    for (int i = 0; i < l.n; i++) EXPECT_EQ(l.checks[i], 0) << l.items[i];
    EXPECT_EQ(choose(0, "&Cureatr"), 1);
    EXPECT_STREQ(ann->contacts[0], "email>>C\tann@example.org\t");
    carrier_build(&l, ann, 0);
    EXPECT_EQ(l.checks[pop_find(&l, "&Cureatr")], 1) << "stored as C, checked either case";
    EXPECT_EQ(choose(0, "&Cureatr"), 0) << "the same carrier changes nothing";
    // Choosing no messaging takes the >> and the letter out of the label, which brings back the
    // text the entry started with.
    EXPECT_EQ(choose(0, "&No messaging"), 1);
    EXPECT_STREQ(ann->contacts[0], "email\tann@example.org\t");
    // A cell entry keeps its flag; TelmedIQ is stored as Q, another carrier replaces it.
    EXPECT_EQ(carrier_build(&l, ann, 1), CARRIER_CELL);
    EXPECT_STREQ(l.items[0], "Enable text messaging to Ann Lee's cell phone via:");
    EXPECT_EQ(l.checks[pop_find(&l, "&Verizon")], 1);
    // The new letter takes the place of the old one: cell>>v becomes cell>>Q and not a label with
    // two letters, and the last field keeps its "-".
    EXPECT_EQ(choose(1, "TelmedI&Q"), 1);
    EXPECT_STREQ(ann->contacts[1], "cell>>Q\t555-0100\t-");
    // A pager takes one from its own list.
    EXPECT_EQ(carrier_build(&l, ann, 2), CARRIER_PAGER);
    EXPECT_EQ(choose(2, "&AMS"), 1);
    EXPECT_STREQ(ann->contacts[2], "pager>>a\t4411\t");
    // Only entries 0 to 2 were filled; for an index without an entry the build answers -1 instead
    // of a kind.
    EXPECT_EQ(carrier_build(&l, ann, 5), -1) << "no such entry";
    clear_schedule();
}

} // namespace

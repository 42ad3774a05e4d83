// Name case, e-mail addresses, character escapes and the value scrambler.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.h"
#include "model/abbr.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/names.h"
#include "model/scramble.h"
#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"

namespace {

TEST(NameCase, CapitalsBecomeMixedCase) {
    struct {
        int staff;
        const char *in, *out;
        // examined is the expected return value, which does not say whether the text changed:
        // "VAC" becomes "Vac" and still gives 0.
        int examined;
    } cases[] = {
        {1, "ANNA LEE", "Anna Lee", 1},
        {1, "MCDONALD", "McDonald", 1},
        {0, "MCDONALD", "Mcdonald", 1},
        {0, "MICU NIGHTS", "MICU Nights", 1},
        {0, "NICU", "NICU", 0}, // four capitals outside staff mode: left alone
        {1, "SICU DAYS", "SICU Days", 1},
        {0, "AM ROUNDER", "AM Rounder", 1},
        {1, "AM ROUNDER", "AM Rounder", 1}, // a letter before a separator keeps its capital
        {0, "VAC", "Vac", 0},
        {0, "MD", "MD", 0},
        {0, "Anna Lee", "Anna Lee", 0}, // not enough capitals
        {1, "SMITH-JONES", "Smith-Jones", 1},
        {0, "TEAM A", "Team A", 1},
        {0, "DR. MD CALL", "DR. MD Call", 1}, // words without vowels stay
        {0, "UVA CLINIC", "UVA Clinic", 1},
    };
    for (auto &c : cases) {
        // The mode is a global read by improve_name_case. In staff mode "MCDONALD" gets its inner
        // capital, "McDonald"; outside it the result is "Mcdonald".
        name_case_staff_mode = (unsigned char)c.staff;
        char buf[64];
        // The name is rewritten in place, so the literal has to be copied into a buffer first.
        str_copy(c.in, buf);
        EXPECT_EQ(improve_name_case(buf), c.examined) << c.in;
        EXPECT_STREQ(buf, c.out) << c.in << (c.staff ? " (staff)" : "");
    }
    name_case_staff_mode = 0;
}

TEST(NameCase, WholeLists) {
    fx::call_schedule(2025);
    staff_rec *ann = fx::person("ANNA LEE");
    set_abbr(ann, "ANNL");
    fx::person("Bob Stone");
    fx::person("Cy Young");
    fx::person("Di Prince");
    // One name in capitals out of four, 25 per cent, is enough to suggest a fix; one out of five,
    // 20 per cent, no longer is.
    EXPECT_TRUE(names_need_case_fix(OBJ_STAFF)); // one name in four
    EXPECT_STREQ(ann->name, "ANNA LEE");         // the test changes nothing
    fx::person("Ed Kim");
    EXPECT_FALSE(names_need_case_fix(OBJ_STAFF)); // one in five
    // The threshold guards the suggestion only: the list is improved although the check just said
    // no. Two texts change, Ann's name and her abbreviation.
    EXPECT_EQ(improve_list_names(OBJ_STAFF), 2);
    EXPECT_STREQ(ann->name, "Anna Lee");
    EXPECT_STREQ(ann->abbr, "Annl");

    service_rec *svc = fx::service("MEDICINE WARDS");
    service_rec *ln = fx::line("NIGHT FLOAT", svc);
    EXPECT_EQ(improve_list_names(OBJ_LINE), 2); // the services' names go with the lines
    EXPECT_STREQ(ln->name, "Night Float");
    EXPECT_STREQ(svc->name, "Medicine Wards");
    // Neither the staff pass nor the line pass may leave the mode switched on, since it would
    // change how the next single name is treated.
    EXPECT_EQ(name_case_staff_mode, 0);
    clear_schedule();
}

TEST(NameCase, WholeListPassOffersTheOtherListInCallSchedules) {
    fx::call_schedule(2025);
    fx::person("ANNA LEE");
    service_rec *svc = fx::service("Medicine");
    service_rec *ln = fx::line("NIGHT FLOAT", svc);
    msgbox_clear();
    change_count = 0;
    // The answer is queued before the call because the question comes up inside improve_name_case.
    msgbox_push_answer(ID_YES);
    name_case_forced_kind = OBJ_STAFF;
    // A null text asks for a pass over a whole list, and name_case_forced_kind says which one. The
    // line name further down is changed by the yes to the question, not by the forced kind.
    EXPECT_EQ(improve_name_case(nullptr), 1);
    name_case_forced_kind = 0;
    EXPECT_STREQ(first_obj(OBJ_STAFF)->name, "Anna Lee");
    EXPECT_STREQ(msgbox_shown_text(0), "Fix service names too?  (Recommended)");
    EXPECT_EQ(msgbox_shown_text(1), nullptr); // asked once
    EXPECT_STREQ(ln->name, "Night Float");
    EXPECT_EQ(change_count, 1); // an unchanged document is marked changed

    // No question when the other list needs no fixing; a changed document keeps its count.
    str_copy("BOB STONE", first_obj(OBJ_STAFF)->name);
    msgbox_clear();
    change_count = 5;
    name_case_forced_kind = OBJ_STAFF;
    // The staff list has a name to fix again, but "Night Float" is already in mixed case, so the
    // question does not appear. change_count stays 5: the pass marks an unchanged document and
    // does not count up.
    improve_name_case(nullptr);
    name_case_forced_kind = 0;
    EXPECT_EQ(msgbox_shown_text(0), nullptr);
    EXPECT_EQ(change_count, 5);
    change_count = 0;
    clear_schedule();
}

// The result is the length of the first word, up to a blank, '-' or ','. Whether to convert it
// comes back separately in word_case_flag. "MD" and "NGHT" both lack a vowel, but only the
// two-letter one is left alone.
TEST(NameCase, WordCheck) {
    struct {
        const char *word;
        int len, convert;
    } cases[] = {{"LEE SMITH", 3, 1}, {"MD", 2, 0}, {"NGHT", 4, 1}, {"AM-X", 2, 0}, {"BT,", 2, 0}};
    for (auto &c : cases) {
        EXPECT_EQ(word_case_check(c.word), c.len) << c.word;
        EXPECT_EQ(word_case_flag, c.convert) << c.word;
    }
}

TEST(Email, AddressTest) {
    struct {
        int list_mode;
        const char *text;
        int ok;
    } cases[] = {
        {0, "ann@hosp.org", 1},
        {0, "ann@hosp.o", 0},   // one character after the last '.'
        {0, "@hosp.org", 0},    // '@' first
        {0, "ann@.org", 0},     // '.' right after '@'
        {0, "ann.lee@hosp", 0}, // no '.' after the '@'
        {0, "annhosp.org", 0},
        {0, "(555) 123-4567@x.org", 0}, // a telephone number
        {0, "  ann@hosp.org  ", 1},     // blanks around one address
        {0, "ann lee@hosp.org", 0},
        {0, "ann@hosp.org -t", 1},
        {0, "ann@hosp.org bob@hosp.org", 1},
        {0, "ann@hosp.org, bob@hosp.org", 1},
        {0, "ann@hosp.org pager", 0},
        {1, "ann@hosp.org pager", 1},
        {1, "pager only", 0},
        {0, "", 0},
    };
    for (auto &c : cases) {
        // List mode accepts other words next to an address, such as "pager", but still demands one
        // address: "pager only" fails.
        email_list_mode = (unsigned char)c.list_mode;
        EXPECT_EQ(is_email_address(c.text), c.ok) << "'" << c.text << "'" << (c.list_mode ? " (list)" : "");
    }
    email_list_mode = 0;
    EXPECT_EQ(is_email_address(nullptr), 0);
    // The _ext form accepts the extra word although the caller did not set list mode, and the
    // check at the end shows that it leaves the mode at 0.
    EXPECT_TRUE(is_email_address_ext("ann@hosp.org pager"));
    EXPECT_FALSE(is_email_address_ext("ann@example.com"));
    EXPECT_FALSE(is_email_address_ext("pager ann@example.com"));
    // "example.com" is refused as a whole domain and not as a piece of text, so a longer domain
    // that begins with it passes.
    EXPECT_TRUE(is_email_address_ext("ann@example.com.au"));
    EXPECT_EQ(email_list_mode, 0);
}

TEST(Email, ListCleaning) {
    struct {
        const char *domain, *src, *out;
        int ok;
    } cases[] = {
        {"", "ann@hosp.org", "ann@hosp.org", 1},
        {"", "ann", "", 0},
        {"@hosp.org", "ann", "ann@hosp.org", 1},
        {"@hosp.org", "ann, bob", "ann@hosp.org, bob@hosp.org", 1},
        {"@hosp.org", "ann; x@y.org", "ann@hosp.org; x@y.org", 1},
        {"@hosp.org", "Ann Lee <ann@lee.org>", "ann@lee.org", 1},
        {"@hosp.org", "aa bb cc dd ee ff gg", "", 0}, // more than six completions
        {"@hosp.org", "ann } bob", "ann@hosp.org bob@hosp.org", 1},
        {"@hosp.org", "ann@x.org", "ann@x.org", 1},
    };
    for (auto &c : cases) {
        str_copy(c.domain, mail_domain);
        char out[EMAIL_TEXT_SIZE] = "";
        EXPECT_EQ(email_list_clean(c.src, out), c.ok) << c.src;
        // The text is compared only after a success, so the empty out column of the failing rows
        // states nothing about the buffer.
        if (c.ok) {
            EXPECT_STREQ(out, c.out) << c.src;
        }
    }
    // A Windows account domain is no mail domain: it is dropped.
    str_copy("@HOSPITAL\\ann", mail_domain);
    char out[EMAIL_TEXT_SIZE] = "";
    EXPECT_EQ(email_list_clean("ann", out), 0);
    // The refused domain is wiped from the global itself, so later calls see no domain at all.
    EXPECT_STREQ(mail_domain, "");
    // In place.
    str_copy("@hosp.org", mail_domain);
    char same[EMAIL_TEXT_SIZE] = "ann";
    // Source and target are one buffer, and the result is longer than the input. The function must
    // not overwrite text it has yet to read.
    EXPECT_EQ(email_list_clean(same, same), 1);
    EXPECT_STREQ(same, "ann@hosp.org");
    mail_domain[0] = 0;
    // A null target asks for the check alone. The word "pager" passes without the caller setting
    // list mode, which must be 0 again afterwards.
    EXPECT_EQ(email_list_clean_multi("ann@hosp.org pager", nullptr), 1);
    EXPECT_EQ(email_list_mode, 0);
}

// Either kind of bracket may open or close a code, so "[66}" gives 'B' and "{65]" gives 'A'. A
// code without digits, one too large for a character and one without its closing bracket stay as
// typed.
TEST(Escapes, CodesInBracketsBecomeCharacters) {
    struct {
        const char *in, *out;
    } cases[] = {{"A[66}C", "ABC"}, {"{65]", "A"},      {"[x}", "[x}"},
                 {"[}", "[}"},      {"[999}", "[999}"}, {"[65", "[65"}};
    for (auto &c : cases) {
        char buf[32];
        str_copy(c.in, buf);
        decode_char_escapes(buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

TEST(Scramble, RoundTripsAndAvoidsFileCharacters) {
    // The samples include '=' signs, a tab, a byte above 127 and exclamation marks inside a text,
    // since '!' in front is the mark of a scrambled value.
    const char *texts[] = {"Anna Lee", "pass=word", "a", "~~~~", "Z=Z=Z=", "caf\xe9", "x y\tz", "<>!!"};
    for (int link = 0; link < 2; link++)
        for (const char *t : texts) {
            // Both modes must round-trip, and the same mode has to be set for scrambling and
            // unscrambling.
            web_link_mode = (unsigned char)link;
            char buf[64];
            str_copy(t, buf);
            int left = value_scramble(buf);
            EXPECT_EQ(buf[0], '!') << t;
            EXPECT_EQ(left, 0) << t;
            for (const char *p = buf; *p; p++) {
                EXPECT_FALSE(*p == '=' || *p == '\n' || *p == '\r') << t;
            }
            EXPECT_NE(std::string(buf), std::string(t));
            value_unscramble(buf);
            EXPECT_STREQ(buf, t) << (link ? "web link " : "") << t;
        }
    web_link_mode = 0;
}

TEST(Scramble, LeavesPlainAndScrambledTextsAlone) {
    char buf[64] = "plain";
    // A text without the leading '!' is not unscrambled, and the result 1 reports that.
    EXPECT_EQ(value_unscramble(buf), 1);
    EXPECT_STREQ(buf, "plain");
    str_copy("!already", buf);
    // The leading '!' counts as "already scrambled", so a second call does not scramble twice. It
    // follows that a plain value beginning with '!' would be taken for a scrambled one.
    EXPECT_EQ(value_scramble(buf), 0);
    EXPECT_STREQ(buf, "!already");
    buf[0] = 0;
    EXPECT_EQ(value_scramble(buf), 0);
    EXPECT_STREQ(buf, "");
    str_copy("team.sch", buf);
    value_scramble(buf);
    value_unscramble(buf);
    EXPECT_STREQ(buf, "team"); // the extension is dropped
}

TEST(Scramble, UrlTokenUnscramblesToLetterIdAndUniqueId) {
    fx::call_schedule(2025);
    staff_rec *ann = fx::person("Ann Lee");
    // The token text before scrambling must be the same with and without the time, so one expected
    // text serves both rounds.
    for (int with_time = 0; with_time < 2; with_time++) {
        char out[64];
        EXPECT_GT(url_token(ann, out, with_time), 0);
        EXPECT_EQ(out[0], '!');
        value_unscramble(out);
        char expect[32];
        // The numbers are written from the second position on, leaving the first free for the
        // letter. With id 3 and unique id 17 the text reads "?3x17", where ? is the letter.
        snprintf(expect + 1, sizeof expect - 1, "%dx%d", ann->id, ann->unid);
        expect[0] = out[0];
        // The letter may be any one from the person's name, so it is taken over from the token and
        // just checked for belonging to "annlee".
        EXPECT_NE(strchr("annlee", out[0]), nullptr);
        EXPECT_STREQ(out, expect);
    }
    // url_token may change both web link globals while it works but has to leave them at these
    // values, as the scrambler reads the mode on its next call.
    EXPECT_EQ(web_link_mode, 0);
    EXPECT_EQ(web_link_time, 1);
    char out[64];
    EXPECT_EQ(url_token(nullptr, out, 1), 0);
    clear_schedule();
}

TEST(Scramble, TokenLetters) {
    char buf[24];
    // The result is the index of the last letter and not the length: 20 letters give 19. Blanks
    // and punctuation are skipped, capitals become small, and the name is cut after 20 letters.
    EXPECT_EQ(token_letters("Ann O'Neil-Smith Junior Jones", buf), 19);
    EXPECT_STREQ(buf, "annoneilsmithjuniorj");
    // A short name is filled up to six letters. The added ones are not fixed, so just the first
    // two are compared.
    EXPECT_EQ(token_letters("Al", buf), 5);
    EXPECT_EQ(strlen(buf), 6u);
    EXPECT_EQ(strncmp(buf, "al", 2), 0);
}

} // namespace

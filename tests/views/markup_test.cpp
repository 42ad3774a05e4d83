// The markup tokenizer, the level map and the normaliser on tables of texts.
#include <gtest/gtest.h>

#include "views/markup.h"

#include <cstring>
#include <string>

namespace {

// The tests run the tokenizer at single positions, then the rewriting passes on whole buffers,
// then the edits that must keep the caret and selection in step. All of it works through globals:
// markup_on switches the markup, markup_edit carries the editing state, and a token's details are
// left in markup_tok. The fixture therefore resets the first two around each test, and a test must
// read markup_tok before its next markup_token call.
struct MarkupFixture : ::testing::Test {
    void SetUp() override {
        markup_on = 1;
        markup_edit = {};
    }
    void TearDown() override {
        markup_on = 0;
        markup_edit = {};
    }
};

TEST_F(MarkupFixture, TokensOfATable) {
    // content_end is one past the last character and the braces are left out: in x_{ab}c the
    // content "ab" runs from 3 to 5. A style escape has empty content, both ends just after its
    // slash, so \pt12/ gives 6 and 6.
    struct {
        const char *text;
        int pos;
        char kind;
        int code, script, content_start, content_end;
    } cases[] = {
        {"\r", 0, '\r', 0, 0, 0, 0},
        {"x^2", 1, '^', 0, 1, 2, 3},
        {"x_{ab}c", 1, '_', 0, 1, 3, 5},
        {"^^2", 0, 'c', 0, 0, 1, 1},
        {"a^^2", 2, 0, 0, 0, 0, 0}, // the second of a pair is no script
        {"\\Bo/x", 0, 'B', 1, 0, 4, 4},
        {"\\it/x", 0, 'i', 2, 0, 4, 4},
        {"\\Ul/x", 0, 'U', 3, 0, 4, 4},
        {"\\li/x", 0, 'l', 5, 0, 4, 4},
        {"\\pt12/x", 0, 'p', 4, 0, 6, 6},
        {"\\pt12x", 0, 'g', 0, 0, 1, 1}, // no closing slash: the letters are text
        {"\\Bo", 0, 'g', 0, 0, 1, 1},
        {"\\a", 0, 'g', 0, 0, 1, 1},
        {"\\}", 0, 0, 0, 0, 0, 0},
        {"\\^{x}", 0, 0, 0, 0, 0, 0},  // the backslash stands before a token of its own
        {"x^{ab", 1, '^', 0, 1, 3, 4}, // unclosed: up to one before the end
        {"abc", 1, 0, 0, 0, 0, 0},
    };
    for (auto &c : cases) {
        char k = markup_token(c.text, c.pos, 0);
        EXPECT_EQ(k, c.kind) << c.text;
        // Where no token is expected the other columns are placeholders and are not compared.
        if (!k) continue;
        EXPECT_EQ(markup_tok.code, c.code) << c.text;
        EXPECT_EQ(markup_tok.script, c.script) << c.text;
        EXPECT_EQ(markup_tok.content_start, c.content_start) << c.text;
        EXPECT_EQ(markup_tok.content_end, c.content_end) << c.text;
    }
    // The size has no column in the table, so the token is read again to fill markup_tok.
    EXPECT_EQ(markup_token("\\pt12/x", 0, 0), 'p');
    EXPECT_FLOAT_EQ(markup_tok.point_size, 12.0f);
    markup_on = 0;
    EXPECT_EQ(markup_token("x^2", 1, 0), 0);
}

TEST_F(MarkupFixture, NeighboursOfAToken) {
    // The inner _ stands at 2 and the outer group closes at 7, so the following token is at 8.
    // ASSERT, because the neighbours mean nothing without the token itself.
    ASSERT_EQ(markup_token("^{_{a}b}^{c}", 0, 1), '^');
    EXPECT_EQ(markup_group.kind, '_');
    EXPECT_EQ(markup_next.kind, '^');
    EXPECT_EQ(markup_next.pos, 8);
}

TEST_F(MarkupFixture, PrepareAndNormaliseATable) {
    struct {
        const char *in, *out;
    } cases[] = {
        {"x^2", "x^{2}"},
        {"x^^2", "x^^2"},
        {"x_\\a", "x_{\\a}"},
        {"\\Bo/\\bo/text", "text"},
        {"\\Bo/a\\Bo/b", "\\Bo/ab"},
        {"^{a}^{b}", "^{ab}"},
        {"^{}x", "x"},
        {"\\Li/a^b{c}\\li/", "\\Li/a^b{c}\\li/"},
        {"\\pt12/a\\pt12/b", "\\pt12/ab"},
        {"\\pt12/\\pt14/x", "\\pt14/x"},
        {"\\Bo/^{x}", "^{\\Bo/x}"},
        {"^{^{x}y}", "^{xy}"}, // flattened, then the two groups merge
        {"a^{b}_{c}^{d}", "a^{bd}_{c}"},
        {"plain text", "plain text"},
    };
    for (auto &c : cases) {
        // The text is rewritten in place and may grow, x^2 from 3 characters to 5, hence a copy
        // with room to spare.
        char buf[64];
        snprintf(buf, sizeof buf, "%s", c.in);
        prepare_markup(buf, sizeof buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

// Reordering leaves two adjacent groups; the full preparation above turns the same input into
// ^{xy}.
TEST_F(MarkupFixture, ReorderAloneFlattensANestedScript) {
    char buf[32] = "^{^{x}y}";
    reorder_scripts(buf);
    EXPECT_STREQ(buf, "^{x}^{y}");
}

TEST_F(MarkupFixture, EmptyGroupsKeptOnRequest) {
    char buf[32] = "a^{}b";
    // The call that keeps the empty group must come first, since the second one removes it from
    // the same buffer.
    normalise_markup(buf, 1);
    EXPECT_STREQ(buf, "a^{}b");
    normalise_markup(buf, 0);
    EXPECT_STREQ(buf, "ab");
}

// With its braces the text would be ab^{c}de, 8 characters and a terminator, one byte too many for
// the buffer. The last character is dropped and the group stays closed.
TEST_F(MarkupFixture, ExpansionStopsAtTheCapacity) {
    char buf[8] = "ab^cde";
    prepare_markup(buf, sizeof buf);
    EXPECT_EQ(strlen(buf), 7u);
    EXPECT_STREQ(buf, "ab^{c}d");
}

// 0x88 marks a character that belongs to the markup; a text character holds its script level, here
// 0 for a and c and 1 for the raised b.
TEST_F(MarkupFixture, LevelMap) {
    uint8_t map[32];
    markup_edit.level_map = map;
    markup_edit.capacity = 32;
    const char *text = "a^{b}\\Bo/c";
    build_level_map(text);
    const uint8_t want[] = {0, 0x88, 0x88, 1, 0x88, 0x88, 0x88, 0x88, 0x88, 0};
    for (int i = 0; i < 10; i++) EXPECT_EQ(map[i], want[i]) << i;
    EXPECT_EQ(map[20], 0x88); // past the text while markup is on
    // Literal mode: every character between the escapes is text.
    const char *lit = "\\Li/a^b{c}\\li/";
    build_level_map(lit);
    for (int i = 4; i < 10; i++) EXPECT_NE(map[i], 0x88) << i;
}

// The span is given end first: 6 and 3 remove positions 3 to 5, "def". A position inside falls
// back to 3, one after it moves down by 3, so 7 becomes 4, and one before it stays.
TEST_F(MarkupFixture, DeletingASpanMovesCaretAndSelection) {
    char buf[32] = "abcdefgh";
    int baselines[32];
    // Each entry holds its own index, so a value read later tells where it came from.
    for (int i = 0; i < 32; i++) baselines[i] = i;
    markup_edit.baselines = baselines;
    markup_edit.caret = 4;     // inside the span
    markup_edit.sel_start = 1; // before it
    markup_edit.sel_end = 7;   // after it
    delete_markup_span(buf, 6, 3);
    EXPECT_STREQ(buf, "abcgh");
    EXPECT_EQ(markup_edit.caret, 3);
    EXPECT_EQ(markup_edit.sel_start, 1);
    EXPECT_EQ(markup_edit.sel_end, 4);
    EXPECT_EQ(baselines[3], 6); // the array follows the characters
}

TEST_F(MarkupFixture, RemoveKindInSelection) {
    char buf[32] = "\\Bo/a\\bo/ \\Bo/b";
    markup_edit.sel_start = 0;
    // The selection covers the first \Bo/, the a and \bo/; the second \Bo/ begins at 10, outside
    // it. \bo/ is inside but stays, as only kind B is asked for.
    markup_edit.sel_end = 9;
    remove_kind_in_selection(buf, 'B');
    EXPECT_STREQ(buf, "a\\bo/ \\Bo/b");
}

// The text begins just after an opening brace, and the result counts the characters before the
// brace that matches it, nested groups included. The output may be null when only the length is
// wanted.
TEST_F(MarkupFixture, GroupLength) {
    char out[256];
    EXPECT_EQ(group_length("ab}c", out), 2);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(group_length("a{b}c}d", nullptr), 5);
    EXPECT_EQ(group_length("abc", nullptr), 2); // unclosed
    std::string longg(300, 'x');
    longg += "}";
    // The returned length is the true one even where the copy is cut short, so it must not be
    // taken for the length of out.
    EXPECT_EQ(group_length(longg.c_str(), out), 300);
    EXPECT_EQ(strlen(out), 248u);
}

} // namespace

// The tutorial reader, text to events: typed keys with and without Shift,
// comments and the literal mark, mouse buttons, texts and control steps,
// the pace's delays, and the limit on nested scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hooks.h"
#include "platform/messages.h"
#include "model/paths.h"
#include "shell/tutorial.h"
#include "model/text.h"
#include "shell_fixture.h"

namespace {

struct ev {
    unsigned msg;
    int p;
    bool operator==(const ev &o) const { return msg == o.msg && p == o.p; }
};
std::ostream &operator<<(std::ostream &os, const ev &e) {
    return os << "{" << e.msg << "," << e.p << "}";
}

std::vector<ev> events_of(const char *script) {
    journal_rec out[64];
    int n = tutorial_script_events(script, out, 64);
    std::vector<ev> v;
    for (int i = 0; i < n; i++) v.push_back({out[i].message, out[i].param_l});
    return v;
}

const unsigned KD = MSG_KEYDOWN, KU = MSG_KEYUP;
const ev END = {TUT_END_LEVEL, 0};

TEST(TutorialReader, text_to_events) {
    struct {
        const char *script;
        std::vector<ev> want;
    } cases[] = {
        {"Ab", {{KD, VKEY_SHIFT}, {KD, 'A'}, {KU, 'A'}, {KU, VKEY_SHIFT}, {KD, 'B'}, {KU, 'B'}, END}},
        {"a% a comment\nb", {{KD, 'A'}, {KU, 'A'}, {KD, 'B'}, {KU, 'B'}, END}},
        {"#%", {{KD, 0x25}, {KU, 0x25}, END}},
        {"\\b00\\b01", {{MSG_LBUTTONDOWN, 0}, {MSG_LBUTTONUP, 0}, END}},
        {"\\b10\\b11", {{MSG_RBUTTONDOWN, 0}, {MSG_RBUTTONUP, 0}, END}},
        {"\n>|",
         {{KD, VKEY_RETURN},
          {KU, VKEY_RETURN},
          {KD, VKEY_RIGHT},
          {KU, VKEY_RIGHT},
          {KD, VKEY_DELETE},
          {KU, VKEY_DELETE},
          END}},
        {"@", {{KD, VKEY_SHIFT}, {KD, '2'}, {KU, '2'}, {KU, VKEY_SHIFT}, END}},
        {".", {{KD, VKEY_DECIMAL}, {KU, VKEY_DECIMAL}, END}},
        {"!`", {{TUT_NOOP, 0}, {TUT_NOOP, 0}, END}},
        {"\"Hello\"", {{TUT_SHOW_PANEL, 0}, END}},
        {"~xa", {{KD, 'A'}, {KU, 'A'}, END}},
        {"\\Kd 11\\Ku 11", {{KD, 0x11}, {KU, 0x11}, END}},
        {"\\-Or\n\\-S\\-s", {{TUT_SAVE_STATE, 0}, {TUT_FASTER, 0}, {TUT_SLOWER, 0}, END}},
        // The line end after a command belongs to it; after typed text it is Enter.
        {"\\b00\n\\b01\nA\n",
         {{MSG_LBUTTONDOWN, 0},
          {MSG_LBUTTONUP, 0},
          {KD, VKEY_SHIFT},
          {KD, 'A'},
          {KU, 'A'},
          {KU, VKEY_SHIFT},
          {KD, VKEY_RETURN},
          {KU, VKEY_RETURN},
          END}},
        {"\\Ua", {{TUT_END_LEVEL, 255}}},
    };
    for (const auto &c : cases) EXPECT_EQ(events_of(c.script), c.want) << c.script;
}

TEST(TutorialReader, panel_text_is_tidied) {
    events_of("\"One  two\nthree\\n  four\"");
    EXPECT_STREQ(tut_text, "One two three\rfour");
}

// (1 - pace) x base x 2, the pace read as at most 0.99.
TEST(TutorialReader, delays_follow_the_pace) {
    float saved = tut_pace;
    struct {
        float pace;
        int base, ms;
    } cases[] = {{0.5f, 100, 100}, {0.0f, 50, 100}, {0.99f, 1000, 20}, {1.0f, 1000, 20}, {0.75f, 1000, 500}};
    for (const auto &c : cases) {
        tut_pace = c.pace;
        EXPECT_NEAR(tutorial_delay(c.base), c.ms, 1) << c.pace << " " << c.base;
    }
    tut_pace = saved;
}

struct TutorialLinks : ScratchTest {
    char *saved_tut = nullptr;
    void SetUp() override {
        ScratchTest::SetUp();
        if (tut_dir) saved_tut = strdup(tut_dir);
        std::string folder = dir.substr(0, dir.size() - 1);
        str_set(folder.c_str(), &tut_dir);
        write_all(dir + "inner.tut", "x");
    }
    void TearDown() override {
        tutorial_close_files();
        str_set(saved_tut, &tut_dir);
        free(saved_tut);
        ScratchTest::TearDown();
    }
};

// Ten levels nest below the topic's own script; an eleventh is refused
// and the calling level goes on; a missing script is refused alike.
TEST_F(TutorialLinks, an_eleventh_level_is_refused) {
    tutorial_open_text("a");
    for (int i = 1; i <= TUT_MAX_LINKS; i++) {
        EXPECT_EQ(tutorial_link("inner", 0), 1) << i;
        EXPECT_EQ(tut_depth, i);
    }
    EXPECT_EQ(tutorial_link("inner", 0), 0);
    EXPECT_EQ(tut_depth, TUT_MAX_LINKS);
    EXPECT_EQ(tutorial_unlink(1), 1);
    EXPECT_EQ(tutorial_link("missing", 0), 0);
    EXPECT_EQ(tut_depth, TUT_MAX_LINKS - 1);
}

// A nested script ("\I") plays where it is named and the caller goes on.
TEST_F(TutorialLinks, a_nested_script_plays_in_place) {
    EXPECT_EQ(events_of("a\\I\"inner\"b"), (std::vector<ev>{{KD, 'A'},
                                                            {KU, 'A'},
                                                            {TUT_NOOP, 0},
                                                            {KD, 'X'},
                                                            {KU, 'X'},
                                                            {TUT_END_LEVEL, 1},
                                                            {KD, 'B'},
                                                            {KU, 'B'},
                                                            END}));
}

} // namespace

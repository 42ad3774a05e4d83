// Keyboard and mouse hooks over native controls and drawn windows, and
// journal playback feeding typed words and clicks through the real path.
#include "winloop_fixture.h"

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/wait.h"

// A playback script of key events, played with no delay.
static std::vector<journal_rec> script;
// Index of the record to be played next. It moves on PLAY_SKIP alone, so asking again before the
// skip gives the same record.
static size_t script_pos;

// The playback calls this back for each step. PLAY_SKIP advances the script; any other code copies
// out the current record without moving. Returning 0 plays the record at once, and -1 past the
// last one ends the playback, which is what the tests wait for.
static int play_script(int code, journal_rec *ev) {
    if (code == PLAY_SKIP) {
        script_pos++;
        return 0;
    }
    if (script_pos >= script.size()) return -1;
    *ev = script[script_pos];
    return 0;
}

// Keys typing a word: lower-case letters plainly, upper-case with Shift.
static std::vector<journal_rec> typing(const char *word) {
    std::vector<journal_rec> s;
    for (const char *p = word; *p; p++) {
        bool upper = *p >= 'A' && *p <= 'Z';
        // Key codes for letters are the upper-case characters, so 'e' (101) becomes 69, 'E'. A
        // character that is no letter passes as its own code.
        int vk = upper ? *p : (*p >= 'a' && *p <= 'z') ? *p - 32 : *p;
        // A capital makes four records: Shift down, letter down, letter up, Shift up. "aXb"
        // therefore gives eight.
        if (upper) s.push_back({MSG_KEYDOWN, VKEY_SHIFT, 0, 0});
        s.push_back({MSG_KEYDOWN, vk, 0, 0});
        s.push_back({MSG_KEYUP, vk, 0, 0});
        if (upper) s.push_back({MSG_KEYUP, VKEY_SHIFT, 0, 0});
    }
    return s;
}

// The callback takes no context, so the script is handed over in statics, which must be filled and
// rewound before the playback starts.
static void play(const std::vector<journal_rec> &s) {
    script = s;
    script_pos = 0;
    ASSERT_EQ(start_playback(play_script), 1);
}

static std::string chars_of(win_rec *w) {
    std::string s;
    for (const logged_msg &m : rlog.got)
        if (m.w == w && m.msg == MSG_CHAR) s += (char)m.wp;
    return s;
}

TEST_F(WinTest, PlaybackTypesWordIntoWindowProcedure) {
    win_rec *w = make_top("typing");
    // Focus decides where played keys go. Draining and then clearing the log drops the messages of
    // creation and focusing, which would otherwise come first and upset the front() checks below.
    set_focus(w);
    drain_queue();
    rlog.got.clear();
    play(typing("Hello"));
    ASSERT_TRUE(pump_until([] { return !playback_running(); }));
    drain_queue();
    EXPECT_EQ(chars_of(w), "Hello");
    // The key codes come as the keyboard gives them: Shift, then the letter.
    ASSERT_GE(rlog.got.size(), 2u);
    EXPECT_EQ(rlog.numbers(w).front(), (unsigned)MSG_KEYDOWN);
    EXPECT_EQ(rlog.got.front().wp, (uintptr_t)VKEY_SHIFT);
    // The high bit is set while a key is held, so this shows that the played release of Shift was
    // taken in.
    EXPECT_EQ(key_state(VKEY_SHIFT) & 0x8000, 0);
}

static hook_rec *swallow_hook;
static std::vector<std::pair<uintptr_t, bool>> hook_saw;

// Notes each key and returns 1 to swallow both the press and the release of X. Negative codes are
// handed down the chain unrecorded, and other keys go on to the next hook.
static intptr_t swallow_x(int code, uintptr_t key, intptr_t flags) {
    if (code < 0) return call_next_key_hook(swallow_hook, code, key, flags);
    // Bit 31 of the flags marks a release. The cast to 32 bits keeps the shift free of sign
    // extension.
    bool release = ((uint32_t)flags >> 31) & 1;
    hook_saw.push_back({key, release});
    if (key == 'X') return 1;
    return call_next_key_hook(swallow_hook, code, key, flags);
}

TEST_F(WinTest, KeyboardHookSwallowsKeyTypedIntoNativeEdit) {
    win_rec *top = make_top("box");
    win_rec *edit =
        create_window(0, "EDIT", "", STYLE_CHILD | STYLE_VISIBLE, 10, 10, 120, 24, top, 1164, nullptr);
    ASSERT_NE(edit, nullptr);
    set_focus(edit);
    drain_queue();
    rlog.got.clear();
    hook_saw.clear();
    swallow_hook = install_key_hook(swallow_x);
    play(typing("aXb"));
    ASSERT_TRUE(pump_until([] { return !playback_running(); }));
    drain_queue();
    char text[32];
    get_window_text(edit, text, sizeof text);
    EXPECT_STREQ(text, "ab");
    // The hook saw every press and release, the swallowed one included.
    std::vector<std::pair<uintptr_t, bool>> want{{'A', false}, {'A', true}, {VKEY_SHIFT, false},
                                                 {'X', false}, {'X', true}, {VKEY_SHIFT, true},
                                                 {'B', false}, {'B', true}};
    EXPECT_EQ(hook_saw, want);
    // The parent heard of the user's change.
    int changes = 0;
    for (const logged_msg &m : rlog.got)
        if (m.w == top && m.msg == MSG_COMMAND && lo_word(m.wp) == 1164 && hi_word(m.wp) == EDIT_CHANGE)
            changes++;
    // One change for 'a' and one for 'b': the swallowed X never reached the edit control.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(remove_hook(swallow_hook), 1);
    // A second removal of the same hook answers 0.
    EXPECT_EQ(remove_hook(swallow_hook), 0);
}

static std::vector<unsigned> mouse_seen;
static win_rec *mouse_seen_window;
// Moves are kept out of the list but still record the window under the pointer.
static intptr_t watch_mouse(int, uintptr_t msg, const mouse_hook_rec *info) {
    if (msg != MSG_MOUSEMOVE) mouse_seen.push_back((unsigned)msg);
    mouse_seen_window = info->window;
    return msg == MSG_RBUTTONDOWN; // swallows right presses
}

TEST_F(WinTest, PlayedClicksAndMouseHook) {
    win_rec *w = make_top("clicks", 200, 150);
    drain_queue();
    rlog.got.clear();
    mouse_seen.clear();
    hook_rec *h = install_mouse_hook(watch_mouse);
    point_rec p{50, 40};
    // Journal records carry screen positions, while the window's messages must come back as client
    // 50, 40.
    client_to_screen(w, &p);
    play({{MSG_MOUSEMOVE, p.x, p.y, 0},
          {MSG_LBUTTONDOWN, p.x, p.y, 0},
          {MSG_LBUTTONUP, p.x, p.y, 0},
          {MSG_LBUTTONDOWN, p.x, p.y, 0}, // soon after: a double click
          {MSG_LBUTTONUP, p.x, p.y, 0},
          {MSG_RBUTTONDOWN, p.x, p.y, 0},
          {MSG_RBUTTONUP, p.x, p.y, 0},
          {MSG_MOUSEWHEEL, p.x, p.y, -240}});
    ASSERT_TRUE(pump_until([] { return !playback_running(); }));
    drain_queue();
    remove_hook(h);
    std::vector<unsigned> got;
    for (const logged_msg &m : rlog.got)
        if (m.w == w && m.msg >= MSG_LBUTTONDOWN && m.msg <= MSG_MOUSELAST) got.push_back(m.msg);
    // The right press is missing because the hook swallowed it; its release still arrives. The
    // second left press comes as a double click.
    std::vector<unsigned> want{MSG_LBUTTONDOWN, MSG_LBUTTONUP, MSG_LBUTTONDBLCLK,
                               MSG_LBUTTONUP,   MSG_RBUTTONUP, MSG_MOUSEWHEEL};
    EXPECT_EQ(got, want);
    std::vector<unsigned> hooked{MSG_LBUTTONDOWN, MSG_LBUTTONUP, MSG_LBUTTONDBLCLK, MSG_LBUTTONUP,
                                 MSG_RBUTTONDOWN, MSG_RBUTTONUP, MSG_MOUSEWHEEL};
    EXPECT_EQ(mouse_seen, hooked);
    EXPECT_EQ(mouse_seen_window, w);
    for (const logged_msg &m : rlog.got)
        if (m.msg == MSG_LBUTTONDOWN) {
            EXPECT_EQ(lparam_x(m.lp), 50);
            EXPECT_EQ(lparam_y(m.lp), 40);
            EXPECT_EQ(m.wp & MKF_LBUTTON, (uintptr_t)MKF_LBUTTON);
        } else if (m.msg == MSG_MOUSEWHEEL) {
            // The wheel's travel is a signed high word: without the cast, -240 would read as
            // 65296.
            EXPECT_EQ((int16_t)hi_word(m.wp), -240);
        }
}

TEST_F(WinTest, WaitStepDispatchesQueuedMessages) {
    win_rec *w = make_top();
    drain_queue();
    rlog.got.clear();
    post_message(w, MSG_USER + 40, 0, 0);
    // The message is already queued, so one step with no waiting time must deliver it.
    plat_wait_step(0);
    EXPECT_EQ(rlog.count(MSG_USER + 40), 1);
}

// Preferences driven through its window: the page list per schedule kind,
// a page written back when it is left, Cancel on the page shown, the texts
// that follow the weekend choice, the enable rules, and "Apply changes".
#include "dialog_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

#include "../schedfile/reader_helpers.h"
#include "fixture.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "model/times.h"
#include "panels/prefs.h"
#include "rules/rule_writer.h"
#include "shell/rsinn.h"

namespace {

int web_client_calls; // the follow-up that switches the web-client mode

struct Prefs : DialogTest {
    void (*saved_follow_up)(int, int, int) = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        saved_follow_up = prefs_web_client_changed;
        web_client_calls = 0;
        prefs_web_client_changed = [](int, int on, int) { web_client_calls += on ? 1 : 100; };
    }
    void TearDown() override {
        prefs_web_client_changed = saved_follow_up;
        prefs_fetch_outside = nullptr;
        close_logic_dialog(0);
        settings_set_defaults(&settings);
        clear_schedule();
        DialogTest::TearDown();
    }
    static QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(prefs_hwnd, 901)); }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int i = 0; i < list()->count(); i++) out.push_back(list()->item(i)->text().toStdString());
        return out;
    }
    static bool listed(const char *name) {
        for (auto &n : names())
            if (n == name) return true;
        return false;
    }
    // Chooses the page in the list with a click, as a user does.
    static void choose(const char *name) {
        QListWidget *l = list();
        for (int i = 0; i < l->count(); i++)
            if (l->item(i)->text().toStdString() == name) {
                l->scrollToItem(l->item(i));
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
                pump();
                return;
            }
        ADD_FAILURE() << "no page " << name;
    }
    static QAbstractButton *button(int id) {
        return qobject_cast<QAbstractButton *>(widget_of(prefs_page_hwnd, id));
    }
    static void click(int id) {
        QAbstractButton *b = button(id);
        ASSERT_TRUE(b) << id;
        // On the box and its text: a check box takes clicks there only.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        pump();
    }
    // A page's button that ends the dialog: no pump, the loop must see it end.
    static void click_last(int id) {
        QAbstractButton *b = button(id);
        ASSERT_TRUE(b) << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    static void press(int id) { // a button of the dialog itself; no pump, the loop must see it end
        QTest::mouseClick(widget_of(prefs_hwnd, id), Qt::LeftButton);
    }
    static std::string text(int id) {
        char t[200] = "";
        get_window_text(get_item(prefs_page_hwnd, id), t, sizeof t);
        return t;
    }
};

TEST_F(Prefs, PageListFollowsTheScheduleKind) {
    fx::call_schedule(2025);
    std::vector<std::string> call_names, block_names;
    while_up([&] {
        call_names = names();
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, -1);
    fx::block_schedule(2025);
    while_up([&] {
        block_names = names();
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, -1);
    auto has = [](const std::vector<std::string> &v, const char *n) {
        for (auto &s : v)
            if (s == n) return true;
        return false;
    };
    EXPECT_FALSE(has(call_names, "Block schedules"));
    EXPECT_FALSE(has(call_names, "Clinic scheduling"));
    EXPECT_TRUE(has(call_names, "Kavri Requests"));
    EXPECT_TRUE(has(call_names, "Call tallies"));
    EXPECT_FALSE(has(block_names, "Kavri Requests"));
    EXPECT_FALSE(has(block_names, "Kavri Trades"));
    EXPECT_FALSE(has(block_names, "Vac - PTO"));
    EXPECT_TRUE(has(block_names, "Block schedules"));
    EXPECT_EQ(call_names.size(), 18u);
    EXPECT_EQ(block_names.size(), 20u);
}

// Every control of every page stays on the byte of the settings block it was
// bound to (the block is rs.inn's layout); -1 marks the schedule's own values.
TEST(PrefsBindings, EveryControlKeepsItsByteOfTheBlock) {
    static const struct {
        const char *tmpl;
        std::vector<int> at;
    } want[] = {
        {"P_BLK", {841, 1015, 842, 1010, 853, 1489, 785, 2554}},
        {"P_BHD", {1327, 1327, 1332, 1332}},
        {"P_HLT", {807, 1012, 1603, 2181, 1011, 1011}},
        {"P_WEB2", {1545, 1582, 2190, 2481, 2202, 2599, 2120, -1, -1}},
        {"P_CLI",
         {983, 984, 985, 1056, 1057, 1058, 1060, 1069, 2618, 1064, 1022, 1197, 2615, 1529, 1328, 1328}},
        {"P_CAL", {760, 856, 750, 1014, 784, 2097, 2180, 2525}},
        {"P_SHI", {889, 1054, 2207, 2532, 2602, 2620, 2661, -1}},
        {"P_TEA", {917, 1491, 1492, 2225}},
        {"P_SYS", {980, 980, 980, 1061, 1960, 2223, 2708, -1, -1, 2832, 2836, 2894, 1199, 1791, 2805}},
        {"P_TLY", {1016, 1016, 2862, 2442, 1055, 2480, 2501, 2502, 2622, 2221, 2804, 2224}},
        {"P_PRI", {1033, 1033, 1033, 1033, 1053, 1329, 2076, 2216}},
        {"P_WEB", {1067, 1068, 1198, 1309, 1324, 1326, 1542, 1543, 2220}},
        {"P_WEBG", {1068, 1198, 1309, 1324, 2218, 1766, 2599, 889, -1, 2220, 2176, 2176, 2176}},
        {"P_PGR", {2230, 1476, 2553, 2063, 1945, 1947}},
        {"P_PGR2", {2128, 2183, 2185, 2188, 2226, 2433, 2498, 2555, 1961}},
        {"P_CBR", {2187, 1544, 2206, 2714, 1944, 1944, 1944, 1944, 1948, 1948}},
        {"P_OOP_RES", {1066, 1066, 1066, 1767, 1768, 2099, -1, 1065, 1765, -1, -1, 2125, 2673, -1}},
        {"P_OOP_ATT", {1066, 1066, 1066, 1767, 1768, 2099, 1065, 2219, 2098, 2177, 2728}},
        {"P_ARQ",
         {1543, 2605, 2608, 2612, 2612, 2724, 2864, 2868, 1477, 1560, 2431, 2179, 2726, 2077, 2863, 2430,
          2635, 2637}},
        {"P_TLY2",
         {1922, 1924, 2831, 2831, 1929, 2174, 2621, 2504, 2552, 2552, 2552, 2552, 2552, 2552, 2552, 2639}},
        {"P_PWD", {2132, 2133, 2444, 2604, 2727, 2730, 2505, 2556, 2557, 2619, -1, -1}},
        {"P_MSG", {-1, -1, -1, -1, -1, -1}},
        {"P_TRD", {-1, -1, -1, -1, -1, -1, -1, -1, 2616, 2720, 2725, 2432, 2715, 2673, 2712}},
        {"P_IMP", {2753, 2754}},
        {"P_VAC", {2840, 2842, -1, 2895, 2872, 2876, 2880}},
    };
    ASSERT_EQ((int)(sizeof want / sizeof want[0]), pref_page_count);
    const uint8_t *base = (const uint8_t *)&settings;
    for (int p = 0; p < pref_page_count; p++) {
        SCOPED_TRACE(pref_pages[p].tmpl);
        EXPECT_STREQ(pref_pages[p].tmpl, want[p].tmpl);
        size_t n = 0;
        for (const pref_bind *b = pref_pages[p].binds; b->kind; b++, n++) {
            ASSERT_LT(n, want[p].at.size());
            ptrdiff_t off = b->ptr - base;
            int at = off >= 0 && off < (ptrdiff_t)sizeof settings ? (int)off : -1;
            EXPECT_EQ(at, want[p].at[n]) << "control " << b->id;
        }
        EXPECT_EQ(n, want[p].at.size());
    }
}

// A start page the schedule does not list opens the first entry; the page
// opened is the one the next run starts on.
TEST_F(Prefs, StartPageNotListedOpensTheFirstEntry) {
    fx::call_schedule(2025);
    std::string first, selected;
    while_up([&] {
        first = list()->item(0)->text().toStdString();
        selected = list()->currentItem() ? list()->currentItem()->text().toStdString() : "";
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 2); // "Highlighter" is for block schedules
    EXPECT_EQ(selected, first);
    int opened = settings.prefs_start_page;
    EXPECT_NE(opened, 2);
    while_up([&] {
        selected = list()->currentItem() ? list()->currentItem()->text().toStdString() : "";
        press(ID_CANCEL);
    });
    settings.prefs_start_page = (uint8_t)opened;
    run_preferences(0, main_hwnd, opened);
    EXPECT_EQ(selected, first);
}

// Reopened, the dialog stands where it was left, however often it opens:
// its narrowing to the page list's width must not shift a saved place.
TEST_F(Prefs, ReopensWhereItWasLeft) {
    fx::call_schedule(2025);
    settings.prefs_pos[0] = settings.prefs_pos[1] = 0;
    std::vector<rect_rec> seen;
    for (int i = 0; i < 3; i++) {
        while_up([&] {
            rect_rec r;
            get_window_rect(prefs_hwnd, &r);
            seen.push_back(r);
            press(ID_OK);
        });
        run_preferences(0, main_hwnd, 8);
    }
    ASSERT_EQ(seen.size(), 3u);
    for (int i = 1; i < 3; i++) {
        EXPECT_EQ(seen[i].left, seen[0].left) << "opening " << i + 1;
        EXPECT_EQ(seen[i].top, seen[0].top) << "opening " << i + 1;
        EXPECT_EQ(seen[i].right - seen[i].left, seen[0].right - seen[0].left) << "opening " << i + 1;
    }
}

TEST_F(Prefs, LeavingAPageWritesItAndCancelKeepsIt) {
    fx::call_schedule(2025);
    settings.web_client_mode = 0;
    settings.prefs_start_page = 8;
    while_up([&] {
        click(932); // "Run as a web client"
        choose("Calendar format");
        EXPECT_EQ(settings.web_client_mode, 1) << "written as the page was left";
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 8);
    EXPECT_EQ(settings.web_client_mode, 1) << "Cancel on page 5 does not undo page 8";
    EXPECT_EQ(web_client_calls, 1) << "the mode's follow-up runs once the dialog is closed";
    EXPECT_EQ(settings.prefs_start_page, 5);
}

TEST_F(Prefs, CancelPutsBackThePageOnScreen) {
    fx::call_schedule(2025);
    settings.cal_labels_in_cells = 0;
    while_up([&] {
        click(930);
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 5);
    EXPECT_EQ(settings.cal_labels_in_cells, 0);
    while_up([&] {
        click(930);
        press(ID_OK);
    });
    run_preferences(0, main_hwnd, 5);
    EXPECT_EQ(settings.cal_labels_in_cells, 1);
}

TEST_F(Prefs, WeekendChoiceRenamesTheTwoChecks) {
    fx::call_schedule(2025);
    settings.weekend_fri_sat = 1; // enabled whatever the zone
    std::string before930, after930, after931;
    while_up([&] {
        click(937); // off
        before930 = text(930);
        click(937); // on again
        after930 = text(930);
        after931 = text(931);
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 9);
    EXPECT_EQ(before930, "Put Friday shifts in wkend total if they end after:");
    EXPECT_EQ(after930, "Put Thurs. shifts in wkend total if they end after:");
    EXPECT_EQ(after931, "Put Sat. shifts in wkday total if they start on or after:");
}

TEST_F(Prefs, TargetDaysOutOfRangeShowZero) {
    fx::call_schedule(2025);
    settings.target_days = 400;
    std::string shown;
    while_up([&] {
        shown = text(910);
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 17);
    EXPECT_EQ(shown, "0");
}

TEST_F(Prefs, CancelClinicsRuleGreysTheChecks) {
    fx::block_schedule(2025);
    ASSERT_TRUE(new_obj(OBJ_RULE, "Cancel"));
    found_obj->kind_field = RT_CANCEL_CLINICS;
    std::vector<int> enabled;
    while_up([&] {
        for (int id : {930, 931, 939, 938}) enabled.push_back(button(id) && button(id)->isEnabled());
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 4);
    ASSERT_EQ(enabled.size(), 4u);
    EXPECT_EQ(enabled[0], 0);
    EXPECT_EQ(enabled[1], 0);
    EXPECT_EQ(enabled[2], 0);
    EXPECT_EQ(enabled[3], 1) << "Track cancelled clinics stays";
}

TEST_F(Prefs, SystemPageNeverEnablesApplyAndOkStores) {
    fx::call_schedule(2025);
    settings.skill_level = 2;
    int apply_enabled = -1;
    while_up([&] {
        click(950); // Expert
        apply_enabled = widget_of(prefs_hwnd, 3)->isEnabled();
        press(ID_OK);
    });
    run_preferences(0, main_hwnd, 8);
    EXPECT_EQ(apply_enabled, 0);
    EXPECT_EQ(settings.skill_level, 0);
}

TEST_F(Prefs, PasswordFieldsAreMaskedAndHoldSeventeen) {
    fx::call_schedule(2025);
    std::vector<int> masked, limits;
    while_up([&] {
        for (int id : {910, 911, 912, 913, 914}) {
            auto *e = qobject_cast<QLineEdit *>(widget_of(prefs_page_hwnd, id));
            masked.push_back(e && e->echoMode() == QLineEdit::Password);
            limits.push_back(e ? e->maxLength() : -1);
        }
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 18);
    ASSERT_EQ(masked.size(), 5u);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(masked[i], 1) << i;
        EXPECT_EQ(limits[i], 17) << i;
    }
    EXPECT_EQ(limits[4], 99) << "the admin ids";
}

// The two times checks of "Kavri Options, 2": when either was clear as the
// page opened, ticking one greys the other; both ticked, neither rules.
TEST_F(Prefs, TimesPairOnTheSecondWebPage) {
    fx::block_schedule(2025);
    struct {
        uint8_t hide_times, shift_times;
        int click; // the check ticked or cleared, 0 none
        bool enabled935, enabled937;
    } cases[] = {
        {0, 0, 0, true, true}, {0, 0, 935, true, false}, {0, 0, 937, false, true}, {1, 0, 0, true, false},
        {1, 1, 0, true, true}, {1, 1, 935, true, true}, // both were set: no rule, even with one cleared
    };
    for (auto &k : cases) {
        ((uint8_t *)&settings)[2202] = k.hide_times;
        ((uint8_t *)&settings)[2599] = k.shift_times;
        bool e935 = false, e937 = false;
        while_up([&] {
            if (k.click) click(k.click);
            e935 = button(935)->isEnabled();
            e937 = button(937)->isEnabled();
            press(ID_CANCEL);
        });
        run_preferences(0, main_hwnd, 3);
        EXPECT_EQ(e935, k.enabled935) << (int)k.hide_times << (int)k.shift_times << " " << k.click;
        EXPECT_EQ(e937, k.enabled937) << (int)k.hide_times << (int)k.shift_times << " " << k.click;
    }
}

// "Kavri login string:": OK stores the trimmed text and the block page's
// button shows " **"; an empty answer removes it; Cancel keeps it.
TEST_F(Prefs, DefaultLoginString) {
    fx::block_schedule(2025);
    auto answer = [](const char *text, bool ok) {
        while_up([text, ok] {
            win_rec *d = prompt_hwnd;
            if (!d) return;
            if (auto *le = qobject_cast<QLineEdit *>(widget_of(d, PROMPT_EDIT)))
                le->setText(QString::fromLatin1(text));
            QTest::mouseClick(widget_of(d, ok ? ID_OK : ID_CANCEL), Qt::LeftButton);
        });
    };
    // What is typed, whether OK answers, what is kept then and the button's
    // text after the answer (null: not looked at).
    struct step {
        const char *typed;
        bool ok;
        const char *kept, *label;
    };
    const step steps[] = {
        {"  grp=7  ", true, "grp=7", "Default login string **"},
        {"other", false, "grp=7", nullptr},
        {"   ", true, "", "Default login string"},
    };
    for (const step &st : steps) {
        SCOPED_TRACE(st.typed);
        std::string label;
        while_up([&] {
            answer(st.typed, st.ok);
            click(953);
            label = text(953);
            press(ID_OK);
        });
        run_preferences(0, main_hwnd, 11);
        EXPECT_STREQ(sch_hdr.dvpa ? sch_hdr.dvpa : "", st.kept);
        if (st.label) {
            EXPECT_EQ(label, st.label);
        }
    }
}

// The call schedules' page: a plain click on "Default screen" only chooses
// it; Ctrl+click asks for the login string.
TEST_F(Prefs, CallScheduleAsksOnCtrlClickOnly) {
    fx::call_schedule(2025);
    settings.web_login_screen = 1;
    while_up([&] {
        click(953);
        EXPECT_FALSE(prompt_hwnd);
        press(ID_OK);
    });
    run_preferences(0, main_hwnd, 11);
    EXPECT_EQ(settings.web_login_screen, 0);
    EXPECT_FALSE(sch_hdr.dvpa && sch_hdr.dvpa[0]);
    while_up([&] {
        while_up([] {
            if (auto *le = qobject_cast<QLineEdit *>(widget_of(prompt_hwnd, PROMPT_EDIT))) le->setText("x=1");
            QTest::mouseClick(widget_of(prompt_hwnd, ID_OK), Qt::LeftButton);
        });
        QTest::mouseClick(button(953), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(8, button(953)->height() / 2));
        pump();
        press(ID_OK);
    });
    run_preferences(0, main_hwnd, 11);
    ASSERT_TRUE(sch_hdr.dvpa);
    EXPECT_STREQ(sch_hdr.dvpa, "x=1");
}

// "Import - Export": each button writes the page back and fetches; a fetch
// that brought something closes Preferences, one that failed leaves it up.
TEST_F(Prefs, ImportButtonsFetchAndCloseOnSuccess) {
    fx::call_schedule(2025);
    static std::vector<int> asked;
    static int result;
    asked.clear();
    prefs_fetch_outside = [](int button) {
        asked.push_back(button);
        return result;
    };
    ((uint8_t *)&settings)[2753] = 0;
    result = 0;
    bool still_up = false;
    while_up([&] {
        click(930); // written back before the fetch
        click(950);
        still_up = is_window(prefs_hwnd);
        EXPECT_EQ(((uint8_t *)&settings)[2753], 1);
        click(951);
        result = 5;
        click_last(952);
    });
    run_preferences(0, main_hwnd, 21);
    EXPECT_TRUE(still_up);
    EXPECT_EQ(asked, (std::vector<int>{950, 951, 952}));
    EXPECT_FALSE(prefs_hwnd) << "the Andor fetch brought something: closed";
}

// "Advanced cancel rule ...": the page is written back, Preferences ends
// and the Rule Writer opens on the "Cancel clinics" rules.
TEST_F(Prefs, AdvancedCancelRuleOpensTheRuleWriter) {
    fx::block_schedule(2025);
    settings.clinics_closed_holidays = 0;
    while_up([&] {
        click(936); // "Clinics are closed during holidays"
        click_last(1476);
    });
    run_preferences(0, main_hwnd, 4);
    EXPECT_EQ(settings.clinics_closed_holidays, 1);
    EXPECT_TRUE(logic_dlg);
    EXPECT_EQ(logic_rule_type, RT_CANCEL_CLINICS);
}

// Every page of both schedule kinds fits inside the frame.
TEST_F(Prefs, EveryPageFitsItsFrame) {
    for (int block = 0; block < 2; block++) {
        if (block)
            fx::block_schedule(2025);
        else
            fx::call_schedule(2025);
        int pages[23];
        int n = prefs_page_list(pages);
        for (int i = 0; i < n; i++) {
            std::vector<std::string> outside;
            while_up([&] {
                rect_rec fr;
                get_window_rect(get_item(prefs_hwnd, 902), &fr);
                for (int id = 900; id < 1500; id++) {
                    if (id == 901 || id == 902) continue;
                    win_rec *c = get_item(prefs_hwnd, id);
                    if (!c || !is_visible(c)) continue;
                    rect_rec r;
                    get_window_rect(c, &r);
                    if (r.bottom > fr.bottom || r.right > fr.right + 2 || r.top < fr.top)
                        outside.push_back(std::to_string(id) + "(" + std::to_string(r.left) + "," +
                                          std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                                          std::to_string(r.bottom) + " in " + std::to_string(fr.left) + "," +
                                          std::to_string(fr.top) + "," + std::to_string(fr.right) + "," +
                                          std::to_string(fr.bottom) + ")");
                }
                press(ID_CANCEL);
            });
            run_preferences(0, main_hwnd, pages[i]);
            std::string all;
            for (auto &o : outside) all += o + " ";
            EXPECT_TRUE(outside.empty())
                << "page " << pages[i] << (block ? " (block)" : " (call)") << ": " << all;
        }
    }
}

// The page record of an index as the schedule kind shows it.
const pref_page_rec *page_shown(int index) {
    const char *want = index == 11   ? (acad_sched ? "P_WEB" : "P_WEBG")
                       : index == 15 ? (acad_sched ? "P_OOP_RES" : "P_OOP_ATT")
                                     : nullptr;
    for (int k = 0; k < pref_page_count; k++)
        if (pref_pages[k].index == index && (!want || !strcmp(pref_pages[k].tmpl, want)))
            return &pref_pages[k];
    return nullptr;
}

// Every value a page binds, changed through its control and confirmed with
// OK, comes back after a restart (rs.inn written and read) and a reopen of
// the schedule (its own values, kept under the file's tags).
TEST_F(Prefs, EveryValueComesBackAfterARestartAndAReopen) {
    std::string inn = testing::TempDir() + "prefs_rs.inn";
    for (int block = 0; block < 2; block++) {
        settings_set_defaults(&settings);
        if (block)
            fx::block_schedule(2025);
        else
            fx::call_schedule(2025);
        int pages[23];
        int n = prefs_page_list(pages);
        std::vector<const pref_bind *> bound;
        for (int i = 0; i < n; i++) {
            int changed = 0;
            while_up([&] {
                const pref_page_rec *p = page_shown(pages[i]);
                ASSERT_TRUE(p) << pages[i];
                std::vector<const void *> groups_done;
                for (const pref_bind *b = p->binds; b->kind; b++) {
                    bound.push_back(b);
                    QWidget *w = widget_of(prefs_page_hwnd, b->id);
                    if (!w || !w->isEnabled()) continue;
                    if (b->kind == 'c') {
                        click(b->id);
                        changed++;
                    } else if (b->kind == 'r') {
                        bool done = false;
                        for (const void *g : groups_done) done |= g == b->ptr;
                        if (done || button(b->id)->isChecked()) continue;
                        groups_done.push_back(b->ptr);
                        click(b->id);
                        changed++;
                    } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
                        char t[40];
                        if (b->etype == 't')
                            format_time_of_day(34, t, 0, 1, 0);
                        else if (b->etype == 'c' || b->etype == 'd')
                            snprintf(t, sizeof t, "%d", 7);
                        else
                            snprintf(t, (size_t)(b->max > 0 && b->max < 4 ? b->max : 4), "%s", "127");
                        le->setText(t);
                        pump();
                        changed++;
                    }
                }
                press(ID_OK);
            });
            run_preferences(0, main_hwnd, pages[i]);
            EXPECT_GT(changed, 0) << "page " << pages[i];
        }
        // What the pages left, value by value.
        // A check box keeps whether it is ticked (the file may store a
        // ticked value as another non-zero number).
        auto value_of = [](const pref_bind *b) {
            if (b->kind == 'c')
                return std::string(1, (char)(b->width == 4 ? *(const int32_t *)b->ptr != 0 : *b->ptr != 0));
            if (b->kind == 'e' && (b->etype == 's' || b->etype == 'p'))
                return std::string((const char *)b->ptr, strnlen((const char *)b->ptr, (size_t)b->size));
            return std::string((const char *)b->ptr, (size_t)(b->width == 4 ? 4 : 1));
        };
        std::vector<std::string> before;
        for (const pref_bind *b : bound) before.push_back(value_of(b));
        ASSERT_EQ(write_rs_inn_file(inn.c_str(), 10290), 1);
        pack_ids_as_read();
        std::string file = save_to_string();
        settings_set_defaults(&settings);
        clear_schedule();
        ASSERT_EQ(read_rs_inn_file(inn.c_str()), 1);
        load_from_string(file);
        for (size_t i = 0; i < bound.size(); i++)
            EXPECT_EQ(value_of(bound[i]), before[i])
                << (block ? "block" : "call") << " control " << bound[i]->id << " of page " << [&] {
                       for (int k = 0; k < pref_page_count; k++)
                           for (const pref_bind *b = pref_pages[k].binds; b->kind; b++)
                               if (b == bound[i]) return pref_pages[k].tmpl;
                       return "?";
                   }();
    }
    remove(inn.c_str());
}

} // namespace

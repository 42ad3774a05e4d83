// The font box driven through its combos: what typing a size does after
// the half-second pause, the one undo step it records, and a face chosen
// while the size field holds a number out of range.
#include "dialog_fixture.h"
#include "fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "combo_widget.h"
#include "model/undo.h"
#include "schedfile/header.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/font_box.h"
#include "shell/toolbox_mgr.h"
#include "views/page_layout.h"
#include "views/text_layout.h"

namespace {

struct FontBoxTest : DialogTest {
    char *face_slot = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        face_slot = face_names[0];
        fx::show(fx::small_block().page1);
        font_px = 16;
        str_free(&sch_hdr.font_face);
        undo_clear();
        redo_clear();
        do_command(CMD_FONT, 0);
        ASSERT_NE(font_box_hwnd, nullptr);
    }
    void TearDown() override {
        font_box_close();
        face_names[0] = face_slot;
        font_px = 16;
        str_free(&sch_hdr.font_face);
        DialogTest::TearDown();
    }
    static QComboBox *combo(int id) { return qobject_cast<QComboBox *>(get_item(font_box_hwnd, id)->frame); }
    // Types a size as the user does and lets the box's pause run out.
    static int type_size(const char *text) {
        QLineEdit *e = combo(FONT_SIZE_COMBO)->lineEdit();
        e->selectAll();
        QTest::keyClicks(e, text);
        pump();
        return apply_after_pause();
    }
    // The pause the box asked for, then the main window's timer.
    static int apply_after_pause() {
        if (tracked_timer != TIMER_FONT_APPLY || tracked_period != FONT_APPLY_MS) return -1;
        timer_stop();
        run_timer(TIMER_FONT_APPLY);
        return 1;
    }
};

TEST_F(FontBoxTest, opens_with_the_font_shown) {
    EXPECT_EQ(settings.font_open, 1);
    EXPECT_EQ(combo(FONT_SIZE_COMBO)->currentText().toStdString(), "16");
    EXPECT_EQ(combo(FONT_FACE_COMBO)->currentText().toStdString(), "Arial");
    EXPECT_NE(combo_texts(combo(FONT_SIZE_COMBO)).find("6,7,8,9,10,11,12,14,16,18,20,22,24,28"),
              std::string::npos);
    do_command(CMD_FONT, 0); // the command toggles the box
    EXPECT_EQ(font_box_hwnd, nullptr);
    EXPECT_EQ(settings.font_open, 0);
}

// Sizes outside 6 to 72 change nothing and record nothing; 14 applies
// after the pause as one step, which undo takes back and redo repeats.
TEST_F(FontBoxTest, typed_sizes) {
    struct {
        const char *typed;
        int font;
        int steps;
    } cases[] = {{"5", 16, 0}, {"73", 16, 0}, {"16", 16, 0}, {"14", 14, 1}};
    for (const auto &c : cases) {
        int before = undo_top;
        EXPECT_EQ(type_size(c.typed), 1) << c.typed; // every keystroke waits for the pause
        EXPECT_EQ(font_px, c.font) << c.typed;
        EXPECT_EQ(undo_top - before, c.steps) << c.typed;
    }
    EXPECT_EQ(sch_hdr.font_px, 14);
    undo_apply();
    EXPECT_EQ(font_px, 16);
    EXPECT_EQ(combo(FONT_SIZE_COMBO)->currentText().toStdString(), "16");
    redo_apply();
    EXPECT_EQ(font_px, 14);
}

// A size typed and confirmed with Enter at once, before the pause ran
// out, is applied as the box closes: OK does not drop what it confirms.
TEST_F(FontBoxTest, ok_right_after_typing_applies_the_size) {
    QLineEdit *e = combo(FONT_SIZE_COMBO)->lineEdit();
    e->selectAll();
    QTest::keyClicks(e, "12");
    QTest::keyClick(e, Qt::Key_Return);
    pump();
    EXPECT_EQ(font_box_hwnd, nullptr);
    EXPECT_EQ(font_px, 12);
    EXPECT_EQ(undo_top, 1);
    EXPECT_NE(tracked_timer, (int)TIMER_FONT_APPLY); // nothing left to apply later
    undo_apply();
    EXPECT_EQ(font_px, 16);
}

TEST_F(FontBoxTest, a_new_face_with_a_bad_size_changes_only_the_face) {
    QComboBox *faces = combo(FONT_FACE_COMBO);
    ASSERT_GT(faces->count(), 1);
    std::string other;
    for (int i = 0; i < faces->count() && other.empty(); i++)
        if (faces->itemText(i) != "Arial") other = faces->itemText(i).toStdString();
    QLineEdit *e = combo(FONT_SIZE_COMBO)->lineEdit();
    e->selectAll();
    QTest::keyClicks(e, "99");
    ASSERT_TRUE(pick_combo_entry(faces, other.c_str()));
    pump();
    EXPECT_EQ(apply_after_pause(), 1);
    EXPECT_EQ(font_px, 16);
    EXPECT_STREQ(schedule_font_face(), other.c_str());
    EXPECT_EQ(undo_top, 1);
    undo_apply();
    EXPECT_STREQ(schedule_font_face(), "Arial");
}

} // namespace

// Notes and meetings: the routines on a record's days, and the "Post a
// note" box used as a user uses it (typing into its text field, its
// buttons), on a small call schedule.
#include "dialog_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <string>

#include "../schedfile/save_helpers.h"
#include "fixture.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/undo.h"
#include "panels/note_box.h"
#include "panels/note_ops.h"
#include "panels/refresh_boxes.h"
#include "platform/input.h"
#include "schedfile/header.h"
#include "schedfile/reader_internal.h"
#include "tally/weight_adj.h"

namespace {

void press(Qt::Key key, int down) {
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(win_client_widget(main_hwnd), &e);
}

// The first day index from `from` on that falls on the weekday (0 Sunday).
int next_weekday(int from, int wd) {
    for (int i = from; i < from + 7; i++)
        if (weekday_plain(day_of_index(i)) == wd) return i;
    return from;
}

const char *text_of(const note_rec *n) {
    return n && n->text ? n->text : "";
}

struct Notes : DialogTest {
    fx::call_set c;
    int day = 0;
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call();
        c.calls->col_unit = 0;
        c.calls->jd = sched_first_jd;
        c.calls->ndays = 90;
        fx::show(c.calls);
        day = 1;
        cursor_row = row_of_obj(c.med_call->id);
        cursor_col = day_to_column(day_of_index(day));
        key_state_reset();
        note_pos = 0;
        note_attach_person = 0;
        note_attach_target = nullptr;
        settings.note_new_private = 0;
        settings.note_default_color = 0;
    }
    void TearDown() override {
        close_note_box();
        key_state_reset();
        DialogTest::TearDown();
    }
    // Types into the box's text field the way the keyboard does.
    void type(const char *keys) {
        QWidget *w = widget_of(note_box_hwnd, PNOTE_TEXT);
        ASSERT_NE(w, nullptr);
        w->setFocus();
        for (const char *k = keys; *k; k++) {
            Qt::Key key = *k == '\r' ? Qt::Key_Return : (Qt::Key)QChar(*k).toUpper().unicode();
            QString text = *k == '\r' ? QString("\r") : QString(QChar(*k));
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(w, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(w, &up);
        }
        pump();
    }
    std::string field() {
        char buf[3000];
        get_dlg_item_text(note_box_hwnd, PNOTE_TEXT, buf, sizeof buf);
        return buf;
    }
};

} // namespace

TEST_F(Notes, ThreeDayNoteIsFoundOnTheDaysItSpans) {
    int monday = next_weekday(10, 1);
    ASSERT_EQ(note_set(c.med_call, nullptr, 1, 0, monday, 0, 3, 0, 0, 0, "Conference", 0, 0), 2);
    struct {
        int offset;
        bool found;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-1, false}};
    for (auto &k : cases) {
        SCOPED_TRACE(k.offset);
        note_rec *n = note_at_day(c.med_call, monday + k.offset);
        EXPECT_EQ(n != nullptr, k.found);
        if (n) {
            EXPECT_EQ(n->start_day, monday);
        }
    }
    EXPECT_EQ(note_at_day(c.med_call, 0), nullptr);
    EXPECT_EQ(note_at_day(c.med_call, DAY_LAST_INDEX + 1), nullptr);
}

TEST_F(Notes, SetReplacesAndEmptyTextDeletes) {
    EXPECT_EQ(note_set(c.med_call, nullptr, 1, 0, 5, 2, 1, 0, 0, 0, "  swap\n with Bo  ", 0, 0), 2);
    note_rec *n = note_at_day(c.med_call, 5);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->text, "swap with Bo") << "line feeds dropped, blanks trimmed";
    EXPECT_EQ(n->changed, 1);
    EXPECT_EQ(note_set(c.med_call, nullptr, 1, 0, 5, 2, 1, 0, 0, 0, "swap", 0, 0), 1);
    EXPECT_EQ(note_at_day(c.med_call, 5), n) << "the record is reused";
    EXPECT_EQ(note_set(c.med_call, nullptr, 1, 0, 5, 2, 1, 0, 0, 0, " ", 0, 0), 1);
    EXPECT_EQ(note_at_day(c.med_call, 5), nullptr);
    EXPECT_EQ(note_set(c.med_call, nullptr, 1, 0, 0, 0, 1, 0, 0, 0, "day 0", 0, 0), 0);
}

TEST_F(Notes, WeightAdjustmentTakesColourFiveAndLosesItWhenGone) {
    note_set(c.ann, nullptr, 1, 0, 3, 2, 1, 0, 0, 0, "Tally weight adj. = 0.5", 0, 0);
    note_rec *n = note_at_day(c.ann, 3);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->color, NOTE_WEIGHT_COLOR);
    EXPECT_FLOAT_EQ(n->adjust, 0.5f);
    EXPECT_EQ(note_set(c.ann, nullptr, 1, 0, 3, 5, 1, 0, 0, 0, "plain again", 0, 0), 1);
    EXPECT_EQ(n->color, 0);
    EXPECT_EQ(n->adjust, 0.0f);
}

TEST_F(Notes, MeetingAlreadyOnTheDateRowIsRefused) {
    cursor_row = 0;
    note_pos = 0;
    ASSERT_NE(note_set(c.calls, nullptr, 1, 0, 4, 0, 1, 0, 0, 0, "Staff meeting", 0, 0), 0);
    note_pos = 1; // typing after the day's meetings
    EXPECT_EQ(note_set(c.calls, nullptr, 1, 0, 4, 0, 1, 0, 0, 0, "Staff meeting", 0, 0), 0);
    EXPECT_NE(note_set(c.calls, nullptr, 1, 0, 4, 0, 1, 0, 0, 0, "M&M conference", 0, 0), 0);
    ASSERT_NE(c.calls->notes[4], nullptr);
    EXPECT_STREQ(text_of(c.calls->notes[4]), "Staff meeting");
    EXPECT_STREQ(text_of(c.calls->notes[4]->next), "M&M conference");
    EXPECT_EQ(c.calls->notes[4]->next->next, nullptr);
}

TEST_F(Notes, ClearingOldNotesAsksCountsKeptOnesAndAltTakesThemToo) {
    note_set(c.med_call, nullptr, 1, 0, 2, 0, 1, 0, 0, 0, "old one", 0, 0);
    note_set(c.med_call, nullptr, 1, 1, 3, 0, 1, 0, 0, 0, "kept one", 0, 0);
    note_set(c.surg_call, nullptr, 1, 0, 4, 0, 1, 0, 0, 0, "old two", 0, 0);
    note_set(c.surg_call, nullptr, 1, 0, 40, 0, 1, 0, 0, 0, "recent", 0, 0);
    msgbox_test_mode(1);
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(clear_old_notes(10, 1), 2);
    ASSERT_EQ(msgbox_shown_count(), 1);
    char last[24], expect[200];
    date_mdy(day_of_index(4), last, '/');
    snprintf(expect, sizeof expect,
             "Clear 2 old notes from %s and earlier?\r(1 old note will remain on file)", last);
    EXPECT_STREQ(msgbox_shown_text(0), expect);
    EXPECT_NE(note_at_day(c.med_call, 3), nullptr) << "the kept note stays";
    EXPECT_NE(note_at_day(c.surg_call, 40), nullptr) << "a note after the end stays";

    msgbox_clear();
    msgbox_test_mode(1);
    msgbox_push_answer(ID_YES);
    press(Qt::Key_Alt, 1);
    EXPECT_EQ(clear_old_notes(10, 1), 1);
    press(Qt::Key_Alt, 0);
    EXPECT_EQ(note_at_day(c.med_call, 3), nullptr) << "Alt removes kept notes too";

    msgbox_clear();
    msgbox_test_mode(1);
    EXPECT_EQ(clear_old_notes(10, 1), 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "There are no old notes to clear.");
}

TEST_F(Notes, NoAnswerToClearingChangesNothing) {
    note_set(c.med_call, nullptr, 1, 0, 2, 0, 1, 0, 0, 0, "old one", 0, 0);
    msgbox_test_mode(1);
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(clear_old_notes(10, 1), 0);
    EXPECT_NE(note_at_day(c.med_call, 2), nullptr);
}

TEST_F(Notes, PastedWeightNoteOnALinesPageLandsOnThePerson) {
    obj_rec *row = c.med_call; // Ann works it on the cursor day
    ASSERT_EQ(cursor_cell_kind(), CK_PERSON);
    note_set(&doc_notes[0], nullptr, 1, 0, 1, 0, 1, 0, 0, 0, "Tally weight adj. = -1", 0, 0);
    EXPECT_EQ(note_paste(2, 1), 1); // quick note 2 is day 1 of the document's chain
    note_rec *n = note_at_day(c.ann, day);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->color, NOTE_WEIGHT_COLOR);
    EXPECT_EQ(note_at_day(row, day), nullptr) << "not on the shift";
    EXPECT_EQ(note_paste(3, 1), 0) << "an empty quick note slot pastes nothing";
}

TEST_F(Notes, DeleteSameRemovesMatchingNotesInTheRange) {
    for (int d : {5, 6, 7, 30}) note_set(c.med_call, nullptr, 1, 0, d, 1, 1, 0, 0, 0, "On leave", 0, 0);
    note_set(c.med_call, nullptr, 1, 0, 8, 2, 1, 0, 0, 0, "On leave", 0, 0); // another colour
    note_rec *keep = note_at_day(c.med_call, 5);
    EXPECT_EQ(note_delete_same(c.med_call->notes, keep, 1, 20), 2);
    EXPECT_EQ(note_at_day(c.med_call, 5), keep);
    EXPECT_NE(note_at_day(c.med_call, 8), nullptr);
    EXPECT_NE(note_at_day(c.med_call, 30), nullptr);
}

TEST_F(Notes, NoteColours) {
    note_rec n{};
    struct {
        int index, flag, code;
    } cases[] = {{1, 0, 13}, {2, 0, 49}, {3, 0, 1}, {4, 0, 12}, {5, 0, 15}, {0, 0, 50}, {0, 1, 7}};
    for (auto &k : cases) {
        n.color = (uint8_t)k.index;
        EXPECT_EQ(note_color(&n, k.flag), k.code) << k.index << " " << k.flag;
    }
}

TEST_F(Notes, LongestNoteFullOfLineBreaksIsWrittenAndReadBackWhole) {
    // Each CR costs two characters in the file: the box keeps what fits.
    std::string typed;
    for (int i = 0; i < NOTE_TEXT_MAX / 2; i++) typed += "a\r";
    char text[NOTE_TEXT_MAX + 1];
    snprintf(text, sizeof text, "%s", typed.c_str());
    EXPECT_EQ(note_fit_text(text), 1);
    note_set(c.ann, nullptr, 1, 0, 7, 0, 1, 0, 0, 0, text, 0, 0);
    note_rec *n = note_at_day(c.ann, 7);
    ASSERT_NE(n, nullptr);
    std::string kept = n->text;
    ASSERT_GT(kept.size(), 900u);

    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    set_fixed_moment(&info);
    std::string file = write_to_string(info);
    size_t at = file.find("PNOT=1 0 7 ");
    ASSERT_NE(at, std::string::npos);
    std::string line = file.substr(at + 5, file.find('\n', at) - at - 5);
    obj_rec back{};
    read_note_line(&back, line.c_str());
    ASSERT_NE(back.notes, nullptr);
    EXPECT_EQ(std::string(text_of(back.notes[7])), kept);
    free_note_chains(&back.notes);
}

// ---- The box ----

TEST_F(Notes, TypingCreatesChangesAndEmptyingDeletesTheDaysNote) {
    ASSERT_EQ(open_note_box(), 1);
    pump();
    EXPECT_EQ(note_row, c.med_call);
    type("On");
    note_rec *n = note_at_day(c.med_call, day);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->text, "On");
    EXPECT_EQ(n->publish, 1);
    type(" call");
    EXPECT_STREQ(text_of(note_at_day(c.med_call, day)), "On call");
    QPlainTextEdit *e = qobject_cast<QPlainTextEdit *>(widget_of(note_box_hwnd, PNOTE_TEXT));
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &del);
    pump();
    EXPECT_EQ(note_at_day(c.med_call, day), nullptr);
}

TEST_F(Notes, EnterTwiceEndsEditingAndDropsBothLineEnds) {
    ASSERT_EQ(open_note_box(), 1);
    pump();
    type("Swap\r\r");
    EXPECT_STREQ(text_of(note_at_day(c.med_call, day)), "Swap");
    EXPECT_EQ(field(), "Swap");
}

TEST_F(Notes, BoxShowsTheCursorDaysNoteAndItsCaption) {
    note_set(c.med_call, nullptr, 0, 0, day, 0, 1, 0, 0, 0, "line one\rline two", 0, 0);
    ASSERT_EQ(open_note_box(), 1);
    pump();
    EXPECT_EQ(field(), "line one\r\nline two");
    char caption[80];
    get_window_text(note_box_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Post a note");
    cursor_row = 0;
    note_box_refresh(0);
    get_window_text(note_box_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Meeting or Note");
}

TEST_F(Notes, PublishPrivateAndDeleteButtons) {
    note_set(c.med_call, nullptr, 1, 0, day, 0, 1, 0, 0, 0, "Bring pager", 0, 0);
    ASSERT_EQ(open_note_box(), 1);
    pump();
    send_dlg_command(note_box_hwnd, PNOTE_PRIVATE, BUTTON_CLICKED);
    EXPECT_EQ(note_at_day(c.med_call, day)->publish, 0);
    send_dlg_command(note_box_hwnd, PNOTE_PUBLISH, BUTTON_CLICKED);
    EXPECT_EQ(note_at_day(c.med_call, day)->publish, 1);
    send_dlg_command(note_box_hwnd, PNOTE_DELETE, BUTTON_CLICKED);
    EXPECT_EQ(note_at_day(c.med_call, day), nullptr);
    // Without a note the private button sets the default for new notes.
    send_dlg_command(note_box_hwnd, PNOTE_PRIVATE, BUTTON_CLICKED);
    EXPECT_EQ(settings.note_new_private, 1);
}

TEST_F(Notes, AttachMovesTheShiftsNoteToThePerson) {
    note_set(c.med_call, nullptr, 1, 0, day, 3, 1, 7, 0, 0, "Late start", 0, 0);
    ASSERT_EQ(cursor_cell_kind(), CK_PERSON);
    ASSERT_EQ(open_note_box(), 1);
    pump();
    send_dlg_command(note_box_hwnd, PNOTE_ATTACH, BUTTON_CLICKED);
    EXPECT_EQ(note_at_day(c.med_call, day), nullptr);
    note_rec *n = note_at_day(c.ann, day);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->text, "Late start");
    EXPECT_EQ(n->color, 3);
    EXPECT_EQ(n->recipient, 7) << "from the shift to the person with all its fields";
}

TEST_F(Notes, WeightAdjustmentItemAndNoteOnThePersonView) {
    const char *items[8] = {"&Edit", nullptr};
    EXPECT_EQ(add_weight_adj_item(items, 1), 1) << "outside the person view";
    EXPECT_EQ(items[1], nullptr);
    person_view = c.ann->id;
    cursor_row = 1;
    EXPECT_EQ(add_weight_adj_item(items, 1), 1) << "no line weighs its days";
    c.med_call->weights[6] = 150;
    ASSERT_EQ(add_weight_adj_item(items, 1), 3);
    EXPECT_STREQ(items[1], "");
    EXPECT_STREQ(items[2], "&Tally-weight adjustment...");
    EXPECT_EQ(items[3], nullptr);

    // A day without a note gets one holding the tag; the weight is typed at its end.
    int d = column_day_index(cursor_col);
    edit_weight_adj_note();
    pump();
    ASSERT_NE(note_box_hwnd, nullptr);
    ASSERT_STREQ(text_of(note_at_day(c.ann, d)), "Tally weight adj. =");
    QWidget *w = widget_of(note_box_hwnd, PNOTE_TEXT);
    ASSERT_NE(w, nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2");
    QCoreApplication::sendEvent(w, &down);
    pump();
    EXPECT_STREQ(text_of(note_at_day(c.ann, d)), "Tally weight adj. =2");
    EXPECT_FLOAT_EQ(note_at_day(c.ann, d)->adjust, 2);
    EXPECT_EQ(note_at_day(c.ann, d)->color, NOTE_WEIGHT_COLOR);
    // A note already tagged stays as it is; another gets the tag on a line of its own.
    edit_weight_adj_note();
    EXPECT_STREQ(text_of(note_at_day(c.ann, d)), "Tally weight adj. =2");
    note_set(c.ann, nullptr, 1, 0, d + 1, 0, 1, 0, 0, 0, "Moonlight", 0, 0);
    cursor_col++;
    edit_weight_adj_note();
    pump();
    EXPECT_STREQ(text_of(note_at_day(c.ann, d + 1)), "Moonlight\rTally weight adj. =");
    EXPECT_EQ(field(), "Moonlight\r\nTally weight adj. =");
    c.med_call->weights[6] = 100;
    person_view = 0;
}

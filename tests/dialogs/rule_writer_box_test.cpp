// The Rule Writer box driven as a user drives it: its buttons clicked,
// names typed into the rule field, entries of the choice list clicked,
// nodes of the picture pressed, dragged and right-clicked, keys typed while
// the box is active, and the questions it asks answered from a script.
#include "dialog_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/rule_types.h"
#include "model/rule_writer_state.h"
#include "platform/hooks.h"
#include "rules/dar_box.h"
#include "rules/day_after.h"
#include "rules/rule_fixture.h"
#include "rules/rule_writer.h"
#include "rules/rule_writer_edit.h"
#include "rules/rule_writer_hooks.h"
#include "schedfile/rule_file.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "shell/timers.h"

namespace {

// The chain as text: one character per node ("S" staff, "C" Call / Shift,
// "W" weekday, "_" placeholder, the operators as written, "i" for "if").
std::string chain(const rule_rec *r) {
    std::string out;
    // A null rule gives an empty string. The switch is the loop's whole body, so each break leaves
    // the switch and the walk goes on to the next node.
    for (const cond_node *n = r ? r->first_cond : nullptr; n; n = n->next) switch (n->chosen_kind) {
        case CK_STAFF:
            out += 'S';
            break;
        case CK_CALL:
            out += 'C';
            break;
        case CK_WEEKDAY:
            out += 'W';
            break;
        case CK_SKILL:
            out += 'T';
            break;
        case OP_NOP:
            out += '_';
            break;
        case OP_OPEN:
            out += '(';
            break;
        case OP_CLOSE:
            out += ')';
            break;
        case OP_OR:
            out += '+';
            break;
        case OP_MINUS:
            out += '-';
            break;
        case OP_IF:
            out += 'i';
            break;
        default:
            // A kind without a letter of its own shows as "?", so an unexpected node makes the
            // comparison fail instead of vanishing from the text.
            out += '?';
        }
    return out;
}

// Zero-based position of the node in cur_rule's chain; -1 when there is no current rule, when the
// node is null or when it belongs to another chain.
int pos_of(const cond_node *n) {
    int i = 0;
    for (const cond_node *c = cur_rule ? cur_rule->first_cond : nullptr; c; c = c->next, i++)
        if (c == n) return i;
    return -1;
}

// Fixture for the box. The helpers reach it through the global logic_dlg and the rule through
// cur_rule, so a test has to open the writer before using them. The set c holds the people, lines
// and services of the small schedule that the rules refer to.
struct RuleWriterBox : DialogTest {
    fx::call_set c;
    // The base comes first, then the schedule is built and shown. The rule type is set because
    // opening by command passes none, and the message record is cleared last so that a test's
    // first question has index 0.
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call();
        fx::show(c.calls);
        fx::use_temp_folder("rwbox");
        logic_rule_type = RT_STAFFBY;
        msgbox_clear();
    }
    // Both boxes are closed here because a test that stops at a failed ASSERT never reaches its
    // own closing call. This happens before the base class takes its own part down.
    void TearDown() override {
        close_logic_dialog(0);
        close_dar_dialog();
        DialogTest::TearDown();
    }
    void click(int id) {
        QTest::mouseClick(widget_of(logic_dlg, id), Qt::LeftButton);
        // Lets the events that follow from the click run, so the caller can check the result on
        // its next line.
        pump();
    }
    QWidget *picture() { return widget_of(logic_dlg, RW_PICTURE); }
    // node_point relies on positions kept in the nodes, so a test that presses on the picture
    // calls this first, after opening its rule.
    void repaint_picture() {
        picture()->repaint();
        pump();
    }
    // The middle of node i's box in the picture.
    QPoint node_point(int i) {
        // Counts from 0, so 2 steps twice and lands on the third node. The position must exist in
        // the chain, because the node reached is read without a check.
        cond_node *n = cur_rule->first_cond;
        while (n && i-- > 0) n = n->next;
        return QPoint((n->pic_left + n->pic_right) / 2, picture()->height() / 2);
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(logic_dlg, RW_LIST)); }
    // A click on the list's entry with that text.
    void click_entry(const char *text) {
        QListWidget *l = list();
        for (int i = 0; i < l->count(); i++)
            if (l->item(i)->text() == text) {
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
                pump();
                // Only the first entry with the text is clicked. A second click could undo the
                // first, as an entry's mark toggles.
                return;
            }
        // Records the failure without stopping the test, so the missing entry is named along with
        // whatever checks fail because of it.
        ADD_FAILURE() << "no entry " << text;
    }
};

TEST_F(RuleWriterBox, TheCommandOpensTheBoxOnANewRuleAndClosesIt) {
    do_command(CMD_RULE_WRITER, 0);
    pump();
    ASSERT_NE(logic_dlg, nullptr);
    EXPECT_EQ(settings.logic_open, 1);
    char caption[40];
    get_window_text(logic_dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Rule Writer");
    ASSERT_NE(cur_rule, nullptr);
    EXPECT_STREQ(cur_rule->name, "Staff-by rule 1");
    // A new rule is never without nodes: it starts with one placeholder for the user to fill in.
    EXPECT_EQ(chain(cur_rule), "_");
    // The same command closes the box when it is already open, and the setting that remembers it
    // is turned off with it.
    do_command(CMD_RULE_WRITER, 0);
    pump();
    EXPECT_EQ(logic_dlg, nullptr);
    EXPECT_EQ(settings.logic_open, 0);
}

// The box opens at the size it was left at, frame and all, every time: it
// neither grows by its frame at each opening nor outgrows the screen.
TEST_F(RuleWriterBox, ReopensAtTheSizeItWasLeftAt) {
    settings.logic_size[0] = 640;
    settings.logic_size[1] = 480;
    for (int round = 0; round < 3; round++) {
        do_command(CMD_RULE_WRITER, 0);
        pump();
        ASSERT_NE(logic_dlg, nullptr);
        rect_rec r;
        ASSERT_TRUE(get_window_rect(logic_dlg, &r));
        EXPECT_EQ(r.right - r.left, 640) << "opening " << round;
        EXPECT_EQ(r.bottom - r.top, 480) << "opening " << round;
        // Checked while the box is up, since opening must not write a different size back; an
        // error of one frame would add up over the three rounds.
        EXPECT_EQ(settings.logic_size[0], 640) << "opening " << round;
        do_command(CMD_RULE_WRITER, 0);
        pump();
        ASSERT_EQ(logic_dlg, nullptr);
    }
}

TEST_F(RuleWriterBox, OpeningOnTheRuleItShowsClosesIt) {
    rule_rec *r = rx::rule("Nights", RT_STAFFBY);
    rx::cond(r, CK_STAFF, {c.ann->id});
    // The call returns the id of the rule it shows, and 0 when it closed the box instead.
    EXPECT_EQ(open_rule_writer(r->id, RT_STAFFBY), r->id);
    ASSERT_NE(logic_dlg, nullptr);
    EXPECT_EQ(cur_rule, r);
    EXPECT_EQ(open_rule_writer(r->id, RT_STAFFBY), 0);
    EXPECT_EQ(logic_dlg, nullptr);
}

// The box left open over a schedule that was replaced opens on the new
// schedule's rule of the same id instead of closing.
TEST_F(RuleWriterBox, AfterAnotherScheduleTheRuleOfTheSameIdIsShown) {
    rule_rec *r = rx::rule("Nights", RT_STAFFBY);
    rx::cond(r, CK_STAFF, {c.ann->id});
    // Copied now, because r belongs to the schedule that is about to be replaced and must not be
    // read afterwards.
    const int id = r->id;
    ASSERT_EQ(open_rule_writer(id, RT_STAFFBY), id);
    ASSERT_NE(logic_dlg, nullptr);
    c = fx::small_call();
    fx::show(c.calls);
    rule_rec *next = rx::rule("Days", RT_STAFFBY);
    rx::cond(next, CK_STAFF, {c.bo->id});
    // The premise of the test: with a different id, the call below would not be asking for the
    // rule number the box had shown before.
    ASSERT_EQ(next->id, id) << "the new schedule's first rule";
    EXPECT_EQ(open_rule_writer(id, RT_STAFFBY), id);
    EXPECT_NE(logic_dlg, nullptr);
    EXPECT_EQ(cur_rule, next);
}

// A line's Can-cover rule: made and stored in the line the first time,
// opened again afterwards; a slot naming a rule that is gone gets a new one.
TEST_F(RuleWriterBox, TheCanCoverRuleIsMadeOnceAndStoredInTheLine) {
    int made = edit_cancover_rule(c.med_night);
    ASSERT_GT(made, 0);
    EXPECT_EQ(c.med_night->ccov, made);
    ASSERT_NE(find_rule(made), nullptr);
    EXPECT_EQ(find_rule(made)->kind_field, RT_CANCOVER);
    // Closed first, so that the next call has to find the rule through the line's slot and open it
    // anew.
    close_logic_dialog(0);
    EXPECT_EQ(edit_cancover_rule(c.med_night), made) << "opened on the line's rule";
    int rules = 0;
    // Counts the schedule's rules to show that the second call did not leave an extra one behind.
    for (obj_rec *o = first_obj(OBJ_RULE); o; o = o->next) rules++;
    EXPECT_EQ(rules, 1);
    close_logic_dialog(0);
    c.surg_call->ccov = 999; // no such rule
    int other = edit_cancover_rule(c.surg_call);
    EXPECT_GT(other, 0);
    EXPECT_NE(other, made);
    EXPECT_EQ(c.surg_call->ccov, other);
    // Without a line there is nowhere to store a rule, and the answer is 0.
    EXPECT_EQ(edit_cancover_rule(nullptr), 0);
}

TEST_F(RuleWriterBox, NewRulesAreNamedByTypeAndCount) {
    logic_rule_type = RT_COVERAGE;
    rx::rule("Coverage rule 1", RT_COVERAGE);
    rx::rule("Coverage rule 2", RT_COVERAGE);
    // An id of -1 asks for a new rule. Two coverage rules exist already, so its number is 2 + 1 =
    // 3.
    open_rule_writer(-1, RT_COVERAGE);
    ASSERT_NE(cur_rule, nullptr);
    EXPECT_STREQ(cur_rule->name, "Coverage rule 3");
    // The one-rule types keep their bare name, and the New button is off.
    open_rule_writer(-1, RT_MAX_AWAY);
    EXPECT_STREQ(cur_rule->name, "Max Away");
    EXPECT_FALSE(widget_of(logic_dlg, RW_NEW)->isEnabled());
}

TEST_F(RuleWriterBox, ATypedNameRenamesTheRuleWhenTheFieldLosesTheFocus) {
    open_rule_writer(-1, RT_STAFFBY);
    auto *combo = qobject_cast<QComboBox *>(widget_of(logic_dlg, RW_RULE));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Night float");
    pump();
    // Typing alone must not rename: otherwise the rule would pass through each half-typed name on
    // the way.
    EXPECT_STREQ(cur_rule->name, "Staff-by rule 1") << "renamed before the field was left";
    widget_of(logic_dlg, RW_LIST)->setFocus();
    pump();
    EXPECT_STREQ(cur_rule->name, "Night float");
    // findText gives an entry's index, or -1 if there is none. The renamed rule is the only one,
    // so it must be entry 0.
    EXPECT_EQ(combo->findText("Night float"), 0);
}

TEST_F(RuleWriterBox, ChoosingPeopleStoresTheSmallerSet) {
    // Ten people: three chosen are listed, seven chosen list the three left out.
    for (int i = 0; i < 6; i++) fx::person(("P" + std::to_string(i)).c_str(), c.att->id);
    open_rule_writer(-1, RT_STAFFBY);
    // The user picks "Staff" in the condition combo.
    qobject_cast<QComboBox *>(widget_of(logic_dlg, RW_KIND))
        ->setCurrentIndex(writer_kind_pos_of(0, CK_STAFF));
    pump();
    // The small schedule brings four people and the loop added six.
    ASSERT_EQ(list()->count(), 10);
    for (const char *who : {"Ann Lee", "Bo Chen", "Cy Diaz"}) click_entry(who);
    ASSERT_EQ(cur_cond->chosen_kind, CK_STAFF);
    // listed is 1 while the ids are the chosen people and 0 while they are the ones left out.
    EXPECT_EQ(cur_cond->listed, 1);
    EXPECT_EQ(cur_cond->id_count, 3);
    for (const char *who : {"Di Eng", "P0", "P1", "P2"}) click_entry(who);
    // Four more make seven chosen of ten, so the node turns over and keeps the 10 - 7 = 3 people
    // not chosen: P3, P4 and P5.
    EXPECT_EQ(cur_cond->listed, 0);
    ASSERT_EQ(cur_cond->id_count, 3);
    // Ann Lee is chosen, so a stored name beginning with A would mean the ids were still the
    // chosen ones.
    for (int i = 0; i < 3; i++) EXPECT_NE(find_obj(OBJ_STAFF, cur_cond->ids[i])->name[0], 'A');
    // Every entry cleared makes the node a placeholder again.
    click(RW_DESELECT_ALL);
    EXPECT_EQ(cur_cond->kind, OP_NOP);
}

TEST_F(RuleWriterBox, OperatorButtonsBuildTheChain) {
    open_rule_writer(-1, RT_STAFFBY);
    // "if" on the placeholder: "if", "(", "_", ")" with the placeholder selected.
    click(RW_OP_OPEN + 4);
    EXPECT_EQ(chain(cur_rule), "i(_)");
    // Positions count from 0: "if" is 0, "(" is 1 and the placeholder is 2.
    EXPECT_EQ(pos_of(cur_cond), 2);
    click(RW_OP_OPEN + 2); // "+" on the placeholder, which follows it
    EXPECT_EQ(chain(cur_rule), "i(+_)");
    // The "+" went in before the placeholder, which moves from 2 to 3 and stays selected.
    EXPECT_EQ(pos_of(cur_cond), 3);
}

TEST_F(RuleWriterBox, CtrlRemoveAsksAndCutsTheRestOfTheChain) {
    rule_rec *r = rx::rule("Five", RT_STAFFBY);
    rx::cond(r, CK_STAFF, {c.ann->id});
    rx::cond(r, CK_WEEKDAY, {2});
    rx::op(r, OP_OR);
    rx::cond(r, CK_STAFF, {c.bo->id});
    rx::cond(r, CK_WEEKDAY, {3});
    open_rule_writer(r->id, RT_STAFFBY);
    // The weekday after Ann is selected directly, so the cut should take "W+SW" and leave the
    // first "S".
    cur_cond = r->first_cond->next;
    // No: nothing goes.
    msgbox_push_answer(ID_NO);
    QTest::mouseClick(widget_of(logic_dlg, RW_REMOVE), Qt::LeftButton, Qt::ControlModifier);
    pump();
    EXPECT_EQ(chain(r), "SW+SW");
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Remove the selected condition and everything to the right of it?");
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    msgbox_push_answer(ID_YES);
    QTest::mouseClick(widget_of(logic_dlg, RW_REMOVE), Qt::LeftButton, Qt::ControlModifier);
    pump();
    EXPECT_EQ(chain(r), "S");
    // The selected node was itself removed, so the selection has to move to one that still exists.
    EXPECT_EQ(cur_cond, r->first_cond);
    // Without Ctrl only the node goes; an emptied rule gets a placeholder.
    click(RW_REMOVE);
    EXPECT_EQ(chain(r), "_");
}

TEST_F(RuleWriterBox, StepButtonsAndTheAnchor) {
    rule_rec *r = rx::rule("Shift", RT_STAFFBY);
    // The last argument is the weekday, here 7, which is the value the wrap below starts from.
    cond_node *n = rx::cond(r, CK_CALL, {c.med_call->id}, 1, 0, 0, 0, 7);
    open_rule_writer(r->id, RT_STAFFBY);
    cur_cond = n;
    // Ctrl+">" moves the weekday anchor, 7 wrapping to 0.
    QTest::mouseClick(widget_of(logic_dlg, RW_VALUE_UP), Qt::LeftButton, Qt::ControlModifier);
    pump();
    EXPECT_EQ(n->weekday, 0);
    // With Ctrl the button must leave the day offset alone; without it, the same pair of buttons
    // steps the offset.
    EXPECT_EQ(n->offset, 0);
    // "<" may make the day offset negative; the span stays at 0 or more.
    click(RW_VALUE_DOWN);
    EXPECT_EQ(n->offset, -1);
    click(RW_SPAN_DOWN);
    EXPECT_EQ(n->day_span, 0);
    click(RW_SPAN_UP);
    EXPECT_EQ(n->day_span, 1);
}

TEST_F(RuleWriterBox, DeleteLeavesNothingNamingTheRule) {
    rule_rec *r = rx::rule("Gone", RT_STAFFBY);
    rx::cond(r, CK_STAFF, {c.ann->id});
    int id = r->id;
    // The id is planted in each kind of slot that can name a rule, spread over two lines and two
    // people, so that a slot the deletion forgets shows up below.
    c.med_call->sbru = c.med_night->ccov = (int16_t)id;
    c.ann->tgtr = c.bo->seqr = (int16_t)id;
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "Weekly"));
    pattern_rec *pt = (pattern_rec *)found_obj;
    pt->order[3] = (int16_t)id;
    // An add-on entry is a pair: the line by its unid and the rule by its id.
    c.med_call->day_after.addon_line[0] = (int16_t)c.surg_call->unid;
    c.med_call->day_after.addon_rule[0] = (int16_t)id;
    c.med_call->day_after.daor[0] = 2;
    // A note on Bo's day 3 for the rule's people, one on the line switched off.
    note_rec *notes[2];
    for (int k = 0; k < 2; k++) {
        obj_rec *on = k ? (obj_rec *)c.med_call : (obj_rec *)c.bo;
        on->notes = (note_rec **)local_alloc(sizeof(note_rec *) * NOTE_DAYS);
        notes[k] = on->notes[3] = (note_rec *)local_alloc(sizeof(note_rec));
        // The negative id stands for the rule switched off, so deletion has to recognise both
        // signs of it.
        notes[k]->recipient = k ? -id : id;
    }
    open_rule_writer(id, RT_STAFFBY);
    msgbox_push_answer(ID_NO);
    click(RW_DELETE);
    // The refused question must leave the rule in place; the next click asks again and gets the
    // other answer.
    EXPECT_NE(find_rule(id), nullptr) << "no keeps the rule";
    EXPECT_STREQ(msgbox_shown_text(0), "Delete rule \"Gone\"?");
    msgbox_push_answer(ID_YES);
    click(RW_DELETE);
    EXPECT_EQ(find_rule(id), nullptr);
    EXPECT_EQ(c.med_call->sbru, 0);
    EXPECT_EQ(c.med_night->ccov, 0);
    EXPECT_EQ(c.ann->tgtr, 0);
    EXPECT_EQ(c.bo->seqr, 0);
    EXPECT_EQ(pt->order[3], 0);
    EXPECT_EQ(c.med_call->day_after.addon_rule[0], 0);
    // The line half of the pair goes too, although that line still exists, so no entry is left
    // without its rule.
    EXPECT_EQ(c.med_call->day_after.addon_line[0], 0);
    EXPECT_EQ(notes[0]->recipient, 0);
    EXPECT_EQ(notes[1]->recipient, 0);
    // A rule given the id back is attached nowhere.
    rule_rec *again = rx::rule("Again", RT_STAFFBY);
    // The id is changed by hand, so the index has to be told before a lookup by that id can find
    // this rule.
    again->id = id;
    obj_index_rekey(OBJ_RULE, again);
    // A slot still holding the old number would now pick up this unrelated rule; the zeroed slots
    // find nothing.
    EXPECT_EQ(slot_rule(c.med_call->sbru, RT_STAFFBY), nullptr);
    EXPECT_EQ(slot_rule(c.med_night->ccov, RT_CANCOVER), nullptr);
}

TEST_F(RuleWriterBox, DraggingTheThirdNodeToTheFarLeftMakesItFirst) {
    rule_rec *r = rx::rule("Drag", RT_STAFFBY);
    cond_node *a = rx::cond(r, CK_STAFF, {c.ann->id});
    cond_node *b = rx::cond(r, CK_WEEKDAY, {2});
    cond_node *third = rx::cond(r, CK_CALL, {c.med_call->id});
    cond_node *d = rx::cond(r, CK_SKILL, {c.att->id});
    open_rule_writer(r->id, RT_STAFFBY);
    repaint_picture();
    QWidget *pw = picture();
    // The chain is "SWCT" and position 2 is the Call node. The press alone selects it and starts
    // the drag.
    QTest::mousePress(pw, Qt::LeftButton, {}, node_point(2));
    pump();
    EXPECT_EQ(cur_cond, third);
    EXPECT_GT(writer_dragging, 0);
    // One pixel from the edge is left of the middle of the first node, so the drop belongs before
    // it.
    QTest::mouseMove(pw, QPoint(1, pw->height() / 2));
    pump();
    QTest::mouseRelease(pw, Qt::LeftButton, {}, QPoint(1, pw->height() / 2));
    pump();
    EXPECT_EQ(chain(r), "CSWT");
    EXPECT_EQ(r->first_cond, third);
    // The links are followed one by one because the same nodes must be moved, with the other three
    // keeping their order, not rebuilt from copies.
    EXPECT_EQ(third->next, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, d);
    EXPECT_EQ(writer_dragging, 0);
}

TEST_F(RuleWriterBox, KeysTypeAndStepTheSelectedValue) {
    rule_rec *r = rx::rule("Keys", RT_STAFFBY);
    cond_node *n = rx::cond(r, CK_CALL, {c.med_call->id});
    open_rule_writer(r->id, RT_STAFFBY);
    cur_cond = n;
    // 1 then 2 sets 12; after timer 47 a digit starts a new number.
    writer_key('1', 0);
    writer_key('2', 0);
    EXPECT_EQ(n->offset, 12);
    EXPECT_EQ(tracked_timer, TIMER_RULE_RESULTS);
    timer_stop();
    // The timer's action is run by hand so that the test need not wait. It ends the number being
    // typed, which is why the next digit gives 3 and not 123.
    run_timer(TIMER_RULE_RESULTS);
    writer_key('3', 0);
    EXPECT_EQ(n->offset, 3);
    // Page Down on 4 gives 0, not -6.
    writer_key('4', 0);
    // Set directly, so the page step starts from 4 whatever the typed digits added up to; 4 - 10
    // would be -6 and is held at 0.
    n->offset = 4;
    writer_key(VKEY_NEXT, 0);
    EXPECT_EQ(n->offset, 0);
    writer_key(VKEY_UP, 0);
    EXPECT_EQ(n->offset, 1);
}

TEST_F(RuleWriterBox, ASequenceRuleKeepsItsValueWithinForty) {
    logic_rule_type = RT_SEQUENCE;
    rule_rec *r = rx::rule("Runs", RT_SEQUENCE);
    cond_node *n = rx::cond(r, CK_CALL, {c.med_call->id});
    open_rule_writer(r->id, RT_SEQUENCE);
    cur_cond = n;
    writer_key('5', 0);
    writer_key('5', 0);
    // The two digits would make 55, which is cut back to the limit of 40.
    EXPECT_EQ(n->offset, 40);
}

TEST_F(RuleWriterBox, TheKeyHookActsOnlyInTheActiveBox) {
    rule_rec *r = rx::rule("Hook", RT_STAFFBY);
    cond_node *n = rx::cond(r, CK_CALL, {c.med_call->id});
    open_rule_writer(r->id, RT_STAFFBY);
    cur_cond = n;
    QWidget *box = win_client_widget(logic_dlg)->window();
    box->activateWindow();
    pump();
    // The hook depends on which window is active, so where activation does not work the key would
    // prove nothing and the test is skipped.
    if (get_active_window() != logic_dlg) GTEST_SKIP() << "this platform does not activate windows";
    // The key goes to the choice list, not to the picture, and must still change the selected
    // node's value.
    QTest::keyClick(widget_of(logic_dlg, RW_LIST), Qt::Key_7);
    pump();
    EXPECT_EQ(n->offset, 7);
}

TEST_F(RuleWriterBox, RightClickOnASectionOffersItsTitle) {
    rule_rec *r = rx::rule("Sections", RT_STAFFBY);
    rx::cond(r, CK_STAFF, {c.ann->id});
    rx::op(r, OP_OR);
    rx::op(r, OP_OR);
    rx::cond(r, CK_STAFF, {c.bo->id});
    open_rule_writer(r->id, RT_STAFFBY);
    const char *items[10];
    // The chain is "S++S"; only the second of two adjacent "+" nodes is offered a section title.
    cur_cond = r->first_cond->next->next; // the second "+"
    int n = writer_menu_items(items, 10);
    // Copied into strings, since the next call fills the same array again. The empty entry is
    // where the menu shows a separator.
    std::vector<std::string> got(items, items + n);
    EXPECT_EQ(got,
              (std::vector<std::string>{"&Insert condition", "&Delete condition", "", "Section &title..."}));
    // On an ordinary condition the two copy commands take the place of the title entry.
    cur_cond = r->first_cond;
    n = writer_menu_items(items, 10);
    got.assign(items, items + n);
    EXPECT_EQ(got,
              (std::vector<std::string>{"&Insert condition", "&Delete condition", "",
                                        "&Create a copy of this condition", "Create a copy of this &rule"}));
}

TEST_F(RuleWriterBox, ARightClickOnTheSecondPlusOpensTheSectionMenu) {
    rule_rec *r = rx::rule("Sections", RT_STAFFBY);
    rx::cond(r, CK_STAFF, {c.ann->id});
    rx::op(r, OP_OR);
    cond_node *second = rx::op(r, OP_OR);
    rx::cond(r, CK_STAFF, {c.bo->id});
    open_rule_writer(r->id, RT_STAFFBY);
    repaint_picture();
    std::vector<std::string> shown;
    // Arranged before the right click, because the menu may hold that call until it is dismissed.
    // The function runs once a popup is up, reads the entries and leaves with Escape so that no
    // command is carried out.
    when([] { return QApplication::activePopupWidget() != nullptr; },
         [&shown] {
             auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
             for (QAction *a : m->actions())
                 if (!a->isSeparator()) shown.push_back(a->text().toStdString());
             QTest::keyClick(m, Qt::Key_Escape);
         });
    QTest::mouseClick(picture(), Qt::RightButton, {}, node_point(2));
    pump();
    // The right click selects the node under it first, and the menu's entries depend on that
    // selection.
    EXPECT_EQ(cur_cond, second);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"&Insert condition", "&Delete condition", "Section &title..."}));
}

TEST_F(RuleWriterBox, TheSectionTitleIsEditedAndCancelKeepsIt) {
    rule_rec *r = rx::rule("Sections", RT_STAFFBY);
    rx::cond(r, CK_STAFF, {c.ann->id});
    rx::op(r, OP_OR);
    cond_node *second = rx::op(r, OP_OR);
    open_rule_writer(r->id, RT_STAFFBY);
    cur_cond = second;
    // Set up before writer_menu_act, which opens a modal box and comes back only when this script
    // has closed it.
    while_up([] {
        win_rec *d = active_modal_dialog();
        char cap[60];
        get_window_text(d, cap, sizeof cap);
        EXPECT_STREQ(cap, "Header text for rule section");
        set_dlg_item_text(d, 11, "Nights");
        send_dlg_command(d, ID_OK, BUTTON_CLICKED);
    });
    // The letter is the one marked in "Section &title...".
    writer_menu_act('t');
    EXPECT_STREQ(second->note, "Nights");
    while_up([] {
        win_rec *d = active_modal_dialog();
        set_dlg_item_text(d, 11, "Other");
        send_dlg_command(d, ID_CANCEL, BUTTON_CLICKED);
    });
    writer_menu_act('t');
    // Cancel must drop "Other" and leave the title stored by the first pass.
    EXPECT_STREQ(second->note, "Nights");
}

TEST_F(RuleWriterBox, CopyOfARuleIsEqualNodeForNodeWithTheNextIds) {
    // A bystander: its checksum is taken before the copy and compared afterwards to show that
    // copying one rule does not disturb another.
    rule_rec *other = rx::rule("Other", RT_STAFFBY);
    rx::cond(other, CK_STAFF, {c.cy->id});
    rule_rec *r = rx::rule("Nights", RT_STAFFBY);
    rx::cond(r, CK_STAFF, {c.ann->id, c.bo->id});
    rx::op(r, OP_OR);
    rx::cond(r, CK_CALL, {c.med_call->id}, 0, 2, 3, 0, 5);
    open_rule_writer(r->id, RT_STAFFBY);
    // Read before the copy, because the new rule should take exactly these numbers and making it
    // moves the counters on.
    int next_id = next_obj_id[OBJ_RULE], next_unid = nuid, other_sum = rule_checksum(other);
    int copy = writer_copy_rule();
    ASSERT_GT(copy, 0);
    rule_rec *made = find_rule(copy);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->id, next_id);
    EXPECT_EQ(made->unid, next_unid);
    EXPECT_STREQ(made->name, "Copy of Nights");
    EXPECT_EQ(cur_rule, made);
    EXPECT_EQ(find_rule(r->id), r);
    EXPECT_EQ(rule_checksum(other), other_sum);
    const cond_node *a = r->first_cond, *b = made->first_cond;
    for (; a && b; a = a->next, b = b->next) {
        EXPECT_EQ(a->kind, b->kind);
        EXPECT_EQ(a->chosen_kind, b->chosen_kind);
        EXPECT_EQ(a->listed, b->listed);
        EXPECT_EQ(a->weekday, b->weekday);
        EXPECT_EQ(a->offset, b->offset);
        EXPECT_EQ(a->day_span, b->day_span);
        // Asserted, not just expected, because the loop below reads both id arrays up to this
        // count.
        ASSERT_EQ(a->id_count, b->id_count);
        for (int i = 0; i < a->id_count; i++) EXPECT_EQ(a->ids[i], b->ids[i]);
    }
    // Both walks must run out together; a node left on either side means the chains differ in
    // length.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    // A copy of the copy keeps its name.
    EXPECT_GT(writer_copy_rule(), 0);
    EXPECT_STREQ(cur_rule->name, "Copy of Nights");
}

TEST_F(RuleWriterBox, TheDayAfterBoxMakesAnAddOnRuleAndForgetsTheWriterItOpened) {
    c.med->call_type = c.surg->call_type = 1;
    show_dar_dialog();
    // The new rule's id is returned and also stored, together with the other line's unid, in the
    // first line's entry 0.
    int rule = edit_day_after_rule(c.med_call, c.surg_call, 2, 0);
    ASSERT_GT(rule, 0);
    rule_rec *r = find_rule(rule);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind_field, RT_ADDON);
    EXPECT_STREQ(r->name, "Add-on rule 1");
    EXPECT_EQ(logic_addon_mode, 1);
    ASSERT_NE(logic_dlg, nullptr);
    EXPECT_EQ(c.med_call->day_after.addon_rule[0], rule);
    EXPECT_EQ(c.med_call->day_after.addon_line[0], (int16_t)c.surg_call->unid);
    // The day-after box remembers that it opened the writer. Closing the writer has to clear both
    // this flag and the add-on mode, or a later opening would still be taken for an add-on edit.
    EXPECT_EQ(dar_writer_flag(), 1);
    close_logic_dialog(0);
    EXPECT_EQ(dar_writer_flag(), 0);
    EXPECT_EQ(logic_addon_mode, 0);
}

} // namespace

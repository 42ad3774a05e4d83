// Contact entries: the entry routines, the file's PCON lines, and the
// "Contact" box driven by its keys.
#include "dialog_fixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QtTest/QTest>

#include <string>

#include "../schedfile/reader_helpers.h"
#include "fixture.h"
#include "infobox_fixture.h"
#include "model/cells.h"
#include "model/contact_id.h"
#include "model/contacts.h"
#include "panels/contact_box.h"
#include "panels/infobox.h"
#include "panels/infobox_hook.h"
#include "panels/infobox_proc.h"
#include "platform/control.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/settings.h"
#include "panels/refresh_boxes.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "shell/keyboard_hook.h"
#include "views/draw.h"

namespace {

// Writes an entry straight into the person's first free slot, without set_contact_entry() or the
// box. An open box does not learn of it, so the box tests call refresh_contact_dialog()
// afterwards.
void add(staff_rec *p, const char *label, const char *value, const char *flag = "") {
    char e[CONTACT_ENTRY_MAX + 1];
    format_contact_entry(label, value, flag, e);
    int i = 0;
    while (i < MAX_CONTACTS && p->contacts[i]) i++;
    // With all slots taken, i equals MAX_CONTACTS and the store below would fall outside the
    // array.
    ASSERT_LT(i, MAX_CONTACTS);
    str_set(e, &p->contacts[i]);
}

// An empty slot is a null pointer, from which a std::string can't be built, so it reads as "".
// Entries come back in stored form: label, tab, value, tab, flag.
std::string entry(const staff_rec *p, int i) {
    return p->contacts[i] ? p->contacts[i] : "";
}

// Gives each test a fresh small block and clears the picked carrier and the key state, which are
// globals that would otherwise carry over from one test to the next.
struct Contacts : DialogTest {
    fx::block_set b;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        contact_pick = 0;
        key_state_reset();
    }
    void TearDown() override {
        // Runs for the tests without a box too, as they share this fixture.
        close_contact_box();
        key_state_reset();
        DialogTest::TearDown();
    }
};

} // namespace

TEST_F(Contacts, PrivateCellEntryWithItsCarrier) {
    add(b.ann, "pager", "555-0101");
    add(b.ann, "cell>>v", "555-0199", "-");
    // The label is found in spite of its capitals and of the carrier after ">>"; 1 is the second
    // slot.
    EXPECT_EQ(find_contact_slot(b.ann, "CELL"), 1);
    EXPECT_EQ(contact_entry_hidden(b.ann->contacts[1]), 1);
    EXPECT_EQ(contact_entry_hidden(b.ann->contacts[0]), 0);
    // An array and not a literal, since the call below cuts the label in place.
    char label[CONTACT_LABEL_MAX + 1] = "cell>>v";
    EXPECT_EQ(is_cell_entry(label, 1), 'v');
    EXPECT_STREQ(label, "cell") << "cut at >>";
    char plain[] = "email";
    EXPECT_EQ(is_cell_entry(plain, 0), 0);
    EXPECT_EQ(is_email_entry(plain, 0), 1);
}

// The results fall into three kinds: the number when one can be read, -1 for an id entry without a
// number, and 0 when no entry gives an id. In "++ID#  0042x" the spaces and leading zeros are
// passed over and reading stops at the x, which leaves 42.
TEST_F(Contacts, OutsideIds) {
    struct {
        const char *label, *value;
        int id;
    } cases[] = {{"note", "++ID#  0042x", 42}, {"id", "-17", 17}, {"ID", "none", -1}, {"pager", "555", 0}};
    for (auto &k : cases) {
        SCOPED_TRACE(k.value);
        // Each case must be Bo's only entry, or the one before it could answer.
        free_contacts(b.bo);
        add(b.bo, k.label, k.value);
        EXPECT_EQ(contact_id(b.bo), k.id);
    }
    EXPECT_EQ(contact_id(nullptr), 0);
    free_contacts(b.bo);
}

TEST_F(Contacts, SetEntryAddsReplacesAndRemovesKeepingThemPacked) {
    EXPECT_EQ(set_contact_entry(b.ann, "pager", "1"), 0);
    EXPECT_EQ(set_contact_entry(b.ann, "cell", "2"), 1);
    EXPECT_EQ(set_contact_entry(b.ann, "email", "a@b"), 2);
    // The return value is the slot used. "CELL" matches the entry "cell", so slot 1 is replaced
    // and no fourth entry appears.
    EXPECT_EQ(set_contact_entry(b.ann, "CELL", "22"), 1);
    EXPECT_EQ(entry(b.ann, 1), "cell\t22\t") << "its own label kept, no flag";
    // An empty value removes the entry and the later ones close up: email moves from slot 2 to
    // slot 1, and slot 2 becomes null.
    EXPECT_EQ(set_contact_entry(b.ann, "cell", ""), 1);
    EXPECT_EQ(entry(b.ann, 0), "pager\t1\t");
    EXPECT_EQ(entry(b.ann, 1), "email\ta@b\t");
    EXPECT_EQ(b.ann->contacts[2], nullptr);
    EXPECT_EQ(set_contact_entry(b.ann, "home", ""), 0) << "nothing to remove";
    // Two entries are still there, so the slots run out before the loop does; the last calls are
    // turned away, as is the one below, whose result lies outside the array.
    for (int i = 0; i < MAX_CONTACTS; i++) set_contact_entry(b.ann, ("x" + std::to_string(i)).c_str(), "v");
    EXPECT_GE(set_contact_entry(b.ann, "full", "v"), MAX_CONTACTS);
}

// Ann and Cy hold the same pager, so the id returned shows which of them wins. A part of the
// value, "555-12", matches nobody, and the miss also clears found_obj.
TEST_F(Contacts, FindStaffByContactTakesTheLaterPerson) {
    add(b.ann, "pager", "555-1234");
    add(b.cy, "pager", "555-1234");
    EXPECT_EQ(find_staff_by_contact("pager", "555-1234"), b.cy->id);
    EXPECT_EQ(found_obj, (obj_rec *)b.cy);
    EXPECT_EQ(find_staff_by_contact("pager", "555-12"), 0);
    EXPECT_EQ(found_obj, nullptr);
}

TEST_F(Contacts, LinkEntryNeedsASection) {
    snprintf(b.ann->xwl.xwld, sizeof b.ann->xwl.xwld, "Cardiology 2025");
    // A section of "--" counts as none chosen, so the store gives -1 and adds no entry.
    snprintf(b.ann->xwl.xwls, sizeof b.ann->xwl.xwls, "--");
    EXPECT_EQ(store_link_entry(b.ann), -1);
    EXPECT_EQ(b.ann->contacts[0], nullptr);
    snprintf(b.ann->xwl.xwls, sizeof b.ann->xwl.xwls, "Fellows");
    link_entry_index = -1;
    EXPECT_EQ(store_link_entry(b.ann), 0);
    EXPECT_EQ(entry(b.ann, 0), "LinkTo\tFellows in Cardiology 2025\t");
    // Set back again so that the second 0 can't come from an index left by the first store.
    link_entry_index = -1;
    EXPECT_EQ(store_link_entry(b.ann), 0) << "stored once";
    EXPECT_EQ(b.ann->contacts[1], nullptr);
}

TEST_F(Contacts, PconLinesRoundTrip) {
    fresh_reader_state();
    holiday_tab.selected = -1;
    // The block is built again after the reader's state is reset, so the entries below go to the
    // people of this new schedule.
    b = fx::small_block();
    goto_page(b.page1, 0);
    add(b.ann, "pager", "555-0101");
    add(b.ann, "cell>>v", "555-0199", "-");
    add(b.ann, "note", "++ID# 42");
    std::string file = save_to_string();
    ASSERT_NE(file.find("PCON=cell>>v\t555-0199\t-\n"), std::string::npos);
    // Turned on before loading, so a complaint about the file is counted instead of waiting on the
    // screen for an answer.
    msgbox_test_mode(1);
    load_from_string(file);
    EXPECT_EQ(msgbox_shown_count(), 0);
    // Ann is looked up by name because loading builds its own records; b still points to those
    // made before it.
    obj_rec *ann = find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Ann Lee"));
    ASSERT_NE(ann, nullptr);
    staff_rec *p = (staff_rec *)ann;
    EXPECT_EQ(entry(p, 0), "pager\t555-0101\t");
    EXPECT_EQ(entry(p, 1), "cell>>v\t555-0199\t-");
    EXPECT_EQ(entry(p, 2), "note\t++ID# 42\t");
    EXPECT_EQ(contact_id(p), 42);
}

// ---- The box ----

namespace {

// Opens the box on Ann with the keyboard hook in place, so that key() takes the route of a real
// key press. The hook goes first in TearDown, before the base fixture closes the box.
struct ContactBox : Contacts {
    void TearDown() override {
        remove_keyboard_hook();
        Contacts::TearDown();
    }
    void SetUp() override {
        Contacts::SetUp();
        fx::show(b.page1);
        goto_page(b.page1, 0);
        // The box takes its person from the cursor's row, so the cursor has to be on Ann before it
        // opens.
        cursor_col = 1;
        cursor_row = row_of_obj(b.ann->id);
        install_keyboard_hook();
        ASSERT_EQ(open_contact_dialog(nullptr), 1);
        pump();
        ASSERT_EQ(contact_person, b.ann);
    }
    void key(int vk, Qt::Key qk, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget *w = widget_of(contact_hwnd, CONTACT_VALUE);
        // The value field gets the focus first, as that is where a user's Enter and arrow keys
        // arrive. Qt delivers sendEvent() at once, and the pump() at the end lets the box finish
        // what it has queued.
        w->setFocus();
        QKeyEvent down(QEvent::KeyPress, qk, mods);
        QCoreApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, qk, mods);
        QCoreApplication::sendEvent(w, &up);
        (void)vk;
        pump();
    }
    std::string label() {
        char t[60];
        get_dlg_item_text(contact_hwnd, CONTACT_LABEL, t, sizeof t);
        return t;
    }
};

} // namespace

TEST_F(ContactBox, EnterStoresTheFieldsAndEmptyEnterStepsTheLabel) {
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, "555-0101");
    key(VKEY_RETURN, Qt::Key_Return);
    // The label was not touched, so the new entry goes under pager, the one the box opens with,
    // and the flag is "+", public.
    EXPECT_EQ(entry(b.ann, 0), "pager\t555-0101\t+");
    char value[40];
    get_dlg_item_text(contact_hwnd, CONTACT_VALUE, value, sizeof value);
    EXPECT_STREQ(value, "") << "the fields are cleared for the next entry";

    // The label steps only when there is nothing to store. It does not simply follow one ring:
    // email and npi both lead on to pager, while Shift leads from pager back to email and from
    // email back to note.
    struct {
        const char *from;
        bool shift;
        const char *to;
    } cases[] = {{"email", false, "pager"},
                 {"email", true, "note"},
                 {"npi", false, "pager"},
                 {"pager", true, "email"},
                 {"cell", false, "home"}};
    for (auto &k : cases) {
        SCOPED_TRACE(std::string(k.from) + (k.shift ? " shift" : ""));
        win_rec *c = get_item(contact_hwnd, CONTACT_LABEL);
        list_set_sel(c, list_find(c, -1, k.from, 1));
        pump();
        // The field must be empty again before each Enter, or the Enter would store an entry.
        set_dlg_item_text(contact_hwnd, CONTACT_VALUE, "");
        key(VKEY_RETURN, Qt::Key_Return, k.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(label(), k.to);
    }
    EXPECT_EQ(b.ann->contacts[1], nullptr) << "an empty value stores nothing";
}

TEST_F(ContactBox, ArrowsStepTheLabelOrTheSelectedEntry) {
    add(b.ann, "pager", "1");
    add(b.ann, "cell", "2");
    refresh_contact_dialog(1);
    // Nothing is selected, so Down moves the label from pager to cell and leaves contact_sel at
    // -1, although the person has entries.
    key(VKEY_DOWN, Qt::Key_Down); // empty fields: the label steps
    EXPECT_EQ(label(), "cell");
    EXPECT_EQ(contact_sel, -1);
    auto *list = qobject_cast<QListWidget *>(widget_of(contact_hwnd, CONTACT_LIST));
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(1); // a click on the second entry
    pump();
    EXPECT_EQ(contact_sel, 1);
    EXPECT_EQ(label(), "cell");
    // With an entry selected the same keys walk through the entries, and the label follows the
    // entry.
    key(VKEY_UP, Qt::Key_Up);
    EXPECT_EQ(contact_sel, 0);
    EXPECT_EQ(label(), "pager");
    key(VKEY_NEXT, Qt::Key_PageDown);
    EXPECT_EQ(contact_sel, 1);
    // No Enter is needed: while an entry is selected, each change of the field goes into it.
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, "22");
    pump();
    EXPECT_EQ(entry(b.ann, 1), "cell\t22\t") << "a selected entry is stored as typed, its flag kept";
    // Escape only lets go of the entry; the value typed before it is already stored.
    key(VKEY_ESCAPE, Qt::Key_Escape);
    EXPECT_EQ(contact_sel, -1);
}

TEST_F(ContactBox, CarrierButtonPicksTheCarrierOfTheSelectedCellEntry) {
    add(b.ann, "pager", "1");
    add(b.ann, "cell", "555-0199", "-");
    refresh_contact_dialog(1);
    QWidget *s = widget_of(contact_hwnd, CONTACT_CARRIER);
    ASSERT_NE(s, nullptr);
    auto *list = qobject_cast<QListWidget *>(widget_of(contact_hwnd, CONTACT_LIST));
    ASSERT_NE(list, nullptr);
    // Rows are chosen through the widget, so the box hears of it by the list's own signal, as with
    // a click.
    list->setCurrentRow(0);
    pump();
    EXPECT_FALSE(s->isEnabled()) << "a pager entry: the button is for cell phones";
    list->setCurrentRow(1);
    pump();
    ASSERT_TRUE(s->isEnabled());
    // The menu opens over the main window; "v" chooses Verizon.
    auto pick = [&](Qt::Key k) {
        // The answering key is arranged before the click, to be ready once the menu is up.
        when([] { return QApplication::activePopupWidget() != nullptr; },
             [k] { QTest::keyClick(QApplication::activePopupWidget(), k); }, [] { end_menu(); });
        QTest::mouseClick(s, Qt::LeftButton);
        pump();
    };
    pick(Qt::Key_V);
    // The choice is written into the label after ">>", so "cell" becomes "cell>>v", and the value
    // and flag are left alone.
    EXPECT_EQ(entry(b.ann, 1), "cell>>v\t555-0199\t-") << "the flag stays private";
    EXPECT_EQ(contact_sel, 1) << "the entry stays selected";
    EXPECT_EQ(label(), "cell") << "the label shows without its carrier";
    EXPECT_EQ(contact_pick, 'v');
    EXPECT_NE(list->item(1)->text().indexOf("cell>>v"), -1) << "the list shows the carrier";
    // The new choice replaces the old letter instead of adding a second ">>".
    pick(Qt::Key_Q); // TelmedIQ: a cell entry keeps it as a capital
    EXPECT_EQ(entry(b.ann, 1), "cell>>Q\t555-0199\t-");
    // Escape closes the menu (the box's own Esc does not take it) and leaves the entry as it was.
    pick(Qt::Key_Escape);
    EXPECT_EQ(entry(b.ann, 1), "cell>>Q\t555-0199\t-");
}

// A box closed on an entry stored without a flag (one read from a file)
// opens again writing public entries, as the box always writes them.
TEST_F(ContactBox, ReopenedAfterAnEntryWithoutAFlagTheNextEntryIsPublic) {
    add(b.ann, "pager", "1");
    refresh_contact_dialog(1);
    // Selecting the entry loads its empty flag into the box's state, and the close comes while it
    // is still selected; without a reset on opening, the next entry would be stored with no flag.
    select_contact_entry(0, 1);
    close_contact_box();
    ASSERT_EQ(open_contact_dialog(nullptr), 1);
    pump();
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, "555-0101");
    key(VKEY_RETURN, Qt::Key_Return);
    // Enter adds a second pager entry instead of overwriting the first, because nothing is
    // selected after reopening.
    EXPECT_EQ(entry(b.ann, 1), "pager\t555-0101\t+");
    EXPECT_EQ(entry(b.ann, 0), "pager\t1\t") << "the entry from elsewhere keeps its own";
}

TEST_F(ContactBox, CtrlArrowsMoveTheSelectedEntryAndTheSelectionFollows) {
    add(b.ann, "pager", "1");
    add(b.ann, "cell", "2");
    add(b.ann, "home", "3", "-");
    refresh_contact_dialog(1);
    select_contact_entry(0, 1);
    // Pager and cell change places, and contact_sel goes from 0 to 1 with the moved entry.
    key(VKEY_DOWN, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(entry(b.ann, 0), "cell\t2\t");
    EXPECT_EQ(entry(b.ann, 1), "pager\t1\t");
    EXPECT_EQ(contact_sel, 1);
    key(VKEY_NEXT, Qt::Key_PageDown, Qt::ControlModifier); // to the end
    EXPECT_EQ(entry(b.ann, 2), "pager\t1\t");
    EXPECT_EQ(entry(b.ann, 1), "home\t3\t-") << "the neighbour keeps its flag";
    EXPECT_EQ(contact_sel, 2);
    // From slot 2 a move of -9 would end at -7, so it is held at 0. The entries passed over slide
    // down one place in their order: cell, home, pager becomes pager, cell, home.
    move_contact_entry(-9); // beyond the top: it stops at the first place
    EXPECT_EQ(entry(b.ann, 0), "pager\t1\t");
    EXPECT_EQ(entry(b.ann, 1), "cell\t2\t");
    EXPECT_EQ(entry(b.ann, 2), "home\t3\t-");
    EXPECT_EQ(contact_sel, 0);
    auto *list = qobject_cast<QListWidget *>(widget_of(contact_hwnd, CONTACT_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 0);
    // rfind() with position 0 can match only at the start, so 0 means the row's text begins with
    // "pager".
    EXPECT_EQ(list->item(0)->text().toStdString().rfind("pager", 0), 0u) << "the list shows the new order";
}

TEST_F(ContactBox, SelectingShowsTheEntryAndNoneClearsTheFields) {
    add(b.ann, "pager", "555-0101");
    add(b.ann, "email>>g", "ann@example.org", "-");
    add(b.ann, "Skype", "ann.lee");
    refresh_contact_dialog(1);
    char value[60];
    struct {
        int index;
        const char *label, *value, *flag;
        // The carrier letter expected in contact_pick; the cases after email expect 0, so the 'g'
        // has to be cleared and not left over.
        char pick;
    } cases[] = {{1, "email", "ann@example.org", "-", 'g'},
                 {2, "Skype", "ann.lee", "", 0},
                 {0, "pager", "555-0101", "", 0}};
    for (auto &k : cases) {
        SCOPED_TRACE(k.index);
        select_contact_entry(k.index, 1);
        EXPECT_EQ(contact_sel, k.index);
        EXPECT_EQ(label(), k.label) << "the label shows without its carrier";
        get_dlg_item_text(contact_hwnd, CONTACT_VALUE, value, sizeof value);
        EXPECT_STREQ(value, k.value);
        EXPECT_STREQ(contact_flag, k.flag);
        EXPECT_EQ(contact_pick, k.pick);
    }
    // -1 stands for no entry, and an index past the last one, such as the 7 below, ends up the
    // same way.
    select_contact_entry(-1, 1);
    EXPECT_EQ(contact_sel, -1);
    get_dlg_item_text(contact_hwnd, CONTACT_VALUE, value, sizeof value);
    EXPECT_STREQ(value, "");
    select_contact_entry(7, 1); // past the last entry: none
    EXPECT_EQ(contact_sel, -1);
    add(b.ann, "LinkTo", "Fellows in Cardiology 2025");
    refresh_contact_dialog(1);
    link_entry_index = -1;
    // Three entries were there before, so the link entry is at index 3; link_entry_index was set
    // to -1 just above, so the 3 can only come from this selection.
    select_contact_entry(3, 1);
    EXPECT_EQ(link_entry_index, 3) << "the link entry is remembered for the linked-schedules box";
    // A global the fixtures do not reset, so the test puts it back itself.
    link_entry_index = -1;
}

// ---- The InfoBox's pager, e-mail and note fields ----

namespace {

// Adds the InfoBox to the open contact box, to show how Ann's own pager and e-mail fields and her
// contact entries keep each other up to date. Both boxes work on the same staff record.
struct ContactInfoBox : ContactBox {
    void SetUp() override {
        ContactBox::SetUp();
        snprintf(settings.staff_email_domain, sizeof settings.staff_email_domain, "@example.org");
        cursor_col = 0;
        show_infobox();
        // Fills the InfoBox after the cursor has moved to column 0, so its fields are Ann's before
        // a test types into them.
        update_infobox(-100, nullptr);
        pump();
    }
    void TearDown() override {
        // The account lists and settings are globals; a domain or login left in them would cut the
        // link between fields and entries in later tests.
        for (auto &d : contact_exempt_domains) d[0] = 0;
        for (auto &l : contact_exempt_logins) l[0] = 0;
        settings.contact_email[0] = settings.web_login[0] = 0;
        settings.staff_email_domain[0] = 0;
        email_prompts = 0;
        close_infobox_for_test();
        ContactBox::TearDown();
    }
    static void command(int id, unsigned code) { infobox_command(id, code); }
    // The user types into an InfoBox field and leaves it.
    static void type_into(int id, const char *text) {
        win_rec *w = infobox_item(id);
        ASSERT_NE(w, nullptr) << id;
        // The order is that of a user: enter the field, change it, leave it. The box takes the
        // value on EDIT_KILLFOCUS.
        command(id, EDIT_SETFOCUS);
        set_window_text(w, text);
        // Set by hand, because text put in by a call is not typing.
        infobox_typed = 1;
        command(id, EDIT_KILLFOCUS);
        pump();
    }
    static std::string field(int id) {
        char t[100] = "";
        win_rec *w = infobox_item(id);
        // An InfoBox without this item reads as an empty field.
        if (w) get_window_text(w, t, sizeof t);
        return t;
    }
};

} // namespace

TEST_F(ContactInfoBox, AFieldLeftInTheInfoBoxGoesIntoItsEntry) {
    add(b.ann, "pager", "555-0101", "-");
    add(b.ann, "email", "ann@old.org", "+");
    add(b.ann, "note", "first");
    refresh_contact_dialog(1);
    // The value goes two ways, into the staff record's pager field and into the entry with the
    // label "pager".
    type_into(IB_PAGER, "555-0202");
    EXPECT_STREQ(b.ann->pager, "555-0202");
    EXPECT_EQ(entry(b.ann, 0), "pager\t555-0202\t-") << "the entry keeps its label and flag";
    type_into(IB_EMAIL, "ann@new.org");
    EXPECT_EQ(entry(b.ann, 1), "email\tann@new.org\t+");
    type_into(IB_NOTE, "second");
    EXPECT_EQ(entry(b.ann, 2), "note\tsecond\t");
    EXPECT_EQ(contact_sel, -1) << "nothing stays selected";
    auto *list = qobject_cast<QListWidget *>(widget_of(contact_hwnd, CONTACT_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->item(0)->text().indexOf("555-0202"), -1) << "the box shows the new value";

    // No entry with exactly the label: the InfoBox field stays alone.
    free_contacts(b.ann);
    // The carrier makes the label "pager>>z", which is not exactly "pager", so the typed value
    // leaves this entry alone.
    add(b.ann, "pager>>z", "555-0101");
    type_into(IB_PAGER, "555-0303");
    EXPECT_EQ(entry(b.ann, 0), "pager>>z\t555-0101\t");
    EXPECT_EQ(b.ann->contacts[1], nullptr) << "no entry is added";
}

TEST_F(ContactInfoBox, ATypedPagerOrEmailEntryGoesIntoTheInfoBox) {
    add(b.ann, "pager", "555-0101");
    add(b.ann, "email", "ann@old.org");
    refresh_contact_dialog(1);
    select_contact_entry(0, 1);
    // The other direction: a value typed into the selected entry goes to the staff record and to
    // the InfoBox on the screen.
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, "555-0404");
    pump();
    EXPECT_STREQ(b.ann->pager, "555-0404");
    EXPECT_EQ(field(IB_PAGER), "555-0404");
    select_contact_entry(1, 1);
    std::string longer(120, 'a');
    // 120 letters and the 12 characters of "@example.org" make 132, of which the record keeps 80;
    // the InfoBox shows the same cut text.
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, (longer + "@example.org").c_str());
    pump();
    EXPECT_EQ(strlen(b.ann->email), 80u) << "cut to the e-mail field";
    EXPECT_EQ(field(IB_EMAIL), std::string(b.ann->email));

    // A new pager entry typed with Enter when none was there.
    select_contact_entry(-1, 1);
    // The selection is dropped first, so the box no longer has an entry selected when the entries
    // are freed.
    free_contacts(b.ann);
    refresh_contact_dialog(1);
    win_rec *c = get_item(contact_hwnd, CONTACT_LABEL);
    list_set_sel(c, list_find(c, -1, "pager", 1));
    pump();
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, "555-0505");
    key(VKEY_RETURN, Qt::Key_Return);
    EXPECT_EQ(entry(b.ann, 0), "pager\t555-0505\t+");
    EXPECT_STREQ(b.ann->pager, "555-0505");

    // A second pager entry speaks for the field only when it comes first.
    add(b.ann, "pager", "555-0606");
    refresh_contact_dialog(1);
    select_contact_entry(1, 1);
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, "555-0707");
    pump();
    EXPECT_EQ(entry(b.ann, 1), "pager\t555-0707\t");
    EXPECT_STREQ(b.ann->pager, "555-0505");
}

TEST_F(ContactInfoBox, LabelFollowsTheInfoBoxField) {
    // Entering an InfoBox field sets the contact box's label to match, ready for an entry of that
    // kind; the focus is taken away between the two, as when a user tabs on.
    command(IB_EMAIL, EDIT_SETFOCUS);
    EXPECT_EQ(label(), "email");
    command(IB_EMAIL, EDIT_KILLFOCUS);
    command(IB_PAGER, EDIT_SETFOCUS);
    EXPECT_EQ(label(), "pager");
    command(IB_PAGER, EDIT_KILLFOCUS);
}

TEST_F(ContactInfoBox, OrganisationAccountsKeepFieldsAndEntriesApart) {
    // Slot 0 stays empty, so the domain has to be found past a gap, and its capital H shows that
    // case does not count.
    snprintf(contact_exempt_domains[1], sizeof contact_exempt_domains[1], "@Hosp.example");
    // The trailing space is part of what must match at the login's start: "Staff desk" has it and
    // "staffdesk" does not.
    snprintf(contact_exempt_logins[0], sizeof contact_exempt_logins[0], "staff ");
    struct {
        const char *mail, *login;
        int exempt;
    } cases[] = {{"me@hosp.example", "", 1},
                 {"@hosp.example", "", 0}, // the domain must follow a first character
                 {"me@elsewhere.org", "Staff desk", 1},
                 {"me@elsewhere.org", "staffdesk", 0}};
    for (auto &k : cases) {
        SCOPED_TRACE(std::string(k.mail) + " / " + k.login);
        snprintf(settings.contact_email, sizeof settings.contact_email, "%s", k.mail);
        snprintf(settings.web_login, sizeof settings.web_login, "%s", k.login);
        EXPECT_EQ(contacts_unlinked_account(), k.exempt);
    }
    // From here on the account is an exempt one, so an edit on either side must stop there: the
    // entry keeps 555-0101, and later the field keeps 555-0808.
    snprintf(settings.contact_email, sizeof settings.contact_email, "me@hosp.example");
    add(b.ann, "pager", "555-0101");
    refresh_contact_dialog(1);
    type_into(IB_PAGER, "555-0808");
    EXPECT_EQ(entry(b.ann, 0), "pager\t555-0101\t");
    select_contact_entry(0, 1);
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, "555-0909");
    pump();
    EXPECT_STREQ(b.ann->pager, "555-0808");
}

// The list marks each entry as the web service treats it: a private
// entry (not shown at Kavri) with three grey dots beside its label and
// its text in grey, a public one with a tick in colour 9; no word stands
// in for the mark.
TEST_F(ContactBox, ListMarksPrivateEntriesWithDotsAndPublicOnesWithATick) {
    add(b.ann, "pager", "555-0101", "+");
    add(b.ann, "cell>>v", "555-0199", "-");
    refresh_contact_dialog(1);
    auto *list = qobject_cast<QListWidget *>(widget_of(contact_hwnd, CONTACT_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text().toStdString().find("private"), std::string::npos);
    // A fixed size gives each row enough width for its mark and text to be drawn.
    list->resize(300, 120);
    // A selected row is drawn in highlight colours, which would upset the pixel counts.
    list->clearSelection();
    pump();
    QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    // With CONTACT_SHOT set to a path, the picture is saved there to be looked at; the checks
    // don't depend on it.
    if (getenv("CONTACT_SHOT")) shot.save(getenv("CONTACT_SHOT"));
    // The pixels of a colour code in an item's row, left of its value.
    auto count = [&](int row, int code) {
        QRect r = list->visualItemRect(list->item(row));
        uint32_t c0 = code_color(code); // 0x00BBGGRR
        // Red is in the lowest byte and blue in the third, the reverse of Qt's order, so the bytes
        // are taken out one by one: 0x000000ff becomes pure red.
        QRgb want = qRgb((int)(c0 & 255), (int)((c0 >> 8) & 255), (int)((c0 >> 16) & 255));
        // The alpha byte is forced on before comparing, as qRgb() gives an opaque colour while an
        // RGB32 pixel's top byte carries no meaning. Each match adds 1.
        int n = 0;
        for (int y = r.top(); y <= r.bottom() && y < shot.height(); y++)
            for (int x = r.left(); x < r.left() + r.width() / 2 && x < shot.width(); x++)
                n += (shot.pixel(x, y) | 0xff000000u) == want;
        return n;
    };
    EXPECT_GT(count(0, 9), 3) << "no tick beside the public pager entry";
    EXPECT_EQ(count(1, 9), 0) << "a tick beside the private cell entry";
    // Compared with the other row instead of with zero, since smoothed text in the public row may
    // hit the same grey by chance.
    EXPECT_GT(count(1, 8), count(0, 8)) << "the private entry is not drawn in grey with its dots";
}

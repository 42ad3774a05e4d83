// The prompts whose boxes carry more than one field: the pager number of
// the cursor's service, the separator bar of a row, the off-schedule
// reassignment, the department, the paging server with its Open Portal
// login, and the service's admin password.
#include "dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <cstring>
#include <string>

#include "fixture.h"
#include "model/term.h"
#include "panels/paging_options.h"
#include "panels/service_pager.h"
#include "platform/control.h"
#include "shell/hover_tips.h"
#include "shell/prompts.h"
#include "web/client_state.h"

// Drives modal prompts the way a user would and checks what they leave behind. Each test hands
// while_up a lambda, then opens the box with prompt_dialog or ask_service_pager; the lambda runs
// while prompt_hwnd is up, reads the controls into captured locals, and must end the box so that
// the opening call returns. Only then are the locals, buf and the changed globals or records
// compared. The boxes take their context from globals such as cur_row, so those have to be set
// before the prompt opens, and teardown clears the page and row ones.
struct PromptKinds : DialogTest {
    // Both the text a prompt starts from and the text it hands back. It is empty at the start of
    // each test, since the framework builds a new fixture object for each.
    char buf[200] = "";
    void TearDown() override {
        show_nothing();
        DialogTest::TearDown();
    }
    // Drops the globals that point into the test's schedule, so that neither a later prompt nor
    // the base teardown finds a page or row there. One test also calls it midway to get a prompt
    // with no service at the cursor.
    static void show_nothing() {
        cpg = nullptr;
        cur_row = nullptr;
        svc_rows = 0;
    }
    // Clicks a control as a user would; a check box on its box.
    static void click(int id) {
        QWidget *w = widget_of(prompt_hwnd, id);
        // A click goes to the widget's centre by default, which on a wide check box can fall
        // beyond its label and toggle nothing. Eight pixels from the left edge lands on the box
        // itself.
        if (qobject_cast<QCheckBox *>(w))
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        else
            QTest::mouseClick(w, Qt::LeftButton);
    }
    static std::string text_of(int id) {
        char t[200];
        get_dlg_item_text(prompt_hwnd, id, t, sizeof t);
        return t;
    }
};

TEST_F(PromptKinds, PagerTextNamesTheCursorsServiceAndTakesTheNumber) {
    fx::call_schedule();
    service_rec *er = fx::service("ER");
    service_rec *line = fx::line("ER day", er);
    page_rec *pg = fx::page(PAGE_CALL, "Calls");
    fx::show(pg);
    // The cursor stands on the line, not on the service ER it belongs to, so the prompt has to
    // name "ER day".
    cur_row = line;
    std::string shown;
    while_up([&] {
        shown = text_of(PROMPT_PAGER_TEXT);
        auto *le = qobject_cast<QLineEdit *>(widget_of(prompt_hwnd, PROMPT_EDIT));
        // Selecting everything first makes the typed digits replace what the field holds instead
        // of being added to it.
        le->selectAll();
        QTest::keyClicks(le, "5551234");
        click(ID_OK);
    });
    prompt_dialog("SVC_PGR_CLIN", "Service pager", buf, sizeof buf, PROMPT_PAGER);
    EXPECT_EQ(shown, "Pager number for ER day:");
    EXPECT_STREQ(buf, "5551234");

    show_nothing(); // no service at the cursor: the text stays as the box has it
    while_up([&] {
        shown = text_of(PROMPT_PAGER_TEXT);
        click(ID_CANCEL);
    });
    prompt_dialog("SVC_PGR_CLIN", "Service pager", buf, sizeof buf, PROMPT_PAGER);
    // With no row to name, the box's own text is left unformatted, its %s still showing.
    EXPECT_EQ(shown, "Pager number for %s:");
}

// The "L" button of a call page's service asks for the service's pager:
// the prompt starts from the number it has, a typed one is kept (and
// lights the button), Cancel keeps the old one.
TEST_F(PromptKinds, ServicePagerIsAskedFromItsNumberAndKeptUnlessCancelled) {
    fx::call_schedule();
    service_rec *er = fx::service("ER");
    page_rec *pg = fx::page(PAGE_CALL, "Calls");
    fx::show(pg);
    str_set("555-0100", &er->spgr);
    std::string caption, start;
    while_up([&] {
        char t[120];
        get_window_text(prompt_hwnd, t, sizeof t);
        caption = t;
        start = text_of(PROMPT_EDIT);
        auto *le = qobject_cast<QLineEdit *>(widget_of(prompt_hwnd, PROMPT_EDIT));
        le->selectAll();
        QTest::keyClicks(le, "555-0199");
        click(ID_OK);
    });
    // Zero means a number was taken; Cancel and a null service both give nonzero.
    EXPECT_EQ(ask_service_pager(er), 0);
    EXPECT_EQ(caption, "ER pager #:");
    EXPECT_EQ(start, "555-0100");
    EXPECT_STREQ(er->spgr, "555-0199");
    while_up([&] {
        auto *le = qobject_cast<QLineEdit *>(widget_of(prompt_hwnd, PROMPT_EDIT));
        le->selectAll();
        QTest::keyClicks(le, "1");
        click(ID_CANCEL);
    });
    EXPECT_NE(ask_service_pager(er), 0);
    EXPECT_STREQ(er->spgr, "555-0199") << "Cancel keeps the number";
    EXPECT_NE(ask_service_pager(nullptr), 0) << "no service under the cursor: nothing to ask";
}

TEST_F(PromptKinds, SeparatorBarOfTheRowIsToggledAndColouredAndALongTextWidensTheBox) {
    fx::call_schedule();
    service_rec *er = fx::service("ER");
    service_rec *line = fx::line("ER night", er);
    fx::show(fx::page(PAGE_CALL, "Calls"));
    cur_row = line;
    svc_rows = 1;
    line->bar_color = 9;
    std::string check_text;
    // The starting values are ones the checks below reject, so the test fails if the lambda never
    // runs.
    int selected = -2, colours = 0, edit_enabled_after = -1, normal_width = 0, wide_width = 0;
    snprintf(buf, sizeof buf, "Nights");
    while_up([&] {
        check_text = text_of(PROMPT_SEP_CHECK);
        win_rec *c = get_item(prompt_hwnd, PROMPT_BAR_COLOR);
        colours = list_count(c);
        selected = list_get_sel(c);
        rect_rec r;
        get_window_rect(prompt_hwnd, &r);
        normal_width = r.right - r.left;
        // The bar starts off, so this one click has to turn it on and leave the text field
        // enabled.
        click(PROMPT_SEP_CHECK); // on
        edit_enabled_after = is_enabled(get_item(prompt_hwnd, PROMPT_EDIT));
        auto *cb = qobject_cast<QComboBox *>(widget_of(prompt_hwnd, PROMPT_BAR_COLOR));
        // The key press moves the list from index 2 to index 3, which is how bar_color goes from 9
        // to 4 once OK is clicked.
        cb->setFocus();
        QTest::keyClick(cb, Qt::Key_Down); // the colour after 9 in the palette: 4
        click(ID_OK);
    });
    prompt_dialog("WHOONSEP", "Separator bar", buf, sizeof buf, PROMPT_SEPARATOR);
    EXPECT_EQ(check_text, "Separator bar above ER night");
    EXPECT_EQ(colours, 12);
    EXPECT_EQ(selected, 2); // 9 is the third colour of the palette
    EXPECT_EQ(line->whos_on_separator, 1);
    EXPECT_EQ(edit_enabled_after, 1);
    EXPECT_EQ(line->bar_color, 4);
    EXPECT_STREQ(buf, "Nights");

    // 120 characters still fit buf's 200 but need a wider box than "Nights" did.
    std::string long_text(120, 'x');
    snprintf(buf, sizeof buf, "%s", long_text.c_str());
    while_up([&] {
        rect_rec r;
        get_window_rect(prompt_hwnd, &r);
        wide_width = r.right - r.left;
        click(ID_CANCEL);
    });
    prompt_dialog("WHOONSEP", "Separator bar", buf, sizeof buf, PROMPT_SEPARATOR);
    // More than a quarter wider: a normal box of 400 would need at least 501 here.
    EXPECT_GT(wide_width, normal_width * 5 / 4);
}

TEST_F(PromptKinds, ReassignmentOffersBlankAndTheOffScheduleServicesWithTheLastVChosen) {
    fx::call_schedule();
    service_rec *vac = fx::service("Vacation"), *conf = fx::service("Conference"),
                *v2 = fx::service("vet leave");
    fx::service("Wards"); // on the schedule: not offered
    // A line count of -1 is what puts these three off the schedule; "Wards" keeps the count it was
    // made with. The blank entry and these three make the 4 expected below.
    vac->nlines = conf->nlines = v2->nlines = -1;
    std::string message;
    int entries = 0;
    while_up([&] {
        message = text_of(PROMPT_MESSAGE);
        entries = list_count(get_item(prompt_hwnd, PROMPT_SVC_COMBO));
        click(ID_OK);
    });
    prompt_dialog("WPA_ERR", "Ann is away that day.", buf, sizeof buf, PROMPT_REASSIGN);
    EXPECT_EQ(message, "Ann is away that day.");
    EXPECT_EQ(entries, 4);
    // Nothing is picked in the lambda, so this is the box's own preselection: "Vacation" also
    // begins with a V, but "vet leave" comes later, and its small v counts too.
    EXPECT_STREQ(buf, "vet leave");
}

TEST_F(PromptKinds, DepartmentChoiceEndsWithItsNumberAndTheChecksToggleTheSettings) {
    // One setting starts off and the other on, so a single click on each shows the toggle working
    // in both directions.
    no_checkout = 0;
    no_open_last = 1;
    int checkout_shown = -1, open_last_shown = -1, entries = 0;
    while_up([&] {
        checkout_shown = is_dlg_button_checked(prompt_hwnd, PROMPT_NO_CHECKOUT);
        open_last_shown = is_dlg_button_checked(prompt_hwnd, PROMPT_NO_OPEN_LAST);
        win_rec *c = get_item(prompt_hwnd, PROMPT_DEPT_COMBO);
        entries = list_count(c);
        // As the fetched link list would fill it.
        int i = list_add(c, "12 Surgery ++north");
        // Two numbers packed in one value: 3 in the high half, which ends up in web_department,
        // and 12 in the low half, the number the returned text begins with.
        list_set_data(c, i, (3 << 16) | 12);
        click(PROMPT_NO_CHECKOUT);
        click(PROMPT_NO_OPEN_LAST);
        list_set_sel(c, i);
        // Setting the selection from code is followed by the change notice a user's choice would
        // send. That notice closes the box, so no OK is clicked here.
        send_dlg_command(prompt_hwnd, PROMPT_DEPT_COMBO, COMBO_SELCHANGE);
    });
    prompt_dialog("MAAD", "Select a department...", buf, sizeof buf, PROMPT_DEPARTMENT);
    EXPECT_EQ(checkout_shown, 0);
    EXPECT_EQ(open_last_shown, 1);
    EXPECT_EQ(entries, 1); // "-- Select --" alone: nothing was fetched
    EXPECT_EQ(no_checkout, 1);
    EXPECT_EQ(no_open_last, 0);
    // The name between the number and the ++ part is dropped: "12 Surgery ++north" comes back as
    // "12 ++north".
    EXPECT_STREQ(buf, "12 ++north");
    EXPECT_EQ(web_department, 3);

    buf[0] = (char)255; // no list: the combo is off
    int combo_enabled = -1;
    while_up([&] {
        combo_enabled = is_enabled(get_item(prompt_hwnd, PROMPT_DEPT_COMBO));
        click(ID_CANCEL);
    });
    prompt_dialog("MAAD", "", buf, sizeof buf, PROMPT_DEPARTMENT);
    EXPECT_EQ(combo_enabled, 0);
}

TEST_F(PromptKinds, PagingServerOpenPortalAndWctpExcludeEachOtherAndThePasswordIsMasked) {
    // WCTP starts on and the portal off, so one click on the portal box must both enable its login
    // fields and clear WCTP.
    paging_wctp = 1;
    paging_portal = 0;
    snprintf(portal_user, sizeof portal_user, "pageadmin");
    snprintf(portal_password, sizeof portal_password, "old-secret");
    snprintf(buf, sizeof buf, "pager.example.org");
    int texts_enabled_before = -1, texts_enabled_after = -1, masked = 0, wctp_after = -1;
    while_up([&] {
        texts_enabled_before = is_enabled(get_item(prompt_hwnd, PROMPT_PORTAL_PASSWORD));
        auto *pw = qobject_cast<QLineEdit *>(widget_of(prompt_hwnd, PROMPT_PORTAL_PASSWORD));
        masked = pw->echoMode() == QLineEdit::Password;
        click(PROMPT_PORTAL);
        texts_enabled_after = is_enabled(get_item(prompt_hwnd, PROMPT_PORTAL_PASSWORD));
        wctp_after = is_dlg_button_checked(prompt_hwnd, PROMPT_WCTP);
        pw->selectAll();
        // 29 characters are typed, and only the first 19 are kept.
        QTest::keyClicks(pw, "a-new-secret-that-is-too-long");
        click(ID_OK);
    });
    prompt_dialog("VOCURL", "Address of Vocera server", buf, sizeof buf, PROMPT_PAGING);
    EXPECT_EQ(texts_enabled_before, 0);
    EXPECT_EQ(texts_enabled_after, 1);
    EXPECT_EQ(masked, 1);
    EXPECT_EQ(wctp_after, 0);
    EXPECT_EQ(paging_portal, 1);
    EXPECT_EQ(paging_wctp, 0);
    EXPECT_STREQ(portal_password, "a-new-secret-that-i"); // 19 characters
    EXPECT_STREQ(buf, "pager.example.org");
    EXPECT_TRUE(ring_holds("dbok 1")); // the log was written meanwhile
    // Both the old and the typed password contain "secret", so one search covers the two. The
    // check before it shows that the log was in use, without which this one would pass on an empty
    // log.
    EXPECT_FALSE(ring_holds("secret")) << "the password reached the debug log";

    // The WCTP prompt has no portal fields: the options stay as they are.
    while_up([&] { click(ID_OK); });
    prompt_dialog("GETSTR", "URL of Zipit WCTP Server", buf, sizeof buf, PROMPT_PAGING);
    EXPECT_EQ(paging_portal, 1);
    // The password is a global and would otherwise outlast this test.
    portal_password[0] = 0;
}

TEST_F(PromptKinds, AMaskedPromptAsksForAPasswordThroughTheCommonBox) {
    int masked = -1, masked_next = -1;
    while_up([&] {
        masked =
            qobject_cast<QLineEdit *>(widget_of(prompt_hwnd, PROMPT_EDIT))->echoMode() == QLineEdit::Password;
        click(ID_OK);
    });
    // Set once and not reset here: the second prompt must come up unmasked because the first one
    // used the flag up.
    prompt_password = 1;
    prompt_dialog("GETSTR", "Please enter your administrator password:", buf, sizeof buf, PROMPT_TEXT);
    while_up([&] {
        masked_next =
            qobject_cast<QLineEdit *>(widget_of(prompt_hwnd, PROMPT_EDIT))->echoMode() == QLineEdit::Password;
        click(ID_OK);
    });
    prompt_dialog("GETSTR", "Administrator id", buf, sizeof buf, PROMPT_TEXT);
    EXPECT_EQ(masked, 1);
    EXPECT_EQ(masked_next, 0); // for that one prompt
}

TEST_F(PromptKinds, ATipOnAPromptsControlIsArmedWhenThePointerRestsOnIt) {
    hotspot_rec *armed = nullptr;
    int region = 0;
    while_up([&] {
        // The control exists only while the prompt is up, so its tip is registered from inside the
        // lambda. The number returned is compared with the armed tip's id afterwards.
        region = set_item_tip(prompt_hwnd, ID_OK, "Takes the text as typed", nullptr);
        QWidget *ok = widget_of(prompt_hwnd, ID_OK);
        // The pointer comes to rest on the button.
        QPoint at = ok->rect().center(), global = ok->mapToGlobal(at);
        QCursor::setPos(global);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(global), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The move event is delivered directly, so arming the tip does not depend on the window
        // system reporting the new cursor position.
        QApplication::sendEvent(ok, &move);
        // Read before the click, which closes the prompt.
        armed = tip_pending;
        click(ID_CANCEL);
    });
    prompt_dialog("GETSTR", "", buf, sizeof buf, PROMPT_TEXT);
    ASSERT_GT(region, 0);
    ASSERT_NE(armed, nullptr);
    EXPECT_EQ(armed->id, region);
    // Leaves no tip waiting to appear after the test.
    tip_cancel();
}

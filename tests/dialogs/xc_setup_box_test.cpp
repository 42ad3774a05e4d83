// The cross-cover setup box driven inside its modal loop: rotations move
// between the three lists, OK stores the directions, "Canc." keeps them.
#include "dialog_fixture.h"

#include <QListWidget>
#include <QTest>

#include <string>

#include "fixture.h"
#include "model/cross_cover.h"
#include "rules/xc_setup_box.h"

namespace {

struct XcSetupBox : DialogTest {
    fx::block_set b;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        b.icu->xcov = XC_TO;
        b.wards->xcov = XC_FROM;
        b.clinic->xcov = XC_NONE;
        cancelled = 0;
    }
    static win_rec *box() { return active_modal_dialog(); }
    static QListWidget *list(int id) { return qobject_cast<QListWidget *>(widget_of(box(), id)); }
    // The names a list holds, joined by ",".
    static std::string names(int id) {
        std::string out;
        QListWidget *l = list(id);
        for (int i = 0; l && i < l->count(); i++) out += (i ? "," : "") + l->item(i)->text().toStdString();
        return out;
    }
    static std::string text(int id) {
        char buf[32];
        get_dlg_item_text(box(), id, buf, sizeof buf);
        return buf;
    }
    static void pick(int id, int row) { // as a click on the entry
        QListWidget *l = list(id);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    static void press(int id) { QTest::mouseClick(widget_of(box(), id), Qt::LeftButton); }
};

TEST_F(XcSetupBox, RotationsMoveBetweenTheListsAndOkStoresThem) {
    std::string seen;
    while_up([&] {
        seen = names(XCS_OFFER) + "|" + names(XCS_NEITHER) + "|" + names(XCS_USE);
        seen += " " + text(XCS_MOVE_LEFT) + text(XCS_MOVE_RIGHT);
        pick(XCS_OFFER, 0); // ICU: to the middle
        seen += " " + text(XCS_MOVE_LEFT) + text(XCS_MOVE_RIGHT);
        press(XCS_MOVE_LEFT);
        seen += " " + names(XCS_NEITHER) + " " + text(XCS_MOVE_LEFT) + text(XCS_MOVE_RIGHT);
        press(XCS_MOVE_RIGHT); // the moved entry stays selected: on to the users
        seen += " " + names(XCS_USE);
        pick(XCS_NEITHER, 0); // Clinic: selecting here clears the other lists
        seen += std::string(" ") + (list(XCS_USE)->currentRow() == -1 ? "cleared" : "kept");
        press(XCS_MOVE_LEFT); // to the offering list
        press(ID_OK);
    });
    EXPECT_EQ(open_xc_setup(), 1);
    EXPECT_EQ(seen, "ICU|Clinic|Wards <--><--> >><--> Clinic,ICU <<>> Wards,ICU cleared");
    EXPECT_EQ(b.icu->xcov, XC_FROM);
    EXPECT_EQ(b.wards->xcov, XC_FROM);
    EXPECT_EQ(b.clinic->xcov, XC_TO);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(XcSetupBox, CancelKeepsTheDirectionsAndRaisesTheCancelFlag) {
    while_up([&] {
        pick(XCS_USE, 0);
        press(XCS_MOVE_RIGHT);
        press(ID_CANCEL);
    });
    EXPECT_EQ(open_xc_setup(), 0);
    EXPECT_EQ(b.wards->xcov, XC_FROM);
    EXPECT_EQ(cancelled, 1);
    cancelled = 0;
}

TEST_F(XcSetupBox, ClosingTheWindowStoresLikeOk) {
    while_up([&] {
        pick(XCS_USE, 0);
        press(XCS_MOVE_RIGHT);
        send_message(box(), MSG_CLOSE, 0, 0);
    });
    EXPECT_EQ(open_xc_setup(), 0);
    EXPECT_EQ(b.wards->xcov, XC_NONE);
    EXPECT_EQ(cancelled, 0);
}

} // namespace

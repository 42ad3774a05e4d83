// The owner-drawn list of a resizable side box: its items are painted by
// the program's list item painter, and the list keeps to the box's edges
// while the box is sized, never smaller than its minimum.
#include "dialog_fixture.h"

#include <QImage>
#include <QListWidget>
#include <QtTest/QTest>

#include "platform/control.h"
#include "rules/list_item.h"
#include "shell/dialog_helpers.h"
#include "shell/dialog_layout.h"
#include "views/draw.h"

static int16_t box_min[2];
static int32_t box_pos[2], box_size[2];
static int drawn_items;
static int last_percent;
static const obj_rec *third_record; // the record the third entry stands for

enum { LIST = 1104 };

// The side box: the list follows the right and bottom edges; chosen
// entries (item data 1) are drawn on a red background.
static intptr_t side_box_proc(win_rec *w, unsigned msg, uintptr_t, intptr_t lp) {
    switch (msg) {
    case MSG_INITDIALOG:
        dialog_layout_init(w, get_item(w, LIST), ANCHOR_RIGHT | ANCHOR_BOTTOM, box_min, box_pos, box_size,
                           0.4, 0.5);
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, LIST), ANCHOR_RIGHT | ANCHOR_BOTTOM, box_min, box_pos, box_size);
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lp;
        char text[80];
        list_get_text(di->control, (int)di->item_id, text, sizeof text);
        int chosen = di->item_data == 1;
        if (chosen) list_item_override = 12;
        last_percent = draw_list_item(di, text, chosen, -1, chosen ? LI_MODE_PLAIN : 0, 0,
                                      di->item_id == 2 ? third_record : nullptr);
        list_item_override = -1;
        drawn_items++;
        return 1;
    }
    default:
        return 0;
    }
}

struct SideBox : DialogTest {
    win_rec *box = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        box_min[0] = box_min[1] = 0;
        box_pos[0] = box_pos[1] = 0;
        box_size[0] = box_size[1] = 0;
        drawn_items = 0;
        third_record = nullptr;
        set_color_remap(-1, -1);
        box = create_dialog("WKAT", main_hwnd, side_box_proc, 0);
        ASSERT_NE(box, nullptr);
        win_rec *l = get_item(box, LIST);
        const char *sites[] = {"North campus", "South clinic", "Downtown"};
        for (int i = 0; i < 3; i++) list_set_data(l, list_add(l, sites[i]), i == 1);
        pump();
    }
    void TearDown() override {
        if (is_window(box)) end_dialog(box, 0);
        DialogTest::TearDown();
    }
    rect_rec list_rect() { return control_client_rect(box, get_item(box, LIST)); }
    void size_box(int w, int h) { // as the user drags the corner
        rect_rec r, cr;
        get_window_rect(box, &r);
        get_client_rect(box, &cr);
        int fw = (r.right - r.left) - cr.right, fh = (r.bottom - r.top) - cr.bottom;
        move_window(box, r.left, r.top, w - fw, h - fh, 1);
        pump();
    }
};

TEST_F(SideBox, ItemsArePaintedByTheListItemPainter) {
    auto *lw = qobject_cast<QListWidget *>(win_client_widget(get_item(box, LIST)));
    ASSERT_NE(lw, nullptr);
    QImage shot = lw->viewport()->grab().toImage();
    EXPECT_GE(drawn_items, 3);
    QRect chosen = lw->visualItemRect(lw->item(1)), plain = lw->visualItemRect(lw->item(0));
    // The chosen entry's background is the override colour; the plain one's is not.
    QColor bg = shot.pixelColor(chosen.right() - 3, chosen.center().y());
    EXPECT_EQ(bg, QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(plain.right() - 3, plain.center().y()), QColor(255, 0, 0));
    // Each entry's text is drawn: pixels of its left part that differ from
    // the ground (in the system's colours: grey text on the window's ground).
    QColor ground = shot.pixelColor(plain.right() - 3, plain.center().y());
    int ink = 0;
    for (int x = plain.left(); x < plain.left() + 60; x++)
        for (int y = plain.top(); y <= plain.bottom(); y++)
            if (shot.pixelColor(x, y) != ground) ink++;
    EXPECT_GT(ink, 10);
    EXPECT_NE(ground, QColor(0, 0, 0)) << "the system's window colour is read before drawing";
    EXPECT_GT(last_percent, 0);
    EXPECT_LT(last_percent, 100);
}

// A rotation is drawn with its cross-cover marker glyph before its name,
// in the colour of its slot; other entries have none.
TEST_F(SideBox, ARotationsEntryBeginsWithItsMarkerGlyph) {
    service_rec *rot = (service_rec *)find_obj(OBJ_SERVICE, new_obj(OBJ_SERVICE, "ICU"));
    ASSERT_NE(rot, nullptr);
    third_record = rot;
    for (int slot : {2, 0}) { // the second glyph is blue; no slot, no glyph
        rot->xccu = (uint8_t)slot;
        end_dialog(box, 0);
        box = create_dialog("WKAT", main_hwnd, side_box_proc, 0);
        win_rec *l = get_item(box, LIST);
        for (const char *site : {"North campus", "South clinic", "Downtown"}) list_add(l, site);
        pump();
        auto *lw = qobject_cast<QListWidget *>(win_client_widget(l));
        QImage shot = lw->viewport()->grab().toImage();
        auto blue_in = [&](int row) {
            QRect r = lw->visualItemRect(lw->item(row));
            int n = 0;
            for (int x = r.left(); x < r.left() + 16; x++)
                for (int y = r.top(); y <= r.bottom(); y++) n += shot.pixelColor(x, y) == QColor(0, 0, 255);
            return n;
        };
        EXPECT_EQ(blue_in(2) > 0, slot != 0) << slot;
        EXPECT_EQ(blue_in(0), 0) << slot;
    }
}

TEST_F(SideBox, ListKeepsToTheRightAndBottomEdgesAndTheBoxItsMinimum) {
    rect_rec start = list_rect();
    rect_rec wr;
    get_window_rect(box, &wr);
    int w0 = wr.right - wr.left, h0 = wr.bottom - wr.top;
    EXPECT_EQ(box_min[0], (int16_t)(w0 * 0.4));
    EXPECT_EQ(box_min[1], (int16_t)(h0 * 0.5));

    size_box(w0 + 120, h0 + 80);
    rect_rec cr;
    get_client_rect(box, &cr);
    rect_rec grown = list_rect();
    EXPECT_EQ(grown.left, start.left); // anchored edges follow, the others stay
    EXPECT_EQ(grown.top, start.top);
    EXPECT_EQ(grown.right, cr.right);
    EXPECT_EQ(grown.bottom, cr.bottom);
    EXPECT_EQ(box_size[0], w0 + 120); // the size to save
    EXPECT_EQ(box_size[1], h0 + 80);

    size_box(20, 20); // below the minimum: springs back
    get_window_rect(box, &wr);
    EXPECT_EQ(wr.right - wr.left, box_min[0]);
    EXPECT_EQ(wr.bottom - wr.top, box_min[1]);
    get_client_rect(box, &cr);
    EXPECT_EQ(list_rect().right, cr.right);
}

TEST_F(SideBox, SavedSizeIsTakenWhenItIsAtLeastTheMinimum) {
    end_dialog(box, 0);
    box_size[0] = 400;
    box_size[1] = 420;
    box = create_dialog("WKAT", main_hwnd, side_box_proc, 0);
    rect_rec wr, cr;
    get_window_rect(box, &wr);
    EXPECT_EQ(wr.right - wr.left, 400);
    EXPECT_EQ(wr.bottom - wr.top, 420);
    get_client_rect(box, &cr);
    EXPECT_EQ(list_rect().bottom, cr.bottom);
}

// Boxes of the Window and Edit menus on a real X display, driven with real
// keys and clicks (xdotool) and photographed:
// - Special requests opened on Cy Diaz's cell of a call page is captioned
//   for Cy; "+" adds a one-day request at the cursor's day, seen in the
//   box's list, and Ctrl+S saves it: the file read back holds it;
// - Find's name combo, dropped down, draws its names;
// - a block page takes "IC" typed into a cell as ICU and makes no
//   rotation "IC";
// - the clinic scheduling box on Ann's row is captioned for her, draws its
//   "+", "a" and "p" and her weeks; Escape hands the keys back to the main
//   window and leaves the box open.
// Each inner run waits for what it photographs; the outer runs look at the
// pictures. Skips where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "model/pages.h"
#include "panels/clinic_box.h"
#include "panels/clinic_box_cells.h"
#include "panels/clinic_boxes.h"
#include "panels/find_box.h"
#include "panels/infobox.h"
#include "panels/notify_box.h"
#include "schedfile/header.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "model/requests.h"
#include "schedfile/open.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "views/geometry.h"
#include "views/redraw.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"
#include "support/saved_schedule.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "support/desktop_tools.h"
#include "support/main_shot.h"
#include "support/shown_program.h"
#include "support/xdo.h"

namespace {

const char *const shot_env = "TARVEX_PANEL_ROADS_SHOT";

// The requests box's "+" button and its list of requests.
enum { REQUEST_ADD = 1139, REQUEST_LIST = 1140 };

struct XvfbPanelRoads : ScratchTest {};

QWidget *item_widget(win_rec *box, int id) {
    win_rec *c = box ? get_item(box, id) : nullptr;
    return c ? win_client_widget(c) : nullptr;
}

// Saves the screen with a rectangle and a text beside it for the outer run.
void photograph(const std::string &base, QRect r, const std::string &text) {
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(base + ".png"), "PNG");
    if (FILE *f = fopen((base + ".txt").c_str(), "w")) {
        fprintf(f, "%d %d %d %d\n%s\n", r.left(), r.top(), r.right(), r.bottom(), text.c_str());
        fclose(f);
    }
}

QRect screen_rect(QWidget *w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

int row_of(const obj_rec *r) {
    count_page_rows();
    for (int i = 1; i <= page_row_count; i++)
        if (cell_obj(0, i) == r) return i;
    return 0;
}

TEST_F(XvfbPanelRoads, SpecialRequestsOnAPersonsCell) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb panel roads test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    std::string file = dir + "requests.sch";
    ASSERT_TRUE(save_and_clear(file));
    shown_program program(dir, 0, 0, 790, 590, file);
    ASSERT_TRUE(program.started);
    staff_rec *cy = (staff_rec *)find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Cy Diaz"));
    obj_rec *med_call = find_obj(OBJ_LINE, find_id_by_name(OBJ_LINE, "Med call"));
    ASSERT_TRUE(cy && med_call && cpg);
    set_view_mode(VIEW_TABLE);
    full_redraw();
    ASSERT_TRUE(repaint_main_and_wait());
    int col = day_to_column(day_number(15, 1, 2025)), row = row_of(med_call);
    ASSERT_GT(col, 0);
    ASSERT_GT(row, 0);
    cursor_col = col;
    cursor_row = row;
    full_redraw();
    pump_settled();
    post_message(main_hwnd, MSG_COMMAND, CMD_REQUESTS, 0);
    ASSERT_TRUE(pump_until_seen([] { return requests_hwnd[TABLE_REQUESTS] != nullptr; }));
    win_rec *box = requests_hwnd[TABLE_REQUESTS];
    move_window(box, 380, 300, 330, 260, 1);
    ASSERT_TRUE(box_shown(box));
    ASSERT_TRUE(xdo_click(item_widget(box, REQUEST_ADD)));
    win_rec *list = get_item(box, REQUEST_LIST);
    ASSERT_TRUE(pump_until_seen([&] { return list_count(list) == 1; })) << "\"+\" added no request";
    pump_settled();
    char caption[200] = "";
    get_window_text(box, caption, sizeof caption);
    QWidget *bw = win_client_widget(box)->window();
    photograph(std::string(out) + "requests", QRect(bw->mapToGlobal(QPoint(0, 0)), bw->size()), caption);
    // Saved with the keys a person uses, and read back.
    xdo_key("ctrl+s");
    ASSERT_TRUE(pump_until_seen([&] { return read_file(file).find("SRDY=") != std::string::npos; }))
        << "Ctrl+S saved no request";
    close_requests_box(TABLE_REQUESTS);
    clear_schedule();
    ASSERT_EQ(open_schedule(file.c_str()), 1);
    cy = (staff_rec *)find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Cy Diaz"));
    ASSERT_NE(cy, nullptr);
    int slot = table_slot_at(&cy->req, day_number(15, 1, 2025)) - 1;
    ASSERT_GE(slot, 0) << "the file read back has no request of Cy's on 15 January";
    EXPECT_EQ(cy->req.begin[slot], day_number(15, 1, 2025));
    EXPECT_LE(cy->req.length[slot], 1) << "a one-day request";
}

TEST_F(XvfbPanelRoads, FindListDrawsItsNames) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb panel roads test";
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 0, 0, 790, 590);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    cursor_col = 3;
    cursor_row = row_of(m.med_call);
    full_redraw();
    post_message(main_hwnd, MSG_COMMAND, CMD_FIND, 0);
    ASSERT_TRUE(pump_until_seen([] { return find_hwnd != nullptr; }));
    move_window(find_hwnd, 200, 100, 330, 140, 1);
    ASSERT_TRUE(box_shown(find_hwnd));
    auto *combo = qobject_cast<QComboBox *>(item_widget(find_hwnd, FIND_COMBO));
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->count(), 4);
    ASSERT_TRUE(xdo_click(combo, QPoint(combo->width() - 8, combo->height() / 2)));
    QWidget *popup = combo->view()->window();
    ASSERT_TRUE(pump_until_seen([popup] { return popup->isVisible() && popup->windowHandle()->isExposed(); }))
        << "the list did not drop down";
    pump_settled();
    // The rows of the names (the view's own area, not the frame).
    QWidget *view = combo->view()->viewport();
    photograph(std::string(out) + "find", screen_rect(view), std::to_string(combo->count()));
    xdo_key("Escape");
}

// A copy of the block sample in dir, whose path it returns ("" when the
// sample could not be read or written).
std::string copy_sample(const std::string &dir) {
    std::string file = dir + "sample.sch";
    std::string sample = read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch");
    FILE *f = sample.empty() ? nullptr : fopen(file.c_str(), "wb");
    if (!f) return "";
    bool written = fwrite(sample.data(), 1, sample.size(), f) == sample.size();
    return fclose(f) == 0 && written ? file : "";
}

// The start of an inner run on a copy of the block sample: out names the
// run's folder, program the program shown on the copy.
#define SAMPLE_ROAD_START()                                                                                  \
    const char *out = getenv(shot_env);                                                                      \
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb panel roads test";                                  \
    set_env("KAVRI", dir.c_str());                                                                           \
    std::string file = copy_sample(dir);                                                                     \
    ASSERT_FALSE(file.empty());                                                                              \
    shown_program program(dir, 0, 0, 790, 590, file);                                                        \
    ASSERT_TRUE(program.started)

// Clicks a cell of the main window's page; a window not yet active takes
// the first click to become active, so a second one is given when the
// cursor did not move.
bool click_cell(int col, int row) {
    for (int attempt = 0; attempt < 2; attempt++) {
        rect_rec r;
        if (!cell_rect(col, row, &r)) return false;
        xdo_click(win_client_widget(main_hwnd), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        if (pump_until_seen([&] { return cursor_col == col && cursor_row == row; })) return true;
    }
    return false;
}

// The calendar subscriptions box's recipients field: a Ctrl click on its
// one line brings the large form with the keys in it and the notice lead's
// row gone, and two lines typed there are kept with their line break.
TEST_F(XvfbPanelRoads, RecipientsTakeTheLargeFormOnACtrlClick) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb panel roads test";
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 0, 0, 790, 590);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    cursor_row = 0;
    notify_opts[4] = 1;
    notify_text_big = 0;
    full_redraw();
    ASSERT_EQ(open_notify_dialog(), 1);
    rect_rec face_size;
    get_client_rect(notify_hwnd, &face_size);
    move_window(notify_hwnd, 20, 60, face_size.right, face_size.bottom, 1);
    ASSERT_TRUE(box_shown(notify_hwnd));
    pump_settled();
    win_rec *line = get_item(notify_hwnd, NOTIFY_RECIPIENTS_LINE),
            *big = get_item(notify_hwnd, NOTIFY_RECIPIENTS);
    ASSERT_TRUE(line && big && is_visible(line) && !is_visible(big));
    QWidget *w = item_widget(notify_hwnd, NOTIFY_RECIPIENTS_LINE);
    QPoint at = w->mapToGlobal(w->rect().center());
    ASSERT_TRUE(xdo({"mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y()), "keydown", "ctrl",
                     "click", "1", "keyup", "ctrl"}));
    pump_settled();
    QWidget *face = win_client_widget(notify_hwnd);
    photograph(std::string(out) + "recipients", screen_rect(face ? face->window() : w), "");
    EXPECT_EQ(notify_text_big, 1);
    EXPECT_TRUE(is_visible(big));
    EXPECT_FALSE(is_visible(line));
    EXPECT_EQ(get_focus(), big) << "the keys go to the large form";
    EXPECT_FALSE(is_visible(get_item(notify_hwnd, NOTIFY_LEAD)));
    ASSERT_TRUE(xdo_type("one@example.org"));
    ASSERT_TRUE(xdo_key("Return"));
    ASSERT_TRUE(xdo_type("two@example.org"));
    ASSERT_TRUE(xdo_key("Tab")); // leaving the field keeps its text
    pump_settled();
    const char *kept = notify_record ? notify_record->cemo : sch_hdr.cema; // the row's, or everyone's
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(strstr(kept, "one@example.org"), nullptr) << kept;
    EXPECT_NE(strstr(kept, "|two@example.org"), nullptr) << kept;
    close_notify_dialog();
    notify_opts[4] = 0;
}

TEST_F(XvfbPanelRoads, TypedBeginningTakesTheRotation) {
    SAMPLE_ROAD_START();
    int ann = find_id_by_name(OBJ_STAFF, "Ann Lee"), icu = find_id_by_name(OBJ_SERVICE, "ICU");
    ASSERT_TRUE(ann && icu && cpg);
    // The InfoBox, which opens over the page, moves off the cells.
    if (infobox_hwnd) move_window(infobox_hwnd, 420, 330, 370, 260, 1);
    ASSERT_TRUE(repaint_main_and_wait());
    int row = row_of_obj(ann), col = 4;
    ASSERT_GT(row, 0);
    if (!click_cell(col, row)) {
        photograph(std::string(out) + "click_missed", QRect(), "");
        FAIL() << "the clicks did not put the cursor on Ann's cell";
    }
    // One xdotool run for the keys and the Enter, started without waiting:
    // the in-place editor that the first key opens runs its own loop until
    // Enter, and the events reach it while this test pumps.
    proc_rec *keys = xdo_start({"key", "--delay", "80", "shift+i", "shift+c", "Return"});
    ASSERT_TRUE(keys);
    bool took = pump_until_seen([&] { return cell_obj_id(col, row) == icu; });
    xdo_end(keys);
    ASSERT_TRUE(took) << "\"IC\" did not take ICU";
    EXPECT_EQ(find_id_by_name(OBJ_SERVICE, "IC"), 0) << "a rotation \"IC\" was made";
    ASSERT_TRUE(repaint_main_and_wait());
    rect_rec r;
    cell_rect(col, row, &r);
    QPoint tl = win_client_widget(main_hwnd)->mapToGlobal(QPoint(r.left, r.top));
    photograph(std::string(out) + "typed", QRect(tl, QSize(r.right - r.left, r.bottom - r.top)), "ICU");
}

TEST_F(XvfbPanelRoads, ClinicBoxOnAPersonsRow) {
    SAMPLE_ROAD_START();
    settings.skill_level = 0; // past the beginner's gate
    if (infobox_hwnd) move_window(infobox_hwnd, 0, 560, 300, 40, 1);
    int row = row_of_obj(find_id_by_name(OBJ_STAFF, "Ann Lee"));
    ASSERT_GT(row, 0);
    cursor_col = 2;
    cursor_row = row;
    full_redraw();
    ASSERT_TRUE(repaint_main_and_wait());
    post_message(main_hwnd, MSG_COMMAND, CMD_CLINIC_BOX, 0);
    ASSERT_TRUE(pump_until_seen([] { return halfd_hwnd != nullptr; }));
    win_rec *box = halfd_hwnd;
    move_window(box, 300, 200, 480, 360, 1);
    ASSERT_TRUE(box_shown(box));
    for (int id : {HALFD_PLUS, HALFD_AM, HALFD_PM})
        ASSERT_TRUE(item_widget(box, id) && item_widget(box, id)->isVisible()) << "button " << id;
    ASSERT_TRUE(pump_until_seen([&] { return list_count(get_item(box, HALFD_LIST)) > 10; }))
        << "no weeks listed";
    pump_settled();
    char caption[200] = "";
    get_window_text(box, caption, sizeof caption);
    QWidget *bw = win_client_widget(box)->window();
    photograph(std::string(out) + "clinics", screen_rect(bw), caption);
    // The buttons, photographed apart for the outer run.
    QRect buttons = screen_rect(item_widget(box, HALFD_PLUS)).united(screen_rect(item_widget(box, HALFD_PM)));
    photograph(std::string(out) + "clinic_buttons", buttons, caption);
    ASSERT_TRUE(xdo_click(item_widget(box, HALFD_LIST), QPoint(20, 8)));
    ASSERT_TRUE(pump_until_seen([&] { return win_client_widget(box)->window()->isActiveWindow(); }));
    xdo_key("Escape");
    ASSERT_TRUE(pump_until_seen([] { return win_client_widget(main_hwnd)->window()->isActiveWindow(); }))
        << "Escape left the keys with the box";
    EXPECT_EQ(halfd_hwnd, box) << "the box stays open";
}

// Ann's Weekly clinics box: a click on its Tuesday AM check, then Ctrl+Z
// and Ctrl+Y in the main window. The box follows each of them; the facts
// are its check and Ann's flag after the undo and after the redo.
TEST_F(XvfbPanelRoads, WeeklyClinicsUndoneAndRedone) {
    SAMPLE_ROAD_START();
    if (infobox_hwnd) move_window(infobox_hwnd, 0, 560, 300, 40, 1);
    staff_rec *ann = (staff_rec *)find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Ann Lee"));
    ASSERT_NE(ann, nullptr);
    ASSERT_EQ(ann->clinic_flags[2], 0);
    cursor_col = 2;
    cursor_row = row_of_obj(ann->id);
    ASSERT_GT(cursor_row, 0);
    full_redraw();
    ASSERT_TRUE(repaint_main_and_wait());
    post_message(main_hwnd, MSG_COMMAND, CMD_WEEKLY_CLINICS, 0);
    ASSERT_TRUE(pump_until_seen([] { return clinic_hwnd != nullptr; }));
    win_rec *box = clinic_hwnd;
    rect_rec r;
    get_window_rect(box, &r);
    move_window(box, 300, 320, r.right - r.left, r.bottom - r.top, 1);
    ASSERT_TRUE(box_shown(box));
    QWidget *tuesday_am = item_widget(box, 102);
    ASSERT_NE(tuesday_am, nullptr);
    ASSERT_TRUE(xdo_click(tuesday_am, QPoint(6, tuesday_am->height() / 2)));
    ASSERT_TRUE(pump_until_seen([&] { return ann->clinic_flags[2] == 1; })) << "the click set no clinic";
    ASSERT_TRUE(pump_until_seen([] { return win_client_widget(main_hwnd)->window()->isActiveWindow(); }));
    // The keys go through the main loop's accelerators, as a person's do.
    type_keys({"ctrl+z"});
    ASSERT_TRUE(desk_until([&] { return ann->clinic_flags[2] == 0; })) << "Ctrl+Z took nothing back";
    pump_settled();
    int undone = is_dlg_button_checked(box, 102);
    type_keys({"ctrl+y"});
    ASSERT_TRUE(desk_until([&] { return ann->clinic_flags[2] == 1; })) << "Ctrl+Y brought nothing back";
    pump_settled();
    int redone = is_dlg_button_checked(box, 102);
    QWidget *bw = win_client_widget(box)->window();
    photograph(std::string(out) + "weekly_undo", screen_rect(bw),
               std::to_string(undone) + " " + std::to_string(redone));
}

// The clinic scheduling box open on Ann's row, the InfoBox on her Wards
// block: a click on "Staff is available to clinics" takes the clinics off
// Wards, and the box shows her Wards days closed to clinics at once. The
// facts are the day's cell word before and after the click.
TEST_F(XvfbPanelRoads, ClinicBoxFollowsTheRotationsClinicCheck) {
    SAMPLE_ROAD_START();
    settings.skill_level = 0; // past the beginner's gate
    service_rec *wards = (service_rec *)find_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "Wards"));
    int row = row_of_obj(find_id_by_name(OBJ_STAFF, "Ann Lee"));
    ASSERT_TRUE(wards && row > 0);
    ASSERT_EQ(wards->avcl, 1);
    if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
    ASSERT_NE(infobox_hwnd, nullptr);
    move_window(infobox_hwnd, 10, 300, 440, 280, 1);
    ASSERT_TRUE(repaint_main_and_wait());
    ASSERT_TRUE(click_cell(1, row)) << "the clicks did not put the cursor on Ann's first block";
    ASSERT_EQ(cell_obj_id(1, row), wards->id);
    post_message(main_hwnd, MSG_COMMAND, CMD_CLINIC_BOX, 0);
    ASSERT_TRUE(pump_until_seen([] { return halfd_hwnd != nullptr; }));
    move_window(halfd_hwnd, 460, 300, 320, 280, 1);
    ASSERT_TRUE(box_shown(halfd_hwnd));
    ASSERT_TRUE(box_shown(infobox_hwnd));
    QWidget *check = item_widget(infobox_hwnd, 1138);
    ASSERT_TRUE(check && check->isVisible()) << "no \"Staff is available to clinics\" on the InfoBox";
    int day = column_day_index(1) + 7; // a Tuesday of her Wards block
    int before = halfd_cells[day];
    ASSERT_TRUE(xdo_click(check, QPoint(6, check->height() / 2)));
    ASSERT_TRUE(pump_until_seen([&] { return wards->avcl == 0; })) << "the click left Wards open to clinics";
    pump_settled();
    photograph(std::string(out) + "clinic_check", screen_rect(win_client_widget(halfd_hwnd)->window()),
               std::to_string(before) + " " + std::to_string(halfd_cells[day]));
}

// Rows of a rectangle of a picture that hold dark text, counted as runs
// of lines with ink.
int text_rows(const QImage &img, const shot_facts &f) {
    int rows = 0;
    bool in_row = false;
    for (int y = f.t; y <= f.b && y < img.height(); y++) {
        bool ink = false;
        for (int x = f.l + 2; x < (f.l + f.r) / 2 && x < img.width() && !ink; x++)
            ink = img.pixelColor(x, y).lightness() < 110;
        if (ink && !in_row) rows++;
        in_row = ink;
    }
    return rows;
}

std::string run(const char *name, const char *filter) {
    std::string err;
    std::string dir = run_shot_inner(name, filter, shot_env, &err);
    EXPECT_FALSE(dir.empty()) << err;
    return dir;
}

bool tools_missing() {
    return !xvfb_have_program("Xvfb") || !xvfb_have_program("xdotool");
}

TEST(XvfbPanelRoadsShot, SpecialRequestsCaptionedForThePersonListTheirRequest) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (tools_missing()) GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string dir = run("requests_road", "XvfbPanelRoads.SpecialRequests*");
    ASSERT_FALSE(dir.empty());
    QImage img(QString::fromStdString(dir + "requests.png"));
    ASSERT_FALSE(img.isNull());
    shot_facts f = read_facts(dir + "requests");
    EXPECT_EQ(f.caption, "Special requests for Cy Diaz");
    EXPECT_GT(ink_in_box(img, f.l, f.t, f.r, f.b), 200) << "the box shows its buttons and its request";
    printf("requests box: %srequests.png\n", dir.c_str());
}

TEST(XvfbPanelRoadsShot, FindsListShowsEveryName) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (tools_missing()) GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string dir = run("find_road", "XvfbPanelRoads.FindList*");
    ASSERT_FALSE(dir.empty());
    QImage img(QString::fromStdString(dir + "find.png"));
    ASSERT_FALSE(img.isNull());
    shot_facts f = read_facts(dir + "find");
    int entries = atoi(f.caption.c_str());
    // Every row shown has its name drawn (the selected one is drawn light
    // on dark and counts as ink too).
    EXPECT_GE(text_rows(img, f), entries > 8 ? 8 : entries) << "rows of names in " << dir << "find.png";
    printf("find list: %sfind.png\n", dir.c_str());
}

TEST(XvfbPanelRoadsShot, TypedICOnABlockPageIsICU) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (tools_missing()) GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string dir = run("typed_road", "XvfbPanelRoads.TypedBeginning*");
    ASSERT_FALSE(dir.empty());
    QImage img(QString::fromStdString(dir + "typed.png"));
    ASSERT_FALSE(img.isNull());
    shot_facts f = read_facts(dir + "typed");
    EXPECT_GT(ink_in_box(img, f.l, f.t, f.r, f.b, 1), 10) << "the cell shows its rotation";
    printf("typed cell: %styped.png\n", dir.c_str());
}

TEST(XvfbPanelRoadsShot, ClinicBoxCaptionedForThePersonDrawsItsButtons) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (tools_missing()) GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string dir = run("clinic_road", "XvfbPanelRoads.ClinicBox*");
    ASSERT_FALSE(dir.empty());
    QImage img(QString::fromStdString(dir + "clinic_buttons.png"));
    ASSERT_FALSE(img.isNull());
    shot_facts f = read_facts(dir + "clinic_buttons");
    EXPECT_EQ(f.caption, "Clinics, conf's, ... for Ann Lee");
    EXPECT_GT(ink_in_box(img, f.l, f.t, f.r, f.b, 1), 30) << "the buttons draw \"+\", \"a\" and \"p\"";
    printf("clinics box: %sclinics.png\n", dir.c_str());
}

TEST(XvfbPanelRoadsShot, WeeklyClinicsBoxFollowsUndoAndRedo) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (tools_missing()) GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    if (!xvfb_have_program("openbox")) GTEST_SKIP() << "openbox is not installed";
    // With a window manager, which hands the keyboard to the window the
    // program activates, as on a desktop.
    std::string dir = xvfb_out_dir("weekly_undo_road"), err;
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(xvfb_run_inner_wm("XvfbPanelRoads.WeeklyClinicsUndone*", shot_env, dir.c_str(),
                                (dir + "weekly_undo_road").c_str(), &err),
              1)
        << err;
    shot_facts f = read_facts(dir + "weekly_undo");
    int undone = -1, redone = -1;
    ASSERT_EQ(sscanf(f.caption.c_str(), "%d %d", &undone, &redone), 2) << f.caption;
    EXPECT_EQ(undone, CHECK_OFF) << "after Ctrl+Z the box still shows the clinic taken back";
    EXPECT_EQ(redone, CHECK_ON) << "after Ctrl+Y the box does not show the clinic again";
    printf("weekly clinics box: %sweekly_undo.png\n", dir.c_str());
}

TEST(XvfbPanelRoadsShot, ClinicBoxClosesTheRotationsDaysWhenItsClinicsGo) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (tools_missing()) GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string dir = run("clinic_check_road", "XvfbPanelRoads.ClinicBoxFollowsTheRotationsClinicCheck");
    ASSERT_FALSE(dir.empty());
    shot_facts f = read_facts(dir + "clinic_check");
    int before = -1, after = -1;
    ASSERT_EQ(sscanf(f.caption.c_str(), "%d %d", &before, &after), 2) << f.caption;
    EXPECT_FALSE(before & CELL_NO_CLINIC) << "Ann's Wards day was closed to clinics before the click";
    EXPECT_TRUE(after & CELL_NO_CLINIC)
        << "the box still shows the Wards day open to clinics; picture: " << dir << "clinic_check.png";
}

} // namespace

TEST(XvfbPanelRoadsShot, RecipientsTakeTheLargeFormOnACtrlClick) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (tools_missing()) GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string dir = run("recipients_road", "XvfbPanelRoads.RecipientsTake*");
    ASSERT_FALSE(dir.empty()) << "the inner run failed";
    printf("recipients field: %srecipients.png\n", dir.c_str());
}

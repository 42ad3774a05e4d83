// Printing through the PRINT box, answered as a user does: the sample's
// PGY1 page printed to a PDF that pdftotext reads back, a long page
// divided into sheets that each carry "pg n of m", a printer that cannot
// start, and the metafile pseudo-printer's file.
#include "print_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QImage>
#include <QTest>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "../platform/dc_tools.h"
#include "model/view_flags.h"
#include "model/pages.h"
#include "panels/note_marks.h"
#include "panels/note_ops.h"
#include "panels/print_box.h"
#include "platform/msgbox.h"
#include "schedfile/open.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "model/paths.h"
#include "support/files.h"
#include "views/print.h"
#include "views/print_extent.h"
#include "platform/clipboard.h"
#include "platform/metafile.h"
#include "schedfile/clipboard.h"
#include "views/print_sheets.h"
#include "views/calendar.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "views/draw.h"
#include "views/page_layout.h"
#include "../shell/shell_fixture.h"

namespace {

// The calls a print run makes to the note colour hook, as "1 0 / 0 0 / ".
std::string note_color_calls;
void record_note_colors(int swap, int mono) {
    note_color_calls += std::to_string(swap) + " " + std::to_string(mono) + " / ";
    note_colors_for_print(swap, mono);
}

struct PrintBoxTest : PrintScratchTest {
    // Clicks a button of the PRINT box once it is up.
    static void click_when_up(int id) {
        while_up([id] {
            QWidget *w = widget_of(print_box_hwnd, id);
            ASSERT_NE(w, nullptr);
            QTest::mouseClick(w, Qt::LeftButton);
        });
    }
};

TEST_F(PrintBoxTest, OkPrintsTheSamplePageToAPdf) {
    open_sample();
    // The caption is read in the same look that presses OK: a look of its
    // own could come after the box had gone, on a loaded machine.
    std::string caption;
    while_up([&caption] {
        char text[64] = "";
        if (print_box_hwnd) get_window_text(print_box_hwnd, text, sizeof text);
        caption = text;
        QWidget *w = widget_of(print_box_hwnd, 1);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
    });
    do_command(CMD_PRINT, 0);
    EXPECT_EQ(caption, "Print");
    EXPECT_EQ(msgbox_shown_count(), 0) << msgbox_shown_text(0);
    std::string text = pdf_text("Tarvex.pdf");
    ASSERT_FALSE(text.empty());
    for (const char *want : {"PGY1 Block Schedule, 2025 - 2026", "Ann Lee", "Bo Chen", "Wards"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    char stamp[80];
    date_stamp(stamp, sizeof stamp);
    std::string month(stamp, 3);
    EXPECT_NE(text.find(month), std::string::npos) << "the date stamp\n" << text;
    EXPECT_EQ(text.find("pg 1 of"), std::string::npos) << "one sheet carries no sheet number";
    EXPECT_EQ(print_output, 0);
    EXPECT_TRUE(is_enabled(main_hwnd));
}

// 120 one-line rows on a sheet that holds 50: three sheets, each its own
// document, with rows 1-50, 51-100 and 101-120.
TEST_F(PrintBoxTest, ALongPageDividesIntoNumberedSheets) {
    show_long_page();
    count_page_rows();
    ASSERT_EQ(page_row_count, 120);
    int16_t sheets[PRINT_ROWS_MAX + 1] = {};
    EXPECT_EQ(plan_sheet_rows(nullptr, 120, 51, sheets), 3);
    EXPECT_EQ(sheets[50], 1);
    EXPECT_EQ(sheets[51], 2);
    EXPECT_EQ(sheets[101], 3);
    EXPECT_EQ(sheets[120], 3);
    // Portrait Letter holds fewer rows than the page: the print divides it.
    settings.print_portrait = 1;
    click_when_up(1);
    do_command(CMD_PRINT, 0);
    EXPECT_GE(print_pages, 3);
    std::string all;
    for (int s = 1; s <= print_pages; s++) {
        char name[32];
        snprintf(name, sizeof name, s == 1 ? "Tarvex.pdf" : "Tarvex-%d.pdf", s);
        std::string t = pdf_text(name);
        char want[32];
        snprintf(want, sizeof want, "pg %d of %d", s, print_pages);
        EXPECT_NE(t.find(want), std::string::npos) << name << "\n" << t;
        all += t;
    }
    // Every row printed once, on the sheet it starts on.
    for (const char *name : {"Ann Lee", "Res 003", "Res 060", "Res 120"}) {
        size_t at = all.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        EXPECT_EQ(all.find(name, at + 1), std::string::npos) << name << " printed twice";
    }
    count_page_rows();
    EXPECT_EQ(page_row_count, 120) << "every row shows again after printing";
}

TEST_F(PrintBoxTest, APrinterThatCannotStartIsTold) {
    open_sample();
    setenv("TMPDIR", "/nonexistent-print-folder", 1);
    int scroll = cpg->scrly, cols = page_col_count;
    float scale = draw_scale;
    void (*hook)(int, int) = print_note_colors;
    print_note_colors = record_note_colors;
    note_color_calls.clear();
    settings.print_color = 0;
    click_when_up(1);
    do_command(CMD_PRINT, 0);
    print_note_colors = hook;
    EXPECT_EQ(note_color_calls, "1 1 / 0 0 / ") << "black and white notes, then the screen's";
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Unable to start print job");
    EXPECT_EQ(print_output, 0);
    EXPECT_EQ(printing, 0);
    EXPECT_EQ(pen_width, 1);
    EXPECT_EQ(cpg->scrly, scroll);
    EXPECT_EQ(page_col_count, cols);
    EXPECT_EQ(draw_scale, scale);
    EXPECT_EQ(note_index_colors[0], 13) << "the note colours are the screen's again";
    EXPECT_EQ(note_plain_color, 50);
    EXPECT_TRUE(is_enabled(main_hwnd));
}

// Cancel restores what the box changed; its frame neither prints nor asks.
TEST_F(PrintBoxTest, CancelAndCloseDoNotPrint) {
    open_sample();
    settings.print_line_weight = 2;
    while_up([] {
        QTest::mouseClick(widget_of(print_box_hwnd, PRINT_PORTRAIT_BTN), Qt::LeftButton);
        EXPECT_EQ(settings.print_portrait, 1);
        QTest::mouseClick(widget_of(print_box_hwnd, 2), Qt::LeftButton);
    });
    EXPECT_EQ(print_command(0), 0);
    EXPECT_EQ(settings.print_portrait, 0);
    while_up([] { send_message(print_box_hwnd, MSG_CLOSE, 0, 0); });
    EXPECT_EQ(print_command(0), 0);
    EXPECT_EQ(filedlg_shown_count(), 0);
    struct stat st;
    EXPECT_NE(stat((dir + "Tarvex.pdf").c_str(), &st), 0);
}

// The metafile pseudo-printer asks for the file; a portrait Letter page
// carries the whole sheet widened by 50 in its header.
TEST_F(PrintBoxTest, WindowsMetafileWritesThePlaceableFile) {
    open_sample();
    settings.print_portrait = 1;
    std::string wmf = dir + "page.wmf";
    filedlg_push_answer(wmf.c_str());
    while_up([] {
        QComboBox *c = qobject_cast<QComboBox *>(widget_of(print_box_hwnd, PRINT_DEVICE));
        ASSERT_NE(c, nullptr);
        int i = c->findText("Windows Metafile");
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
        QTest::mouseClick(widget_of(print_box_hwnd, 1), Qt::LeftButton);
    });
    EXPECT_EQ(print_command(0), 1);
    ASSERT_EQ(filedlg_shown_count(), 1);
    EXPECT_STREQ(filedlg_shown_title(0), "Metafile name:");
    std::string bytes = read_file(wmf);
    ASSERT_GT(bytes.size(), 60u);
    const uint8_t want[22] = {0xd7, 0xcd, 0xc6, 0x9a, 0x00, 0x00, 0xce, 0xff, 0xce, 0xff, 0x52,
                              0x13, 0xf2, 0x18, 0x40, 0x02, 0x00, 0x00, 0x00, 0x00, 0xf1, 0x5e};
    EXPECT_EQ(memcmp(bytes.data(), want, 22), 0);
    std::string svg = dir + "page.svg";
    ASSERT_EQ(run_tool({"wmf2svg", "-o", svg, wmf}), 0);
    std::string text = read_file(svg);
    for (const char *w : {"PGY1 Block Schedule, 2025 - 2026", "Ann Lee", "Bo Chen"})
        EXPECT_NE(text.find(w), std::string::npos) << w;
}

// Copy page as an image: an image of the drawn area and, beside it, the
// placeable metafile of the same box, its placeholders filled.
TEST_F(PrintBoxTest, CopyPageAsAnImagePutsThePictureOnTheClipboard) {
    open_sample();
    view_picture_export = copy_page_picture;
    do_command(CMD_COPY_IMAGE, 0);
    rect_rec box = drawn_extent;
    EXPECT_LT(box.left, box.right);
    EXPECT_GT(box.left, -50) << "the drawn area, not the whole sheet";
    EXPECT_EQ(clipboard_picture_w, (int)((box.right - box.left) * 4.409722));
    ASSERT_TRUE(clip_open(main_hwnd));
    gmem_rec *png = clip_get_data(CLIP_IMAGE);
    gmem_rec *wmf = clip_get_data(placeable_clip_format());
    ASSERT_NE(png, nullptr);
    ASSERT_NE(wmf, nullptr);
    QImage img = QImage::fromData((const uchar *)gmem_lock(png), (int)gmem_size(png), "PNG");
    gmem_unlock(png);
    std::string bytes((const char *)gmem_lock(wmf), gmem_size(wmf));
    gmem_unlock(wmf);
    clip_close();
    ASSERT_FALSE(img.isNull());
    if (getenv("TARVEX_KEEP_PRINTS")) img.save(QString::fromStdString(dir + "clip.png"));
    EXPECT_EQ(img.width(), (box.right - box.left) / 4);
    int ink = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) ink += img.pixelColor(x, y).lightness() < 110;
    EXPECT_GT(ink, 100) << "the page is drawn in the image";
    uint8_t head[22];
    placeable_header(box.left, box.top, box.right, box.bottom, head);
    ASSERT_GT(bytes.size(), 60u);
    EXPECT_EQ(memcmp(bytes.data(), head, 22), 0);
    auto word = [&bytes](int at) { return (int16_t)((uint8_t)bytes[at] | (uint8_t)bytes[at + 1] << 8); };
    EXPECT_EQ(word(22 + 24), box.top);
    EXPECT_EQ(word(22 + 26), box.left);
    EXPECT_EQ(word(22 + 34), box.bottom - box.top);
    EXPECT_EQ(word(22 + 36), box.right - box.left);
    std::string wmf_path = dir + "clip.wmf", svg = dir + "clip.svg";
    write_all(wmf_path, bytes);
    ASSERT_EQ(run_tool({"wmf2svg", "-o", svg, wmf_path}), 0);
    EXPECT_NE(read_file(svg).find("Ann Lee"), std::string::npos);
}

// The special days colour their date headings on paper as on the screen:
// the page copied as an image holds the day's colour only once a day has it.
TEST_F(PrintBoxTest, SpecialDaysShowOnThePrintedPage) {
    fx::call_set c = fx::small_call();
    c.calls->ndays = 14;
    fx::show(c.calls);
    view_picture_export = copy_page_picture;
    colorref gold = code_color(slot_letter(4));
    auto gold_pixels = [&] {
        do_command(CMD_COPY_IMAGE, 0);
        if (!clip_open(main_hwnd)) return -1;
        gmem_rec *png = clip_get_data(CLIP_IMAGE);
        QImage img;
        if (png) img = QImage::fromData((const uchar *)gmem_lock(png), (int)gmem_size(png), "PNG");
        if (png) gmem_unlock(png);
        clip_close();
        if (img.isNull()) return -1;
        if (getenv("TARVEX_KEEP_PRINTS")) img.save(QString::fromStdString(dir + "special.png"));
        int n = 0;
        for (int y = 0; y < img.height(); y++)
            for (int x = 0; x < img.width(); x++) {
                QColor p = img.pixelColor(x, y);
                n += p.red() == color_red(gold) && p.green() == color_green(gold) &&
                     p.blue() == color_blue(gold);
            }
        return n;
    };
    int plain = gold_pixels();
    ASSERT_GE(plain, 0);
    c.calls->special_days = new_day_array(c.calls->id);
    ASSERT_NE(c.calls->special_days, nullptr);
    for (int d = 2; d <= 4; d++) c.calls->special_days->v[day_index(c.calls->jd + d)] = 4;
    int marked = gold_pixels();
    EXPECT_GT(marked, plain + 30) << "three date headings in gold";
    EXPECT_EQ(msgbox_shown_count(), 0);
}

// A drawing that covers (100, 200)-(1000, 800), widened by 50: the
// placeholders become the origin (50, 150) and the extent 1000 x 700.
TEST(PrintFiles, PlaceableBytesFillThePlaceholders) {
    dc_rec *dc = dc_create_metafile();
    dc_set_window_org(dc, 4, 5);
    dc_set_window_ext(dc, 6, 7);
    dc_move_to(dc, 100, 200);
    dc_line_to(dc, 1000, 800);
    metafile_rec *mf = dc_close_metafile(dc);
    int n = placeable_bytes(mf, 50, 150, 1050, 850, nullptr, 0);
    std::vector<uint8_t> b((size_t)n);
    EXPECT_EQ(placeable_bytes(mf, 50, 150, 1050, 850, b.data(), n), n);
    metafile_delete(mf);
    auto word = [&b](int at) { return b[at] | b[at + 1] << 8; };
    EXPECT_EQ(word(0), 0xCDD7);
    EXPECT_EQ(word(22 + 24), 150);
    EXPECT_EQ(word(22 + 26), 50);
    EXPECT_EQ(word(22 + 34), 700);
    EXPECT_EQ(word(22 + 36), 1000);
    EXPECT_EQ(placeable_bytes(nullptr, 0, 0, 1, 1, nullptr, 0), 0);
}

// Cancel in the progress box stops the sheet being printed and the
// sheets after it: nothing of the job is written.
TEST_F(PrintBoxTest, CancelInTheProgressBoxStopsTheJob) {
    show_long_page();
    settings.print_portrait = 1;
    snprintf(print_device.name, sizeof print_device.name, "%s", pdf_printer);
    std::string caption;
    when([] { return print_progress_hwnd != nullptr; },
         [&caption] {
             char text[64];
             get_window_text(print_progress_hwnd, text, sizeof text);
             caption = text;
             QTest::mouseClick(widget_of(print_progress_hwnd, 2), Qt::LeftButton);
         });
    EXPECT_EQ(print_command(1), 1) << "the first sheet was begun, then cancelled";
    EXPECT_EQ(caption, "Printing Schedule");
    EXPECT_EQ(print_cancelled, 1);
    struct stat st;
    EXPECT_NE(stat((dir + "Tarvex-2.pdf").c_str(), &st), 0) << "no sheet after the cancel";
    EXPECT_TRUE(is_enabled(main_hwnd));
    EXPECT_EQ(print_progress_hwnd, nullptr);
}

// A call page in calendar format prints its week rows of day boxes with
// the lines beside them, and the screen lays out as before.
TEST_F(PrintBoxTest, ACalendarPagePrints) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    ASSERT_EQ(set_view_mode(VIEW_CALENDAR), 1);
    ASSERT_TRUE(calendar_view);
    int rows = page_row_count;
    snprintf(print_device.name, sizeof print_device.name, "%s", pdf_printer);
    // The page shows the whole year: its weeks take several sheets.
    int printed = print_command(1);
    EXPECT_GT(print_pages, 1);
    EXPECT_EQ(printed, print_pages);
    EXPECT_EQ(msgbox_shown_count(), 0);
    std::string text = pdf_text("Tarvex.pdf");
    for (const char *want : {"Sun", "Sat", "5 January", "Med call", "Surg call"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(page_row_count, rows);
    EXPECT_EQ(draw_scale, 1.0f);
}

// A calendar taller than the sheet prints on several sheets by week rows:
// each sheet opens with the Sunday of its first row under its long date,
// no week is left out or printed twice, and the page's days are its own
// again afterwards.
TEST_F(PrintBoxTest, ATallCalendarPrintsOnSeveralSheetsByWeeks) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    ASSERT_EQ(set_view_mode(VIEW_CALENDAR), 1);
    int first = day_number(1, 1, 2025), days = 91; // 1 January to 1 April
    cpg->jd = first;
    cpg->ndays = days;
    settings.cal_month_breaks = 0;
    cpg->row_height[layout_kind()] = 120; // tall day boxes: a few weeks a sheet
    snprintf(print_device.name, sizeof print_device.name, "%s", pdf_printer);
    void (*hook)(int, int) = print_note_colors;
    print_note_colors = record_note_colors;
    note_color_calls.clear();
    int printed = print_command(1);
    print_note_colors = hook;
    EXPECT_EQ(msgbox_shown_count(), 0);
    ASSERT_GE(print_pages, 3);
    std::string calls;
    for (int s = 0; s < print_pages; s++) calls += "1 0 / 0 0 / ";
    EXPECT_EQ(note_color_calls, calls) << "each sheet darkens the light notes and gives them back";
    EXPECT_EQ(printed, print_pages);
    EXPECT_EQ(cpg->jd, first);
    EXPECT_EQ(cpg->ndays, days);
    EXPECT_EQ(note_index_colors[1], 49) << "the note colours are the screen's again";
    // The sheets cover the span in order, each beginning a week row.
    EXPECT_EQ(print_sheet_first[1], first);
    EXPECT_EQ(print_sheet_first[print_pages + 1], first + days);
    int weeks = 0;
    for (int s = 1; s <= print_pages; s++) {
        int a = print_sheet_first[s], b = print_sheet_first[s + 1];
        EXPECT_LT(a, b) << "sheet " << s;
        if (s > 1) {
            EXPECT_EQ(weekday_plain(a), 0) << "sheet " << s << " starts on a Sunday";
        }
        weeks += cal_row_starts(a, b - a, nullptr, 0);
    }
    EXPECT_EQ(weeks, cal_row_starts(first, days, nullptr, 0)) << "every week once";
    // Each sheet's file shows its own first week and no other sheet's.
    std::vector<std::string> texts;
    for (int s = 1; s <= print_pages; s++) {
        char name[32];
        snprintf(name, sizeof name, s == 1 ? "Tarvex.pdf" : "Tarvex-%d.pdf", s);
        texts.push_back(pdf_text(name));
        char want[32];
        snprintf(want, sizeof want, "pg %d of %d", s, print_pages);
        EXPECT_NE(texts.back().find(want), std::string::npos) << name << "\n" << texts.back();
    }
    static const char *const months[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    for (int s = 2; s <= print_pages; s++) {
        date_rec d;
        day_to_date(print_sheet_first[s], &d);
        char label[40];
        snprintf(label, sizeof label, "%d %s", d.day, months[(d.month + 11) % 12]);
        for (int t = 1; t <= print_pages; t++)
            EXPECT_EQ(texts[t - 1].find(label) != std::string::npos, t == s)
                << label << " on sheet " << t << "\n"
                << texts[t - 1];
    }
}

// Black and white: colours print black but the greys and the fills that
// mean something on paper; in colour only code 11 changes.
TEST(PrintFiles, ColourRemapOfAnOutput) {
    struct {
        int code, mono, colour;
    } cases[] = {{0, 0, 0},    {1, 22, 1},   {12, 22, 12}, {19, 19, 19}, {20, 0, 20},
                 {7, 7, 7},    {11, 16, 60}, {25, 16, 25}, {24, 24, 24}, {37, 34, 37},
                 {59, 59, 59}, {72, 59, 72}, {15, 22, 15}, {45, 22, 45}};
    for (int mono = 1; mono >= 0; mono--) {
        set_print_remap(mono);
        for (const auto &c : cases)
            EXPECT_EQ(color_remap[c.code], mono ? c.mono : c.colour) << "code " << c.code << " mono " << mono;
    }
    set_color_remap(-1, -1);
    EXPECT_EQ(color_remap[11], 11);
}

// Notes on paper: in colour the two lightest note colours darken, in black
// and white every note colour and the plain one print as 16; the screen's
// come back after the run, also after a second swap within it.
TEST(PrintFiles, NoteColoursOnPaper) {
    struct {
        int mono;
        int want[6]; // colour indexes 1-5, then the plain colour
    } cases[] = {{0, {45, 48, 1, 12, 15, 50}}, {1, {16, 16, 16, 16, 16, 16}}};
    for (const auto &c : cases) {
        note_colors_for_print(1, c.mono);
        note_colors_for_print(1, c.mono);
        for (int i = 1; i <= 5; i++) {
            note_rec n = {};
            n.color = (uint8_t)i;
            EXPECT_EQ(note_color(&n, 0), c.want[i - 1]) << "index " << i << " mono " << c.mono;
        }
        EXPECT_EQ(note_plain_color, c.want[5]) << "mono " << c.mono;
        note_colors_for_print(0, 0);
        int screen[5] = {13, 49, 1, 12, 15};
        for (int i = 0; i < 5; i++) EXPECT_EQ(note_index_colors[i], screen[i]) << i;
        EXPECT_EQ(note_plain_color, 50);
    }
}

TEST(PrintFiles, PaperInDeviceUnits) {
    struct {
        int paper, portrait, w, h;
    } cases[] = {{0, 1, 4896, 6336}, {0, 0, 6336, 4896}, {1, 0, 8064, 4896}, {2, 0, 9547, 6735}};
    uint8_t paper = settings.paper_size, portrait = settings.print_portrait;
    for (const auto &c : cases) {
        settings.paper_size = (uint8_t)c.paper;
        settings.print_portrait = (uint8_t)c.portrait;
        int w, h;
        page_device_rect(576, 576, &w, &h);
        EXPECT_EQ(w, c.w) << c.paper << " " << c.portrait;
        EXPECT_EQ(h, c.h) << c.paper << " " << c.portrait;
    }
    settings.paper_size = paper;
    settings.print_portrait = portrait;
}

TEST(PrintFiles, SheetNamesAndCopies) {
    struct {
        const char *path;
        int sheet;
        const char *want;
    } names[] = {{"/a/page.wmf", 1, "/a/page.wmf"},
                 {"/a/page.wmf", 2, "/a/page-2.wmf"},
                 {"/a.b/page", 3, "/a.b/page-3"}};
    for (const auto &c : names) {
        char out[64];
        sheet_file_name(c.path, c.sheet, out, sizeof out);
        EXPECT_STREQ(out, c.want);
    }
    std::string dir = fx::use_temp_folder("print_files");
    std::string a = dir + "a", b = dir + "b", empty = dir + "empty";
    write_all(a, std::string(3000, 'x'));
    write_all(empty, "");
    EXPECT_EQ(copy_file(a.c_str(), a.c_str(), 1), 0) << "onto itself";
    EXPECT_EQ(copy_file(nullptr, b.c_str(), 1), 0);
    EXPECT_EQ(copy_file((dir + "none").c_str(), b.c_str(), 1), 0);
    EXPECT_EQ(copy_file(empty.c_str(), b.c_str(), 1), 0) << "nothing read";
    EXPECT_EQ(copy_file(a.c_str(), b.c_str(), 1), 1);
    EXPECT_EQ(read_file(b).size(), 3000u);
    EXPECT_EQ(copy_file(b.c_str(), (dir + "c").c_str(), 0), 1);
    struct stat st;
    EXPECT_NE(stat(b.c_str(), &st), 0) << "the source goes without keep";
    FILE *in = fopen(a.c_str(), "rb"), *out = fopen((dir + "d").c_str(), "wb");
    EXPECT_EQ(copy_stream(in, out), 3000);
    fclose(in);
    fclose(out);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace

// The page as it prints, read back as a user's programs read it: the PDF
// rasterised by pdftoppm, the preview's sheet and the image "Copy page as
// an image" puts on the Clipboard all show the same grid lines; the block
// headings on paper stand apart (pdftotext -bbox); a sheet begins below
// the top margin, every sheet of a divided page at the same height.
#include "print_fixture.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "../platform/dc_tools.h"
#include "model/pages.h"
#include "panels/print_box.h"
#include "platform/clipboard.h"
#include "platform/msgbox.h"
#include "platform/picture.h"
#include "schedfile/clipboard.h"
#include "schedfile/open.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "model/paths.h"
#include "support/files.h"
#include "support/grid_count.h"
#include "views/draw.h"
#include "views/preview.h"
#include "views/print.h"
#include "views/print_extent.h"
#include "../shell/shell_fixture.h"

namespace {

struct PrintPictures : PrintScratchTest {
    void SetUp() override {
        folder_name = "print_pictures";
        PrintScratchTest::SetUp();
        snprintf(print_device.name, sizeof print_device.name, "%s", pdf_printer);
    }
    void TearDown() override {
        if (preview_state) set_preview_mode(0);
        PrintScratchTest::TearDown();
    }
    // The first sheet of the page printed, rasterised at 100 dots an inch.
    QImage printed_sheet(const char *name = "Tarvex.pdf") {
        if (!std::filesystem::exists(dir + name) && print_command(1) < 1) return QImage();
        std::string base = dir + name + "-r";
        if (run_tool({"pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-png", "-singlefile", dir + name,
                      base}) != 0)
            return QImage();
        return QImage(QString::fromStdString(base + ".png"));
    }
    // The Clipboard's image after "Copy page as an image".
    QImage clipboard_image() {
        view_picture_export = copy_page_picture;
        do_command(CMD_COPY_IMAGE, 0);
        QImage img;
        if (!clip_open(main_hwnd)) return img;
        if (gmem_rec *png = clip_get_data(CLIP_IMAGE)) {
            img = QImage::fromData((const uchar *)gmem_lock(png), (int)gmem_size(png), "PNG");
            gmem_unlock(png);
        }
        clip_close();
        keep(img, "clip.png");
        return img;
    }
    // The preview's sheet: its picture as the preview plays it, at the
    // sheet's size on the screen.
    QImage preview_sheet() {
        set_preview_mode(1);
        QImage img;
        const rect_rec &s = preview_page_rect;
        int pw, ph;
        page_device_rect(576, 576, &pw, &ph);
        if (gmem_rec *png = picture_png_block(preview_picture, 0, 0, pw, ph, s.right - s.left - 4,
                                              s.bottom - s.top - 4)) {
            img = QImage::fromData((const uchar *)gmem_lock(png), (int)gmem_size(png), "PNG");
            gmem_unlock(png);
            gmem_free(png);
        }
        set_preview_mode(0);
        keep(img, "preview.png");
        return img;
    }
    void keep(const QImage &img, const char *name) {
        if (getenv("TARVEX_KEEP_PRINTS")) img.save(QString::fromStdString(dir + name));
    }
};

TEST_F(PrintPictures, ThePreviewAndTheImageShowTheGridLinesOfThePdf) {
    open_sample();
    QImage paper = printed_sheet();
    ASSERT_FALSE(paper.isNull());
    keep(paper, "paper.png");
    grid_lines_rec want = count_grid_lines(paper);
    ASSERT_GT(want.across, 2);
    ASSERT_GT(want.down, 5);
    QImage sheet = preview_sheet();
    ASSERT_FALSE(sheet.isNull());
    grid_lines_rec shown = count_grid_lines(sheet);
    EXPECT_NEAR(shown.across, want.across, 1) << "the preview's rows";
    EXPECT_NEAR(shown.down, want.down, 1) << "the preview's columns";
    QImage image = clipboard_image();
    ASSERT_FALSE(image.isNull());
    grid_lines_rec copied = count_grid_lines(image);
    EXPECT_NEAR(copied.across, want.across, 1) << "the image's rows";
    EXPECT_NEAR(copied.down, want.down, 1) << "the image's columns";
    // On portrait paper the image still holds the whole page, as the
    // metafile beside it does.
    settings.print_portrait = 1;
    QImage tall = clipboard_image();
    ASSERT_FALSE(tall.isNull());
    keep(tall, "clip-portrait.png");
    grid_lines_rec whole = count_grid_lines(tall);
    EXPECT_NEAR(whole.down, want.down, 1) << "every column in portrait";
    EXPECT_NEAR(whole.across, want.across, 1);
}

// The words pdftotext finds on the first page, with their boxes.
struct pdf_word {
    double x0, y0, x1, y1;
    std::string text;
};
static std::vector<pdf_word> pdf_words(const std::string &pdf) {
    std::vector<pdf_word> words;
    std::string html = pdf + ".bbox.html";
    if (run_tool({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html}) != 0) return words;
    std::string text = read_file(html);
    size_t at = 0;
    while ((at = text.find("<word ", at)) != std::string::npos) {
        pdf_word w;
        size_t close = text.find('>', at), end = text.find("</word>", at);
        if (close == std::string::npos || end == std::string::npos) break;
        if (sscanf(text.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.x0,
                   &w.y0, &w.x1, &w.y1) == 4) {
            w.text = text.substr(close + 1, end - close - 1);
            words.push_back(w);
        }
        at = end;
    }
    return words;
}

static bool is_date(const std::string &t) {
    int d, m, y, n = 0;
    return sscanf(t.c_str(), "%d-%d-%d%n", &d, &m, &y, &n) == 3 && n == (int)t.size();
}

// The block headings on paper: every date is a word of its own, and the
// words of one line never overlap, so no heading runs into the next.
TEST_F(PrintPictures, BlockHeadingsOnPaperStandApart) {
    open_sample();
    ASSERT_GE(print_command(1), 1);
    std::vector<pdf_word> words = pdf_words(dir + "Tarvex.pdf");
    ASSERT_FALSE(words.empty());
    std::vector<pdf_word> dates;
    for (const pdf_word &w : words) {
        int dashes = 0;
        for (char ch : w.text) dashes += ch == '-';
        if (dashes >= 4) ADD_FAILURE() << "two dates run together: " << w.text;
        if (is_date(w.text)) dates.push_back(w);
    }
    ASSERT_GE(dates.size(), 26u) << "the thirteen headings' first and last days";
    for (size_t i = 0; i < dates.size(); i++)
        for (size_t j = 0; j < dates.size(); j++) {
            const pdf_word &a = dates[i], &b = dates[j];
            double h = a.y1 - a.y0;
            if (i == j || a.y0 - b.y0 > h / 2 || b.y0 - a.y0 > h / 2) continue; // not on one line
            EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0) << a.text << " overlaps " << b.text;
        }
}

// A page of 120 rows prints on several sheets: each sheet's headings stand
// at the same height, the short last sheet's too.
TEST_F(PrintPictures, EverySheetOfADividedPageBeginsAtOneHeight) {
    show_long_page();
    int sheets = print_command(1);
    ASSERT_GE(sheets, 3);
    std::vector<double> tops;
    for (int k = 1; k <= sheets; k++) {
        char name[300];
        sheet_file_name((dir + "Tarvex.pdf").c_str(), k, name, sizeof name);
        double top = 1e9;
        for (const pdf_word &w : pdf_words(name))
            if (is_date(w.text) && w.y0 < top) top = w.y0;
        ASSERT_LT(top, 1e9) << name << " has its headings";
        tops.push_back(top);
        EXPECT_NEAR(top, tops[0], 1.0) << "sheet " << k << " of " << sheets;
    }
    EXPECT_LT(tops[0], 200) << "the headings near the top of the paper";
}

} // namespace

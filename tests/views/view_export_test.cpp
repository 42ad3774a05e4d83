// The view export: tab-text placement, the HTML cell rules, colours, and
// the whole export of a page through the export file onto the clipboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/memory.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "record_target.h"
#include "support/files.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/view_layout.h"
#include "views/text_layout.h"
#include "xvfb_run.h"
#include "../platform/dc_tools.h"
#include "../shell/shell_fixture.h"

#include <QImage>
#include <unistd.h>
#include <vector>

namespace {

// Runs fn with the export in a mode, from a clean state; the text written.
template <class F> std::string exported(int mode, F fn) {
    export_reset();
    export_mode = (uint8_t)mode;
    fn();
    // In HTML mode the cells leave their table open. It is closed while the mode is still on; the
    // text itself outlives the switch back to 0.
    if (mode == 2) export_end_table(0);
    export_mode = 0;
    return export_text();
}

TEST(ViewExport, TabTextReachesEachCellWithTabsAndLineEnds) {
    // Cells are column and row pairs, and a negative column ends a short list before its null text
    // is used. Each text is reached from the cell before: in the first case row 1 costs one line
    // end, column 1 one tab, and column 3 two more.
    struct {
        const char *name;
        int cells[3][2];
        const char *texts[3];
        const char *want;
    } cases[] = {
        {"two cells of row 1", {{1, 1}, {3, 1}, {-1, -1}}, {"A", "B", nullptr}, "\n\tA\t\tB"},
        {"a heading, then a row", {{2, 0}, {0, 1}, {1, 1}}, {"Jul", "Ann", "ICU"}, "\t\tJul\nAnn\tICU"},
        {"an empty cell writes only its tabs", {{0, 2}, {2, 2}, {-1, -1}}, {"", "X", nullptr}, "\n\n\t\tX"},
    };
    for (const auto &c : cases) {
        std::string t = exported(1, [&] {
            for (int i = 0; i < 3 && c.cells[i][0] >= 0; i++)
                export_cell(c.cells[i][0], c.cells[i][1], c.texts[i], 15);
        });
        EXPECT_EQ(t, c.want) << c.name;
    }
    export_reset();
    EXPECT_EQ(export_cell(1, 1, "A", 15), 0) << "nothing while the export is off";
    EXPECT_STREQ(export_text(), "");
}

TEST(ViewExport, HtmlCellsOpenTheTableRowAndCellOnce) {
    // The calls skip column 1 of row 1 and the whole of row 2. The export must fill both gaps with
    // blank cells, or later cells would slide out of their column or row.
    std::string t = exported(2, [] {
        export_cell(0, 1, "Ann", 15);
        export_cell(2, 1, "PED\rDRM", 15);
        export_cell(1, 3, "<nobr>a  b", 12);
        export_cell(2, 3, "<font style='x'>c d", 15);
    });
    EXPECT_EQ(t.find("<table cellspacing=0 border=0 cellpadding=0 >\n"), 0u) << t;
    EXPECT_NE(t.find("<TR><td>Ann</TD><td >&nbsp;</td><td>PED<br>DRM</TD>"), std::string::npos) << t;
    EXPECT_NE(t.find("<TR><TD> &nbsp; </TD>"), std::string::npos) << "the skipped row 2\n" << t;
    EXPECT_NE(t.find("<font color=#ff0000><nobr>a &nbsp;b</font></TD>"), std::string::npos)
        << "a red text in no-break mode, its font closed with the cell\n"
        << t;
    EXPECT_EQ(t.rfind("\n</table>\n"), t.size() - 10) << t;
}

TEST(ViewExport, HtmlAttributesAndQueuedTextsAreUsedOnce) {
    // A queued text goes before the cell's own text when its second argument is 0 and after it
    // when 1; a third argument of -1 puts it in front of those already waiting there. So x comes
    // out as [x(]. The second cell is plain because the first used up the attributes and texts.
    std::string t = exported(2, [] {
        export_attr.cell_bg = 11;
        export_attr.center = 1;
        export_queue_text("[", 0, 0);
        export_queue_text("]", 1, 0);
        export_queue_text("(", 1, -1);
        export_cell(1, 1, "x", 15);
        export_cell(2, 1, "y", 15);
    });
    EXPECT_NE(t.find("<td class=hl1 ALIGN=CENTER>[x(]</TD><td>y</TD>"), std::string::npos) << t;

    export_reset();
    // The limit falls between 1219 and 1220 bytes: the long text is taken, and one byte more is
    // refused with 0. The queue is then emptied, since a waiting text would go into the next cell
    // exported.
    std::string big(1219, 'a');
    EXPECT_EQ(export_queue_text(big.c_str(), 0, 0), 1);
    EXPECT_EQ(export_queue_text("b", 0, 1), 0) << "1220 bytes are refused";
    export_clear_texts();
}

TEST(ViewExport, HtmlColoursAreSixHexDigits) {
    char hex[8];
    EXPECT_STREQ(export_color_hex(24, hex), "fbfdd3");
    EXPECT_STREQ(export_color_hex(12, hex), "ff0000");
    EXPECT_STREQ(export_color_hex(15, hex), "000000");
    int8_t fade = fade_percent;
    fade_percent = 50;
    // Halfway from 0 to 255 is 127.5, cut to 127 or 7f; the red part is already at ff and stays.
    EXPECT_STREQ(export_color_hex(12, hex), "ff7f7f") << "faded halfway to white, truncated";
    EXPECT_STREQ(export_color_hex(24, hex), "fbfdd3") << "24 is never faded";
    fade_percent = fade;
    char esc[40];
    EXPECT_STREQ(html_escape("<b>&\"x\"", esc, sizeof esc), "&lt;b&gt;&amp;&quot;x&quot;");
    // Four bytes hold the a but not the five of the escape and the end mark. Copying stops there,
    // so the b is dropped too and no half escape is left.
    EXPECT_STREQ(html_escape("a&b", esc, 4), "a") << "an escape that does not fit is left out";
}

std::string clipboard() {
    char *text = nullptr;
    clipboard_text(nullptr, 0, &text);
    std::string s = text ? text : "";
    str_free(&text);
    return s;
}

// Returns 1 when the page went out and 0 when it failed. Success leaves two results for the tests:
// the file named by tmp_fn and the text on the clipboard.
int export_page() {
    return copy_page_text_recorded();
}

TEST(ViewExport, AClinicLayerGoesOutAsOneHtmlTable) {
    std::string dir = fx::use_temp_folder("vexp");
    fx::block_set b = fx::small_block();
    int july = day_number(7, 7, 2025);
    page_rec *p = fx::clinic_week(b.pgy1->id, july);
    // The & here and the tags in Bo's name below are stored data, so the export must escape them
    // while its own tags stay as they are.
    service_rec *peds = fx::clinic("Peds", "P&D");
    snprintf(b.bo->name, sizeof b.bo->name, "Bo <b>&");
    b.ann->clinic_am = new_day_array(b.ann->id);
    b.ann->clinic_am->v[day_index(july)] = (int16_t)peds->id;
    fx::show(p);
    ASSERT_TRUE(clinic_layer);
    ASSERT_EQ(export_page(), 1);
    std::string t = read_file(tmp_fn);
    EXPECT_EQ(t.find("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"), 0u) << t;
    EXPECT_NE(t.find("<title>"), std::string::npos) << t;
    EXPECT_NE(t.find("</head>\n<body>\n"), std::string::npos) << t;
    EXPECT_EQ(t.rfind("</body>\n</html>\n"), t.size() - 16) << t;
    EXPECT_EQ(t.find("<table"), t.rfind("<table")) << "one table\n" << t;
    EXPECT_NE(t.find("Ann Lee"), std::string::npos) << t;
    EXPECT_NE(t.find("P&amp;D"), std::string::npos) << "a clinic's own & is text\n" << t;
    EXPECT_NE(t.find("Bo &lt;b&gt;&amp;"), std::string::npos) << "a name's markup is text\n" << t;
    EXPECT_EQ(t.find("<b>&"), std::string::npos) << t;
    std::string cb = clipboard();
    EXPECT_EQ(cb.find("<!DOCTYPE html>\r\n<html>\r\n"), 0u) << "the clipboard's lines end in CR LF";
    // Cleared before the browser part, which works from the copy in cb: a skip leaves the test at
    // once and would pass over cleanup placed further down.
    clear_schedule();

    // A browser shows the copied table: headless chromium photographs the
    // clipboard's HTML saved to a file (where chromium is installed).
    if (!xvfb_have_program("chromium")) GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
    std::string html = dir + "clinic.html", png = dir + "clinic.png";
    write_all(html, cb);
    std::string shot = "--screenshot=" + png;
    std::vector<std::string> args = {
        "chromium", "--headless",    "--disable-gpu", "--hide-scrollbars", "--window-size=800,400",
        shot,       "file://" + html};
    // Chromium refuses to run as root with its sandbox on, so the switch goes in right after the
    // program name.
    if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    ASSERT_EQ(run_tool(args), 0);
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    // Counts pixels with a lightness under 110 of 255, each true comparison adding one. An empty
    // white page would give 0.
    int ink = 0;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++) ink += img.pixelColor(x, y).lightness() < 110;
    EXPECT_GT(ink, 200) << "the table's names and clinics are drawn; see " << png;
}

// A python that has html5lib, the parser browsers' parsing is specified
// by: the one on the PATH or Debian's (python3-html5lib); empty when none.
std::string html5lib_python() {
    // An interpreter counts when the import exits with 0, so a python3 on the PATH that lacks the
    // module is passed over for the next.
    for (const char *py : {"python3", "/usr/bin/python3"})
        if (run_tool({py, "-c", "import html5lib"}) == 0) return py;
    return "";
}

bool have_html5lib() {
    return !html5lib_python().empty();
}

// html5lib's reading of a file: 0 when it reports no parse error and the
// document declares UTF-8 and decodes as UTF-8.
int html5lib_errors(const std::string &path) {
    // With -c the path arrives as argv[1]. Bytes that are not UTF-8 make decode raise, which also
    // ends python with 1, so a nonzero result covers bad bytes, parse errors and another encoding.
    // Call have_html5lib first: without the parser the program name is empty.
    return run_tool({html5lib_python(), "-c",
                     "import sys, html5lib\n"
                     "data = open(sys.argv[1], 'rb').read()\n"
                     "data.decode('utf-8')\n"
                     "p = html5lib.HTMLParser()\n"
                     "p.parse(data)\n"
                     "for e in p.errors: print(e, file=sys.stderr)\n"
                     "sys.exit(1 if p.errors or p.documentEncoding != 'utf-8' else 0)\n",
                     path});
}

// The clinic layer's document, in table and calendar format: html5lib reads
// it without an error, UTF-8 as it declares (an accented name written as
// UTF-8), and the calendar's heading column carries its class.
TEST(ViewExport, AClinicLayerIsADocumentEveryReaderTakes) {
    fx::use_temp_folder("vexp");
    fx::block_set b = fx::small_block();
    int july = day_number(7, 7, 2025);
    page_rec *p = fx::clinic_week(b.pgy1->id, july);
    service_rec *peds = fx::clinic("Peds", "P<D");
    // The name holds an accented e as the single code page byte E9. The literal is broken after it
    // because the next letter, e, is a hex digit and would be read as part of the escape.
    snprintf(b.ann->name, sizeof b.ann->name,
             "Ren\xe9"
             "e <Lee>");
    b.ann->clinic_am = new_day_array(b.ann->id);
    b.ann->clinic_am->v[day_index(july)] = (int16_t)peds->id;
    struct {
        int mode;
        const char *name;
    } cases[] = {{VIEW_TABLE, "table"}, {VIEW_CALENDAR, "calendar"}};
    for (auto &k : cases) {
        p->view_mode = (uint8_t)k.mode;
        fx::show(p);
        ASSERT_TRUE(clinic_layer) << k.name;
        ASSERT_EQ(export_page(), 1) << k.name;
        // The file must carry the accented letter as the two bytes C3 A9, while the clipboard text
        // checked below keeps the single E9.
        std::string t = read_file(tmp_fn);
        EXPECT_NE(t.find("Ren\xc3\xa9"
                         "e &lt;Lee&gt;"),
                  std::string::npos)
            << k.name << "\n"
            << t;
        EXPECT_EQ(t.find("<Lee>"), std::string::npos) << k.name;
        if (k.mode == VIEW_CALENDAR) {
            EXPECT_NE(t.find("<td class=c35"), std::string::npos) << "the heading column's class\n" << t;
            EXPECT_NE(t.find(".c35 {"), std::string::npos) << "its style in the head";
        }
        std::string cb = clipboard();
        EXPECT_NE(cb.find("Ren\xe9"
                          "e"),
                  std::string::npos)
            << "the Clipboard keeps the code page";
        // A missing parser drops just this check; the others still run, and the skip is reported
        // at the end, after the schedule is cleared.
        if (have_html5lib()) {
            EXPECT_EQ(html5lib_errors(tmp_fn), 0) << k.name << ": html5lib reports errors in\n" << t;
        }
    }
    p->view_mode = VIEW_TABLE;
    // With dark set the heading column's class changes from c35 to c47. sch_hdr is shared, so the
    // flag is cleared again after the check.
    sch_hdr.dark = 1;
    p->view_mode = VIEW_CALENDAR;
    fx::show(p);
    ASSERT_EQ(export_page(), 1);
    EXPECT_NE(read_file(tmp_fn).find("<td class=c47"), std::string::npos) << "the dark online setting";
    sch_hdr.dark = 0;
    clear_schedule();
    if (!have_html5lib()) GTEST_SKIP() << "python3-html5lib is not installed";
}

TEST(ViewExport, ABlockPageGoesOutAsTabTextUnderItsTitle) {
    std::string dir = fx::use_temp_folder("vexp");
    fx::block_set b = fx::small_block();
    page_rec *p = b.page1;
    int july = day_number(1, 7, 2025);
    p->col_unit = 4;
    p->block_count = 2;
    // Block starts count from 1, and the entry after the last block marks its end: two blocks of
    // 28 days run from july to july + 56, which agrees with ndays.
    p->block_starts[1] = (int16_t)july;
    p->block_starts[2] = (int16_t)(july + 28);
    p->block_starts[3] = (int16_t)(july + 56);
    p->jd = july;
    p->ndays = 56;
    b.ann->block_svc[1] = (int16_t)b.icu->id;
    fx::show(p);
    ASSERT_EQ(export_page(), 1);
    std::string t = read_file(tmp_fn);
    // Two block columns, halved, give the one tab before the title.
    EXPECT_EQ(t.find("\tPGY1"), 0u) << "the title centred by half the columns' tabs\n" << t;
    size_t title_end = t.find("\n\n");
    ASSERT_NE(title_end, std::string::npos) << t;
    EXPECT_NE(t.find("PGY1"), std::string::npos) << t;
    EXPECT_NE(t.find("\nAnn Lee\tICU"), std::string::npos) << t;
    EXPECT_NE(t.find("\nBo Chen"), std::string::npos) << t;
    EXPECT_EQ(t.find("<"), std::string::npos) << "no markup in tab text";
    // The export must hand back normal drawing: with export_mode left on, cells painted later
    // would go to the export text.
    EXPECT_EQ(export_mode, 0);
    EXPECT_EQ(repaint_on, 1);

    // An export file that cannot be made leaves the clipboard alone.
    text_to_clipboard("before");
    // The folder does not exist, so the file cannot be created. The call must then return 0 with
    // the clipboard untouched and name the path in a single message box, which test mode keeps for
    // the checks to read.
    str_set("/nonexistent-dir/Tarvex.tmp", &tmp_fn);
    msgbox_test_mode(1);
    msgbox_clear();
    EXPECT_EQ(export_page(), 0);
    EXPECT_EQ(clipboard(), "before");
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("/nonexistent-dir/Tarvex.tmp"), std::string::npos);
    clear_schedule();
}

} // namespace

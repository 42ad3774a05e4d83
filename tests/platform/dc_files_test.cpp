// The metafile and the PDF a context writes, read back by programs no one
// here wrote: wmf2svg (libwmf) turns the placeable metafile into SVG, and
// pdftotext (poppler) reads the PDF page's texts.
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/metafile.h"
#include "platform/printer.h"

#include "platform/dc_tools.h"

#include <cstring>

namespace {

gdi_obj *arial(int height) {
    log_font_rec lf = {};
    lf.height = height;
    lf.weight = WEIGHT_NORMAL;
    lf.pitch_and_family = FAMILY_SWISS;
    snprintf(lf.face, sizeof lf.face, "Arial");
    return gdi_create_font(&lf);
}

TEST(Placeable, HeaderOfALetterPage) {
    // A Letter page at 576 units per inch widened by 50 on every side.
    uint8_t h[22];
    placeable_header(-50, -50, 4946, 6386, h);
    const uint8_t want[22] = {0xd7, 0xcd, 0xc6, 0x9a, 0x00, 0x00, 0xce, 0xff, 0xce, 0xff, 0x52,
                              0x13, 0xf2, 0x18, 0x40, 0x02, 0x00, 0x00, 0x00, 0x00, 0xf1, 0x5e};
    EXPECT_EQ(memcmp(h, want, 22), 0);
}

// Records a small page: the origin and extent placeholders first, as the
// printing code writes them, then a frame, a diagonal and two texts.
metafile_rec *record_page() {
    dc_rec *dc = dc_create_metafile();
    dc_set_window_org(dc, 4, 5);
    dc_set_window_ext(dc, 6, 7);
    dc_set_map_mode(dc, MAP_ANISOTROPIC);
    gdi_obj *pen = gdi_create_pen(PEN_SOLID, 3, rgb_color(0, 0, 255));
    gdi_obj *old_pen = dc_select_object(dc, pen);
    gdi_obj *clip = gdi_create_rect_rgn(0, 0, 2000, 1500);
    dc_select_clip_rgn(dc, clip);
    gdi_delete_object(clip);
    dc_move_to(dc, 100, 100);
    dc_line_to(dc, 1900, 100);
    dc_line_to(dc, 1900, 1400);
    dc_move_to(dc, 100, 100);
    dc_line_to(dc, 1900, 1400);
    gdi_obj *font = arial(120);
    gdi_obj *old_font = dc_select_object(dc, font);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    dc_set_bk_mode(dc, BK_TRANSPARENT);
    dc_set_text_color(dc, rgb_color(200, 0, 0));
    dc_text_out(dc, 200, 400, "Night call", 10);
    dc_text_out(dc, 200, 800, "Ward rounds", 11);
    gdi_obj *brush = gdi_create_solid_brush(rgb_color(0, 255, 0));
    dc_fill_rect(dc, 300, 900, 600, 1100, brush);
    colorref pixels[4] = {0xFFFFFF, 0, 0, 0xFFFFFF};
    bitmap_rec *bm = bitmap_create(2, 2, pixels, 0);
    dc_bit_blt(dc, 1000, 900, 2, 2, bm, 0, 0, ROP_SRCCOPY);
    bitmap_delete(bm);
    dc_select_object(dc, old_pen);
    dc_select_object(dc, old_font);
    gdi_delete_object(pen);
    gdi_delete_object(font);
    gdi_delete_object(brush);
    return dc_close_metafile(dc);
}

TEST(Metafile, RecordsLayoutAndObjectTable) {
    metafile_rec *mf = record_page();
    ASSERT_NE(mf, nullptr);
    int n = 0;
    const uint8_t *b = metafile_bits(mf, &n);
    ASSERT_GT(n, 60);
    // Header: memory metafile, 9 words, version 3.0, size in words.
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[2], 9);
    EXPECT_EQ(b[4] | (b[5] << 8), 0x0300);
    EXPECT_EQ((b[6] | (b[7] << 8) | (b[8] << 16)) * 2, n);
    // The window origin at byte 18 and the extent at 28, y before x.
    EXPECT_EQ(b[22] | (b[23] << 8), 0x020B);
    EXPECT_EQ(b[24], 5);
    EXPECT_EQ(b[26], 4);
    EXPECT_EQ(b[32] | (b[33] << 8), 0x020C);
    EXPECT_EQ(b[34], 7);
    EXPECT_EQ(b[36], 6);
    // Ends with the end record.
    EXPECT_EQ(b[n - 6], 3);
    EXPECT_EQ(b[n - 2], 0);
    EXPECT_EQ(b[n - 1], 0);
    metafile_delete(mf);
}

TEST(Metafile, PlaceableFileReadsBackThroughWmf2svg) {
    metafile_rec *mf = record_page();
    std::string wmf = temp_path("page.wmf"), svg = temp_path("page.svg");
    ASSERT_TRUE(metafile_write_placeable(mf, wmf.c_str(), -50, -50, 2050, 1550));
    metafile_delete(mf);
    std::string bytes = read_file(wmf);
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_EQ((uint8_t)bytes[0], 0xD7);
    EXPECT_EQ((uint8_t)bytes[14], 0x40); // 576 units per inch
    // The placeholders now hold the box: origin (-50, -50), extent 2100 x 1600.
    EXPECT_EQ((uint8_t)bytes[22 + 24] | ((uint8_t)bytes[22 + 25] << 8), 0xFFCE);
    EXPECT_EQ((uint8_t)bytes[22 + 36] | ((uint8_t)bytes[22 + 37] << 8), 2100);
    ASSERT_EQ(run_tool({"wmf2svg", "-o", svg, wmf}), 0);
    std::string text = read_file(svg);
    EXPECT_NE(text.find("Night call"), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("Ward rounds"), std::string::npos);
    // The frame and the diagonal: lines or polylines in the pen's blue.
    int lines = 0;
    for (size_t at = text.find("<line"); at != std::string::npos; at = text.find("<line", at + 1)) lines++;
    EXPECT_EQ(lines, 3);
    EXPECT_NE(text.find("stroke:blue"), std::string::npos);
    EXPECT_NE(text.find("fill:lime"), std::string::npos); // the green fill
    EXPECT_NE(text.find("<image"), std::string::npos);    // the bitmap
    unlink(wmf.c_str());
    unlink(svg.c_str());
}

TEST(Metafile, WriteToAFolderThatIsNotThereFails) {
    metafile_rec *mf = record_page();
    EXPECT_EQ(metafile_write_placeable(mf, "/nonexistent-dir/x.wmf", 0, 0, 1, 1), 0);
    EXPECT_EQ(metafile_write_file(mf, "/nonexistent-dir/x.wmf"), 0);
    metafile_delete(mf);
    EXPECT_EQ(dc_close_metafile(nullptr), nullptr);
}

TEST(Printer, PdfPageReadsBackThroughPdftotext) {
    std::string pdf = temp_path("page.pdf"), txt = temp_path("page.txt");
    printer_job_rec job = {};
    snprintf(job.pdf_path, sizeof job.pdf_path, "%s", pdf.c_str());
    job.orientation = PRINT_LANDSCAPE;
    dc_rec *dc = dc_create_printer(&job);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc_kind(dc), DC_PRINTER);
    int dpi = dc_device_caps(dc, CAPS_LOGPIXELSY);
    EXPECT_EQ(dpi, 600);
    EXPECT_GT(dc_device_caps(dc, CAPS_HORZRES), dc_device_caps(dc, CAPS_VERTRES)); // landscape
    EXPECT_EQ(dc_device_caps(dc, CAPS_PHYSICALWIDTH), 11 * 600);                   // Letter across
    EXPECT_GE(dc_device_caps(dc, CAPS_PHYSICALWIDTH),
              dc_device_caps(dc, CAPS_HORZRES) + dc_device_caps(dc, CAPS_PHYSICALOFFSETX));
    EXPECT_EQ(dc_start_page(dc), 0); // no document yet
    ASSERT_TRUE(dc_start_doc(dc, "Tarvex Scheduler"));
    for (int page = 0; page < 2; page++) {
        ASSERT_TRUE(dc_start_page(dc));
        gdi_obj *font = arial(dpi / 4);
        gdi_obj *old = dc_select_object(dc, font);
        dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
        dc_text_out(dc, dpi, dpi, page == 0 ? "Call schedule July" : "Second sheet", page == 0 ? 18 : 12);
        dc_move_to(dc, dpi, dpi + 20);
        dc_line_to(dc, 4 * dpi, dpi + 20);
        dc_select_object(dc, old);
        gdi_delete_object(font);
        ASSERT_TRUE(dc_end_page(dc));
    }
    ASSERT_TRUE(dc_end_doc(dc));
    dc_delete(dc);
    ASSERT_EQ(run_tool({"pdftotext", pdf, txt}), 0);
    std::string text = read_file(txt);
    EXPECT_NE(text.find("Call schedule July"), std::string::npos) << text;
    EXPECT_NE(text.find("Second sheet"), std::string::npos) << text;
    unlink(pdf.c_str());
    unlink(txt.c_str());
}

} // namespace

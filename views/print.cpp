// Printing the current page (see print.h).
//
// The one idea: a render borrows the screen's layout state for the paper
// and must give every piece back, whatever happened in between. Each
// value a render changes (the page's sizes, the font metrics, the scroll,
// the first day, the drawing target, the colour remap, the pen width) is
// saved in the run record or on the stack before it changes and put back
// in the reverse order, so that the screen lays out as before.
//
// Sections: the state; paper and colours; opening and closing an output;
// the progress box; the render; the sheets; files.
#include "views/print.h"

#include <cstdio>
#include <cstring>

#include "model/print_pass.h"
#include "model/records.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/metafile.h"
#include "platform/picture.h"
#include "platform/printer.h"
#include "platform/queue.h"
#include "platform/system.h"
#include "platform/window.h"
#include "model/shell_hooks.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/legend.h"
#include "views/page_heading.h"
#include "views/page_layout.h"
#include "views/preview.h"
#include "views/print_extent.h"
#include "views/print_layout.h"
#include "views/print_sheets.h"
#include "views/redraw.h"
#include "views/view_layout.h"

// ---------------------------------------------------------------------------
// The state

print_device_rec print_device;
const char *const metafile_printer = "Windows Metafile";
int print_copies = 1;
float image_shift[2];
uint8_t print_ok;
int print_dpi[2];
uint8_t print_cancelled;
win_rec *print_progress_hwnd;
picture_rec *preview_picture;
metafile_rec *clipboard_metafile;
int clipboard_picture_w, clipboard_picture_h;

// One open output, from open_print_job to close_print_job.
struct print_run_rec {
    dc_rec *dc;                // the printer, metafile or picture context
    win_rec *progress;         // the progress box (printer output only)
    int output;                // print_output when it opened
    int x_offset, y_offset;    // the image shift in device units
    int page_w, page_h;        // the paper in device units
    int doc_started;           // the printer's document and page began
    rect_rec saved_client;     // the screen's client and view rectangles
    rect_rec saved_view;       //
    draw_state_rec saved;      // the screen's drawing state
    char pdf[PRINT_PORT_SIZE]; // the PDF written where there is no printer
};
static print_run_rec *run;
static int rendering;   // a render is running (no second one meanwhile)
static int more_sheets; // further sheets of the page follow this render
static int sheet_now;   // the sheet the output is for, from 1

// ---------------------------------------------------------------------------
// Paper and colours

void page_device_rect(int dpi_x, int dpi_y, int *width, int *height) {
    static const double long_side[3] = {11.0, 14.0, 16.5748}, short_side[3] = {8.5, 8.5, 11.6929};
    int p = settings.paper_size <= 2 ? settings.paper_size : 0;
    double across = settings.print_portrait ? short_side[p] : long_side[p];
    double down = settings.print_portrait ? long_side[p] : short_side[p];
    *width = (int)(dpi_x * across);
    *height = (int)(dpi_y * down);
}

void (*print_note_colors)(int swap, int mono);

void set_print_remap(int mono) {
    set_color_remap(-1, -1);
    if (!mono) {
        set_color_remap(11, 60);
        return;
    }
    // Black and white: every colour prints black but the greys and the
    // few fills that carry a meaning on paper.
    set_color_remap(-1, 22);
    static const struct {
        int8_t code, slot;
    } keep[] = {{0, 0},   {20, 0},  {21, 0},  {7, 7},   {10, 16}, {11, 16}, {16, 16}, {25, 16},
                {17, 17}, {24, 24}, {34, 34}, {37, 34}, {38, 38}, {39, 39}, {44, 44}, {58, 58},
                {59, 59}, {69, 59}, {70, 59}, {71, 59}, {72, 59}, {73, 59}, {74, 59}};
    for (const auto &k : keep) set_color_remap(k.code, k.slot);
}

// ---------------------------------------------------------------------------
// The progress box

// The progress box of a printer job: its texts at the start; Cancel stops
// the job and gives the main window back.
static intptr_t print_abort_dlg_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    if (msg == MSG_INITDIALOG) {
        char line[64];
        snprintf(line, sizeof line, "Printing page %d to", sheet_now);
        set_dlg_item_text(dlg, 101, line);
        set_dlg_item_text(dlg, 102, print_device.name[0] ? print_device.name : "the printer");
        char port[PRINT_PORT_SIZE + 8];
        snprintf(port, sizeof port, "on %s", run && run->pdf[0] ? run->pdf : "the default port");
        set_dlg_item_text(dlg, 103, port);
        return 1;
    }
    if (msg == MSG_COMMAND && (wparam & 0xFFFF) == 2) {
        print_ok = 0;
        print_cancelled = 1;
        if (run) run->progress = nullptr;
        print_progress_hwnd = nullptr;
        destroy_window(dlg);
        if (main_hwnd) {
            enable_window(main_hwnd, 1);
            set_focus(main_hwnd);
        }
        return 1;
    }
    return 0;
}

int print_abort_proc() {
    msg_rec m;
    while (peek_message(&m, nullptr, 0, 0, PEEK_REMOVE)) {
        if (m.message == MSG_QUIT) {
            post_quit_message((int)m.wparam);
            break;
        }
        translate_message(&m);
        dispatch_message(&m);
    }
    return print_ok;
}

// ---------------------------------------------------------------------------
// Opening and closing an output

static void free_run() {
    print_progress_hwnd = nullptr;
    delete run;
    run = nullptr;
    print_output = 0;
}

// Releases what a failed open holds: the box, the main window, the context.
static void release_failed_open() {
    if (run->progress) destroy_window(run->progress);
    run->progress = nullptr;
    if (main_hwnd) enable_window(main_hwnd, 1);
    if (run->dc) {
        if (run->doc_started) dc_abort_doc(run->dc);
        dc_delete(run->dc);
    }
    pen_width = 1;
    free_run();
}

// The PDF a printer job writes when no printer of that name exists: in the
// temporary folder, a sheet after the first with its number.
static void fallback_pdf(char *out, int size) {
    char dir[PRINT_PORT_SIZE], base[PRINT_PORT_SIZE + 16];
    plat_temp_dir(dir, sizeof dir);
    snprintf(base, sizeof base, "%s/Tarvex.pdf", dir);
    sheet_file_name(base, sheet_now, out, size);
}

static int open_printer(printer_job_rec *job) {
    snprintf(job->printer, sizeof job->printer, "%s", print_device.name);
    if (!printer_exists(print_device.name)) {
        fallback_pdf(run->pdf, sizeof run->pdf);
        snprintf(job->pdf_path, sizeof job->pdf_path, "%s", run->pdf);
    }
    job->orientation = settings.print_portrait ? PRINT_PORTRAIT : PRINT_LANDSCAPE;
    static const int papers[3] = {PAPER_LETTER, PAPER_LEGAL, PAPER_A3};
    job->paper = papers[settings.paper_size <= 2 ? settings.paper_size : 0];
    job->copies = print_copies;
    job->mono = settings.print_color ? 0 : 1;
    run->dc = dc_create_printer(job);
    if (!run->dc) return 0;
    print_dpi[0] = dc_device_caps(run->dc, CAPS_LOGPIXELSX);
    print_dpi[1] = dc_device_caps(run->dc, CAPS_LOGPIXELSY);
    run->x_offset = (int)(image_shift[0] * print_dpi[0]);
    run->y_offset = (int)(image_shift[1] * print_dpi[1]);
    dc_set_viewport_org(run->dc, run->x_offset, run->y_offset);
    print_job.margin = 2 * dc_device_caps(run->dc, CAPS_PHYSICALOFFSETY);
    if (!preview_state) {
        run->progress = create_dialog("ABDB", main_hwnd, print_abort_dlg_proc, 0);
        if (run->progress) show_window(run->progress, SHOW_NORMAL);
        print_progress_hwnd = run->progress;
        if (main_hwnd) enable_window(main_hwnd, 0);
    }
    print_ok = (uint8_t)(dc_start_doc(run->dc, "Tarvex Scheduler") && dc_start_page(run->dc));
    run->doc_started = run->dc && print_ok;
    return print_ok;
}

// The Clipboard's image: the page laid out as for the Clipboard's metafile,
// drawn into a picture.
static int clipboard_image;

static int open_picture_output() {
    if (print_output == PRINT_TO_PREVIEW || clipboard_image) {
        run->dc = dc_create_picture();
    } else {
        run->dc = dc_create_metafile();
        // Placeholders of the window origin and extent: the file writer
        // puts the drawn box there once it is known.
        if (run->dc) {
            dc_set_window_org(run->dc, 4, 5);
            dc_set_window_ext(run->dc, 6, 7);
        }
    }
    if (!run->dc) return 0;
    dc_set_map_mode(run->dc, MAP_ANISOTROPIC);
    print_dpi[0] = print_dpi[1] = METAFILE_UNITS_PER_INCH;
    if (image_shift[0] != 0 || image_shift[1] != 0) {
        run->x_offset = (int)(image_shift[0] * (float)METAFILE_UNITS_PER_INCH);
        run->y_offset = (int)(image_shift[1] * (float)METAFILE_UNITS_PER_INCH);
        term_printf("Doing metafile???  %d  %d  (%d)\n", run->x_offset, run->y_offset, print_dpi[0]);
        if (!preview_state) dc_set_viewport_org(run->dc, run->x_offset, run->y_offset);
    }
    print_ok = 1;
    return 1;
}

// Opens the output print_output names and makes it the drawing target;
// 0 (told "Unable to start print job") when it cannot start.
static int open_print_job() {
    run = new print_run_rec();
    print_ok = 0;
    print_job = {};
    pen_width = (uint8_t)(settings.print_line_weight >= 1 && settings.print_line_weight <= 20
                              ? settings.print_line_weight
                              : 1);
    run->output = print_output;
    printer_job_rec job = {};
    int ok = print_output == PRINT_TO_PRINTER ? open_printer(&job) : open_picture_output();
    if (!ok) {
        release_failed_open();
        msg_box_flags("Unable to start print job", 16);
        return 0;
    }
    page_device_rect(print_dpi[0], print_dpi[1], &run->page_w, &run->page_h);
    rect_rec page = {0, 0, run->page_w, run->page_h};
    print_job.page_w = run->page_w;
    print_job.page_h = run->page_h;
    print_job.page_bottom = run->page_h;
    print_aspect = run->page_w > 0 ? (float)run->page_h / (float)run->page_w : 0;
    int mono = !settings.print_color || dc_device_caps(run->dc, CAPS_NUMCOLORS) == 2;
    set_print_remap(mono);
    run->saved.replace = 1;
    // The Clipboard's picture is the page as drawn, not cut at the paper's
    // edges: it may reach as far as the metafile's 16-bit units do.
    rect_rec client = page;
    if (print_output == PRINT_TO_CLIPBOARD) client.right = client.bottom = 32000;
    save_draw_state(run->dc, &run->saved, &client);
    page_area = client;
    return 1;
}

// Puts the screen's drawing state back and finishes the output: the file,
// the Clipboard's metafile, the preview's picture or the printed sheet.
static void close_print_job() {
    rect_rec extent = drawn_extent;
    pen_width = 1;
    set_color_remap(-1, -1);
    flush_lines();
    restore_draw_state(&run->saved);
    if (run->output == PRINT_TO_PREVIEW || clipboard_image) {
        picture_delete(preview_picture);
        preview_picture = dc_close_picture(run->dc);
    } else if (run->output != PRINT_TO_PRINTER) {
        metafile_rec *mf = dc_close_metafile(run->dc);
        extent.left -= 50;
        extent.top -= 50;
        extent.right += 50;
        extent.bottom += 50;
        drawn_extent = extent;
        if (run->output == PRINT_TO_FILE) {
            int ok = mf && wmf_fn && metafile_write_file(mf, wmf_fn) &&
                     write_placeable_metafile(print_device.port, wmf_fn, extent.left, extent.top,
                                              extent.right, extent.bottom);
            metafile_delete(mf);
            if (!ok) {
                char text[PRINT_PORT_SIZE + 64];
                snprintf(text, sizeof text, "Unable to write the metafile\r%s", print_device.port);
                msg_box_flags(text, 16);
            }
        } else {
            metafile_delete(clipboard_metafile);
            clipboard_metafile = mf;
            // Hundredths of a millimetre per 1/576 inch.
            clipboard_picture_w = (int)((extent.right - extent.left) * 4.409722);
            clipboard_picture_h = (int)((extent.bottom - extent.top) * 4.409722);
        }
    } else {
        if (run->doc_started) {
            if (print_ok) {
                dc_end_page(run->dc);
                dc_end_doc(run->dc);
            } else {
                dc_abort_doc(run->dc);
            }
        }
        if (main_hwnd) enable_window(main_hwnd, 1);
        if (run->progress) {
            if (main_hwnd && get_active_window() == run->progress) set_focus(main_hwnd);
            destroy_window(run->progress);
        }
        dc_delete(run->dc);
    }
    free_run();
}

// ---------------------------------------------------------------------------
// The render

// The sizes of the page that a render scales.
struct page_sizes_rec {
    int32_t col_width[VIEW_SLOTS], name_width[VIEW_SLOTS], row_height[VIEW_SLOTS], head_height[VIEW_SLOTS];
};

static void scale_sizes(int32_t *v, float f) {
    for (int i = 0; i < VIEW_SLOTS; i++) v[i] = (int32_t)(v[i] * f);
}

int render_print_page() {
    if (!cpg || rendering) return 0;
    rendering = 1;
    sheet_now = print_pass > 0 ? print_pass : 1;
    rect_rec saved_area = page_area;
    if (print_note_colors) print_note_colors(1, !settings.print_color);
    wait_cursor(1);
    if (!open_print_job()) {
        if (print_note_colors) print_note_colors(0, 0);
        wait_cursor(0);
        page_area = saved_area;
        rendering = 0;
        return 0;
    }
    int kind = layout_kind() < 6 ? layout_kind() : 0;
    if (cpg->print_scale[kind] == 0) cpg->print_scale[kind] = 2.5f;
    draw_scale = (float)(print_dpi[1] / 300.0 * cpg->print_scale[kind]);
    page_sizes_rec sizes;
    memcpy(sizes.col_width, cpg->col_width, sizeof sizes.col_width);
    memcpy(sizes.name_width, cpg->name_width, sizeof sizes.name_width);
    memcpy(sizes.row_height, cpg->row_height, sizeof sizes.row_height);
    memcpy(sizes.head_height, cpg->head_height, sizeof sizes.head_height);
    // A size the page leaves 0 takes its fallback first, so that it scales too.
    for (int i = 0; i < VIEW_SLOTS; i++) {
        if (cpg->col_width[i] <= 0) cpg->col_width[i] = 80;
        if (cpg->name_width[i] <= 0) cpg->name_width[i] = 80;
        if (cpg->row_height[i] <= 0) cpg->row_height[i] = 24;
        if (cpg->head_height[i] <= 0) cpg->head_height[i] = 40;
    }
    scale_sizes(cpg->col_width, draw_scale);
    scale_sizes(cpg->name_width, draw_scale);
    scale_sizes(cpg->row_height, draw_scale);
    scale_sizes(cpg->head_height, draw_scale);
    // The grid is centred on the sheet below a band of 48 scaled pixels
    // over the title: the room it may take leaves that band twice, and the
    // paper's margins, so that the last row still lands on the paper.
    print_job.top_offset = (int)(96 * draw_scale);
    if (print_job.margin < print_dpi[1] / 2) print_job.margin = print_dpi[1] / 2;
    int fonts[4] = {font_px, line_px, mid_px, small_px};
    float text_f = draw_scale * (calendar_view ? 1.02f : 0.9f);
    font_px = (int)(font_px * text_f);
    line_px = (int)(line_px * text_f);
    mid_px = (int)(mid_px * text_f);
    small_px = (int)(small_px * text_f);
    int scroll[2] = {cpg->scrlx, cpg->scrly};
    cpg->scrlx = cpg->scrly = 0;
    int first_day = cpg->jd, days = cpg->ndays;
    drawn_extent = {9999, 9999, 0, 0};
    uint8_t saved_on = repaint_on, saved_stamp = heading_no_stamp, saved_shade = print_row_shade_on;
    heading_no_stamp = settings.print_no_time_stamp;
    print_row_shade_on = settings.print_row_shade;
    printing = 1;
    print_extent_on = 1;
    if (block_page || settings.print_note_text) {
        repaint_on = 245;
        redraw_client();
    }
    repaint_on = 1;
    print_painting = 1;
    redraw_client();
    print_painting = 0;
    draw_legend(1);
    print_abort_proc();
    show_all_sheet_rows();
    if (print_note_colors) print_note_colors(0, 0);
    print_extent_on = 0;
    printing = 0;
    if (print_output != PRINT_TO_CLIPBOARD) drawn_extent = {0, 0, run->page_w, run->page_h};
    heading_no_stamp = saved_stamp;
    print_row_shade_on = saved_shade;
    font_px = fonts[0];
    line_px = fonts[1];
    mid_px = fonts[2];
    small_px = fonts[3];
    draw_scale = 1;
    memcpy(cpg->col_width, sizes.col_width, sizeof sizes.col_width);
    memcpy(cpg->name_width, sizes.name_width, sizeof sizes.name_width);
    memcpy(cpg->row_height, sizes.row_height, sizeof sizes.row_height);
    memcpy(cpg->head_height, sizes.head_height, sizeof sizes.head_height);
    cpg->scrlx = scroll[0];
    cpg->scrly = scroll[1];
    cpg->jd = first_day;
    cpg->ndays = days;
    close_print_job();
    wait_cursor(0);
    repaint_on = saved_on;
    update_client_size();
    if (!preview_state) {
        page_area = saved_area;
        // The screen's layout comes back once, after the page's last sheet.
        if (!more_sheets) {
            repaint_on = 245;
            redraw_client();
            repaint_on = saved_on;
        }
    }
    compute_scaled_sizes();
    rendering = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// The sheets

int print_all_sheets() {
    int output = print_output;
    print_pages = print_pass = 0;
    print_cancelled = 0;
    int printed = 0, skipped = 0;
    char chosen[PRINT_PORT_SIZE];
    snprintf(chosen, sizeof chosen, "%s", print_device.port);
    do {
        if (printed > 0) print_pass++;
        print_output = output;
        if (output == PRINT_TO_FILE)
            sheet_file_name(chosen, print_pass > 0 ? print_pass : 1, print_device.port,
                            sizeof print_device.port);
        // The sheets still to come, as far as the first sheet's division
        // tells (the first render makes the division).
        more_sheets = print_pages > 0 && print_pass + 1 <= print_pages;
        int ok = render_print_page();
        skipped = ok && more_sheets;
        more_sheets = 0;
        if (!ok) break;
        printed++;
        if (print_cancelled) break;
    } while (print_pass + 1 <= print_pages);
    // A job cancelled before its last sheet still gives the screen its layout.
    if (skipped && !preview_state) {
        uint8_t saved_on = repaint_on;
        repaint_on = 245;
        redraw_client();
        repaint_on = saved_on;
    }
    snprintf(print_device.port, sizeof print_device.port, "%s", chosen);
    print_output = 0;
    return printed;
}

// ---------------------------------------------------------------------------
// Files

void sheet_file_name(const char *path, int sheet, char *out, int size) {
    if (!out || size <= 0) return;
    if (!path) path = "";
    if (sheet <= 1) {
        snprintf(out, (size_t)size, "%s", path);
        return;
    }
    const char *slash = strrchr(path, '/');
    const char *dot = strrchr(path, '.');
    if (!dot || (slash && dot < slash)) {
        snprintf(out, (size_t)size, "%s-%d", path, sheet);
        return;
    }
    snprintf(out, (size_t)size, "%.*s-%d%s", (int)(dot - path), path, sheet, dot);
}

// The window origin (y at 24, x at 26) and extent (y at 34, x at 36)
// that the recording left as placeholders at the head of a metafile.
static void fill_placeholders(uint8_t *bytes, int n, int left, int top, int right, int bottom) {
    if (n < 38) return;
    const int values[4][2] = {{24, top}, {26, left}, {34, bottom - top}, {36, right - left}};
    for (const auto &v : values) {
        bytes[v[0]] = (uint8_t)(v[1] & 255);
        bytes[v[0] + 1] = (uint8_t)((v[1] >> 8) & 255);
    }
}

int placeable_bytes(const metafile_rec *mf, int left, int top, int right, int bottom, uint8_t *out,
                    int size) {
    int n = 0;
    const uint8_t *bits = metafile_bits(mf, &n);
    if (!bits || n <= 0) return 0;
    int total = 22 + n;
    if (!out) return total;
    uint8_t head[22];
    placeable_header(left, top, right, bottom, head);
    int k = size < 22 ? size : 22;
    if (k > 0) memcpy(out, head, (size_t)k);
    int rest = size - 22 < n ? size - 22 : n;
    if (rest > 0) {
        memcpy(out + 22, bits, (size_t)rest);
        fill_placeholders(out + 22, rest, left, top, right, bottom);
    }
    return total;
}

int placeable_clip_format() {
    static int id;
    if (!id) id = clip_register_format("Placeable Metafile");
    return id;
}

int copy_page_picture() {
    if (!cpg) return 0;
    print_output = PRINT_TO_CLIPBOARD;
    print_pages = print_pass = 0;
    if (!render_print_page()) return 0;
    metafile_rec *mf = clipboard_metafile;
    clipboard_metafile = nullptr;
    rect_rec box = drawn_extent;
    // The same page once more as a picture, for the image: laid out as the
    // metafile was, whole and on no sheet.
    picture_rec *kept = preview_picture;
    preview_picture = nullptr;
    print_output = PRINT_TO_CLIPBOARD;
    print_pages = print_pass = 0;
    clipboard_image = 1;
    render_print_page();
    clipboard_image = 0;
    picture_rec *pic = preview_picture;
    preview_picture = kept;
    print_output = 0;
    drawn_extent = box; // the extent stays the Clipboard picture's
    // 144 dots per inch: a quarter of the metafile's units.
    gmem_rec *png = picture_png_block(pic, box.left, box.top, box.right, box.bottom,
                                      (box.right - box.left) / 4, (box.bottom - box.top) / 4);
    picture_delete(pic);
    int size = placeable_bytes(mf, box.left, box.top, box.right, box.bottom, nullptr, 0);
    gmem_rec *wmf = size > 0 ? gmem_alloc((size_t)size) : nullptr;
    uint8_t *bytes = wmf ? (uint8_t *)gmem_lock(wmf) : nullptr;
    if (bytes) {
        placeable_bytes(mf, box.left, box.top, box.right, box.bottom, bytes, size);
        gmem_unlock(wmf);
    }
    metafile_delete(mf);
    int ok = 0;
    if (png && bytes && clip_open(main_hwnd)) {
        if (clip_empty() && clip_set_data(CLIP_IMAGE, png)) {
            png = nullptr;
            ok = clip_set_data(placeable_clip_format(), wmf);
            if (ok) wmf = nullptr;
        }
        clip_close();
    }
    if (png) gmem_free(png);
    if (wmf) gmem_free(wmf);
    return ok;
}

int write_placeable_metafile(const char *path, const char *from_path, int left, int top, int right,
                             int bottom) {
    if (!path || !*path || !from_path) return 0;
    FILE *in = fopen(from_path, "rb");
    if (!in) return 0;
    FILE *out = fopen(path, "wb");
    if (!out) {
        fclose(in);
        return 0;
    }
    uint8_t head[22];
    placeable_header(left, top, right, bottom, head);
    int ok = fwrite(head, 1, 22, out) == 22;
    uint8_t block[512];
    size_t n;
    int first = 1;
    while (ok && (n = fread(block, 1, sizeof block, in)) > 0) {
        if (first) fill_placeholders(block, (int)n, left, top, right, bottom);
        first = 0;
        ok = fwrite(block, 1, n, out) == n;
    }
    fclose(in);
    if (fclose(out) != 0) ok = 0;
    return ok;
}

int copy_file(const char *from, const char *to, int keep) {
    if (!from || !to || !*from || !*to || strcmp(from, to) == 0) return 0;
    FILE *in = fopen(from, "rb");
    if (!in) return 0;
    FILE *out = fopen(to, "wb");
    if (!out) {
        fclose(in);
        return 0;
    }
    char buf[1024];
    long read_total = 0, written = 0;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, in)) > 0) {
        read_total += (long)n;
        written += (long)fwrite(buf, 1, n, out);
    }
    int bad = ferror(in);
    fclose(in);
    if (fclose(out) != 0) bad = 1;
    int ok = !bad && read_total > 0 && written == read_total;
    if (ok && !keep) remove(from);
    return ok;
}

long copy_stream(FILE *from, FILE *to) {
    if (!from || !to) return 0;
    char buf[2048];
    long written = 0;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, from)) > 0) written += (long)fwrite(buf, 1, n, to);
    return written;
}

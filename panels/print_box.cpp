// The Print command and its PRINT box (see print_box.h).
//
// The box only chooses: the device, the paper, the orientation, colour or
// black and white, the line weight and the copies. What it chose becomes
// the print settings, and the command then prints every sheet of the page
// through the views' print path, or opens the preview.
#include "panels/print_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/term.h"
#include "model/text.h"
#include "model/view_state.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/filedlg.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/box_common.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/preview.h"
#include "views/print.h"

// Gathers the printer names into device_list, runs the box, and turns its result into a print run
// or a preview. print_command drives it: build_device_list comes first, then first_printer, which
// may fall back on the list's first entry, and then the box, whose fill_box needs both to select a
// device. Orientation, colour and paper go straight into settings as they are chosen, while
// take_numbers reads the line weight and copies from their combos as the box ends. The device is
// held as an index in chosen_device and becomes a name after the box has closed.
char device_list[DEVICE_LIST_MAX + 1][PRINT_NAME_SIZE];
int device_count;
win_rec *print_box_hwnd;

static int printing_now;       // the command runs (no second one meanwhile)
static int chosen_device = -1; // the entry of device_list the box shows
// settings.paper_size is an index into this table, so the order fixes what the setting means, and
// the limit of 2 in fill_box and print_dlg_proc must follow the number of names.
static const char *const paper_names[] = {"Letter", "Legal", "A3", nullptr};

int build_device_list() {
    device_count = 0;
    int n = printer_count();
    // Stopping at DEVICE_LIST_MAX leaves the array's one extra row for the metafile entry: 100
    // usable printers fill rows 0 to 99 and the metafile printer takes row 100.
    for (int i = 0; i < n && device_count < DEVICE_LIST_MAX; i++) {
        char name[PRINT_NAME_SIZE];
        if (!printer_name(i, name, sizeof name) || !name[0]) continue;
        if (strcmp(name, "Rendering Subsystem") == 0) continue;
        snprintf(device_list[device_count++], PRINT_NAME_SIZE, "%s", name);
    }
    // Without an installed printer the platform's printer context writes a
    // PDF file; the list names it by that.
    if (device_count == 0) snprintf(device_list[device_count++], PRINT_NAME_SIZE, "%s", pdf_printer);
    // Added unconditionally, so the count is at least 2 on return and entry 0 exists for the
    // fallback in fill_box.
    snprintf(device_list[device_count++], PRINT_NAME_SIZE, "%s", metafile_printer);
    return device_count;
}

const char *const pdf_printer = "PDF file";

// The printer used when the box first opens: the kept one, else the
// platform's default, else the first of the list.
static void first_printer() {
    if (print_device.name[0]) return;
    if (settings.remember_printer && settings.printer_text[0])
        snprintf(print_device.name, sizeof print_device.name, "%s", settings.printer_text);
    else if (!printer_default_name(print_device.name, sizeof print_device.name))
        snprintf(print_device.name, sizeof print_device.name, "%s", device_count ? device_list[0] : "");
    str_trim(print_device.name);
}

static int device_index(const char *name) {
    for (int i = 0; i < device_count; i++)
        if (strcmp(device_list[i], name) == 0) return i;
    return -1;
}

// A value 1 to 20 typed into a combo of the box; 0 otherwise.
static int read_small_number(win_rec *dlg, int id) {
    char text[16] = {};
    get_dlg_item_text(dlg, id, text, sizeof text);
    char *end = nullptr;
    long v = strtol(text, &end, 10);
    // strtol stops at the first character that is not a digit, so "2.5" gives 2, while "abc", "0"
    // and "21" all give 0.
    if (end == text || v < 1 || v > 20) return 0;
    return (int)v;
}

// Unusable text leaves the earlier weight or copies in place. Cancel skips this call altogether.
static void take_numbers(win_rec *dlg) {
    int w = read_small_number(dlg, PRINT_LINE_WEIGHT);
    if (w) settings.print_line_weight = (uint8_t)w;
    int c = read_small_number(dlg, PRINT_COPIES);
    if (c) print_copies = c;
}

static void fill_box(win_rec *dlg) {
    place_dialog(dlg, settings.print_box_pos);
    win_rec *paper = fill_combo(dlg, PRINT_PAPER, paper_names, nullptr);
    if (paper) list_set_sel(paper, settings.paper_size <= 2 ? settings.paper_size : 0);
    win_rec *devices = get_item(dlg, PRINT_DEVICE);
    if (devices) {
        list_reset(devices);
        for (int i = 0; i < device_count; i++) list_add(devices, device_list[i]);
        chosen_device = device_index(print_device.name);
        // A printer that is no longer listed shows as entry 0, and Print or Preview then makes
        // that entry the current printer unless another is picked.
        if (chosen_device < 0) chosen_device = 0;
        list_set_sel(devices, chosen_device);
    }
    check_radio_button(dlg, PRINT_PORTRAIT_BTN, PRINT_LANDSCAPE_BTN,
                       settings.print_portrait ? PRINT_PORTRAIT_BTN : PRINT_LANDSCAPE_BTN);
    check_radio_button(dlg, PRINT_COLOR_BTN, PRINT_BW_BTN,
                       settings.print_color ? PRINT_COLOR_BTN : PRINT_BW_BTN);
    fill_number_combo(dlg, PRINT_LINE_WEIGHT, 1, 9, 1, "%d");
    fill_number_combo(dlg, PRINT_COPIES, 1, 9, 1, "%d");
    char text[16];
    snprintf(text, sizeof text, "%g", (double)(settings.print_line_weight ? settings.print_line_weight : 1));
    set_dlg_item_text(dlg, PRINT_LINE_WEIGHT, text);
    set_dlg_item_text(dlg, PRINT_COPIES, "1");
    if (win_rec *ok = get_item(dlg, 1)) set_focus(ok);
}

intptr_t print_dlg_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        print_box_hwnd = dlg;
        fill_box(dlg);
        return 0;
    case MSG_MOVE:
        save_box_pos(dlg, settings.print_box_pos);
        return 0;
    case MSG_CLOSE:
        take_numbers(dlg);
        end_dialog(dlg, PRINT_BOX_CLOSED);
        return 1;
    case MSG_DESTROY:
        print_box_hwnd = nullptr;
        return 0;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xFFFF), code = (int)(wparam >> 16);
        switch (id) {
        case PRINT_PORTRAIT_BTN:
        case PRINT_LANDSCAPE_BTN:
            settings.print_portrait = id == PRINT_PORTRAIT_BTN;
            return 1;
        case PRINT_COLOR_BTN:
        case PRINT_BW_BTN:
            settings.print_color = id == PRINT_COLOR_BTN;
            return 1;
        case PRINT_DEVICE:
            if (code == COMBO_SELCHANGE) {
                int i = list_get_sel(get_item(dlg, PRINT_DEVICE));
                // Just the index is noted here; print_command turns it into a name once the box
                // has ended with Print or Preview.
                if (i >= 0 && i < device_count) chosen_device = i;
            }
            return 1;
        case PRINT_PAPER:
            if (code == COMBO_SELCHANGE) {
                int i = list_get_sel(get_item(dlg, PRINT_PAPER));
                if (i >= 0 && i <= 2) settings.paper_size = (uint8_t)i;
            }
            return 1;
        case 1:
            take_numbers(dlg);
            end_dialog(dlg, PRINT_BOX_PRINT);
            return 1;
        case 2:
            end_dialog(dlg, PRINT_BOX_CANCEL);
            return 1;
        case 4:
            take_numbers(dlg);
            end_dialog(dlg, PRINT_BOX_PREVIEW);
            return 1;
        case 5:
            // Posted, so the command is handled from the message queue and not inside this call;
            // the box stays up.
            if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_PREFERENCES, 10);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

// The metafile pseudo-printer's file; 0 when the dialog was cancelled.
static int ask_metafile_name() {
    char path[PRINT_PORT_SIZE] = "";
    if (!plat_file_dialog(main_hwnd, FILEDLG_SAVE,
                          "Metafile name:", "Metafiles (*.wmf)|*.wmf|All files (*.*)|*", "wmf", nullptr, path,
                          sizeof path, nullptr, nullptr))
        return 0;
    snprintf(print_device.port, sizeof print_device.port, "%s", path);
    return path[0] != 0;
}

int print_command(int quiet) {
    // A second call while one is under way returns 0 and must leave the flag alone, since the
    // outer call clears it at its end.
    if (printing_now) return 0;
    printing_now = 1;
    build_device_list();
    first_printer();
    // A quiet call keeps this value and goes straight to printing, with the printer, settings and
    // print_copies as they stand.
    int result = PRINT_BOX_PRINT;
    if (!quiet) {
        print_copies = 1;
        // The box procedure writes into settings while the box is up, so Cancel has to put these
        // values back.
        uint8_t weight = settings.print_line_weight, color = settings.print_color,
                portrait = settings.print_portrait;
        chosen_device = -1;
        result = (int)dialog_box("PRINT", main_hwnd, print_dlg_proc, 0);
        if (result == PRINT_BOX_CANCEL) {
            settings.print_line_weight = weight;
            settings.print_color = color;
            settings.print_portrait = portrait;
        }
        if (chosen_device >= 0 && chosen_device < device_count &&
            (result == PRINT_BOX_PRINT || result == PRINT_BOX_PREVIEW)) {
            const char *name = device_list[chosen_device];
            // The metafile entry does not become print_device.name: it redirects this one run
            // through the port and print_output, so the next box shows the earlier printer again.
            // With Preview it changes nothing.
            if (strcmp(name, metafile_printer) != 0) {
                snprintf(print_device.name, sizeof print_device.name, "%s", name);
                if (settings.remember_printer || result == PRINT_BOX_PREVIEW)
                    snprintf(settings.printer_text, sizeof settings.printer_text, "%s", name);
            } else if (result == PRINT_BOX_PRINT) {
                if (!ask_metafile_name())
                    result = PRINT_BOX_CANCEL;
                else
                    print_output = PRINT_TO_FILE;
            }
        }
    }
    int printed = 0;
    if (result == PRINT_BOX_PRINT) {
        // Painters read arrow_held, so it is forced on for the sheets and its former value is put
        // back afterwards.
        unsigned char held = arrow_held;
        arrow_held = 1;
        printed = print_all_sheets();
        arrow_held = held;
    } else if (result == PRINT_BOX_PREVIEW) {
        // A pending cancelled flag is used up here instead of opening the preview.
        if (cancelled)
            cancelled = 0;
        else if (!preview_state)
            set_preview_mode(1);
    }
    // Reset whichever way the box ended, including PRINT_BOX_CLOSED, which takes neither branch
    // above; a file chosen for this run must not carry over to the next.
    print_output = 0;
    printing_now = 0;
    return printed;
}

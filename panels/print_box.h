// The Print command and its PRINT box: the printer list, the paper, the
// orientation, colour or black and white, the line weight and the copies.
#pragma once

#include <cstdint>

#include "views/print.h"

struct win_rec;

enum { DEVICE_LIST_MAX = 100 }; // printers listed at most, before the pseudo-printer

// The PRINT box's controls.
enum {
    PRINT_PORTRAIT_BTN = 1000,
    PRINT_LANDSCAPE_BTN = 1001,
    PRINT_COLOR_BTN = 1026,
    PRINT_BW_BTN = 1027,
    PRINT_DEVICE = 1051,
    PRINT_LINE_WEIGHT = 1145,
    PRINT_COPIES = 1146,
    PRINT_PAPER = 1435,
};

// How the PRINT box ended: OK, Cancel, Preview, or closed by its frame
// (which neither prints nor asks for a file).
enum { PRINT_BOX_PRINT = 1, PRINT_BOX_CANCEL = 3, PRINT_BOX_PREVIEW = 4, PRINT_BOX_CLOSED = 6 };

// The devices the box lists: the installed printers (at most 100, "PDF
// file" where there is none), then the metafile pseudo-printer.
extern char device_list[DEVICE_LIST_MAX + 1][PRINT_NAME_SIZE];
extern int device_count;
extern const char *const pdf_printer; // "PDF file": the platform's PDF output
extern win_rec *print_box_hwnd;       // the PRINT box while it is up

// Fills device_list; returns its count.
int build_device_list();
// The PRINT box's procedure.
intptr_t print_dlg_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Print... (quiet 0: the PRINT box first) or the preview's Print (quiet 1:
// at once on the chosen printer). Prints every sheet of the current page
// and returns the sheets printed; the box's Preview opens the preview.
int print_command(int quiet);

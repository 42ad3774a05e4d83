// Printers: the printer list, and printer contexts with their documents
// and pages.
//
// A printer context draws in device pixels of the printable area, its
// origin at the area's top-left corner, at the printer's resolution. Where
// the system has no printer, or the job names a PDF file, the pages go to a
// PDF file instead, at 600 dots per inch. Each document is one job: the
// context's start_doc begins it, start_page and end_page bracket every
// sheet, end_doc sends it, abort_doc throws it away.
#pragma once

#include "platform/dc.h"

enum { PRINT_PORTRAIT = 1, PRINT_LANDSCAPE = 2 };
enum { PAPER_LETTER = 1, PAPER_LEGAL = 5, PAPER_A3 = 8 };

struct printer_job_rec {
    char printer[128];  // printer name; "" the default printer
    char pdf_path[260]; // "" prints to the printer; else the PDF file to write
    int orientation;    // PRINT_PORTRAIT or PRINT_LANDSCAPE (0 portrait)
    int paper;          // PAPER_* (0 letter)
    int copies;         // 0 or 1 one copy
    int mono;           // 1 prints in black and white
};

// Number of installed printers, and the name of printer i (0 past the end).
int printer_count();
int printer_name(int i, char *buf, int size);
// 1 when a printer of that name is installed ("" the default: when there is one).
int printer_exists(const char *name);
// The default printer's name; 0 (and "") when there is none.
int printer_default_name(char *buf, int size);

// A printer context for a job; null when the printer can't be opened. A
// named printer that does not exist, or no printer at all, prints to the
// job's PDF file or, when it has none, to "Tarvex.pdf" in the temporary folder.
dc_rec *dc_create_printer(const printer_job_rec *job);
// The file a PDF context writes ("" for a real printer).
const char *dc_printer_pdf_path(const dc_rec *dc);

// Document and page calls; each returns 1 on success, 0 on failure (a
// printer context was not given, or the job could not start).
int dc_start_doc(dc_rec *dc, const char *doc_name);
int dc_start_page(dc_rec *dc);
int dc_end_page(dc_rec *dc);
int dc_end_doc(dc_rec *dc);
int dc_abort_doc(dc_rec *dc);

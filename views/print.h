// Printing the current page: one render of the page to a printer, a
// metafile file, the Clipboard's picture or the preview's picture, through
// the same painters that draw the screen.
//
// A render opens the output, scales every size of the page for it, runs a
// layout-only pass where the legend needs room and then the painted pass
// and the legend, puts the screen's state back and closes the output. A
// page too long for one sheet is divided by its first layout; the print
// command then renders once per sheet, each sheet its own document.
#pragma once

#include <cstdint>
#include <cstdio>

struct picture_rec;
struct metafile_rec;

// Output kinds (print_output, model/view_state.h).
enum { PRINT_TO_PRINTER = 0, PRINT_TO_FILE = 1, PRINT_TO_CLIPBOARD = 2, PRINT_TO_PREVIEW = 4 };

enum { PRINT_NAME_SIZE = 128, PRINT_PORT_SIZE = 260 };

// The chosen output device: a printer's name, or for the metafile
// pseudo-printer its name and the chosen file in the port's place.
struct print_device_rec {
    char name[PRINT_NAME_SIZE];
    char port[PRINT_PORT_SIZE];
};
extern print_device_rec print_device;
extern const char *const metafile_printer; // "Windows Metafile"

extern int print_copies;                    // 1 to 20, back to 1 whenever the PRINT box opens
extern float image_shift[2];                // x, y in inches: where the printed image moves on the sheet
extern uint8_t print_ok;                    // the job started and was not cancelled
extern int print_dpi[2];                    // dots per inch across and down of the output being rendered
extern uint8_t print_cancelled;             // the progress box's Cancel stopped the job
extern struct win_rec *print_progress_hwnd; // the progress box while a printer job runs
// The preview's picture of the page, made by a render for the preview.
extern picture_rec *preview_picture;
// The Clipboard picture's metafile after a render for the Clipboard (the
// caller takes it), and its size in hundredths of a millimetre.
extern metafile_rec *clipboard_metafile;
extern int clipboard_picture_w, clipboard_picture_h;

// Renders the current page to the output print_output names. Returns 1
// when the page was drawn, 0 when the output could not be opened (then
// told "Unable to start print job") or there is no page.
int render_print_page();
// Prints every sheet of the current page: print_pages and print_pass start
// at 0, the first render divides the page, each further sheet renders
// again. A metafile file writes sheet n after the first under the chosen
// name with "-n" before its extension. Returns the sheets printed.
int print_all_sheets();

// The paper's rectangle in device units for dpi across and down, by the
// paper size and orientation settings.
void page_device_rect(int dpi_x, int dpi_y, int *width, int *height);

// The colour remap of an output: black and white (every code to 22 but the
// few kept), or colour (code 11 to 60 only).
void set_print_remap(int mono);

// Writes the placeable metafile at path from the plain metafile in
// from_path: the 22-byte header for the box, then the metafile copied in
// blocks of 512 bytes with its window origin and extent set to the box.
// Returns 1 when all was written; 0 (nothing written) when either file
// cannot be opened.
int write_placeable_metafile(const char *path, const char *from_path, int left, int top, int right,
                             int bottom);
// The name of sheet n of a metafile file: the chosen name for sheet 1,
// else "-n" put before the extension.
void sheet_file_name(const char *path, int sheet, char *out, int size);

// The placeable form of a metafile for the box (left, top, right,
// bottom): the 22-byte header, then the metafile with its window origin
// and extent set to the box. Writes at most size bytes to out (null: only
// counts) and returns the bytes the whole form takes (0 without a
// metafile).
int placeable_bytes(const metafile_rec *mf, int left, int top, int right, int bottom, uint8_t *out, int size);
// Copy page as an image: the page rendered for the Clipboard as a
// metafile of the drawn area and as a picture of it; the picture goes on
// the Clipboard as an image, the placeable metafile beside it under the
// "Placeable Metafile" format. Returns 1 when both were put there.
int copy_page_picture();
// The Clipboard format of the placeable metafile.
int placeable_clip_format();

// Copies file from to file to in blocks of 1024 bytes; 1 when more than 0
// bytes were read and all were written. Refuses (0) a missing name, the
// same name twice and a file that cannot be opened. Deletes from after a
// good copy unless keep is set.
int copy_file(const char *from, const char *to, int keep);
// Copies an open file to another in blocks of 2048 bytes until the input
// ends; the bytes written.
long copy_stream(FILE *from, FILE *to);

// The progress box's abort check: dispatches every waiting message and
// returns print_ok.
int print_abort_proc();

// The note painters' colours on paper: called with swap 1 (and mono for
// black and white) before a render draws and with swap 0 after it; the
// note layer installs it (null: the notes keep their colours).
extern void (*print_note_colors)(int swap, int mono);

// Copy and paste of cells in the program's own clipboard format.
//
// Copied cells travel in one memory block (the "rsNative" layout below),
// either on the clipboard, so that another window or another instance of
// the program can paste them, or as the program's internal copy `cb_copy`,
// which typed entries and drags use without touching the clipboard. All
// integers in the block are little-endian and every position stored in it
// is a byte offset from its start (0: absent), so a block means the same in
// every process. A paste reads only inside the block: every count and
// offset it takes from the block is checked against the block's size first,
// and a block that fails the check is treated as absent.
#pragma once

#include <cstddef>
#include <cstdint>

struct gmem_rec;
struct obj_rec;

// ---- The block layout ----

enum {
    CB_FIRST_COL = 0,         // i32 view column of the copied range's left edge
    CB_ROWS = 4,              // i32 rows copied
    CB_COLS = 8,              // i32 columns copied
    CB_COL_DAYS = 12,         // i16[326] days of each view column (column unit not 0)
    CB_COL_FIRST = 664,       // i16[326] first day index of each column (unit 0: entry 0 only)
    CB_UNIT = 1316,           // u8 column unit of the source page, 0 in calendar format
    CB_CELL_KIND = 1317,      // u8 cell kind of the cursor cell
    CB_PAGE_TYPE = 1318,      // u8 page type of the source page
    CB_CLINIC_LAYER = 1319,   // u8 clinic layer shown when copied
    CB_CLINIC_LAYERS = 1320,  // u8 clinic layers copied per row (clinic copy), else 0
    CB_SEL_USED = 1321,       // u8 written by paste: a range selection chose the area
    CB_CLINIC_MODE = 1322,    // u8 bit 0 with clinic layers, bit 1 with call assignments
    CB_ROW_OFFSETS = 1724,    // u32[100] clinic copy: offset of each row's last day array
    CB_CLINIC_ROW_ID = 2124,  // i32 clinic copy: id of the cursor row's record
    CB_FIRST_SVC_UNID = 2128, // i32 clinic copy: unique id of the source's first service
    CB_SELECTION = 2132,      // i32[4] written by paste: the selection used
    CB_TOTAL = 2148,          // i32 total size of the block
    CB_REC_SIZE = 2152,       // i32 size of one record image
    CB_YEAR = 2156,           // i32 year of the source schedule
    CB_STAFF_COUNT = 2160,    // i32 staff table entries
    CB_CLINIC_DIST = 2164,    // i32 clinic copy: last day array to first clinic array
    CB_STAFF_ENTRY = 2168,    // u8 size of one staff table entry
    CB_STAFF_AT = 2172,       // u32 offset of the staff table, 0 absent
    CB_CUSTOM_AT = 2176,      // u32 offset of the custom-time area, 0 absent
    CB_CUSTOM_SIZE = 2180,    // i32 size of one custom-time entry, 0 absent
    CB_ROWS_AT = 2184,        // the first row block
    CB_HEAD_SIZE = 2188,      // the header as counted for sizes
    CB_ARRAY_VALUES = 1165,   // values of one copied day array
    CB_ARRAY_BYTES = 2 * CB_ARRAY_VALUES,
    CB_STAFF_ENTRY_SIZE = 18,
    CB_MAX_COLS = 325,
    CB_CLINIC_ROWS = 100, // rows of a clinic copy whose layers are kept
};

// Little-endian access to a block's fields.
int32_t cb_get32(const uint8_t *p, int at);
int cb_get16(const uint8_t *p, int at);
void cb_put32(uint8_t *p, int at, int32_t v);
void cb_put16(uint8_t *p, int at, int v);

// ---- State ----

extern gmem_rec *cb_copy;                      // the internal copy, or null
extern unsigned char cb_opened;                // the clipboard is open for this program
extern int32_t locked_paste_count;             // locked cells the last paste skipped
extern int paste_old_id;                       // the cursor cell's id before the paste, -1 none
extern unsigned char clinic_copy_mode;         // set around one Copy by the block cell popup
// The last copy: 0 no clinic data, 1 a cell, 2 a range with clinic data.
// Set to CLINIC_PASTE_LENGTH before a paste, the paste puts the length of
// the block in days there (the clinic menu's paste to the end of the year).
extern int clinic_data_mark;
enum { CLINIC_PASTE_LENGTH = 3 };
extern int text_paste_lines, text_paste_width; // the last test of paste_text_cells

// The id of the "rsNative" format (registered on first use).
int cb_format();

// ---- Memory and the clipboard ----

// A zero-filled block locked at *out; null (told "Memory allocation
// problem. (get_cb_mem)") when memory runs out.
gmem_rec *get_cb_mem(size_t size, uint8_t **out);
// A byte copy of a block (size from its total field) in the program's own
// memory, owned by the caller (local_free); null on failure.
void *cb_copy_block(const uint8_t *block, size_t size);
// The clipboard's block of a format, locked at *out, when the format is
// there and the clipboard opens for the main window; null when absent. The
// block lives only while the clipboard is open, so the clipboard stays open
// (cb_opened) until cb_close, whatever close_now asks.
gmem_rec *cb_lock_format(uint8_t **out, int format, int close_now);
void cb_close();
// The owner notice: the clipboard was taken from this program.
void Zap_cb_data();
void clear_clipboard();

// ---- Text ----

// Puts a text file on the clipboard as text, every LF turned into CR LF.
gmem_rec *file_to_clipboard(const char *path);
// Writes the clipboard's text into a file byte for byte; the bytes written.
int cb_text_to_file(const char *path);
// Puts a text on the clipboard (opened, emptied, set, closed).
int text_to_clipboard(const char *text);
// Copies the clipboard's text into buf of n bytes (n 0: a new heap text at
// *heap); the length copied, 0 without text.
int clipboard_text(char *buf, int n, char **heap = nullptr);
// The current view onto the clipboard: bit 0 as text, bit 1 as a picture.
// Returns 1 when all that was asked reached the clipboard.
int copy_view_to_clipboard(int mode);
// The view's text export, registered by the views at start (null: none):
// writes the page through the export file onto the clipboard; 1 done.
extern int (*view_text_export)();
// The view's picture, registered by the views at start (null: none): puts
// an image of the page and its placeable metafile on the clipboard; 1 done.
extern int (*view_picture_export)();

// ---- Copy and paste ----

// Copies the cursor cell or the range selection onto the clipboard (1) or
// into the internal copy (0). Returns 1 when a block was made.
int copy_cells(int to_clipboard);
enum { PASTE_FROM_CLIPBOARD = 1, PASTE_UNDO = 2 };
// Pastes a block at a cell; flags PASTE_FROM_CLIPBOARD (else cb_copy) and
// PASTE_UNDO. notice 1 tells about locked cells, -1 drops the count, 0
// leaves it. Returns 1 when something was pasted.
int paste_native(int col, int row, int flags, int prereq_check, int notice);
// The clinic and call part of a clinic copy for one target row.
void paste_clinic_layers(const uint8_t *block, size_t size, obj_rec *target, int src_day, int dst_day,
                         int days, int src_row);
// The web client's reader of requests packets on the Clipboard
// (registered at start; null: none): mode 0 says whether the text is a
// packet, 1 merges it. Returns 1 for a packet.
extern int (*request_packet_hook)(int mode);
int can_paste();
void locked_paste_notice();
void paste_rehighlight(int old_id, int new_id);
// Plain text into cells: 0 tests whether the clipboard text fits, 1 pastes it.
int paste_text_cells(int apply);
// Splits text into cell fields as paste_text_cells does; returns 0 when a
// field is longer than 40 characters. fn (may be null) gets each non-empty
// field with its line and field index.
int text_cells_scan(const char *text, int *lines, int *width,
                    void (*fn)(int line, int field, const char *text, void *ctx), void *ctx);

// ---- The Edit commands ----

void cut_command();
void copy_command();
// Paste: a requests packet is refused, then the text forms, then the block.
void paste_command();

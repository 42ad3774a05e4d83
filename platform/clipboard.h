// The clipboard and the memory blocks it carries.
//
// The program puts data on the clipboard as it would on Windows: it opens
// the clipboard for a window, empties it (which makes that window the
// owner), hands over one memory block per format and closes it again.
// A block handed over belongs to the clipboard from then on: the program
// neither changes nor frees it, and gmem_free refuses it. A block taken
// from the clipboard also stays the clipboard's; it is valid until the
// clipboard is closed.
//
// Formats are numbers as the program sees them: CLIP_TEXT for text in the
// program's code page (Windows-1252, NUL-terminated, lines ending CR LF),
// and ids from 0xC000 up for formats registered by name ("rsNative"), the
// same id for the same name in any case. Another instance of the program
// that registers the same name reads the same data.
//
// When another owner takes the clipboard (another program, or an empty by
// this one), the window that owned it is sent MSG_DESTROYCLIPBOARD, so it
// can drop what it kept for the data it put there.
#pragma once

#include <cstddef>

struct win_rec;

// ---- Memory blocks --------------------------------------------------------

struct gmem_rec;

// A new zero-filled block of size bytes (0 allowed); null when memory runs out.
gmem_rec *gmem_alloc(size_t size);
// The block's bytes, and one more lock; null for a handle that is not a live block.
void *gmem_lock(gmem_rec *block);
// Takes one lock off; returns the locks still held (0 when unlocked or invalid).
int gmem_unlock(gmem_rec *block);
// The block's size in bytes; 0 for a handle that is not a live block.
size_t gmem_size(gmem_rec *block);
// Frees a block of the program's. Returns 1 when freed; 0 when the handle is
// not a live block or the block belongs to the clipboard (it is left alone).
int gmem_free(gmem_rec *block);

// ---- Clipboard ------------------------------------------------------------

// CLIP_IMAGE: a picture as the bytes of a PNG file (other programs see
// an image).
enum { CLIP_TEXT = 1, CLIP_IMAGE = 2 };

// The id of a format registered by name (0xC000 and up); 0 for an empty or
// over-long (255+) name.
int clip_register_format(const char *name);

// Opens the clipboard for owner (may be null). 1 on success; 0 when it is
// already open for another window.
int clip_open(win_rec *owner);
// Closes it; 1 when it was open.
int clip_close();
// Empties the open clipboard and makes the opening window its owner; the
// previous owner gets the owner notice first. 1 on success, 0 when not open.
int clip_empty();
// Puts a block under a format: the clipboard must be open and emptied by
// this program (it is the owner). A block already there under the format is
// replaced and freed. On success (1) the block is the clipboard's; on
// failure (0) it stays the caller's.
int clip_set_data(int format, gmem_rec *block);
// The clipboard's block of a format (the clipboard must be open); null when
// the format is not there.
gmem_rec *clip_get_data(int format);
// 1 when data of the format is on the clipboard; the clipboard need not be open.
int clip_format_available(int format);

// The owner notice: by default MSG_DESTROYCLIPBOARD sent to the owner
// window; a routine given here takes its place (null puts the default
// back). It runs when this program empties the clipboard while a window
// owns it, and when another program takes the clipboard from this one
// (while the program waits for events).
void clip_set_owner_notice(void (*notice)(win_rec *owner));

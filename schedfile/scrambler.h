// The file scrambler: check-out downloads that the service sends scrambled
// are unscrambled in place before they are opened.
//
// A scrambled file begins "!", the year as four digits, "!", a seed digit
// and "!". Bytes 8 to 23 are plain; bytes 24 to 599 are XORed with a head
// key stream drawn from the seed digit; every byte from 600 on with the
// main key stream made from the schedule's save stamp (the value of its
// LAPO line). Key streams are 16 bytes from the program's generator, drawn
// with its state set and restored so that no other draw notices.
//
// The result goes to a twin file (extension "tme", or "tm2" for a source
// that is itself a "tme") and replaces the source only when its plain side
// reads as schedule tag lines: a wrong key or a reply that is no schedule
// leaves the download as it came.
#pragma once

#include <cstdint>

enum {
    SCRAMBLE_NO_MAIN_KEY = 1, // main key stream of zero bytes
    SCRAMBLE_NO_HEAD = 2,     // bytes 24 to 599 are left alone
    SCRAMBLE_WRITE = 4,       // scramble: write the "!year!digit!" marker with a fresh digit
    SCRAMBLE_KEEP_SOURCE = 8, // leave the twin file and replace nothing
    SCRAMBLE_MARK_DEC = 16,   // after unscrambling, "dec<digit>" and "-" over the first 10 bytes
    SCRAMBLE_MAIN_AT_40 = 32, // the main key starts at byte 40 instead of 600
};

// The save stamp of the schedule last read (its LAPO value), the main key's text.
extern char lapo_held[220];

// Scrambles or unscrambles the file at path by flags (above). Returns 1
// when the plain side reads as tag lines, else 0 (also when a file cannot
// be opened). The source is replaced only in that case and when every byte
// was written.
int scramble_file(const char *path, int flags);
// The 16-byte main key stream of a key text (zeros for null or empty).
void make_key_stream(const char *text, uint8_t key[16]);
// 16 draws of the generator below the key bound, its state set to seed.
void draw_key_stream(int seed, uint8_t key[16]);
// XORs buffer positions start to end - 1 with a working copy of key.
// The same call twice restores the data.
void scramble_block(uint8_t *buffer, const uint8_t key[16], int end, int start);

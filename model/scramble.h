// The scrambled form of stored names and passwords and of web-link tokens.
//
// A scrambled value is "!", the step as one hexadecimal digit, in web-link
// mode with the time field a clock value in hexadecimal, a check letter
// above 'f' that ends the hexadecimal part, and the text with every
// character shifted by half the step, alternately up and down. Only
// value_unscramble reads it back.
#pragma once

struct obj_rec;

extern unsigned char web_link_mode; // scrambling for a web link
extern unsigned char web_link_time; // the web-link form carries the time field (default 1)

// Room a buffer needs beyond its text for value_scramble.
constexpr int SCRAMBLE_ROOM = 16;

// Scrambles a text in place (its buffer holds SCRAMBLE_ROOM more bytes than
// the text). An empty text, or one already beginning with "!", is left
// alone. Returns how many file-special characters the last attempt still
// produced: 0 on success.
int value_scramble(char *text);
// Unscrambles a text beginning with "!" in place; others stay. Returns 1.
int value_unscramble(char *text);
int read_unscramble(char *text);
// The name's letters in lower case, at most 20, padded to 6; buf holds 21
// bytes. Returns the last index.
int token_letters(const char *name, char *buf);
// A web-link token of a person: a letter of the person's name chosen by the
// clock, the id and the unique id, scrambled in web-link mode (with the
// time field when with_time is set). out holds 64 bytes; returns its length.
int url_token(const obj_rec *person, char *out, int with_time);

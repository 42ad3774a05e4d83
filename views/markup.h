// The text markup: its tokenizer, the per-character level map, and the
// normaliser that rewrites a text into its canonical form.
//
// Markup, read only while `markup_on` is set:
//   ^x ^{...}   superscript of a character or a group; _ likewise subscript
//   ^^ __       a literal ^ or _
//   \Bo/ \bo/   bold on / off; \It/ \it/ italic; \Ul/ \ul/ underline
//   \Li/ \li/   literal mode: braces, ^ and _ between them are text
//   \pt12/      point size of the following text
//   \x          the character x itself (also an escape without its "/")
//   CR          a line break
// The level map gives one byte per character: 0x88 for markup syntax,
// else the brace depth of a text character.
#pragma once

#include "model/rect.h"

#include <cstdint>

enum { LEVEL_MARKUP = 0x88 };

// The token found at a position.
struct markup_token_rec {
    char kind;         // '\r', '^', '_', 'c', 'p', 'g' or the escape's first letter; 0 none
    uint8_t code;      // 1 bold, 2 italic, 3 underline, 4 point size, 5 literal; 0 other kinds
    uint8_t script;    // 1 for ^ and _
    int pos;           // where the token starts
    int content_start; // first position after the token's syntax
    int content_end;   // a group's closing brace; content start + 1 for one character
    float point_size;  // for 'p'
};

// The editor's text state that the markup routines keep pointing at the
// same characters while they delete: the level map, the caret and the
// selection, and two per-character arrays of the text drawing.
struct markup_edit_rec {
    uint8_t *level_map; // one byte per position up to capacity, or null
    int capacity;       // of the text being prepared
    int caret, sel_start, sel_end;
    int *baselines;       // per character, or null
    rect_rec *char_rects; // per character, or null
    // What the text engine reads and fills while the editor draws.
    uint8_t *style_bits;    // per character: 1 Symbol face, 2 bold, 4 italic, 8 underline (or null)
    rect_rec line_rects[6]; // the lines as last drawn (unused: -32000)
    rect_rec box;           // the editor's box, filled below the last line
    int back_code;          // the editor's background colour code
    int redraw_from;        // lines ending after this index are drawn (32000 none)
    uint8_t interruptible;  // a waiting keystroke stops the layout
    uint8_t mouse_selecting;
    uint8_t aborted; // the layout stopped for a keystroke
};

extern uint8_t markup_on;             // markup is recognised
extern markup_token_rec markup_tok;   // the current token
extern markup_token_rec markup_group; // the first token inside a group
extern markup_token_rec markup_next;  // the token after the current one
extern markup_edit_rec markup_edit;

// The kind of the token at pos (0 none); fills markup_tok, and with
// neighbours also markup_group and markup_next.
char markup_token(const char *text, int pos, int neighbours);
// Length of a group's content from just after its "{" to its matching "}"
// (an unclosed group runs to one character before the text's end); copies
// at most 248 characters and a terminator into out when given.
int group_length(const char *text, char *out);
// Fills markup_edit.level_map for the text.
int build_level_map(const char *text);
// Deletes start..end-1, shifting the text, the level map and the
// per-character arrays; moves the caret and the selection.
int delete_markup_span(char *text, int end, int start);
int remove_kind_in_selection(char *text, char kind);
int remove_repeated_switch(char *text, int code);
int move_escapes_into_scripts(char *text);
int reorder_scripts(char *text);
int merge_markup(char *text);
int remove_repeated_sizes(char *text, int length);
int remove_empty_groups(char *text);
void normalise_markup(char *text, int keep_empty);
// Expands single-character scripts into groups (never past capacity - 1
// characters) and normalises.
void prepare_markup(char *text, int capacity);

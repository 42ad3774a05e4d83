// The text forms that Paste recognises before the native block: a shift's
// hours for the cursor day ("PHRS="), clinic half-days of many persons
// ("PCLN=") and block rotations over date ranges ("ROTA="). Each routine
// with flag 0 only tests whether the clipboard's text is its form (and, for
// "PHRS=", applies here); with flag 1 it applies it. Both answer 1 when
// the text is theirs, so that Paste stops looking.
#pragma once

struct staff_rec;

int hours_paste_text(int mode);
int paste_clinics(int flag);
int paste_block_assignments(int flag);

// The same on a given text (the clipboard's, for the routines above).
int paste_hours_text(const char *text, int flag);
int paste_clinics_text(const char *text, int flag);
int paste_block_assignments_text(const char *text, int flag);

// Copies a text with "(", ")" and "," each made a blank (out holds 100 bytes).
void name_words_blank(const char *text, char *out);
// The number of equal (word of a, word of b) pairs among the first four
// blank-separated words of each; 0 when either text is null.
int name_word_matches(const char *a, const char *b);
// The one person whose name best matches the name (a tie-break by the staff
// type's name), or null when no one or several share the best score. The
// answers are cached while a block import runs.
staff_rec *find_person_by_name(const char *name, const char *type_text);

// Whether the clipboard's text is a requests packet (lines "WPIN=",
// "UPNO=" or "SRIN=").
int requests_packet_on_clipboard();
int is_requests_packet(const char *text);

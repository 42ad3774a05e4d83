// Names and e-mail addresses: mixed case for names typed in capitals, the
// e-mail address test, the cleaning of address lists, and character escapes.
#pragma once

extern unsigned char word_case_flag;        // the word just checked is to be converted
extern unsigned char name_case_staff_mode;  // the names are persons' names
extern unsigned char name_case_forced_kind; // the list kind of the whole-list pass (0: from the page)
extern unsigned char email_list_mode;       // is_email_address accepts several addresses
extern int email_at_pos;                    // position of the '@' found last by is_email_address
extern char mail_domain[64];                // the schedule's e-mail domain, with its leading '@'
extern const char *refused_mail_domain;     // never taken as a contact's domain

// Buffers that email_list_clean writes hold this many bytes.
constexpr int EMAIL_TEXT_SIZE = 800;

// Turns a name typed in capitals into mixed case in place; 1 when the text
// was examined for conversion, 0 when it was left alone.
int improve_name_case(char *text);
// Converts the names of every record of a list (and, for persons, their
// abbreviations; for the service lines of a call schedule, the services'
// names too). Returns how many texts changed.
int improve_list_names(int kind);
// What the whole-list pass does to the kind of names the page's rows show,
// as an example for the question before it: a person's name or a service
// name with its leading abbreviation.
const char *improve_case_example();
// Whether at least a quarter of the names of a list would change.
int names_need_case_fix(int kind);
// Checks the word at text: sets word_case_flag when it is to be converted;
// returns the word's length.
int word_case_check(const char *text);

int is_email_address(const char *text);
int is_email_address_ext(const char *text);
int email_list_clean(const char *src, char *dst);
int email_list_clean_multi(const char *src, char *dst);
// "[65}" or "{65]" and the like become the character of that code, in place.
void decode_char_escapes(char *text);

// The status lines of the service's replies, requests packets, and the
// service's HTML replies.
//
// Every reply the service gives an operation in memory is a short run of
// tag lines (a four-letter tag, "=" in the fifth column, the value) that
// say how the request went: the check-out string, the swap count, an error
// number, the account's years. A requests packet has the same head,
// followed by a body of schedule-file lines (request rows, notes, request
// records, the sync mark) that is merged into the open schedule.
//
// One table names every tag: which sources may set it (the service's
// replies; a text the user pasted), whether it starts the body, and whether
// its lines may be merged. Text from the Clipboard is outside input: it
// never moves the server, the check-out string or a record's ids.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/text.h"

struct staff_rec;

enum { TIMER_HTML_REPLY = 45 }; // opens a saved HTML reply in the browser

// How apply_request_packet takes its text.
enum {
    PACKET_PASTE = 1,    // the user pasted it (Paste, command 20): year check, undo step, message
    PACKET_DETECT = 0,   // detection only: nothing is stored, nothing merged
    PACKET_REPLY = -1,   // a reply of the service held in memory
    PACKET_REQUESTS = -2 // the reply of operation 8 in `tmp_fn`
};

// One tag of the password check's reply that the service and the program
// agree on beyond the requests packets' tags; the fake service of the tests
// writes its replies from the same table.
struct reply_tag_rec {
    const char *tag;     // "YRSP=" and the like, with the "="
    const char *form;    // how the value is written, for the writer
    const char *meaning; // what it says
};
extern const reply_tag_rec reply_tags[];
extern const int reply_tag_count;

// One server backup of the list operation 12 brings (a BKUP line).
struct backup_row_rec {
    int32_t year;
    int32_t from_day; // the day number the backup was taken from
    char size[12];    // file size, as the service wrote it
    char time[8];
    char posted[12];
};
enum { BACKUP_ROWS_MAX = 60 };

// What the last reply's status lines said.
extern int swap_count;           // SWCT: new online swaps
extern char reply_sid[20];       // SIID: the account id
extern unsigned char dbin_flag;  // DBIN
extern int chko_count;           // CHKO lines seen
extern int ultime;               // CHKO "ULTIME n"
extern heap_str lapo_text;       // LAPO: the save stamp of the open year
extern char chk2_str[64];        // CHK2: the check-out string of the account's other year
extern heap_str lap2_text;       // LAP2: and its save stamp
extern heap_str packet_dept;     // DEPT: the department a packet is for
extern heap_str filt_text;       // FILT
extern heap_str ssmu_text;       // SSMU
extern unsigned char glob_flag;  // GLOB
extern int reid_count;           // REID lines applied
extern int service_years[2][3];  // YRMD: per year: year, modification number, web-client flag
extern int service_year_count;   // YRSP: the number of years the service holds
extern int requests_announced;   // RQAN
extern char service_tz[4];       // TZLT: the account's time-zone letters
extern int service_day_range[2]; // DRNG: first day and number of days of the current page, 0 0 none
extern char ocpw_ids[64];        // OCPW: the admin ids the account requires ("" none)
extern unsigned char ocpw;       // the account requires admin ids
extern char *msg_htm_path;       // msg.htm once an HTML reply was saved
extern int html_reply_count;
extern backup_row_rec backup_rows[BACKUP_ROWS_MAX]; // BKUP rows in arrival order
extern unsigned char backup_row_count;

// The requests fetch: before operation 8, 1 asks for requests (-1 for all
// of them); afterwards the number of people whose requests changed.
extern int get_requests_state;
// Online swaps applied while the last packet was merged (counted by the
// online edits as they apply them).
extern int swaps_applied;
// Set by the online edits when an edit needs the boxes refreshed.
extern unsigned char merge_refresh;

// Reads a text's head and, when it holds a packet body (or ITPL), merges
// the body into the open schedule; mode as above. text null takes the
// Clipboard (modes 1 and 0) or `tmp_fn` (mode -2). Returns 1 when the text
// was recognised as a packet. Sets `size_error` from WERR.
int apply_request_packet(int mode, const char *text);
// A reply held in memory (n bytes, CR line ends) through the tag reader.
// Returns what apply_request_packet returned.
int apply_reply_packet(const char *reply, int n);
// Command 20: asks whether to load the registration packet on the
// Clipboard and merges it on yes; the Clipboard is emptied either way.
void load_request_packet();
// Removes HTML tags in place ("<br>" becomes a line end); the new length.
int strip_html(char *text);
// Writes an HTML reply to msg.htm in the data folder and takes its title
// (at most 210 characters) into `web_msg`. Returns 1 when written.
int save_html_reply(const char *text, int size);
// Timer 45: the saved reply is not opened in the browser (a local file
// would run its scripts); its title has been shown instead.
void open_html_reply();
// The value of a tag line (column 6 up to NUL, CR or LF) into buf of size
// bytes, and into *target when given.
void packet_tag_value(const char *line, char *buf, int size, heap_str *target);

// The schedule reader's hand-over while a packet's body is merged: one tag
// line. Lines whose tag the packet's source may not merge are dropped.
// Returns 1 when the line was taken, 0 when dropped.
int packet_body_tag(const char *tag, const char *value, FILE *in);

// ---- Request records and the request shadow ----

// SRIN: a person's request records that follow the line in the stream
// (always all N of them and each one's text, so the lines after them read
// right). Returns 1 when the person's requests were replaced.
int read_request_records(FILE *in, const char *value);
// The person an SRIN or similar line names: by unique id, checked against
// the "{name} id generation" part when there is one. Null when none.
staff_rec *find_request_owner(int uid, const char *line);

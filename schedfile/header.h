// The schedule file header: the schedule-wide values its tag lines carry,
// the table of header tags in the writer's order, and the values computed
// while a file is written (DWEB, GMTO and the TZL letters, NCOK, the RSIN
// block, view-configuration groups, the undo section filter).
//
// Values that another module keeps (the calendar's year and academic start,
// the settings block's tally options, the object store's counters) are
// reached where that module keeps them; `sch_hdr` holds the rest: the
// document settings that only the schedule file carries so far (Kavri
// options, online-view options, messaging options), under the names of their
// tags where they have no other name. `reset_header_values` gives them the
// values a fresh document starts with.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "schedfile/tags.h"

enum {
    TARGET_TABLE = 306, // values of a target table (two halves)
    PAGE_SETS = 8,      // page sets with target tables of their own
};

struct note_rec;

// ---- The kind of schedule and the days it fills (DWEB) ----

// DWEB's kinds beyond the page types 2 (call) and 3 (shift).
enum { DWEB_BLOCK = 1, DWEB_CALL_LARGE = 113, DWEB_SHIFT_LARGE = 114, DWEB_WEB_VIEW = 115 };

// The usage counters of one save: per slot (0 call, 1 shift, 2 clinic) the
// first and last day index used (DAY_LAST_INDEX + 1 and 0 when none), the
// summed spans of the rows, and per page type whether today is filled.
struct dweb_usage_rec {
    int first[3], last[3];
    long spans;
    uint8_t today_filled[PAGE_CLINIC + 1];
};
extern dweb_usage_rec dweb_usage;

// The filled cells of one page kind over the window (the window days up to
// today, 0 every day), moving the usage counters; *rows_out gets the
// number of rows the views' row list gives the kind. Clinic pages of a
// block schedule count the persons' AM and PM clinic days instead.
int count_page_usage(int page_type, int *rows_out, int window);
// The DWEB kind from the call and shift pages' cells and rows and the
// number of persons (today's use from dweb_usage); *winner gets the page
// type that had more use, whose rival a call and shift schedule drops.
int dweb_kind(int call_cells, int call_rows, int shift_cells, int shift_rows, int persons, int *winner);

struct sch_header_rec {
    int32_t kavri_modn;             // MODN #1: modification number given by the Kavri service
    int32_t save_count;             // MODN #2: the save counter
    int32_t save_day;               // MODN #3: day number of the last counted save
    int32_t look_ahead_days;        // LDPG #2 as last computed
    int32_t last_call_page_type;    // LDPG #1 as read; written from the view flags' value
    uint8_t alst_option;            // ALST: the all-staff view option
    int32_t olfh[4];                // OLFH: pick up open shifts, "and", further weeks/months, months flag
    int32_t olsw[3];                // OLSW: trade shifts, block day-after violations, 2-way only
    int32_t nswc;                   // NSWC
    int32_t nswm[3];                // NSWM
    int32_t aokt;                   // AOKT: bit 0 trades, bit 1 pickups
    int32_t trxp[2];                // TRXP
    int32_t nopu;                   // NOPU
    int32_t nole[2];                // NOLE
    int32_t dwfo;                   // DWFO
    uint8_t csop[20];               // CSOP: content-option bytes
    int32_t ecjd;                   // ECJD
    int32_t bcyr;                   // BCYR
    int32_t gmep;                   // GMEP: GME/FTE page choice (written when 0 or more)
    int32_t init_step;              // INIS
    int32_t mypg[3];                // MYPG: the person-view page option, the person, the slot
    char *font_face;                // FONT (heap text)
    int32_t font_px;                // FSIZ
    int32_t tmou;                   // TMOU: login time-out, default 10
    int32_t cose[4];                // COSE: view_preset, content_mode, view_preset_kind, title option
    int32_t pccx[2];                // PCCX
    int32_t vwpi, vwsr, spdo, ones; // VWPI, VWSR, SPDO, ONES
    int32_t avail_optin;            // FTPT
    int16_t duty_hours_block[4];    // DHIN
    int32_t ntet;                   // NTET, default 3
    int32_t tsf;                    // TSF
    int32_t dhrl[3];                // DHRL (block schedules)
    int32_t noph;                   // NOPH
    int32_t fivemin_mode;           // FMTI
    int32_t msgp[3];                // MSGP
    int32_t blkh[3];                // BLKH (block schedules)
    int32_t fbkn, blab;             // FBKN, BLAB (block schedules)
    int32_t clsh, clco, ccnm, hocl; // CLSH, CLCO, CCNM, HOCL
    int32_t shhr[2];                // SHHR
    int32_t svxc, acto, abbr_opt, abb2, fdif, fswi, clno; // SVXC ACTO ABBR ABB2 FDIF FSWI CLNO
    int32_t wvst[2];                                      // WVST: tallies online, "but only their own"
    int32_t wvfo, wvcl, wvcn, wvrf, wvcf;                 // WVFO WVCL WVCN WVRF WVCF
    uint8_t wvp2_on; // WVP2: online viewing limited unless the second password is given
    char wvp2[100];  // WVP2: the second password
    uint8_t wvp2_own, wvp2_primary, wvp2_months; // WVP2 suffixes }{p }{n }{d
    char wunp[100];                              // WUNP
    char wedp[100];                              // WEDP
    int32_t wvrq, wvas, wvwc, wvtf, wvnt, wonc;  // WVRQ WVAS WVWC WVTF WVNT WONC
    int32_t w2pw_on;                             // W2PW #1
    char w2pw[100];                              // W2PW #2
    int32_t wfpw, unva, codi;                    // WFPW UNVA CODI
    int32_t qdtm;                                // QDTM, default 6
    char qdmi[8];                                // QDMI, as typed ("00")
    char *dvpa;                                  // DVPA (heap text)
    int32_t sepw;                                // SEPW
    uint8_t print_footnotes;                     // PFNT (written as 0 when off)
    int32_t tzjd;                                // TZJD
    int32_t ytd_start_day;                       // YTDJ
    int32_t pcso;                                // PCSO
    int32_t edtm[2];                             // EDTM
    int32_t pgdr;                                // PGDR (negative: written as it is)
    uint8_t pgdr_phones;                         // PGDR: the directory includes telephone numbers
    int32_t wsrq[10];                            // WSRQ numbers
    char wsrq_cutoff[40];                        // WSRQ: the PTO cutoff time text
    int32_t wosr, wosk, wont, woan, whoc, wvmo;  // WOSR WOSK WONT WOAN WHOC WVMO
    int32_t pucs, pnfn, ctcl, clrz;              // PUCS PNFN CTCL CLRZ
    int32_t tcc[3];                              // TCC (block schedules)
    int32_t wvxp, wvwf, wvxc, wvgt, mark;        // WVXP WVWF WVXC WVGT MARK
    int32_t lbak[4];                             // LBAK: the timed-backup state
    int32_t colc;                                // COLC (written when negative)
    int32_t olet;                                // OLET
    int32_t nnrq[2];                             // NNRQ
    int32_t nore;                                // NORE
    uint8_t ptoe;                                // PTOE (written as 0 when off)
    int32_t rqsh[3];                             // RQSH
    char ctpn[100];                              // CTPN
    char wpic[100];                              // WPIC
    char contact_email[100];                     // CONT
    char edom[100];                              // EDOM
    char pdom[100];                              // PDOM
    uint8_t pgrp;                                // PGRP (written as 0 when off)
    int32_t gpli, finb, sapg, hpgn, nemo, n10w;  // GPLI FINB SAPG HPGN NEMO N10W
    char plog[100];                              // PLOG
    int32_t tgtr_each_frame; // TGTR #2: 1 "Apply to each N-day frame", 0 "Scale to schedule"
    int32_t epfl, epsu, epm2, eppw, apac, apwo, apng, wunf, rmvu, punx, tpju, tpr1, pdau, pubv, prio;
    int32_t wbyd;                   // WBYD (block schedules)
    char *hurl;                     // HURL (heap text)
    char vurl_text[100];            // VURL: the link text
    uint8_t vurl_flag, vurl_type;   // VURL: a flag of the link (writes 2), else its type byte
    char vurl_a[100], vurl_b[100];  // VURL: the two texts after it
    int32_t dark, dutm, darv, loks; // DARK DUTM DARV LOKS
    int32_t pyrt;                   // PYRT: day of the last prior-year rotations fetch
    int32_t bclk;                   // BCLK
    int16_t topo[7];                // TOPO: services the away picker lists first (0-ended)
    int32_t pccl[4], cdcl[4];       // PCCL, CDCL
    int32_t srcl;                   // SRCL
    int32_t clinic_half;            // CLRN
    int32_t cvtd;                   // CVTD
    char gmto_text[41];             // GMTO as read from the last file
    int32_t mioe;                   // MIOE #1: multi-site mode
    uint8_t low_use;                // MIOE #2: computed at save time
    int32_t telc[2];                // TELC
    double prsh[2];                 // PRSH
    char *cema;                     // CEMA (heap text)
    int16_t *gtar;                  // GTAR: the global workload target table (TARGET_TABLE values), or null
    int32_t gtar_preset;            // the view preset whose targets gtar holds
    int16_t *gtse[PAGE_SETS];       // GTSE: the page sets' target tables, or null
    char spdc[6][15];               // SPDC: the special-day captions
    // Kept from downloaded files for the web client (never written back)
    char nofi[200]; // NOFI: the first of the load
    int32_t hafi;   // HAFI
    // Data part
    int32_t uidm; // UIDM
    int32_t year_link_year[2];
    char year_link_file[2][200]; // YLNK
    char server_host[100];       // SURL
    char dept_name[100];         // DEPT
    char web_sid[100];           // SIID
    int32_t cidb;                // CIDB
    char web_login[100];         // SIPW
    int32_t shad_mode;           // SHAD #1
    char shad_text[100];         // SHAD #2
    int32_t shad_num;            // SHAD: the number after "{"
    int32_t swmk;                // SWMK
    char xepl[400];              // XEPL: linked sections, "|name|name..."
    int32_t qdpw_flag;           // QDPW #1: "Require personal ID to edit"
    char qdpw[102];              // QDPW #2: admin IDs ("!" scrambled form as held)
    // Kept from the data part for the web client (never written back)
    char service_file[83]; // FNAM: the schedule's file name on the service
    char title_name[23];   // FNAM in support retrieval: the name the window title shows
    int32_t page_login;    // FNAM ":Pg": the page login number, 0 none
    int32_t fnam_marker;   // FNAM: 254 the account's own "_0" file, 255 another "!", else the numbers' count
    int32_t fnam_nums[2];  // FNAM: the two numbers behind ".sch"
    uint8_t fnam_a;        // FNAM: "a" right behind the numbers
    int32_t fnam_pn[2];    // FNAM "pn="
    uint8_t fnam_wcl[2];   // FNAM "wcl=" flags
    int32_t fnam_yz[3];    // FNAM "yz=": the digits, then two numbers
    int32_t lmod;          // LMOD
    int32_t xwsi_num;      // XWSI: the number of the site id last taken
    uint8_t sipw_withheld; // SIPW: a login was in the file but not taken
    int32_t fiyr;          // FIYR: the year under which the service keeps the schedule
    int32_t liyr[3];       // LIYR
    int32_t prqs;          // PRQS: requests pending on the service
    int32_t rapw;          // RAPW
    char alias[100];       // ALIA
    char view_pwd[83];     // VPWD
    char xefl[400];        // XEFL: other groups' schedules to fetch
    uint8_t has_rsin;      // the schedule read held an RSIN block
    uint8_t rsin[160];     // that block
};
extern sch_header_rec sch_hdr;

// The document-wide day notes: two chains (the second written after PNMY),
// of which only the notes field is used; days 0 to DOC_NOTE_DAYS - 1.
enum { DOC_NOTE_DAYS = 20 };
extern obj_rec doc_notes[2];

// Gives sch_hdr the values of a fresh document (a new schedule or the
// start of a read) and releases its heap texts.
void reset_header_values();

// The calendar years of the YEAR line as the reader keeps them: a missing
// first year, or in a block schedule one other than the schedule's year,
// becomes the schedule's year; a one-year range before it moves to it; at
// most three years. The writer writes the range in this form too, so that
// reading a file and writing it again gives the same line.
void year_range_as_read(int year, int block_sched, int *first, int *last);

// The header table in the writer's order, and its length.
extern const tag_row header_tags[];
extern const int header_tag_count;
// The data-part table (after NUID, DELN and SORT), up to QDPW.
extern const tag_row data_tags[];
extern const int data_tag_count;

// Writes the header lines in their order to sch_fp.
void write_header();

// ---- Values computed while saving ----

// One view-configuration group into buffer (size bytes, appended): trailing
// zero values are dropped except the first keep ones; nothing when none is
// left; else " name{v1 v2 ...}".
void write_config_group(char *buffer, int size, const char *name, const int32_t *values, int count, int keep);

// NCOK: among the first 100 names, the characters other than A-Z are more
// than twice as many as the capitals.
int names_mixed_case(const char *const *names, int n);

// The TZL letters' line tag: "TZLO" or "TZLA" for the zone found.
// zone_index is the zone table's entry (-1 when none was found).
const char *tzl_tag(int zone_index);
// The zone table entry whose code equals the letters (after the capitals
// rule: cut to the first letter when the second is "T" or they begin "HI"),
// or -1.
int zone_by_letters(const char *letters);
// The zone table: name, code, daylight saving, hours west of Eastern.
struct zone_info {
    const char *name;
    const char *code;
    int dst;
    int west_of_eastern;
};
extern const zone_info zone_table[8];

// The RSIN settings block: packs (write) or unpacks (read) the 36 groups
// between a settings block image and the 160-byte block.
void rsin_pack(const uint8_t *settings_image, int settings_size, uint8_t *block);
void rsin_unpack(const uint8_t *block, uint8_t *settings_image, int settings_size);

// The record layouts of the object store.
//
// Every record of the twelve lists begins with the same head (obj_rec) and
// continues with the fields of its kind. Persons, services, staff types,
// lines and clinics carry the view-content block right after the head. The
// field order, widths and defaults are those new_obj gives; file tags in the
// comments are the schedule file's. Fixed texts keep their buffer sizes and
// are only ever written through bounded copies; "heap text" fields are
// heap_str texts owned by the record (null for empty).
//
// Ownership: a record owns its day arrays, heap texts and every block a
// pointer field names, and free_obj releases them all: every day_array_rec
// and every int16_t per-day array is a block-heap block (new_day_array or
// far_alloc); every other block is local_alloc memory. A snapshot copy owns
// only its day arrays; its texts, note chains, blocks and condition chain
// belong to the record.
#pragma once

#include <cstdint>

struct note_rec;
struct line_template_rec;
struct cond_node;
struct win_rec;

// ---- Kinds ----

// The twelve list kinds of the object store (kind 3 has no records).
enum obj_kind {
    OBJ_PAGE = 0,
    OBJ_STAFF = 1,
    OBJ_SERVICE = 2,
    OBJ_NONE3 = 3,
    OBJ_SKILL = 4,
    OBJ_HOTSPOT = 5,
    OBJ_XCOV = 6,
    OBJ_LINE = 7,
    OBJ_PATTERN = 8,
    OBJ_CLINIC = 9,
    OBJ_SITE = 10,
    OBJ_RULE = 11,
    OBJ_KINDS = 12,
};

// ---- Day arrays ----

enum {
    DAY_ARRAY_LEN = 1169, // element 0 the owner's id, 1-1164 the day indexes, the last four 0
    DAY_LAST_INDEX = 1164,
};

// One 16-bit value per day index, from the block heap (new_day_array).
struct day_array_rec {
    int16_t v[DAY_ARRAY_LEN];
};

// ---- The head ----

enum {
    NAME_SIZE = 100, // name: 99 characters
    ABBR_SIZE = 10,  // abbreviations: 9 characters
    VIEW_FLAGS = 11, // view-content indexes
    VSET_FLAGS = 48,
    MAX_BLOCKS = 326, // block starts, split days and per-block arrays
};

// The head every record begins with.
struct obj_rec {
    int32_t id;               // number within the kind, 1 and up; 0 names no record
    int32_t unid;             // unique id (nuid); 0 for hotspots and cross-cover groups
    char name[NAME_SIZE];     // the name (a hotspot's text runs on into abbr and abbr2)
    char abbr[ABBR_SIZE];     // ABBR
    char abbr2[ABBR_SIZE];    // ABR2
    obj_rec *next;            // next record of the same list
    obj_rec *snapshot;        // copy taken after loading while changes are tracked
    day_array_rec *base_days; // the record's own day array, or null
    day_array_rec *days;      // the day array in use (base_days but while layers are swapped)
    int32_t kind_field;       // TYPE: page type, staff type, service class, rule type
    void *scratch;            // borrowed for one operation (clear_obj_scratch_ptrs)
    int32_t row;              // row on the current page, 0 when not shown
    uint8_t mark;             // per-operation mark (matches, records to write, list marks)
    uint8_t selected;         // chosen in a list; the rule engine's choice mark
    uint8_t kind_bytes[4];    // the kind's own bytes: [0] BIU of services and clinics, skip_save of sites
    uint8_t read_only;        // RDO: kept out of the change-tracking snapshot and the changes-only save
    uint8_t row_clear_due;    // an undo snapshot is being read: the day row empties unless it comes whole
    note_rec **notes;         // per-day note chains (DAY_ARRAY_LEN + 1 heads), or null
    day_array_rec *xpay;      // persons and lines: extra pay / per-day flags (XPAY)
    day_array_rec *pajv;      // persons and lines: point adjustments (PAJV)
    union {
        day_array_rec *vajv;   // persons and lines: value adjustments (VAJV)
        cond_node *first_cond; // rules: the condition chain
    };
};

enum { KB_BIU = 0, KB_SKIP_SAVE = 0 };

// The view-content block of persons, services, staff types, lines and clinics.
struct view_content_rec {
    uint8_t view_flags[VIEW_FLAGS]; // VISR: shown in that view; index 7 the all-staff choice
    uint8_t vset[VSET_FLAGS];       // VSET
    uint8_t avse[VSET_FLAGS];       // AVSE
    uint8_t avs2[VSET_FLAGS];       // AVS2
    uint8_t avs3[VSET_FLAGS];       // AVS3
};

// The bytes of the view-content block that new_obj sets to 1.
enum { VIEW_CONTENT_ON = VIEW_FLAGS + VSET_FLAGS };

// ---- Pages (kind 0) ----

enum { PAGE_BLOCK = 1, PAGE_CALL = 2, PAGE_SHIFT = 3, PAGE_CLINIC = 9, PAGE_GME = 21 };
enum { VIEW_SLOTS = 8, TITLE_KINDS = 4, TITLE_SLOTS = 48, PAGE_PASSWORDS = 32 };

// A saved copy of a page's block division.
struct saved_blocks_rec {
    int16_t block_starts[MAX_BLOCKS];
    int16_t split_days[MAX_BLOCKS];
    int32_t block_count;
    int32_t jd, ndays; // the page's first day and length when it was saved
};

// The window of a block page's year that is shown (bldz): its first day,
// its length in days, and whether only that part is shown.
enum { BLDZ_FIRST = 0, BLDZ_DAYS = 1, BLDZ_ON = 2 };

struct page_rec : obj_rec {
    uint8_t all_views[VIEW_FLAGS];    // ALLV
    uint8_t view_mode;                // PGVW #1
    uint8_t prev_view_mode;           // PGVW #2
    uint8_t col_unit;                 // BVIE: 3 block schedules, 0 call schedules
    saved_blocks_rec *saved_blocks;   // stored by the file instead of the live division while set
    int16_t block_starts[MAX_BLOCKS]; // CVBW: entries 0 to block_count + 1
    int16_t split_days[MAX_BLOCKS];   // SPLT
    int32_t block_count;              // CVCO: 1 to 325, 12
    int32_t rows, cols;               // ROWS, COLS
    int32_t block_offset;             // painters: block number offset
    int32_t layout_vals[2];           // painters' layout values
    int32_t cur_col, cur_row;         // CURS
    int32_t scrlx, scrly;             // SCRL
    int32_t slot_cur_col[VIEW_SLOTS]; // VCCX
    int32_t slot_cur_row[VIEW_SLOTS]; // VCCY: 1 for slots 0-5
    int32_t slot_scrlx[VIEW_SLOTS];   // VSCX
    int32_t slot_scrly[VIEW_SLOTS];   // VSCY
    int32_t col_width[VIEW_SLOTS];    // CW: 80; slot 3 96 in call schedules
    int32_t name_width[VIEW_SLOTS];   // CW1: 80
    int32_t row_height[VIEW_SLOTS];   // RH: 24, slot 2 90, slot 5 58; slot 3 125 in call schedules
    int32_t head_height[VIEW_SLOTS];  // RH1: 40
    int32_t cell_w[16];               // CSZW
    int32_t cell_h[16];               // CSZH
    int32_t painter_val;              // a value of the painters
    int32_t staff_type;               // TLVL
    int32_t jd;                       // JDAY: first day of the page
    int32_t ndays;                    // CADZ: days of the page
    int32_t mode_jd[6];               // BJD
    int32_t mode_ndays[6];            // BDZ
    int32_t bldz[3];                  // BLDZ: block pages' window of the year shown (BLDZ_FIRST...)
    uint8_t heading_style;            // painters: heading style
    uint8_t tallies_hours;            // the page tallies hours
    uint8_t credit_flag;              // painters: credit flag
    uint8_t alt_sizes;                // painters: alternate sizes
    uint8_t staffing_title;           // read by the title of service staffing pages
    uint8_t span_mark;                // mark for the view span
    uint8_t painter_bytes[6];         // further painter values
    uint8_t web_publish;              // WEBP: 1
    uint8_t photos;                   // PHOT: 1
    uint8_t web_my;                   // WEMY
    uint8_t apgc;                     // APGC: 1
    uint8_t gpgs;                     // GPGS
    uint8_t blkh;                     // BLKH
    uint8_t on_toolbar;               // ONTB: 1
    uint8_t xpos;                     // XPOS: days down, rows across
    uint8_t tallied;                  // set by compute_tallies
    uint8_t bini;                     // BINI
    char icab[4];                     // ICAB
    uint8_t tsvn;                     // TSVN
    uint8_t recut_type;               // the block width the blocks were last recut to (1-3), 0 custom
    int32_t frame[6];                 // FRAM: value 4 is 14
    int32_t slot_frame[5][5];         // TSPV
    int32_t pero;                     // PERO
    int32_t spare_val;
    int32_t publ, puba;                     // PUBL, PUBA: last day to publish + 1, primary and alternate
    float print_scale[6];                   // PRSC (0 taken as 2.5)
    day_array_rec *special_days;            // SPDY
    char *title;                            // TITL (heap text)
    char *titles[TITLE_KINDS][TITLE_SLOTS]; // CTIT, ATIT, ATI2, ATI3 (heap texts)
    char *pw_view[PAGE_PASSWORDS];          // PPWV (heap texts)
    char *pw_admin[PAGE_PASSWORDS];         // PPWA (heap texts)
    char *cfpg[PAGE_PASSWORDS];             // CFPG (heap texts)
};

// ---- Persons (kind 1) ----

enum {
    TALLY_COLS = 385,
    MAX_REQUESTS = 80,
    MAX_SITES = 50,       // WKAT ids, 0-ended
    MAX_PREF_LINES = 359, // WKSH ids, 0-ended
    MAX_CONTACTS = 20,
    MAX_PERSONAL_TEMPLATES = 100,
};

// A person's link to a section of another group's schedule (also kept by lines).
struct xwl_link_rec {
    char xwld[62];                  // XWLD: the schedule's name
    char xwls[62];                  // XWLS: the section, "-- Entire schedule --" for all
    char xwly;                      // XWLY
    int32_t xwln, xwli, xwej;       // XWLN, XWLI, XWEJ
    uint8_t xwlt, xwlb, xwts, xwlc; // XWLT, XWLB, XWTS, XWLC
};

// A person's comparison with the workload target.
struct target_result_rec {
    int32_t state;     // -1 under target, 0 on target, 1 over target
    int32_t target;    // the target over the period (shifts or hours)
    int32_t tolerance; // the allowed deviation
    int32_t diff;      // actual minus target, whole units (truncated)
    int32_t diff10;    // actual minus target, times 10
};

// The tally fields of a person: columns 1 to 385 (index 0 unused) whose
// meaning depends on the tally kind, the tally range and the fill share.
struct person_tally_rec {
    int32_t cols[TALLY_COLS + 1];
    int32_t range_first, range_end;  // the person's tally range
    int32_t fill_share;              // percent, 100 a full share
    int32_t fill_score, auto_score;  // the autoscheduler's scores
    int16_t ytd_target;              // by target: the target over the year-to-date window
    int16_t period_actual;           // by target: the Total over the view period
    int32_t points_total;            // the point total (column 15) when points are in use
    int32_t credit_days;             // days credited with vacation credit in the window
    uint8_t cycle_phase, cycle_len;  // a repeating cycle of the person's block-view columns
    uint8_t inactive;                // not employed in the window: no count at all
    int32_t period_target;           // by target: the year-to-date target from the monthly target, 0 none
    int32_t target_cache;            // 0 not cached, else the cached colour code (1 on target)
    target_result_rec target_result; // the cached comparison with the workload target
    uint8_t pair_mark;               // listed as a partner of the cursor's person
    int16_t pair_days;               // days worked together with the cursor's person
    uint8_t no_take_flag;            // a tally tweak's probe: could take none of the giver's shifts
};

// A person's requests: begin day, length, kind and note of up to 80.
struct request_block_rec {
    int8_t selected;             // the selected slot, -1 none
    int32_t begin[MAX_REQUESTS]; // SRDY/SREQ
    int32_t length[MAX_REQUESTS];
    uint8_t kind[MAX_REQUESTS];
    char *note[MAX_REQUESTS]; // heap texts
};

struct staff_rec : obj_rec {
    view_content_rec vc;              // VISR, VSET, AVSE, AVS2, AVS3
    uint8_t note_span;                // longest span of the person's notes
    xwl_link_rec xwl;                 // XWLD ... XWLC
    int32_t points[12];               // PTS: preferred weekdays, in the weights' layout
    uint8_t msga;                     // MSGA
    uint8_t trll;                     // TRLL
    int8_t spouse_flag;               // SPOU #2
    int16_t spouse;                   // SPOU #1
    int16_t alter_ego;                // AE
    int16_t block_svc[MAX_BLOCKS];    // block schedules: service of each block
    int16_t block_svc2[MAX_BLOCKS];   // the second half of a split block
    uint8_t block_split[MAX_BLOCKS];  // 0 whole, 1 from the days, else a split
    int16_t xc_block_svc[MAX_BLOCKS]; // the same for the cross-cover layer
    int16_t xc_block_svc2[MAX_BLOCKS];
    uint8_t xc_block_split[MAX_BLOCKS];
    day_array_rec *xc_days;       // XCOV: 10000 + group id, or a service id
    day_array_rec *clinic_am;     // HDAM
    day_array_rec *clinic_pm;     // HDPM
    day_array_rec *clinic_eve;    // HDEV
    day_array_rec *request_flags; // the days of newly downloaded requests (run time only, not saved)
    // CLTA, CLTP, CLTE: custom hours of the person's clinic half-days (AM,
    // PM, evening), a custom time code per day (0 the clinic's own hours).
    day_array_rec *clinic_times[3];
    person_tally_rec tally;
    int16_t clinic_cache_count;           // -1 not computed
    char *clinic_cache_text;              // heap text
    uint8_t lnoo;                         // LNOO
    uint8_t giveaway;                     // all the person's shifts are offered for giveaway (not saved)
    void *clinic_layer_cache;             // cleared by goto_page in the clinic layer
    day_array_rec *prior_rot;             // PRRR
    request_block_rec req;                // SRDY, SREQ
    uint8_t work_pref[7];                 // WPRF
    int32_t ptgt;                         // PTGT
    int32_t *ptgt_list;                   // further target values, 0-ended (local_alloc)
    int32_t ptgy;                         // PTGY
    int16_t sites[MAX_SITES + 1];         // WKAT
    int16_t lines[MAX_PREF_LINES + 1];    // WKSH
    int16_t tgtr, seqr;                   // TGTR, SEQR
    int32_t hire;                         // HIRE: first day worked, 0 no limit
    int32_t quit;                         // FIRE: last day worked, 0 no limit
    int32_t cido;                         // CIDO
    int32_t avail_day;                    // not saved: day of the cached line count
    int16_t avail_count;                  //   and its value
    int16_t away_days;                    //   away days counted
    int16_t away_limit;                   //   away limit, -1 none
    int16_t rql_count;                    //   pending-request count
    int8_t cfte;                          // CFTE: -1 none
    uint8_t pbca, cspu, nrem, aopd, hfrl; // PBCA, CSPU, NREM, AOPD, HFRL
    uint8_t clinic_flags[10];             // CLIN
    uint8_t clinic_interval;              // blocks from one clinic week to the next, 0 none
    uint8_t clinic_first_block;           //   the block before the first clinic week
    char pager[62];                       // PAGR
    char phone[62];                       // TELE
    char email[82];                       // EMAI
    char *note_text;                      // NOTE (heap text)
    char short_name[NAME_SIZE];           // the short name of narrow views
    uint8_t keep_whole_name;              // the whole name is the short name
    char *prior_rot_text[2];              // PYRO (heap texts)
    obj_rec *prior_link[2];               // the person in that year's schedule (borrowed)
    uint8_t prior_status[2];              // 0, 1 or 255
    char *contacts[MAX_CONTACTS];         // PCON (heap texts; the first null ends them)
    void *gme;                            // GMDE block (local_alloc)
    line_template_rec *templates;         // personal templates, MAX_PERSONAL_TEMPLATES (local_alloc), or null
    void *rule_cache;                     // rule-result cache (local_alloc)
    uint8_t rule_hit;                     // the person's answer to the rule run last over all staff
    uint8_t level_counted;                // daily staffing levels: the person was counted
    uint8_t not_scheduled;                // automatic fills leave the person out (the autoscheduler's byte)
    int16_t level_weight;                 //   the person's weight (a value, or hours in quarters)
    int16_t seq_line, seq_rule;           // sequence memo: line and rule the limits are for
    uint16_t seq_time;                    //   when (seconds, low 16 bits)
    uint8_t seq_fewest, seq_most;         //   the limits
    day_array_rec *day_marks;             // the day-mark array
    void *busy_cache;                     // the InfoBox busy bar's day cells and their key (local_alloc)
    uint8_t via_link;                     // not saved: person_on_service_day found the person via a link
};

// ---- Services, lines and clinics (kinds 2, 7, 9) ----

enum {
    SVC_CALL = 2,
    SVC_SHIFT = 3,
    SVC_OTHER = 4,
    SVC_SUBROW = 15,
    MAX_MEMBERS = 120,
    MAX_STANDBY = 50,
    MAX_POOL = 50,
    CONFLICT_END = 814, // ends a line's conflict list
    MAX_CONFLICTS = 120,
    MAX_PLNK = 50,
    MAX_GMSI = 8,
    MAX_OVERFLOW_DAYS = 99,
    MAX_WHRS = 4,
    TALLY_WORK_LEN = 331,
    TARGETS = 306,
    DAY_AFTER_LEN = 261,
    ADDON_RULES = 20,
};

enum { MAX_REQ_ENTRIES = 50 };

// The requirement rows of every block (or clinic half-day) 1 to 325: the
// types (0 ends; a block whose first is 0 has no row of its own) and the
// normal counts.
struct block_req_rows_rec {
    int8_t block_req_types[MAX_BLOCKS][MAX_REQ_ENTRIES + 1]; // SBLK
    int8_t block_req_norm[MAX_BLOCKS][MAX_REQ_ENTRIES + 1];
};

// The staffing requirement of a service, line or clinic: per staff type a
// normal, a minimum and a night count (-1 marks an or-member), and per
// block (or clinic half-day) a requirement row of its own. The block rows
// (33 KB) are kept apart and made when a block first gets a row: most
// records have none, and every record is cleared when made and copied for
// the change-tracking snapshot.
struct staff_req_rec {
    int8_t req_types[MAX_REQ_ENTRIES + 1]; // SREQ: staff type ids, 0 ends
    int8_t req_norm[MAX_REQ_ENTRIES + 1];  // row 0
    int8_t req_min[MAX_REQ_ENTRIES + 1];   // row 1
    int8_t req_night[MAX_REQ_ENTRIES + 1]; // row 2
    block_req_rows_rec *block_rows;        // owned (local_alloc), or null: no block has a row
};

// Block b's rows as they read: a row of zeros where the block has none.
const int8_t *block_req_types(const staff_req_rec &q, int b);
const int8_t *block_req_norm(const staff_req_rec &q, int b);
// The block rows to change, made all zeros where absent; null when the
// memory is not there.
block_req_rows_rec *edit_block_req_rows(staff_req_rec &q);
// Whether the block rows of two requirements differ (absent rows read as zeros).
int block_req_rows_differ(const staff_req_rec &a, const staff_req_rec &b);
// to's own copy of from's block rows, in place of those it had; 0 when
// the memory is not there (to then has none).
int copy_block_req_rows(const staff_req_rec &from, staff_req_rec &to);
void free_block_req_rows(staff_req_rec &q);

// A line's day-after settings and its links.
struct day_after_rec {
    int16_t daid[DAY_AFTER_LEN];     // DAID
    int16_t dadz[DAY_AFTER_LEN];     // DADZ
    int16_t daoi[DAY_AFTER_LEN];     // DAOI
    int16_t daon[DAY_AFTER_LEN];     // DAON
    uint8_t dawk;                    // DAWK
    int16_t addon_rule[ADDON_RULES]; // add-on rule entries
    int16_t addon_line[ADDON_RULES];
    uint8_t daor[ADDON_RULES]; // DAOR
    uint8_t addon_flags[ADDON_RULES];
};

// A line's current template (the ten named ones hang off `named_templates`).
struct line_template_rec {
    char name[NAME_SIZE];
    int32_t length, base_day;
    int16_t line; // a person's personal template: the line it is for
    uint8_t options[4];
    int16_t *tplt, *tptm, *tpsp, *tpst, *tp3i, *tp3t; // rows of `length` values (local_alloc)
};

struct service_rec : obj_rec {
    view_content_rec vc;      // VISR ... AVS3 (s, l, c)
    int32_t weights[12];      // PTS: hundredths; lines 0-6 and 11 are 100
    uint8_t avcl;             // AVCL: 1 for services
    uint8_t anya;             // ANYA
    int8_t nlines;            // LINS: member lines; negative: an away service's slots
    uint8_t cond, coty;       // COND, COTY
    uint8_t trad, hole, reqa; // TRAD, HOLE, REQA: 1 for lines
    uint8_t onwo;             // VONS #2 / ONWO: 1
    uint8_t wopd, wose;       // WOPD, WOSE
    int8_t wose2;
    char *wohd;                                       // WOHD (heap text)
    uint8_t cunm;                                     // CUNM
    int32_t old_id;                                   // the id before the last renumbering
    int16_t parent;                                   // CPAR: a line's service
    void *fill_work[2];                               // the autoscheduler's work arrays (not owned)
    int16_t sbru, cvru, owru, ccov, slru, paru, ciru; // rule slots
    int16_t level_value;                              // the level a daily staffing level row shows
    int16_t members[MAX_MEMBERS];                     // services: member line ids, entries 0 to nlines
    int16_t standby[MAX_STANDBY + 1];                 // STBY: staff types allowed, 0-ended
    int16_t pool[MAX_POOL + 1];                       // POOL, 0-ended
    int16_t plnk[MAX_PLNK + 1];                       // PLNK, 0-ended
    int16_t gmsi[MAX_GMSI + 1];                       // GMSI site ids, 0-ended
    uint8_t gmpe[MAX_GMSI];                           // GMPE, one per GMSI id
    int16_t shpa;                                     // SHPA
    int16_t site;                                     // HOSP
    int16_t lops;                                     // LOPS
    int16_t *custom_times;                            // LATE: per-day custom hours (far_alloc)
    int16_t *custom_offsets;                          // FMTO (far_alloc)
    int16_t *spid, *sptm, *twsi, *twtm;               // split-shift arrays (far_alloc)
    int16_t *finl;                                    // FINL (far_alloc)
    line_template_rec tpl;                            // the current template
    line_template_rec *named_templates;               // ten named templates (local_alloc), or null
    staff_req_rec req;                                // SBLK, SREQ
    int16_t *tally_work[3];                           // call schedules: into tally_store
    int16_t tally_store[3][TALLY_WORK_LEN];
    uint8_t weekdays;                          // SDOW: bit 0 Sunday, 127
    uint8_t sdoh;                              // SDOH: 1
    int16_t targets[TARGETS];                  // TARG
    int16_t pq[20][2];                         // PQ: service id and minimum days
    day_after_rec day_after;                   // DAID ... DAOR
    float cwt;                                 // CWT: 1.0
    int32_t call_type;                         // QC
    int32_t per_year;                          // 1
    int32_t start_day, end_day;                // BSO, ESO: 0 open
    int32_t shift_start, shift_end, shift_len; // SHTM #1-#3, quarter hours
    int32_t meal_break;                        // SHTM #4: minutes, -30 for lines
    uint8_t tmns;                              // TMNS #1
    int8_t tmns2;                              // TMNS #2 (first -1 for lines)
    int16_t conflicts[MAX_CONFLICTS + 1];      // ended by CONFLICT_END
    int16_t whrs[MAX_WHRS * 5];                // WHRS: groups of a key and four values, key 0 ends
    uint8_t lok, puba, nobl, nbhl, hbyd, vhrs, negt, inhc; // options; inhc 1 for lines
    char pcds_head[30];                                    // PCDS
    char pcds[16][30];
    uint8_t xcov, xccu, xcfr;          // XCOV, XCCU, XCFR
    char xcfa[30];                     // XCFA
    char *spgr;                        // SPGR (heap text)
    void *gmri;                        // GMRI block (local_alloc)
    char *fnot;                        // FNOT (heap text)
    uint8_t vons, wpon;                // VONS #1 (shown on the schedule), WPON
    int8_t week_offset;                // week-start shift of a line, -1 to 1
    uint8_t weekly;                    // the line has a weekly start day
    uint8_t btoe, wagc;                // BTOE, WAGC
    uint8_t csua[6];                   // CSUA
    char *cemo;                        // CEMO (heap text)
    xwl_link_rec xwl;                  // a line's link to another group's schedule
    uint8_t condense;                  // the rows are condensed
    day_array_rec **overflow_days;     // slot lines: up to 99 overflow day arrays (local_alloc table)
    day_array_rec *link_marks;         // slot lines: linked-schedule marks
    day_array_rec *saved_days;         // the saved copy of the day array (save_row_days)
    day_array_rec *day_marks;          // the day-mark array
    uint8_t legend;                    // bit 0 cross-cover legend, bit 1 footnote listed
    uint8_t glyph;                     // glyph code
    int16_t shown_custom_code;         // heading hours: the custom hours the row heading shows, 0 none
    int32_t uniform_jd, uniform_ndays; // cached view of default_hours_uniform
    uint8_t uniform_result;
    uint8_t hours_mismatch; // name and hours out of step: 255 flagged, 1 synced, 0 not checked
    uint8_t def_offset_start, def_offset_end; // default 5-minute offsets of start and end, 0-2
    uint8_t default_hours_flags;              // bit 0 automatic usual hours, bit 1 looked up by weekday
    int32_t name_check;                       // the name's check value when its hours were last parsed
    uint8_t name_hours_pos, name_hours_end;   // where the hours text lies in the name, 255 unset
    uint8_t line_kind;                        // a line made from a requirement: 3 day, 2 night
    int16_t duty_wkday_tenths; // duty hours on a weekday, tenths (compute_duty_hours; not saved)
    int16_t duty_wkend_tenths; //   and on a weekend day
    uint8_t duty_counts;       //   1 when the line counts as a call duty
    uint8_t color;             // its site's colour code (assign_site_colors)
    uint8_t whos_on_separator; // a separator bar precedes the line in the "Who's on" list
    int8_t bar_color;          //   the bar's colour code
    uint8_t alpha_groups[16]; // services: member of online alpha-paging group g (8 to 15 the modified groups)
    uint8_t notify_flags[5];  // services: calendar sync, untimed, busy, reminders, change notices
    uint8_t alt_publish;      // lines: follow the alternate publish date
    int8_t group_no;          // lines: same-name group listed as one item, 0 none
    uint8_t group_listed;     // lines: scratch while the Content box fills its list
};

// ---- Staff types (kind 4) ----

struct skill_rec : obj_rec {
    view_content_rec vc;
    uint8_t color; // colour code
    int8_t group;  // COLR: index in the group palette, -1 none
    uint8_t shown; // 1
    uint8_t spare;
    int8_t cfte;                    // CFTE: -1 none
    uint8_t rqyn, aopd, ngpg, hfrl; // RQYN, AOPD, NGPG, HFRL
    int32_t blocks;                 // BLKS
};

// ---- Hover regions (kind 5) ----

// A hotspot's hover text is kept whole (at most 256 characters: the 118
// that fit the head's text space and a continuation of 138); the head's
// name holds its first 99 characters for lookups.
enum { HOTSPOT_TEXT = 256 };

struct hotspot_rec : obj_rec {
    char text[HOTSPOT_TEXT + 1];      // the hover text
    int32_t command;                  // command code and hover kind
    int32_t left, top, right, bottom; // rectangle, sides inclusive
    int32_t key;
    win_rec *owner;   // owner window
    int32_t tip_kind; // how the tip shows (0 the text as it stands)
    int32_t key2;     // a second key some tip kinds read
};

// ---- Cross-cover groups (kind 6) ----

enum { MAX_XCOV_MEMBERS = 120 };

struct xcov_rec : obj_rec {
    int32_t count;                           // member count
    int16_t members[MAX_XCOV_MEMBERS];       // ROTS
    uint8_t member_colors[MAX_XCOV_MEMBERS]; // the members' cross-cover slots (assign_color_slots)
    uint8_t colors_done;                     // member_colors were computed
};

// ---- Patterns (kind 8) ----

enum { PATTERN_MAX_LEN = 63 };

struct pattern_rec : obj_rec {
    uint8_t slots[PATTERN_MAX_LEN]; // CPAT: slot code of each day
    int32_t begin;                  // BEGD: first day of the pattern
    uint8_t first;                  // FRST
    uint8_t length;                 // 1 to 63: 14 block, 7 call schedules
    int8_t workers;                 // WNUM: 1
    uint8_t repeat;                 // REPT: 1 block, 0 call schedules
    uint8_t bpcd;                   // BPCD
    int8_t htie;                    // HTIE: holiday rule 1 or 2; 0 or negative off
    uint8_t start_weekday;          // cached weekday of the begin day
    int16_t order[PATTERN_MAX_LEN]; // PAOR
    int16_t rule_count;             // rule ids of the slots
    int16_t rule_slots[PATTERN_MAX_LEN];
};

// ---- Sites (kind 10) ----

enum { SITE_SLOTS = 8, SITE_TIMES = 102 };

struct site_rec : obj_rec {
    int8_t group;               // COLR: -1 none
    uint8_t shown;              // 1
    int16_t times[SITE_TIMES];  // TTIM
    char *pw_view[SITE_SLOTS];  // PPWV (heap texts)
    char *pw_admin[SITE_SLOTS]; // PPWA (heap texts)
    char *cfpg[SITE_SLOTS];     // CFPG (heap texts)
    uint8_t lins;               // LINS
    uint8_t color;              // the colour code in use (assign_site_colors)
};

// ---- Rules (kind 11) ----

struct rule_rec : obj_rec {
    uint8_t publish;       // PRVR: 0 no, 1 yes, 2 only on the web service
    uint8_t share_flag;    // 0 unknown, 255 every share equal, 1 shares differ
    int32_t selected_cond; // RCST
    int32_t checksum;      // as last loaded or saved
    cond_node *last_cond;  // the condition last added or replaced (borrowed)
    int32_t share_gen;     // the change count share_flag was found at
};

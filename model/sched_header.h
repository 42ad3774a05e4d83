// The schedule-wide values of the open document that only the schedule
// file carries (Kavri options, online-view options, messaging options, the
// save counters), under the names of their tags where they have no other
// name, and the document-wide day notes. The model reads them; the file's
// header (schedfile/header.h) reads and writes them, and its
// `reset_header_values` gives them the values a fresh document starts with.
#pragma once

#include <cstdint>

#include "model/records.h"

// The four values of a duty-hour setting: block services {working weekdays,
// tenths per weekday, weekend days, tenths per weekend day}; call services
// {after call: 1 work, -2 day off; Mon-Fri tenths; 0; Sat-Sun tenths}.
enum { DUTY_VALUES = 4 };
// The built-in call defaults: work after call, 12.0 and 24.0 hours.
extern const int16_t duty_call_defaults[DUTY_VALUES];
// The document defaults as a new schedule has them: 5 days of 8.0 hours.
extern const int16_t duty_block_defaults[DUTY_VALUES];

enum {
    TARGET_TABLE = 306, // values of a target table (two halves)
    PAGE_SETS = 8,      // page sets with target tables of their own
};

struct sch_header_rec {
    int32_t kavri_modn;          // MODN #1: modification number given by the Kavri service
    int32_t save_count;          // MODN #2: the save counter
    int32_t save_day;            // MODN #3: day number of the last counted save
    int32_t look_ahead_days;     // LDPG #2 as last computed
    int32_t last_call_page_type; // LDPG #1 as read; written from the view flags' value
    uint8_t alst_option;         // ALST: the all-staff view option
    int32_t olfh[4];             // OLFH: pick up open shifts, "and", further weeks/months, months flag
    int32_t olsw[3];             // OLSW: trade shifts, block day-after violations, 2-way only
    // NSWC: "Send trade confirmations to staff only"
    int32_t nswc;
    // NSWM: "No trades in current month or for" flag, the number of days, "1-way only; allow 2-way trades for
    // shifts in near future"
    int32_t nswm[3];
    int32_t aokt; // AOKT: bit 0 trades, bit 1 pickups
    // TRXP: "Extra pay stays with person && goes to new shift in 2-way trades"; a trade option byte of the
    // request popup
    int32_t trxp[2];
    // NOPU: a byte of the web-command settings
    int32_t nopu;
    // NOLE: "Disable on-the-fly changes" at Kavri; "Viewers can edit notes" at Kavri
    int32_t nole[2];
    // DWFO: default online screen: 1 the full schedule instead of "Who's on"
    int32_t dwfo;
    uint8_t csop[20]; // CSOP: content-option bytes
    // ECJD: a day number of the notifications settings
    int32_t ecjd;
    // BCYR: a byte of the page set-up (block calendar year)
    int32_t bcyr;
    int32_t gmep; // GMEP: GME/FTE page choice (written when 0 or more)
    // INIS: init_step, the pending step of the schedule's initial setup
    int32_t init_step;
    int32_t mypg[3]; // MYPG: the person-view page option, the person, the slot
    // FONT: the schedule font's face name (heap text)
    char *font_face;
    // FSIZ: font_px, font height in pixels
    int32_t font_px;
    int32_t tmou;    // TMOU: login time-out, default 10
    int32_t cose[4]; // COSE: view_preset, content_mode, view_preset_kind, title option
    // PCCX: clinic box: the chosen clinic pattern code and a clinic-box option byte
    int32_t pccx[2];
    // VWPI: a view option byte (kept for old files)
    int32_t vwpi;
    // VWSR: a view option byte (kept for old files)
    int32_t vwsr;
    // SPDO: block headings: split dates are "Last day of 1st half of block" (1) or the first day of the
    // second half (0)
    int32_t spdo;
    // ONES: a row-selection option byte (1 after a new schedule)
    int32_t ones;
    // FTPT: avail_optin: 0 available unless requested off, 1 unavailable except requested days
    int32_t avail_optin;
    // DHIN: duty_hours_block: document duty-hour defaults for rotations (weekday count, weekday hours in
    // tenths, weekend count, weekend hours in tenths)
    int16_t duty_hours_block[4];
    // NTET: the hour choice of "Night tally includes shifts that begin before midnight and end at or after:"
    // (radio index, default 3)
    int32_t ntet;
    int32_t tsf; // TSF
    // DHRL: duty-hour rule values of block schedules (block schedules)
    int32_t dhrl[3];
    // NOPH: "No staff photos" at Kavri
    int32_t noph;
    // FMTI: fivemin_mode, 5-minute time increments
    int32_t fivemin_mode;
    // MSGP: the message-delivery choice (radio of the messaging page), "Send to pager / SMS && secure app for
    // people who have both", "No PHI in SMS copy"
    int32_t msgp[3];
    // BLKH: block headings option byte, "If in daily view when saved, show same detail" at Kavri, "Draw split
    // blocks in red" (block schedules)
    int32_t blkh[3];
    // FBKN: "Show switch dates even if they may not be accurate for everyone"
    int32_t fbkn;
    // BLAB: "List abbreviation with full name in block table"
    int32_t blab;
    // CLSH: the View menu item that shows clinic days
    int32_t clsh;
    // SVXC: the View menu item that shows cross-cover markers
    int32_t svxc;
    // ACTO: only active shifts in the online list of who is on
    int32_t acto;
    // ABBR: an abbreviation display option byte
    int32_t abbr_opt;
    // ABB2: the Options menu item that uses the second (alternate) abbreviation
    int32_t abb2;
    // FDIF: a template-box option byte
    int32_t fdif;
    // FSWI: a tracking option byte of templates
    int32_t fswi;
    int32_t wvst[2]; // WVST: tallies online, "but only their own"
    // WVFO: online font size (radio: small, normal, large)
    int32_t wvfo;
    // WVCL: "Include access to full clinic schedule"
    int32_t wvcl;
    // WVCN: "Display call && shift schs in calendar format only"
    int32_t wvcn;
    // WVRF: web option "Call && shift calendars" (block) or "Full calendar" (call)
    int32_t wvrf;
    // WVCF: "Clinic-staffing report calendar"
    int32_t wvcf;
    uint8_t wvp2_on; // WVP2: online viewing limited unless the second password is given
    char wvp2[100];  // WVP2: the second password
    uint8_t wvp2_own, wvp2_primary, wvp2_months; // WVP2 suffixes }{p }{n }{d
    // WUNP: the second password to view past the publish date
    char wunp[100];
    // WEDP: the alternate password for web admin
    char wedp[100];
    // WVRQ: "Who's on" page shows special requests
    int32_t wvrq;
    // WVAS: a web view option byte of the page popup
    int32_t wvas;
    // WVWC: "Who's in clinic upon login"
    int32_t wvwc;
    // WVTF: "Table if entire row is empty"
    int32_t wvtf;
    // WVNT: "No times - override Enterprise setting"
    int32_t wvnt;
    // WONC: "Only people NOT in clinic"
    int32_t wonc;
    // W2PW: "Require a 2nd password to log in" flag and the second password (#1)
    int32_t w2pw_on;
    // W2PW: "Require a 2nd password to log in" flag and the second password (#2)
    char w2pw[100];
    // WFPW: "Don't accept personal password past a person's quit date"
    int32_t wfpw;
    // UNVA: show unavailable days in the online list of who is away
    int32_t unva;
    // CODI: "Treat condensed shifts that don't overlap in time as different tasks"
    int32_t codi;
    // QDTM: the hour of "Switch to next day's list at" (default 6)
    int32_t qdtm;
    char qdmi[8]; // QDMI, as typed ("00")
    // DVPA: a text setting of the Preferences box (heap text)
    char *dvpa;
    // SEPW: "Separate weeks" (online calendar)
    int32_t sepw;
    uint8_t print_footnotes; // PFNT (written as 0 when off)
    // TZJD: a day number for the time-zone and active-share settings
    int32_t tzjd;
    // YTDJ: ytd_start_day
    int32_t ytd_start_day;
    // PCSO: a byte of the grid popup
    int32_t pcso;
    // EDTM: "Time clock - Let staff enter hours workd for their own shifts", "Email adjustments to sch admin"
    int32_t edtm[2];
    int32_t pgdr;         // PGDR (negative: written as it is)
    uint8_t pgdr_phones;  // PGDR: the directory includes telephone numbers
    int32_t wsrq[10];     // WSRQ numbers
    char wsrq_cutoff[40]; // WSRQ: the PTO cutoff time text
    // WOSR: "Show colleagues' requests"
    int32_t wosr;
    // WOSK: "Only those of same staff type"
    int32_t wosk;
    // WONT: "Include staff notes"
    int32_t wont;
    // WOAN: "Don't show names"
    int32_t woan;
    // WHOC: "Only svcs that count in call tallies"
    int32_t whoc;
    // WVMO: "Always display schedule by month"
    int32_t wvmo;
    // PUCS: publish page sets: bit 0 sets 1-8, bit 1 sets 9-16, bit 2 "List only page sets in row selector"
    int32_t pucs;
    // PNFN: "Print post-it note text below schedule"
    int32_t pnfn;
    // CLRZ: the allowed clinic slots (radio "AM && PM" or "AM, PM, && Evening"); a new schedule starts with 2
    int32_t clrz;
    int32_t tcc[3]; // TCC (block schedules)
    // WVXP: "Transpose call && shift schs as default"
    int32_t wvxp;
    // WVWF: "Who's on" page
    int32_t wvwf;
    // WVXC: "X-cover markers on block pages"
    int32_t wvxc;
    // WVGT: "Staff submits # of shifts/hrs desired"
    int32_t wvgt;
    // MARK: a mark number received with requests packets
    int32_t mark;
    int32_t lbak[4]; // LBAK: the timed-backup state
    int32_t colc;    // COLC (written when negative)
    // OLET: the last online-edit number fetched
    int32_t olet;
    // NNRQ: "Notify admin of new PTO requests in a daily email" and a number left-justified in 6 characters
    int32_t nnrq[2];
    // NORE: "Use 'noreply' return for email the server sends to staff"
    int32_t nore;
    uint8_t ptoe; // PTOE (written as 0 when off)
    // RQSH: "Select by shift on login (not by day)", "If someone requests not to work a specific shift, make
    // all shifts in that time slot unavailable", "Explicit PTO requests only"
    int32_t rqsh[3];
    // CTPN: a template name of the template box
    char ctpn[100];
    // WPIC: web address for staff pictures
    char wpic[100];
    // CONT: contact_email
    char contact_email[100];
    // EDOM: default e-mail domain for staff
    char edom[100];
    // PDOM: e-mail domain for alphanumeric pagers
    char pdom[100];
    uint8_t pgrp; // PGRP (written as 0 when off)
    // GPLI: "Limit who can send group pages"
    int32_t gpli;
    // FINB: "For pages delivered via email, add the From field to the message body"
    int32_t finb;
    // SAPG: "Secure paging screen"
    int32_t sapg;
    // HPGN: "Hide pager numbers"
    int32_t hpgn;
    // NEMO: "Don't show option to send low-priority msgs via email"
    int32_t nemo;
    // N10W: "Don't warn if a device ID has fewer than 10 digits"
    int32_t n10w;
    // PLOG: e-mail address that receives a copy of all text messages
    char plog[100];
    int32_t tgtr_each_frame; // TGTR #2: 1 "Apply to each N-day frame", 0 "Scale to schedule"
    int32_t epfl, epsu, epm2, eppw, apac, apwo, apng, wunf, rmvu, punx, tpju, tpr1, pdau, pubv, prio;
    // WBYD: a tally option byte of block schedules (block schedules)
    int32_t wbyd;
    // HURL: a web address text of the web commands (heap text)
    char *hurl;
    char vurl_text[100];           // VURL: the link text
    uint8_t vurl_flag, vurl_type;  // VURL: a flag of the link (writes 2), else its type byte
    char vurl_a[100], vurl_b[100]; // VURL: the two texts after it
    // DARK: "Dark background && white text" online
    int32_t dark;
    // DUTM: a request-popup option byte
    int32_t dutm;
    // DARV: a day-after rule run option byte
    int32_t darv;
    // LOKS: a Content-box lock option byte
    int32_t loks;
    int32_t pyrt; // PYRT: day of the last prior-year rotations fetch
    // BCLK: a shift-times box option byte
    int32_t bclk;
    int16_t topo[7]; // TOPO: services the away picker lists first (0-ended)
    // CLRN: clinic_half shown (1 PM, 2 evening)
    int32_t clinic_half;
    // CVTD: a day number of the year conversion
    int32_t cvtd;
    char gmto_text[41]; // GMTO as read from the last file
    int32_t mioe;       // MIOE #1: multi-site mode
    uint8_t low_use;    // MIOE #2: computed at save time
    // TELC: two setup options of the General setup box
    int32_t telc[2];
    // PRSH: two real settings of the print set-up
    double prsh[2];
    // CEMA: a notification e-mail text (heap text)
    char *cema;
    int16_t *gtar;            // GTAR: the global workload target table (TARGET_TABLE values), or null
    int32_t gtar_preset;      // the view preset whose targets gtar holds
    int16_t *gtse[PAGE_SETS]; // GTSE: the page sets' target tables, or null
    char spdc[6][15];         // SPDC: the special-day captions
    // Kept from downloaded files for the web client (never written back)
    char nofi[200]; // NOFI: the first of the load
    int32_t hafi;   // HAFI
    // Data part
    // UIDM: a unique-id counter kept by the Kavri service
    int32_t uidm;
    int32_t year_link_year[2];
    // YLNK: year and file name of the neighbouring academic year's schedule
    char year_link_file[2][200];
    // SURL: server_host, the custom web server address
    char server_host[100];
    // DEPT: dept_name, the department (group) name of the web account
    char dept_name[100];
    // SIID: web_sid, the service-side id of the schedule's account
    char web_sid[100];
    // CIDB: a web-account option byte of the schedule
    int32_t cidb;
    // SIPW: web_login, the Kavri login text of the schedule's account
    char web_login[100];
    // SHAD: outside scheduling-system link: a mode byte, the account text, a tab, "{" and a number
    // left-justified in 20 characters (#1)
    int32_t shad_mode;
    // SHAD: outside scheduling-system link: a mode byte, the account text, a tab, "{" and a number
    // left-justified in 20 characters (#2)
    char shad_text[100];
    int32_t shad_num; // SHAD: the number after "{"
    // SWMK: a web mark number kept for the service
    int32_t swmk;
    char xepl[548];    // XEPL: linked sections, "|name|name..."
    int32_t qdpw_flag; // QDPW #1: "Require personal ID to edit"
    char qdpw[102];    // QDPW #2: admin IDs ("!" scrambled form as held)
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

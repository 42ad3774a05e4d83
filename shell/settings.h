// The settings block: every option of the program, per user and per schedule,
// in one fixed record of 2896 bytes.
//
// The block is stored byte for byte in rs.inn and in schedule files, so its
// layout is a file format: every field sits at a fixed offset from the start
// (the number in its comment), integers are little-endian, a u8 flag is 0 off
// and 1 on unless its comment says more, and texts are zero-terminated within
// their width. The record is packed; the static_asserts below pin every offset.
//
// Every field carries the name of what it means. Two kinds of bytes have none:
// fields still named fNNNN are reserved bytes whose meaning is not known, kept at
// offset NNNN with their compiled-in default (some are not zero) for the code
// that will one day read them; bytes named rsv_NNNN are unused, zero by default.
// Both are written back as held and never interpreted. Tool boxes keep a saved
// top-left corner (`*_pos`), for some a saved size (`*_size`) and an open flag
// (`*_open`).
//
// Where two fields of older layouts claimed the same bytes, the narrower field
// wins and the wider one keeps only the bytes before it (2465,
// 2473); bytes inside a named text or array (the first byte of `last_path`,
// the second and third letters of `tz_letters`, the elements of `prompt_pos`,
// `help_win_rect`, `fill_range`, `fill_weights`, `fill_day_kinds` and
// `custom_tally_range`) are reached through that field.
//
// Index (each part begins at its banner below):
//   - The record, field by field in offset order
//   - The layout, pinned
//   - The block in use and its defaults
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SETTINGS_SIZE = 2896;     // the size of the block as written
constexpr int SETTINGS_MIN_SIZE = 2097; // the smallest stored block that is read

// ---- The record, field by field in offset order ----

// The InfoBox TALLY page's pay switches (settings.infobox_tally_pay): what
// the all-staff tallies count of days that lines mark as extra pay, remote
// or Vac / PTO credit.
enum {
    TALLY_PAY_REGULAR = 1,
    TALLY_PAY_EXTRA = 2,
    TALLY_PAY_ON_SITE = 4,
    TALLY_PAY_TELEHEALTH = 8,
    TALLY_PAY_VAC_CREDITS = 16,
};

#pragma pack(push, 1)
struct settings_rec {
    // 0: main window left, top, right, bottom on screen; all 0 = unset
    int32_t main_rect[4];
    uint8_t rsv_0016[16];
    uint8_t show_state; // 32: 0 normal, 2 maximised
    uint8_t f0033;      // 33: reserved, meaning unknown (read by views)
    uint8_t rsv_0034[6];
    float table_scale;    // 40: drawing scale factor of the table painter
    float clinic_scale;   // 44: clinic-column scale factor
    float clinic_scale2;  // 48: second clinic-column scale factor
    uint8_t infobox_open; // 52: InfoBox box open
    uint8_t rsv_0053[3];
    int32_t infobox_pos[2]; // 56: InfoBox box ("DET"): saved top-left x, y
    uint8_t rsv_0064[8];
    // 72: last screen position (left, top) of a prompt dialog, 0 centres it
    int32_t prompt_pos[2];
    int32_t f0080;           // 80: reserved, meaning unknown (read by file, web)
    int32_t f0084;           // 84: reserved, meaning unknown (read by file, web)
    uint8_t keystroke_saver; // 88: keystroke saver (command 40018)
    // 89: where the cursor moves after a cell entry: 0 stays, 1 right (40027), 2 down (40026)
    uint8_t move_after_entry;
    uint8_t move_to_empty; // 90: the cursor moves on to the next empty cell (40028)
    uint8_t hl_match;      // 91: highlight cells matching the cursor cell
    uint8_t color_by_type; // 92: colour-code staff by type or class (menu 40040)
    // 93: pattern fill of call and shift pages (40016 off block pages)
    uint8_t autofill_on;
    uint8_t f0094; // 94: reserved, meaning unknown (read by model, file, panels)
    uint8_t rsv_0095;
    int32_t xcover_pos[2];  // 96: cross cover box ("XCOVER"): saved top-left x, y
    int32_t xcover_size[2]; // 104: cross cover box: saved size
    uint8_t xcover_open;    // 112: cross cover box open
    // 113: cross-cover markers: 0 off, 1 on (40030), 2 second form (40033)
    uint8_t xcov_markers;
    uint8_t rsv_0114[2];
    int32_t clinic_pos[2]; // 116: weekly clinics box ("CLINIC"): saved top-left x, y
    uint8_t clinic_open;   // 124: weekly clinics box open
    // 125: clinic days shown in the cells (40022); the transposed view uses its own byte at
    uint8_t show_clinic_days;
    uint8_t rsv_0126[2];
    int32_t staff_req_pos[2];       // 128: staff requirements box ("STAFF_REQ"): saved top-left x, y
    int32_t staff_req_size[2];      // 136: staff requirements box: saved size
    uint8_t staff_req_open;         // 144: staff requirements box open
    uint8_t show_staffing_problems; // 145: staffing problems marked on the schedule (40024)
    uint8_t rsv_0146[2];
    int32_t dzoff_pos[2];  // 148: special requests box ("DZOFF"): saved top-left x, y
    int32_t dzoff_size[2]; // 156: special requests box: saved size
    uint8_t dzoff_open;    // 164: special requests box open
    uint8_t show_requests; // 165: special requests shown on the schedule (40072)
    uint8_t rsv_0166[2];
    int32_t f0168; // 168: reserved, meaning unknown (read by panels)
    int32_t f0172; // 172: reserved, meaning unknown (read by panels)
    uint8_t infobox_list_opts; // 176: the InfoBox list's option buttons, a bit each
    uint8_t infobox_name_mode; // 177: the InfoBox list's names (0 both, 1 name, 2 abbreviation)
    uint8_t infobox_tally_pay; // 178: the InfoBox TALLY page's pay boxes, a bit each (TALLY_PAY_...)
    uint8_t rsv_0179;
    int32_t spouse_pos[2]; // 180: spouse box ("SPOUSE"): saved top-left x, y
    int32_t stby_pos[2];   // 188: staffed with box ("STBY"): saved top-left x, y
    int32_t stby_size[2];  // 196: staffed with box: saved size
    uint8_t stby_open;     // 204: staffed with box open
    uint8_t rsv_0205[3];
    int32_t pool_pos[2];  // 208: staff pool box ("POOL"): saved top-left x, y
    int32_t pool_size[2]; // 216: staff pool box: saved size
    uint8_t pool_open;    // 224: staff pool box open
    uint8_t alt_abbrev;   // 225: the alternate abbreviation is used (40041)
    uint8_t f0226;        // 226: reserved, meaning unknown (read by views)
    uint8_t f0227;        // 227: reserved, meaning unknown (read by views)
    uint8_t rsv_0228[6];
    uint8_t f0234; // 234: reserved, meaning unknown (read by tally)
    uint8_t rsv_0235[19];
    uint8_t f0254; // 254: reserved, meaning unknown (read by tally)
    // 255: the PRINT box's choices kept between runs: the pen width on paper
    // (1 to 20; 0 reads as 1), portrait (1) or landscape (0), the paper (0
    // Letter, 1 Legal, 2 A3), whether the chosen printer is kept, the box's
    // last top-left corner and the kept printer's name
    uint8_t print_line_weight;
    uint8_t print_portrait;
    uint8_t paper_size;
    uint8_t remember_printer;
    uint8_t rsv_0259[5];
    int32_t print_box_pos[2]; // 264
    char printer_text[128];   // 272
    // 400: the Find box's options (check boxes 1083-1087): every block page,
    // the cross-cover layer, and on clinic pages every row, every half-day
    // layer, every day
    uint8_t find_all_pages;
    uint8_t find_xcover;
    uint8_t find_all_rows;
    uint8_t find_all_hours;
    uint8_t find_all_year;
    uint8_t note_new_private;   // 405: new notes are Private (1) or Publish (0)
    uint8_t note_default_color; // 406: colour index 0-4 of new notes
    uint8_t rsv_0407;
    // 408: the notifications box's choices: [0] iCal sync, [1] untimed
    // events, [2] busy times, [3] reminders, [4] change notices (each 0 None,
    // 1 All, 2 Selected shifts); [11] the notice lead in days (0 reads as
    // 28); [12] clinic pages notify providers of all changes; [13] SMS
    uint8_t notify_opts[14];
    uint8_t rsv_0422[102];
    // 524: the template box's options (`template_opts`); the four template options are copied into every
    // current template by set_template_options
    struct template_opts_rec {
        uint8_t anonymous;   // "Apply as anonymous pattern"
        uint8_t restart;     // "Restart every" N days, 0 none
        uint8_t wrap;        // "Wrap on original frame"
        uint8_t month_align; // "1st Mon. of month = 1st Mon in template, etc."
        uint8_t use_shown;   // 528: apply over the days on screen ("Cur per"), not the fill range
        uint8_t assign_all;  // 529: "Assign all shifts (people on Vac, away, ...)"
        uint8_t filled_only; // 530: flag switches only where the template has someone assigned
        uint8_t rsv;
    } template_opts;
    int32_t f0532;        // 532: reserved, meaning unknown (read by views)
    int32_t f0536;        // 536: reserved, meaning unknown (read by views)
    uint8_t f0540;        // 540: reserved, meaning unknown (read by views)
    uint8_t print_color;  // 541: print in colour (PRINT box "&Color"; 0 = "&B && W")
    uint8_t print_option; // 542: printing option copied at start into the printing state
    // 543: reserved, meaning unknown (read by model, file, rules, views, panels, tally)
    uint8_t f0543;
    uint8_t rsv_0544;
    char last_path[180];       // 545: the schedule file opened last
    uint8_t go_home_post_call; // 725: residents go home early post call (40056)
    uint8_t rsv_0726[2];
    int32_t font_pos[2]; // 728: font box ("FONT"): saved top-left x, y
    uint8_t font_open;   // 736: font box open
    uint8_t rsv_0737[3];
    int32_t call_brain_pos[2]; // 740: autoscheduler box ("CALL_BRAIN"): saved top-left x, y
    uint8_t call_brain_open;   // 748: autoscheduler box open
    uint8_t all_staff_view;    // 749: the all-staff view of a block schedule (40063)
    uint8_t cal_month_breaks;  // 750: calendar format "Separate months" (menu 40066)
    uint8_t f0751;             // 751: reserved, meaning unknown (read by panels)
    // 752: reserved, meaning unknown (read by model, rules, panels, web, tally, shell)
    uint8_t f0752;
    uint8_t f0753; // 753: reserved, meaning unknown (read by panels)
    uint8_t f0754; // 754: reserved, meaning unknown (read by model, panels)
    uint8_t infobox_clinic_flags; // 755: the InfoBox's clinic flags (same time, with call, no pools)
    uint8_t rsv_0756[4];
    uint8_t cal_labels_in_cells; // 760: calendar format "Row headings in each cell" (menu 40073)
    uint8_t rsv_0761[3];
    int32_t cont_pos[2];  // 764: schedule content box ("CONT"): saved top-left x, y
    int32_t cont_size[2]; // 772: schedule content box: saved size
    uint8_t cont_open;    // 780: schedule content box open
    // 781: View > Toolbar (40070); adds room for the toolbar strip to the heading
    uint8_t show_toolbar;
    // 782: View > Page title onscreen (40071); adds two lines to the heading
    uint8_t show_page_title;
    uint8_t show_call_days; // 783: call days shown (40069)
    uint8_t cal_grid_lines; // 784: grid lines within calendar cells
    // 785: table format darkens the horizontal border when the class changes (40074)
    uint8_t darken_class_border;
    uint8_t rsv_0786[2];
    int32_t pairs_pos[2];  // 788: pairings box ("PAIRS"): saved top-left x, y
    int32_t pairs_size[2]; // 796: pairings box: saved size
    uint8_t pairs_open;    // 804: pairings box open
    // 805: reserved, meaning unknown (read by file, panels, shell, views)
    uint8_t f0805;
    uint8_t rsv_0806;
    uint8_t hl_pooled; // 807: Options > Highlight pooled services (40079)
    uint8_t f0808;     // 808: reserved, meaning unknown (read by model, panels)
    uint8_t f0809;     // 809: reserved, meaning unknown (read by rules)
    uint8_t rsv_0810[2];
    int32_t holiday_pos[2];  // 812: holidays box ("DZOFF"): saved top-left x, y
    int32_t holiday_size[2]; // 820: holidays box: saved size
    uint8_t holiday_open;    // 828: holidays box open
    // 829: the by-service staffing report view is on (40082, 40115, 40095)
    uint8_t staffing_report;
    uint8_t xcov_markers_t; // 830: cross-cover markers in the transposed view (40030)
    uint8_t rsv_0831;
    // 832: day-of-week staffing box ("STAFF_DOW"): saved top-left x, y
    int32_t staff_dow_pos[2];
    uint8_t staff_dow_open;   // 840: day-of-week staffing box open
    uint8_t split_blocks_red; // 841: table format draws split blocks in red (40083)
    // 842: table format shows clinic days to the right of the block table (40084)
    uint8_t clinic_days_right;
    uint8_t rsv_0843;
    int32_t cpat_pos[2]; // 844: call and shift patterns box ("CPAT"): saved top-left x, y
    uint8_t cpat_open;   // 852: call and shift patterns box open
    // 853: block table lists the abbreviation with the full name (40086)
    uint8_t abbrev_with_name;
    uint8_t asterisk_duals;     // 854: asterisk duals (40087)
    uint8_t infobox_flag_switches; // 855: the InfoBox's "Flag switches"
    uint8_t cal_weekday_header; // 856: calendar format "Show day of week at top" (menu 40088)
    uint8_t rsv_0857[3];
    int32_t target_pos[2];  // 860: workload targets box ("TARGET"): saved top-left x, y
    int32_t target_size[2]; // 868: workload targets box: saved size
    uint8_t target_open;    // 876: workload targets box open
    uint8_t rsv_0877[3];
    // 880: view and tally period box ("TSPAN", "TSPAN2", "TSPANC"): saved top-left x, y
    int32_t tspan_pos[2];
    uint8_t tspan_open; // 888: view and tally period box open
    // 889: table format shows shift times next to shift names (40092)
    uint8_t shift_times_shown;
    uint8_t rsv_0890[6];
    uint8_t f0896; // 896: reserved, meaning unknown (read by file, panels)
    uint8_t rsv_0897[3];
    int32_t halfd_pos[2];        // 900: clinic scheduling box ("HALFD"): saved top-left x, y
    int32_t halfd_size[2];       // 908: clinic scheduling box: saved size
    uint8_t halfd_open;          // 916: clinic scheduling box open
    uint8_t group_staff_by_type; // 917: call scheduling: group staff by type
    uint8_t prefs_start_page;    // 918: PREFS page number to open on
    uint8_t rsv_0919;
    int32_t prefs_pos[2];  // 920: Preferences box ("PREFS"): saved top-left x, y; both 0 centres it
    int32_t add_cl_pos[2]; // 928: add or modify clinics box ("ADD_CL"): saved top-left x, y
    uint8_t add_cl_open;   // 936: add or modify clinics box open
    // 937: the add or modify clinics box's choices, kept between runs: the
    // range (0 from a start week, 1 all year, 2 days on a rotation), the week
    // count index (0-8), the rotation list's choice, who (0 the person, 1 the
    // staff type, 2 all staff), clear the range first, every other week or
    // month, and the period (0 weeks, 1 months); more follow at 961, 989, 1034
    uint8_t add_cl_range;
    uint8_t add_cl_weeks;
    uint8_t add_cl_rotation;
    uint8_t add_cl_target;
    uint8_t add_cl_clear_first;
    uint8_t add_cl_every_other;
    uint8_t add_cl_period;
    int32_t edlpp_pos[2];  // 944: general setup box ("EDLPP"): saved top-left x, y
    int32_t edlpp_size[2]; // 952: general setup box: saved size
    uint8_t edlpp_open;    // 960: general setup box open
    uint8_t add_cl_start_second; // 961: add or modify clinics: start on the second week or month
    uint8_t add_cl_pre_call;     // 962: add or modify clinics: on days before a call
    uint8_t add_cl_on_call;      // 963: add or modify clinics: on call days
    // 964: x, y, width and height of the browser help window as last reported over DDE (0 none)
    int32_t help_win_rect[4];
    // 980: user skill level in the settings: 2 beginner, 1 novice, 0 expert
    uint8_t skill_level;
    uint8_t f0981;               // 981: reserved, meaning unknown (read by shell)
    uint8_t f0982;               // 982: reserved, meaning unknown (read by shell)
    // 983: "Cancel clinics when" post call, a byte per slot: AM, PM, evening
    // and a fourth (PCCL)
    uint8_t cancel_post_call[4];
    uint8_t rsv_0987;
    uint8_t f0988; // 988: reserved, meaning unknown (read by panels)
    uint8_t add_cl_post_call;   // 989: add or modify clinics: on days after a call
    uint8_t add_cl_same_as_day; // 990: add or modify clinics: offer "- Same as AM/PM -"
    uint8_t add_cl_lock;        // 991: add or modify clinics: lock the clinics written
    int32_t pq_pos[2];       // 992: prerequisites box ("PQ"): saved top-left x, y
    int32_t pq_size[2];      // 1000: prerequisites box: saved size
    uint8_t pq_open;         // 1008: prerequisites box open
    uint8_t prereq_check_on; // 1009: prerequisite checking is shown on the schedule
    // 1010: clinic days right of the table include the clinic name (CCNM)
    uint8_t clinic_days_names;
    // 1011: highlighter: 0 exact matches only, 1 any cell that has a person on
    uint8_t hl_any_person;
    uint8_t tally_skip_xcov; // 1012: cross coverage left out of the tallies
    uint8_t tally_span_mode; // 1013: tally span: 0 view period, 1 full year, 2 custom range
    uint8_t monday_first;    // 1014: weeks of the calendar format begin on Monday
    // 1015: arrows instead of text where a full block spills into a split block
    uint8_t split_block_arrows;
    // 1016: P_TLY radio 951 "Tally each assignment separately" (0 = "Tally all assignments as one call"); tag
    // MCAT first value
    uint8_t tally_each_separately;
    uint8_t f1017;             // 1017: reserved, meaning unknown (read by views, shell)
    uint8_t f1018;             // 1018: reserved, meaning unknown (read by file, rules, views)
    uint8_t use_abbreviations; // 1019: abbreviations used in the cells (40106)
    uint8_t split_sw_dz;       // 1020: the view option of menu item 40107
    uint8_t flag_off_service;  // 1021: off-service assignments are flagged (40108)
    // 1022: clinic pages in calendar format show Monday to Friday only
    uint8_t clinic_no_weekends;
    uint8_t spouse_open;     // 1023: spouse box open
    int32_t f1024;           // 1024: reserved, meaning unknown (read by panels)
    int32_t f1028;           // 1028: reserved, meaning unknown (read by panels)
    uint8_t spouse_problems; // 1032: spouse problems are shown (40110)
    // 1033: shade rows on paper: 0 none, 1..3 band colour 59, 39 or 38
    uint8_t print_row_shade;
    uint8_t add_cl_keep_continuity; // 1034: add or modify clinics: keep continuity clinics
    uint8_t add_cl_call_gap2;       // 1035: add or modify clinics: "pre" and "post" look two days away
    int32_t pool_link_pos[2];  // 1036: pattern links box ("POOL"): saved top-left x, y
    int32_t pool_link_size[2]; // 1044: pattern links box: saved size
    uint8_t pool_link_open;    // 1052: pattern links box open
    uint8_t print_footnotes;   // 1053: print rotation and clinic footnotes (block schedules)
    uint8_t drag_swaps;        // 1054: drag and drop swaps assignments
    // 1055: P_TLY 930 "Put Friday shifts in wkend total if they end after:"; tag FRIT first value
    uint8_t fri_to_weekend;
    // 1056: "Cancel clinics when" on call, a byte per slot: AM, PM, evening
    // and a fourth (CDCL)
    uint8_t cancel_on_call[4];
    uint8_t cancel_on_request; // 1060: cancel clinics on a special request
    // 1061: lock files are written beside open schedules; cleared by the ofa option
    uint8_t file_locking;
    uint8_t f1062;                   // 1062: reserved, meaning unknown (read by file)
    uint8_t f1063;                   // 1063: reserved, meaning unknown (read by file)
    uint8_t clinics_closed_holidays; // 1064: clinics are closed during holidays
    uint8_t web_view_tallies;        // 1065: web: staff may view call and shift tallies
    uint8_t web_font;                // 1066: web font as a signed byte: -2 small, -1 normal, 0 large
    uint8_t web_full_clinics;        // 1067: web: access to the full clinic schedule (block schedules)
    uint8_t web_calendar_only;       // 1068: web: call and shift schedules in calendar format only
    uint8_t cancel_tallied_svcs;     // 1069: cancel clinics for services that count in tallies
    // 1070: contact e-mail address (99 characters), required before publishing
    char contact_email[100];
    uint8_t f1170; // 1170: reserved, meaning unknown (read by panels, views)
    uint8_t f1171; // 1171: reserved, meaning unknown (read by model, file, panels, views)
    uint8_t rsv_1172;
    // 1173: the service login text (login word, then a blank and the password part when remembered); sent as
    // "Lo="; cut at start-up unless `remember_pwd`
    char web_login[24];
    // 1197: cancelled clinics are tracked
    uint8_t track_cancelled_clinics;
    uint8_t web_transpose;        // 1198: web: transposed call and shift schedules (dates down the left)
    char staff_email_domain[100]; // 1199: default e-mail domain for staff
    // 1299: reserved, meaning unknown (read by model, panels, shell)
    uint8_t f1299;
    int32_t aego_pos[2];            // 1300: alter ego box ("AEGO"): saved top-left x, y
    uint8_t aego_open;              // 1308: alter ego box open
    uint8_t web_hide_empty_whos_on; // 1309: web: no unstaffed slots in the Who's on list (WVWF)
    uint8_t rsv_1310[2];
    int32_t f1312; // 1312: reserved, meaning unknown (read by rules)
    int32_t f1316; // 1316: reserved, meaning unknown (read by rules)
    uint8_t f1320; // 1320: reserved, meaning unknown (read by rules)
    uint8_t f1321; // 1321: reserved, meaning unknown (read by rules)
    uint8_t f1322; // 1322: reserved, meaning unknown (read by panels)
    uint8_t f1323; // 1323: reserved, meaning unknown (read by panels)
    // 1324: web: no unstaffed slots in call and shift calendars (WVRF)
    uint8_t web_hide_empty_calendar;
    uint8_t show_block_assign; // 1325: clinic page shows block assignments
    // 1326: web: no unstaffed slots in block pages' cross-cover markers (WVXC)
    uint8_t web_hide_empty_xcov;
    // 1327: block headings show 0 the first day of the second half, 1 the last day of the first (SPDO)
    uint8_t split_day_label;
    // 1328: clinic slots: 2 morning and afternoon, 3 with evening
    uint8_t clinic_slots;
    uint8_t print_no_time_stamp; // 1329: no time stamp in the printout's upper left
    uint8_t f1330;               // 1330: reserved, meaning unknown (read by model, file, panels, views)
    // 1331: availability mode of call schedules: 0 "Available unless specific days are requested off", 1
    // "Unavailable except for the days THEY request to work"
    uint8_t avail_optin;
    // 1332: block headings: 1 block numbers and no dates, 0 switch dates (FBKN)
    uint8_t block_numbers_no_dates;
    uint8_t rsv_1333[3];
    int32_t wkat_pos[2];  // 1336: works at box ("WKAT"): saved top-left x, y
    int32_t wkat_size[2]; // 1344: works at box: saved size
    uint8_t wkat_open;    // 1352: works at box open
    uint8_t rsv_1353[3];
    int32_t tt_pos[2];  // 1356: travel time box ("TT"): saved top-left x, y
    int32_t tt_size[2]; // 1364: travel time box: saved size
    uint8_t tt_open;    // 1372: travel time box open
    // 1373: reserved, meaning unknown (read by model, file, rules, panels, shell, views)
    uint8_t f1373;
    // 1374: the away picker's selected entry index in its sorted combo (0 simple yes/no, 1 select by shift, 2
    // and above a service or view only)
    uint8_t picker_mode;
    uint8_t f1375;                 // 1375: reserved, meaning unknown (read by model, rules, views)
    uint8_t request_entry_off;     // 1376: clicks in the person view do not set requests
    uint8_t request_color;         // 1377: the colour kind (0-4) given to a new request
    uint8_t assign_remove_request; // 1378: the Assign box removes the request it assigned
    uint8_t rsv_1379;
    int32_t picker_site; // 1380: the away picker's site (0 all sites)
    uint8_t rsv_1384[92];
    uint8_t pager_hash_ids_only; // 1476: paging: only ids preceded by '#' (EPFL)
    // 1477: web: staff submit the number of shifts or hours desired (WVGT)
    uint8_t web_staff_desired_counts;
    uint8_t rsv_1478[2];
    int32_t late_pos[2]; // 1480: custom shift times box ("LATE"): saved top-left x, y
    uint8_t late_open;   // 1488: custom shift times box open
    // 1489: all-staff view lists the staff type instead of the abbreviation
    uint8_t all_staff_list_type;
    uint8_t f1490;                // 1490: reserved, meaning unknown (read by panels)
    uint8_t autofill_to_year_end; // 1491: autofill to the end of the year, not of the block
    // 1492: listing all staff shows only people who normally staff the row
    uint8_t list_usual_staff_only;
    uint8_t rsv_1493[3];
    // 1496: first and last day number to fill (autoscheduler and template)
    int32_t fill_range[2];
    uint8_t fill_weights[5]; // 1504: importance sliders 1 to 100 of the autoscheduler
    uint8_t rsv_1509[20];
    uint8_t pre_post_call_clinics; // 1529: pre- and post-call clinics two days before or after call
    uint8_t fill_day_kinds[3];     // 1530: fill holidays, weekends, weekdays
    uint8_t rsv_1533[9];
    // 1542: web: no unstaffed slots in the clinic-staffing calendar (WVCF)
    uint8_t web_hide_empty_clinic_cal;
    // 1543: web: online special requests disabled (WSRQ)
    uint8_t web_requests_off;
    // 1544: "Scale FTE by # of days each person is available to the call pool"; header CBFI value 3
    uint8_t scale_fte_by_avail;
    // 1545: web: Who's on lists only services that count in call tallies (WHOC)
    uint8_t web_whos_on_tallied_only;
    uint8_t f1546; // 1546: reserved, meaning unknown (read by panels)
    uint8_t rsv_1547;
    int32_t template_pos[2];        // 1548: template box ("TEMPLATE"): saved top-left x, y
    uint8_t template_open;          // 1556: template box open
    uint8_t f1557;                  // 1557: reserved, meaning unknown (read by tally)
    uint8_t f1558;                  // 1558: reserved, meaning unknown (read by file, tally, views)
    uint8_t f1559;                  // 1559: reserved, meaning unknown (read by tally, views)
    uint8_t web_colleague_requests; // 1560: web: staff see colleagues' requests (WOSR)
    uint8_t rsv_1561[3];
    // 1564: duty hours box ("WHR_TLY", "WHR_CALL", "WHR_BLK"): saved top-left x, y
    int32_t whr_pos[2];
    uint8_t whr_open; // 1572: duty hours box open
    uint8_t f1573;    // 1573: reserved, meaning unknown (read by panels)
    uint8_t f1574;    // 1574: reserved, meaning unknown (read by panels)
    uint8_t f1575;    // 1575: reserved, meaning unknown (read by panels)
    uint8_t f1576;    // 1576: reserved, meaning unknown (read by rules, views)
    uint8_t f1577;    // 1577: reserved, meaning unknown (read by rules, shell, views)
    // 1578: reserved, meaning unknown (read by file, panels, tally, views)
    uint8_t f1578;
    uint8_t rsv_1579;
    // 1580: flag the toolbar's hot spot 27 toggles; its effect is not known
    uint8_t hot_spot_27_flag;
    uint8_t rsv_1581;
    uint8_t web_show_requests;   // 1582: web: special requests shown (WVRQ)
    uint8_t targets_by_page_set; // 1583: "Make targets relative to Content Box page sets"
    int32_t pnote_pos[2];        // 1584: post a note box ("PNOTE"): saved top-left x, y
    int32_t pnote_size[2];       // 1592: post a note box: saved size
    uint8_t pnote_open;          // 1600: post a note box open
    uint8_t f1601;               // 1601: reserved, meaning unknown (read by panels, tally)
    uint8_t rsv_1602;
    uint8_t tally_clinic_full_year; // 1603: tally the full year of clinic assignments
    uint8_t f1604;                  // 1604: reserved, meaning unknown (read by model, tally)
    // 1605: service-side id of the schedule account ("SIID" line), sent as "Sid"
    char web_sid[44];
    uint8_t f1649; // 1649: reserved, meaning unknown (read by file)
    uint8_t f1650; // 1650: reserved, meaning unknown (read by file)
    uint8_t f1651; // 1651: reserved, meaning unknown (read by file)
    uint8_t rsv_1652;
    uint8_t f1653; // 1653: reserved, meaning unknown (read by panels, tally)
    // 1654: conflicting shifts are flagged: 0 off, 1 on, 2 second form in block schedules (40133)
    uint8_t flag_conflicts;
    char dept_name[101]; // 1655: the group (department) name of the web account ("DEPT")
    int32_t ctly_pos[2]; // 1756: custom hour tally box ("CTLY"): saved top-left x, y
    uint8_t ctly_open;   // 1764: custom hour tally box open
    // 1765: web: pager directory below the call schedule
    uint8_t web_pager_directory;
    uint8_t web_by_month;      // 1766: web: schedule always shown by month (WVMO)
    uint8_t publish_sets_1_8;  // 1767: publish page sets 1 to 8
    uint8_t publish_sets_9_16; // 1768: publish page sets 9 to 16
    uint8_t rsv_1769[3];
    int32_t dar_pos[2];  // 1772: day-after rules box ("DAR"): saved top-left x, y
    int32_t dar_size[2]; // 1780: day-after rules box: saved size
    uint8_t dar_open;    // 1788: day-after rules box open
    uint8_t f1789;       // 1789: reserved, meaning unknown (read by rules, tally)
    // 1790: what the tally columns count: 0 by day, 1 by service, 2 by target (header tag "TABY"; set by the
    // InfoBox "TALLY" radios)
    uint8_t tally_kind;
    // 1791: proxy as a host and a port separated by a blank (":", TAB and "," also separate; 120 characters
    // are copied in from Tarvex.cfg); used when longer than 4 characters
    char proxy_text[129];
    uint8_t f1920; // 1920: reserved, meaning unknown (read by rules, views)
    uint8_t rsv_1921;
    // 1922: targets are given per a number of days (preferences P_TLY2 "Target workloads are for"); written
    // with TGTR
    uint8_t target_days_on;
    uint8_t rsv_1923;
    // 1924: number of days a workload target refers to (0..365); header TGTR first value
    int32_t target_days;
    uint8_t f1928; // 1928: reserved, meaning unknown (read by rules)
    // 1929: add 1/5 (or 1/7) of the weekly hour target for Vac, CME, ... days (and holidays) to hour tallies;
    // header TVAC (7 = one seventh)
    uint8_t tally_vac_credit;
    uint8_t flag_new_requests; // 1930: mark new requests on the schedule
    uint8_t f1931;             // 1931: reserved, meaning unknown (read by web)
    uint8_t f1932;             // 1932: reserved, meaning unknown (read by panels)
    uint8_t points_open;       // 1933: points box open
    uint8_t rsv_1934[2];
    int32_t points_pos[2];       // 1936: points box ("POINTS"): saved top-left x, y
    uint8_t alloc_basis;         // 1944: alloc_basis_code (P_CBR radios); header CBFI value 4
    uint8_t pager_id_in_subject; // 1945: paging: pager id in the subject line (EPSU)
    uint8_t rsv_1946;
    uint8_t pager_mailto; // 1947: paging: mailto link instead of the web page (EPM2)
    // 1948: balance totals for 0 the entire year, 1 just the days being filled; header CBFI value 5
    uint8_t balance_fill_days_only;
    uint8_t rsv_1949[3];
    int32_t custom_tally_range[2]; // 1952: first and last day number of the custom tally range
    // 1960: remember-password option: 0 off, 1 on, 2 switched on but not yet confirmed by a publish
    uint8_t remember_pwd;
    char sms_copy_address[100]; // 1961: address that receives a copy of every text message
    uint8_t f2061;              // 2061: reserved, meaning unknown (read by model, file, tally)
    uint8_t f2062;              // 2062: reserved, meaning unknown (read by model, file, tally)
    uint8_t pager_password;     // 2063: paging: a password is required to send pages (EPPW)
    uint8_t xwl_open;           // 2064: staffing links box open
    uint8_t rsv_2065[3];
    int32_t xwl_pos[2];      // 2068: staffing links box ("XWL"): saved top-left x, y
    uint8_t print_note_text; // 2076: print note text below the schedule (PNFN)
    // 2077: web: published schedules show only unfilled slots in request calendars (WUNF)
    uint8_t web_unfilled_only;
    uint8_t rsv_2078[2];
    int32_t contact_pos[2];  // 2080: contacts box ("CONTACT"): saved top-left x, y
    int32_t contact_size[2]; // 2088: contacts box: saved size
    uint8_t contact_open;    // 2096: contacts box open
    uint8_t cal_last_names;  // 2097: calendar format shows last names only (CLNO)
    // 2098: web: no assignments shown for people away (RMVU)
    uint8_t web_hide_away_assignments;
    // 2099: web: the server's mail to staff has a no-reply return address (NORE)
    uint8_t web_noreply;
    int32_t logic_pos[2];  // 2100: Rule Writer box ("LOGIC"): saved top-left x, y
    int32_t logic_size[2]; // 2108: Rule Writer box: saved size
    uint8_t logic_open;    // 2116: Rule Writer box open
    uint8_t rsv_2117[3];
    // 2120: web: morning hour at which Who's on switches to the next day (OCTM)
    int32_t next_day_hour;
    uint8_t f2124;                // 2124: reserved, meaning unknown (read by views)
    uint8_t web_sets_in_selector; // 2125: web: only page sets listed in the row selector
    uint8_t f2126;                // 2126: reserved, meaning unknown (read by rules)
    // 2127: the Rule Writer's current rule type; picks which rule slot of a line or person the Rule Writer
    // edits
    uint8_t logic_rule_type;
    // 2128: group paging enabled
    uint8_t group_paging;
    // 2129: reserved, meaning unknown (read by model, file, shell, views)
    uint8_t f2129;
    // 2130: reserved, meaning unknown (read by model, file, rules, views, panels, tally)
    uint8_t f2130;
    uint8_t f2131; // 2131: reserved, meaning unknown (read by tally)
    // 2132: the second viewing password below is set
    uint8_t view_all_pwd_set;
    char view_all_pwd[23]; // 2133: web: second password to view beyond the Who's on shifts (WVP2)
    int32_t pyro_pos[2];   // 2156: prior-year rotations box ("PYRO"): saved top-left x, y
    int32_t pyro_size[2];  // 2164: prior-year rotations box: saved size
    uint8_t pyro_open;     // 2172: prior-year rotations box open
    uint8_t f2173;         // 2173: reserved, meaning unknown (read by panels)
    // 2174: P_TLY2 933 "Holidays" (vacation credit for holidays, FTE >= 50)
    uint8_t vac_credit_holidays;
    uint8_t f2175; // 2175: reserved, meaning unknown (read by model, file, tally)
    // 2176: web: screen on login, 0 default, 1 Who's on, 2 full schedule (DWFO)
    uint8_t web_login_screen;
    uint8_t web_away_unavail;    // 2177: web: unavailable days in the Who's away list (UNVA)
    uint8_t f2178;               // 2178: reserved, meaning unknown (read by panels, views)
    uint8_t web_colleague_notes; // 2179: web: colleagues' requests include staff notes (WONT)
    // 2180: available-staff list shades people already on a shift that day
    uint8_t avail_shade_busy;
    uint8_t tally_coverage_hours; // 2181: shift schedules tally hours of coverage per day
    uint8_t f2182;                // 2182: reserved, meaning unknown (read by web)
    uint8_t group_paging_limited; // 2183: only chosen staff send group pages (GPLI)
    uint8_t f2184;                // 2184: reserved, meaning unknown (read by model, file)
    // 2185: paging: e-mailed pages carry the From field in the body (FINB)
    uint8_t pager_from_in_body;
    uint8_t f2186; // 2186: reserved, meaning unknown (read by model, file, tally)
    // 2187: "Simple sequential assignments (Disables all other auto features)"; header CBFI value 6
    uint8_t simple_sequential;
    uint8_t secure_paging;      // 2188: secure paging screen (SAPG)
    uint8_t f2189;              // 2189: reserved, meaning unknown (read by model, file, shell)
    uint8_t web_whos_in_clinic; // 2190: web: Who's in clinic upon login (WVWC)
    uint8_t rsv_2191;
    int32_t splitsh_pos[2]; // 2192: split shift box ("SPLITSH"): saved top-left x, y
    uint8_t splitsh_open;   // 2200: split shift box open
    uint8_t f2201;          // 2201: reserved, meaning unknown (read by panels)
    // 2202: web: no times on the Who's on Call page (WVNT)
    uint8_t web_whos_on_no_times;
    uint8_t f2203; // 2203: reserved, meaning unknown (read by file, web, shell)
    uint8_t f2204; // 2204: reserved, meaning unknown (read by file)
    // 2205: show the open-file dialog at start instead of opening the last file
    uint8_t open_dlg_at_start;
    uint8_t no_over_target; // 2206: "Don't go over workload targets"; header CBFI value 7
    // 2207: condensed shifts that do not overlap in time are different tasks (CODI)
    uint8_t condensed_apart;
    int32_t infobox_list_a[2];   // 2208: two InfoBox list values, sign-extended at exit
    uint8_t print_private_notes; // 2216: print private notes
    // 2217: set by fill_row when the PT/moonlighting importance is at its maximum (100): shares are scaled by
    // how many rows each person can work
    uint8_t pool_scaling;
    uint8_t web_hide_empty_table; // 2218: web: no table row when the entire row is empty (WVTF)
    uint8_t web_own_tallies_only; // 2219: web: staff view only their own tallies
    uint8_t web_dark;             // 2220: web: dark background and light text (DARK)
    // 2221: P_TLY 934 "Exclude holidays from other totals"; tag HOTO first value
    uint8_t holidays_excluded;
    // 2222: "All parts of Friday splits go to &weekend subtotal"; tag FSWE first value
    uint8_t fri_split_weekend;
    // 2223: web-client mode (the master schedule lives at Kavri and is checked out for editing): 0 off, 1 on,
    // 7 while it is being switched on
    uint8_t web_client_mode;
    // 2224: P_TLY 935 "Tally split shifts as full assignments" (no tenths)
    uint8_t splits_full;
    // 2225: paste custom shift times when copying and pasting assignments
    uint8_t paste_custom_times;
    uint8_t web_hide_pagers; // 2226: web: pager numbers hidden (HPGN)
    uint8_t rsv_2227;
    uint8_t show_continuity;          // 2228: clinic page shows continuity clinics
    uint8_t f2229;                    // 2229: reserved, meaning unknown (read by model, file, tally)
    char pager_email_domain[200];     // 2230: e-mail domain for alphanumeric pagers
    uint8_t web_request_by_shift;     // 2430: web: requests select by shift on login, not by day
    uint8_t web_colleague_same_type;  // 2431: web: colleagues' requests only of the same staff type
    uint8_t trade_confirm_staff_only; // 2432: trade confirmations go to staff only
    uint8_t pager_no_email_low;       // 2433: paging: no option to send low-priority messages by e-mail
    // 2434: with matching cells, also the matched person's available days
    uint8_t hl_avail;
    uint8_t legacy_tz[2]; // 2435: time-zone letters of older blocks
    uint8_t f2437;        // 2437: reserved, meaning unknown (read by rules, shell)
    uint8_t f2438;        // 2438: reserved, meaning unknown (read by rules, panels)
    uint8_t f2439;        // 2439: reserved, meaning unknown (read by file, panels)
    // 2440: names show as 0 name and abbreviation, 1 full name only, 2 abbreviation only
    uint8_t name_display;
    // 2441: the second tally shows the custom range from the statistics page (1) or the full year (0)
    uint8_t second_tally_custom;
    uint8_t half_days; // 2442: report half days worked (AM/PM) in the tallies
    uint8_t f2443;     // 2443: reserved, meaning unknown (read by model, file, shell)
    // 2444: web: staff see only their own schedules with a personal password
    uint8_t web_own_sch_personal_pwd;
    uint8_t rsv_2445[3];
    int32_t cso1_pos[2]; // 2448: calendar subscriptions box ("CSO1"): saved top-left x, y
    uint8_t cso1_open;   // 2456: calendar subscriptions box open
    uint8_t f2457;       // 2457: reserved, meaning unknown (read by model, file, panels)
    uint8_t f2458;       // 2458: reserved, meaning unknown (read by panels)
    uint8_t f2459;       // 2459: reserved, meaning unknown (read by panels)
    uint8_t f2460;       // 2460: reserved, meaning unknown (read by model, panels, shell)
    uint8_t f2461;       // 2461: reserved, meaning unknown (read by model, panels)
    uint8_t rsv_2462[3];
    // 2465: reserved, meaning unknown (read by model); narrowed to the bytes before the next field
    uint8_t f2465;
    uint8_t f2466; // 2466: reserved, meaning unknown (read by panels)
    uint8_t f2467; // 2467: reserved, meaning unknown (read by panels)
    uint8_t f2468; // 2468: reserved, meaning unknown (read by panels)
    uint8_t f2469; // 2469: reserved, meaning unknown (read by model, panels)
    uint8_t f2470; // 2470: reserved, meaning unknown (read by model, panels)
    uint8_t rsv_2471[2];
    // 2473: reserved, meaning unknown (read by model); narrowed to the bytes before the next field
    uint8_t f2473[3];
    uint8_t f2476; // 2476: reserved, meaning unknown (read by file)
    int16_t f2477; // 2477: reserved, meaning unknown (read by model)
    uint8_t f2479; // 2479: reserved, meaning unknown (read by model)
    // 2480: time code of the Friday rule (edit 910); tag FRIT second value
    uint8_t fri_end_time;
    uint8_t web_not_in_clinic; // 2481: web: only people not in clinic (WONC)
    uint8_t hl_holes;          // 2482: highlight unstaffed cells
    uint8_t hl_day;            // 2483: highlight the cursor's day column
    uint8_t hl_row;            // 2484: highlight the cursor row
    uint8_t f2485;             // 2485: reserved, meaning unknown (read by panels, tally)
    uint8_t rsv_2486[2];
    int32_t infobox_list_b[2]; // 2488: two more InfoBox list values
    // 2496: "Balance with tallies from original assignments" (also InfoBox TALLY "Original assignments");
    // header CBFI value 9
    uint8_t balance_original;
    uint8_t rsv_2497;
    // 2498: paging: no warning for a device id of fewer than 10 digits
    uint8_t pager_no_digit_warning;
    // 2499: command 40120's view lists everyone as a table (1) or one person at a time as a calendar (0)
    uint8_t view_as_table;
    uint8_t f2500; // 2500: reserved, meaning unknown (read by web)
    // 2501: P_TLY 931 "Put Sunday shifts in wkday total if they start on or after:"; tag SUNT first value
    uint8_t sun_to_weekday;
    // 2502: time code of the Sunday rule (edit 911); tag SUNT second value
    uint8_t sun_start_time;
    uint8_t show_all_blue; // 2503: show all blue text
    // 2504: P_TLY2 937 "Count overnight shifts toward next day"; tag NT2N
    uint8_t nights_next_day;
    char past_publish_pwd[20];  // 2505: web: second password to view past the publish date
    uint8_t web_separate_weeks; // 2525: web: calendar weeks separated (SEPW)
    uint8_t rsv_2526[2];
    int32_t f2528;      // 2528: reserved, meaning unknown (read by model, file, panels)
    uint8_t drop_moves; // 2532: dropping on an empty cell cuts and pastes instead of copying
    uint8_t rsv_2533[3];
    int32_t f2536; // 2536: reserved, meaning unknown (read by panels)
    int32_t f2540; // 2540: reserved, meaning unknown (read by panels)
    // 2544: reserved, meaning unknown (read by panels); a pair handed on as one unit
    int32_t f2544[2];
    // 2552: night tally: hour at or after which a night shift ends, 23 or 0 to 5 (NTET)
    uint8_t night_end_hour;
    uint8_t pager_active_only; // 2553: paging: only active shifts (APAC)
    uint8_t web_daily_detail;  // 2554: web: the daily view's detail when saved in it
    // 2555: paging: pager numbers of shifts not under way are not greyed (APNG)
    uint8_t pager_no_gray;
    uint8_t second_pwd_login; // 2556: web: a second password is required to log in
    char second_pwd[20];      // 2557: web: that second login password
    // 2577: tally-column popup "&Include off-schedule hours (Vac, CME, ...)"
    uint8_t include_off_hours;
    uint8_t rsv_2578[2];
    int32_t lops_pos[2];  // 2580: paging list box ("LOPS"): saved top-left x, y
    int32_t lops_size[2]; // 2588: paging list box: saved size
    uint8_t lops_open;    // 2596: paging list box open
    // 2597: show the number of weeks to the next and previous weekend on
    uint8_t weekend_distance;
    uint8_t f2598;             // 2598: reserved, meaning unknown (read by rules, tally)
    uint8_t web_whos_on_times; // 2599: web: shift times in the Who's on list
    uint8_t f2600;             // 2600: reserved, meaning unknown (read by shell, views)
    // 2601: POINTS options: bit 0 pay-code variant (POINTS_QWM_ZADODA), bit 1 pay codes by day of week, bit 2
    // extra pay codes set shown
    uint8_t points_flags;
    uint8_t web_time_clock; // 2602: web: staff enter the hours worked on their own shifts (EDTM)
    uint8_t f2603;          // 2603: reserved, meaning unknown (read by rules)
    // 2604: web: limited views show only the primary contact number
    uint8_t web_primary_contact_only;
    uint8_t web_block_requests; // 2605: web: requests are blocked within a span
    uint8_t rsv_2606[2];
    // 2608: web: number of weeks or months within which requests are blocked
    int32_t block_requests_within;
    uint8_t block_requests_unit;        // 2612: web: unit of that number, 1 weeks, 2 months
    uint8_t match_abbr_only;            // 2613: typed text is matched against abbreviations only
    uint8_t f2614;                      // 2614: reserved, meaning unknown (read by panels)
    uint8_t web_hide_cancelled_clinics; // 2615: web: cancelled clinics hidden
    // 2616: web: no trades in the current month or within a number of days (NSWM)
    uint8_t no_trades_near;
    uint8_t f2617; // 2617: reserved, meaning unknown (read by model, panels)
    // 2618: in block schedules the cached row list appends the shift rows after the call rows (file tag TCC,
    // second value)
    uint8_t block_shift_rows;
    // 2619: web: no personal password accepted past a person's quit date (WFPW)
    uint8_t web_quit_pwd_off;
    // 2620: time clock adjustments are e-mailed to the schedule administrator
    uint8_t email_adjustments;
    uint8_t vac_credit_seventh; // 2621: P_TLY2 934 "Add 1/7 instead of 1/5" (TVAC written as 7)
    uint8_t weekend_fri_sat;    // 2622: P_TLY 937 "Weekend = Fri && Sat"; tag FSWE second value
    uint8_t f2623;              // 2623: reserved, meaning unknown (read by model, panels)
    uint8_t f2624;              // 2624: reserved, meaning unknown (read by panels)
    uint8_t rsv_2625[10];
    // 2635: a request not to work a shift makes every shift of that time slot unavailable
    uint8_t req_off_whole_slot;
    uint8_t f2636;                 // 2636: reserved, meaning unknown (read by model, file, panels)
    uint8_t load_requests_on_open; // 2637: fetch new requests when a schedule opens
    uint8_t f2638;                 // 2638: reserved, meaning unknown (read by model, file, panels)
    // 2639: P_TLY2 938 "Weighted day-of-week && by svc tallies"; tag WDOW
    uint8_t weighted_tallies;
    uint8_t f2640; // 2640: reserved, meaning unknown (read by tally)
    uint8_t rsv_2641[3];
    int32_t f2644; // 2644: reserved, meaning unknown (read by tally)
    int32_t f2648; // 2648: reserved, meaning unknown (read by tally)
    // 2652: reserved, meaning unknown (read by tally); a pair handed on as one unit
    int32_t f2652[2];
    // 2660: assign "Anyone who can cover" (1) instead of the "Standard team" (0)
    uint8_t fill_anyone;
    // 2661: shift schedules fill empty shifts only; a slot is cleared to replace a person
    uint8_t fill_empty_only;
    uint8_t rsv_2662[2];
    int32_t spdy_pos[2];    // 2664: special days box ("SPDY"): saved top-left x, y
    uint8_t spdy_open;      // 2672: special days box open
    uint8_t approve_trades; // 2673: web: the administrator approves trades
    // 2674: debug flags: value 1 shows the Terminal window, value 2 forces the debug log open and runs the
    // support retrieval at start; set in the Preferences box
    uint8_t dbg_force;
    uint8_t rsv_2675[20];
    uint8_t hl_extra; // 2695: highlight extra-pay days
    // 2696: reserved, meaning unknown (read by model, views, panels, tally)
    uint8_t f2696;
    // 2697: reserved, meaning unknown (read by model, views, panels, tally)
    uint8_t f2697;
    uint8_t rsv_2698;
    uint8_t coset_pwd_open;   // 2699: page password box open
    int32_t coset_pwd_pos[2]; // 2700: page password box ("COSET_PWD"): saved top-left x, y
    // 2708: change tracking (record snapshots after loading; uploads send only the changes)
    uint8_t track_chgs;
    // 2709: lock of the remember-password option: positive locks it, -1 lifts it
    uint8_t remember_pwd_lock;
    uint8_t f2710;           // 2710: reserved, meaning unknown (read by model, shell)
    uint8_t autofill_block;  // 2711: AutoFill on block pages (40016)
    uint8_t approve_pickups; // 2712: web: the administrator approves open-shift pickups
    uint8_t f2713;           // 2713: reserved, meaning unknown (read by model, file, tally)
    uint8_t skip_misc_pt;    // 2714: "Don't schedule Misc-PT staff"; header CBFI value 8
    uint8_t trade_extra_pay; // 2715: web: extra pay stays with the person in two-way trades (TRXP)
    uint8_t f2716;           // 2716: reserved, meaning unknown (read by file, tally)
    uint8_t rsv_2717[3];
    int32_t no_trade_days;             // 2720: web: days ahead within which shifts may not be traded
    uint8_t block_requests_from_month; // 2724: web: requests are blocked for months starting here
    uint8_t near_trades_one_way;       // 2725: web: near-future trades one way only
    uint8_t web_colleague_no_names;    // 2726: web: colleagues' requests without names (WOAN)
    // 2727: web: limited views show the current and next months only
    uint8_t limited_view_two_months;
    uint8_t web_whos_on_active_only; // 2728: web: only active shifts in the Who's on list (ACTO)
    // 2729: "Fill sibling rows" (then "with rule ..." applies); header CBFI value 10
    uint8_t fill_siblings;
    char web_admin_alt_pwd[20]; // 2730: web: alternate password for web administration
    // 2750: reserved, meaning unknown (read by model, views, panels, tally)
    uint8_t f2750;
    // 2751: reserved, meaning unknown (read by model, views, panels, tally)
    uint8_t f2751;
    uint8_t hl_remote; // 2752: highlight remote / telehealth days
    // 2753: assignments are exported to a ShiftAdmin account (SHAD)
    uint8_t shiftadmin_on;
    char shiftadmin_account[30]; // 2754: the ShiftAdmin account
    int32_t f2784;               // 2784: reserved, meaning unknown (read by model, file)
    int32_t f2788;               // 2788: reserved, meaning unknown (read by web)
    int32_t f2792;               // 2792: reserved, meaning unknown (read by web)
    int32_t f2796[2]; // 2796: reserved, meaning unknown (read by web); a pair handed on as one unit
    // 2804: P_TLY 938 "Exclude nights from other totals"; tag HOTO second value
    uint8_t nights_excluded;
    char tz_letters[26]; // 2805: time-zone letters (up to 5 characters; file tag "TZL")
    // 2831: workload targets: 0 scaled to the schedule, 1 applied to each N-day frame
    uint8_t targets_each_frame;
    uint8_t idle_close; // 2832: autosave and close when idle
    uint8_t rsv_2833[3];
    int32_t idle_minutes;      // 2836: idle minutes before the autosave and close
    uint8_t pto_weekdays_only; // 2840: P_VAC 930 "Don't count weekend && holiday PTO"; tag VTMF
    // 2841: reserved, meaning unknown (read by model, views, panels, tally)
    uint8_t f2841;
    uint8_t web_away_as_off; // 2842: web: all away time shown as Off (PRIO)
    uint8_t rsv_2843;
    int32_t ppto_pos[2];              // 2844: pending requests box ("PPTO"): saved top-left x, y
    int32_t ppto_size[2];             // 2852: pending requests box: saved size
    uint8_t ppto_open;                // 2860: pending requests box open
    uint8_t f2861;                    // 2861: reserved, meaning unknown (read by panels, tally)
    uint8_t holidays_each_separately; // 2862: P_TLY 939 "for Holidays, too"; tag MCAT second value
    uint8_t pto_requests_only;        // 2863: web: explicit PTO requests only
    uint8_t block_requests_beyond;    // 2864: web: requests are blocked beyond a number of months
    uint8_t rsv_2865[3];
    int32_t block_beyond_months; // 2868: web: months ahead beyond which requests are blocked
    uint8_t staff_return_pto;    // 2872: web: staff may return assigned PTO days
    uint8_t rsv_2873[3];
    int32_t return_pto_days_ahead; // 2876: web: days ahead at which PTO may be returned
    char return_pto_cutoff[14];    // 2880: web: the day's cutoff time for returning PTO ("8a", "5p")
    uint8_t use_https;            // 2894: HTTPS for publishing; copied into the transport's curl mode
    uint8_t notify_pto_decisions; // 2895: web: staff are told when PTO is granted or denied
};
#pragma pack(pop)

// ---- The layout, pinned ----

static_assert(sizeof(settings_rec) == SETTINGS_SIZE);
static_assert(offsetof(settings_rec, main_rect) == 0);
static_assert(offsetof(settings_rec, show_state) == 32);
static_assert(offsetof(settings_rec, f0033) == 33);
static_assert(offsetof(settings_rec, table_scale) == 40);
static_assert(offsetof(settings_rec, clinic_scale) == 44);
static_assert(offsetof(settings_rec, clinic_scale2) == 48);
static_assert(offsetof(settings_rec, infobox_open) == 52);
static_assert(offsetof(settings_rec, infobox_pos) == 56);
static_assert(offsetof(settings_rec, prompt_pos) == 72);
static_assert(offsetof(settings_rec, f0080) == 80);
static_assert(offsetof(settings_rec, f0084) == 84);
static_assert(offsetof(settings_rec, keystroke_saver) == 88);
static_assert(offsetof(settings_rec, move_after_entry) == 89);
static_assert(offsetof(settings_rec, move_to_empty) == 90);
static_assert(offsetof(settings_rec, hl_match) == 91);
static_assert(offsetof(settings_rec, color_by_type) == 92);
static_assert(offsetof(settings_rec, autofill_on) == 93);
static_assert(offsetof(settings_rec, f0094) == 94);
static_assert(offsetof(settings_rec, xcover_pos) == 96);
static_assert(offsetof(settings_rec, xcover_size) == 104);
static_assert(offsetof(settings_rec, xcover_open) == 112);
static_assert(offsetof(settings_rec, xcov_markers) == 113);
static_assert(offsetof(settings_rec, clinic_pos) == 116);
static_assert(offsetof(settings_rec, clinic_open) == 124);
static_assert(offsetof(settings_rec, show_clinic_days) == 125);
static_assert(offsetof(settings_rec, staff_req_pos) == 128);
static_assert(offsetof(settings_rec, staff_req_size) == 136);
static_assert(offsetof(settings_rec, staff_req_open) == 144);
static_assert(offsetof(settings_rec, show_staffing_problems) == 145);
static_assert(offsetof(settings_rec, dzoff_pos) == 148);
static_assert(offsetof(settings_rec, dzoff_size) == 156);
static_assert(offsetof(settings_rec, dzoff_open) == 164);
static_assert(offsetof(settings_rec, show_requests) == 165);
static_assert(offsetof(settings_rec, f0168) == 168);
static_assert(offsetof(settings_rec, f0172) == 172);
static_assert(offsetof(settings_rec, infobox_list_opts) == 176);
static_assert(offsetof(settings_rec, infobox_name_mode) == 177);
static_assert(offsetof(settings_rec, infobox_tally_pay) == 178);
static_assert(offsetof(settings_rec, spouse_pos) == 180);
static_assert(offsetof(settings_rec, stby_pos) == 188);
static_assert(offsetof(settings_rec, stby_size) == 196);
static_assert(offsetof(settings_rec, stby_open) == 204);
static_assert(offsetof(settings_rec, pool_pos) == 208);
static_assert(offsetof(settings_rec, pool_size) == 216);
static_assert(offsetof(settings_rec, pool_open) == 224);
static_assert(offsetof(settings_rec, alt_abbrev) == 225);
static_assert(offsetof(settings_rec, f0226) == 226);
static_assert(offsetof(settings_rec, f0227) == 227);
static_assert(offsetof(settings_rec, f0234) == 234);
static_assert(offsetof(settings_rec, f0254) == 254);
static_assert(offsetof(settings_rec, print_line_weight) == 255);
static_assert(offsetof(settings_rec, print_portrait) == 256);
static_assert(offsetof(settings_rec, paper_size) == 257);
static_assert(offsetof(settings_rec, remember_printer) == 258);
static_assert(offsetof(settings_rec, print_box_pos) == 264);
static_assert(offsetof(settings_rec, printer_text) == 272);
static_assert(offsetof(settings_rec, find_all_pages) == 400);
static_assert(offsetof(settings_rec, find_xcover) == 401);
static_assert(offsetof(settings_rec, find_all_rows) == 402);
static_assert(offsetof(settings_rec, find_all_hours) == 403);
static_assert(offsetof(settings_rec, find_all_year) == 404);
static_assert(offsetof(settings_rec, note_new_private) == 405);
static_assert(offsetof(settings_rec, note_default_color) == 406);
static_assert(offsetof(settings_rec, notify_opts) == 408);
static_assert(offsetof(settings_rec, template_opts) == 524);
static_assert(offsetof(settings_rec, f0532) == 532);
static_assert(offsetof(settings_rec, f0536) == 536);
static_assert(offsetof(settings_rec, f0540) == 540);
static_assert(offsetof(settings_rec, print_color) == 541);
static_assert(offsetof(settings_rec, print_option) == 542);
static_assert(offsetof(settings_rec, f0543) == 543);
static_assert(offsetof(settings_rec, last_path) == 545);
static_assert(offsetof(settings_rec, go_home_post_call) == 725);
static_assert(offsetof(settings_rec, font_pos) == 728);
static_assert(offsetof(settings_rec, font_open) == 736);
static_assert(offsetof(settings_rec, call_brain_pos) == 740);
static_assert(offsetof(settings_rec, call_brain_open) == 748);
static_assert(offsetof(settings_rec, all_staff_view) == 749);
static_assert(offsetof(settings_rec, cal_month_breaks) == 750);
static_assert(offsetof(settings_rec, f0751) == 751);
static_assert(offsetof(settings_rec, f0752) == 752);
static_assert(offsetof(settings_rec, f0753) == 753);
static_assert(offsetof(settings_rec, f0754) == 754);
static_assert(offsetof(settings_rec, infobox_clinic_flags) == 755);
static_assert(offsetof(settings_rec, cal_labels_in_cells) == 760);
static_assert(offsetof(settings_rec, cont_pos) == 764);
static_assert(offsetof(settings_rec, cont_size) == 772);
static_assert(offsetof(settings_rec, cont_open) == 780);
static_assert(offsetof(settings_rec, show_toolbar) == 781);
static_assert(offsetof(settings_rec, show_page_title) == 782);
static_assert(offsetof(settings_rec, show_call_days) == 783);
static_assert(offsetof(settings_rec, cal_grid_lines) == 784);
static_assert(offsetof(settings_rec, darken_class_border) == 785);
static_assert(offsetof(settings_rec, pairs_pos) == 788);
static_assert(offsetof(settings_rec, pairs_size) == 796);
static_assert(offsetof(settings_rec, pairs_open) == 804);
static_assert(offsetof(settings_rec, f0805) == 805);
static_assert(offsetof(settings_rec, hl_pooled) == 807);
static_assert(offsetof(settings_rec, f0808) == 808);
static_assert(offsetof(settings_rec, f0809) == 809);
static_assert(offsetof(settings_rec, holiday_pos) == 812);
static_assert(offsetof(settings_rec, holiday_size) == 820);
static_assert(offsetof(settings_rec, holiday_open) == 828);
static_assert(offsetof(settings_rec, staffing_report) == 829);
static_assert(offsetof(settings_rec, xcov_markers_t) == 830);
static_assert(offsetof(settings_rec, staff_dow_pos) == 832);
static_assert(offsetof(settings_rec, staff_dow_open) == 840);
static_assert(offsetof(settings_rec, split_blocks_red) == 841);
static_assert(offsetof(settings_rec, clinic_days_right) == 842);
static_assert(offsetof(settings_rec, cpat_pos) == 844);
static_assert(offsetof(settings_rec, cpat_open) == 852);
static_assert(offsetof(settings_rec, abbrev_with_name) == 853);
static_assert(offsetof(settings_rec, asterisk_duals) == 854);
static_assert(offsetof(settings_rec, infobox_flag_switches) == 855);
static_assert(offsetof(settings_rec, cal_weekday_header) == 856);
static_assert(offsetof(settings_rec, target_pos) == 860);
static_assert(offsetof(settings_rec, target_size) == 868);
static_assert(offsetof(settings_rec, target_open) == 876);
static_assert(offsetof(settings_rec, tspan_pos) == 880);
static_assert(offsetof(settings_rec, tspan_open) == 888);
static_assert(offsetof(settings_rec, shift_times_shown) == 889);
static_assert(offsetof(settings_rec, f0896) == 896);
static_assert(offsetof(settings_rec, halfd_pos) == 900);
static_assert(offsetof(settings_rec, halfd_size) == 908);
static_assert(offsetof(settings_rec, halfd_open) == 916);
static_assert(offsetof(settings_rec, group_staff_by_type) == 917);
static_assert(offsetof(settings_rec, prefs_start_page) == 918);
static_assert(offsetof(settings_rec, prefs_pos) == 920);
static_assert(offsetof(settings_rec, add_cl_pos) == 928);
static_assert(offsetof(settings_rec, add_cl_open) == 936);
static_assert(offsetof(settings_rec, add_cl_range) == 937);
static_assert(offsetof(settings_rec, add_cl_weeks) == 938);
static_assert(offsetof(settings_rec, add_cl_rotation) == 939);
static_assert(offsetof(settings_rec, add_cl_target) == 940);
static_assert(offsetof(settings_rec, add_cl_clear_first) == 941);
static_assert(offsetof(settings_rec, add_cl_every_other) == 942);
static_assert(offsetof(settings_rec, add_cl_period) == 943);
static_assert(offsetof(settings_rec, edlpp_pos) == 944);
static_assert(offsetof(settings_rec, edlpp_size) == 952);
static_assert(offsetof(settings_rec, edlpp_open) == 960);
static_assert(offsetof(settings_rec, add_cl_start_second) == 961);
static_assert(offsetof(settings_rec, add_cl_pre_call) == 962);
static_assert(offsetof(settings_rec, add_cl_on_call) == 963);
static_assert(offsetof(settings_rec, help_win_rect) == 964);
static_assert(offsetof(settings_rec, skill_level) == 980);
static_assert(offsetof(settings_rec, f0981) == 981);
static_assert(offsetof(settings_rec, f0982) == 982);
static_assert(offsetof(settings_rec, cancel_post_call) == 983);
static_assert(offsetof(settings_rec, f0988) == 988);
static_assert(offsetof(settings_rec, add_cl_post_call) == 989);
static_assert(offsetof(settings_rec, add_cl_same_as_day) == 990);
static_assert(offsetof(settings_rec, add_cl_lock) == 991);
static_assert(offsetof(settings_rec, pq_pos) == 992);
static_assert(offsetof(settings_rec, pq_size) == 1000);
static_assert(offsetof(settings_rec, pq_open) == 1008);
static_assert(offsetof(settings_rec, prereq_check_on) == 1009);
static_assert(offsetof(settings_rec, clinic_days_names) == 1010);
static_assert(offsetof(settings_rec, hl_any_person) == 1011);
static_assert(offsetof(settings_rec, tally_skip_xcov) == 1012);
static_assert(offsetof(settings_rec, tally_span_mode) == 1013);
static_assert(offsetof(settings_rec, monday_first) == 1014);
static_assert(offsetof(settings_rec, split_block_arrows) == 1015);
static_assert(offsetof(settings_rec, tally_each_separately) == 1016);
static_assert(offsetof(settings_rec, f1017) == 1017);
static_assert(offsetof(settings_rec, f1018) == 1018);
static_assert(offsetof(settings_rec, use_abbreviations) == 1019);
static_assert(offsetof(settings_rec, split_sw_dz) == 1020);
static_assert(offsetof(settings_rec, flag_off_service) == 1021);
static_assert(offsetof(settings_rec, clinic_no_weekends) == 1022);
static_assert(offsetof(settings_rec, spouse_open) == 1023);
static_assert(offsetof(settings_rec, f1024) == 1024);
static_assert(offsetof(settings_rec, f1028) == 1028);
static_assert(offsetof(settings_rec, spouse_problems) == 1032);
static_assert(offsetof(settings_rec, print_row_shade) == 1033);
static_assert(offsetof(settings_rec, add_cl_keep_continuity) == 1034);
static_assert(offsetof(settings_rec, add_cl_call_gap2) == 1035);
static_assert(offsetof(settings_rec, pool_link_pos) == 1036);
static_assert(offsetof(settings_rec, pool_link_size) == 1044);
static_assert(offsetof(settings_rec, pool_link_open) == 1052);
static_assert(offsetof(settings_rec, print_footnotes) == 1053);
static_assert(offsetof(settings_rec, drag_swaps) == 1054);
static_assert(offsetof(settings_rec, fri_to_weekend) == 1055);
static_assert(offsetof(settings_rec, cancel_on_call) == 1056);
static_assert(offsetof(settings_rec, cancel_on_request) == 1060);
static_assert(offsetof(settings_rec, file_locking) == 1061);
static_assert(offsetof(settings_rec, f1062) == 1062);
static_assert(offsetof(settings_rec, f1063) == 1063);
static_assert(offsetof(settings_rec, clinics_closed_holidays) == 1064);
static_assert(offsetof(settings_rec, web_view_tallies) == 1065);
static_assert(offsetof(settings_rec, web_font) == 1066);
static_assert(offsetof(settings_rec, web_full_clinics) == 1067);
static_assert(offsetof(settings_rec, web_calendar_only) == 1068);
static_assert(offsetof(settings_rec, cancel_tallied_svcs) == 1069);
static_assert(offsetof(settings_rec, contact_email) == 1070);
static_assert(offsetof(settings_rec, f1170) == 1170);
static_assert(offsetof(settings_rec, f1171) == 1171);
static_assert(offsetof(settings_rec, web_login) == 1173);
static_assert(offsetof(settings_rec, track_cancelled_clinics) == 1197);
static_assert(offsetof(settings_rec, web_transpose) == 1198);
static_assert(offsetof(settings_rec, staff_email_domain) == 1199);
static_assert(offsetof(settings_rec, f1299) == 1299);
static_assert(offsetof(settings_rec, aego_pos) == 1300);
static_assert(offsetof(settings_rec, aego_open) == 1308);
static_assert(offsetof(settings_rec, web_hide_empty_whos_on) == 1309);
static_assert(offsetof(settings_rec, f1312) == 1312);
static_assert(offsetof(settings_rec, f1316) == 1316);
static_assert(offsetof(settings_rec, f1320) == 1320);
static_assert(offsetof(settings_rec, f1321) == 1321);
static_assert(offsetof(settings_rec, f1322) == 1322);
static_assert(offsetof(settings_rec, f1323) == 1323);
static_assert(offsetof(settings_rec, web_hide_empty_calendar) == 1324);
static_assert(offsetof(settings_rec, show_block_assign) == 1325);
static_assert(offsetof(settings_rec, web_hide_empty_xcov) == 1326);
static_assert(offsetof(settings_rec, split_day_label) == 1327);
static_assert(offsetof(settings_rec, clinic_slots) == 1328);
static_assert(offsetof(settings_rec, print_no_time_stamp) == 1329);
static_assert(offsetof(settings_rec, f1330) == 1330);
static_assert(offsetof(settings_rec, avail_optin) == 1331);
static_assert(offsetof(settings_rec, block_numbers_no_dates) == 1332);
static_assert(offsetof(settings_rec, wkat_pos) == 1336);
static_assert(offsetof(settings_rec, wkat_size) == 1344);
static_assert(offsetof(settings_rec, wkat_open) == 1352);
static_assert(offsetof(settings_rec, tt_pos) == 1356);
static_assert(offsetof(settings_rec, tt_size) == 1364);
static_assert(offsetof(settings_rec, tt_open) == 1372);
static_assert(offsetof(settings_rec, f1373) == 1373);
static_assert(offsetof(settings_rec, picker_mode) == 1374);
static_assert(offsetof(settings_rec, picker_site) == 1380);
static_assert(offsetof(settings_rec, f1375) == 1375);
static_assert(offsetof(settings_rec, pager_hash_ids_only) == 1476);
static_assert(offsetof(settings_rec, web_staff_desired_counts) == 1477);
static_assert(offsetof(settings_rec, late_pos) == 1480);
static_assert(offsetof(settings_rec, late_open) == 1488);
static_assert(offsetof(settings_rec, all_staff_list_type) == 1489);
static_assert(offsetof(settings_rec, f1490) == 1490);
static_assert(offsetof(settings_rec, autofill_to_year_end) == 1491);
static_assert(offsetof(settings_rec, list_usual_staff_only) == 1492);
static_assert(offsetof(settings_rec, fill_range) == 1496);
static_assert(offsetof(settings_rec, fill_weights) == 1504);
static_assert(offsetof(settings_rec, pre_post_call_clinics) == 1529);
static_assert(offsetof(settings_rec, fill_day_kinds) == 1530);
static_assert(offsetof(settings_rec, web_hide_empty_clinic_cal) == 1542);
static_assert(offsetof(settings_rec, web_requests_off) == 1543);
static_assert(offsetof(settings_rec, scale_fte_by_avail) == 1544);
static_assert(offsetof(settings_rec, web_whos_on_tallied_only) == 1545);
static_assert(offsetof(settings_rec, f1546) == 1546);
static_assert(offsetof(settings_rec, template_pos) == 1548);
static_assert(offsetof(settings_rec, template_open) == 1556);
static_assert(offsetof(settings_rec, f1557) == 1557);
static_assert(offsetof(settings_rec, f1558) == 1558);
static_assert(offsetof(settings_rec, f1559) == 1559);
static_assert(offsetof(settings_rec, web_colleague_requests) == 1560);
static_assert(offsetof(settings_rec, whr_pos) == 1564);
static_assert(offsetof(settings_rec, whr_open) == 1572);
static_assert(offsetof(settings_rec, f1573) == 1573);
static_assert(offsetof(settings_rec, f1574) == 1574);
static_assert(offsetof(settings_rec, f1575) == 1575);
static_assert(offsetof(settings_rec, f1576) == 1576);
static_assert(offsetof(settings_rec, f1577) == 1577);
static_assert(offsetof(settings_rec, f1578) == 1578);
static_assert(offsetof(settings_rec, hot_spot_27_flag) == 1580);
static_assert(offsetof(settings_rec, web_show_requests) == 1582);
static_assert(offsetof(settings_rec, targets_by_page_set) == 1583);
static_assert(offsetof(settings_rec, pnote_pos) == 1584);
static_assert(offsetof(settings_rec, pnote_size) == 1592);
static_assert(offsetof(settings_rec, pnote_open) == 1600);
static_assert(offsetof(settings_rec, f1601) == 1601);
static_assert(offsetof(settings_rec, tally_clinic_full_year) == 1603);
static_assert(offsetof(settings_rec, f1604) == 1604);
static_assert(offsetof(settings_rec, web_sid) == 1605);
static_assert(offsetof(settings_rec, f1649) == 1649);
static_assert(offsetof(settings_rec, f1650) == 1650);
static_assert(offsetof(settings_rec, f1651) == 1651);
static_assert(offsetof(settings_rec, f1653) == 1653);
static_assert(offsetof(settings_rec, flag_conflicts) == 1654);
static_assert(offsetof(settings_rec, dept_name) == 1655);
static_assert(offsetof(settings_rec, ctly_pos) == 1756);
static_assert(offsetof(settings_rec, ctly_open) == 1764);
static_assert(offsetof(settings_rec, web_pager_directory) == 1765);
static_assert(offsetof(settings_rec, web_by_month) == 1766);
static_assert(offsetof(settings_rec, publish_sets_1_8) == 1767);
static_assert(offsetof(settings_rec, publish_sets_9_16) == 1768);
static_assert(offsetof(settings_rec, dar_pos) == 1772);
static_assert(offsetof(settings_rec, dar_size) == 1780);
static_assert(offsetof(settings_rec, dar_open) == 1788);
static_assert(offsetof(settings_rec, f1789) == 1789);
static_assert(offsetof(settings_rec, tally_kind) == 1790);
static_assert(offsetof(settings_rec, proxy_text) == 1791);
static_assert(offsetof(settings_rec, f1920) == 1920);
static_assert(offsetof(settings_rec, target_days_on) == 1922);
static_assert(offsetof(settings_rec, target_days) == 1924);
static_assert(offsetof(settings_rec, f1928) == 1928);
static_assert(offsetof(settings_rec, tally_vac_credit) == 1929);
static_assert(offsetof(settings_rec, flag_new_requests) == 1930);
static_assert(offsetof(settings_rec, f1931) == 1931);
static_assert(offsetof(settings_rec, f1932) == 1932);
static_assert(offsetof(settings_rec, points_open) == 1933);
static_assert(offsetof(settings_rec, points_pos) == 1936);
static_assert(offsetof(settings_rec, alloc_basis) == 1944);
static_assert(offsetof(settings_rec, pager_id_in_subject) == 1945);
static_assert(offsetof(settings_rec, pager_mailto) == 1947);
static_assert(offsetof(settings_rec, balance_fill_days_only) == 1948);
static_assert(offsetof(settings_rec, custom_tally_range) == 1952);
static_assert(offsetof(settings_rec, remember_pwd) == 1960);
static_assert(offsetof(settings_rec, sms_copy_address) == 1961);
static_assert(offsetof(settings_rec, f2061) == 2061);
static_assert(offsetof(settings_rec, f2062) == 2062);
static_assert(offsetof(settings_rec, pager_password) == 2063);
static_assert(offsetof(settings_rec, xwl_open) == 2064);
static_assert(offsetof(settings_rec, xwl_pos) == 2068);
static_assert(offsetof(settings_rec, print_note_text) == 2076);
static_assert(offsetof(settings_rec, web_unfilled_only) == 2077);
static_assert(offsetof(settings_rec, contact_pos) == 2080);
static_assert(offsetof(settings_rec, contact_size) == 2088);
static_assert(offsetof(settings_rec, contact_open) == 2096);
static_assert(offsetof(settings_rec, cal_last_names) == 2097);
static_assert(offsetof(settings_rec, web_hide_away_assignments) == 2098);
static_assert(offsetof(settings_rec, web_noreply) == 2099);
static_assert(offsetof(settings_rec, logic_pos) == 2100);
static_assert(offsetof(settings_rec, logic_size) == 2108);
static_assert(offsetof(settings_rec, logic_open) == 2116);
static_assert(offsetof(settings_rec, next_day_hour) == 2120);
static_assert(offsetof(settings_rec, f2124) == 2124);
static_assert(offsetof(settings_rec, web_sets_in_selector) == 2125);
static_assert(offsetof(settings_rec, f2126) == 2126);
static_assert(offsetof(settings_rec, logic_rule_type) == 2127);
static_assert(offsetof(settings_rec, group_paging) == 2128);
static_assert(offsetof(settings_rec, f2129) == 2129);
static_assert(offsetof(settings_rec, f2130) == 2130);
static_assert(offsetof(settings_rec, f2131) == 2131);
static_assert(offsetof(settings_rec, view_all_pwd_set) == 2132);
static_assert(offsetof(settings_rec, view_all_pwd) == 2133);
static_assert(offsetof(settings_rec, pyro_pos) == 2156);
static_assert(offsetof(settings_rec, pyro_size) == 2164);
static_assert(offsetof(settings_rec, pyro_open) == 2172);
static_assert(offsetof(settings_rec, f2173) == 2173);
static_assert(offsetof(settings_rec, vac_credit_holidays) == 2174);
static_assert(offsetof(settings_rec, f2175) == 2175);
static_assert(offsetof(settings_rec, web_login_screen) == 2176);
static_assert(offsetof(settings_rec, web_away_unavail) == 2177);
static_assert(offsetof(settings_rec, f2178) == 2178);
static_assert(offsetof(settings_rec, web_colleague_notes) == 2179);
static_assert(offsetof(settings_rec, avail_shade_busy) == 2180);
static_assert(offsetof(settings_rec, tally_coverage_hours) == 2181);
static_assert(offsetof(settings_rec, f2182) == 2182);
static_assert(offsetof(settings_rec, group_paging_limited) == 2183);
static_assert(offsetof(settings_rec, f2184) == 2184);
static_assert(offsetof(settings_rec, pager_from_in_body) == 2185);
static_assert(offsetof(settings_rec, f2186) == 2186);
static_assert(offsetof(settings_rec, simple_sequential) == 2187);
static_assert(offsetof(settings_rec, secure_paging) == 2188);
static_assert(offsetof(settings_rec, f2189) == 2189);
static_assert(offsetof(settings_rec, web_whos_in_clinic) == 2190);
static_assert(offsetof(settings_rec, splitsh_pos) == 2192);
static_assert(offsetof(settings_rec, splitsh_open) == 2200);
static_assert(offsetof(settings_rec, f2201) == 2201);
static_assert(offsetof(settings_rec, web_whos_on_no_times) == 2202);
static_assert(offsetof(settings_rec, f2203) == 2203);
static_assert(offsetof(settings_rec, f2204) == 2204);
static_assert(offsetof(settings_rec, open_dlg_at_start) == 2205);
static_assert(offsetof(settings_rec, no_over_target) == 2206);
static_assert(offsetof(settings_rec, condensed_apart) == 2207);
static_assert(offsetof(settings_rec, infobox_list_a) == 2208);
static_assert(offsetof(settings_rec, print_private_notes) == 2216);
static_assert(offsetof(settings_rec, pool_scaling) == 2217);
static_assert(offsetof(settings_rec, web_hide_empty_table) == 2218);
static_assert(offsetof(settings_rec, web_own_tallies_only) == 2219);
static_assert(offsetof(settings_rec, web_dark) == 2220);
static_assert(offsetof(settings_rec, holidays_excluded) == 2221);
static_assert(offsetof(settings_rec, fri_split_weekend) == 2222);
static_assert(offsetof(settings_rec, web_client_mode) == 2223);
static_assert(offsetof(settings_rec, splits_full) == 2224);
static_assert(offsetof(settings_rec, paste_custom_times) == 2225);
static_assert(offsetof(settings_rec, web_hide_pagers) == 2226);
static_assert(offsetof(settings_rec, show_continuity) == 2228);
static_assert(offsetof(settings_rec, f2229) == 2229);
static_assert(offsetof(settings_rec, pager_email_domain) == 2230);
static_assert(offsetof(settings_rec, web_request_by_shift) == 2430);
static_assert(offsetof(settings_rec, web_colleague_same_type) == 2431);
static_assert(offsetof(settings_rec, trade_confirm_staff_only) == 2432);
static_assert(offsetof(settings_rec, pager_no_email_low) == 2433);
static_assert(offsetof(settings_rec, hl_avail) == 2434);
static_assert(offsetof(settings_rec, legacy_tz) == 2435);
static_assert(offsetof(settings_rec, f2437) == 2437);
static_assert(offsetof(settings_rec, f2438) == 2438);
static_assert(offsetof(settings_rec, f2439) == 2439);
static_assert(offsetof(settings_rec, name_display) == 2440);
static_assert(offsetof(settings_rec, second_tally_custom) == 2441);
static_assert(offsetof(settings_rec, half_days) == 2442);
static_assert(offsetof(settings_rec, f2443) == 2443);
static_assert(offsetof(settings_rec, web_own_sch_personal_pwd) == 2444);
static_assert(offsetof(settings_rec, cso1_pos) == 2448);
static_assert(offsetof(settings_rec, cso1_open) == 2456);
static_assert(offsetof(settings_rec, f2457) == 2457);
static_assert(offsetof(settings_rec, f2458) == 2458);
static_assert(offsetof(settings_rec, f2459) == 2459);
static_assert(offsetof(settings_rec, f2460) == 2460);
static_assert(offsetof(settings_rec, f2461) == 2461);
static_assert(offsetof(settings_rec, f2465) == 2465);
static_assert(offsetof(settings_rec, f2466) == 2466);
static_assert(offsetof(settings_rec, f2467) == 2467);
static_assert(offsetof(settings_rec, f2468) == 2468);
static_assert(offsetof(settings_rec, f2469) == 2469);
static_assert(offsetof(settings_rec, f2470) == 2470);
static_assert(offsetof(settings_rec, f2473) == 2473);
static_assert(offsetof(settings_rec, f2476) == 2476);
static_assert(offsetof(settings_rec, f2477) == 2477);
static_assert(offsetof(settings_rec, f2479) == 2479);
static_assert(offsetof(settings_rec, fri_end_time) == 2480);
static_assert(offsetof(settings_rec, web_not_in_clinic) == 2481);
static_assert(offsetof(settings_rec, hl_holes) == 2482);
static_assert(offsetof(settings_rec, hl_day) == 2483);
static_assert(offsetof(settings_rec, hl_row) == 2484);
static_assert(offsetof(settings_rec, f2485) == 2485);
static_assert(offsetof(settings_rec, infobox_list_b) == 2488);
static_assert(offsetof(settings_rec, balance_original) == 2496);
static_assert(offsetof(settings_rec, pager_no_digit_warning) == 2498);
static_assert(offsetof(settings_rec, view_as_table) == 2499);
static_assert(offsetof(settings_rec, f2500) == 2500);
static_assert(offsetof(settings_rec, sun_to_weekday) == 2501);
static_assert(offsetof(settings_rec, sun_start_time) == 2502);
static_assert(offsetof(settings_rec, show_all_blue) == 2503);
static_assert(offsetof(settings_rec, nights_next_day) == 2504);
static_assert(offsetof(settings_rec, past_publish_pwd) == 2505);
static_assert(offsetof(settings_rec, web_separate_weeks) == 2525);
static_assert(offsetof(settings_rec, f2528) == 2528);
static_assert(offsetof(settings_rec, drop_moves) == 2532);
static_assert(offsetof(settings_rec, f2536) == 2536);
static_assert(offsetof(settings_rec, f2540) == 2540);
static_assert(offsetof(settings_rec, f2544) == 2544);
static_assert(offsetof(settings_rec, night_end_hour) == 2552);
static_assert(offsetof(settings_rec, pager_active_only) == 2553);
static_assert(offsetof(settings_rec, web_daily_detail) == 2554);
static_assert(offsetof(settings_rec, pager_no_gray) == 2555);
static_assert(offsetof(settings_rec, second_pwd_login) == 2556);
static_assert(offsetof(settings_rec, second_pwd) == 2557);
static_assert(offsetof(settings_rec, include_off_hours) == 2577);
static_assert(offsetof(settings_rec, lops_pos) == 2580);
static_assert(offsetof(settings_rec, lops_size) == 2588);
static_assert(offsetof(settings_rec, lops_open) == 2596);
static_assert(offsetof(settings_rec, weekend_distance) == 2597);
static_assert(offsetof(settings_rec, f2598) == 2598);
static_assert(offsetof(settings_rec, web_whos_on_times) == 2599);
static_assert(offsetof(settings_rec, f2600) == 2600);
static_assert(offsetof(settings_rec, points_flags) == 2601);
static_assert(offsetof(settings_rec, web_time_clock) == 2602);
static_assert(offsetof(settings_rec, f2603) == 2603);
static_assert(offsetof(settings_rec, web_primary_contact_only) == 2604);
static_assert(offsetof(settings_rec, web_block_requests) == 2605);
static_assert(offsetof(settings_rec, block_requests_within) == 2608);
static_assert(offsetof(settings_rec, block_requests_unit) == 2612);
static_assert(offsetof(settings_rec, match_abbr_only) == 2613);
static_assert(offsetof(settings_rec, f2614) == 2614);
static_assert(offsetof(settings_rec, web_hide_cancelled_clinics) == 2615);
static_assert(offsetof(settings_rec, no_trades_near) == 2616);
static_assert(offsetof(settings_rec, f2617) == 2617);
static_assert(offsetof(settings_rec, block_shift_rows) == 2618);
static_assert(offsetof(settings_rec, web_quit_pwd_off) == 2619);
static_assert(offsetof(settings_rec, email_adjustments) == 2620);
static_assert(offsetof(settings_rec, vac_credit_seventh) == 2621);
static_assert(offsetof(settings_rec, weekend_fri_sat) == 2622);
static_assert(offsetof(settings_rec, f2623) == 2623);
static_assert(offsetof(settings_rec, f2624) == 2624);
static_assert(offsetof(settings_rec, req_off_whole_slot) == 2635);
static_assert(offsetof(settings_rec, f2636) == 2636);
static_assert(offsetof(settings_rec, load_requests_on_open) == 2637);
static_assert(offsetof(settings_rec, f2638) == 2638);
static_assert(offsetof(settings_rec, weighted_tallies) == 2639);
static_assert(offsetof(settings_rec, f2640) == 2640);
static_assert(offsetof(settings_rec, f2644) == 2644);
static_assert(offsetof(settings_rec, f2648) == 2648);
static_assert(offsetof(settings_rec, f2652) == 2652);
static_assert(offsetof(settings_rec, fill_anyone) == 2660);
static_assert(offsetof(settings_rec, fill_empty_only) == 2661);
static_assert(offsetof(settings_rec, spdy_pos) == 2664);
static_assert(offsetof(settings_rec, spdy_open) == 2672);
static_assert(offsetof(settings_rec, approve_trades) == 2673);
static_assert(offsetof(settings_rec, dbg_force) == 2674);
static_assert(offsetof(settings_rec, hl_extra) == 2695);
static_assert(offsetof(settings_rec, f2696) == 2696);
static_assert(offsetof(settings_rec, f2697) == 2697);
static_assert(offsetof(settings_rec, coset_pwd_open) == 2699);
static_assert(offsetof(settings_rec, coset_pwd_pos) == 2700);
static_assert(offsetof(settings_rec, track_chgs) == 2708);
static_assert(offsetof(settings_rec, remember_pwd_lock) == 2709);
static_assert(offsetof(settings_rec, f2710) == 2710);
static_assert(offsetof(settings_rec, autofill_block) == 2711);
static_assert(offsetof(settings_rec, approve_pickups) == 2712);
static_assert(offsetof(settings_rec, f2713) == 2713);
static_assert(offsetof(settings_rec, skip_misc_pt) == 2714);
static_assert(offsetof(settings_rec, trade_extra_pay) == 2715);
static_assert(offsetof(settings_rec, f2716) == 2716);
static_assert(offsetof(settings_rec, no_trade_days) == 2720);
static_assert(offsetof(settings_rec, block_requests_from_month) == 2724);
static_assert(offsetof(settings_rec, near_trades_one_way) == 2725);
static_assert(offsetof(settings_rec, web_colleague_no_names) == 2726);
static_assert(offsetof(settings_rec, limited_view_two_months) == 2727);
static_assert(offsetof(settings_rec, web_whos_on_active_only) == 2728);
static_assert(offsetof(settings_rec, fill_siblings) == 2729);
static_assert(offsetof(settings_rec, web_admin_alt_pwd) == 2730);
static_assert(offsetof(settings_rec, f2750) == 2750);
static_assert(offsetof(settings_rec, f2751) == 2751);
static_assert(offsetof(settings_rec, hl_remote) == 2752);
static_assert(offsetof(settings_rec, shiftadmin_on) == 2753);
static_assert(offsetof(settings_rec, shiftadmin_account) == 2754);
static_assert(offsetof(settings_rec, f2784) == 2784);
static_assert(offsetof(settings_rec, f2788) == 2788);
static_assert(offsetof(settings_rec, f2792) == 2792);
static_assert(offsetof(settings_rec, f2796) == 2796);
static_assert(offsetof(settings_rec, nights_excluded) == 2804);
static_assert(offsetof(settings_rec, tz_letters) == 2805);
static_assert(offsetof(settings_rec, targets_each_frame) == 2831);
static_assert(offsetof(settings_rec, idle_close) == 2832);
static_assert(offsetof(settings_rec, idle_minutes) == 2836);
static_assert(offsetof(settings_rec, pto_weekdays_only) == 2840);
static_assert(offsetof(settings_rec, f2841) == 2841);
static_assert(offsetof(settings_rec, web_away_as_off) == 2842);
static_assert(offsetof(settings_rec, ppto_pos) == 2844);
static_assert(offsetof(settings_rec, ppto_size) == 2852);
static_assert(offsetof(settings_rec, ppto_open) == 2860);
static_assert(offsetof(settings_rec, f2861) == 2861);
static_assert(offsetof(settings_rec, holidays_each_separately) == 2862);
static_assert(offsetof(settings_rec, pto_requests_only) == 2863);
static_assert(offsetof(settings_rec, block_requests_beyond) == 2864);
static_assert(offsetof(settings_rec, block_beyond_months) == 2868);
static_assert(offsetof(settings_rec, staff_return_pto) == 2872);
static_assert(offsetof(settings_rec, return_pto_days_ahead) == 2876);
static_assert(offsetof(settings_rec, return_pto_cutoff) == 2880);
static_assert(offsetof(settings_rec, use_https) == 2894);
static_assert(offsetof(settings_rec, notify_pto_decisions) == 2895);

// ---- The block in use and its defaults ----

// The block in use. It starts from the compiled-in defaults; rs.inn, the open
// schedule, commands and boxes change it.
extern settings_rec settings;
// The compiled-in block as it was before anything was read; code that puts a
// field back to its default copies it from here.
extern const settings_rec settings_defaults;

// Fills a block with the compiled-in defaults.
void settings_set_defaults(settings_rec *s);

// The work area (screen pixels) of the monitor under the point (x, y), or
// of the primary monitor when none lies there.
typedef int (*settings_area_fn)(int32_t x, int32_t y, struct rect_rec *area);
// Holds the saved places and sizes of a block read from disk to the screen:
// the main and help window rectangles and every box's size fit their work
// area (a rectangle that is not one becomes unset), and every saved corner
// lies on it so that the box is seen whole. Unset places (0, 0) stay unset.
void settings_hold_to_screen(settings_rec *s, settings_area_fn area_of);
// Puts the settings of a block read from disk whose values mean nothing
// (an enumeration outside its choices, a count outside its range, a scale
// that is not a sane number) back to their defaults, and ends every text
// within its width.
void settings_hold_ranges(settings_rec *s);

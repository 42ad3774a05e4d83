// The InfoBox's page commands: the selection list's option buttons, the
// controls of the service, block, view and tally pages, the two date
// buttons and the spin scroll bars.
#pragma once

#include <cstdint>

struct win_rec;
struct service_rec;

// View options the page buttons switch, kept in the settings block (see
// load_list_options); list_show_tallies and the others of infobox.h too.
extern unsigned char list_show_targets;     // "S": workload targets in the list
extern unsigned char list_show_xcov;        // "X": cross-coverage markers
extern unsigned char list_block_snippet;    // "3": a block-schedule snippet in each item
extern unsigned char list_name_mode;        // 0 abbreviation and name, 1 name only, 2 abbreviation only
extern unsigned char clinic_same_time_flag; // "||": members with clinic at the same time
extern unsigned char clinic_flag_with_call; //   Ctrl: clinic and on call
extern unsigned char clinic_flag_nopool;    //   Alt: pooled services left out
extern unsigned char flag_switches;         // "Flag switches"
// The TALLY page's pay boxes: what the tallies count.
extern unsigned char tally_reg_pay, tally_xtra_pay, tally_on_site, tally_telehealth, tally_vac_credits;
extern int spin_hold;                       // 255 while a spin bar steps, 1 when it stepped the person row

struct obj_rec;
enum { CONTINUITY_CLINIC = 0x80 }; // a clinic's style-byte bit: a continuity clinic
// In the clinic layer, the clinic of the cursor's row (or cell), else null.
obj_rec *layer_clinic();

// Takes the view options from the settings block, and puts them back.
void load_list_options();
void store_list_options();

// A WM_COMMAND of a page control (id, notification code); 1 when handled.
int infobox_page_command(win_rec *dlg, int id, int code);
// Gives the focus back to the main window, so that keys go on reaching the
// grid: where most of the box's controls end.
void focus_main();
// The TALLY page's radios and boxes set from the options in use.
void fill_tally_page(win_rec *dlg);
// The "w" button of a line's page: opens the Rule Writer on the line's
// who's-on rule, or puts the line in the web service's "Who's on" list or
// takes it out (Ctrl: a new who's-on rule); the shell points it at the
// grid menu's routine.
extern void (*line_rule_popup)(service_rec *line);
// After "Condense to 1 slot" changed a service's condense byte: the cursor
// to the service's row, the links and the whole view anew; the shell points
// it at its routine for the row menu's item.
extern void (*condensed_changed)(service_rec *service);
// Enables the TALLY page's pay switches by the day flags the lines carry:
// regular and extra pay with extra-pay days, on site and telehealth with
// remote days, PTO credits with PTO-credit days; while PTO credits alone
// are counted, only that switch.
void tally_pay_enables();
// A WM_VSCROLL of a spin scroll bar (its scroll code and window); 1 when handled.
int infobox_spin(win_rec *dlg, int code, win_rec *bar);
// The publish-through question of check box 1216 for the page's day span:
// returns the day to store (the new one, or the old one when declined).
int publish_through_day(int checked);

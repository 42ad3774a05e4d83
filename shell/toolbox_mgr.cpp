// The tool-box table and the routines that treat every box alike.
//
// The table keeps each box's open flag and saved place, which rs.inn
// carries from run to run, and moves them with the main window.
#include "shell/toolbox_mgr.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rule_writer_state.h"
#include "model/view_flags.h"
#include "panels/autosched_box.h"
#include "panels/clinic_box.h"
#include "panels/clinic_boxes.h"
#include "panels/contact_box.h"
#include "panels/content_box.h"
#include "panels/cpat_box.h"
#include "panels/hour_tally_box.h"
#include "panels/infobox.h"
#include "panels/late_box.h"
#include "panels/note_box.h"
#include "panels/notify_box.h"
#include "panels/passwords.h"
#include "panels/pending_boxes.h"
#include "panels/pending_requests.h"
#include "panels/pool_box.h"
#include "panels/prior_rotations.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/setup.h"
#include "panels/side_boxes.h"
#include "panels/special_days.h"
#include "panels/spouse_box.h"
#include "panels/staff_req_box.h"
#include "panels/template_box.h"
#include "panels/xcover_box.h"
#include "panels/xwl_box.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "rules/dar_box.h"
#include "rules/duty_box.h"
#include "rules/pq_box.h"
#include "rules/rule_writer.h"
#include "rules/split_box.h"
#include "rules/staff_dow_box.h"
#include "rules/travel_box.h"
#include "shell/font_box.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "tally/pairs_box.h"
#include "tally/period_box.h"
#include "tally/points_box.h"
#include "tally/targets_box.h"

// Opens, closes, moves and reopens the tool boxes through one table, so that the loops need not
// know the single boxes. A row ties a box's template name to its open flag and saved place in
// settings, to its window global and to an opener and closer without arguments; the small
// functions before the table adapt routines that have another form. At start reopen_tool_boxes
// reads the flags back, and move_tool_boxes keeps windows and saved places in step with the main
// window. The beginner's question, do_skill_gate, stands apart from the table.
unsigned char reopening_boxes;

// The InfoBox is only shown and hidden; the Window menu and the toolbar
// button ask a novice first.
static void open_infobox_box() {
    show_infobox();
}
// Hiding keeps the window, so a non-null infobox_hwnd does not prove that the box shows;
// do_infobox_is_open therefore tests the flag as well.
static void close_infobox_box() {
    hide_infobox(0);
}
static void open_general_setup_box() {
    show_general_setup(-1);
}
static void close_general_setup_box() {
    close_general_setup(0);
}

// The request and side boxes take arguments or answer what they did.
static void open_holidays_box() {
    show_holidays_dialog();
}
// The holidays and the special requests are two tables with one template, so this closer has to
// name the table it means.
static void close_dzoff_box() {
    close_requests_box(TABLE_REQUESTS);
}
static void open_wkat_box() {
    open_works_at_box(0);
}
static void open_stby_box() {
    open_staffed_with_box();
}
static void open_lops_box() {
    open_paging_list_box(nullptr);
}

// The note box's opener and closer answer whether they did it.
static void open_note_tool_box() {
    open_note_box();
}
static void close_note_tool_box() {
    close_note_box();
}
static void open_contact_tool_box() {
    open_contact_dialog(nullptr);
}
static void open_spouse_tool_box() {
    open_spouse_dialog();
}
static void open_aego_tool_box() {
    open_aego_dialog();
}
static void open_notify_tool_box() {
    open_notify_dialog();
}

// The Content box opens in the view's own mode.
static void open_content_box() {
    OpContBox(0);
}
static void close_content_box() {
    close_content_dialog();
}

static void open_pyro_tool_box() {
    show_prior_rotations();
}

static void open_spdy_tool_box() {
    open_spdy_dialog();
}

static void open_autosched_tool_box() {
    open_autoscheduler();
}

static void open_template_tool_box() {
    open_template_box();
}

static void open_cpat_tool_box() {
    show_cpat();
}

static void open_pattern_links_tool_box() {
    show_pattern_links();
}

static void open_clinic_tool_box() {
    open_clinic_dialog();
}
static void open_halfd_tool_box() {
    open_clinic_box();
}
static void open_add_cl_tool_box() {
    show_add_clinics(0, 0, 0);
}
static void open_xwl_tool_box() {
    show_xwl();
}
static void open_ppto_tool_box() {
    open_ppto();
}

// A box that is in the program: its own window global, opener and closer.
#define BOXO(name, tmpl, field, window, opener, closer)                                                      \
    { name, tmpl, &settings.field##_open, settings.field##_pos, &window, opener, closer }

// BOXO pastes the field name: xcover gives settings.xcover_open and settings.xcover_pos. The
// address of the window global is stored, not its value, so a row follows the box as it is created
// and destroyed. BOX_INFOBOX must stay the index of the InfoBox row, since the loops below treat
// that index apart. TOOL_BOX_COUNT must match the number of rows: a spare row would have a null
// tmpl, which the strcmp calls cannot take.
tool_box_rec tool_boxes[TOOL_BOX_COUNT] = {
    BOXO("cross cover", "XCOVER", xcover, xcover_hwnd, open_xcover_box, close_xcover_box),
    BOXO("weekly clinics", "CLINIC", clinic, clinic_hwnd, open_clinic_tool_box, close_clinic_dialog),
    BOXO("call and shift patterns", "CPAT", cpat, cpat_hwnd, open_cpat_tool_box, close_cpat),
    BOXO("staff requirements", "STAFF_REQ", staff_req, staff_req_hwnd, open_staff_req_box,
         close_staff_req_box),
    BOXO("staffed with", "STBY", stby, staffed_with_hwnd, open_stby_box, close_staffed_with_box),
    BOXO("works at", "WKAT", wkat, works_at_hwnd, open_wkat_box, close_works_at_box),
    BOXO("staff pool", "POOL", pool, pool_hwnd, show_pool, close_pool),
    BOXO("holidays", "DZOFF", holiday, requests_hwnd[TABLE_HOLIDAYS], open_holidays_box,
         close_holidays_dialog),
    BOXO("special requests", "DZOFF", dzoff, requests_hwnd[TABLE_REQUESTS], show_requests_dialog,
         close_dzoff_box),
    BOXO("font", "FONT", font, font_box_hwnd, font_box_open, font_box_close),
    BOXO("custom shift times", "LATE", late, late_hwnd, open_late_tool_box, close_late_box),
    BOXO("post a note", "PNOTE", pnote, note_box_hwnd, open_note_tool_box, close_note_tool_box),
    BOXO("day-of-week staffing", "STAFF_DOW", staff_dow, staff_dow_hwnd, open_staff_dow_box,
         close_staff_dow_box),
    BOXO("schedule content", "CONT", cont, content_hwnd, open_content_box, close_content_box),
    BOXO("pairings", "PAIRS", pairs, pairs_hwnd, show_pairs, close_pairs),
    BOXO("prerequisites", "PQ", pq, pq_hwnd, show_pq, close_pq),
    BOXO("workload targets", "TARGET", target, targets_hwnd, open_targets_box, close_targets_box),
    BOXO("view and tally period", "TSPAN", tspan, view_period_hwnd, open_view_period_box,
         close_view_period_box),
    BOXO("clinic scheduling", "HALFD", halfd, halfd_hwnd, open_halfd_tool_box, close_clinic_box),
    BOXO("add or modify clinics", "ADD_CL", add_cl, addcl_hwnd, open_add_cl_tool_box, close_add_clinics_box),
    BOXO("general setup", "EDLPP", edlpp, setup_hwnd, open_general_setup_box, close_general_setup_box),
    BOXO("spouse", "SPOUSE", spouse, spouse_hwnd, open_spouse_tool_box, close_spouse_dialog),
    BOXO("alter ego", "AEGO", aego, aego_hwnd, open_aego_tool_box, close_alter_ego_box),
    BOXO("travel time", "TT", tt, travel_hwnd, open_travel_box, close_travel_box),
    BOXO("pattern links", "POOL", pool_link, pattern_links_hwnd, open_pattern_links_tool_box,
         close_pattern_links),
    BOXO("autoscheduler", "CALL_BRAIN", call_brain, autosched_hwnd, open_autosched_tool_box,
         close_autoscheduler),
    BOXO("template", "TEMPLATE", template, template_hwnd, open_template_tool_box, close_template_box),
    BOXO("duty hours", "WHR_TLY", whr, duty_box_hwnd, open_duty_hour_box, close_duty_hour_box),
    BOXO("prior-year rotations", "PYRO", pyro, pyro_hwnd, open_pyro_tool_box, close_prior_rotations),
    BOXO("custom hour tally", "CTLY", ctly, hour_tally_hwnd, open_hour_tally_box, close_hour_tally_box),
    BOXO("day-after rules", "DAR", dar, dar_hwnd, show_dar_dialog, close_dar_dialog),
    BOXO("points", "POINTS", points, points_hwnd, open_points_box, close_points_dialog),
    BOXO("contacts", "CONTACT", contact, contact_hwnd, open_contact_tool_box, close_contact_box),
    BOXO("staffing links", "XWL", xwl, xwl_hwnd, open_xwl_tool_box, close_xwl_box),
    BOXO("Rule Writer", "LOGIC", logic, logic_dlg, open_logic_box, close_logic_box),
    BOXO("split shift", "SPLITSH", splitsh, split_hwnd, open_split_box, close_split_box),
    BOXO("calendar subscriptions", "CSO1", cso1, notify_hwnd, open_notify_tool_box, close_notify_dialog),
    BOXO("paging list", "LOPS", lops, paging_list_hwnd, open_lops_box, close_paging_list_box),
    BOXO("special days", "SPDY", spdy, spdy_hwnd, open_spdy_tool_box, close_spdy_dialog),
    BOXO("page password", "COSET_PWD", coset_pwd, password_hwnd, open_password_dialog, close_passwords_box),
    BOXO("pending requests", "PPTO", ppto, ppto_hwnd, open_ppto_tool_box, close_ppto),
    BOXO("InfoBox", "DET", infobox, infobox_hwnd, open_infobox_box, close_infobox_box),
};

// Returns the first match, so "POOL" gives the staff pool (6) and "DZOFF" the holidays (7); the
// pattern links and the special requests share those names and cannot be found this way. The -1
// for an unknown name may go straight to do_toggle_tool_box, which ignores it.
int do_tool_box_index(const char *tmpl) {
    for (int i = 0; i < TOOL_BOX_COUNT; i++)
        if (strcmp(tool_boxes[i].tmpl, tmpl) == 0) return i;
    return -1;
}

// The saved flag, not the window, decides the direction. The flag is not changed here, so a toggle
// works only if the box's own opener and closer keep it up to date.
void do_toggle_tool_box(int i) {
    if (i < 0 || i >= TOOL_BOX_COUNT) return;
    tool_box_rec &b = tool_boxes[i];
    if (*b.open_flag) {
        if (b.closer) b.closer();
    } else if (b.opener) {
        b.opener();
    }
}

void reopen_tool_boxes() {
    // Outside skill level 0 the InfoBox counts as open at each start, whatever was saved.
    if (settings.skill_level != 0) settings.infobox_open = 1;
    reopening_boxes = 1;
    // The boxes come back beside the main window, which keeps the keyboard:
    // the desktop's window manager would give it to the box mapped last,
    // after the InfoBox's first page has given it to the main window.
    int inactive = dialogs_show_inactive(1);
    // A counter, not a flag, so that quiet loading already in force outlasts this loop. It is
    // lowered before the InfoBox opens, which therefore happens outside the quiet stretch.
    quiet_load++;
    for (int i = 0; i < TOOL_BOX_COUNT; i++) {
        tool_box_rec &b = tool_boxes[i];
        if (i == BOX_INFOBOX || !*b.open_flag) continue;
        // The pending requests come back only in the person view. Elsewhere the flag is cleared as
        // well, so that the box does not count as open without a window.
        if (strcmp(b.tmpl, "PPTO") == 0 && !person_view) {
            *b.open_flag = 0;
            continue;
        }
        if (b.opener) b.opener();
    }
    quiet_load--;
    // The InfoBox comes last, and its opener runs without a look at its flag; only a pending setup
    // holds it back. The earlier inactive setting is restored after this, so the InfoBox too opens
    // without taking the keyboard.
    if (!setup_pending && tool_boxes[BOX_INFOBOX].opener) tool_boxes[BOX_INFOBOX].opener();
    dialogs_show_inactive(inactive);
    reopening_boxes = 0;
}

// The saved place moves even when the box has no window, so a closed box later opens at the same
// offset from the main window: a saved 100, 50 moved by 20, -10 becomes 120, 40. An open window
// moves from where it really is, which may differ from the saved place.
int move_box(win_rec *w, int dx, int dy, int32_t *saved_pos) {
    saved_pos[0] += dx;
    saved_pos[1] += dy;
    if (w && is_window(w)) {
        rect_rec r;
        get_window_rect(w, &r);
        move_window_to(w, r.left + dx, r.top + dy, 1);
    }
    return 1;
}

// The order in which boxes follow the main window: the InfoBox first, the
// weekly clinics and the custom shift times not at all.
static const char *const move_order[] = {
    "DET",       "XCOVER", "CPAT",    "STAFF_REQ",  "STBY",     "WKAT",    "POOL",  "DZOFF",  "FONT",
    "STAFF_DOW", "CONT",   "PAIRS",   "PQ",         "TARGET",   "TSPAN",   "HALFD", "ADD_CL", "EDLPP",
    "SPOUSE",    "AEGO",   "TT",      "CALL_BRAIN", "TEMPLATE", "WHR_TLY", "PYRO",  "CTLY",   "DAR",
    "POINTS",    "XWL",    "CONTACT", "LOGIC",      "SPLITSH",  "CSO1",    "LOPS",  "PNOTE",  "COSET_PWD",
};

// The outer loop sets the order and the inner one searches the whole table without stopping at a
// match. A box whose template is not in move_order keeps its window and saved place, so a new box
// follows the main window only once it is listed there.
void move_tool_boxes(int dx, int dy) {
    for (const char *t : move_order) {
        for (int i = 0; i < TOOL_BOX_COUNT; i++) {
            // "DZOFF" and "POOL" name two boxes each; both move.
            if (strcmp(tool_boxes[i].tmpl, t) != 0) continue;
            move_box(*tool_boxes[i].window, dx, dy, tool_boxes[i].saved_pos);
        }
    }
}

// A closer runs only where a window exists, but the flag is cleared either way, so a flag left
// over without a window cannot bring its box back. Saved places stay, and a box opened later can
// use them.
void do_tool_windows_close() {
    for (int i = 0; i < TOOL_BOX_COUNT; i++) {
        tool_box_rec &b = tool_boxes[i];
        // The InfoBox stays as it is: it is only ever hidden, and its flag
        // says whether it shows.
        if (i == BOX_INFOBOX) continue;
        if (b.closer && *b.window) b.closer();
        *b.open_flag = 0;
    }
}

win_rec *skilim_hwnd;
// Carries the sentence from do_skill_gate to the dialog procedure, which reads it at
// MSG_INITDIALOG, so it must be filled before dialog_box is called.
static char skilim_text[160];

// The "SKILIM" box: its text over the main window's client area, OK
// focused; any button ends it, after the main window is repainted.
static intptr_t skilim_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG: {
        skilim_hwnd = dlg;
        set_dlg_item_text(dlg, 1195, skilim_text);
        rect_rec box, client;
        get_window_rect(dlg, &box);
        // The middle of the client area is turned into screen coordinates, and half the box's size
        // is taken off. With the middle at 800, 500 and a box of 300 by 120, the corner goes to
        // 650, 440. Without a main window the box stays where it was created.
        if (main_hwnd && get_client_rect(main_hwnd, &client)) {
            point_rec mid{client.right / 2, client.bottom / 2};
            client_to_screen(main_hwnd, &mid);
            int w = box.right - box.left, h = box.bottom - box.top;
            rect_rec inner;
            get_client_rect(dlg, &inner);
            move_window(dlg, mid.x - w / 2, mid.y - h / 2, inner.right, inner.bottom, 0);
        }
        // The 0 returned next tells the dialog code that the focus has been set here, so that it
        // does not choose a control itself.
        set_focus(get_item(dlg, ID_OK));
        return 0;
    }
    // The low 16 bits of wparam are the control's id and become the result of dialog_box, which
    // do_skill_gate compares with SKILIM_NEXT_LEVEL. The handle is cleared before the dialog ends,
    // so it does not outlive the window.
    case MSG_COMMAND:
        if (main_hwnd) {
            invalidate_rect(main_hwnd, nullptr, 0);
            update_window(main_hwnd);
        }
        skilim_hwnd = nullptr;
        end_dialog(dlg, (intptr_t)(wparam & 0xFFFF));
        return 1;
    // Closing the box without a button answers ID_CANCEL, which leaves the skill level as it is.
    case MSG_CLOSE:
        skilim_hwnd = nullptr;
        end_dialog(dlg, ID_CANCEL);
        return 1;
    }
    return 0;
}

// Returns 1 only when the user is still at level 2 after the question, and 0 when the box may go
// ahead. Other levels and schedules before 2014 get 0 at once, without a count or a question. The
// lists are counted afresh at each call, so the result follows the schedule as it grows.
int do_skill_gate(const char *box_name) {
    if (settings.skill_level != 2 || sched_year < 2014) return 0;
    int block_pages = 0, services = 0, staff = 0;
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field == PAGE_BLOCK) block_pages++;
    for (obj_rec *s = service_list; s; s = s->next) services++;
    for (obj_rec *s = staff_list; s; s = s->next) staff++;
    // Either way takes at least 11 staff. With 3 block pages and 6 services the first test passes;
    // with a single service the second passes only if svc_rows is non-zero. Ten staff fail both,
    // and the question below is asked.
    if ((block_pages >= 3 && staff > 10 && services > 5) || (staff > 10 && services >= 1 && svc_rows)) {
        settings.skill_level = 1;
        msg_ok(
            "I just switched you from beginner to novice mode.\rYou seem to have gotten pretty far but you "
            "never\rswitched levels yourself.  You should be ready to\ruse Tarvex's advanced features.");
        return 0;
    }
    snprintf(skilim_text, sizeof skilim_text, "To keep things simple, I suggest you ignore the %s for now.",
             box_name);
    // Choosing the next level lowers skill_level to 1, so the return below gives 0 and later calls
    // end at the first test.
    if (dialog_box("SKILIM", main_hwnd, skilim_proc, 0) == SKILIM_NEXT_LEVEL) settings.skill_level = 1;
    return settings.skill_level == 2;
}

// Needs both the window and the flag: the window outlives hiding, and the flag can be set by
// reopen_tool_boxes before a window exists.
int do_infobox_is_open() {
    const tool_box_rec &b = tool_boxes[BOX_INFOBOX];
    return b.window && *b.window && *b.open_flag;
}

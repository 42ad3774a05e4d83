// Switching pages and their view modes: the call, shift and clinic pages
// made on demand (godpg), the view mode of every page of a type
// (set_view_mode), the block page of a staff type and the staff types the
// all-staff view shows.
//
// A page keeps, per view mode, its own first day and length (mode_jd,
// mode_ndays) and its own scroll position and cursor (the view slots), so
// that switching a block page from the table to the calendar and back
// shows each view as it was left.
#include "model/pages.h"

#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/view_period.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/inplace_edit.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/view_layout.h"

// Set by toggle_skill_filter once more than one skill carries the all-staff flag. While it is 0
// the next toggle starts afresh from the current page's own staff type.
unsigned char several_skills_chosen;
// Nonzero keeps godpg from showing its message when no service fits the page type; godpg still
// returns null then.
unsigned char other_year_lists;

// ALL_STAFF_FLAG indexes both a skill's view_flags and a page's all_views. MODE_SLOTS bounds the
// index into mode_jd and mode_ndays, and POOL_MATCH_MAX caps how many pool entries svc_day_has
// compares.
enum { ALL_STAFF_FLAG = 7, MODE_SLOTS = 6, POOL_MATCH_MAX = 50 };

// May be null. set_view_mode calls it last, and only for block pages while setup_box is set.
int (*page_setup_refresh_hook)();
win_rec *setup_box;

// Keeps the cursor inside the page's columns and rows.
static void keep_cursor_in_page() {
    clamp_cursor(1);
}

// A service that can fill a page of the type: one that takes call for
// call pages, a shift service for shift pages.
static int page_has_service(int type) {
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (type == PAGE_CALL ? is_call_svc(s) : is_shift_svc(s)) return 1;
    }
    return 0;
}

// The mode to return to when the all-staff view is left. A remembered all-staff mode or a value
// above 4 gives the table, so leaving that view cannot lead straight back into it.
int view_before_all_staff() {
    if (!cpg || cpg->prev_view_mode == VIEW_ALL_STAFF || cpg->prev_view_mode > 4) return VIEW_TABLE;
    return cpg->prev_view_mode;
}

// Goes to the page of the type, making it when there is none. Type 20 means a call page if some
// service takes call, else a shift page. Returns null, with repaint_on as it was, when no service
// fits or the page can't be made.
page_rec *godpg(int type, int col) {
    int fallback = type == 20;
    if (fallback) type = PAGE_CALL;
    uint8_t drawing = repaint_on;
    // Held until the end, so that the steps in between don't paint and the one full redraw comes
    // after the layout. Each early return has to put it back too.
    if (class_view && cpg) {
        last_block_page_id = cpg->id;
        repaint_on = 0;
        set_view_mode(view_before_all_staff());
    }
    if (type != PAGE_CLINIC) {
        // For type 20 the first failed pass turns the type into the shift type and tests again; a
        // second failure falls through to the checks below, since the type is no longer PAGE_CALL.
        while (!page_has_service(type)) {
            if (fallback && type == PAGE_CALL) {
                type = PAGE_SHIFT;
                last_call_page_type = PAGE_SHIFT;
                continue;
            }
            // Here a page opens even though no service fits: one that exists already is kept,
            // otherwise the shift type is taken.
            if (!acad_sched && sch_hdr.ones && service_list) {
                if (!find_page_by_type(type)) type = PAGE_SHIFT;
                break;
            }
            if (!other_year_lists) {
                char text[200];
                snprintf(text, sizeof text,
                         "No rotations are configured %s.\rClick on a rotation and use the Infobox to change "
                         "settings.",
                         type == PAGE_CALL ? "to take call" : "for shift work");
                msg_ok(text);
            }
            repaint_on = drawing;
            return nullptr;
        }
    }
    // Read before any page switch, because the cell lookup goes by the page that is current now.
    // Column 0 stands for no column chosen, and column 1 is read instead.
    int day = cpg ? cell_obj_id(col ? col : 1, 0) : 0;
    page_rec *pg = find_page_by_type(type);
    // Outside academic schedules a call page and a shift page can stand in for each other, so a
    // second page isn't made when the other kind exists.
    if (!pg && !acad_sched && !class_view && (type == PAGE_CALL || type == PAGE_SHIFT))
        pg = find_page_by_type(type == PAGE_CALL ? PAGE_SHIFT : PAGE_CALL);
    int created = 0;
    if (!pg) {
        pg = new_page(type, 0, 0);
        if (!pg) {
            repaint_on = drawing;
            return nullptr;
        }
        created = 1;
        pg->col_width[0] = 70;
        pg->cur_col = pg->cur_row = 1;
        pg->cols = 40;
        pg->ndays = 40;
        pg->frame[1] = 1;
        // The new page has to be current before the command and the period setting below, which
        // are given no page to work on.
        goto_page(pg, 0);
        pg->cols = pg->ndays;
        if (!acad_sched) do_command(CMD_CALENDAR, 0);
        pg->col_unit = 0;
        block_view = 0;
        col_days = unit_col_days(0);
        uint8_t held = repaint_on;
        repaint_on = 0;
        set_view_period(VP_APPLY);
        repaint_on = held;
        view_title();
    }
    // An existing page opened without a column keeps its own first day. A new page, or one opened
    // from a column, moves only when the day lies outside its period.
    if ((created || col) && day && (day < pg->jd || day > pg->jd + pg->ndays)) pg->jd = day;
    term_printf("godpg A\n");
    goto_page(pg, 1);
    term_printf("godpg B\n");
    view_layout(0);
    repaint_on = drawing;
    full_redraw();
    return pg;
}

// The page of the type the all-staff view tallies: the remembered call or
// shift page type, 2 and then 3 for type 20.
static page_rec *tallied_call_page() {
    if (last_call_page_type == 20) {
        page_rec *p = find_page_by_type(PAGE_CALL);
        return p ? p : find_page_by_type(PAGE_SHIFT);
    }
    return find_page_by_type(last_call_page_type);
}

// The switches, as new mode and old mode, after which set_view_mode checks the dates against slot
// 0. The order matters: from 0 to 2 is checked, from 2 to 0 is not.
static int is_repair_pair(int mode, int old) {
    return (mode == 3 && old == 0) || (mode == 2 && old == 1) || (mode == 2 && old == 0) ||
           (mode == 0 && old == 1) || (mode == 1 && old == 0);
}

// Puts every page of the current page's type into the mode, not just the current one. Returns 0
// with nothing changed when there is no page to tally or no current page, or when mode 3 is asked
// for while the current mode is above 1.
int set_view_mode(int mode) {
    if (mode == VIEW_ALL_STAFF && !tallied_call_page()) {
        msg_ok("There's no call schedule to tally.");
        return 0;
    }
    if (!cpg) return 0;
    // Modes 3 and 4 are not stored as such. Mode 3 gives the pages of the type the mode the
    // current page has, and mode 4 is stored as 0.
    int stored = mode;
    if (mode == 3) {
        if (cpg->view_mode > 1) return 0;
        stored = cpg->view_mode;
    } else if (mode == 4) {
        stored = 0;
    }
    int type = cpg->kind_field;
    for (obj_rec *o = page_list; o; o = o->next) {
        if (o->kind_field != type) continue;
        page_rec *p = (page_rec *)o;
        // With swapped axes the current page counts as being in mode 4, so its dates, scroll and
        // cursor go to slot 4 and do not overwrite those of its stored mode.
        int old = swapped_axes && p == cpg ? 4 : p->view_mode;
        // Setting the same mode again leaves the way back untouched.
        if (old != stored) p->prev_view_mode = (uint8_t)old;
        p->view_mode = (uint8_t)stored;
        // The old slot is saved before the new one is loaded, so when both are the same slot the
        // page simply gets its own values back.
        if (type == PAGE_BLOCK && !sch_hdr.bcyr && old >= 0 && old < MODE_SLOTS && stored < MODE_SLOTS) {
            p->mode_jd[old] = p->jd;
            p->mode_ndays[old] = p->ndays;
            p->jd = p->mode_jd[stored];
            p->ndays = p->mode_ndays[stored];
            if (!p->jd) p->jd = p->mode_jd[old];
            // Example, from mode 0 to 1: slot 0 was just saved with 365 days, and slot 1 has the
            // same first day but 28 days. As 28 is less than 365, slot 1 takes both values of slot
            // 0. A slot of 400 days with the same first day would stay.
            if (is_repair_pair(stored, old) && (p->jd != p->mode_jd[0] || p->ndays < p->mode_ndays[0])) {
                term_printf("Fix Block Dates ...  %d - %d  / %d - %d   %s\n", p->jd, p->ndays, p->mode_jd[0],
                            p->mode_ndays[0], p->name);
                p->jd = p->mode_jd[stored] = p->mode_jd[0];
                p->ndays = p->mode_ndays[stored] = p->mode_ndays[0];
            }
            // A length under 4 days, such as the 0 of a slot not yet filled, is replaced by the
            // length of the mode being left.
            if (p->ndays < 4) p->ndays = p->mode_ndays[old];
        }
        // Only the current page swaps scroll and cursor here, because cursor_col and cursor_row
        // are globals that describe that page alone.
        if (p == cpg && old >= 0 && old < VIEW_SLOTS && stored < VIEW_SLOTS) {
            p->slot_scrlx[old] = p->scrlx;
            p->slot_scrly[old] = p->scrly;
            p->scrlx = p->slot_scrlx[stored];
            p->scrly = p->slot_scrly[stored];
            p->slot_cur_col[old] = cursor_col;
            p->slot_cur_row[old] = cursor_row;
            cursor_col = p->slot_cur_col[stored];
            cursor_row = p->slot_cur_row[stored];
        }
    }
    check_row_scroll(0);
    set_cur_page_units(nullptr, 1);
    if (weekday_masked) select_row(1);
    count_page_rows();
    page_col_count = table_col_count = cpg->cols;
    compute_tallies(cpg->col_unit);
    view_title();
    // A scroll position kept from another mode can lie past the end of this one. The calendar
    // counts in weeks: 28 days make 4, so a scroll of 3 stays and a scroll of 4 goes back to the
    // top.
    if (cpg->scrly && ((calendar_view && cpg->scrly >= cpg->ndays / 7) ||
                       (!calendar_view && cpg->scrly > page_row_count))) {
        cursor_row = 0;
        cpg->scrly = 0;
    }
    keep_cursor_in_page();
    full_redraw();
    refresh_all_views();
    // The setup box follows the block page's view (it has one per view).
    if (type == PAGE_BLOCK && setup_box && stored != VIEW_ALL_STAFF && page_setup_refresh_hook)
        page_setup_refresh_hook();
    return 1;
}

// On a clinic page the page stays and only its staff type changes, with the block page remembered.
// Elsewhere the block page becomes current, and a day or row of 0 leaves that part of the cursor
// alone.
void goto_skill_page(int staff_type, int day, int row) {
    page_rec *bp = find_skill_page(staff_type);
    if (!bp || !cpg) return;
    if (clinic_page) {
        last_block_page_id = bp->id;
        cpg->staff_type = staff_type;
        count_page_rows();
        keep_cursor_in_page();
        view_title();
        full_redraw();
        refresh_all_views();
        return;
    }
    uint8_t drawing = repaint_on;
    repaint_on = 0;
    // The page is made current before day_to_column is asked, since that call takes no page. The
    // second goto_page comes after the cursor is set and drawing is back as it was.
    goto_page(bp, 0);
    if (view_slot < VIEW_SLOTS) {
        if (day) bp->slot_cur_col[view_slot] = day_to_column(day);
        if (row) bp->slot_cur_row[view_slot] = row;
        if (day || row) {
            cursor_col = bp->slot_cur_col[view_slot];
            cursor_row = bp->slot_cur_row[view_slot];
            keep_cursor_in_page();
        }
    }
    repaint_on = drawing;
    goto_page(bp, 1);
}

static int chosen_skill_count() {
    int n = 0;
    for (obj_rec *o = skill_list; o; o = o->next) n += ((skill_rec *)o)->vc.view_flags[ALL_STAFF_FLAG] != 0;
    return n;
}

// Does nothing while the left mouse button is down or when the staff type has no skill record.
void toggle_skill_filter(int staff_type) {
    if (!cpg || (key_state(VKEY_LBUTTON) & 0x8000)) return;
    skill_rec *chosen = (skill_rec *)find_obj(OBJ_SKILL, staff_type);
    if (!chosen) return;
    cpg->all_views[ALL_STAFF_FLAG] = 0;
    // Example: on a page of type 5, toggling 7 first leaves only 5 flagged, then adds 7, so two
    // are chosen. Toggling 7 again keeps the flags as they are, drops 7 and leaves one.
    if (!several_skills_chosen) {
        for (obj_rec *o = skill_list; o; o = o->next) ((skill_rec *)o)->vc.view_flags[ALL_STAFF_FLAG] = 0;
        skill_rec *own = (skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type);
        if (own) own->vc.view_flags[ALL_STAFF_FLAG] = 1;
    }
    unsigned char was_several = several_skills_chosen;
    chosen->vc.view_flags[ALL_STAFF_FLAG] = !chosen->vc.view_flags[ALL_STAFF_FLAG];
    several_skills_chosen = chosen_skill_count() > 1;
    if (class_view || by_service_on() || (several_skills_chosen && !was_several))
        compute_tallies(cpg->col_unit);
    count_page_rows();
    full_redraw();
    refresh_all_views();
}

// Adds a staff record named "<>" and puts the cursor on the last row. The rows are counted again
// first, so that page_row_count already includes the new record. Returns 0 off a block page or
// when no record could be made.
int add_empty_row() {
    if (!block_page || !new_obj(OBJ_STAFF, "<>")) return 0;
    count_page_rows();
    view_layout(0);
    cursor_col = 0;
    cursor_row = page_row_count;
    redraw_cells(0, cursor_row, page_col_count, page_row_count);
    // What lies below the row moves down with it: the "Add a row" button
    // and the scroll bar gap are painted again there.
    rect_rec row, client;
    rel_coords++;
    int shown = cell_rect(0, page_row_count, &row);
    rel_coords--;
    if (shown && main_hwnd && get_client_rect(main_hwnd, &client)) {
        client.top = row.bottom + 1;
        if (client.top < client.bottom) invalidate_rect(main_hwnd, &client, 0);
    }
    return 1;
}

// The cursor and its slot start at column 0, row 1; an empty row, if asked for, then moves the
// cursor to itself. Returns null when the page can't be made.
page_rec *add_skill_page(int rows, int cols, int staff_type, int refresh, int empty_row) {
    page_rec *pg = new_page(PAGE_BLOCK, rows, cols);
    if (!pg) return nullptr;
    pg->staff_type = staff_type;
    goto_page(pg, 0);
    if (view_slot < VIEW_SLOTS) {
        pg->slot_cur_col[view_slot] = 0;
        pg->slot_cur_row[view_slot] = 1;
    }
    cursor_col = 0;
    cursor_row = 1;
    if (empty_row) add_empty_row();
    goto_page(pg, refresh);
    return pg;
}

// ============================================================================
// Day values and per-day flags of records
// ============================================================================

unsigned char svc_exact_match;

// Returns 1 when the day holds the service itself, 2 when it holds a member of the service's pool,
// else 0. With a pool of 30 and 31, a day value of 31 gives 2, or 0 while svc_exact_match is on.
// The pool ends at its first 0.
int svc_day_has(const obj_rec *r, int index, int service) {
    if (!r || !r->days || index < 1 || index > DAY_LAST_INDEX) return 0;
    int v = r->days->v[index];
    if (!v) return 0;
    if (v == service) return 1;
    if (svc_exact_match) return 0;
    // Looked up each time: a record kept from an earlier call may have been
    // freed with its document.
    const service_rec *s = (const service_rec *)find_obj(OBJ_SERVICE, service);
    if (!s) return 0;
    for (int i = 0; i < MAX_POOL && i < POOL_MATCH_MAX && s->pool[i]; i++)
        if (s->pool[i] == v) return 2;
    return 0;
}

// Works on days from up to but not including to. Bit 2*a is the flag written here, and a day with
// only bit a is left alone. With a = 4 and set 1, a value of 0 becomes 8, 12 becomes 8 and 4 stays
// 4; set 0 turns 8 back into 0.
int set_day_flag_range(obj_rec *r, int a, int set, int from, int to) {
    if (!r || a <= 0) return 0;
    if (from < 1) from = 1;
    if (to > DAY_ARRAY_LEN) to = DAY_ARRAY_LEN;
    int both = a | (2 * a);
    // A negative set only asks: the answer is 1 once more than 200 days of the range carry the
    // flag. No array is made for the question.
    if (set < 0) {
        int n = 0;
        for (int i = from; r->xpay && i < to; i++)
            if ((r->xpay->v[i] & (2 * a)) && ++n > 200) return 1;
        return 0;
    }
    if (from >= to) return 0;
    if (!r->xpay) r->xpay = new_day_array(r->id);
    if (!r->xpay) return 0;
    for (int i = from; i < to; i++) {
        int16_t &v = r->xpay->v[i];
        if (!(v & both) || (v & (2 * a))) {
            v = (int16_t)(v & ~both);
            if (set > 0) v = (int16_t)(v | (2 * a));
        }
    }
    // The table repaints just the cursor's row, so a caller changing a record on another row has
    // to redraw that row itself.
    if (calendar_view)
        full_redraw();
    else
        redraw_cells(0, cursor_row, page_col_count, cursor_row);
    return 0;
}

// ============================================================================
// The page title
// ============================================================================

enum { TITLE_MAX = 780 };

void edit_page_title() {
    if (!cpg || person_view) return;
    // In the table the title is edited with the cursor on the corner cell; the calendar keeps its
    // cursor.
    if (!calendar_view) cursor_col = cursor_row = 0;
    char shown[TITLE_MAX + 1], text[TITLE_MAX + 1];
    str_copy_n(view_title(), shown, TITLE_MAX);
    // The stored title may hold %-codes that the shown one expands: then
    // the stored text is what is edited.
    int cleared = cpg->title && !str_equal(cpg->title, shown);
    str_copy_n(cleared ? cpg->title : shown, text, TITLE_MAX);
    cancelled = 0;
    int ok = edit_title_text(text, TITLE_MAX);
    editor_forward_pending();
    if (!ok || cancelled) {
        if (cleared) full_redraw();
        return;
    }
    str_trim(text);
    int changed = !str_equal(text, shown);
    if (changed) {
        // In the by-service view the block pages share one title, so each of them gets its own
        // copy of the text.
        if (by_service_on() && cpg->kind_field == PAGE_BLOCK) {
            for (obj_rec *o = page_list; o; o = o->next)
                if (o->kind_field == PAGE_BLOCK) str_set(text, &((page_rec *)o)->title);
        } else {
            str_set(text, &cpg->title);
        }
        mark_modified();
    }
    if (cleared || changed) {
        view_title();
        full_redraw();
    }
}

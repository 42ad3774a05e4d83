// Menu updating.
//
// The first opening of the View, Options and Window menus turns their
// listed items owner-drawn; the main window measures and paints them
// (views/menu_items.h).
#include "shell/menus.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/menu.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "shell/commands.h"
#include "shell/commands_file.h"
#include "shell/hover_tips.h"
#include "shell/messages.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/toolbox_mgr.h"
#include "web/hosted.h"

// Brings a drop-down up to date at the moment it opens, from the current page, view flags,
// settings and object lists. update_menus is the entry: it fills the two staff-move popups itself,
// and sends a top-level drop-down to its own updater by position. The updaters rebuild changing
// lists, re-place items that only some views offer, and set grey states and ticks through
// menu_item_state. Owner-drawn conversion comes last, because the updaters put items back as plain
// strings. The popup handles and menu_converted outlive a single opening, so menus_forget has to
// clear them when the menu bar goes.
unsigned char menu_converted[MENU_TOPS];

// The items each drop-down turns owner-drawn when it first opens, 0-ended.
static const unsigned owner_drawn_view[] = {40068, 40064, 40060, 40030, 40022, 40072,
                                            40024, 40069, 40063, 40104, 40110, 0};
static const unsigned owner_drawn_options[] = {40029, 40026, 40027, 40075, 40087, 0};
static const unsigned owner_drawn_window[] = {40025, 40091, 40089, 40015, 40065,
                                              40020, 40093, 40103, 40109, 0};

// Makes the listed items of a drop-down owner-drawn (those not yet so: the
// other schedule kind's menu bar has its own items).
static void convert_owner_drawn(menu_rec *menu, const unsigned *ids) {
    // A negative state means this menu has no such item, and an item already owner-drawn is passed
    // over. That makes the call harmless to repeat, and update_menus does repeat it at each
    // opening, so a listed item that was put back as a plain string is converted again.
    for (; ids && *ids; ids++) {
        int state = get_menu_state(menu, *ids, MENU_BYCOMMAND);
        if (state >= 0 && !(state & MENU_OWNERDRAW)) make_owner_drawn(menu, *ids);
    }
}

// Both states are set outright on each call, so nothing remains from an earlier opening. The id is
// a command id; items that open a popup go through enable_sub instead.
void menu_item_state(menu_rec *menu, unsigned id, int enabled, int ticked) {
    enable_menu_item(menu, id, enabled ? MENU_ENABLED : (MENU_GRAYED | MENU_DISABLED));
    check_menu_item(menu, id, ticked ? MENU_CHECKED : MENU_UNCHECKED);
}

// A doubled "&&" is a literal ampersand and is stepped over as a pair: "Shifts && c&all" gives
// 'a', not a space. A lone "&" at the very end gives 0. The cast to unsigned char keeps tolower
// within its defined range for letters above 127.
int menu_hot_letter(const char *text) {
    for (const char *p = text; *p; p++) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            p++;
            continue;
        }
        return p[1] ? tolower((unsigned char)p[1]) : 0;
    }
    return 0;
}

// The present state is read first and passed back with the owner-draw bit added, so grey and tick
// survive the change. The item data then holds the hot letter, which menu_char_item searches for.
// If the text or the state can't be read, the item is left as it was. At most 40 characters of the
// text are looked at, so a hot letter must fall within them.
void make_owner_drawn(menu_rec *menu, unsigned id) {
    char text[41];
    if (get_menu_string(menu, id, text, sizeof text, MENU_BYCOMMAND) < 0) return;
    int state = get_menu_state(menu, id, MENU_BYCOMMAND);
    if (state < 0) return;
    modify_menu(menu, id, (unsigned)state | MENU_OWNERDRAW, id, text);
    set_menu_item_data(menu, id, MENU_BYCOMMAND, (uintptr_t)menu_hot_letter(text));
}

// ch has to be lower-case already, since make_owner_drawn stores lower-cased letters and the
// comparison is exact. The first match wins. The added 0x20000 keeps a match at position 0
// distinct from the 0 that means no match; position 3 gives 0x20003.
intptr_t menu_char_item(menu_rec *menu, int ch) {
    int n = get_menu_item_count(menu);
    for (int i = 0; i < n; i++)
        if ((int)get_menu_item_data(menu, (unsigned)i, MENU_BYPOSITION) == ch) return i + 0x20000;
    return 0;
}

// The old tail is removed by deleting again and again at the same position, as the items below
// move up each time. Whatever stood from that position on is lost, so the backup, separator and
// exit items have to be appended again after the recent files.
void build_recent_items(menu_rec *m, int from) {
    while (get_menu_item_count(m) > from) delete_menu(m, (unsigned)from, MENU_BYPOSITION);
    for (int n = 0; n < MAX_RECENT; n++) {
        // An empty slot is skipped but still uses up its number. The command id therefore stays
        // CMD_RECENT_FIRST plus the index in recent_fns, whatever gaps the list has.
        if (!recent_fns[n][0]) continue;
        char path[RECENT_PATH];
        // Shortening works on this copy, so recent_fns keeps the full path. The precision also
        // stops the read at the buffer's size.
        snprintf(path, sizeof path, "%.*s", (int)sizeof path - 1, recent_fns[n]);
        // The first 9 or 10 characters are kept out of the shortening, which is given only the
        // rest of the path. The length test makes sure that path + keep still points inside the
        // string.
        int keep = n >= 10 ? 10 : 9;
        if ((int)strlen(path) > keep) path_shorten(path + keep, 30);
        char text[RECENT_PATH + 16];
        // The digit runs from 1 to 9 and then starts over: slot 0 shows 1, slot 8 shows 9 and slot
        // 9 shows 1 again. Slots sharing a digit still differ in their command ids.
        snprintf(text, sizeof text, "&%d   %s", n % 9 + 1, path);
        append_menu(m, MENU_STRING, CMD_RECENT_FIRST + n, text);
    }
    append_menu(m, MENU_STRING, CMD_OPEN_BACKUP, "     Open from &Backup folder..");
    append_menu(m, MENU_SEPARATOR, 0, nullptr);
    append_menu(m, MENU_STRING, CMD_EXIT, "E&xit");
}

// "Convert to" (40102), while a page is current, makes next year's
// schedule from this one. A block schedule offers it once its year is under
// way (its third month begun) unless Ctrl asks for it sooner; no schedule
// offers a year two ahead of today's before December unless Ctrl asks.
static void place_convert_item(menu_rec *m) {
    while (get_menu_state(m, CMD_CONVERT, MENU_BYCOMMAND) >= 0) delete_menu(m, CMD_CONVERT, MENU_BYCOMMAND);
    // The old item is already gone here, so each early return below leaves the menu without a
    // Convert item.
    if (!cpg) return;
    // Called for its effect on today_year and today_month, which are read next; the day number
    // itself is not needed.
    today_day_number();
    int year = today_year, month = today_month;
    int ctrl = (key_modifiers() & KEY_MOD_CTRL) != 0;
    char suffix[16] = "";
    if (acad_sched) {
        // With acad_start_month 6 the bound is (6 + 3) % 13 = 9, so months 1 to 8 of the
        // schedule's own year count as early. A schedule for a later year is early in any month,
        // one for a past year never is.
        int early = (sched_year == year && month < (acad_start_month + 3) % 13) || sched_year > year;
        if (early && !ctrl) return;
        // A block schedule's year spans two calendar years, so the text names both: sched_year
        // 2025 gives target 2026 and suffix "-2027", shown as "Convert to 2026-2027 ...".
        snprintf(suffix, sizeof suffix, "-%d", sched_year + 2);
    }
    int target = (acad_sched ? sched_year : last_year) + 1;
    // For call and shift schedules this limit holds even with Ctrl down. With today in 2025, a
    // last_year of 2027 gives 2028 and no item, while a last_year of 2026 gives 2027, which the
    // next test allows in December or with Ctrl.
    if (!acad_sched && target > year + 2) return;
    if (target == year + 2 && month < 12 && !ctrl) return;
    char text[48];
    snprintf(text, sizeof text, "&Convert to %d%s ...", target, suffix);
    insert_menu(m, acad_sched ? 3 : 2, MENU_BYPOSITION | MENU_STRING, CMD_CONVERT, text);
}

static void update_file_menu(menu_rec *m) {
    char text[40];
    snprintf(text, sizeof text, "&Save%s\t^S", change_count ? " [needed]" : "");
    int state = get_menu_state(m, CMD_SAVE, MENU_BYCOMMAND);
    // The owner-draw bit is cleared so that the item takes the new text as an ordinary string; the
    // other state bits are passed back unchanged.
    if (state >= 0) modify_menu(m, CMD_SAVE, (unsigned)state & ~MENU_OWNERDRAW, CMD_SAVE, text);
    int page = cpg != nullptr;
    // A new schedule can be saved before it has a page: Save As is always
    // offered (its first save asks for the name).
    menu_item_state(m, CMD_SAVE, page, 0);
    menu_item_state(m, CMD_SAVE_AS, 1, 0);
    menu_item_state(m, CMD_PRINT, page, 0);
    menu_item_state(m, CMD_PRINT_PREVIEW, page, 0);
    build_recent_items(m, acad_sched ? 14 : 13);
    place_convert_item(m);
}

// The "Move to" and "Move all to" popups of block schedules: made on first
// use, inserted before "Re&move" and kept for the run ("Move all to" only
// in its season).
menu_rec *move_to_menu, *move_all_menu;

// Where "Re&move" is in the Edit menu, -1 when it is not there.
static int remove_position(menu_rec *m) {
    for (int i = 0; i < get_menu_item_count(m); i++)
        if (get_menu_item_id(m, i) == (int)CMD_REMOVE) return i;
    return -1;
}

// Finds a popup by its handle, because an item that opens a popup has no command id to search for.
// Returns -1 when the popup is not in m.
static int position_of_sub(menu_rec *m, menu_rec *sub) {
    for (int i = 0; i < get_menu_item_count(m); i++)
        if (get_sub_menu(m, i) == sub) return i;
    return -1;
}

// Does nothing when the popup is not in the menu. The position is looked up afresh each time,
// since items inserted or deleted above it move it.
static void enable_sub(menu_rec *m, menu_rec *sub, int enabled) {
    int pos = position_of_sub(m, sub);
    if (pos >= 0)
        enable_menu_item(m, (unsigned)pos,
                         MENU_BYPOSITION | (enabled ? MENU_ENABLED : MENU_GRAYED | MENU_DISABLED));
}

static void update_move_popups(menu_rec *m) {
    // In these views the popups are neither made nor updated; any made earlier stay in the menu in
    // their last state.
    if (!acad_sched || transposed_view) return;
    if (!move_to_menu) {
        // Both popups go in directly before "Re&move". "Move to" is made first, so "Move all to"
        // lands between it and "Re&move". Without a "Re&move" item there is no place for a new
        // popup, and the update ends here.
        int at = remove_position(m);
        if (at < 0) return;
        move_to_menu = create_popup_menu();
        insert_menu(m, (unsigned)at, MENU_BYPOSITION | MENU_POPUP, (uintptr_t)move_to_menu, "Move to");
    }
    enable_sub(m, move_to_menu, (block_page || clinic_layer) && cursor_row >= 1);

    int today = today_day_number();
    // Ctrl stands in for month 6, which passes the month <= 7 test below, so "Move all to" can be
    // had at any time of the year.
    int month = (key_modifiers() & KEY_MOD_CTRL) ? 6 : month_of_day(today);
    // A day number on the same scale as today, or 0 when none is set. A nonzero value lets the
    // popup be made after month 7 too.
    int cvtd = sch_hdr.cvtd;
    if (!move_all_menu) {
        int at = remove_position(m);
        if (at >= 0 && (cvtd || month <= 7)) {
            move_all_menu = create_popup_menu();
            insert_menu(m, (unsigned)at, MENU_BYPOSITION | MENU_POPUP, (uintptr_t)move_all_menu,
                        "Move all to");
        }
    } else if (month > 7 && (!cvtd || today - cvtd > 60)) {
        // The season of moving whole classes is over.
        int pos = position_of_sub(m, move_all_menu);
        // Reached after month 7 when cvtd is 0 or more than 60 days back: at 60 days the popup
        // stays, at 61 it goes.
        if (pos >= 0) delete_menu(m, (unsigned)pos, MENU_BYPOSITION);
        move_all_menu = nullptr;
        // Clearing this has to go with the removal. A value left here would satisfy the cvtd test
        // above, and the next opening would make the popup again.
        sch_hdr.cvtd = 0;
    }
    if (move_all_menu) enable_sub(m, move_all_menu, block_page);
}

// One item per block page of another staff type than the current row's
// person (or the page's).
static void fill_move_popup(menu_rec *m, unsigned first_id) {
    while (get_menu_item_count(m) > 0) delete_menu(m, 0, MENU_BYPOSITION);
    int own = cpg ? cpg->staff_type : 0;
    // cur_row may be something other than a person. Only when the staff lookup by its id gives
    // back this very object is its kind_field taken as a staff type; otherwise the page's type
    // stands, or 0 without a page.
    if (cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row) own = cur_row->kind_field;
    for (obj_rec *p = page_list; p; p = p->next) {
        if (p->kind_field != PAGE_BLOCK) continue;
        int type = ((page_rec *)p)->staff_type;
        obj_rec *skill = find_obj(OBJ_SKILL, type);
        if (type == own || !skill) continue;
        // The command id carries the staff type: type 7 becomes 317 in "Move to" and 417 in "Move
        // all to". The bases 310 and 410 lie 100 apart, so types must stay below 100 for the two
        // ranges not to overlap.
        append_menu(m, MENU_STRING, first_id + (unsigned)type, skill->name);
    }
}

void menus_forget() {
    // The popups went with the menu bar that held them.
    move_to_menu = move_all_menu = nullptr;
    // The drop-downs of a later menu bar count as not yet opened.
    memset(menu_converted, 0, sizeof menu_converted);
}

static void update_edit_menu(menu_rec *m) {
    int page = cpg != nullptr;
    // A table cell must lie within the table's rows and columns, both counted from 1. In the
    // calendar only the row has an upper bound, as the column there is not limited by
    // table_col_count.
    int on_cell = page && cursor_col >= 1 && cursor_row >= 1 && cursor_row <= table_row_count &&
                  (calendar_view || cursor_col <= table_col_count);
    menu_item_state(m, CMD_FIND, page && cursor_row >= 1, 0);
    // On a block page Remove is also offered with the cursor above the first row, provided the
    // cursor is on no kind of cell.
    menu_item_state(m, CMD_REMOVE, page && (cursor_row >= 1 || (block_page && cursor_cell_kind() == CK_NONE)),
                    0);
    menu_item_state(m, CMD_REPLACE, on_cell, 0);
    menu_item_state(m, CMD_CUT, on_cell, 0);
    menu_item_state(m, CMD_COPY, on_cell, 0);
    menu_item_state(m, CMD_UNDO, undo_top > 0, 0);
    menu_item_state(m, CMD_REDO, redo_top > 0, 0);
    menu_item_state(m, CMD_PASTE, page && can_paste(), 0);
    update_move_popups(m);
}

// The Schedule menu of block schedules: the call, shift and clinic pages,
// then one item per block page.
static void update_schedule_menu(menu_rec *m) {
    while (get_menu_item_count(m) > 0) delete_menu(m, 0, MENU_BYPOSITION);
    // A page item is there to use when its page exists or can be made
    // (a call service, a shift service, a clinic).
    int has[10] = {};
    // The range test guards the ten entries of has; a page kind outside 0 to 9 is passed over.
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field >= 0 && p->kind_field < 10) has[p->kind_field] = 1;
    for (obj_rec *v = service_list; v; v = v->next) {
        if (v->kind_field == SVC_CALL) has[PAGE_CALL] = 1;
        if (v->kind_field == SVC_SHIFT) has[PAGE_SHIFT] = 1;
    }
    if (clinic_list) has[PAGE_CLINIC] = 1;
    struct {
        unsigned id;
        int type;
        const char *text;
    } fixed[] = {{CMD_CALL_PAGE, PAGE_CALL, "&Call schedule\tCtrl+A"},
                 {CMD_SHIFT_PAGE, PAGE_SHIFT, "&Shift schedule"},
                 {CMD_CLINIC_PAGE, PAGE_CLINIC, "C&linic schedule\tCtrl+L"}};
    for (auto &f : fixed) {
        append_menu(m, MENU_STRING, f.id, f.text);
        menu_item_state(m, f.id, has[f.type], cpg && cpg->kind_field == f.type);
    }
    append_menu(m, MENU_SEPARATOR, 0, nullptr);
    // n counts block pages only, so the command id names the nth block page in page_list order,
    // not the page's place in the whole list. The loop stops after 59 items, which keeps the ids
    // within CMD_BLOCK_PAGE_FIRST to CMD_BLOCK_PAGE_FIRST + 58.
    int n = 0;
    for (obj_rec *p = page_list; p && n < 59; p = p->next) {
        if (p->kind_field != PAGE_BLOCK) continue;
        page_rec *pg = (page_rec *)p;
        obj_rec *type = find_obj(OBJ_SKILL, pg->staff_type);
        char text[NAME_SIZE + 32];
        // A staff type with no matching skill falls back to the page's own name.
        snprintf(text, sizeof text, "%s %s", type ? type->name : p->name,
                 pg->view_mode == 2 ? "call statistics" : "block");
        append_menu(m, MENU_STRING, CMD_BLOCK_PAGE_FIRST + n, text);
        check_menu_item(m, CMD_BLOCK_PAGE_FIRST + n, cpg == pg ? MENU_CHECKED : MENU_UNCHECKED);
        n++;
    }
}

// An item that only some views offer: taken out, then put back before
// `before` (at the end when that is not there) when shown, ticked as asked.
static void place_item(menu_rec *m, unsigned id, const char *text, unsigned before, int shown, int ticked) {
    while (get_menu_state(m, id, MENU_BYCOMMAND) >= 0) delete_menu(m, id, MENU_BYCOMMAND);
    // The item has been taken out by now even when it is to be shown, so a changed text or tick
    // never leaves a second copy behind.
    if (!shown) return;
    // `before` is looked up first, and a failed insert also ends in the append, so a shown item is
    // not lost for want of its neighbour. It comes back as a plain string without a tick, hence
    // the state call after it.
    if (get_menu_state(m, before, MENU_BYCOMMAND) < 0 || !insert_menu(m, before, MENU_STRING, id, text))
        append_menu(m, MENU_STRING, id, text);
    menu_item_state(m, id, 1, ticked);
}

static void update_view_menu(menu_rec *m) {
    // Block schedules offer these two items only in some views, so they are put in and taken out
    // here. Other schedules keep them in the menu for good, and the end of this function only sets
    // their states.
    if (acad_sched) {
        place_item(m, CMD_SPLIT_SW_DZ, "Split-block switch days", CMD_XCOV_MARKERS, svc_rows,
                   settings.split_sw_dz);
        place_item(m, CMD_SPOUSE_PROBLEMS, "Sph", CMD_SHOW_REQUESTS, call_page || shift_page,
                   settings.spouse_problems);
    }
    int page = cpg != nullptr;
    int unit_ok = acad_sched ? block_page : 1;
    // This relies on the unit commands having consecutive ids in the order of the col_unit values:
    // col_unit 0 ticks CMD_UNIT_DAY, 1 the next one, and so on.
    for (unsigned id = CMD_UNIT_DAY; id <= CMD_UNIT_CUSTOM; id++)
        menu_item_state(m, id, unit_ok, block_page && cpg && cpg->col_unit == id - CMD_UNIT_DAY);
    // `page` is tested before view_mode is read, since cpg is null when no page is current. The
    // three ticks exclude each other, as each stands for a different view_mode.
    menu_item_state(m, CMD_TABLE, page, page && cpg->view_mode == 0);
    menu_item_state(m, CMD_CALENDAR, page, page && cpg->view_mode == 1);
    menu_item_state(m, CMD_STATISTICS, page, page && cpg->view_mode == 2);
    int block_pages = 0;
    for (obj_rec *p = page_list; p; p = p->next) block_pages += p->kind_field == PAGE_BLOCK;
    menu_item_state(m, CMD_ALL_STAFF, (block_page || clinic_page) && block_pages > 1,
                    settings.all_staff_view);
    menu_item_state(m, CMD_BY_SERVICE, block_page || clinic_page, by_service_on());
    // The transposed view has its own setting, where any nonzero value ticks the item. In the
    // normal view only the value 1 does.
    menu_item_state(m, CMD_XCOV_MARKERS, block_page,
                    transposed_view ? settings.xcov_markers_t : settings.xcov_markers == 1);
    menu_item_state(m, CMD_CLINIC_DAYS, transposed_view ? block_page : (svc_rows || calendar_view),
                    settings.show_clinic_days);
    menu_item_state(m, CMD_CALL_DAYS, block_page && calendar_view, settings.show_call_days);
    menu_item_state(m, CMD_SHOW_REQUESTS, svc_rows || calendar_view || block_page, settings.show_requests);
    menu_item_state(m, CMD_PREREQ_CHECK, block_page, settings.prereq_check_on);
    menu_item_state(m, CMD_STAFFING_PROBLEMS, call_page, settings.show_staffing_problems);
    menu_item_state(m, CMD_TOOLBAR, page, settings.show_toolbar);
    menu_item_state(m, CMD_PAGE_TITLE, page, settings.show_page_title);
    if (!acad_sched) {
        menu_item_state(m, CMD_SPLIT_SW_DZ, 1, settings.split_sw_dz);
        menu_item_state(m, CMD_SPOUSE_PROBLEMS, 1, settings.spouse_problems);
    }
}

// Whether some service has services pooled with it.
static int any_pooled_service() {
    // A nonzero first pool entry is enough to tell that a service has others pooled with it; the
    // search ends at the first such service.
    for (obj_rec *o = service_list; o; o = o->next)
        if (((const service_rec *)o)->pool[0]) return 1;
    return 0;
}

static void update_options_menu(menu_rec *m) {
    place_item(m, CMD_USE_ABBREVS, "Use abbreviations", CMD_ALT_ABBREV,
               (block_page && transposed_view) || swapped_axes, settings.use_abbreviations);
    // Off-service flags belong to block schedules' call and shift pages.
    place_item(m, CMD_FLAG_OFF_SERVICE, "Flag off-service assignments", CMD_ASTERISK_DUALS,
               acad_sched && (call_page || shift_page), settings.flag_off_service);
    if (acad_sched) {
        // The text depends on the setting, which is why the item is placed anew. Value 2 names
        // call as well, and "&&" shows as a single ampersand. Any nonzero value ticks the item.
        place_item(m, CMD_FLAG_CONFLICTS,
                   settings.flag_conflicts == 2 ? "Flag conflicting shifts && call"
                                                : "Flag conflicting shifts",
                   CMD_ASTERISK_DUALS, shift_page, settings.flag_conflicts);
    } else {
        menu_item_state(m, CMD_FLAG_CONFLICTS, !person_view, settings.flag_conflicts);
    }
    char text[48];
    // Bit 0x80 of the setting only adds the exception to the text; the tick below follows the
    // whole value, so any nonzero setting shows as on.
    snprintf(text, sizeof text, "&Color-code staff by type%s",
             (settings.color_by_type & 0x80) ? ", but not at Kavri" : "");
    // This item and Autofill are rewritten by position, so they must remain the first two of the
    // Options menu. The rewrite sets the item's flags anew, so the tick has to be set after it.
    modify_menu(m, 0, MENU_BYPOSITION | MENU_STRING, CMD_COLOR_BY_TYPE, text);
    check_menu_item(m, CMD_COLOR_BY_TYPE, settings.color_by_type ? MENU_CHECKED : MENU_UNCHECKED);
    modify_menu(m, 1, MENU_BYPOSITION | MENU_STRING, CMD_AUTOFILL,
                block_page ? "&Autofill N+1" : "&Autofill call");
    // No setting switches short blocks on: a block page's count of one- or
    // two-week blocks is enough.
    menu_item_state(m, CMD_AUTOFILL, callshift_view || class_view || has_short_blocks(1),
                    block_page ? settings.autofill_block : settings.autofill_on);
    // The alternate abbreviation shows where abbreviations are shown: on
    // call and shift pages (unless "Use abbreviations" is offered and off),
    // in a block table that lists them, or transposed with them on.
    int abbrevs_offered = (block_page && transposed_view) || swapped_axes;
    int abbrevs_shown = ((call_page || shift_page) && (!abbrevs_offered || settings.use_abbreviations)) ||
                        (block_page && settings.abbrev_with_name) ||
                        (block_page && transposed_view && settings.use_abbreviations);
    menu_item_state(m, CMD_ALT_ABBREV, abbrevs_shown, settings.alt_abbrev);
    menu_item_state(m, CMD_ASTERISK_DUALS, call_page || shift_page || (!acad_sched && !person_view),
                    settings.asterisk_duals);
    menu_item_state(m, CMD_MONTH_BREAKS, calendar_view, settings.cal_month_breaks);
    menu_item_state(m, CMD_LABELS_IN_CELLS, calendar_view, settings.cal_labels_in_cells);
    menu_item_state(m, CMD_WEEKDAY_HEADER, calendar_view, settings.cal_weekday_header);
    menu_item_state(m, CMD_DARKEN_BORDER, !calendar_view && block_page && settings.all_staff_view,
                    settings.darken_class_border);
    menu_item_state(m, CMD_SPLIT_RED, block_page && block_view, settings.split_blocks_red);
    menu_item_state(m, CMD_CLINIC_DAYS_RIGHT, block_page, settings.clinic_days_right);
    menu_item_state(m, CMD_ABBREV_WITH_NAME, block_page, settings.abbrev_with_name);
    menu_item_state(m, CMD_SHIFT_TIMES, shift_page, settings.shift_times_shown);
    menu_item_state(m, CMD_KEYSTROKE_SAVER, 1, settings.keystroke_saver);
    // One setting drives both directions: 2 is down, 1 is right and 0 is neither, so at most one
    // of the two is ticked. Moving on to an empty cell is offered only with a direction chosen.
    menu_item_state(m, CMD_MOVE_DOWN, 1, settings.move_after_entry == 2);
    menu_item_state(m, CMD_MOVE_RIGHT, 1, settings.move_after_entry == 1);
    menu_item_state(m, CMD_MOVE_TO_EMPTY, settings.move_after_entry != 0, settings.move_to_empty);
    menu_item_state(m, CMD_GO_HOME, 1, settings.go_home_post_call);
    menu_item_state(m, CMD_HILITE, 1, settings.hl_match);
    // Pooled highlighting depends on the general highlight setting and needs at least one service
    // with a pool, so the service list is searched only after the cheaper tests pass.
    menu_item_state(m, CMD_HL_POOLED,
                    settings.hl_match && block_page && !calendar_view && any_pooled_service(),
                    settings.hl_pooled);
}

static void update_reports_menu(menu_rec *m) {
    int block_pages = 0, clinics = clinic_list != nullptr;
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field == PAGE_BLOCK) block_pages++;
    // A call and shift schedule has no block-page list and no such report.
    menu_item_state(m, CMD_SERVICE_REPORT, acad_sched && block_pages > 0, block_page && by_service_on());
    // These two items are ticked by the view now on screen rather than by a saved setting.
    menu_item_state(m, CMD_CLINIC_REPORT, clinics, clinic_page && transposed_view);
    menu_item_state(m, CMD_TRANSPOSE, svc_rows && !calendar_view, swapped_axes);
}

// Window menu: each box's item is ticked while its box is open.
static void update_window_menu(menu_rec *m) {
    static const struct {
        unsigned id;
        const char *tmpl;
    } items[] = {{CMD_INFOBOX, "DET"},
                 {CMD_WEEKLY_CLINICS, "CLINIC"},
                 {CMD_STAFF_REQ, "STAFF_REQ"},
                 {CMD_STAFFED_WITH, "STBY"},
                 {CMD_PAIRINGS, "PAIRS"},
                 {CMD_FONT, "FONT"},
                 {CMD_CONTENT, "CONT"},
                 {CMD_TARGETS, "TARGET"},
                 {CMD_TALLY_PERIOD, "TSPAN"},
                 {CMD_CLINIC_BOX, "HALFD"},
                 {CMD_SPOUSE, "SPOUSE"},
                 {CMD_ALTER_EGO, "AEGO"},
                 {CMD_AUTOSCHEDULER, "CALL_BRAIN"},
                 {CMD_PATTERNS, "CPAT"},
                 {CMD_TEMPLATE, "TEMPLATE"},
                 {CMD_XCOVER, "XCOVER"},
                 {CMD_STAFF_POOL, "POOL"},
                 {CMD_PREREQS, "PQ"}};
    for (auto &it : items) {
        int i = tool_box_index(it.tmpl);
        int enabled = 1;
        // These three boxes are for block schedules only, so their items are greyed in the others.
        if (it.id == CMD_XCOVER || it.id == CMD_STAFF_POOL || it.id == CMD_PREREQS) enabled = acad_sched;
        if (it.id == CMD_TALLY_PERIOD)
            enabled = *tool_boxes[i].open_flag || svc_rows || class_view || clinic_page;
        menu_item_state(m, it.id, enabled, i >= 0 && *tool_boxes[i].open_flag);
    }
    // Requests and holidays take their ticks from the settings, not from tool_boxes, and their
    // enabled state is left alone.
    check_menu_item(m, CMD_REQUESTS, settings.dzoff_open ? MENU_CHECKED : MENU_UNCHECKED);
    check_menu_item(m, CMD_HOLIDAYS, settings.holiday_open ? MENU_CHECKED : MENU_UNCHECKED);
    menu_item_state(m, CMD_SETUP, cpg != nullptr, 0);
}

int update_menus(menu_rec *menu, int position) {
    // Nothing is touched while popup_tracking is set or while there is no main menu to compare
    // with.
    if (popup_tracking || !menu || !cur_menu) return 0;
    tip_cancel();
    // The staff-move popups sit inside the Edit menu, so their position counts within it and would
    // mean nothing in the bar. They are matched by handle before position is used as a top-level
    // one.
    if (menu == move_to_menu || menu == move_all_menu) {
        fill_move_popup(menu, menu == move_to_menu ? 310 : 410);
        return 0;
    }
    // Turns away other nested popups and menus that are not part of the bar, whose position could
    // pass for a top-level one.
    if (get_sub_menu(cur_menu, position) != menu) return 0;
    int top = position;
    // Without a Schedule menu the later drop-downs sit one place lower: View opens at position 2
    // and becomes 3, which is MENU_VIEW. File and Edit, at 0 and 1, need no shift.
    if (!acad_sched && top >= MENU_SCHEDULE) top++;
    switch (top) {
    case MENU_FILE:
        update_file_menu(menu);
        break;
    case MENU_EDIT:
        update_edit_menu(menu);
        break;
    case MENU_SCHEDULE:
        update_schedule_menu(menu);
        break;
    case MENU_VIEW:
        update_view_menu(menu);
        break;
    case MENU_OPTIONS:
        update_options_menu(menu);
        break;
    case MENU_REPORTS:
        update_reports_menu(menu);
        break;
    case MENU_WINDOW:
        update_window_menu(menu);
        break;
    case MENU_HELP:
        // The hosted edition is updated by its host.
        if (hosted_app) delete_menu(menu, CMD_UPDATE, MENU_BYCOMMAND);
        break;
    default:
        break;
    }
    // Conversion has to follow the updaters, since place_item and modify_menu leave plain string
    // items that would otherwise stay so until the next opening.
    if (top == MENU_VIEW) convert_owner_drawn(menu, owner_drawn_view);
    if (top == MENU_OPTIONS) convert_owner_drawn(menu, owner_drawn_options);
    if (top == MENU_WINDOW) convert_owner_drawn(menu, owner_drawn_window);
    // The bound protects the array from a drop-down that stands beyond the known top-level menus.
    if (top < MENU_TOPS) menu_converted[top] = 1;
    return 0;
}

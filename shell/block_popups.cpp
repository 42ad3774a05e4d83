// The right-click menus of a block page's column heading and of a person's
// block cell.
//
// Each builder notes where it placed its items, so that the choice is
// carried out by the item chosen: several items share a letter ("s" is the
// split date and the special-day highlight, "l" and "u" the rotation's and
// the block's lock items).
#include "shell/block_popups.h"

#include <cstdio>
#include <cstring>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/refresh.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "platform/queue.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "shell/cell_popup.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/grid_popup.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/highlight.h"
#include "views/redraw.h"

// Builds, shows and carries out two right-click menus, one for a block page's column heading and
// one for a block cell. A build function fills the list and records item positions in a static
// struct, bh or bc; the matching act function compares popup_choice with those positions, so it
// needs a build of the same list just before it. Some choices are posted as shell commands, while
// others change the page, the header, the settings or the services directly and redraw. Copied
// block dates stay in block_dates_copy between menus, so they can be pasted on another page.
saved_blocks_rec *block_dates_copy;

// Units follow the order of the width items: 0 days, then 1, 2 and 3 for one-, two- and four-week
// blocks, and 4 custom.
enum { UNIT_DAYS = 0, UNIT_CUSTOM = 4 };

static skill_rec *page_skill() {
    return cpg && cpg->staff_type ? (skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type) : nullptr;
}

// Gives an empty string when the page has no type or its skill is not found, so the questions can
// format it without a check.
static const char *page_type_name() {
    skill_rec *sk = page_skill();
    return sk ? sk->name : "";
}

// Posting lets the menu code finish first; the command runs when the main window next takes
// messages. Without a main window nothing happens.
static void post_command(unsigned id) {
    if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, id, 0);
}

// ---- The column heading --------------------------------------------------------------------

// The digit of a native n-week view's item (recut to one, two or four weeks).
static char native_digit(int recut) {
    return recut == 1 ? '1' : recut == 2 ? '2' : recut == 3 ? '4' : 0;
}

static struct {
    int bit_item[6]; // the items of bits 1, 2, 4, 8, 16, 32 (-1 not shown)
    int width[5];    // Dail&y detail, 1-, 2-, 4-week and custom blocks
    int native, copy, paste, insert;
    int special; // the first special-day item, -1 none
    int own;     // the page's own value is edited
    int value;   // the contents value shown
} bh;

static const int bit_of_item[6] = {BLKH_DATES, BLKH_NUMBERS, BLKH_MONTH, BLKH_SPLIT, BLKH_1A1B, BLKH_1ABCD};

// Callers use the result as an index without checking it, so a new contents bit must be added to
// bit_of_item before it gets an item.
static int bit_index(int bit) {
    for (int k = 0; k < 6; k++)
        if (bit_of_item[k] == bit) return k;
    return -1;
}

static int heading_ctrl() {
    return (popup_keys() & KEY_MOD_CTRL) != 0;
}

// A contents item; on a page with its own value an item that differs from
// the schedule-wide one is marked " *".
static void add_bit_item(pop_list *l, const char *text, int bit) {
    // A page value of 0 means the page follows the schedule-wide one, so nothing is starred. With
    // 3 on the page and 1 in the header, the exclusive-or leaves 2, and only the block number item
    // gets the star.
    int star = cpg->blkh && ((cpg->blkh ^ sch_hdr.blkh[0]) & bit);
    bh.bit_item[bit_index(bit)] =
        star ? pop_addf(l, bh.value & bit, "%s *", text) : pop_add(l, text, bh.value & bit);
}

int block_heading_build(pop_list *l) {
    pop_clear(l);
    // Filling the bytes with -1 makes each int -1, the mark of an item not shown; positions from
    // the previous menu would otherwise still match.
    memset(&bh, -1, sizeof bh);
    if (!cpg || !block_page) return 0;
    bh.own = heading_ctrl() || cpg->blkh;
    bh.value = cpg->blkh ? cpg->blkh : sch_hdr.blkh[0];
    add_bit_item(l, "&Block #s", BLKH_NUMBERS);
    add_bit_item(l, "&Dates", BLKH_DATES);
    if (block_view) {
        if (columns_are_months()) add_bit_item(l, "&Month name", BLKH_MONTH);
        pop_sep(l);
        add_bit_item(l, "Show &split date", BLKH_SPLIT);
        if (bh.value & BLKH_NUMBERS) {
            add_bit_item(l, "&Number as 1A 1B 2A 2B ...", BLKH_1A1B);
            add_bit_item(l, "&Number as 1ABCD 2ABCD ...", BLKH_1ABCD);
        }
    }
    pop_sep(l);
    static const char *const widths[5] = {"Dail&y detail", "&1-Week blocks", "&2-Week blocks",
                                          "&4-Week blocks", "&Custom blocks"};
    // On a page recut from saved blocks the tick goes to the recut width instead of col_unit. A
    // recut_type without a digit, such as custom, counts as not recut.
    int native = cpg->saved_blocks && native_digit(cpg->recut_type) ? cpg->recut_type : 0;
    int checked = native ? native : cpg->col_unit;
    for (int k = 0; k < 5; k++) bh.width[k] = pop_add(l, widths[k], checked == k);
    if (native) {
        pop_sep(l);
        bh.native = pop_addf(l, 0, "Make %c-week blocks the native &view...", native_digit(native));
    }
    if (cpg->col_unit == UNIT_CUSTOM || block_dates_copy) {
        pop_sep(l);
        if (cpg->col_unit == UNIT_CUSTOM) bh.copy = pop_add(l, "C&opy block dates", 0);
        if (block_dates_copy) bh.paste = pop_add(l, "&Paste block dates", 0);
        bh.insert = pop_add(l, "&Insert column", 0);
    }
    if (cpg->col_unit == UNIT_DAYS && cursor_col >= 1) {
        // The list length before the call is the position the first special-day item will get.
        bh.special = l->n;
        add_special_day_items(l, column_day_index(cursor_col));
    }
    return l->n;
}

// Writes the copied block starts into a page, with its first day and length.
static void paste_block_dates(page_rec *pg) {
    // Takes the whole array of starts, not just the first block_count. The column count is not set
    // here; the caller refreshes the page's units afterwards.
    const saved_blocks_rec *s = block_dates_copy;
    memcpy(pg->block_starts, s->block_starts, sizeof pg->block_starts);
    pg->block_count = s->block_count;
    pg->jd = s->jd;
    pg->ndays = s->ndays;
}

// A new column at the cursor column: the starts from there on move up one
// place and the new column takes two days of either neighbour.
static void insert_block_column() {
    int c = cursor_col, n = cpg->block_count;
    // The shift below writes up to index n + 2, so that index must still lie inside the array.
    if (c < 1 || c > n || n + 2 >= MAX_BLOCKS) return;
    // Recorded before the starts change, so that the undo step holds the old ones.
    undo_push(24, nullptr, cpg->col_unit + 1, 0);
    // Goes from the top down, so each start is moved before its place is overwritten.
    for (int k = n + 1; k >= c; k--) cpg->block_starts[k + 1] = cpg->block_starts[k];
    cpg->block_count = n + 1;
    cpg->cols++;
    cpg->block_starts[c] = (int16_t)(cpg->block_starts[c] - 2);
    cpg->block_starts[c + 1] = (int16_t)(cpg->block_starts[c + 1] + 2);
    page_col_count = cpg->cols;
    mark_modified();
    compute_tallies(cpg->col_unit);
    full_redraw();
    refresh_all_views();
}

void block_heading_act(pop_list *l, int letter) {
    // 255 means nothing was chosen. It becomes -1 and is refused at once, since -1 also marks
    // items not shown and would match one of them below.
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c < 0 || c >= l->n || !cpg) return;
    int ctrl = heading_ctrl();
    for (int k = 0; k < 5; k++)
        if (c == bh.width[k]) {
            post_command(CMD_UNIT_DAY + (unsigned)k);
            return;
        }
    // If the special-day code does not take the choice, the tests below still get it.
    if (bh.special >= 0 && c >= bh.special && special_day_act(l, c)) return;
    int u = bh.value;
    int bit = 0;
    for (int k = 0; k < 6; k++)
        if (c == bh.bit_item[k]) bit = bit_of_item[k];
    if (bit == BLKH_1A1B || bit == BLKH_1ABCD) {
        // The two numbering styles exclude each other: turning one on clears the other, while
        // choosing the ticked one turns it off and leaves plain numbers.
        u ^= bit;
        if (u & bit) u &= ~(bit == BLKH_1A1B ? BLKH_1ABCD : BLKH_1A1B);
    } else if (bit) {
        u ^= bit;
    } else if (c == bh.native) {
        char q[200];
        snprintf(q, sizeof q, "Change %s block page to use %d %c-week blocks as the standard view?",
                 page_type_name(), cpg->block_count, native_digit(cpg->recut_type));
        if (!ask_yes_no_cancel(q, nullptr, 0)) return;
        // Without saved blocks there is nothing to go back to, so the present starts become the
        // page's standard ones, and the next build no longer offers this item.
        cpg->saved_blocks = (saved_blocks_rec *)local_free(cpg->saved_blocks);
        cpg->recut_type = 0;
        mark_modified();
        redraw_row(0);
        return;
    } else if (c == bh.copy) {
        // Allocated at the first copy and reused by later ones, each replacing the dates held
        // before.
        if (!block_dates_copy) block_dates_copy = (saved_blocks_rec *)local_alloc(sizeof(saved_blocks_rec));
        if (!block_dates_copy) return;
        memcpy(block_dates_copy->block_starts, cpg->block_starts, sizeof cpg->block_starts);
        block_dates_copy->block_count = cpg->block_count;
        block_dates_copy->jd = cpg->jd;
        block_dates_copy->ndays = cpg->ndays;
        return;
    } else if (c == bh.paste && block_dates_copy) {
        // The current page is pasted into in either case; with Ctrl held the other block pages get
        // the same dates.
        for (obj_rec *o = page_list; o; o = o->next)
            if (o == cpg || (ctrl && o->kind_field == PAGE_BLOCK)) paste_block_dates((page_rec *)o);
        set_cur_page_units(nullptr, 1);
        page_col_count = cpg->cols;
        mark_modified();
        compute_tallies(cpg->col_unit);
        full_redraw();
        return;
    } else if (c == bh.insert) {
        insert_block_column();
        return;
    } else {
        (void)letter;
        return;
    }
    // A heading shows at least one of dates, block numbers and month names.
    if (!(u & (BLKH_DATES | BLKH_NUMBERS | BLKH_MONTH))) u |= BLKH_DATES;
    int changed;
    // Once a page has its own value, edits go there even without Ctrl; otherwise they change the
    // header value, which is shared by the pages that have none. The fallback above keeps u from
    // being 0, which in a page would mean no value of its own.
    if (bh.own || ctrl) {
        changed = cpg->blkh != u;
        cpg->blkh = (uint8_t)u;
    } else {
        changed = sch_hdr.blkh[0] != u;
        sch_hdr.blkh[0] = u;
    }
    if (changed) {
        mark_modified();
        redraw_row(0);
    }
}

int block_heading_popup(int letter) {
    pop_list *l = new pop_list;
    // With Ctrl on a page that has its own value, the question takes the menu's place, and
    // declining it opens no menu either. A call with a letter skips this and goes on to the items.
    if (!letter && cpg && cpg->blkh && heading_ctrl()) {
        char q[160];
        snprintf(q, sizeof q, "Clear custom header setting for %s page?", page_type_name());
        if (ask_yes_no_cancel(q, nullptr, 0)) {
            cpg->blkh = 0;
            mark_modified();
            redraw_row(0);
        }
        delete l;
        return 0;
    }
    block_heading_build(l);
    int chosen = letter ? pop_pick_letter(l, letter) : pop_show(l);
    // An item can be chosen without giving a letter, so popup_choice is looked at as well.
    if (chosen || popup_choice != 255) block_heading_act(l, chosen);
    delete l;
    return 0;
}

// ---- The block cell ------------------------------------------------------------------------

static struct {
    staff_rec *person;
    service_rec *rot;
    int first, end; // the block's day indexes [first, end)
    int request, copy, copy_clinics, copy_calls, paste;
    int lock, lock_block, unlock_all, unlock_block;
    int no_blue, all_blue;
    int show_requests, xcov;
} bc;

// Day entries of 0 or below name no rotation and give null, as does an id that is not found.
static service_rec *rotation(int id) {
    return id > 0 ? (service_rec *)find_obj(OBJ_SERVICE, id) : nullptr;
}

// Morning and afternoon count separately: three days with both and one with a morning only give 7.
// Days outside 1 to DAY_LAST_INDEX are left out, so a block reaching past the loaded range is
// counted in part.
static int clinic_half_days(const staff_rec *p, int first, int end) {
    int k = 0;
    for (int i = first; i < end && i <= DAY_LAST_INDEX; i++) {
        if (i < 1) continue;
        k += p->clinic_am && p->clinic_am->v[i];
        k += p->clinic_pm && p->clinic_pm->v[i];
    }
    return k;
}

// Whether the person holds any call or shift line on a day of the block.
static int on_call_in(const staff_rec *p, int first, int end) {
    // Reads through the lines day by day and stops at the first one that holds the person's id.
    for (obj_rec *o = line_list; o; o = o->next) {
        if (!o->days) continue;
        for (int i = first < 1 ? 1 : first; i < end && i <= DAY_LAST_INDEX; i++)
            if (o->days->v[i] == p->id) return 1;
    }
    return 0;
}

// The distinct rotations of the block's days (at most what a block holds).
static int block_rotations(const staff_rec *p, service_rec **out, int size) {
    int n = 0;
    if (!p->days) return 0;
    // The day range comes from bc, not from the arguments, so block_cell_build must have set first
    // and end before this is called.
    for (int i = bc.first < 1 ? 1 : bc.first; i < bc.end && i <= DAY_LAST_INDEX; i++) {
        service_rec *s = rotation(p->days->v[i]);
        if (!s) continue;
        int seen = 0;
        for (int k = 0; k < n && !seen; k++) seen = out[k] == s;
        // Rotations beyond size are dropped without a sign; both callers give room for 64.
        if (!seen && n < size) out[n++] = s;
    }
    return n;
}

int block_cell_build(pop_list *l) {
    pop_clear(l);
    memset(&bc, -1, sizeof bc);
    // The fill above leaves the two pointers non-null but meaningless, so they are cleared before
    // the early return below.
    bc.person = nullptr;
    bc.rot = nullptr;
    reset_popup_slots();
    if (!cpg || cursor_row < 1 || cursor_col < 1) return 0;
    obj_rec *who = cell_obj(0, cursor_row);
    // Looking the id up among the staff and comparing the pointers proves that the row's object is
    // a person; an object of another kind leaves p null, and the menu goes on without the person's
    // items.
    staff_rec *p = who && find_obj(OBJ_STAFF, who->id) == who ? (staff_rec *)who : nullptr;
    bc.person = p;
    // The cursor's service and both day indexes have to be read while the window is set. It is put
    // back only if this call reports that it was changed.
    int held = set_block_year_window(1);
    obj_rec *s = cursor_service();
    service_rec *r = s && find_obj(OBJ_SERVICE, s->id) == s ? (service_rec *)s : nullptr;
    bc.first = column_day_index(cursor_col);
    // The start of the next column is the first day past the block, which makes the range
    // half-open.
    bc.end = column_day_index(cursor_col + 1);
    if (held) set_block_year_window(0);
    bc.rot = r;
    int k = p ? clinic_half_days(p, bc.first, bc.end) : 0;
    int calls = p && on_call_in(p, bc.first, bc.end);

    bc.request = pop_add(l, "Add a &request...", 0);
    if (r) {
        bc.copy = pop_add(l, "&Copy", 0);
        if (k > 0) bc.copy_clinics = pop_add(l, "Copy - &with clinics", 0);
        if (calls)
            bc.copy_calls = pop_add(l, k > 0 ? "Copy - with c&all && clinics" : "Copy - with c&all", 0);
    }
    if (can_paste()) bc.paste = pop_add(l, "Paste (&V)", 0);
    if (r) {
        pop_sep(l);
        bc.lock = pop_addf(l, r->lok, "&Lock %s", r->name);
        if (p && p->days) {
            service_rec *rots[64];
            int n = block_rotations(p, rots, 64), m = 0, self = 0, all_locked = 0;
            for (int i = 0; i < n; i++)
                if (rots[i]->lok) {
                    m++;
                    if (rots[i] == r) self = 1;
                }
            // Counts locked services in the whole schedule, to be compared with m, the number
            // locked within this block.
            for (obj_rec *o = service_list; o; o = o->next) all_locked += ((service_rec *)o)->lok != 0;
            if (m < n - self - 1) {
                if (r->lok)
                    bc.lock_block = pop_add(l, "&Lock all assignments in block", 0);
                else
                    bc.lock_block = pop_addf(l, 0, "&Lock all assignments in block except %s", r->name);
            }
            // True when a rotation other than the cursor's own is locked in the block. If the
            // cursor's is the only lock anywhere, neither unlock item appears, and the ticked lock
            // item above serves instead.
            int f = m > 0 && m > self;
            if (f || m < all_locked) {
                bc.unlock_all = pop_add(l, "&Unlock all", 0);
                // Offered only when locks exist outside the block too. With 2 locked here and 5 in
                // all, both items show; with 2 and 2 they would do the same, so just the first
                // does.
                if (f && m < all_locked) bc.unlock_block = pop_add(l, "&Unlock all assignments in block", 0);
            }
        }
        pop_sep(l);
        bc.no_blue = pop_addf(l, r->nobl, "Don't show %s as &blue text", r->name);
        int any = 0;
        // The item that overrides the blue setting appears only while at least one service has
        // nobl set.
        for (obj_rec *o = service_list; o && !any; o = o->next) any = ((service_rec *)o)->nobl != 0;
        if (any) bc.all_blue = pop_add(l, "Show all &blue text in Tarvex", settings.show_all_blue);
    }
    pop_sep(l);
    add_highlight_items(l, r);
    pop_sep(l);
    bc.show_requests = pop_add(l, "&show Requests", 0);
    bc.xcov = pop_add(l, "show &X-coverage", 0);
    return l->n;
}

// Locks (value 1) or unlocks the rotations of the cursor's block, leaving
// out the one given.
static void lock_block_rotations(int value, const service_rec *except) {
    // Works on the block noted in bc at the last build, and does nothing when the row is not a
    // person's. Marking and redrawing are left to the caller.
    service_rec *rots[64];
    int n = bc.person ? block_rotations(bc.person, rots, 64) : 0;
    for (int i = 0; i < n; i++)
        if (rots[i] != except) rots[i]->lok = (uint8_t)value;
}

void block_cell_act(pop_list *l, int letter) {
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c < 0 || c >= l->n) return;
    // Highlight items are settled by letter first; the position tests below see only what this
    // leaves.
    if (highlight_choice(letter)) return;
    service_rec *r = bc.rot;
    if (c == slot_highlight) {
        post_command(CMD_HILITE);
    } else if (c == bc.show_requests) {
        post_command(CMD_SHOW_REQUESTS);
    } else if (c == bc.xcov) {
        post_command(CMD_XCOV_MARKERS);
    } else if (c == bc.copy) {
        post_command(CMD_COPY);
    } else if (c == bc.copy_clinics || c == bc.copy_calls) {
        // The next Copy takes the clinics (and the calls) along, that one only.
        clinic_copy_mode = c == bc.copy_clinics ? 1 : 3;
        // Run at once, not posted: a posted copy would arrive after clinic_copy_mode is back to 0
        // and would leave the clinics out.
        do_command(CMD_COPY, 0);
        clinic_copy_mode = 0;
    } else if (c == bc.paste) {
        post_command(CMD_PASTE);
    } else if (c == bc.request) {
        // If requests are hidden, they are switched on and drawn before the dialog opens and the
        // new one is added.
        if (!settings.show_requests) {
            settings.show_requests = 1;
            redraw_all_cells();
        }
        show_requests_dialog();
        add_request(0, 1);
    } else if (r && c == bc.lock) {
        r->lok = !r->lok;
        mark_modified();
        set_highlight_code(r->id);
    } else if (r && (c == bc.lock_block || c == bc.unlock_all || c == bc.unlock_block)) {
        // Locking the block passes over the cursor's rotation, which keeps its state; unlocking
        // the block includes it. The last branch clears the lock of each service in the schedule,
        // in this block or not.
        if (c == bc.lock_block)
            lock_block_rotations(1, r);
        else if (c == bc.unlock_block)
            lock_block_rotations(0, nullptr);
        else
            for (obj_rec *o = service_list; o; o = o->next) ((service_rec *)o)->lok = 0;
        mark_modified();
        redraw_all_cells();
    } else if (r && (c == bc.no_blue || c == bc.all_blue)) {
        // show_all_blue is a program setting and leaves the schedule unmodified; nobl belongs to
        // the service, so changing it marks the schedule.
        if (c == bc.all_blue)
            settings.show_all_blue = !settings.show_all_blue;
        else {
            r->nobl = !r->nobl;
            mark_modified();
        }
        redraw_all_cells();
    }
}

int block_cell_popup() {
    pop_list *l = new pop_list;
    block_cell_build(l);
    int letter = pop_show(l);
    // Kept apart from the letter because an item may have none; either is enough to go on to the
    // action.
    int chosen = popup_choice == 255 ? -1 : popup_choice;
    term_printf("block_cell_popup %d:  %c\n", chosen, letter ? letter : ' ');
    if (letter || chosen >= 0) block_cell_act(l, letter);
    delete l;
    return 0;
}

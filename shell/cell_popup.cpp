// The right-click menu of a cell of a call or shift page, the day-heading
// menu it embeds, the special-day items, and the page menus of block pages.
//
// Each menu notes the index of every item it placed in a local record, so
// that the choice is carried out by the item chosen, not by its letter,
// which several items share.
#include "shell/cell_popup.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/row_list.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/custom_times.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/range_sel.h"
#include "model/records.h"
#include "model/remove.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/start_page.h"
#include "model/term.h"
#include "model/text.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/box_open.h"
#include "panels/box_refresh.h"
#include "panels/late_box.h"
#include "panels/note_box.h"
#include "panels/note_ops.h"
#include "panels/notify_box.h"
#include "panels/pending_boxes.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/service_pager.h"
#include "panels/side_boxes.h"
#include "platform/queue.h"
#include "rules/box_refresh.h"
#include "rules/day_after.h"
#include "rules/request_entry.h"
#include "rules/split_box.h"
#include "schedfile/clipboard.h"
#include "schedfile/clipboard_imports.h"
#include "schedfile/header.h"
#include "shell/commands.h"
#include "shell/day_flags.h"
#include "shell/dialog_helpers.h"
#include "shell/dispatch.h"
#include "shell/grid_popup.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/note_popups.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/prompts.h"
#include "shell/row_popup.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/templates.h"
#include "views/repaint.h"
#include "views/cursor.h"
#include "views/redraw.h"

// Builds the right-click menus of grid cells, day headings, block pages and the staff tally, and
// carries out what is chosen. Each menu is a pair: the build function fills a pop_list and notes
// item indices in a static record, and the act function compares popup_choice with them. The act
// must therefore follow the build and pop_show of the same list, with no other build of that menu
// between. An item that was not placed has index -1, which is why a choice of -1 has to be turned
// away before the comparisons. rm_pop is the way in for cells and embeds the day-heading menu when
// the cursor is on a heading. Actions mostly change the schedule's records directly, then mark it
// modified and redraw.
static const char *const special_colors[6] = {"Red", "Green", "Blue", "Gold", "Purple", "Yellow"};

// Returns the caller's buffer so that it can stand in an argument list. Two dates in one call need
// two buffers, as the page-span lock item has.
static const char *md_text(int jd, char *buf) {
    date_md(jd, buf, '/');
    return buf;
}

// ---- The day-heading menu ------------------------------------------------------------

static struct {
    int holidays, tally_holiday, tally_weekend, add_holiday, special, color0, daily, weekly, full_year,
        start_full_year, only_avail, gray;
    int holiday_slot;  // 1-based, 0 none
    int offered_start; // the date "Start &full-year tally" offers
} dh;

// Resets and sets its own two indices, so it does not depend on day_heading_build having run. A
// day index outside 1..DAY_LAST_INDEX is shown as having no colour.
int add_special_day_items(pop_list *l, int day_index) {
    dh.special = dh.color0 = -1;
    pop_sep(l);
    int color = cpg && cpg->special_days && day_index >= 1 && day_index <= DAY_LAST_INDEX
                    ? cpg->special_days->v[day_index]
                    : 0;
    dh.special = pop_add(
        l, color ? "&Special-day highlight - Repeat && caption options..." : "&Special-day highlight...", 0);
    dh.color0 = l->n;
    // The six colours must stay consecutive, as special_day_act recognises them by the range from
    // color0. The stored value is the position plus one, so 3 checks Blue and 0 checks none.
    for (int i = 0; i < 6; i++) pop_addf(l, color == i + 1, "&    %s", special_colors[i]);
    return l->n;
}

// Returns 1 when the choice was one of the special-day items, so that day_heading_act stops there.
// The colour goes to the day under the cursor now, not to one noted at build time.
int special_day_act(pop_list *l, int c) {
    if (c < 0) return 0;
    if (c == dh.special) {
        open_spdy_dialog();
        return 1;
    }
    if (dh.color0 < 0 || c < dh.color0 || c >= dh.color0 + 6) return 0;
    int index = column_day_index(cursor_col);
    // The colour is found from the item's text, as its letter is a blank.
    int color = 0;
    for (int i = 0; i < 6; i++)
        if (strstr(l->items[c], special_colors[i])) color = i + 1;
    if (cpg && index >= 1 && index <= DAY_LAST_INDEX) {
        // A page gets its array of special days only when the first highlight is set.
        if (!cpg->special_days) cpg->special_days = new_day_array(cpg->id);
        if (cpg->special_days) {
            int16_t &v = cpg->special_days->v[index];
            // Choosing the colour already there removes it: with 3 stored, Blue gives 0 and Green
            // gives 2.
            v = (int16_t)(v == color ? 0 : color);
            mark_modified();
        }
    }
    if (calendar_view)
        redraw_all_cells();
    else
        redraw_cursor_cell();
    refresh_special_days_box();
    return 1;
}

// The default start of the full-year tally. It comes from today's date and not from the page
// shown, so it moves on with the calendar year.
static int jan1_this_year() {
    return day_number(1, 1, day_year(today_day_number()));
}

// Appends to the list without clearing it, because rm_pop_build places these items after the note
// items. The caller clears the list when this menu stands alone.
int day_heading_build(pop_list *l) {
    // Filling every byte with ones makes each int -1, the mark for an item not placed.
    memset(&dh, -1, sizeof dh);
    pop_sep_if(l);
    int index = column_day_index(cursor_col);
    int jd = day_of_index(index);
    dh.holidays = pop_add(l, "&Holidays...", 0);
    dh.holiday_slot = holiday_at_day(index);
    if (dh.holiday_slot > 0) {
        // The slot counts from 1 and the table from 0. Kind 0 is tallied as a holiday and 2 as a
        // weekend; another value is worded as just a special day.
        int mode = holiday_tab.kind[dh.holiday_slot - 1];
        dh.tally_holiday = pop_addf(l, mode == 0, "&Tally as a holiday%s",
                                    mode != 0 ? " (now it's just a special day)" : "");
        dh.tally_weekend = pop_add(l, "&Tally as a weekend", mode == 2);
    } else {
        char d[24];
        dh.add_holiday = pop_addf(l, 0, "&Add %s as a holiday", md_text(jd, d));
    }
    add_special_day_items(l, index);
    if (!acad_sched && !person_view) {
        pop_sep(l);
        if (!calendar_view) {
            dh.daily = pop_add(l, "&Daily view", cpg && cpg->col_unit == 0);
            dh.weekly = pop_add(l, "&Weekly view", cpg && cpg->col_unit == 7);
            pop_sep(l);
        }
        char d[24];
        int start = sch_hdr.tzjd ? sch_hdr.tzjd : jan1_this_year();
        dh.full_year = pop_addf(l, 1, "&Full-year tally starts on %s", md_text(start, d));
        // Nothing is offered when the default is in force and the cursor is already on January 1,
        // as the choice would change nothing.
        if (sch_hdr.tzjd || jd != jan1_this_year()) {
            // On the day that is already the start, the offer is to go back to the default. With a
            // start of July 1, the July 1 column offers 1/1 and the July 8 column offers 7/8.
            dh.offered_start = jd == sch_hdr.tzjd ? jan1_this_year() : jd;
            dh.start_full_year = pop_addf(l, 0, "Start &full-year tally on %s", md_text(dh.offered_start, d));
        }
    }
    return l->n;
}

void day_heading_act(pop_list *l, int c, int letter) {
    (void)letter;
    // The test for a negative choice must come first, since an item that was not placed holds -1
    // and would match it.
    if (c < 0 || special_day_act(l, c)) return;
    if (c == dh.add_holiday) {
        show_holidays_dialog();
    } else if (c == dh.holidays) {
        if (dh.holiday_slot > 0)
            set_request_kind(1, dh.holiday_slot - 1, -1);
        else
            show_holidays_dialog();
    } else if ((c == dh.tally_holiday || c == dh.tally_weekend) && dh.holiday_slot > 0) {
        uint8_t &mode = holiday_tab.kind[dh.holiday_slot - 1];
        for (obj_rec *s = staff_list; s; s = s->next) ((staff_rec *)s)->tally.range_first = 0;
        // Each item switches its own kind on and off. Weekend goes between 2 and 0. Holiday turns
        // 0 into 1 and any other kind into 0, so from 2 both items lead to 0.
        if (c == dh.tally_weekend)
            mode = mode == 2 ? 0 : 2;
        else
            mode = mode != 0 ? 0 : 1;
        mark_modified();
        if (calendar_view)
            redraw_all_cells();
        else
            redraw_cells(cursor_col, 0, cursor_col, page_row_count);
    } else if (c == dh.full_year || c == dh.start_full_year) {
        // The checked item that states the present start shares this branch but changes nothing.
        if (c == dh.start_full_year) {
            // January 1 of this year is stored as 0, which the build reads as the default, so the
            // start follows the year instead of staying on a fixed date.
            sch_hdr.tzjd = dh.offered_start == jan1_this_year() ? 0 : dh.offered_start;
            mark_modified();
        }
    } else if (c == dh.daily) {
        do_command(CMD_UNIT_DAY, 0);
    } else if (c == dh.weekly) {
        do_command(CMD_UNIT_1WK, 0);
    }
}

int day_heading_popup(int pos) {
    if (pos != 0) return 0;
    pop_list l;
    pop_clear(&l);
    // The list must be cleared before this call, as the build only appends.
    day_heading_build(&l);
    int letter = pop_show(&l);
    if (letter) day_heading_act(&l, popup_choice, letter);
    return 0;
}

// ---- The cell menu ---------------------------------------------------------------------

// Where rm_pop placed its items (-1 none).
static struct {
    // The row, day and person are noted when the menu is built, and most actions of rm_pop_act use
    // these rather than looking them up again.
    service_rec *row;
    int day, jd;
    obj_rec *person;
    int note_post, note_delete;
    int dh_first, dh_end;
    int times, split, lock, lock_span, lock_publish;
    int rep_first, rep_every, rep_other, rep_4th, rep_month;
    int rename, pager, condense, condense_all, uncondense_all, lone_condense_all;
    int all_remote, all_extra, all_lock;
    int xwl, link_times, link_fill, sync, trade, pick_up, ask_off, paging_list;
    int whos_on, no_times, prev_day, separator, show_on_schedule;
    int copy_row, paste_row, move_prefs, insert_row, remove_row;
    int paste_hours, copy_times, reset_times, reset_every, set_every;
    int prov_hours, prov_by_day;
    int begin, stop;
    int clear_template;
} rm;

static int line_has_custom(const service_rec *l, int i) {
    return (l->custom_times && l->custom_times[i]) || (l->custom_offsets && l->custom_offsets[i]);
}

// The line's hours as "7:00a-5:00p".
static void hours_text_of(int start, int end, char *buf, int size) {
    char a[24], b[24];
    format_time_of_day(start, a, 0, 1, 0);
    format_time_of_day(end, b, 0, 1, 0);
    snprintf(buf, (size_t)size, "%s-%s", a, b);
}

static int is_combined(const service_rec *row) {
    return row && master_service_of(row) != 0;
}

// Null for a null row, for a row without a parent and for a parent id that is not found, so
// callers test the result before using it.
static service_rec *service_of(const service_rec *row) {
    return row && row->parent > 0 ? (service_rec *)find_obj(OBJ_SERVICE, row->parent) : nullptr;
}

// The Who's on group of a row heading.
static void whos_on_group(pop_list *l, service_rec *row) {
    int web = sch_hdr.web_sid[0] != 0;
    const char *whos = web ? "Include in site-wide \"&Who's on\"' list" : "Include in \"&Who's on\"' list";
    int ctrl = (popup_keys() & KEY_MOD_CTRL) != 0;
    if (is_combined(row)) {
        // A combined row gets only the items of this branch, so what was placed before is dropped,
        // and rm_pop_build returns right after the call.
        pop_clear(l);
        // The field is read as a signed byte: a value of 255 counts as -1 and leaves the item
        // unchecked.
        rm.whos_on = pop_add(l, whos, (int8_t)row->onwo > 0);
        rm.separator = pop_add(l, "&Separator bar for \"Who's on\" list ...", row->whos_on_separator);
        if (web && !calendar_view) pop_sep(l);
        pop_sep(l);
        rm.show_on_schedule = pop_addf(l, 1, "Show %s &on the schedule", row->name);
        return;
    }
    rm.rename = pop_add(l, "&Rename service", 0);
    rm.pager = pop_add(l, "Ser&vice pager...", 0);
    service_rec *svc = service_of(row);
    if (!acad_sched && svc) {
        int cond = 0, uncond = 0;
        for (obj_rec *o = service_list; o; o = o->next) {
            service_rec *s = (service_rec *)o;
            // Only the other services that have lines are counted. The row's own service is left
            // out, so the "All" items describe the rest.
            if (s == svc || s->nlines <= 0) continue;
            if (s->cond)
                cond++;
            else
                uncond++;
        }
        if (cond + uncond) pop_sep(l);
        if (svc->nlines > 0) rm.condense = pop_add(l, "Con&dense to 1 slot", row->cond);
        if (cond + uncond) {
            // When the others are all in one state, a single "Condense All" serves as a switch,
            // checked if they are condensed. With three condensed and none not, one checked item
            // appears; with two and one, both "Condense All" and "Uncondense All" appear.
            int lone = !(cond && uncond);
            rm.condense_all = pop_add(l, "Con&dense All", lone && uncond == 0);
            if (!lone)
                rm.uncondense_all = pop_add(l, "Uncon&dense All", 0);
            else
                rm.lone_condense_all = rm.condense_all;
        }
    }
    pop_sep(l);
    if (!acad_sched) {
        // With -1 as the value the call serves to ask for the flag's present state, which becomes
        // the check mark. rm_pop_act passes the opposite of that mark to set it.
        rm.all_remote = pop_addf(l, set_day_flag_range(row, DF_REMOTE, -1, 1, 1165),
                                 "All '%s' shifts are remote / telehealth", row->name);
        rm.all_extra = pop_addf(l, set_day_flag_range(row, DF_EXTRA_PAY, -1, 1, 1165),
                                "All '%s' shifts are e&xtra pay / moonlighting", row->name);
        rm.all_lock = pop_addf(l, set_day_flag_range(row, DF_LOCK, -1, 1, 1165), "Lock all '%s'", row->name);
        pop_sep(l);
    }
    // Both ends of the link must be filled in. A linked row gains the two indented options and
    // loses the "ask to be unavailable" item.
    int linked = row->xwl.xwld[0] && row->xwl.xwls[0];
    rm.xwl = pop_add(l, "Kavri staffing &link...", linked);
    if (linked && !acad_sched) {
        rm.link_times = pop_add(l, "    Use times from this schedule, not &linked shift", row->xwl.xwts);
        rm.link_fill =
            pop_add(l, "    Use my assignments; &link only days that aren't staffed", row->xwl.xwlb);
    }
    rm.sync = pop_add(l, "Calendar s&ync options...", 0);
    if (sch_hdr.olsw[0])
        rm.trade = pop_addf(l, row->trad, "Staff can &trade '%s' assignments online", row->name);
    if (sch_hdr.olfh[0]) {
        rm.pick_up = pop_addf(l, row->puba, "Staff can pick up open '%s' shifts", row->name);
        slot_pick_up = (int8_t)rm.pick_up;
    }
    if (!sch_hdr.wsrq[0] && !linked)
        rm.ask_off = pop_addf(l, row->reqa, "Staff can ask to be &unavailable for '%s'", row->name);
    rm.paging_list = pop_add(l, "&List on paging screen under...", 0);
    if (web) {
        char t[POP_TEXT];
        snprintf(t, sizeof t, row->owru ? "%s ..." : "%s", whos);
        rm.whos_on = pop_add(l, t, (int8_t)row->onwo > 0 || row->owru);
        if (ctrl) rm.no_times = pop_add(l, "No times - override enterprise setting", sch_hdr.wvnt != 0);
        // A row with the setting on keeps the item, so that it can be switched off. Otherwise the
        // shift must end later than it starts and have a shift_end of at most 35, since 35 / 4 is
        // 8 and 36 / 4 is 9.
        if (row->wopd || (row->shift_start < row->shift_end && row->shift_end / 4 < 9)) {
            char at[24];
            format_time_of_day(row->shift_end, at, 0, 1, 0);
            rm.prev_day =
                pop_addf(l, row->wopd, "&Until %s, show person from previous day in \"Who's on\" list", at);
        }
    } else {
        pop_sep(l);
        rm.whos_on = pop_add(l, whos, (int8_t)row->onwo > 0);
    }
    if (!acad_sched) {
        rm.separator = pop_add(l, "&Separator bar for \"Who's on\" list ...", row->whos_on_separator);
        if (web && !calendar_view) pop_sep(l);
    }
}

// An off-schedule service whose name begins with the line's, or whose name
// the line's begins with.
static int has_work_pref_match(const service_rec *row) {
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *s = (service_rec *)o;
        // Services without a name are skipped because an empty name is a prefix of every line's
        // name and would match them all.
        if (s->nlines >= 0 || !s->name[0]) continue;
        if (str_prefix_nocase(row->name, s->name) || str_prefix_nocase(s->name, row->name)) return 1;
    }
    return 0;
}

// Chooses the items from the cursor's row and column, group by group, and returns their number. It
// also rewrites rm and the shared popup slots, on which rm_pop_act depends.
int rm_pop_build(pop_list *l) {
    pop_clear(l);
    memset(&rm, -1, sizeof rm);
    reset_popup_slots();
    // The fill with ones above leaves a pointer that is neither valid nor null, so the row is
    // nulled explicitly; the person is assigned further down.
    rm.row = nullptr;
    // The first row's heading cell tells what the rows hold. The cursor row's object is treated as
    // a service line only for these two kinds; otherwise row stays null and the line items are
    // left out.
    int head_kind = cell_kind_at(0, 1);
    service_rec *row = (head_kind == CK_SERVICE || head_kind == CK_TELC_HEAD) && cursor_row >= 1
                           ? (service_rec *)cell_obj(0, cursor_row)
                           : nullptr;
    // Index 0 stands for no day, as in the heading column, and gives a day number of 0. The groups
    // for a single day test day_col instead of relying on it.
    int index = cursor_col >= 1 ? column_day_index(cursor_col) : 0;
    rm.day = index;
    rm.jd = index ? day_of_index(index) : 0;
    rm.person = cursor_col >= 1 ? cur_cell_obj() : nullptr;
    int heading = cursor_row == 0 && cursor_col != 0;
    int day_col = cursor_col >= 1 && index >= 1 && index <= DAY_LAST_INDEX;
    // 1. Note items.
    if (cursor_cell_kind() == CK_PERSON || heading) {
        note_rec *note = row && row->notes && day_col ? row->notes[index] : nullptr;
        add_quick_note_items(l, note ? note->text : nullptr);
        // Ctrl+N is File > New; only block schedules have a key of the
        // note box of their own (Alt+N).
        rm.note_post = pop_add(l,
                               cursor_row >= 1 ? (acad_sched ? "Post a &note\tAlt+N" : "Post a &note")
                               : acad_sched    ? "Add a meeting / &note\tAlt+N"
                                               : "Add a meeting / &note",
                               0);
        if (cursor_row >= 1 && note) rm.note_delete = pop_add(l, "Delete &note", 0);
    }
    // 2. Day-heading items.
    if (heading) {
        // The embedded items occupy dh_first up to but not including dh_end; rm_pop_act hands
        // choices in that range to day_heading_act.
        rm.dh_first = l->n;
        day_heading_build(l);
        rm.dh_end = l->n;
        day_heading_first = rm.dh_first;
        day_heading_end = rm.dh_end;
        if (person_view && !staff_rows()) row = nullptr;
    }
    rm.row = row;
    int page_row = cursor_row >= 1;
    // 3. Line items.
    if (row && page_row && (callshift_view || !acad_sched || head_kind == CK_TELC_HEAD)) {
        if (cursor_col == 0) {
            whos_on_group(l, row);
            // The combined row's menu is complete here, and none of the later groups may be added
            // to it.
            if (is_combined(row)) return l->n;
        } else {
            rm.times = pop_add(l, "Shift &times...", 0);
            if (day_col) {
                rm.split = pop_add(l, "Split sh&ift...", 0);
                if ((!acad_sched || callshift_view) && !is_combined(row)) {
                    pop_sep(l);
                    add_remote_item(l, row, index);
                    add_extra_pay_items(l, row, index);
                    add_pto_item(l, row, index);
                    int sel = range_selection(nullptr);
                    rm.lock = pop_addf(l, set_day_flags(row, index, DF_LOCK, -1, 0, DF_DAY),
                                       "Lock assignment\tCtrl+L%s",
                                       sel ? "s (hold Shift to lock empty cells)" : "");
                    // The page span and publish date choices are offered only without a range
                    // selection. The last day of the page is jd + ndays - 1, so a page of 28 days
                    // from the 1st reads up to the 28th.
                    if (!sel && cpg) {
                        char a[24], b[24];
                        rm.lock_span = pop_addf(l, set_day_flags(row, index, DF_LOCK, -1, 0, DF_PAGE_SPAN),
                                                "Lock all assignments, %s to %s", md_text(cpg->jd, a),
                                                md_text(cpg->jd + cpg->ndays - 1, b));
                        if (cpg->publ > 0)
                            rm.lock_publish = pop_addf(
                                l, set_day_flags(row, index, DF_LOCK, -1, 0, DF_AFTER_PUBLISH),
                                "Lock all assignments after publish date, %s", md_text(cpg->publ - 1, a));
                    }
                }
                pop_sep(l);
                if (row->days) {
                    const char *wd = weekday_full_names[weekday_plain(rm.jd)];
                    int wom = week_of_month(rm.jd);
                    pop_add(l, "Repeat from here on...", 0);
                    // The four repeat items must stay together and in this order, because
                    // rm_pop_act tests the range from rep_first to rep_month. The caption above
                    // them has no index noted.
                    rm.rep_every = rm.rep_first = pop_addf(l, 0, "   Ever&y %s", wd);
                    rm.rep_other = pop_addf(l, 0, "   Every &other %s", wd);
                    rm.rep_4th = pop_addf(l, 0, "   Every &4th %s", wd);
                    rm.rep_month =
                        pop_addf(l, 0, "   Every %d%s %s of the month", wom, ordinal_suffix(wom), wd);
                    pop_sep(l);
                }
                add_highlight_items(l, row);
            }
        }
    }
    // 4. The row-copy group.
    if (callshift_view && cursor_col == 0 && page_row && row && !is_combined(row)) {
        pop_sep_if(l);
        rm.copy_row = pop_add(l, "&Copy row / entire year", 0);
        // There is something to paste only after a row was copied.
        if (row_copy_days) rm.paste_row = pop_add(l, "&Paste full year", 0);
        if (!acad_sched && has_work_pref_match(row))
            rm.move_prefs = pop_add(l, "&Move to work-preferences", 0);
        service_rec *svc = service_of(row);
        // Once the service has 119 line slots, no further row is offered.
        if (svc && svc_line_slots(svc) < 119)
            rm.insert_row = pop_addf(l, 0, "&Insert another %s row", svc->name);
        rm.remove_row = pop_add(l, "Remove r&ow", 0);
    }
    // 5. Shift hours on the Clipboard.
    int hours_on_clip = hours_paste_text(0);
    // The call with 0 only finds out whether there are hours to paste; rm_pop_act calls it with 1
    // to paste them.
    if (hours_on_clip) {
        pop_sep(l);
        rm.paste_hours = pop_add(l, "Paste custom shift times -- &V", 0);
    }
    // 6. The day's custom times.
    if (row && page_row && day_col && line_has_custom(row, index)) {
        // The Clipboard group has already opened a section, and the two groups share it.
        if (!hours_on_clip) pop_sep(l);
        rm.copy_times = pop_add(l, "&Copy custom shift times", 0);
        char std_text[48], day_text[48];
        hours_text_of(row->shift_start, row->shift_end, std_text, sizeof std_text);
        saved_times saved;
        // Applying puts the day's own times into the row's shift_start and shift_end for a moment,
        // so that they can be formatted like the standard ones. The restore must follow, or the
        // line would keep this day's hours as its standard. The standard text is therefore made
        // before this call.
        custom_times(row, &saved, CT_APPLY, index);
        hours_text_of(row->shift_start, row->shift_end, day_text, sizeof day_text);
        custom_times(row, &saved, CT_RESTORE, index);
        rm.reset_times = pop_addf(l, 0, "&Reset to standard %s", std_text);
        const char *wd = holiday_at_day(index) ? "holiday" : weekday_full_names[weekday_plain(rm.jd)];
        int later = 0;
        // Looks at the same weekday in later weeks and stops at the first custom time: from index
        // 10 it tries 17, 24 and so on below 1165. Without one, resetting the whole series is not
        // offered.
        for (int i = index + 7; i < 1165 && !later; i += 7) later = line_has_custom(row, i);
        if (later) {
            rm.reset_every = pop_addf(l, 0, "Reset ever&y %s from here on", wd);
            pop_sep(l);
        }
        rm.set_every = pop_addf(l, 0, "Set &every %s to %s from here on", wd, day_text);
    }
    // 7. Hours per provider.
    pop_sep(l);
    if (!acad_sched && callshift_view && row && page_row) {
        // Bit 1 of vhrs switches the custom hours on and bit 2 makes them vary by weekday. The
        // second item appears only while the first is on.
        rm.prov_hours = pop_addf(l, row->vhrs & 1, "Each provider has custom &hours for %s", row->name);
        if (row->vhrs & 1)
            rm.prov_by_day = pop_add(l, "       &Hours vary by day of week", (row->vhrs & 2) != 0);
    }
    // 8. The person's own template for this line.
    staff_rec *who =
        rm.person && find_obj(OBJ_STAFF, rm.person->id) == rm.person ? (staff_rec *)rm.person : nullptr;
    // A cell may hold an object that is not a person. who is set only when the staff record found
    // under the id is this very object, so the cast cannot take another type that has the same id.
    if (row && who) {
        line_template_rec *t = personal_template(who, row->id, 0);
        if (t && t->length > 0) {
            char d[24], wd[4];
            pop_copy(wd, 3, weekday_name(t->base_day));
            rm.clear_template = pop_addf(l, 0, "Clear %s's personal template for %s: %d-days from %s %s",
                                         who->name, row->name, t->length, wd, md_text(t->base_day, d));
        }
    }
    // 9. The staffing window.
    if (row && page_row && day_col && !acad_sched && row->days) {
        // Looks for staffing in the 30 days ending with the cursor's day and the 30 starting with
        // it. Begin is offered when nothing is staffed before, stop when nothing is staffed after,
        // and each also when its limit is already set, so that it can be removed.
        int before = 0, after = 0;
        for (int i = index; i >= 1 && i > index - 30; i--) before |= row->days->v[i] > 0;
        for (int i = index; i < 1165 && i < index + 30; i++) after |= row->days->v[i] > 0;
        int begin = !before || row->start_day;
        int stop = !after || row->end_day;
        if (begin || stop) {
            pop_sep_if(l);
            char d[24];
            if (row->start_day)
                rm.begin = pop_addf(l, 1, "&Begin staffing shift on %s", md_text(row->start_day, d));
            else
                rm.begin = pop_add(l, "&Begin staffing shift", 0);
            // end_day is the last day staffed, while the text names the first day without
            // staffing: an end_day of June 30 reads as 7/1. An end on the schedule's first day is
            // worded by year instead.
            if (row->end_day == sched_first_jd && row->end_day)
                rm.stop = pop_addf(l, 1, "&Stop staffing shift in %d or earlier", first_year - 1);
            else if (row->end_day)
                rm.stop = pop_addf(l, 1, "&Stop staffing shift on %s", md_text(row->end_day + 1, d));
            else
                rm.stop = pop_add(l, "&Stop staffing shift", 0);
        }
    }
    // A list that ends in a separator shows none at the end.
    while (l->n > 0 && !l->items[l->n - 1][0]) l->items[--l->n] = nullptr;
    return l->n;
}

// The repeat items: the cursor day's value copied to later days of the
// same weekday (every 7th, 14th or 28th index, or those in the same week of
// their month). One undo step first, so one Undo puts the line back.
static void repeat_value(service_rec *row, int c) {
    if (!row->days) return;
    int from = rm.day, v = row->days->v[from];
    // The monthly choice also walks in weeks and drops the days outside the wanted week in the
    // loop below.
    int step = c == rm.rep_other ? 14 : c == rm.rep_4th ? 28 : 7;
    int wom = week_of_month(rm.jd);
    undo_push(1 /* the row's day array */, row, 0, 0);
    // The cursor's own day is left alone. From index 10, "every other" writes 24, 38 and so on
    // below 1165. A value of 0 is copied like any other, so it overwrites later days too.
    for (int i = from + step; i < 1165; i += step) {
        if (c == rm.rep_month && week_of_month(day_of_index(i)) != wom) continue;
        row->days->v[i] = (int16_t)v;
    }
    mark_modified();
    // The tallies are computed after the whole line is written, so the redraw that follows works
    // from the new values.
    compute_tallies(cpg ? cpg->col_unit : 0);
    if (calendar_view)
        redraw_all_cells();
    else
        redraw_cells(cursor_col, cursor_row, page_col_count, cursor_row);
    refresh_all_views();
}

// The service's lines after a change of its condensed state.
// Each line keeps its place in the group (1 the first line, 2 and up the
// others, 0 when uncondensed).
static void set_condensed(service_rec *svc, int value) {
    svc->cond = (uint8_t)value;
    number_condensed_lines(svc);
}

// Sets or removes a limit depending on where the cursor is. With start_day 100, choosing begin on
// day 120 moves it to 120, but on day 90 it removes the limit. With end_day 99, choosing stop on
// day 95 makes it 94, but on day 100 removes it.
static void staffing_window(service_rec *row, int c) {
    if (c == rm.begin)
        row->start_day = row->start_day && row->start_day >= rm.jd ? 0 : rm.jd;
    else
        row->end_day = row->end_day && row->end_day < rm.jd ? 0 : rm.jd - 1;
    service_rec *svc = service_of(row);
    // The lines of a condensed service must share one window, so both limits are copied to each
    // member line that is found.
    if (svc && svc->cond) {
        int slots = svc_line_slots(svc);
        for (int k = 0; k < slots && k < MAX_MEMBERS; k++)
            if (service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[k])) {
                l->start_day = row->start_day;
                l->end_day = row->end_day;
            }
    }
    mark_modified();
    if (calendar_view)
        redraw_all_cells();
    else
        redraw_cells(1, cursor_row, page_col_count, cursor_row);
    refresh_all_views();
}

// Flips one bit of the row's vhrs. With Ctrl held it asks how far to spread the result: yes copies
// it to all lines, no to the lines with the same parent and name. The whole field is copied, so
// the other bit goes along.
static void provider_hours(service_rec *row, int bit) {
    int old = row->vhrs;
    row->vhrs ^= (uint8_t)bit;
    if (popup_keys() & KEY_MOD_CTRL) {
        int yes = ask_yes_no_cancel(
            row->vhrs & bit ? "Enable for all shifts?" : "Turn off custom hours for all shifts?", nullptr, 0);
        // Cancelling undoes the flip and leaves before the schedule is marked as modified.
        if (cancelled) {
            row->vhrs = (uint8_t)old;
            return;
        }
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *l = (service_rec *)o;
            if (yes || (l->parent == row->parent && strcmp(l->name, row->name) == 0)) l->vhrs = row->vhrs;
        }
    }
    mark_modified();
}

// Tries the shared item groups and the row flags first, each returning once it has handled the
// choice, and leaves the single items to the chain at the end. The test of c against 0 protects
// all the comparisons, since items not placed hold -1.
void rm_pop_act(pop_list *l, int letter) {
    int c = popup_choice == 255 ? -1 : popup_choice;
    service_rec *row = rm.row;
    if (c < 0 || c >= l->n) return;
    if (highlight_choice(letter)) return;
    int ctrl = (popup_keys() & KEY_MOD_CTRL) != 0;
    if (row && rm.rep_first >= 0 && c >= rm.rep_first && c <= rm.rep_month) {
        repeat_value(row, c);
        return;
    }
    if (row && c == slot_not_for) {
        row->hole = !row->hole;
        mark_modified();
        if (calendar_view)
            redraw_all_cells();
        else
            redraw_row(cursor_row);
        return;
    }
    if (row && c == rm.pick_up) {
        // The new value is taken from the clicked row once. With Ctrl every line gets that value,
        // instead of each line flipping its own.
        uint8_t v = !row->puba;
        service_rec *svc = service_of(row);
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *x = (service_rec *)o;
            if (x == row || ctrl) x->puba = v;
        }
        // Carries the value on to the rest of a condensed group: the walk starts after the clicked
        // row and ends at the first line of another parent. It relies on a service's lines
        // standing next to each other in line_list.
        if (!ctrl && row->cond) {
            int on = 0;
            for (obj_rec *o = line_list; o; o = o->next) {
                service_rec *x = (service_rec *)o;
                if (x == row) {
                    on = 1;
                    continue;
                }
                if (!on) continue;
                if (!svc || x->parent != svc->id) break;
                x->puba = v;
            }
        }
        mark_modified();
        return;
    }
    if (c == rm.no_times) {
        sch_hdr.wvnt = !sch_hdr.wvnt;
        mark_modified();
        return;
    }
    if (row && (c == slot_remote_flag || c == slot_extra_pay || c == slot_pto)) {
        int bit = c == slot_remote_flag ? DF_REMOTE : c == slot_extra_pay ? DF_EXTRA_PAY : DF_PTO;
        // The new state is the opposite of the check mark the user saw, so the list must still be
        // the one that was shown.
        set_day_flags(row, rm.day, bit, 1, !l->checks[c], DF_DAY);
        mark_modified();
        refresh_all_views();
        return;
    }
    if (extra_pay_display_choice(c)) return;
    if (row && (c == rm.lock || c == rm.lock_span || c == rm.lock_publish)) {
        int range = c == rm.lock ? DF_DAY : c == rm.lock_span ? DF_PAGE_SPAN : DF_AFTER_PUBLISH;
        set_day_flags(row, rm.day, DF_LOCK, 1, !l->checks[c], range);
        mark_modified();
        refresh_all_views();
        return;
    }
    if (row && (c == rm.all_remote || c == rm.all_extra || c == rm.all_lock)) {
        int bit = c == rm.all_remote ? DF_REMOTE : c == rm.all_extra ? DF_EXTRA_PAY : DF_LOCK;
        set_day_flag_range(row, bit, !l->checks[c], 1, 1165);
        mark_modified();
        redraw_row(cursor_row);
        return;
    }
    if (rm.dh_first >= 0 && c >= rm.dh_first && c < rm.dh_end) {
        day_heading_act(l, c, letter);
        return;
    }
    if (quick_note_choice(c, letter)) return;
    if (c == rm.times) {
        open_late_box();
    } else if (row && c == rm.trade) {
        row->trad = !row->trad;
        mark_modified();
    } else if (row && c == rm.move_prefs) {
        match_away_services(row);
    } else if (c == rm.note_delete) {
        note_delete();
    } else if (c == rm.note_post) {
        open_note_box();
    } else if (row && c == rm.insert_row) {
        dup_line(row, 1, 1);
        full_redraw();
    } else if (c == rm.split) {
        open_split_box();
    } else if (c == rm.rename) {
        show_infobox();
    } else if (row && c == rm.reset_times) {
        custom_time_reset_day(row, row->custom_times, rm.day);
        redraw_cursor_cell();
        late_box_refresh();
    } else if (c == rm.sync) {
        open_notify_dialog();
    } else if (c == rm.reset_every) {
        // Resetting the series first puts the cursor's day back to standard and then makes the
        // same call as "Set every", which works without that first step.
        reset_cursor_custom_time();
        late_box_reset(0);
    } else if (c == rm.set_every) {
        late_box_reset(0);
    } else if (row && (c == rm.begin || c == rm.stop)) {
        staffing_window(row, c);
    } else if (row && c == rm.separator) {
        edit_whos_on_separator(row);
    } else if (row && c == rm.copy_times) {
        saved_times saved;
        // The day's times are lent to the row just long enough to be written out. Values of 28 and
        // 68 would give the text "PHRS=28 68". The row is restored before the text goes to the
        // Clipboard.
        custom_times(row, &saved, CT_APPLY, rm.day);
        char t[48];
        snprintf(t, sizeof t, "PHRS=%d %d\n", row->shift_start, row->shift_end);
        custom_times(row, &saved, CT_RESTORE, rm.day);
        text_to_clipboard(t);
    } else if (c == rm.paste_hours) {
        hours_paste_text(1);
    } else if (c == rm.pager) {
        ask_service_pager();
    } else if (c == rm.copy_row || c == rm.paste_row) {
        row_heading_popup(c == rm.copy_row ? 'c' : 'p');
    } else if (row && (c == rm.link_times || c == rm.link_fill)) {
        uint8_t &f = c == rm.link_times ? row->xwl.xwts : row->xwl.xwlb;
        f = !f;
        mark_modified();
        redraw_row(cursor_row);
    } else if (row && c == rm.paging_list) {
        open_paging_list_box(row);
    } else if (c == rm.xwl) {
        show_xwl();
    } else if (row && c == rm.whos_on) {
        whos_on_toggle(row);
    } else if (row && c == rm.ask_off) {
        // Worked out before the loop because the row is itself in the list. With Ctrl all lines
        // take this one value.
        uint8_t v = !row->reqa;
        for (obj_rec *o = line_list; o; o = o->next)
            if (o == row || ctrl) ((service_rec *)o)->reqa = v;
        mark_modified();
    } else if (row && c == rm.prev_day) {
        row->wopd = !row->wopd;
        mark_modified();
    } else if (row && c == rm.show_on_schedule) {
        toggle_service_shown(row, 1);
        clamp_cursor(1);
    } else if (row && c == rm.remove_row) {
        remove_row(row, service_of(row));
    } else if (row && (c == rm.condense || c == rm.condense_all || c == rm.uncondense_all)) {
        service_rec *svc = service_of(row);
        if (!svc) return;
        if (c == rm.condense) {
            set_condensed(svc, !svc->cond);
        } else {
            int value = c == rm.condense_all;
            // The single item acts as a switch: if any other service with lines is condensed, all
            // are uncondensed, otherwise all are condensed. The loop after it includes the row's
            // own service.
            if (c == rm.lone_condense_all) {
                int any = 0;
                for (obj_rec *o = service_list; o; o = o->next)
                    if (o != svc && ((service_rec *)o)->nlines > 0 && ((service_rec *)o)->cond) any = 1;
                value = !any;
            }
            for (obj_rec *o = service_list; o; o = o->next)
                if (((service_rec *)o)->nlines > 0) set_condensed((service_rec *)o, value);
        }
        mark_modified();
        // Condensing changes which lines are rows, so the cursor and the row lists have to be
        // brought up to date.
        goto_line_row(svc);
    } else if (row && c == rm.clear_template) {
        line_template_rec *t = personal_template((staff_rec *)rm.person, row->id, 0);
        // The six arrays are freed before the record is emptied, as their pointers would be lost
        // afterwards. The empty record has length 0, so the menu no longer offers to clear it.
        if (t) {
            for (int16_t *rows : {t->tplt, t->tptm, t->tpsp, t->tpst, t->tp3i, t->tp3t}) local_free(rows);
            *t = line_template_rec{};
            mark_modified();
            redraw_row(cursor_row);
        }
    } else if (row && (c == rm.prov_hours || c == rm.prov_by_day)) {
        provider_hours(row, c == rm.prov_hours ? 1 : 2);
    } else if (letter == 'h') {
        show_holidays_dialog();
    }
}

// Shows one menu for the cursor's cell. A pending note or split menu takes its place, the note
// menu first.
void rm_pop() {
    if (note_popup_pending) {
        note_popup();
        return;
    }
    if (split_popup_pending) {
        // Cleared before the split menu is shown, so that the request is used once and the next
        // call gets the normal menu.
        split_popup_pending = 0;
        split_cell_popup(0);
        return;
    }
    pop_list *l = new pop_list;
    rm_pop_build(l);
    int letter = pop_show(l);
    int chosen = popup_choice == 255 ? -1 : popup_choice;
    term_printf("rm_pop %d:  %c  (%d)\n", chosen, letter ? letter : ' ', rm.all_lock);
    // Some items, such as "Lock all", have no ampersand and so no letter. The index alone
    // therefore counts as a choice too.
    if (letter || chosen >= 0) rm_pop_act(l, letter);
    delete l;
}

// Moves the cursor up to the topmost row that belongs to the service, then renews everything
// derived from the rows. Only rows above the cursor are searched; without a match, or with a null
// service, the cursor stays and just the renewal is done.
void goto_line_row(service_rec *service) {
    if (service) {
        for (int r = 1; r < cursor_row; r++) {
            select_row(r);
            service_rec *o = (service_rec *)cur_row;
            if (o && (o->parent == service->id || o == service)) {
                cursor_row = r;
                break;
            }
        }
    }
    // Which lines are rows changed: the row lists are made again.
    row_list_version++;
    row_list_cache = nullptr;
    build_rule_links();
    full_redraw();
    dar_refresh();
}

// ---- The page menus of block pages ---------------------------------------------------------------

static struct {
    int all_staff, publish, calendars, photos, group_paging, send_group, directory, toolbar_icon,
        all_on_toolbar, toolbar_letter, remove;
} bp;

// Null when the page has no staff type or the type is not found. The menu texts then use an empty
// name, and the pager directory item is left out.
static skill_rec *page_skill() {
    return cpg && cpg->staff_type ? (skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type) : nullptr;
}

int block_page_build(pop_list *l) {
    pop_clear(l);
    memset(&bp, -1, sizeof bp);
    // On a page of another kind the list stays empty and all indices stay -1, so block_page_act
    // has nothing to carry out.
    if (!cpg || cpg->kind_field != PAGE_BLOCK) return 0;
    skill_rec *sk = page_skill();
    const char *type = sk ? sk->name : "";
    bp.publish = pop_addf(l, cpg->web_publish, "&Publish %s schedules at Kavri", type);
    // Offered only while the page is not published.
    if (!cpg->web_publish) bp.calendars = pop_add(l, "Let people create personal &calendars", cpg->web_my);
    bp.photos = pop_add(l, "Staff ph&otos online", cpg->photos);
    if (sch_hdr.web_sid[0]) {
        // The check needs both the page's flag and the schedule's switch, so a flag left on the
        // page does not show as active while group paging is off.
        bp.group_paging = pop_addf(l, cpg->apgc && sch_hdr.pgrp, "Allow &group paging to all %s", type);
        if (sch_hdr.pgrp && sch_hdr.gpli)
            bp.send_group = pop_addf(l, cpg->gpgs, "Let %s staff send gro&up pages", type);
    }
    if (sk) bp.directory = pop_addf(l, sk->aopd, "Include a&ll %s staff in pager directory", type);
    pop_sep(l);
    bp.toolbar_icon = pop_addf(l, cpg->on_toolbar, "&Include %s page icon on toolbar", type);
    int any_off = 0;
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == PAGE_BLOCK && !((page_rec *)o)->on_toolbar) any_off = 1;
    if (any_off) bp.all_on_toolbar = pop_add(l, "&Show all pages on toolbar", 0);
    bp.toolbar_letter = pop_addf(l, 0, "&Toolbar letter for %s page icon", type);
    pop_sep(l);
    bp.remove = pop_add(l, "&Remove page", 0);
    return l->n;
}

void block_page_act(pop_list *l, int letter, int from_hot_spot) {
    (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    // The comparisons below are independent tests rather than a chain. That works because each
    // placed item has its own index and -1 is turned away here.
    if (c < 0 || c >= l->n || !cpg) return;
    skill_rec *sk = page_skill();
    if (c == bp.photos) cpg->photos = !cpg->photos;
    if (c == bp.calendars) cpg->web_my = !cpg->web_my;
    if (c == bp.send_group) cpg->gpgs = !cpg->gpgs;
    if (c == bp.group_paging) {
        // Group paging switched on for the schedule starts with the page's flag off.
        if (!sch_hdr.pgrp) {
            // Clearing the page's flag first means that the flip below always ends with paging on.
            // A flag left at 1 would otherwise be turned off by the very choice that switches
            // paging on.
            sch_hdr.pgrp = 1;
            cpg->apgc = 0;
        }
        cpg->apgc = !cpg->apgc;
    }
    if (c == bp.directory && sk) sk->aopd = !sk->aopd;
    if (c == bp.publish) cpg->web_publish = !cpg->web_publish;
    if (c == bp.toolbar_icon) cpg->on_toolbar = !cpg->on_toolbar;
    if (c == bp.all_on_toolbar)
        for (obj_rec *o = page_list; o; o = o->next)
            if (o->kind_field == PAGE_BLOCK) ((page_rec *)o)->on_toolbar = 1;
    if (c == bp.toolbar_letter) {
        char buf[8], msg[140];
        pop_copy(buf, sizeof buf, cpg->icab);
        snprintf(msg, sizeof msg, "Toolbar letter for %s page icon:", sk ? sk->name : "");
        prompt_dialog("GETXCF", msg, buf, 4, PROMPT_TEXT);
        // Leaving here keeps a cancelled or unchanged letter from marking the schedule as
        // modified.
        if (cancelled || strcmp(buf, cpg->icab) == 0) return;
        pop_copy(cpg->icab, sizeof cpg->icab, buf);
        // The toolbar letter needs its own redraw, as the test at the end does not include this
        // item.
        redraw_header();
    }
    if (c == bp.remove) {
        // The start page may be selected first, so cpg is tested again before its id is used.
        if (clinic_layer) select_start_page(1);
        if (cpg) remove_list_entry(OBJ_PAGE, cpg->id);
        return;
    }
    mark_modified();
    if ((c == bp.publish && !from_hot_spot) || c == bp.toolbar_icon || c == bp.all_on_toolbar)
        redraw_header();
}

int block_page_popup(int flags, int from_hot_spot) {
    (void)flags;
    // The class view has no block page to act on, so outside block schedules it gets the tally
    // menu instead.
    if (class_view && !acad_sched) return tally_staff_popup();
    pop_list *l = new pop_list;
    block_page_build(l);
    int letter = pop_show(l);
    if (letter) block_page_act(l, letter, from_hot_spot);
    delete l;
    return 0;
}

static int ts_settings = -1, ts_everyone = -1;

int tally_staff_build(pop_list *l) {
    pop_clear(l);
    ts_settings = pop_add(l, "&Tally settings...", 0);
    ts_everyone = -1;
    int types = 0, shown = 0;
    // Counts all staff types and those shown. "Show everyone" is offered only when the page has no
    // rows and at least one type is hidden.
    for (obj_rec *o = skill_list; o; o = o->next) {
        types++;
        shown += ((skill_rec *)o)->shown != 0;
    }
    if (!acad_sched && page_row_count <= 0 && shown < types) ts_everyone = pop_add(l, "Show &everyone", 0);
    return l->n;
}

void tally_staff_act(pop_list *l, int letter) {
    (void)l, (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c == ts_settings) {
        show_infobox();
    } else if (c == ts_everyone) {
        for (obj_rec *o = skill_list; o; o = o->next) ((skill_rec *)o)->shown = 1;
        // The tallies are computed with the newly shown types before the redraw, which would
        // otherwise show the old figures.
        compute_tallies(cpg ? cpg->col_unit : 0);
        full_redraw();
    }
}

// Both items carry a letter, so testing the letter is enough here, unlike in rm_pop.
int tally_staff_popup() {
    pop_list l;
    tally_staff_build(&l);
    int letter = pop_show(&l);
    if (letter) tally_staff_act(&l, letter);
    return 0;
}

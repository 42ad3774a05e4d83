// Switching view presets and the rules around them. See content_presets.h.
//
// The preset and its kind are the document's (the file keeps them in its
// COSE line, schedfile/header.h's cose[0] and cose[2]), so every switch also
// puts them there: the targets box compares its own preset with that value.
#include "panels/content_presets.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>

#include "model/calendar.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/content_box.h"
#include "panels/refresh_boxes.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "tally/compute.h"
#include "views/cursor.h"
#include "views/redraw.h"

// ---- Switching ----

// Where the calendar stood under each preset slot of a page, by page id:
// kept for the session, forgotten with the document.
struct calendar_spot {
    // set tells a stored spot from one the map has just created with zeros; without it, a first
    // visit to a slot would scroll the page to 0, 0.
    int set, col, row;
};
static std::map<int, std::array<calendar_spot, CAL_PRESET_SLOTS>> calendar_spots;

void forget_calendar_positions() {
    calendar_spots.clear();
}

int preset_kind_of_mods(int mods) {
    // Both keys together must be tested first, or Shift+Ctrl would end as kind 2. Alt alone counts
    // as Ctrl, and Shift with Alt gives 2.
    int shift = (mods & KEY_MOD_SHIFT) != 0, ctrl = (mods & KEY_MOD_CTRL) != 0;
    if (shift && ctrl) return 3;
    if (shift) return 2;
    if (ctrl || (mods & KEY_MOD_ALT)) return 1;
    return 0;
}

int select_view_preset(int preset, int mask, int redraw) {
    // 99 is a marker, not a key mask: the kind then comes packed in preset and the keyboard is not
    // read. Any other mask limits which held keys can choose the kind.
    if (mask == 99) return switch_view_preset(preset, -1, redraw);
    return switch_view_preset(preset, key_modifiers() & mask, redraw);
}

// With negative mods, preset carries both numbers: 19 splits into preset 19 & 7 = 3 and kind 19 /
// 8 = 2. Otherwise the kind comes from the keys. Returns 0 only when an ordinary switch asks for
// the setup already in force.
int switch_view_preset(int preset, int mods, int redraw) {
    int new_preset, new_kind;
    if (mods < 0) {
        new_preset = preset & (PRESET_COUNT - 1);
        new_kind = preset / PRESET_COUNT;
        if (new_kind > PRESET_KINDS - 1) new_kind = PRESET_KINDS - 1;
        if (new_kind < 0) new_kind = 0;
    } else {
        new_preset = preset & (PRESET_COUNT - 1);
        new_kind = preset_kind_of_mods(mods);
    }
    // A negative redraw only loads the setup: calendar positions, the list and the screen are left
    // alone, and the call returns 1 even if nothing changed.
    if (redraw < 0) {
        load_view_preset(new_preset, new_kind);
        sch_hdr.cose[0] = view_preset;
        sch_hdr.cose[2] = view_preset_kind;
        return 1;
    }
    int old = view_preset;
    // Recorded before the globals change, because swap_all_view_flags below is passed only the old
    // preset number, not the old kind.
    prev_preset_kind = view_preset_kind;
    if (new_preset == view_preset && new_kind == view_preset_kind) return 0;
    // The calendar keeps where it stood for the preset it leaves.
    int cal = cpg && calendar_view && views_have_presets();
    if (cal) {
        // The slot must be worked out from the old preset and kind, so this has to run before the
        // two assignments below.
        calendar_spot &at = calendar_spots[cpg->id][calendar_preset_slot(view_preset, view_preset_kind)];
        at = calendar_spot{1, cpg->scrlx, cpg->scrly};
    }
    view_preset = new_preset;
    view_preset_kind = new_kind;
    sch_hdr.cose[0] = view_preset;
    sch_hdr.cose[2] = view_preset_kind;
    swap_all_view_flags(old);
    // Without a page the switch still counts: the globals, the header and the flags have already
    // changed, and only the page work is skipped.
    if (!cpg) return 1;
    if (cal) {
        const calendar_spot &at =
            calendar_spots[cpg->id][calendar_preset_slot(view_preset, view_preset_kind)];
        // A slot not visited yet leaves the scroll position as it was under the previous preset.
        if (at.set) {
            cpg->scrlx = at.col;
            cpg->scrly = at.row;
        }
    }
    content_force_refill();
    fill_password_dialog();
    if (redraw > 0) {
        // The new flags can change which rows show, so rows are recounted before the cursor is
        // clamped, and drawing comes last. With redraw 0 these steps are left to the caller.
        if (class_view) compute_tallies(0);
        count_page_rows();
        clamp_cursor(0);
        full_redraw();
    }
    return 1;
}

int calendar_preset_slot(int preset, int kind) {
    // Fourteen slots for thirty-two setups: the modified kinds share theirs,
    // and kind 0's presets 6 and 7 meet theirs 0 and 1.
    int slot = (preset & (PRESET_COUNT - 1)) + (kind ? 6 : 0);
    return slot < CAL_PRESET_SLOTS ? slot : CAL_PRESET_SLOTS - 1;
}

int setup_number() {
    // Numbers the setups from 1: preset 3 of kind 2 is 3 + 16 + 1 = 20.
    return view_preset + PRESET_COUNT * view_preset_kind + 1;
}

int content_mode_has_presets() {
    switch (content_mode) {
    case 0:
    case 1:
    case 3:
    case 10:
        return 1;
    case 2:
        return tally_subsets || acad_sched;
    }
    return 0;
}

int views_have_presets() {
    if (svc_rows && !person_view) return 1;
    if (class_view && (tally_subsets || acad_sched)) return 1;
    return block_page != 0;
}

// ---- The rows of the page ----

view_content_rec *record_view_content(obj_rec *r) {
    if (!r) return nullptr;
    // An id alone does not settle the kind, so each kind is looked up and accepted only if it
    // yields this very record. A record of another kind gives null.
    static const int kinds[] = {OBJ_LINE, OBJ_SERVICE, OBJ_CLINIC, OBJ_STAFF, OBJ_SKILL};
    for (int k : kinds)
        if (find_obj(k, r->id) == r) return obj_view_content(r, k);
    return nullptr;
}

// Gets the rows by running select_row in counting mode with row_collect pointing at a buffer. rows
// needs room for max + 1 entries, because a null is written after the last one. The buffer is
// static, so the function must not be entered again while it runs.
int collect_page_rows(obj_rec **rows, int max) {
    if (!rows || max <= 0) return 0;
    rows[0] = nullptr;
    if (!cpg) return 0;
    static obj_rec *walk[ROW_LIMIT + 2];
    // Both view globals are overridden so that the walk also meets rows the current view hides.
    // They must be restored before the final count_page_rows, which recounts for the real view.
    unsigned char all = tally_show_all_rows, cal = calendar_view;
    tally_show_all_rows = 1;
    calendar_view = 0;
    row_collect = walk;
    row_collect_count = 0;
    walk[0] = nullptr;
    select_row(ROW_COUNT_ONLY);
    int n = 0;
    for (int i = 0; i < row_collect_count && n < max; i++) rows[n++] = walk[i];
    rows[n] = nullptr;
    // Cleared before the recount, so that later walks stop writing into the buffer.
    row_collect = nullptr;
    tally_show_all_rows = all;
    calendar_view = cal;
    count_page_rows();
    return n;
}

void preset_is_mixed(uint8_t out[8]) {
    memset(out, 0, PRESET_COUNT);
    static obj_rec *rows[ROW_LIMIT + 1];
    int n = collect_page_rows(rows, ROW_LIMIT);
    // A content_index at or past PRESET_FLAGS has no per-preset flag, so flag 0 is compared
    // instead.
    int flag = content_index < PRESET_FLAGS ? content_index : 0;
    for (int p = 0; p < PRESET_COUNT; p++) {
        int on = 0, off = 0;
        for (int i = 0; i < n; i++) {
            view_content_rec *vc = record_view_content(rows[i]);
            if (!vc) continue;
            // The preset in force keeps its flags in view_flags, not the copy.
            const uint8_t *f =
                p == view_preset && view_preset_kind == 0 ? vc->view_flags : preset_slot(vc, 0, p);
            (f[flag] ? on : off)++;
        }
        // Three rows on and two off make the preset mixed; all alike, or no rows at all, gives 0.
        out[p] = on && off;
    }
}

// ---- The same services in table and calendar views ----

static const char *const view_names[2] = {"table", "calendar"};

int sync_table_calendar(obj_rec *lines, int turning_on) {
    int cur = calendar_view ? 1 : 0, other = 1 - cur;
    // The loop compares the stored preset slots, so the live flags are written there first. The
    // swap with -1 afterwards brings the live flags back in step with the slots.
    store_view_preset_flags();
    int differed = 0, copied = 0;
    for (int k = 0; k < PRESET_KINDS; k++)
        for (int p = 0; p < PRESET_COUNT; p++) {
            for (obj_rec *r = lines; r; r = r->next) {
                view_content_rec *vc = obj_view_content(r, OBJ_LINE);
                uint8_t *f = preset_slot(vc, k, p);
                if (!f || f[cur] == f[other]) continue;
                // The post-increment makes this true only at the first difference, so the question
                // comes up once. Any answer but yes switches the option off and returns 0.
                if (!differed++ && turning_on) {
                    char q[400];
                    snprintf(q, sizeof q,
                             "Show the same services in table and calendar views.\r\rYou have the %s on "
                             "screen. Copy the %s settings to the %s views?",
                             view_names[cur], view_names[cur], view_names[other]);
                    if (ask_yes_no(q) != 1) {
                        same_table_calendar = 0;
                        swap_all_view_flags(-1);
                        return 0;
                    }
                }
                f[other] = f[cur];
                copied = 1;
            }
            if (!cpg) continue;
            char **t_cur = &cpg->titles[k][p * PRESET_FLAGS + cur];
            char **t_other = &cpg->titles[k][p * PRESET_FLAGS + other];
            if (!str_equal(*t_cur, *t_other)) {
                // str_set takes the source first and the destination second.
                str_set(*t_cur, t_other);
                copied = 1;
            }
        }
    swap_all_view_flags(-1);
    if (turning_on && !differed)
        msg_ok(
            "The table and calendar views were already the same.\r\rLeave the option enabled and we'll keep "
            "it that way.");
    return copied;
}

// ---- Same-name lines ----

// The member count of a line's service, and the service; 0 without one.
static service_rec *parent_service(const service_rec *line) {
    return line ? (service_rec *)find_obj(OBJ_SERVICE, line->parent) : nullptr;
}

// A name without its surrounding blanks, for comparing.
static void trimmed_name(const obj_rec *r, char *out, int size) {
    snprintf(out, (size_t)size, "%s", r->name);
    str_trim(out);
}

// Numbers groups of lines that share a name, for schedules made mostly of repeated lines. Old
// numbers are cleared first, so an early return leaves every line ungrouped. Returns the number of
// groups.
int group_same_name_lines() {
    int lines = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        l->group_no = 0;
        l->group_listed = 0;
        lines++;
    }
    int once = 0, not_once = 0;
    for (obj_rec *o = service_list; o; o = o->next) (((service_rec *)o)->vons ? once : not_once)++;
    // With 60 lines and 16 services without vons, 5 services with it still pass (60 >= 48, 15 <=
    // 16), but 6 do not (18 > 16).
    if (lines < 30 || lines < 3 * not_once || 3 * once > not_once) return 0;
    int group = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *first = (service_rec *)o;
        if (first->group_no || first->group_listed) continue;
        int names = 1, full = 1;
        for (obj_rec *q = o->next; q; q = q->next) {
            service_rec *l = (service_rec *)q;
            // Reset for each later line before any test, so marks from the previous round cannot
            // pull a line into this group.
            l->mark = 0;
            if (l->group_no) continue;
            if (strcmp(l->name, first->name) != 0) continue;
            l->mark = 1;
            names++;
            if (l->shift_start == first->shift_start && l->shift_end == first->shift_end) {
                l->mark = 2;
                full++;
            }
        }
        // At least one other line must match in name and shift times. After that, every later
        // ungrouped line of the name joins, even with other times: two at 8-17 and then one at
        // 8-12 form one group of three.
        if (names < 2 || full < 2) continue;
        group++;
        // group_no is an int8_t, so the number stops at 127; the returned count does not.
        first->group_no = (int8_t)(group > 127 ? 127 : group);
        for (obj_rec *q = o->next; q; q = q->next)
            if (q->mark) ((service_rec *)q)->group_no = first->group_no;
    }
    for (obj_rec *q = line_list; q; q = q->next) q->mark = 0;
    return group;
}

// Returns the service's slot count if every slot holds a line with this line's name and shift
// times, else 0. Three slots of "Ward" 7-19 give 3; rename one, or leave one empty, and the result
// is 0. A line without a service gives 1.
int line_group_count(service_rec *line, staff_rec *person, int by_person) {
    if (acad_sched || !line || master_service_of(line)) return 0;
    service_rec *svc = parent_service(line);
    int slots = svc ? svc_line_slots(svc) : 1;
    char name[NAME_SIZE], other[NAME_SIZE];
    trimmed_name(line, name, sizeof name);
    auto excluded = [&](const service_rec *l) {
        if (!person) return 0;
        // The person's list ends at its first zero id. Without a person nothing is excluded, so
        // by_person then has no effect.
        for (int i = 0; i < MAX_PREF_LINES && person->lines[i]; i++)
            if (person->lines[i] == l->id) return 1;
        return 0;
    };
    int mine = by_person ? excluded(line) : 0;
    int n = 0;
    if (!svc) return 1;
    for (int k = 0; k < slots && k < MAX_MEMBERS; k++) {
        service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[k]);
        if (!l) continue;
        trimmed_name(l, other, sizeof other);
        if (strcmp(name, other) != 0 || l->shift_start != line->shift_start ||
            l->shift_end != line->shift_end)
            continue;
        // Only lines on the same side of the person's list as the given line count, so a service
        // that is partly on the list gives 0.
        if (by_person && excluded(l) != mine) continue;
        n++;
    }
    return n == slots ? n : 0;
}

// Removal of list entries.
//
// The question tells how much the entry is used (the day-array counts of
// count_references), and the removal clears every use, in the day arrays
// and in every other list, before the record is deleted: ids are handed
// out again, and a new record given the removed id must inherit nothing.
//
// Ctrl+remove of a person with a duplicate merges the duplicate's uses
// into the other record; only records whose names are equal after
// trimming and ignoring case count as duplicates, and the merge is asked
// first.
#include "model/remove.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/references.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/term.h"
#include "model/change_hooks.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "shell/messages.h"

// Asks about and carries out the removal of one list entry. remove_list_entry counts the uses,
// builds a question from them and, after a yes, takes one of several paths: merging a duplicate
// person, deleting a page with its staff type, taking a person off one site, or the plain removal.
// Where a record is deleted, its uses are cleared first, since the clearing works by id. Paths
// that change the current page end in after_removal, which turns undo back on and brings rows,
// tallies and views up to date. The result is 0 when nothing was found or the user declined.
unsigned char remove_from_all_pages;

enum { UNDO_REMOVE = 13 };

namespace {

// Appends a text to a buffer of the size, cutting what does not fit.
void append_text(char *buf, int size, const char *text) {
    int n = str_len(buf);
    if (n < size - 1) snprintf(buf + n, size - n, "%s", text);
}

// "Ann Lee" from "Lee, Ann"; other names as they stand.
void first_name_first(const char *name, char *out, int size) {
    // An index below 1 covers a name that starts with a comma, which has no last name to move
    // behind.
    int c = str_find_char(name, ',');
    if (c < 1) {
        snprintf(out, size, "%s", name);
        return;
    }
    const char *first = name + c + 1;
    while (*first == ' ') first++;
    snprintf(out, size, "%s %.*s", first, c, name);
}

// The list name: the section name with a capital first letter.
void list_name(int kind, char *out, int size) {
    const char *s = kind >= 0 && kind < OBJ_KINDS && obj_sections[kind] ? obj_sections[kind] : "";
    snprintf(out, size, "%s", s);
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = (char)(out[0] - 'a' + 'A');
}

const char *skill_name(int id) {
    const char *n = obj_name(OBJ_SKILL, id);
    return n ? n : "";
}

// A person's duplicate: another person whose name equals this one's after
// trimming, ignoring case.
staff_rec *find_duplicate(staff_rec *p) {
    // Both names are trimmed in local copies, so the records keep their spelling. A blank name
    // matches nobody, and with several matches the first in the list is taken.
    char a[NAME_SIZE], b[NAME_SIZE];
    str_copy_n(p->name, a, NAME_SIZE - 1);
    str_trim(a);
    for (obj_rec *o = staff_list; o; o = o->next) {
        if (o == p) continue;
        str_copy_n(o->name, b, NAME_SIZE - 1);
        str_trim(b);
        if (a[0] && str_equal_nocase(a, b)) return (staff_rec *)o;
    }
    return nullptr;
}

// Moves every use of person `from` in the lines' day arrays to person
// `to`, keeping each day's flag bits.
void move_person_uses(int from, int to) {
    for (obj_rec *o = line_list; o; o = o->next) {
        if (!o->base_days) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int v = (uint16_t)o->base_days->v[i];
            // Moving person 5 to 9 turns 0x1005 into 0x1009. The test of from keeps empty days,
            // whose id part is 0, from being given to the new person.
            if ((v & 0x0fff) == from && from) o->base_days->v[i] = (int16_t)((v & 0x3000) | to);
        }
    }
}

// Deletes every person of a staff type; returns how many went.
int delete_type_staff(int type) {
    int n = 0;
    obj_rec *o = staff_list;
    while (o) {
        // The next pointer is read before the deletion, because o may no longer be used after it.
        obj_rec *next = o->next;
        if (o->kind_field == type) {
            int id = o->id;
            count_references(OBJ_STAFF, id, REF_CLEAR, 0);
            clear_other_refs(OBJ_STAFF, id);
            if (delete_obj(OBJ_STAFF, id)) n++;
        }
        o = next;
    }
    return n;
}

int count_type_staff(int type) {
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->kind_field == type) n++;
    return n;
}

void after_removal() {
    undo_enabled = 1;
    if (cpg) {
        // Rows are counted before the cursor is clamped, since the page may have become shorter
        // than the cursor's row.
        count_page_rows();
        if (cursor_row > page_row_count) cursor_row = page_row_count;
        number_rows(0);
    }
    compute_tallies(0);
    refresh_all_views();
}

} // namespace

int remove_list_entry(int kind, int id) {
    // Old marks go first, so that the count below marks just the records that use this entry.
    set_all_marks(0);
    if (kind == OBJ_SKILL && acad_sched) {
        // In a block schedule a skill that has a page is removed as that page, so kind and id both
        // change before anything is counted.
        page_rec *pg = find_skill_page(id);
        if (pg) {
            kind = OBJ_PAGE;
            id = pg->id;
        }
    }
    char lname[40];
    list_name(kind, lname, sizeof lname);
    int uses = count_references(kind, id, REF_COUNT, 0);
    int xc_uses = 0;
    // The cross-cover layer is counted when the main layer has no use, so the question shows the
    // uses of one layer, not their sum.
    if (kind == OBJ_SERVICE && !uses && acad_sched) xc_uses = count_references(kind, id, REF_COUNT, 1);
    // Copied now, because every later count_references call resets the shared range.
    int first = ref_first_index, last = ref_last_index;
    obj_rec *r = find_obj(kind, id);
    if (!r) return 0;

    char q[1200];
    char name_ff[NAME_SIZE + 4];
    first_name_first(r->name, name_ff, sizeof name_ff);
    if (kind == OBJ_STAFF) {
        if (acad_sched)
            snprintf(q, sizeof q, "Remove \"%s\"\rfrom the %s schedule page?", r->name,
                     skill_name(r->kind_field));
        else
            snprintf(q, sizeof q, "Remove \"%s\" from the %s staff list?", r->name,
                     skill_name(r->kind_field));
    } else {
        snprintf(q, sizeof q, "Remove \"%s\" from the %s list?", r->name, lname);
    }
    if (remove_from_all_pages) {
        // The last character, the question mark, is cut so that the sentence can go on with the
        // added words.
        int n = str_len(q);
        if (n) q[n - 1] = 0;
        append_text(q, sizeof q, "\rand all schedule pages?");
    }
    int type_staff = 0;
    if (kind == OBJ_PAGE) {
        page_rec *pg = (page_rec *)r;
        if (pg->kind_field != PAGE_BLOCK) return 0;
        // The page is made current before the question, so it stays current even if the user
        // declines.
        if (cpg != pg) set_cur_page(pg);
        type_staff = count_type_staff(pg->staff_type);
        if (type_staff > 1) {
            append_text(q, sizeof q, "\rand delete all ");
            append_text(q, sizeof q, skill_name(pg->staff_type));
            append_text(q, sizeof q, " staff?");
        }
    } else if (kind == OBJ_SKILL) {
        type_staff = count_type_staff(id);
        if (type_staff) {
            char t[200];
            snprintf(t, sizeof t, "\rand delete all %d %s staff member%s?", type_staff, r->name,
                     type_staff == 1 ? "" : "s");
            append_text(q, sizeof q, t);
        }
    }

    int ctrl = (key_state(VKEY_CONTROL) & 0x8000) != 0;
    int total = uses + xc_uses;
    // Merging needs Ctrl, a duplicate and at least one use; otherwise the person gets the ordinary
    // question.
    if (total && kind == OBJ_STAFF) {
        staff_rec *dup = ctrl ? find_duplicate((staff_rec *)r) : nullptr;
        if (dup) {
            char t[600];
            snprintf(t, sizeof t,
                     "Merge \"%s\" into \"%s\"?\r\rEvery assignment of the first moves to the second.",
                     r->name, dup->name);
            if (ask_yes_no_cancel(t, nullptr, 0) != 1) return 0;
            term_printf("ZapHuDup... %d  [%s]  %d  [%s]\n", r->id, r->name, dup->id, dup->name);
            // The undo entry is pushed while the person and the uses are still in place. The day
            // entries must move before the deletion; links such as spouse or rule conditions are
            // cleared, not moved.
            undo_push(UNDO_REMOVE, r, 0, 0);
            move_person_uses(r->id, dup->id);
            str_trim(dup->name);
            clear_other_refs(OBJ_STAFF, r->id);
            delete_obj(OBJ_STAFF, r->id);
            mark_modified();
            after_removal();
            return 1;
        }
        char shifts[300];
        if (first == last)
            snprintf(shifts, sizeof shifts, "%s has %d shift%s on %s.", name_ff, total, total == 1 ? "" : "s",
                     index_date_text(first));
        else {
            char a[40];
            // The first date is copied out, so the text does not depend on what the second call of
            // index_date_text does to its result.
            str_copy_n(index_date_text(first), a, sizeof a - 1);
            snprintf(shifts, sizeof shifts, "%s has %d shift%s from %s to %s.", name_ff, total,
                     total == 1 ? "" : "s", a, index_date_text(last));
        }
        if (site_filter_on && cur_site_id)
            snprintf(
                q, sizeof q,
                "Remove %s %s from your team list?\r\rYou won't lose any assignments and you can bring %s "
                "back later if needed.",
                skill_name(r->kind_field), r->name, name_ff);
        else
            snprintf(q, sizeof q,
                     "Are you sure you want to remove %s %s?\r\r%s\r\rDeleting wipes out all the person's "
                     "assignments.",
                     skill_name(r->kind_field), r->name, shifts);
    } else if (total && kind == OBJ_SERVICE && !acad_sched && ((service_rec *)r)->nlines < 0) {
        snprintf(q, sizeof q,
                 "Are you sure you want to delete %s\ras an off-schedule service?\r\rYou would lose %d %s "
                 "assignments.",
                 r->name, total, r->name);
    } else if (total) {
        // This replaces the question built above. Skills and pages count 0 uses in
        // count_references, so they never get here and keep their added line about deleting staff.
        snprintf(
            q, sizeof q,
            "Are you sure you want to remove \"%s\"\rfrom the %s list and all schedule pages?\r\r(\"%s\" is "
            "referenced in %d place%s.)",
            r->name, lname, r->name, total, total == 1 ? "" : "s");
    }

    // An unused person named "<>" is removed without a question.
    if (!(kind == OBJ_STAFF && !total && str_equal(r->name, "<>"))) {
        if (ask_yes_no_cancel(q, nullptr, 48) != 1) return 0;
    }

    if (kind == OBJ_PAGE) {
        page_rec *pg = (page_rec *)r;
        int type = pg->staff_type;
        undo_push(UNDO_REMOVE, r, 0, 0);
        int had = count_type_staff(type);
        int gone = delete_type_staff(type);
        // If the type had staff and none could be deleted, the removal stops here and the page and
        // its skill stay.
        if (had && !gone) return 0;
        // The successor is chosen while pg still exists: the following page, else the first one,
        // else none. Of pages A, B, C, removing B shows C and removing C shows A.
        page_rec *next = (page_rec *)(pg->next ? pg->next : (page_list != pg ? page_list : nullptr));
        if (type) {
            clear_other_refs(OBJ_SKILL, type);
            delete_obj(OBJ_SKILL, type);
        }
        clear_other_refs(OBJ_PAGE, pg->id);
        delete_obj(OBJ_PAGE, pg->id);
        cpg = nullptr;
        if (next)
            set_cur_page(next);
        else
            set_cur_page(nullptr);
        mark_modified();
        after_removal();
        return 1;
    }
    if (kind == OBJ_PATTERN) return 1;
    // Without a current page the uses are cleared in the same order, but no undo entry is pushed
    // and no rows are renumbered.
    if (!cpg) {
        count_references(kind, id, REF_CLEAR, 0);
        if (kind == OBJ_SERVICE) count_references(kind, id, REF_CLEAR, 1);
        clear_other_refs(kind, id);
        delete_obj(kind, id);
        mark_modified();
        return 1;
    }
    r->mark = 1;
    if (kind == OBJ_SKILL && type_staff) {
        undo_push(UNDO_REMOVE, r, 0, 0);
        // Undo is switched off after the one entry for the skill is pushed and stays off while its
        // staff are deleted; after_removal switches it on again.
        undo_enabled = 0;
        delete_type_staff(id);
    } else if (kind == OBJ_STAFF && site_filter_on && cur_site_id) {
        // Under a site filter the person is kept and just loses the current site: 3, 5 without 3
        // becomes 5, 0. When no site is left the first entry becomes -1, which differs from a list
        // that is simply empty.
        staff_rec *p = (staff_rec *)r;
        int w = 0;
        for (int i = 0; i < MAX_SITES && p->sites[i]; i++)
            if (p->sites[i] != cur_site_id) p->sites[w++] = p->sites[i];
        for (int i = w; i < MAX_SITES && p->sites[i]; i++) p->sites[i] = 0;
        if (w == 0) p->sites[0] = -1;
        mark_modified();
        after_removal();
        return 1;
    } else {
        undo_push(UNDO_REMOVE, r, 0, 0);
    }
    number_rows(0);
    // Both day layers and all other lists are cleared while the id still belongs to this record;
    // after the deletion a new record could take it.
    count_references(kind, id, REF_CLEAR, 0);
    if (kind == OBJ_SERVICE && acad_sched) count_references(kind, id, REF_CLEAR, 1);
    clear_other_refs(kind, id);
    // The pointer is compared and dropped before the deletion, or cur_row would be left pointing
    // at a deleted record.
    if (cur_row == r) cur_row = nullptr;
    delete_obj(kind, id);
    mark_modified();
    after_removal();
    return 1;
}

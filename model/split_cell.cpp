// The entry of two parts into a multi-day block cell (set_split_cell_text).
//
// Kept apart from the object store's lists because it works on the cursor
// cell of the current page.
#include "model/cells.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "shell/messages.h"
#include "model/change_hooks.h"

// Turns typed text into one or two records and enters them as the parts of the cursor cell's
// block. The cell and the separators are checked first, because an unknown name makes a new
// record. The row is tallied last, once both parts are in.
int set_split_cell_text(const char *text) {
    if (!cpg || !text) return 0;
    if (cpg->col_unit == 0) {
        msg_ok("You cannot schedule a split day.");
        return 0;
    }
    if (!cursor_col || !cursor_row || !select_row(cursor_row) || !cur_row) return 0;
    int seps = 0, cut = -1;
    for (int i = 0; text[i]; i++)
        if (text[i] == '|' || text[i] == '/') {
            if (cut < 0) cut = i;
            seps++;
        }
    if (seps > 1) {
        msg_ok("Multiple-day blocks can support two parts.\rExpand the view to enter more detail.");
        return 0;
    }
    int kind = cursor_cell_kind();
    kind = kind == CK_PERSON    ? OBJ_STAFF
           : kind == CK_SERVICE ? OBJ_SERVICE
           : kind == CK_CLINIC  ? OBJ_CLINIC
                                : -1;
    if (kind < 0) return 0;
    char shown[NAME_SIZE * 2 + 8];
    cell_text(shown, sizeof shown);
    int empty = shown[0] == 0;
    int ctrl = (key_state(VKEY_CONTROL) & 0x8000) != 0;
    // With Ctrl held the flag gathers over calls: once an empty cell has set it, it stays set.
    cell_was_empty = ctrl ? (cell_was_empty | empty) : empty;

    char part[2][NAME_SIZE];
    // For "Ann/Bob" cut is 3, so "Ann" is copied; with no separator the second part is empty and
    // its id stays 0.
    str_copy_n(text, part[0], cut < 0 ? NAME_SIZE - 1 : (cut < NAME_SIZE - 1 ? cut : NAME_SIZE - 1));
    str_copy_n(cut < 0 ? "" : text + cut + 1, part[1], NAME_SIZE - 1);
    int ids[2];
    for (int h = 0; h < 2; h++) {
        str_trim(part[h]);
        ids[h] = 0;
        if (!part[h][0]) continue;
        ids[h] = find_obj_by_text(kind, part[h]);
        if (!ids[h]) ids[h] = new_obj(kind, part[h]);
    }
    // new_obj may have run since the row was first selected, so the day array and cur_row are
    // fetched again.
    day_array_rec *days = select_row(cursor_row);
    obj_rec *row = cur_row;
    if (!days || !row) return 0;
    set_day_span(cursor_col, days, ids[0], 1);
    set_day_span(cursor_col, days, ids[1], 2);
    tally_single_row(row);
    return 1;
}

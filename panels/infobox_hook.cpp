// The keys of the InfoBox's hooked edit fields, and the multi-line paste.
//
// While an InfoBox field is being edited the keyboard hook hands every key
// here first. Enter and Escape end the field by giving the focus back to
// the main window, which is what applies the field (the note field keeps
// Enter for its new lines; Escape there cancels); Tab moves to the next
// field; Ctrl or Alt with Left or Right steps the person view's person;
// Ctrl+V with several clipboard lines offers to fill the field of
// consecutive people. Keys of other boxes' fields pass unchanged.
#include "panels/infobox_hook.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/abbr.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/change_hooks.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/infobox_proc.h"
#include "panels/refresh.h"
#include "platform/control.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "schedfile/clipboard.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "views/person_view.h"

enum { UNDO_SNAPSHOT = 13, PASTE_MAX = 64000 };

static int released(intptr_t flags) {
    return (flags & (intptr_t)0x80000000u) != 0;
}

// The hooked field lies in the InfoBox.
static int in_infobox() {
    if (!infobox_hwnd || !infobox_edit_id) return 0;
    win_rec *f = get_focus();
    return f && is_child_of(infobox_hwnd, f);
}

// The next InfoBox edit field after the hooked one, or null.
static win_rec *next_field() {
    std::vector<win_rec *> fields;
    for (int id : {IB_NAME, IB_ABBR}) {
        win_rec *w = infobox_item(id);
        if (w && is_visible(w)) fields.push_back(w);
    }
    for (int i = 0; i < infobox_ctl_count; i++)
        if (infobox_ctls[i] && control_kind(infobox_ctls[i]) == CTL_EDIT && is_visible(infobox_ctls[i]) &&
            is_enabled(infobox_ctls[i]))
            fields.push_back(infobox_ctls[i]);
    win_rec *f = get_focus();
    for (size_t i = 0; i < fields.size(); i++)
        if (fields[i] == f) return fields[(i + 1) % fields.size()];
    return fields.empty() ? nullptr : fields[0];
}

int edit_hook_key(uintptr_t key, intptr_t flags) {
    if (!edit_hook_on || !in_infobox()) return 0;
    int up = released(flags);
    int ctrl = (key_modifiers() & KEY_MOD_CTRL) != 0;
    if (key == VKEY_TAB) {
        if (up) {
            win_rec *next = next_field();
            if (next) set_focus(next);
        }
        return 1;
    }
    if (key == VKEY_ESCAPE || key == VKEY_RETURN) {
        if (key == VKEY_ESCAPE && !up) cancelled = 1;
        if (key == VKEY_RETURN && infobox_edit_id == IB_NOTE && !cancelled) return 0;
        if (up && main_hwnd) set_focus(main_hwnd);
        return 1;
    }
    // Ctrl or Alt with Left or Right (Ctrl with Space) let go in a field of
    // the person view: the field is applied, the previous or next person is
    // shown and the field of that person keeps the focus. The contact fields
    // keep these keys for their text.
    int alt = (key_modifiers() & KEY_MOD_ALT) != 0;
    if (person_view && up && (ctrl || alt) &&
        (key == VKEY_LEFT || key == VKEY_RIGHT || (key == VKEY_SPACE && !alt)) &&
        (infobox_edit_id < IB_PAGER || infobox_edit_id > IB_NOTE)) {
        int id = infobox_edit_id;
        arrow_step = 1;
        send_message(infobox_hwnd, MSG_COMMAND, make_wparam((unsigned)id, EDIT_KILLFOCUS),
                     (intptr_t)get_focus());
        if (win_rec *b = infobox_item(IB_DAY_FIRST)) set_focus(b);
        infobox_next_staff(key == VKEY_LEFT ? -1 : 1);
        if (win_rec *f = infobox_item(id)) set_focus(f);
        arrow_step = 0;
        return 0;
    }
    if (key == 'V' && ctrl && !up && (person_view || (block_page && cursor_col == 0)) && multiln_cbtext()) {
        if (ask_yes_no("Paste for multiple people?") == 1) {
            multiline_paste();
            refresh_all_views();
        }
        return 1;
    }
    return 0;
}

int edit_hook_mouse(unsigned message) {
    if (message == MSG_LBUTTONDOWN && infobox_edit_id == IB_PAGER && (key_modifiers() & KEY_MOD_CTRL)) {
        ask_vocera_server();
        return 1;
    }
    return 0;
}

int is_line_end(int ch) {
    return ch == '\r' || ch == '\n';
}

int multiln_cbtext() {
    char *text = nullptr;
    if (!clipboard_text(nullptr, 0, &text) || !text) {
        local_free(text);
        return 0;
    }
    char shown[420];
    int n = 0;
    for (const char *p = text; *p && p - text < 100 && n < (int)sizeof shown - 6; p++) {
        if (*p == '\r')
            n += snprintf(shown + n, sizeof shown - (size_t)n, "[\\r]");
        else if (*p == '\n')
            n += snprintf(shown + n, sizeof shown - (size_t)n, "[\\n]");
        else
            shown[n++] = *p;
    }
    shown[n] = 0;
    term_printf("multiln_cbtext:  {%s}\n", shown);
    int multi = strchr(text, '\n') != nullptr;
    local_free(text);
    return multi ? 1 : 0;
}

// The people the lines go to, in order: the person calendar's person and
// the staff list after them, else the records of the rows from the cursor
// row down.
static std::vector<staff_rec *> paste_targets() {
    std::vector<staff_rec *> out;
    if (person_view && calendar_view) {
        obj_rec *first = cell_obj(0, cursor_row > 0 ? cursor_row : 1);
        for (obj_rec *r = first && find_obj(OBJ_STAFF, first->id) == first ? first : nullptr; r; r = r->next)
            out.push_back((staff_rec *)r);
        return out;
    }
    for (int row = cursor_row > 0 ? cursor_row : 1; row <= page_row_count; row++) {
        obj_rec *r = cell_obj(0, row);
        if (r && find_obj(OBJ_STAFF, r->id) == r) out.push_back((staff_rec *)r);
    }
    return out;
}

// Copies a text into a fixed field of size bytes, cut to fit.
static void put_field(char *dst, size_t size, const char *src) {
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

// Writes one line into the hooked field of a person; 1 when it wrote.
static int paste_line(staff_rec *p, int field, const char *line) {
    char t[221];
    switch (field) {
    case IB_ABBR:
        snprintf(t, ABBR_SIZE, "%s", line);
        str_trim(t);
        set_abbr(p, t);
        return 1;
    case IB_PAGER:
    case IB_PHONE:
        snprintf(t, 61, "%s", line);
        str_trim(t);
        put_field(field == IB_PAGER ? p->pager : p->phone, 62, t);
        return 1;
    case IB_EMAIL:
        snprintf(t, 81, "%s", line);
        str_trim(t);
        put_field(p->email, sizeof p->email, t);
        return 1;
    case IB_NOTE:
        snprintf(t, sizeof t, "%s", line);
        str_trim(t);
        str_set(t, &p->note_text);
        return 1;
    default:
        return 0;
    }
}

int multiline_paste() {
    char *text = nullptr;
    if (!clipboard_text(nullptr, 0, &text) || !text || !text[0]) {
        local_free(text);
        return 0;
    }
    int field = infobox_edit_id;
    if (field != IB_ABBR && field != IB_PAGER && field != IB_PHONE && field != IB_EMAIL && field != IB_NOTE) {
        local_free(text);
        return 0;
    }
    // Counts for the log: tabs, lines, and how many lines have each number of fields.
    int tabs = 0, lines = 0, fields[41] = {0}, on_line = 0;
    for (char *p = text; *p; p++) {
        if (*p == '\t') {
            tabs++;
            on_line++;
        } else if (*p == '\n') {
            lines++;
            if (on_line < 41) fields[on_line]++;
            on_line = 0;
        } else if (*p != '\r' && (unsigned char)*p < 32) {
            *p = ' ';
        }
    }
    term_printf("tact:  %d\n", tabs);
    term_printf("lnct:  %d\n", lines);
    for (int i = 0; i < 40; i++)
        if (fields[i]) term_printf("fpr[%2d]  %d  %d\n", i, fields[i], i + 1);
    std::vector<staff_rec *> people = paste_targets();
    int done = 0;
    const char *p = text;
    std::string first;
    for (size_t who = 0; who < people.size() && *p; who++) {
        while (*p && is_line_end(*p)) p++;
        if (!*p) break;
        const char *end = p;
        while (*end && *end != '\n') end++;
        std::string line(p, (size_t)(end - p));
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (!done) {
            // One step for the whole paste, taken before the first change.
            undo_push(UNDO_SNAPSHOT, nullptr, 0, 0);
            first = line;
        }
        done += paste_line(people[who], field, line.c_str());
        p = *end ? end + 1 : end;
    }
    local_free(text);
    if (done) {
        mark_modified();
        win_rec *w = infobox_item(field);
        if (w) set_window_text(w, first.c_str());
    }
    return done;
}

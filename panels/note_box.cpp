// The "Post a note" box (PNOTE).
//
// The box edits the note of note_row on note_day (panels/note_ops.cpp picks
// them from the cursor). Every keystroke in the text field stores the text
// at once through note_set, so the schedule always holds what the field
// shows; Enter twice at the end of the text ends the editing and hands the
// focus back to the grid. The buttons are drawn by the box: toggles show
// their state by their fill (0 on, 31 off), the colour button its four
// colours in quadrants.
#include "panels/note_box.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/view_state.h"
#include "panels/box_refresh.h"
#include "panels/note_ops.h"
#include "panels/refresh_boxes.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "rules/request_entry.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/redraw.h"
#include "views/text_layout.h"

// Runs a modeless dialog that shows, creates and changes the note under the grid's cursor.
// note_box_proc receives the messages: typing goes to text_changed, the end of typing to
// text_lost_focus, and button clicks to small handlers that change the note or, when there is
// none, often the defaults for new notes. note_box_refresh then calls note_target and current_note
// again and rebuilds the text, tips, caption and button states from what they give. The handlers
// share note_row and note_day, so note_target has to run before a button acts. note_typing keeps a
// refresh from overwriting the field during typing, and note_box_hwnd is null while the box is
// closed.
win_rec *note_box_hwnd;

// The domain whose pages publish notes (shown in the tips), and the domain
// for which the caption warns "(no PHI)"; the second is empty unless set.
char note_web_domain[64] = "kavri.net";
char note_no_phi_domain[64];

namespace {

uint8_t note_typing;      // the text field is being typed in: the refresh leaves it alone
uint8_t recipient_busy;   // note_cycle_recipient runs (the Rule Writer pumps messages)
uint8_t select_whole = 1; // a refresh selects the whole text

// The date row counts only when note_row is the page record itself. The last test rules out the
// case where note_row and cpg are both null and would compare equal.
int page_is_date_row() {
    return cursor_row == 0 && note_row == (obj_rec *)cpg && cpg;
}

void focus_grid() {
    if (main_hwnd) set_focus(main_hwnd);
}

// ---- Drawing the buttons ----

void draw_note_button(const draw_item_rec *di) {
    if (!di || !di->canvas) return;
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    uint8_t saved_on = repaint_on;
    repaint_on = 1; // the grid may be drawing off: the box's buttons are drawn all the same
    save_window_draw_state(dc, &r, &st);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    note_rec *n = current_note();
    int disabled = di->control && !is_enabled(di->control);
    int glyph = disabled ? 7 : 15;
    int fill = 31;
    char letter[2] = {0, 0};
    switch (di->ctl_id) {
    case PNOTE_PUBLISH:
        // PNOTE_PUBLISH and PNOTE_PRIVATE test the same value with opposite fills, so exactly one
        // of the two looks pressed.
        fill = (n ? n->publish : note_default_publish()) ? 0 : 31;
        letter[0] = 'P';
        break;
    case PNOTE_PRIVATE:
        fill = (n ? n->publish : note_default_publish()) ? 31 : 0;
        letter[0] = 'p';
        break;
    case PNOTE_DELETE:
        letter[0] = 'x';
        break;
    case PNOTE_MORE_DAYS:
        letter[0] = '+';
        break;
    case PNOTE_FEWER_DAYS:
        letter[0] = '-';
        break;
    case PNOTE_ATTACH:
        fill = note_attach_person ? 0 : 31;
        letter[0] = 'H';
        break;
    case PNOTE_RECIPIENTS:
        // The sign of recipient picks the lit button: above 0 is a recipient list, below 0 is all
        // staff, and 0 lights neither.
        fill = n && n->recipient > 0 ? 0 : 31;
        letter[0] = 'D';
        break;
    case PNOTE_NEW_LIST:
        letter[0] = 'N';
        break;
    case PNOTE_ALL_STAFF:
        fill = n && n->recipient < 0 ? 0 : 31;
        letter[0] = 'A';
        break;
    case PNOTE_TIME:
        letter[0] = 'T';
        break;
    default:
        break;
    }
    fill_rect(r.left, r.top, r.right, r.bottom, fill);
    if (di->ctl_id == PNOTE_COLOR) {
        // The four colours the quadrants pick; the current one framed.
        int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
        // Colours 0 to 3 have a quadrant each. A note with colour 4, which a Ctrl click gives,
        // matches none of them, so no quadrant is framed.
        int cur = n ? n->color : settings.note_default_color;
        const rect_rec q[4] = {{r.left + 1, r.top + 1, mx, my},
                               {mx + 1, r.top + 1, r.right - 1, my},
                               {r.left + 1, my + 1, mx, r.bottom - 1},
                               {mx + 1, my + 1, r.right - 1, r.bottom - 1}};
        for (int i = 0; i < 4; i++) {
            // note_color takes a note, so a blank one that carries only the colour number stands
            // in for each quadrant.
            note_rec shade{};
            shade.color = (uint8_t)i;
            fill_rect_r(&q[i], note_color(&shade, 0));
            if (i == cur) draw_rect_outline_r(&q[i], 0);
        }
    } else {
        set_bk_transparent(1);
        set_text_colors(glyph, -2);
        int w = text_width(letter, 1), h = line_height() > 0 ? line_height() : 12;
        // The line height, or 12 when none is known, is cut to the button's height so the letter
        // fits a small button.
        if (h > r.bottom - r.top) h = r.bottom - r.top;
        // The text is aligned on its baseline, so the letter is centred by putting the baseline a
        // third of its height below the middle. With a button from 0 to 20 and a height of 12 the
        // baseline lands at 10 + 4 = 14.
        draw_text(letter, (r.left + r.right - w) / 2, (r.top + r.bottom) / 2 + h / 3, 1);
    }
    draw_rect_outline(r.left, r.top, r.right, r.bottom, 15);
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
    repaint_on = saved_on;
}

// Invalidates the buttons so that they are drawn again through MSG_DRAWITEM. A new owner-drawn
// button must be added to this list, or its fill goes stale when the note changes.
void redraw_buttons() {
    if (!note_box_hwnd) return;
    for (int id : {PNOTE_DELETE, PNOTE_PUBLISH, PNOTE_PRIVATE, PNOTE_COLOR, PNOTE_MORE_DAYS, PNOTE_FEWER_DAYS,
                   PNOTE_ATTACH, PNOTE_RECIPIENTS, PNOTE_NEW_LIST, PNOTE_ALL_STAFF, PNOTE_TIME})
        invalidate_item(note_box_hwnd, id);
}

// ---- Texts of the box ----

void show_item(int id, int show) {
    if (win_rec *w = get_item(note_box_hwnd, id)) show_window(w, show ? 1 : 0);
}

// Words the tips for the state the box is in: with a note they describe an action on that note,
// without one they describe the default that the button sets.
void set_tips(note_rec *n) {
    win_rec *d = note_box_hwnd;
    char t[200];
    set_item_tip(d, PNOTE_DELETE, n ? "Delete note" : "Clear old notes", nullptr);
    if (n)
        snprintf(t, sizeof t, "Publish note at %s", note_web_domain);
    else
        snprintf(t, sizeof t, "Notes appear at %s\runless set to be private", note_web_domain);
    set_item_tip(d, PNOTE_PUBLISH, t, nullptr);
    if (n)
        snprintf(t, sizeof t, "Don't publish note at %s", note_web_domain);
    else
        snprintf(t, sizeof t, "Notes remain private\runless published");
    set_item_tip(d, PNOTE_PRIVATE, t, nullptr);
    const char *attach = page_is_date_row() ? "Add another meeting, conference, ..."
                         : n                ? "Attach note to person, not the shift."
                                            : "Attach notes to the person on the shift, not to the shift.";
    set_item_tip(d, PNOTE_ATTACH, attach, nullptr);
    // A negative recipient also has a name to show, but the hint about picking other recipients is
    // added only for a positive one, which is a list.
    if (n && n->recipient) {
        snprintf(t, sizeof t, "Apply to:  %s%s", recipient_rule_name(n->recipient),
                 n->recipient > 0 ? "\r\rClick to pick different recipients." : "");
    } else {
        snprintf(t, sizeof t, "%s", n ? "Recipient list..." : "Limit recipients ...");
    }
    set_item_tip(d, PNOTE_RECIPIENTS, t, nullptr);
    set_item_tip(d, PNOTE_MORE_DAYS, "Apply to additional days", nullptr);
    set_item_tip(d, PNOTE_FEWER_DAYS, "Apply to fewer days", nullptr);
    set_item_tip(d, PNOTE_NEW_LIST, "New recipient list...", nullptr);
    set_item_tip(d, PNOTE_ALL_STAFF, "Apply to all staff", nullptr);
    set_item_tip(d, PNOTE_COLOR, n ? "Note color" : "Set default note color", nullptr);
    set_item_tip(d, PNOTE_TIME, page_is_date_row() ? "Meeting time..." : "Hours", nullptr);
}

// The first case that fits wins: a note over several days shows its date range, then comes a
// recipient name, then the date row's title, then the plain title. A note with both a span of 3
// and a recipient therefore shows only the dates.
void set_caption(note_rec *n) {
    char t[200];
    if (n && n->span > 1) {
        // A start_day below 1 means that the note has no start of its own, and the day under the
        // cursor is used. The same fallback appears wherever a note is stored again.
        int start = n->start_day >= 1 ? n->start_day : note_day;
        snprintf(t, sizeof t, "%s", date_range_text(day_of_index(start), n->span, " - "));
    } else if (n && n->recipient) {
        snprintf(t, sizeof t, "Note/mtg:  %s", recipient_rule_name(n->recipient));
    } else if (page_is_date_row()) {
        snprintf(t, sizeof t, "Meeting or Note");
    } else {
        int no_phi =
            note_no_phi_domain[0] && str_find_nocase(settings.contact_email, note_no_phi_domain) >= 0;
        snprintf(t, sizeof t, "Post a note%s", no_phi ? "  (no PHI)" : "");
    }
    set_window_text(note_box_hwnd, t);
}

// The note's text in the field's form: each CR becomes CR LF.
void show_text(const char *text) {
    static char buf[NOTE_TEXT_MAX * 2 + 2];
    int k = 0;
    // One pass can write two characters and the terminator follows, so the loop stops three short
    // of the buffer's end. A longer text is cut, not overrun.
    for (const char *p = text ? text : ""; *p && k < (int)sizeof buf - 3; p++) {
        // Line feeds are dropped and put back after each CR, so a text that already holds CR LF
        // does not get doubled ones: "a\rb" and "a\r\nb" both show as "a\r\nb".
        if (*p == '\n') continue;
        buf[k++] = *p;
        if (*p == '\r') buf[k++] = '\n';
    }
    buf[k] = 0;
    set_text_if_changed(get_item(note_box_hwnd, PNOTE_TEXT), buf);
}

// ---- Typing ----

// The record a typed note goes to: the person in the cursor cell on call and
// shift pages in attach-to-person mode (or on a combined service's row),
// else note_row.
obj_rec *typing_target() {
    if (!person_view && callshift_view && cursor_row >= 1 && cursor_col >= 1 &&
        cursor_cell_kind() == CK_PERSON) {
        service_rec *s = svc_rows ? (service_rec *)cell_obj(0, cursor_row) : nullptr;
        if (note_attach_person || (s && s->condense)) return cur_cell_obj();
    }
    return note_row;
}

// Runs on each change of the field and turns its CR LF text back into the note's form with CR
// alone. It stores the result on typing_target's record, then refreshes this box and the shift
// times box. Without a note_row there is nowhere to store, and the change is ignored.
void text_changed() {
    if (!note_box_hwnd || !note_row) return;
    static char raw[NOTE_TEXT_MAX * 2 + 8];
    get_dlg_item_text(note_box_hwnd, PNOTE_TEXT, raw, sizeof raw);
    int k = (int)strlen(raw);
    // Two Enters at the end arrive as CR LF CR LF, four characters. They are cut off before the
    // text is stored, so they never become part of the note.
    int ended = k >= 4 && strcmp(raw + k - 4, "\r\n\r\n") == 0;
    if (ended) raw[k - 4] = 0;
    static char text[NOTE_TEXT_MAX * 2 + 8];
    int j = 0;
    for (const char *p = raw; *p; p++)
        if (*p != '\n') text[j++] = *p;
    text[j] = 0;
    // When the text had to be cut, the field is rewritten and the end of editing is cancelled, so
    // the user stays in the field and sees what was kept.
    if (note_fit_text(text)) { // the file keeps no more: the field shows what was kept
        show_text(text);
        ended = 0;
    }
    // An emptied field is stored as a single space, so the note and its colour, span and
    // recipients survive while the user retypes. text_lost_focus deletes the note if the field is
    // still blank when it loses the focus.
    if (!text[0]) snprintf(text, sizeof text, " ");
    obj_rec *target = typing_target();
    note_rec *old = target == note_row ? current_note() : note_at_day(target, note_day);
    // Keeps the text from before the edit, for the comparison in text_lost_focus. EDIT_SETFOCUS
    // empties note_edit_old, and once it holds text, later keystrokes leave it alone.
    if (!note_edit_old[0] && old && old->text) {
        snprintf(note_edit_old, sizeof note_edit_old, "%s", old->text);
        trim_to_last_letter(note_edit_old);
    }
    int had = old != nullptr;
    int day = old && old->start_day >= 1 ? old->start_day : note_day;
    // An existing note is stored again from its own start day with its other settings passed
    // along, so typing on the third day of a span does not move it. A new note starts on note_day
    // with span 1, no recipient and the default colour and publish state.
    int changed = old ? note_set(target, nullptr, old->publish, 0, day, old->color, old->span, old->recipient,
                                 old->start, old->end, text, old->options[0], old->options[1])
                      : note_set(target, nullptr, note_default_publish(), 0, note_day,
                                 settings.note_default_color, 1, 0, 0, 0, text, 0, 0);
    if (changed && (!had || page_is_date_row())) {
        // A note that goes to the person instead of note_row can show in other cells too, so the
        // whole grid is redrawn for it.
        if (target != note_row)
            redraw_all_cells();
        else
            redraw_cursor_cell();
    } else {
        redraw_cursor_cell();
    }
    // The flag covers only these two refreshes. Without it note_box_refresh would write the stored
    // text over the field at each keystroke.
    note_typing = 1;
    note_box_refresh(0);
    late_box_refresh();
    note_typing = 0;
    if (ended) {
        // Takes the two closing Enters out of the field as well, and shows the single space that
        // stands for an empty note as nothing.
        show_text(text[0] == ' ' && !text[1] ? "" : text);
        focus_grid();
    }
}

void text_lost_focus() {
    static char raw[NOTE_TEXT_MAX * 2 + 8];
    get_dlg_item_text(note_box_hwnd, PNOTE_TEXT, raw, sizeof raw);
    str_trim(raw);
    // Only a field that is blank after trimming deletes the note; this is where the single space
    // stored by text_changed is cleaned up.
    if (!raw[0] && note_row && current_note()) note_delete(nullptr);
    note_attach_target = nullptr;
    note_rec *n = current_note();
    // Remembers the note, row and day of an edit that changed an earlier text. An edit with no
    // earlier text saved, or one that ends with the same text, leaves these fields as they were.
    if (n && n->text && note_edit_old[0] && strcmp(n->text, note_edit_old) != 0) {
        note_edit_note = n;
        note_edit_row = note_row;
        note_edit_day = note_day;
        term_printf("Done editing... %x  %x\n", (unsigned)(uintptr_t)n, (unsigned)note_edit_day);
    }
}

} // namespace

// ---- Colour and recipients ----

int note_box_hit(int x, int y, int width, int height, int ctrl) {
    int pick = ctrl ? 4 : (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
    if (note_rec *n = current_note()) {
        n->color = (uint8_t)pick;
        n->changed = 1;
        redraw_cursor_cell();
        mark_modified();
    } else {
        settings.note_default_color = (uint8_t)pick;
    }
    invalidate_item(note_box_hwnd, PNOTE_COLOR);
    return pick;
}

// Changes who the day's note applies to and returns 1 if the recipient really changed. Kind 3
// flips between a list and all staff, 2 picks a list, 1 is the new-list button, and 4 and other
// values call the picker with other arguments. A second call while the picker is open returns 0 at
// once.
int note_cycle_recipient(int kind) {
    if (recipient_busy) return 0;
    note_rec *n = note_at_index(note_day);
    if (!n) return 0;
    // Set only after the early returns, and cleared at the single exit below, so the guard cannot
    // stay on. A return added in between would block the recipient buttons for good.
    recipient_busy = 1;
    int before = n->recipient;
    // Flipping the sign keeps the list's number: 12 becomes -12 for all staff, and the next press
    // brings 12 back. The recipients button does the same on a note for all staff, so it returns
    // to the old list first.
    if (kind == 3 || (kind == 2 && n->recipient < 0)) {
        n->recipient = -n->recipient;
    } else {
        int count = 0, got = 0;
        if (kind == 2) {
            rule_rec *only = first_recipient_rule(0, &count);
            // With just one list its own id is passed, otherwise the current list's number
            // negated, or 0 when the note has none.
            got = pick_recipient_rule(
                count == 1 && only ? rule_id_of(only) : -(n->recipient > 0 ? n->recipient : 0), 0);
            // A result of 0 turns the request into kind 1. The next test is a separate if, not an
            // else, so that the same call goes on there.
            if (!got) kind = 1;
        }
        if (kind == 1) {
            rule_rec *all = first_recipient_rule(1, &count);
            got = pick_recipient_rule(all ? rule_id_of(all) : 0, 0);
        } else if (kind == 4) {
            got = pick_recipient_rule(0, 0x8000);
        } else if (kind != 2) {
            got = pick_recipient_rule(n->recipient > 0 ? n->recipient : 0, 0);
        }
        // The Rule Writer pumps messages: the note may be gone.
        n = note_at_index(note_day);
        // Only a positive result is stored, so a picker that returns 0 or less leaves the note as
        // it was.
        if (n && got > 0) n->recipient = got;
    }
    int changed = n && n->recipient != before;
    if (changed) {
        n->changed = 1;
        mark_modified();
        note_box_refresh(0);
        redraw_cursor_cell();
    }
    recipient_busy = 0;
    return changed;
}

// ---- The procedure ----

static void move_between_shift_and_person() {
    if (page_is_date_row()) {
        int count = 0;
        for (note_rec *m = note_row && note_row->notes ? note_row->notes[note_day] : nullptr; m; m = m->next)
            count++;
        note_pos = count;
        note_box_refresh(0);
        return;
    }
    obj_rec *person =
        !person_view && callshift_view && cursor_cell_kind() == CK_PERSON ? cur_cell_obj() : nullptr;
    note_rec *shift = current_note();
    note_rec *own = person ? note_at_day(person, note_day) : nullptr;
    service_rec *s = svc_rows ? (service_rec *)note_row : nullptr;
    if (person && (shift != nullptr) != (own != nullptr)) {
        // typing_target sends notes on a combined service's row to the person, so a person's note
        // there is not moved back to the shift.
        if (own && s && s->condense) return;
        note_rec *src = shift ? shift : own;
        obj_rec *from = shift ? note_row : person, *to = shift ? person : note_row;
        int day = src->start_day >= 1 ? src->start_day : note_day;
        char *text = src->text;
        // src carries no text while note_set stores the note at its new place. The pointer must be
        // put back before note_unlink gets the record.
        src->text = nullptr;
        // A note going to the person keeps its recipient, times and options. One going back to the
        // shift takes only text, colour, span, publish state and kept; the rest is set to 0.
        if (shift)
            note_set(to, nullptr, src->publish, src->kept, day, src->color, src->span, src->recipient,
                     src->start, src->end, text, src->options[0], src->options[1]);
        else
            note_set(to, nullptr, src->publish, src->kept, day, src->color, src->span, 0, 0, 0, text, 0, 0);
        src->text = text;
        // Taken out of the old chain only after the new note is stored, since src supplies the
        // values for it.
        note_unlink(from->notes, day, src);
        mark_modified();
        redraw_all_cells();
    } else {
        note_attach_person = !note_attach_person;
    }
    note_box_refresh(0);
}

// Lengthens or shortens the note by a day. A step that would leave the range 1 to NOTE_SPAN_MAX is
// ignored, and all cells are redrawn because the days at the end of the span gain or lose the
// note.
static void change_span(int step) {
    note_rec *n = current_note();
    if (!n) return;
    int span = n->span + step;
    if (span < 1 || span > NOTE_SPAN_MAX) return;
    n->span = span;
    n->changed = 1;
    mark_modified();
    note_box_refresh(0);
    redraw_all_cells();
}

// Sets the publish state of the note, and of shift_note too when the person's note goes with one.
// Without a note it sets the default, which is stored the other way round: publishing clears
// note_new_private.
static void publish_button(int publish) {
    note_rec *n = current_note();
    if (n) {
        n->publish = (uint8_t)publish;
        n->changed = 1;
        if (shift_person_note() && shift_note) shift_note->publish = (uint8_t)publish;
        mark_modified();
        redraw_cursor_cell();
    } else {
        settings.note_new_private = publish ? 0 : 1;
    }
    invalidate_item(note_box_hwnd, PNOTE_PUBLISH);
    invalidate_item(note_box_hwnd, PNOTE_PRIVATE);
}

static intptr_t note_box_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Must come first, because note_box_refresh does nothing while note_box_hwnd is null.
        note_box_hwnd = dlg;
        // The template's stretching row and column let the text field grow with the box.
        place_dialog(dlg, settings.pnote_pos);
        note_box_refresh(select_whole ? 1 : 0);
        set_focus(get_item(dlg, PNOTE_TEXT));
        // By the Windows dialog convention 0 leaves the focus where it was just set, on the text
        // field.
        return 0;
    case MSG_SIZE:
        save_box_size(dlg, settings.pnote_size);
        return 0;
    case MSG_MOVE:
        save_box_pos(dlg, settings.pnote_pos);
        return 0;
    case MSG_CLOSE:
        close_note_box();
        return 1;
    case MSG_DRAWITEM:
        draw_note_button((const draw_item_rec *)lparam);
        return 1;
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        // The text field is handled before the click test, because its notifications carry other
        // codes than BUTTON_CLICKED and would be turned away there.
        if (item == PNOTE_TEXT) {
            if (code == EDIT_SETFOCUS) {
                note_edit_old[0] = 0;
                note_edit_note = nullptr;
            } else if (code == EDIT_CHANGE) {
                text_changed();
            } else if (code == EDIT_KILLFOCUS) {
                text_lost_focus();
            }
            return 1;
        }
        if (code != BUTTON_CLICKED) return 0;
        // Picks row and day again before any button acts, so the click applies to the cell the
        // cursor is on now.
        note_target();
        switch (item) {
        case PNOTE_DELETE:
            // With a note, of the shift or the person, the button deletes it; on an empty day the
            // same button clears old notes, and Ctrl is passed on to choose how far.
            if (current_note() || shift_person_note())
                note_delete(nullptr);
            else
                clear_old_notes(old_notes_end(key_modifiers() & KEY_MOD_CTRL), 1);
            break;
        case PNOTE_PUBLISH:
            publish_button(1);
            break;
        case PNOTE_PRIVATE:
            publish_button(0);
            break;
        case PNOTE_COLOR: {
            win_rec *b = get_item(dlg, PNOTE_COLOR);
            rect_rec r{};
            // The click message carries no position, so the pointer's place is read from the
            // screen and converted to the button's own coordinates.
            point_rec p = cursor_pos();
            if (b) {
                screen_to_client(b, &p);
                get_client_rect(b, &r);
            }
            note_box_hit(p.x, p.y, r.right - r.left, r.bottom - r.top, key_modifiers() & KEY_MOD_CTRL);
            break;
        }
        case PNOTE_MORE_DAYS:
            change_span(1);
            break;
        case PNOTE_FEWER_DAYS:
            change_span(-1);
            break;
        case PNOTE_ATTACH:
            move_between_shift_and_person();
            break;
        case PNOTE_RECIPIENTS:
            note_cycle_recipient(2);
            break;
        case PNOTE_NEW_LIST:
            note_cycle_recipient(1);
            break;
        case PNOTE_ALL_STAFF:
            note_cycle_recipient(3);
            break;
        case PNOTE_TIME:
            open_late_box();
            break;
        default:
            return 0;
        }
        // A click can change the state of several buttons at once, so all are redrawn, and the
        // keyboard goes back to the grid.
        redraw_buttons();
        focus_grid();
        return 1;
    }
    }
    return 0;
}

// Opens the box or brings the open one to the front, so there is never a second one. Returns 0
// only when the dialog could not be created, and then pnote_open is left alone.
int open_note_box() {
    if (note_box_hwnd) {
        set_focus(note_box_hwnd);
        return 1;
    }
    if (!create_dialog("PNOTE", main_hwnd, note_box_proc, 0)) return 0;
    settings.pnote_open = 1;
    return 1;
}

// Makes sure the person's note on the cursor day holds the tally adjustment tag, then opens the
// box with the caret at the end so the number can be typed. It works only in the person view on a
// valid day. The tag starts a new note or goes on a new line of the existing one, unless it is
// already there or the text has 100 characters or more.
void edit_weight_adj_note() {
    static const char tag[] = "Tally weight adj. =";
    staff_rec *p = person_view ? person_view_staff() : nullptr;
    int d = cpg ? column_day_index(cursor_col) : 0;
    if (!p || d < 1 || d > DAY_LAST_INDEX) return;
    note_rec *n = note_at_day(p, d);
    if (!n) {
        note_set(p, nullptr, note_default_publish(), 0, d, settings.note_default_color, 1, 0, 0, 0, tag, 0,
                 0);
        redraw_cursor_cell();
    } else if (str_find_nocase(n->text, tag) < 0 && str_len(n->text) < 100) {
        char text[NOTE_TEXT_MAX + 1];
        snprintf(text, sizeof text, "%s%s%s ", n->text ? n->text : "", n->text && n->text[0] ? "\r" : "",
                 tag);
        int day = n->start_day >= 1 ? n->start_day : d;
        note_set(p, nullptr, n->publish, n->kept, day, n->color, n->span, n->recipient, n->start, n->end,
                 text, n->options[0], n->options[1]);
        redraw_cursor_cell();
    }
    if (!open_note_box()) return;
    note_box_refresh(0);
    win_rec *t = get_item(note_box_hwnd, PNOTE_TEXT);
    // Looked up again, because note_set may have created the note and n can still be null from the
    // first search.
    n = note_at_day(p, d);
    if (t && n && n->text) {
        int end = 0; // the field's length: each CR shows as CR LF
        // The caret position counts the field's characters, not the note's: "ab\rcd" is 5
        // characters in the note but 6 in the field.
        for (const char *c = n->text; *c; c++) end += *c == '\r' ? 2 : *c == '\n' ? 0 : 1;
        set_focus(t);
        edit_set_sel(t, end, end);
    }
}

// Closes the box and returns 1, or returns 0 when a tutorial forbids it or the box is not open.
// The tips are removed while the window still exists. note_box_hwnd is cleared before end_dialog,
// so a refresh or button redraw that arrives while the window goes away finds the box closed and
// does nothing.
int close_note_box() {
    if (refuse_during_tutorial("close toolboxes")) return 0;
    win_rec *w = note_box_hwnd;
    if (!w) return 0;
    remove_item_tips(w);
    note_box_hwnd = nullptr;
    settings.pnote_open = 0;
    note_day_has_note = 0;
    end_dialog(w, 0);
    return 1;
}

int note_box_open() {
    return note_box_hwnd != nullptr;
}

// Brings the whole box in line with the cursor's note. A select of 1 selects the full text and 0
// leaves the selection alone. The return value is 0 whether or not the box is open.
int note_box_refresh(int select) {
    win_rec *d = note_box_hwnd;
    if (!d) return 0;
    int found = note_target();
    note_rec *n = found ? current_note() : nullptr;
    // When the cell has no note of its own but the person's note applies, shift_note is shown
    // instead.
    if (!n && found) n = shift_person_note() ? shift_note : nullptr;
    if (!note_typing) {
        show_text(n ? n->text : "");
        win_rec *t = get_item(d, PNOTE_TEXT);
        if (t && select == 1) edit_set_sel(t, 0, -1);
        if (t && select == -1 && n && n->text) {
            const char *at = strstr(n->text, "[]");
            if (at) {
                int pos = 0;
                for (const char *p = n->text; p < at; p++) pos += *p == '\r' ? 1 : *p == '\n' ? 0 : 1;
                edit_set_sel(t, pos, pos + 2);
            }
        }
    }
    // Without a row and day to post to, the field is disabled, so nothing can be typed that has no
    // place to go.
    enable_dlg_item(d, PNOTE_TEXT, found);
    int date_row = page_is_date_row();
    enable_dlg_item(d, PNOTE_ATTACH,
                    date_row || (!person_view && callshift_view && cursor_row >= 1 && note_row != nullptr));
    // The span buttons belong to the person view and the attach button to the other views; the
    // recipient buttons appear only for an existing note on the date row.
    show_item(PNOTE_MORE_DAYS, person_view);
    show_item(PNOTE_FEWER_DAYS, person_view);
    show_item(PNOTE_ATTACH, !person_view);
    show_item(PNOTE_RECIPIENTS, date_row && n);
    show_item(PNOTE_NEW_LIST, date_row && n);
    show_item(PNOTE_ALL_STAFF, date_row && n);
    show_item(PNOTE_TIME, date_row);
    enable_dlg_item(d, PNOTE_TIME, n != nullptr);
    enable_dlg_item(d, PNOTE_MORE_DAYS, n && n->span < 30);
    enable_dlg_item(d, PNOTE_FEWER_DAYS, n && n->span > 1);
    // note_day_has_note still holds the previous refresh's state here. Moving from one empty day
    // to another skips the tips, while leaving a note rewrites them once for the empty state.
    if (n || note_day_has_note) set_tips(n);
    note_day_has_note = n != nullptr;
    set_caption(n);
    redraw_buttons();
    return 0;
}

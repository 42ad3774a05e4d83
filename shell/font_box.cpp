// The "FONT" tool box and the font step of undo.
//
// The schedule font is a face (the schedule header's FONT text, shown by
// the painters as the first face slot) and a height in pixels (`font_px`,
// kept in the header's FSIZ too so that a save carries it). The box never
// applies a keystroke at once: every change restarts the half-second timer
// 19, whose handler reads both combos, so "1" on the way to "14" is never
// applied and a size out of range leaves the size alone.
#include "shell/font_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/text.h"
#include "model/undo.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/timers.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/text_layout.h"

win_rec *font_box_hwnd;

static const char DEFAULT_FACE[] = "Arial";
static char face_shown[100] = "Arial"; // the face the painters use, kept for face slot 0

static intptr_t font_box_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam);
static void install_font_undo();
static const dlg_box_rec font_box = {
    "FONT", nullptr, &font_box_hwnd, &settings.font_open, settings.font_pos, font_box_proc, 1, 0};

const char *schedule_font_face() {
    return sch_hdr.font_face && *sch_hdr.font_face ? sch_hdr.font_face : DEFAULT_FACE;
}

void font_box_open() {
    toolbox_open(&font_box);
}

void font_box_close() {
    toolbox_close(&font_box);
}

void font_box_refresh() {
    if (!font_box_hwnd) return;
    win_rec *faces = get_item(font_box_hwnd, FONT_FACE_COMBO);
    int at = faces ? list_find(faces, -1, schedule_font_face(), 1) : LIST_NONE;
    if (faces) list_set_sel(faces, at);
    char size[8];
    snprintf(size, sizeof size, "%d", font_px);
    set_text_if_changed(get_item(font_box_hwnd, FONT_SIZE_COMBO), size);
}

// Makes face and size the schedule font, without an undo step.
static void font_set(const char *face, int size) {
    if (size >= 6 && size <= 72) {
        font_px = size;
        sch_hdr.font_px = size;
    }
    if (face && *face) {
        str_set(face, &sch_hdr.font_face);
        snprintf(face_shown, sizeof face_shown, "%s", face);
        face_names[0] = face_shown;
    }
    free_font_cache(1);
    redraw_client();
}

int font_box_apply(const char *face, int size) {
    char typed_face[100] = "";
    if (!face) {
        if (font_box_hwnd) get_dlg_item_text(font_box_hwnd, FONT_FACE_COMBO, typed_face, sizeof typed_face);
        face = typed_face;
    }
    if (size == 0 && font_box_hwnd) {
        char typed[4] = "";
        get_dlg_item_text(font_box_hwnd, FONT_SIZE_COMBO, typed, sizeof typed);
        size = atoi(typed);
    }
    int size_changes = size >= 6 && size <= 72 && size != font_px;
    int face_changes = *face && strcmp(face, schedule_font_face()) != 0;
    if (!size_changes && !face_changes) return 0;
    install_font_undo();
    undo_push(21, nullptr, 0, 0);
    font_set(face_changes ? face : nullptr, size_changes ? size : 0);
    mark_modified();
    if (main_hwnd) set_focus(main_hwnd);
    return 1;
}

// ---------------------------------------------------------------------------
// The box

static int add_face(const char *face, void *data) {
    list_add((win_rec *)data, face);
    return 1;
}

static intptr_t font_box_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    if (toolbox_message(&font_box, dlg, msg)) return 1;
    switch (msg) {
    case MSG_INITDIALOG: {
        win_rec *faces = get_item(dlg, FONT_FACE_COMBO);
        if (faces) font_enum_faces(add_face, faces);
        // The default face is offered even where the system lacks it.
        if (faces && list_find(faces, -1, DEFAULT_FACE, 1) == LIST_NONE) list_add(faces, DEFAULT_FACE);
        static const char *const sizes[] = {"6",  "7",  "8",  "9",  "10", "11", "12",   "14",
                                            "16", "18", "20", "22", "24", "28", nullptr};
        win_rec *size = get_item(dlg, FONT_SIZE_COMBO);
        for (int i = 0; size && sizes[i]; i++) list_add(size, sizes[i]);
        font_box_refresh();
        if (size) {
            set_focus(size);
            edit_set_sel(size, 0, -1);
        }
        return 0;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xFFFF), code = (int)(wparam >> 16);
        if ((id == FONT_SIZE_COMBO || id == FONT_FACE_COMBO) &&
            (code == COMBO_SELCHANGE || code == COMBO_EDITCHANGE)) {
            timer_start(TIMER_FONT_APPLY, FONT_APPLY_MS);
            return 1;
        }
        if (id == ID_OK || id == ID_CANCEL) {
            // OK confirms what was typed: a change still waiting for its pause goes in now.
            if (id == ID_OK && tracked_timer == TIMER_FONT_APPLY) {
                timer_stop();
                font_box_apply(nullptr, 0);
            }
            font_box_close();
            return 1;
        }
        return 0;
    }
    case MSG_SETCURSOR:
        update_hover_cursor(dlg, 0);
        return 0;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Undo of a font step

static int undo_font_size() {
    return font_px;
}

static void undo_font_apply(const char *face, int size) {
    font_set(face, size);
    font_box_refresh();
}

// Font steps are made only here, so undo learns to read and apply the font
// before the first one.
static void install_font_undo() {
    undo_font_hooks.size = undo_font_size;
    undo_font_hooks.face = schedule_font_face;
    undo_font_hooks.apply = undo_font_apply;
}

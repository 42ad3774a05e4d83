// The item lists of the grid's right-click menus and the builders several
// menus share.
//
// A menu is built into a pop_list: texts in display order (an empty text a
// separator), a parallel array of check bytes and a null after the last
// item, so that popup_menu shows it as it stands. Each menu is built by a
// *_build routine and carried out by a *_act routine from the chosen
// letter and popup_choice; the routine without a suffix builds, shows and
// acts. Builders note in slot bytes (popup_state.h) where they placed the
// items whose letter other items share.
#pragma once

#include <cstdint>
#include <cstdio>

struct service_rec;
struct obj_rec;

enum { POP_MAX = 120, POP_TEXT = 160 };

struct pop_list {
    const char *items[POP_MAX + 1];
    unsigned char checks[POP_MAX + 1];
    char text[POP_MAX][POP_TEXT];
    int n;
};

// Copies src (null: empty) into dst of size bytes, cut to fit.
inline void pop_copy(char *dst, int size, const char *src) {
    if (size <= 0) return;
    snprintf(dst, (size_t)size, "%.*s", size - 1, src ? src : "");
}

// Empties a list.
void pop_clear(pop_list *l);
// Appends a text (copied, cut to fit) with its check; returns its index,
// -1 when the list is full.
int pop_add(pop_list *l, const char *text, int check);
// Appends a formatted text; returns its index or -1.
int pop_addf(pop_list *l, int check, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
// Appends a separator; pop_sep_if adds one only when the last item is not
// one and the list is not empty.
int pop_sep(pop_list *l);
// Appends the weight-adjustment item of the cursor day when it applies,
// unchecked; its index, or -1 when none was added.
int pop_add_weight_adj(pop_list *l);
void pop_sep_if(pop_list *l);
// Index of the first item whose text begins with prefix, -1 none.
int pop_find(const pop_list *l, const char *prefix);
// Records item i as chosen, as popup_menu would: popup_choice, popup_letter;
// returns the lower-case letter (0 when i names no item).
int pop_pick(const pop_list *l, int i);
// Records the first item whose letter is letter (lower case) as chosen, as
// a menu would; returns the letter, 0 when no item has it.
int pop_pick_letter(const pop_list *l, int letter);
// Shows the list (nothing when it is empty); the lower-case letter or 0.
int pop_show(pop_list *l);
// Builds a menu, shows it and hands the choice to act (a chosen item without
// a letter comes as 0); whether an item was chosen.
int pop_run(int (*build)(pop_list *), void (*act)(pop_list *, int));

// The modifier keys the menus read (KEY_MOD_ bits): the keys held now,
// or popup_mods_forced when it is 0 or more.
int popup_keys();
extern int popup_mods_forced;

// ---- Highlight items ----
// Appends the Highlight items (none in the transposed view); with l null
// builds its own list, shows it and carries out the choice. line: the row's
// line for "... but not for". Returns the new count.
int add_highlight_items(pop_list *l, service_rec *line);
// Carries out a chosen Highlight item; 1 when popup_choice was one of them.
int highlight_choice(int letter);
// The Highlight toolbar button's menu.
void highlight_popup();

// ---- Quick notes ----
// Appends the paste-note item and the numbered quick notes of the current
// page kind; records quick_match, quick_first and quick_top. cell_note is
// the cell's note text (null none). Returns the number of entries written.
int add_quick_note_items(pop_list *l, const char *cell_note);
// The quick-note slot a numbered item at index pastes.
int quick_note_slot(int index);
// Pastes the quick note of a chosen item (a numbered one, or the copied
// note's); 1 when item c was one of them.
int quick_note_choice(int c, int letter);
// The two quick-note chains' texts (slot 1..20), null when empty.
const char *quick_note_text(int slot);

// ---- Day-flag items ----
int add_remote_item(pop_list *l, obj_rec *row, int day);
int add_extra_pay_items(pop_list *l, obj_rec *row, int day);
int add_pto_item(pop_list *l, obj_rec *row, int day);
// Carries out item c when it is one of how extra pay shows at the web
// service; 1 then.
int extra_pay_display_choice(int c);

// The messaging-carrier menu of a contact entry and the carriers' names.
#include "shell/carrier_popup.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/contacts.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "shell/popup_items.h"
#include "shell/prompts.h"

// Attaches a messaging carrier to a person's phone, e-mail or pager entry and turns stored carrier
// letters back into names. pick_msg_carrier drives it: carrier_build classifies the entry by its
// label and fills the menu, pop_show takes the choice, and carrier_act writes it into the label as
// ">>" and a letter. carrier_act reads popup_choice, so it must run after the menu was shown for
// the same entry. The order of these lists matters, as an index in the menu is also an index in
// the list.
static const char *const cell_carriers[] = {"Enable text messaging to %s's cell phone via:",
                                            "",
                                            "&ATT SMS",
                                            "ATT &Enterprise paging",
                                            "&Cingular",
                                            "&Nextel",
                                            "&Sprint",
                                            "&TMobile",
                                            "&US Cellular",
                                            "&Verizon",
                                            "V&irgin",
                                            "",
                                            "Co&rtext",
                                            "&DocbookMD",
                                            "Doc&Halo",
                                            "TelmedI&Q",
                                            "Ti&gerConnect",
                                            "V&ocera",
                                            "&Zipit",
                                            "",
                                            "&No messaging",
                                            nullptr};
static const char *const email_carriers[] = {"Enable paging / messaging via:",
                                             "",
                                             "Care&Thread",
                                             "Co&rtext",
                                             "&Cureatr",
                                             "Doc&Halo",
                                             "E&mail (assumes instant mobile access to mail!)",
                                             "&OnPage",
                                             "&qlicSoft",
                                             "Ti&gerConnect",
                                             "",
                                             "&No messaging",
                                             nullptr};
static const char *const pager_carriers[] = {"Enable paging via:",   "",          "&AMS - American Messaging",
                                             "Spok - &USA Mobility", "TelmedI&Q", "",
                                             "&No messaging",        nullptr};

const char *const *carrier_list(int kind) {
    return kind == CARRIER_PAGER ? pager_carriers : kind == CARRIER_EMAIL ? email_carriers : cell_carriers;
}

static int lower(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The letter stored for a chosen item: letters that repeat across the lists
// are told apart by case.
static int stored_letter(int kind, int letter) {
    // Cureatr, CareThread and OnPage share c, t and o with Cingular, TMobile and Vocera, so the
    // e-mail choices are stored as C, T and O.
    if (kind == CARRIER_EMAIL && (letter == 'c' || letter == 't' || letter == 'o')) return letter - 'a' + 'A';
    // The small q is kept for the e-mail list's qlicSoft.
    if (kind == CARRIER_CELL && letter == 'q') return 'Q';
    return letter;
}

// The entry's list and current carrier letter (0 none).
static int entry_kind(char *label, int *letter) {
    // The tests run from cell to e-mail to pager and the first nonzero answer wins. A value below
    // 32 still settles the kind but means that no carrier is stored.
    int c = is_cell_entry(label, 0);
    int kind = CARRIER_CELL;
    if (!c) {
        c = is_email_entry(label, 0);
        kind = CARRIER_EMAIL;
    }
    if (!c) {
        c = is_pager_entry(label, 0);
        kind = CARRIER_PAGER;
    }
    // Without a match the last test has left kind at pager, so it is put back to the cell list.
    if (!c) kind = CARRIER_CELL;
    *letter = c < 32 ? 0 : c;
    return kind;
}

int carrier_build(pop_list *l, staff_rec *person, int entry) {
    pop_clear(l);
    if (!person || entry < 0 || entry >= MAX_CONTACTS || !person->contacts[entry]) return -1;
    char label[CONTACT_LABEL_MAX + 2], value[CONTACT_VALUE_MAX + 2], flag[2];
    split_contact_entry(label, value, flag, person->contacts[entry]);
    int letter = 0;
    int kind = entry_kind(label, &letter);
    const char *const *list = carrier_list(kind);
    pop_addf(l, 0, list[0], person->name);
    for (int i = 1; list[i]; i++) {
        int m = menu_text_letter(list[i]);
        // Compared without case, so a stored Q checks TelmedIQ. With letter 0 nothing is checked,
        // not even the last item.
        pop_add(l, list[i], letter && m && lower(m) == lower(letter));
    }
    return kind;
}

int carrier_act(pop_list *l, staff_rec *person, int entry, int kind, int letter) {
    (void)l;
    int c = popup_choice == 255 ? -1 : popup_choice;
    // Index 0 is the title, so it is refused along with no choice.
    if (c <= 0 || !letter || !person || entry < 0 || entry >= MAX_CONTACTS || !person->contacts[entry])
        return 0;
    char label[CONTACT_LABEL_MAX + 2], value[CONTACT_VALUE_MAX + 2], flag[2];
    split_contact_entry(label, value, flag, person->contacts[entry]);
    // A pager takes a carrier as cell phones and e-mail do.
    if (!contact_pick_char(label, 0) && !is_pager_entry(label, 0)) return 0;
    // An old marker is overwritten rather than followed by a second one: "cell>>c" with v chosen
    // is cut at 4 and becomes "cell>>v", while n leaves "cell".
    char *gt = strstr(label, ">>");
    size_t at = gt ? (size_t)(gt - label) : strlen(label);
    if (letter == 'n') {
        label[at] = 0;
    } else if (at + 3 < sizeof label) {
        label[at] = '>';
        label[at + 1] = '>';
        label[at + 2] = (char)stored_letter(kind, letter);
        label[at + 3] = 0;
    } else {
        return 0;
    }
    char out[CONTACT_ENTRY_MAX + 1];
    format_contact_entry(label, value, flag, out);
    // Choosing the carrier already stored is no change, so nothing is marked as modified and
    // pick_msg_carrier returns null.
    if (strcmp(out, person->contacts[entry]) == 0) return 0;
    str_set(out, &person->contacts[entry]);
    mark_modified();
    return 1;
}

// The short name of an item: its text without ampersands, cut before the
// second blank; before the first for the letters "m" and "f"; or before a
// blank followed by "-".
static const char *short_name(const char *item, int letter) {
    static char name[64];
    int n = 0, blanks = 0;
    int first_only = letter == 'm' || letter == 'f';
    for (const char *p = item; *p && n < (int)sizeof name - 1; p++) {
        if (*p == '&') continue;
        if (*p == ' ') {
            blanks++;
            // The break comes before the blank is copied: "ATT &Enterprise paging" gives "ATT
            // Enterprise", "&AMS - American Messaging" gives "AMS", and the e-mail item gives
            // "Email" through its letter m.
            if (blanks == 2 || first_only || p[1] == '-') break;
        }
        name[n++] = *p;
    }
    name[n] = 0;
    return name;
}

const char *pick_msg_carrier(staff_rec *person, int entry, const char *kind_text) {
    if (!person) {
        // The list by the letter as given: a stored "Q" is the cell list's
        // TelmedIQ, "q" the e-mail list's qlicSoft.
        int letter = lower(entry);
        // The letter is tested here with its case. C, T and O are looked up among the cell
        // carriers unless kind_text is "email", so a caller must pass the kind to get Cureatr,
        // CareThread or OnPage.
        int kind = kind_text && str_equal_nocase(kind_text, "pager") ? CARRIER_PAGER
                   : entry == 'm' || entry == 'q' || (kind_text && str_equal_nocase(kind_text, "email"))
                       ? CARRIER_EMAIL
                       : CARRIER_CELL;
        const char *const *list = carrier_list(kind);
        for (int i = 1; list[i]; i++) {
            int m = menu_text_letter(list[i]);
            if (m && lower(m) == letter) return short_name(list[i], letter);
        }
        return nullptr;
    }
    pop_list *l = new pop_list;
    int kind = carrier_build(l, person, entry);
    const char *result = nullptr;
    if (kind >= 0) {
        int letter = pop_show(l);
        int c = popup_choice == 255 ? -1 : popup_choice;
        // The name is copied from the list's item into short_name's static buffer, so it outlives
        // the delete below.
        if (c > 0 && carrier_act(l, person, entry, kind, letter)) result = short_name(l->items[c], letter);
    }
    delete l;
    return result;
}

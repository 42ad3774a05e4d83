// Small option menus of the main window's marked regions and the Rule
// Writer's condition-list menu.
#include "shell/option_popups.h"

#include <cstring>

#include "model/objects.h"
#include "model/records.h"
#include "model/rule_writer_state.h"
#include "model/text.h"
#include "model/undo.h"
#include "panels/infobox.h"
#include "panels/refresh.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/popup_items.h"
#include "shell/prompts.h"
#include "shell/settings.h"

// ---- Unavailable markers at the web service ----------------------------------------------

static int ud_show = -1, ud_hide = -1;

// The heading lines take up places in the list too, so the places of the two switches are kept for
// unavailable_display_act. With the first heading at 0, ud_show is 1 and ud_hide is 2.
int unavailable_display_build(pop_list *l) {
    pop_clear(l);
    pop_add(l, "At Kavri,", 0);
    ud_show = pop_add(l, "    &Show unavailable markers && gray out names", sch_hdr.punx != 0);
    ud_hide = pop_add(l, "    &Hide assigmments completely", sch_hdr.rmvu != 0);
    pop_add(l, "when people are in the schedule AND on Vac, CME, etc.", 0);
    return l->n;
}

// Goes by popup_choice and ignores letter. The build must run first: until then ud_show is -1, the
// same value that stands for no choice here.
void unavailable_display_act(pop_list *l, int letter) {
    (void)l, (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    // The two ways exclude each other: switching one on switches the other off.
    if (c == ud_show) {
        sch_hdr.punx = !sch_hdr.punx;
        // Both may be off, but not both switched on here. From punx 0 and rmvu 1, choosing show
        // gives 1 and 0; choosing it again gives 0 and 0.
        if (sch_hdr.punx) sch_hdr.rmvu = 0;
    } else if (c == ud_hide) {
        sch_hdr.rmvu = !sch_hdr.rmvu;
        if (sch_hdr.rmvu) sch_hdr.punx = 0;
    } else {
        // A heading line or no choice leaves before mark_modified, so the schedule does not count
        // as changed.
        return;
    }
    mark_modified();
}

int unavailable_display_popup() {
    pop_list l;
    unavailable_display_build(&l);
    int letter = pop_show(&l);
    if (letter) unavailable_display_act(&l, letter);
    return 0;
}

// ---- Rotation times ---------------------------------------------------------------------------

int rotation_times_popup() {
    pop_list l;
    pop_clear(&l);
    pop_add(&l, "&Show rotation times on Kavri team lists", sch_hdr.dutm != 0);
    // The letter comes from the & mark in the item's text, so renaming the item can break this
    // test.
    if (pop_show(&l) == 's') {
        sch_hdr.dutm = !sch_hdr.dutm;
        mark_modified();
    }
    return 0;
}

// ---- Name display --------------------------------------------------------------------------

static int nd_full = -1, nd_abbr = -1, nd_match = -1;

// The two display items are ticked for the values 1 and 2; with 0 neither is ticked.
int name_display_build(pop_list *l) {
    pop_clear(l);
    nd_full = pop_add(l, "Show &full name only", settings.name_display == 1);
    nd_abbr = pop_add(l, "Show &abbreviation only", settings.name_display == 2);
    pop_sep(l);
    nd_match = pop_add(l, "&Match typing against abbreviations only", settings.match_abbr_only);
    return l->n;
}

// Choosing the ticked display item switches back to 0, so from 1 abbreviation gives 2, and
// abbreviation again gives 0. Switching the matching option returns 0, because only a change of
// name_display counts.
int name_display_act(pop_list *l, int letter) {
    (void)l, (void)letter;
    int c = popup_choice == 255 ? -1 : popup_choice;
    int before = settings.name_display;
    if (c == nd_full)
        settings.name_display = before == 1 ? 0 : 1;
    else if (c == nd_abbr)
        settings.name_display = before == 2 ? 0 : 2;
    else if (c == nd_match)
        settings.match_abbr_only = !settings.match_abbr_only;
    return settings.name_display != before;
}

int name_display_popup() {
    pop_list l;
    name_display_build(&l);
    int letter = pop_show(&l);
    return letter ? name_display_act(&l, letter) : 0;
}

// ---- Giveaway ---------------------------------------------------------------------------

int giveaway_popup(staff_rec *person) {
    // The person must be the very record its id leads to among the staff; otherwise no menu is
    // shown.
    if (!person || find_obj(OBJ_STAFF, person->id) != person) return 0;
    pop_list l;
    pop_clear(&l);
    pop_addf(&l, person->giveaway, "Make &all '%s' shifts available for giveaway", person->name);
    if (pop_show(&l) != 'a') return 0;
    person->giveaway = !person->giveaway;
    mark_modified();
    refresh_all_views();
    // The InfoBox item is redrawn only while that window exists.
    if (infobox_hwnd) invalidate_item(infobox_hwnd, 1084);
    return 0;
}

// ---- The Rule Writer's condition list -------------------------------------------------------

enum { RULE_TYPE_MESSAGE = 6 };

int rule_writer_build(pop_list *l, int section, int rule_copy, int condition_copy) {
    pop_clear(l);
    pop_add(l, "&Insert condition", 0);
    pop_add(l, "&Delete condition", 0);
    // A section heading takes precedence: the copy items are left out even when rule_copy or
    // condition_copy is set.
    if (section) {
        pop_sep(l);
        pop_add(l, "Section &title...", 0);
    } else if (rule_copy || condition_copy) {
        pop_sep(l);
        if (condition_copy) pop_add(l, "&Create a copy of this condition", 0);
        if (rule_copy) pop_add(l, "Create a copy of this &rule", 0);
    }
    // Tested apart from the choice above, so the template item can follow a section title as well
    // as the copy items.
    if (logic_rule_type == RULE_TYPE_MESSAGE) {
        pop_sep(l);
        pop_add(l, "Message text &template", 0);
    }
    return l->n;
}

// Nothing is changed here; the list lives only for this call and just the letter goes back to the
// caller.
int rule_writer_popup(int section, int rule_copy, int condition_copy) {
    pop_list l;
    rule_writer_build(&l, section, rule_copy, condition_copy);
    return pop_show(&l);
}

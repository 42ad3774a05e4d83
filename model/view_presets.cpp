// The view presets. See view_presets.h.
//
// A switch moves four flags of each record between the flags in force and
// a preset's copy, in the order 0, 1, 3, 2 (table, calendar, staffing,
// statistics); the fourth only where tally presets apply. The other flag
// indexes (6 the didactic pairing tallies, 7 the all-staff choice) stay as
// they are through every switch.
#include "model/view_presets.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"

int view_preset, view_preset_kind, prev_preset_kind, last_preset_mods;
signed char content_mode;
uint8_t page_sets_locked;
uint8_t same_table_calendar = 1;
uint8_t tally_subsets;

static const uint8_t flag_order[4] = {0, 1, 3, 2};

uint8_t *preset_slot(view_content_rec *vc, int kind, int preset) {
    if (!vc) return nullptr;
    if (preset < 0) return vc->view_flags;
    kind &= PRESET_KINDS - 1;
    preset &= PRESET_COUNT - 1;
    uint8_t *copies[PRESET_KINDS] = {vc->vset, vc->avse, vc->avs2, vc->avs3};
    return copies[kind] + preset * PRESET_FLAGS;
}

int tally_presets_apply(int obj_kind) {
    return acad_sched || tally_subsets || obj_kind == OBJ_STAFF;
}

void swap_view_flags(obj_rec *list, int obj_kind, int old_preset) {
    int n = tally_presets_apply(obj_kind) ? 4 : 3;
    for (obj_rec *r = list; r; r = r->next) {
        view_content_rec *vc = obj_view_content(r, obj_kind);
        if (!vc) continue;
        if (old_preset >= 0) {
            uint8_t *old_copy = preset_slot(vc, prev_preset_kind, old_preset);
            for (int j = 0; j < n; j++) old_copy[flag_order[j]] = vc->view_flags[flag_order[j]];
        }
        uint8_t *new_copy = preset_slot(vc, view_preset_kind, view_preset);
        for (int j = 0; j < n; j++) vc->view_flags[flag_order[j]] = new_copy[flag_order[j]];
    }
}

void swap_all_view_flags(int old_preset) {
    swap_view_flags(service_list, OBJ_SERVICE, old_preset);
    swap_view_flags(line_list, OBJ_LINE, old_preset);
    swap_view_flags(clinic_list, OBJ_CLINIC, old_preset);
    swap_view_flags(staff_list, OBJ_STAFF, old_preset);
}

void store_view_preset_flags() {
    // Storing is a switch to the same preset that loads back what it stored.
    int kind = prev_preset_kind;
    prev_preset_kind = view_preset_kind;
    swap_all_view_flags(view_preset);
    prev_preset_kind = kind;
}

void load_view_preset(int preset, int kind) {
    if (kind > PRESET_KINDS - 1) kind = PRESET_KINDS - 1;
    if (kind < 0) kind = 0;
    view_preset = preset & (PRESET_COUNT - 1);
    view_preset_kind = prev_preset_kind = kind;
    swap_all_view_flags(-1);
}

void reset_view_presets() {
    view_preset = view_preset_kind = prev_preset_kind = last_preset_mods = 0;
    content_mode = 0;
    page_sets_locked = 0;
    same_table_calendar = 1;
    tally_subsets = 0;
}

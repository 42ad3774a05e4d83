// The compiled-in settings block and its defaults.
//
// The defaults are built at compile time, so the block holds them before any
// code runs; `settings_defaults` keeps an untouched copy.
#include "shell/settings.h"

// Every field whose compiled-in value is not zero; all other bytes start at 0.
static constexpr settings_rec make_defaults() {
    settings_rec s{};
    s.table_scale = 1.0f;
    s.clinic_scale = 0.5f;
    s.clinic_scale2 = 0.4f;
    s.infobox_open = 1;
    s.keystroke_saver = 1;
    s.color_by_type = 1;
    s.autofill_on = 1;
    s.f0540 = 3;
    s.f0543 = 1;
    s.go_home_post_call = 1;
    s.f0751 = 1;
    s.f0753 = 1;
    s.show_toolbar = 1;
    s.show_page_title = 1;
    s.show_call_days = 1;
    s.cal_grid_lines = 1;
    s.darken_class_border = 1;
    s.f0809 = 3;
    s.xcov_markers_t = 1;
    s.split_blocks_red = 1;
    s.cal_weekday_header = 1;
    s.f0896 = 1;
    s.f0937 = 1;
    s.skill_level = 2;
    s.f1018 = 1;
    s.print_footnotes = 1;
    s.drag_swaps = 1;
    s.file_locking = 1;
    s.f1062 = 1;
    s.clinics_closed_holidays = 1;
    s.web_view_tallies = 1;
    s.web_font = 255;
    s.web_full_clinics = 1;
    s.f1170 = 1;
    s.clinic_slots = 2;
    s.f1330 = 1;
    s.list_usual_staff_only = 1;
    s.fill_day_kinds[0] = 1;
    s.fill_day_kinds[1] = 1;
    s.fill_day_kinds[2] = 1;
    s.f1559 = 1;
    s.f1576 = 2;
    s.f1601 = 1;
    s.flag_conflicts = 1;
    s.publish_sets_1_8 = 1;
    s.publish_sets_9_16 = 1;
    s.f1920 = 1;
    s.target_days = 7;
    s.remember_pwd = 1;
    s.print_note_text = 1;
    s.web_noreply = 1;
    s.next_day_hour = 6;
    s.group_paging = 1;
    s.vac_credit_holidays = 1;
    s.avail_shade_busy = 1;
    s.f2457 = 1;
    s.night_end_hour = 3;
    s.weekend_distance = 1;
    s.web_whos_on_times = 1;
    s.f2600 = 1;
    s.block_requests_within = 1;
    s.block_requests_unit = 1;
    s.f2696 = 1;
    s.f2697 = 1;
    s.f2710 = 1;
    s.no_trade_days = 5;
    s.block_requests_from_month = 1;
    s.f2750 = 1;
    s.f2751 = 1;
    s.targets_each_frame = 1;
    s.idle_minutes = 30;
    s.block_beyond_months = 6;
    s.return_pto_days_ahead = 1;
    s.notify_pto_decisions = 1;
    return s;
}

constinit settings_rec settings = make_defaults();
constinit const settings_rec settings_defaults = make_defaults();

void settings_set_defaults(settings_rec *s) {
    if (s) *s = settings_defaults;
}

// Refresh-all: the guards, then every box's refresh routine in the order
// the boxes depend on. The InfoBox comes third, after the highlights and
// the Content list and before every other box, since many boxes read the
// record (service, person, line) that its update leaves current.
#include "panels/refresh.h"

#include "panels/arrow_keys.h"
#include "panels/autosched_box.h"
#include "panels/box_refresh.h"
#include "panels/cpat_box.h"
#include "panels/template_box.h"
#include "panels/refresh_boxes.h"
#include "panels/requests_box.h"
#include "panels/side_boxes.h"
#include "panels/setup.h"
#include "rules/box_refresh.h"
#include "tally/box_refresh.h"
#include "views/box_refresh.h"

int (*otsids_clear_hook)();

int do_refresh_all_views() {
    // Written on every call: the painters and boxes read it.
    arrow_held = arrow_step ? 0 : (unsigned char)arrow_key_down();
    if (scroll_tracking || refresh_hold || arrow_held || sel_state) return 0;

    refresh_highlight(1);
    fill_content_list(-1);
    update_infobox(-100, nullptr);
    refresh_xcover_box();
    refresh_clinic_dialog();
    fill_staff_req_list();
    pq_refresh();
    refresh_targets_box();
    fill_requests_list(0);
    fill_requests_list(1);
    pairs_refresh();
    refresh_staffed_with_box();
    refresh_works_at_box();
    refresh_staff_dow_box();
    pool_refresh();
    refresh_page_setup();
    cpat_refresh(0, 1);
    clinic_box_refresh();
    refresh_add_clinics_box();
    refresh_view_period_box(0);
    refresh_spouse_box(0);
    refresh_spouse_box(1);
    pattern_links_refresh();
    sync_setup_list();
    clinic_rows_resort_check();
    refresh_travel_box();
    late_box_refresh();
    note_box_refresh(0);
    refresh_autoscheduler(0);
    refresh_template_box(0);
    refresh_duty_hour_box();
    hour_tally_box_refresh();
    dar_refresh();
    refresh_points_dialog();
    refresh_xwl_box();
    refresh_contact_dialog(0);
    refresh_notify_box(0);
    refresh_rule_writer(0);
    refresh_prior_rotations();
    refresh_split_box();
    refresh_paging_groups();
    refresh_special_days_box();
    fill_password_dialog();
    if (otsids_clear_hook) otsids_clear_hook();
    // In Find and Replace mode the find box refreshes through its own commands.
    if (find_mode == 2) refresh_find_dialog();
    refresh_ppto_box(0);
    return 0;
}

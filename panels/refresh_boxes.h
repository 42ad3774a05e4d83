// Refreshing the tool boxes of the panels, for the callers that refresh
// several: each routine lives with its own box, brings the box up to date
// with the schedule and does nothing while the box is closed.
#pragma once

// The find, replace and remove box's mode (2: Remove); 0 while it is closed.
extern unsigned char find_mode;

// The web client's outside-ids box (web/otsids_box.cpp) drops its list's
// selection: set by the shell at start (shell/layer_hooks.cpp); null does
// nothing.
extern int (*otsids_clear_hook)();

// The Content box (panels/content_box.cpp).
int fill_content_list(int mode);
// The InfoBox (panels/infobox.cpp): re-targets it to the cursor cell.
int update_infobox(int cell_kind, const char *text);
int refresh_clinic_dialog();
int clinic_box_refresh();
int refresh_add_clinics_box();
int refresh_spouse_box(int alter_ego);
int clinic_rows_resort_check();
int note_box_refresh(int mode);
int refresh_xwl_box();
int refresh_contact_dialog(int mode);
int refresh_notify_box(int mode);
int refresh_prior_rotations();
int refresh_special_days_box();
// The password box (panels/passwords.cpp).
int fill_password_dialog();
int refresh_find_dialog();
int refresh_ppto_box(int mode);

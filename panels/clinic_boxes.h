// The "Weekly clinics" box (the older weekly pattern of a person) and the
// "Add / modify clinics" box that writes clinic patterns over a range.
#pragma once

#include "panels/clinic_pattern.h"

struct win_rec;

enum {
    ADDCL_CLINIC_LIST = 81, // the Apply button
    ADDCL_APPLY = 81,
    ADDCL_CLINICS = 80,    // "Clinic list..."
    ADDCL_NO_CLINICS = 99, // posted when no clinic exists yet
    ADDCL_EVE = 115,
    ADDCL_START = 1185,
    ADDCL_WEEKS = 1186,
    ADDCL_RANGE_WEEKS = 1187,
    ADDCL_RANGE_YEAR = 1188,
    ADDCL_RANGE_ROTATION = 1189,
    ADDCL_ROTATION = 1190,
    ADDCL_CLINIC = 1191,
    ADDCL_PERIOD = 1192,
    ADDCL_TARGET = 1194,
    WEEKLY_NEW_SCHEDULER = 1193,
};

extern win_rec *clinic_hwnd; // the Weekly clinics box
extern win_rec *addcl_hwnd;  // the add-clinics box

int open_clinic_dialog();
void close_clinic_dialog();
// The weekly clinics box's refresh: the checks from the current row's person.
int refresh_clinic_dialog();
// A click on check 100-109 of the weekly box: when the checks differ from
// the person's weekly pattern, one undo step, the ten checks into it and
// the person's cells highlighted where clinic changes show so; the focus
// back to the main window; after a change the cursor row's clinic column
// repainted. Returns 1 when it changed.
int weekly_clinic_clicked(staff_rec *person, const unsigned char checks[10]);

// Opens the add-clinics box (or focuses it); with start >= 0 the start
// week is selected, and unless start is 0 the slot checks are cleared and
// the check of the weekday column (1 Monday .. 5 Friday) and half ticked.
int show_add_clinics(int start, int weekday, int am);
void close_add_clinics_box();
int refresh_add_clinics_box();
// A clinic just added to the clinic list becomes the open box's clinic.
void select_add_clinics_clinic(int clinic_id);
// The box's options as the settings keep them.
clinic_pattern_rec stored_clinic_pattern();

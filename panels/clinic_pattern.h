// Writing clinic patterns into people's clinic day arrays over a range of
// days, as the "Add / modify clinics" box applies them: for one person, a
// staff type or everyone, on chosen weekdays and half-days, optionally only
// around calls, on a rotation, in alternate weeks or months, keeping
// published months and continuity clinics. One Apply is one undo step; an
// Apply that changes nothing leaves none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"
#include "shell/settings.h"

// Where the box keeps its options (so they are kept in rs.inn): their
// fields of the settings block, by offset, for the tables that walk them.
enum {
    CLOPT_RANGE = offsetof(settings_rec, add_cl_range),
    CLOPT_WEEKS = offsetof(settings_rec, add_cl_weeks),
    CLOPT_ROTATION = offsetof(settings_rec, add_cl_rotation),
    CLOPT_TARGET = offsetof(settings_rec, add_cl_target),
    CLOPT_CLEAR = offsetof(settings_rec, add_cl_clear_first),
    CLOPT_EVERY_OTHER = offsetof(settings_rec, add_cl_every_other),
    CLOPT_PERIOD = offsetof(settings_rec, add_cl_period),
    CLOPT_SECOND = offsetof(settings_rec, add_cl_start_second),
    CLOPT_PRE = offsetof(settings_rec, add_cl_pre_call),
    CLOPT_ON = offsetof(settings_rec, add_cl_on_call),
    CLOPT_POST = offsetof(settings_rec, add_cl_post_call),
    CLOPT_ALREADY = offsetof(settings_rec, add_cl_same_as_day),
    CLOPT_LOCK = offsetof(settings_rec, add_cl_lock),
    CLOPT_KEEP_CONTINUITY = offsetof(settings_rec, add_cl_keep_continuity),
    CLOPT_CALL_GAP2 = offsetof(settings_rec, add_cl_call_gap2),
};
// The option byte at a CLOPT_ offset.
uint8_t &clinic_option(int offset);

// The box's options (kept in the settings block, but the start week).
struct clinic_pattern_rec {
    uint8_t range_mode;      // 0 from a start week, 1 all year, 2 only days on a rotation
    uint8_t weeks;           // week count index: 0-8 for 1-9 weeks
    uint8_t target;          // 0 the person, 1 the person's staff type, 2 all staff
    uint8_t clear_first;     // clear the range before applying
    uint8_t every_other;     // apply only in alternate periods
    uint8_t period;          // 0 week, 1 month
    uint8_t start_second;    // the first period is skipped instead of the second
    uint8_t pre, on, post;   // only days before, of or after a call of the person
    uint8_t already;         // only where the other slot of the day holds a clinic
    uint8_t lock;            // days up to the clinic page's publish date stay
    uint8_t keep_continuity; // the person's continuity clinic stays in place
};

// The clinic choices besides a clinic id.
enum {
    CLINIC_CHOICE_NONE = 0,        // "- - No clinic - -": removes the entries
    CLINIC_CHOICE_SAME = -1,       // "- Same as AM/PM -"
    CLINIC_CHOICE_CONTINUITY = -2, // "- Continuity site -"
    CLINIC_CHOICE_CANCEL = -3,     // "- Cancel clinic -"
    CLINIC_CHOICE_RULE = -100,     // minus (rule id) minus 100: "- Rule: %s"
};

// The slot checks: index k of checks[] is control 100 + k: 100-109 AM and
// PM for Monday to Friday alternating, 110-114 the evening.
enum { CLINIC_CHECKS = 15 };

// One Apply.
struct clinic_apply_rec {
    int first, last; // the range, day indexes, last included (mode 0: the start week's first day)
    int clinic;      // a clinic id or a CLINIC_CHOICE_ value
    uint8_t checks[CLINIC_CHECKS];
    int rotation; // mode 2: the rotation's service id
    int ctrl;     // Ctrl held: a lock ends the range at the publish date instead
};

// The check index of a weekday (1 Monday .. 5 Friday) and slot (0 AM, 1 PM, 2 evening).
int clinic_check_index(int weekday, int slot);
// The range of an Apply in mode 0: 7 x (weeks + 1) days from first.
int clinic_pattern_last(const clinic_pattern_rec *opt, int first);
// Applies the pattern for the person (and the staff the target names).
// Returns the number of entries changed; with none the undo step is dropped.
int apply_clinic_pattern(staff_rec *person, const clinic_pattern_rec *opt, const clinic_apply_rec *a);
// Whether any person holds an evening clinic.
int any_evening_clinics();
// The evening check: from three slots to two while evening clinics exist
// asks "Disable evening clinics for all staff?" and keeps three slots
// unless the answer is yes. Returns the new slot count.
int toggle_evening_clinics();
// After a person's clinics changed: counts an assignment change and
// reloads the person into the clinic scheduling box.
void clinic_person_changed(staff_rec *person);

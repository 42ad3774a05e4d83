// Request entry on the person view's day cells: each click steps the day
// value of the person shown (want to work, off, off for some lines, or an
// away service granted, requested or denied), and keys and menu items
// extend the value over a week, the page or a repeating pattern.
//
// What a click enters is chosen in the away picker (picker_mode and
// picker_service); the picker itself lives with the tool boxes and
// registers away_picker_redraw to hear about each step.
#pragma once

#include <cstdint>

#include "model/records.h"

// Picker modes below the away services.
enum { PICK_YES_NO = 0, PICK_BY_SHIFT = 1 };
// picker_service of "View only".
enum { PICK_VIEW_ONLY = -101 };

// The chosen entry's item data: a service id for modes 2 and above, -101
// for "View only", else 0.
extern int picker_service;
// The Ctrl (4) and Alt (8) bits of the last step that came from a double
// click, from playback or with Ctrl or Alt held; 255 until the first.
extern uint8_t modifier_memo;
// Raised by the main window while it handles the second click of a double
// click or a click of tutorial playback.
extern uint8_t dblclick_depth;
// Called after every step so that the picker redraws its counts (null
// while no picker is open).
extern void (*away_picker_redraw)();

// The person shown by the person view, or null outside it.
staff_rec *person_view_staff();
// The picker's mode as it applies now: settings.picker_mode, 0 when a mode
// of 2 or more has no service.
int request_mode();

// Sets or steps the request of the person's cursor day (call schedules, the
// person view, a day index 1 to 1164): step 1 a click, 10 clear, 3 the
// step value, and the extensions -2/+2 (to the week's start or end), -7/+7
// (every 7th day back or on), -32/+32 (every earlier or later day of the
// page), -70/+70 (the page's days at or before / at or after the day's
// weekday), 52/53/54 (every 7th, 14th or 28th day), 55 (the same week of
// the month), 56 (the last such weekday of each month) and 11 (clears the
// page). With repaint set the affected area is repainted. Returns 1 when a
// value was written, 0 when nothing happened.
int set_request_code(int step, int repaint);
// set_request_code with the MOD_ keys (platform/messages.h) given rather
// than read from the message being handled.
int set_request_code_mods(int step, int repaint, unsigned mods);
// At the cursor column's day writes service x 16 + 7 into the person's day
// value, or clears it when the day holds code 7 of that service already
// (or the service id is 0). Returns 1 when the value changed.
int toggle_staff_assignment(int person_id, int service_id, int repaint);
// Moves a service row's assignments to the matching away service: each
// person the row (and every member line of its combined service) holds on a
// day gets that away service's code 7 there. Returns the days changed, -1
// when no away service matches the row's name.
int match_away_services(service_rec *row);
// The id of the first away service whose name begins with "Vac" or "PTO"
// (ignoring case), looked up once; negative when none.
int vac_service_id();
// Forgets the looked-up Vac service (a new document, a renamed service).
void forget_vac_service();

// The day codes of a call schedule's person rows: what a day value's low
// four bits say (the upper twelve bits carry an id).
#pragma once

enum day_code {
    DC_NONE = 0,
    DC_WANTS = 1,      // wants to work (the opt-in mode's request)
    DC_OFF = 2,        // requested off
    DC_STEP = 3,       // a step of request entry; no entry
    DC_NO_SHIFT = 4,   // no shift can be worked (converted web rows); no entry
    DC_GROUP = 5,      // request limited to a group of lines (upper bits: the group)
    DC_LINE = 6,       // request limited to one line (upper bits: the line)
    DC_AWAY = 7,       // away service granted (upper bits: the service)
    DC_AWAY_REQ = 8,   // away service requested
    DC_AWAY_DENIED = 9 // away service denied
};

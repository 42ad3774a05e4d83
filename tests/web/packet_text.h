// Small texts the requests-packet tests share: a request row of a person
// and the last box the program showed.
#pragma once

#include <cstdio>
#include <string>

#include "fixture.h"
#include "platform/msgbox.h"

// A WPIN row for the person over three days from January 6 (the middle
// one wanted, the others off).
inline std::string packet_row(const staff_rec *p) {
    char t[80];
    snprintf(t, sizeof t, "WPIN=%d %d 3 2\n1 1\n", p->id, fx::jan(6));
    return t;
}

// The text of the last box shown, "" none.
inline std::string last_box_text() {
    int n = msgbox_shown_count();
    return n ? msgbox_shown_text(n - 1) : "";
}

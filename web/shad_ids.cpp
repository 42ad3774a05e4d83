// The outside system's Andor list. See shad_ids.h; the id fetch itself is
// in outside_ids.cpp.
//
// not built yet: the Andor list's fetch. Until it is in the program nothing is
// asked of the service and nothing is received, so Preferences stays open.
#include "web/shad_ids.h"

#include "model/term.h"

int fetch_andor_list() {
    term_printf("fetch_andor_list: not in the program yet\n");
    return 0;
}

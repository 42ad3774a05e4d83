// The outside system's ids. See shad_ids.h.
//
// not built yet: the fetches and the OTSIDS box belong to the linked
// schedules' operations. Until they are in the program nothing is asked of
// the service and nothing is received, so Preferences stays open.
#include "web/shad_ids.h"

#include "model/term.h"

int fetch_shad_ids(int type) {
    term_printf("fetch_shad_ids(%d): not in the program yet\n", type);
    return 0;
}

int fetch_andor_list() {
    term_printf("fetch_andor_list: not in the program yet\n");
    return 0;
}

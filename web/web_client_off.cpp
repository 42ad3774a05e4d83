// Leaving the web-client mode. See operations.h.
#include "model/term.h"
#include "web/operations.h"

int turn_off_web_client() {
    // not built yet: releasing the check-out belongs to the check-out
    // operations; the mode is off and nothing is sent.
    term_printf("turn_off_web_client: the check-out release is not in the program yet\n");
    return 0;
}

// The holiday download of the web service. See holiday_download.h.
//
// The pair (calendar years, schedule kind) is remembered before the fetch,
// so that a fetch that failed is not asked for again for the same pair:
// the built-in holiday list then stands.
#include "web/holiday_download.h"

#include <string>

#include "model/calendar.h"
#include "model/term.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "web/hosts.h"
#include "web/operations.h"
#include "web/transport.h"

unsigned char holiday_fetch_on = 1;
static int fetched_years;     // calendar years of the last fetch, 0 none
static int fetched_kind = -1; // the schedule kind it was for

int dl_holis() {
    if (!holiday_fetch_on || !settings.web_login[0]) return 0;
    int years = calendar_years();
    if (years < 1) years = 1;
    int kind = acad_sched ? 1 : 0;
    if (fetched_years == years && fetched_kind == kind) return 0;
    fetched_years = years, fetched_kind = kind;
    term_printf("################   dl_holis   ###############\n");
    std::string kept = custom_server ? custom_server : "";
    set_custom_server("");
    web_transaction(13);
    set_custom_server(kept.c_str());
    term_off = 0;
    if (web_failed) {
        msg_ok("Couldn't get holidays from Kavri.");
        return 0;
    }
    return 1;
}

void forget_holiday_fetch() {
    fetched_years = 0, fetched_kind = -1;
}

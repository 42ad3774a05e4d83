// The web client's state that boxes of other subsystems read.
//
// Another box's combo of other groups' schedules comes from the cached
// link list or from the service.
#include "web/client_state.h"

#include <cstring>

#include "panels/xwl_links.h"
#include "panels/xwl_list.h"
#include "platform/control.h"
#include "shell/settings.h"
#include "web/operations.h"

unsigned char chko_busy;
unsigned char no_checkout;
unsigned char no_open_last;
unsigned char web_department;
unsigned char open_field_up;

int fill_xwl_targets(win_rec *combo) {
    if (!combo) return 0;
    list_reset(combo);
    // The schedule list goes into this combo, from the cache when it was
    // fetched for the current login, else from the service while the
    // program has an account there.
    xwl_fill_combo = combo;
    if (xwl_list_cache && !strcmp(xwl_cache_login, settings.web_login))
        xwl_parse_link_list(xwl_list_cache, (int)strlen(xwl_list_cache), 0);
    else if (settings.web_sid[0])
        web_transaction(10);
    xwl_fill_combo = nullptr;
    int i = list_find(combo, -1, XWL_SELECT, 1);
    if (i == LIST_NONE) list_set_data(combo, i = list_add(combo, XWL_SELECT), 0);
    list_set_sel(combo, i);
    return 0;
}

unsigned char web_account_flag;
unsigned char web_wants_open;
unsigned char restoring_backup;
unsigned char web_open_failed;
char retrieval_entry[40];
char retrieval_file[80];

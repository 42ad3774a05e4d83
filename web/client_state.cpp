// The web client's state that boxes of other subsystems read.
//
// The link list of other groups' schedules comes from the service; until
// the service's transport is joined no list has been fetched, so the
// combo holds only its "-- Select --" entry.
#include "web/client_state.h"

#include "platform/control.h"

unsigned char chko_busy;
unsigned char no_checkout;
unsigned char no_open_last;
unsigned char web_department;
unsigned char open_field_up;

int fill_xwl_targets(win_rec *combo) {
    if (!combo) return 0;
    list_reset(combo);
    int i = list_add(combo, "-- Select --");
    list_set_data(combo, i, 0);
    list_set_sel(combo, i);
    return 0;
}

unsigned char web_account_flag;
unsigned char web_wants_open;
unsigned char restoring_backup;
unsigned char web_open_failed;
char retrieval_entry[40];
char retrieval_file[80];

// Routines the grid's menus call that are not built yet: each says so in
// the debug log and changes nothing.
#include "rules/pending_boxes.h"

#include "model/term.h"

static int not_yet(const char *what) {
    term_printf("%s: not built yet\n", what);
    return 0;
}

int show_holidays_dialog() {
    return not_yet("show_holidays_dialog");
}
int set_request_kind(int table, int slot, int kind) {
    (void)table, (void)slot, (void)kind;
    return not_yet("set_request_kind");
}
int show_assign_dialog(int slot) {
    (void)slot;
    return not_yet("show_assign_dialog");
}
int remove_requests(int table, int slot) {
    (void)table, (void)slot;
    return not_yet("remove_requests");
}
int open_paging_list_box(service_rec *row) {
    (void)row;
    return not_yet("open_paging_list_box");
}
int refresh_avail_view(int mode) {
    (void)mode;
    return not_yet("refresh_avail_view");
}

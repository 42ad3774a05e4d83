// Boxes the grid's menus open that are not built yet: each says so in the
// debug log and changes nothing, so a menu item never pretends a result.
#include "panels/pending_boxes.h"

#include "model/term.h"

static int not_yet(const char *what) {
    term_printf("%s: not built yet\n", what);
    return 0;
}

int open_note_box() {
    return not_yet("open_note_box");
}
int note_paste(int mode, int slot) {
    (void)mode, (void)slot;
    return not_yet("note_paste");
}
int note_delete() {
    return not_yet("note_delete");
}
int open_spdy_dialog() {
    return not_yet("open_spdy_dialog");
}
int show_xwl() {
    return not_yet("show_xwl");
}
int open_notify_dialog() {
    return not_yet("open_notify_dialog");
}
int select_view_preset(int preset, int mode, int redraw) {
    (void)preset, (void)mode, (void)redraw;
    return not_yet("select_view_preset");
}
int ask_service_pager() {
    return not_yet("ask_service_pager");
}

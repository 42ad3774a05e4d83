// Opening the InfoBox and the General setup from other subsystems: through
// the tool-box table, so that a box whose window is not in the program yet
// stays closed and the request is only logged.
#include "panels/box_open.h"

#include "model/term.h"
#include "panels/refresh.h"
#include "shell/toolbox_mgr.h"

int general_setup_tab = -1;

static int open_box(int i) {
    if (i < 0 || i >= TOOL_BOX_COUNT) return 0;
    tool_box_rec &b = tool_boxes[i];
    if (b.open_flag && *b.open_flag && b.window && *b.window) return 1;
    if (!b.opener) {
        term_printf("open box: %s is not in the program yet\n", b.name ? b.name : "?");
        return 0;
    }
    toggle_tool_box(i);
    return b.window && *b.window;
}

int infobox_is_open() {
    const tool_box_rec &b = tool_boxes[BOX_INFOBOX];
    return b.window && *b.window && *b.open_flag;
}

int show_general_setup(int tab) {
    if (tab >= 0) general_setup_tab = tab;
    return open_box(tool_box_index("EDLPP"));
}

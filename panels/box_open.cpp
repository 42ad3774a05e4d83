// Whether the InfoBox is open, asked through the tool-box table. The
// General setup opens in panels/setup_box.cpp.
#include "panels/box_open.h"

#include "shell/toolbox_mgr.h"

int general_setup_tab = -1;

int infobox_is_open() {
    const tool_box_rec &b = tool_boxes[BOX_INFOBOX];
    return b.window && *b.window && *b.open_flag;
}

// The web client's marks in the views. See view_marks.h.
#include "web/view_marks.h"

#include "rules/list_item.h"
#include "schedfile/writer.h"
#include "views/calendar_rows.h"
#include "views/cell_paint.h"
#include "web/outside_ids.h"
#include "web/request_marks.h"
#include "web/xsched.h"

static void refresh_linked_sections() {
    write_xepl(nullptr);
}

void install_web_view_marks() {
    request_change_at = request_day_changed;
    linked_on_mark = linked_whos_on;
    row_extid_mark = draw_extid_mark;
    // The items of the outside-id list carry the markers of their rows.
    list_item_id_marks = mark_extid_rows;
    linked_sections_hook = refresh_linked_sections;
}

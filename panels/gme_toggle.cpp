// The GME page turned on and off (command 40142, the toolbar's hot spot):
// on, the page of type 21 is shown (made when missing) with the field
// table of its kind; off, the page shown before comes back.
//
// The GME tools are offered only in block schedules whose file holds GME
// fields or a GME page (gme_tools_on); elsewhere the command does nothing.
#include "panels/gme_toggle.h"

#include "panels/away_picker.h"

#include "model/gme_fields.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "platform/queue.h"
#include "views/draw.h"

int gme_stored_kind = GME_ROTATION;

static int before_page_id; // the page shown before the GME page
static unsigned char before_calendar;

int gme_page_toggle(int on) {
    if (!gme_tools_on) return 0;
    if (on > 0 || !gme_kind) {
        before_page_id = cpg ? cpg->id : 0;
        before_calendar = calendar_view;
        calendar_view = 0;
        page_rec *pg = find_page_by_type(PAGE_GME);
        if (!pg) {
            load_depth++;
            pg = new_page(PAGE_GME, 0, 0);
            load_depth--;
            if (!pg) return 0;
            str_copy_n("GME Page", pg->name, NAME_SIZE - 1);
        }
        term_printf("Toggle GME ON!\n");
        gme_kind = 0;
        goto_page(pg, 1);
        ttsetup(gme_stored_kind < 0 ? -gme_stored_kind : gme_stored_kind);
        pg->cols = gme_col_count;
        show_away_picker(); // the picker chooses the report
        return 1;
    }
    page_rec *before = (page_rec *)find_obj(OBJ_PAGE, before_page_id);
    ttsetup(GME_NONE);
    show_away_picker();
    if (before && before->kind_field == PAGE_BLOCK) {
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_BLOCK_SCHEDULE, 0);
    } else if (before) {
        goto_page(before, 1);
        calendar_view = before_calendar;
    }
    return 1;
}

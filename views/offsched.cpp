// The off-schedule check (see offsched.h).
//
// A person-view cell that shows an away assignment to a service with
// member lines (a service that is not an off-schedule one) marks the
// service and raises offsched_pending. The check runs once a run: it asks
// which off-schedule service should take those assignments. The prompt is
// modal, so it runs from a posted command and never inside a paint, and
// the move it makes is recorded as one undo step and counted as a change.
#include "views/offsched.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "rules/avail.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "views/repaint.h"

enum { OFFSCHED_MAX = 98 };

int check_offsched() {
    if (!offsched_pending) return 0;
    offsched_pending = 0;
    if (offsched_done) return 0;
    offsched_done = 1;
    if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_OFFSCHED_CHECK, 0);
    return 0;
}

int count_away_assignments(int service_id) {
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        if (!o->days) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int v = o->days->v[i];
            if ((v & 15) == DC_AWAY && ((v >> 4) & 0xfff) == service_id) n++;
        }
    }
    return n;
}

// Moves every away assignment of one service to another.
static void move_away_assignments(int from, int to) {
    for (obj_rec *o = staff_list; o; o = o->next) {
        if (!o->days) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int v = o->days->v[i];
            if ((v & 15) == DC_AWAY && ((v >> 4) & 0xfff) == from)
                o->days->v[i] = (int16_t)((v & ~(0xfff << 4)) | (to << 4));
        }
    }
}

int run_offsched_prompt() {
    int ids[OFFSCHED_MAX], n = 0;
    for (obj_rec *o = service_list; o && n < OFFSCHED_MAX; o = o->next)
        if (o->mark) ids[n++] = o->id;
    for (obj_rec *o = service_list; o; o = o->next) o->mark = 0;
    int moved = 0;
    for (int k = 0; k < n; k++) {
        const obj_rec *s = find_obj(OBJ_SERVICE, ids[k]);
        if (!s) continue;
        int count = count_away_assignments(s->id);
        char msg[600], answer[101] = "";
        snprintf(msg, sizeof msg,
                 "There are %d off-schedule assignment%s for %s.\n%s is not configured as an off-schedule "
                 "service.\r\rPlease select a service to replace all %s assignments:",
                 count, count == 1 ? "" : "s", s->name, s->name, s->name);
        cancelled = 0;
        prompt_dialog("WPA_ERR", msg, answer, sizeof answer, PROMPT_REASSIGN);
        if (cancelled) continue;
        int to = find_obj_by_text(OBJ_SERVICE, answer);
        if (to <= 0 || to == s->id) continue;
        if (!moved) undo_push(13, nullptr, 0, 0);
        move_away_assignments(s->id, to);
        moved = 1;
    }
    if (moved) {
        mark_modified();
        repaint_page();
    }
    return 0;
}

// The pager number of a service, asked in a prompt of its own.
#include "panels/service_pager.h"

#include <cstdio>
#include <cstring>

#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/refresh_boxes.h"
#include "shell/messages.h"
#include "shell/prompts.h"

// Edits one service's pager text in a buffer, so the record changes only after the prompt ends
// without a cancel; the schedule is then marked modified and the boxes refreshed.
enum { PAGER_TEXT_MAX = 60 };

int ask_service_pager(service_rec *service) {
    static bool asking;
    if (asking) return 1;
    service_rec *s = service ? service : (service_rec *)cursor_service();
    if (!s) return 1;
    asking = true;
    char buffer[PAGER_TEXT_MAX + 1];
    // A null text starts the prompt empty, and the precision fits 60 characters and the terminator
    // into 61 bytes.
    snprintf(buffer, sizeof buffer, "%.*s", PAGER_TEXT_MAX, s->spgr ? s->spgr : "");
    char message[NAME_SIZE + 16];
    snprintf(message, sizeof message, "%s pager #:", s->name);
    prompt_dialog(clinic_page ? "SVC_PGR_CLIN" : "SVC_PGR", message, buffer, sizeof buffer, PROMPT_PAGER);
    // Cleared before the cancel test, so that a cancelled prompt does not block later calls.
    asking = false;
    if (cancelled) return 1;
    str_set(buffer, &s->spgr);
    mark_modified();
    if (infobox_hwnd) update_infobox(-100, nullptr);
    refresh_xwl_box();
    return 0;
}

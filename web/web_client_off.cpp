// Leaving the web-client mode. See operations.h.
//
// The mode is already off when this asks: No puts it back on; Yes offers
// the publish that tells the service the schedule is no longer checked out.
#include "platform/msgbox.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "web/operations.h"

int turn_off_web_client() {
    int sure =
        msg_box_flags("You've chosen to disable the web-client option.\r\rIf you or a colleague edits the "
                      "schedule from another\rcomputer, you might overwrite each other's changes.\r\rAre "
                      "you sure you want to continue?",
                      MBF_YESNO | MBF_ICONWARNING);
    if (sure != ID_YES) {
        settings.web_client_mode = 1;
        return 0;
    }
    if (ask_yes_no("You need to publish to fully disable the web-client feature.\r\rPublish now?") == 1)
        web_transaction(3);
    return 1;
}

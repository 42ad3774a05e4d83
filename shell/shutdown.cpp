// Program shutdown: the save question, the quit, and the final pass after
// the loop.
#include "shell/shutdown.h"

#include <cstdio>
#include <cstring>

#include "model/objects.h"
#include "model/term.h"
#include "model/virtual_host.h"
#include "panels/clinic_box.h"
#include "panels/setup.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "schedfile/save.h"
#include "shell/commands_file.h"
#include "shell/keyboard_hook.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/timers.h"
#include "shell/tutorial.h"
#include "views/draw.h"
#include "web/checkout_guard.h"
#include "web/hosted.h"
#include "web/transport.h"

unsigned char shutdown_guard;
unsigned char saving_at_exit;

static unsigned char final_pass_done; // the final pass ran: a second one does nothing

static void final_pass() {
    if (final_pass_done) return;
    final_pass_done = 1;
    file_release_at_exit();
    while (draw_depth > 0) draw_end();
    write_rs_inn();
    clinic_box_hook(0);
    remove_keyboard_hook();
}

// The guard's own question when it closes an idle or ended session; 1 to go on.
static int guard_confirm_close() {
    int changed = file_has_changes();
    int yes = save_close_prompt(changed);
    if (cancelled) return 0;
    if (yes && changed && !save_all_years(nullptr)) cancelled = 1;
    return !cancelled;
}

int shutdown_app(int ask) {
    if (shutdown_guard) return 0;
    // A tutorial ends first, so that the user's own settings reach rs.inn
    // and the user's own schedule is the one the save question is about.
    if (tutorial_playing) tutorial_break();
    shutdown_guard = 1;
    if (ask == 1 && page_list) {
        wait_key_release(VKEY_ESCAPE);
        if (hosted_app || is_virtual_app_host() || idle_closing) {
            // Nobody may be there to answer: the question answers itself.
            countdown_secs = (signed char)session_timing(2);
            timer_set(TIMER_COUNTDOWN, 50);
        }
        saving_at_exit = 1;
        int go_on =
            idle_closing || hosted_app >= HOSTED_SESSION_END ? guard_confirm_close() : file_confirm_close();
        // A checked-out schedule is published or released; a failed publish
        // keeps the program and the schedule open.
        if (go_on && !cancelled && (chko_str[0] || settings.web_client_mode)) clr_chkout(1);
        saving_at_exit = 0;
        kill_timer(main_hwnd, TIMER_COUNTDOWN);
        countdown_secs = -10;
        if (!go_on || cancelled) {
            shutdown_guard = 0;
            shell_flags = 0;
            cancelled = 0;
            return 0;
        }
    }
    shutdown_guard = 0;
    // The program stays open while the initial set-up lacks data, unless
    // the user is done for now.
    if (setup_pending || setup_wizard_tab) {
        check_setup_complete(0);
        return 0;
    }
    if (!(shell_flags & SHELL_QUIT_POSTED)) post_quit_message(0);
    shell_flags |= SHELL_QUIT_POSTED;
    if (!(shell_flags & SHELL_FINAL_PASS)) return 0;
    final_pass();
    return 0;
}

void countdown_tick() {
    if (!question_box) {
        // The question is still to come while the exit save runs.
        if (saving_at_exit)
            timer_set(TIMER_COUNTDOWN, 1000);
        else
            countdown_secs = -10;
        return;
    }
    if (countdown_secs < 0) {
        post_message(question_box, MSG_COMMAND, ID_YES, 0);
        return;
    }
    char text[40] = "";
    get_dlg_item_text(question_box, ID_YES, text, sizeof text);
    int close = strncmp(text, "Close", 5) == 0;
    snprintf(text, sizeof text, close ? "Close - %d" : "Yes - %d", countdown_secs);
    set_dlg_item_text(question_box, ID_YES, text);
    countdown_secs--;
    timer_set(TIMER_COUNTDOWN, 1000);
}

void shutdown_reset() {
    countdown_secs = -10;
    final_pass_done = 0;
    shutdown_guard = 0;
    saving_at_exit = 0;
}

// The desktop session ends without a chance to ask: what the user has not
// saved goes into a recovery copy beside the schedule, so that nothing is
// lost, and the program ends as after Exit.
void end_session() {
    if (file_write_recovery_copy()) term_printf("end_session: unsaved changes kept in a recovery copy\n");
    shutdown_app(0);
}

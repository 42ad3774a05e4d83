// The check-out guard. See checkout_guard.h.
#include "web/checkout_guard.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/checkout_user.h"
#include "model/objects.h"
#include "model/term.h"
#include "model/text.h"
#include "model/virtual_host.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "schedfile/save.h"
#include "shell/ask_dialog.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "web/hosted.h"
#include "web/operations.h"
#include "web/publish.h"
#include "web/reply_packet.h"
#include "web/transport.h"

// Decides whether a checked-out schedule may be opened or left, asking the user where needed. The
// login and check-out string kept before an open are what check_out_warning later compares
// against. ask_admin_id and save_close_prompt work together through admin_id_state: a negative
// value selects the password question, and cancelling that question lowers it, which brings the id
// prompt back. On leaving, clr_chkout may ask through save_close_prompt, then publishes, releases
// or only marks the check-out in checkout_state.
int checkout_state;
unsigned char save_prompt_up;
unsigned char no_release;
char chko_before_open[64];
char login_before_open[24];

static int prompt_admin_id(char *buf, int size) {
    // Emptied first, so a prompt that leaves buf untouched counts as no id given.
    buf[0] = 0;
    prompt_password = 1;
    prompt_dialog("GETSTR", "Enter your admin ID:", buf, size, PROMPT_TEXT);
    return !cancelled && buf[0];
}
int (*admin_id_prompt)(char *buf, int size) = prompt_admin_id;

void note_checkout_before_open() {
    snprintf(chko_before_open, sizeof chko_before_open, "%s", chko_str);
    snprintf(login_before_open, sizeof login_before_open, "%.23s", settings.web_login);
}

// ---- The warning ------------------------------------------------------------------

static int begins_with_user(const char *text) {
    char user[120] = "";
    get_checkout_user(user, sizeof user, sched_year);
    // Only the start of the text is compared, so whatever follows the user's name is ignored. An
    // empty name is ruled out first, since comparing zero characters would match any text.
    return user[0] && !strncmp(text, user, strlen(user));
}

int check_out_warning(int year) {
    if (!chko_str[0]) return 0;
    if (settings.web_client_mode == 7 && begins_with_user(chko_str)) return 0;
    if (checkout_state && !chko_count) return 0;
    if (!ocpw && !strcmp(chko_str, chko_before_open)) return 0;
    if (!strcmp(login_before_open, settings.web_login) && begins_with_user(chko_str)) return 0;
    int shown = year ? year : sched_year;
    int reaches = acad_sched ? sched_year + 1 >= today_year : last_year >= today_year;
    // The year named in the text rises to the current one when the schedule extends that far: with
    // year 0, sched_year 2023, acad_sched set and today_year 2024, 2023 + 1 reaches 2024, so 2024
    // is shown.
    if (shown < today_year && reaches) shown = today_year;
    char text[300];
    snprintf(text, sizeof text,
             "The %d schedule was checked out to %s.\r\rIf two people work on the schedule at the same time, "
             "the one "
             "who saves last wipes out the other's changes.",
             shown, chko_str);
    cancelled = 0;
    intptr_t answer = ask_dialog("CKOWARNING", IDC_CKO_TEXT, text);
    if (answer == 1 && !cancelled) return 0;
    // Cancelling leads to a second question: a plain No calls guard_shutdown, while Yes or Cancel
    // leaves the program open. The function returns 1 in each case.
    if (cancelled) {
        cancelled = 0;
        int keep =
            ask_yes_no_cancel("Keep Tarvex open to view the schedule only?", nullptr, MBF_ICONQUESTION);
        if (!keep && !cancelled && guard_shutdown) guard_shutdown(0);
        cancelled = 0;
    }
    return 1;
}

// ---- Admin ids --------------------------------------------------------------------

int check_admin_id(const char *text) {
    char list[sizeof ocpw_ids + 2];
    snprintf(list, sizeof list, "%s", ocpw_ids);
    for (char *c = list; *c; c++)
        if (*c == ',' || *c == ';' || *c == '\t' || *c == '|') *c = ' ';
    char id[ADMIN_ID_PROMPT + 1];
    snprintf(id, sizeof id, "%s", text ? text : "");
    str_trim(id);
    str_trim(list);
    size_t n = strlen(id);
    if (!n || !list[0]) return 0;
    const char *p = list;
    for (int tries = 0; tries < 20; tries++) {
        const char *hit = strstr(p, id);
        if (!hit) return 0;
        // The start of the list is tested first, so hit[-1] is not read before the array.
        bool starts = hit == list || hit[-1] == ' ';
        bool ends = hit[n] == ' ' || hit[n] == 0;
        if (starts && ends) return 1;
        // The search resumes one character on, as a hit inside a longer word may hide a whole one:
        // for id 23 in "123 23", the hit at index 1 follows a 1 and fails, the next at index 4
        // matches.
        p = hit + 1;
    }
    return 0;
}

int ask_admin_id() {
    wait_key_release(VKEY_ESCAPE);
    admin_id[0] = 0;
    admin_id_state = 0;
    if (!ocpw || session_closing) return 0;
    do {
        // Set before the prompt, because save_close_prompt picks its BADEDPW question by a
        // negative state.
        admin_id_state = -1;
        char typed[ADMIN_ID_PROMPT + 1] = "";
        cancelled = 0;
        int given = admin_id_prompt && admin_id_prompt(typed, sizeof typed);
        if (given && check_admin_id(typed)) {
            admin_id_state = 1;
            snprintf(admin_id, sizeof admin_id, "%.18s", typed);
            mem_zero(typed, sizeof typed);
            return 1;
        }
        mem_zero(typed, sizeof typed);
        if (!given || cancelled) break;
        // Reached after a wrong id. Cancelling this question turns -1 into -2, so the loop prompts
        // again; otherwise the state stays -1 and the id is refused.
        save_close_prompt(0);
    } while (admin_id_state == -2);
    cancelled = 0;
    if (hosted_app) {
        session_closing = 1;
        if (guard_shutdown) guard_shutdown(1);
    }
    return -1;
}

// ---- The guard's question --------------------------------------------------------

int save_close_prompt(int changed) {
    save_prompt_up = 1;
    int answer = 0, was_cancelled = 0;
    int host_idle = is_virtual_app_host() && idle_check(IDLE_TEST);
    if (host_idle || idle_closing || admin_id_state < 0) {
        char text[200], span[60];
        const char *tmpl = admin_id_state < 0 ? "BADEDPW" : "AUTOCLOSE";
        if (admin_id_state < 0) {
            snprintf(text, sizeof text, "%s", "Personal admin password required.");
        } else {
            if (idle_closing)
                snprintf(span, sizeof span, "more than %d minute%s", settings.idle_minutes,
                         settings.idle_minutes == 1 ? "" : "s");
            else
                snprintf(span, sizeof span, "%s", "several minutes");
            snprintf(text, sizeof text, "Your schedule has been idle for %s.\r\rSave and close?", span);
        }
        cancelled = 0;
        wait_key_release(VKEY_ESCAPE);
        answer = (int)ask_dialog(tmpl, IDC_CLOSE_TEXT, text) == 1;
        was_cancelled = cancelled;
        // The question is shown even when nothing changed, but a yes then counts as no, since
        // there is nothing to save.
        if (!changed) answer = 0;
    } else if (changed) {
        answer = (int)ask_dialog_run("AUTOSV") == 1;
        was_cancelled = cancelled;
    }
    save_prompt_up = 0;
    if (admin_id_state < 0 && was_cancelled) admin_id_state--;
    if (was_cancelled) {
        // A cancel calls off the pending close, and the line after it reports activity to the idle
        // check.
        idle_closing = session_closing = 0;
        idle_check(IDLE_ACTIVITY);
    }
    return answer;
}

// ---- Leaving a schedule --------------------------------------------------------------

static int publish_checkout() {
    // A countdown_secs of -10 means that no countdown runs; only then is the web dialog shown,
    // otherwise operation 3 runs directly.
    int counting = countdown_secs != -10;
    // Cleared so that an earlier publish cannot pass for this one.
    publish_succeeded = 0;
    if (!counting) {
        run_web_dialog();
    } else {
        web_transaction(3);
        countdown_secs = -10;
        chko_str[0] = 0;
    }
    if (publish_succeeded) return 1;
    cancelled = 1;
    return 0;
}

int clr_chkout(int final) {
    if (load_depth > 0 || no_release) return 0;
    term_printf("clr_chkout !!!  (%p  %s)\n", (void *)chko_str, chko_str[0] ? chko_str : "---");
    if (final) {
        if (settings.web_client_mode) {
            publish_succeeded = 0;
            web_transaction(3);
            if (countdown_secs != -10) countdown_secs = -10, chko_str[0] = 0;
            if (publish_succeeded) return 1;
            cancelled = 1;
            return 0;
        }
        return publish_checkout();
    }
    if (checkout_state == 3) {
        web_transaction(5);
        return 0;
    }
    int changed = schedule_changed();
    if (checkout_state <= 0 &&
        (changed || hosted_app == HOSTED_IDLE_END || hosted_app == 9 || idle_closing)) {
        if (save_close_prompt(changed)) {
            if (checkout_state) checkout_state = 2;
            return publish_checkout();
        }
    }
    // Reached without a publish. A cancel leaves the check-out as it is; otherwise state 0
    // releases it now with operation 5, while other states are only marked, -2 for a negative one
    // and 2 for a positive one.
    if (chko_str[0] && !cancelled) {
        if (checkout_state < 0)
            checkout_state = -2;
        else if (checkout_state == 0)
            web_transaction(5);
        else
            checkout_state = 2;
    }
    return 0;
}

int release_on_leave() {
    if (!chko_str[0] && !settings.web_client_mode) return 0;
    return clr_chkout(0);
}

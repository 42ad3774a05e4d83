// Online swaps and requests. See swaps.h.
//
// Both come with web operation 8: its reply goes to `tmp_fn` and is merged
// as a requests packet, which counts the swaps applied and the people whose
// requests changed. A fetch during a check-out would read a schedule that
// is about to be replaced, so it waits for timer 56 instead.
#include "web/swaps.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/scramble.h"
#include "model/tmp_file.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/draw.h"
#include "views/redraw.h"
#include "web/browser_seam.h"
#include "web/client_state.h"
#include "web/hosts.h"
#include "web/online_edits.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/transport.h"

// Fetches online swaps and staff requests, redraws what changed and reports the result. get_swaps
// fetches first and, when requests were announced and auto_requests is set, calls get_requests
// with a buffer so that both results share one message. Both run the same web operation and tell
// it apart through get_requests_state, which has to be set before the run: zero for swaps, nonzero
// for requests. swaps_before_publish sends its own query instead and applies the packet directly.
signed char auto_requests;
unsigned char swap_fetch_wait;

enum { SERVER_TEXT_MAX = 118, MESSAGE_MAX = 300 };

// Operation 8 with drawing off and web_cmd 8, both put back after.
static void run_fetch() {
    // The old value is restored, not simply 1, so a caller that already had drawing off keeps it
    // off.
    uint8_t keep = repaint_on;
    repaint_on = 0;
    web_cmd = 8;
    web_transaction(8);
    repaint_on = keep;
}

void swaps_message(const char *prefix) {
    std::string text = prefix ? prefix : "";
    if (swaps_applied) {
        redraw_all_cells();
        mark_modified();
        // The blank line is added only after a prefix; a single swap alone reads "Schedule updated
        // with 1 swap from Kavri."
        char t[120];
        snprintf(t, sizeof t, "%sSchedule updated with %d swap%s from Kavri.", text.empty() ? "" : "\n\n",
                 swaps_applied, swaps_applied == 1 ? "" : "s");
        text += t;
    }
    if (!text.empty()) msg_ok(text.c_str());
}

int requests_since;
int request_fetch_all;

int get_requests(char *out, int size) {
    int quiet = 0;
    // A negative value lasts for one call: -1 becomes 1 here. Quiet suppresses only the last box
    // below, not the failure message.
    if (auto_requests < 0) auto_requests = (signed char)-auto_requests, quiet = 1;
    if (chko_busy) return 0;
    // Text left by an earlier operation would otherwise be shown below as this reply's message.
    str_free(&web_msg);
    // Carries the mode into the fetch and is read afterwards as the number of people. A nonzero
    // value set beforehand is kept.
    if (!get_requests_state) get_requests_state = request_fetch_all < 0 ? -1 : 1;
    request_fetch_all = 0;
    run_fetch();
    int count = get_requests_state;
    int failed = web_failed || size_error;
    char text[MESSAGE_MAX];
    if (!failed && count > 0)
        snprintf(text, sizeof text, "Transferred requests for %d pe%s.", count, count == 1 ? "rson" : "ople");
    else if (!failed && web_msg && web_msg[0])
        snprintf(text, sizeof text, "%.*s", SERVER_TEXT_MAX, web_msg);
    else
        snprintf(text, sizeof text, "There are no new requests.");
    get_requests_state = 0;
    web_cmd = 0;
    requests_announced = 0;
    if (!failed) requests_since = 1;
    if (failed) {
        if (out && size > 0)
            snprintf(out, (size_t)size, "Couldn't get requests from Kavri.");
        else
            msg_ok("Couldn't get requests from Kavri.");
        return 0;
    }
    // A caller that passes a buffer does its own redrawing and showing.
    if (out && size > 0) {
        snprintf(out, (size_t)size, "%s", text);
        return count;
    }
    if (count > 0) {
        redraw_header();
        // Outside the person view the box appears even on a quiet fetch, and the count tells the
        // caller to refresh the views. In the person view that happens here, so the result is 0.
        if (!person_view) {
            msg_ok(text);
            return count;
        }
        refresh_all_views();
        redraw_all_cells();
    }
    if (!quiet) msg_ok(text);
    return 0;
}

int get_swaps() {
    if (chko_busy) {
        swap_fetch_wait = 1;
        timer_start(TIMER_SWAP_RETRY, 100);
        return 0;
    }
    if (swap_fetch_wait) {
        // The check-out brought the schedule as the service holds it.
        swap_fetch_wait = 0;
        return 0;
    }
    get_requests_state = 0;
    run_fetch();
    if (web_failed || size_error) {
        msg_ok("Couldn't get shift swaps from Kavri.");
        return 0;
    }
    // The nested fetch runs the same operation and may change swaps_applied, so this count is put
    // back before the message is built.
    int kept_swaps = swaps_applied;
    char requests[MESSAGE_MAX] = "";
    int with_requests = 0;
    if (requests_announced && auto_requests) {
        with_requests = get_requests(requests, sizeof requests) > 0;
        swaps_applied = kept_swaps;
    }
    if (swaps_applied || with_requests || oled_count()) {
        if (with_requests)
            redraw_client();
        else
            redraw_all_cells();
        // With requests from 3 people and 2 swaps, the box reads "Transferred requests for 3
        // people.", a blank line, then "Schedule updated with 2 swaps from Kavri."
        swaps_message(requests);
        refresh_all_views();
    }
    return 0;
}

void browse_swap_pool(const staff_rec *person, int day) {
    if (!person || !find_obj(OBJ_STAFF, person->id)) return;
    // A past day opens the current month.
    if (day < today_jd) day = today_jd;
    char token[64];
    url_token(person, token, 0);
    char login[120], tok[200];
    // Escaping keeps a value from adding parameters of its own: "a&b" becomes "a%26b".
    query_escape(settings.web_login, login, sizeof login);
    query_escape(token, tok, sizeof tok);
    const char *host = custom_server && !strcmp(custom_server, "127.0.0.1") ? custom_server : builtin_host;
    char month[24];
    // The year has no leading zero: 2025 gives 25, but 2005 gives 5.
    snprintf(month, sizeof month, "%d-%d", month_of_day(day), day_year(day) % 100);
    std::string url = std::string("https://") + host + "/cgi-bin/qvd?Lo=" + login + "&Admin=0&Rsel=" + tok +
                      "&Page=Swca&Mo=" + month + "&SwPool=1";
    web_browser_launch(url.c_str()); // the URL holds the login: never logged
}

// ============================================================================
// The swap question before a publish
// ============================================================================

static intptr_t swapdl_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == MSG_INITDIALOG) {
        set_dlg_item_text(dlg, IDC_SWAPDL_TEXT, (const char *)lparam);
        return 1;
    }
    if (msg == MSG_COMMAND) {
        int id = (int)(wparam & 0xffff);
        if (id == SWAPDL_FETCH_PUBLISH || id == SWAPDL_FETCH_ONLY || id == ID_CANCEL) end_dialog(dlg, id);
        return 1;
    }
    if (msg == MSG_CLOSE) {
        end_dialog(dlg, ID_CANCEL);
        return 1;
    }
    return 0;
}

static int ask_swapdl(const char *text) {
    intptr_t r = dialog_box("SWAPDL", main_hwnd, swapdl_proc, (intptr_t)text);
    // Any other result, such as a dialog that failed to open, counts as cancel.
    return r == SWAPDL_FETCH_PUBLISH || r == SWAPDL_FETCH_ONLY ? (int)r : ID_CANCEL;
}
int (*swap_question)(const char *text) = ask_swapdl;

// A cancel or a failed fetch does not by itself hold off the publish; only the fetch-only choice
// returns 1.
int swaps_before_publish(win_rec *status_line, const char *host) {
    if (!swap_count) return 0;
    char text[80];
    snprintf(text, sizeof text, "There are %d new swaps at Kavri.", swap_count);
    set_status_text(status_line, nullptr, text);
    int choice = swap_question ? swap_question(text) : ID_CANCEL;
    if (choice == ID_CANCEL) return 0;
    // The same query with Msgo 6 brings the swaps into `tmp_fn`.
    std::string query = web_base_query(6);
    // Sock_send writes beside this target and renames only a complete reply over it. The target is
    // cleared afterwards, or the next transfer would also be treated as a download.
    dl_target = tmp_fn;
    int failed = Sock_send(nullptr, 0, host, query.c_str(), status_line, "Retrieving swaps");
    dl_target = nullptr;
    // After a failure `tmp_fn` does not hold this reply, so nothing is applied.
    if (!failed) {
        get_requests_state = 0;
        apply_request_packet(PACKET_REQUESTS, nullptr);
        redraw_all_cells();
    }
    if (choice == SWAPDL_FETCH_ONLY) {
        close_status();
        swap_count = 0;
        return 1;
    }
    return 0;
}

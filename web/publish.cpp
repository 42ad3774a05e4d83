// Publishing the open schedule to the Kavri service.
//
// The upload is one multipart body written to "publish.sch" and sent as it
// is; the service answers with a line of text that says "Your file is
// updated" when it took the file. Before anything is sent the user is asked
// when someone else holds the check-out (whoever saves last wipes out the
// other's changes), when the service holds a newer copy than this one was
// made from, and when the service runs the year as a web-client year. The
// body carries the login and the account id, so it is removed once sent,
// and neither ever reaches the debug log.
#include "web/publish.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/checkout_user.h"
#include "model/names.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/text.h"
#include "panels/refresh.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/window.h"
#include "schedfile/save.h"
#include "schedfile/writer.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "web/hosted.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/swaps.h"
#include "web/transport.h"

int publish_count;
unsigned char mismatch_ok;
unsigned char chko_at_start;
unsigned char publish_succeeded;

static char asked_login[24];    // the login the old-copy question was last answered for
static int64_t asked_time = -1; //   and when

// The service's entry for a year (0 or 1), -1 when it holds none.
static int service_slot(int year) {
    for (int i = 0; i < 2; i++)
        if (service_years[i][0] && service_years[i][0] == year) return i;
    return -1;
}

// Ends a declined upload with the reason (the year in `what`), optionally
// followed by "Upload canceled.."; returns 1: nothing was sent.
static int upload_declined(const char *what, int canceled_line) {
    std::string text = what;
    if (canceled_line) text += "\r\rUpload canceled..";
    msg_ok(text.c_str());
    return 1;
}

// The questions before an upload; 1 when the upload goes ahead, 0 when
// nothing is to be sent. Sets *web_client_answer to 1 (switch web-client
// mode on afterwards) or 0.
static int ask_before_upload(const char *login, int *web_client_answer) {
    *web_client_answer = 0;
    char user[120] = "";
    get_checkout_user(user, sizeof user, sched_year);

    // Someone else holds the check-out.
    if (chko_str[0] && strncmp(chko_str, user, strlen(user))) {
        char text[400];
        snprintf(
            text, sizeof text,
            "The schedule was last checked out to\r%s.\r\rIf two people work on the schedule\rat the same "
            "time, the one who saves\rlast wipes out the other's changes.\r\rContinue with upload?",
            chko_str);
        if (msg_box_flags(text, MBF_YESNOCANCEL | MBF_ICONWARNING) != ID_YES) {
            close_status();
            return 0;
        }
        if (chko_at_start) {
            sch_save_info info;
            fill_save_info(&info, 0);
            info.checkout_user = user;
            char stamp[64];
            format_lapo_stamp(stamp, sizeof stamp, &info);
            snprintf(chko_str, sizeof chko_str, "%s", stamp);
        } else {
            chko_str[0] = 0;
        }
    }

    // An old copy of the service's schedule.
    int slot = service_slot(sched_year);
    int64_t now = plat_time_now();
    int recently = asked_time >= 0 && now - asked_time < 60 && !strcmp(asked_login, login);
    if (!chko_at_start && slot >= 0 && publish_count < service_years[slot][1] && !recently) {
        char text[400];
        snprintf(text, sizeof text,
                 "The %d schedule you're sending may be an old copy\rof the master schedule. Publishing can "
                 "overwrite other\rpeople's changes or your work from another computer.\r\rAre you sure you "
                 "want to continue?",
                 sched_year);
        int answer = msg_box_flags(text, MBF_YESNOCANCEL | MBF_ICONWARNING);
        if (answer != ID_YES) {
            close_status();
            if (answer == ID_NO) {
                snprintf(text, sizeof text, "Open the latest %d schedule from Kavri?", sched_year);
                if (ask_yes_no_captioned(nullptr, text, MBF_ICONQUESTION) && check_out_schedule(0, 0)) {
                    snprintf(text, sizeof text,
                             "You now have the latest %d schedule from Kavri.\r\rYou'll need to re-enter any "
                             "changes you made during\rthe current session. Sorry for the inconvenience.",
                             sched_year);
                    msg_ok(text);
                }
            }
            return 0;
        }
        char not_published[80];
        snprintf(not_published, sizeof not_published, "I did not publish the %d schedule.", sched_year);
        if (!ask_yes_no_captioned(nullptr,
                                  "Publish an outdated schedule to restore a backup\ror if you're sure the "
                                  "schedule you're sending is\rmore up-to-date than what's currently "
                                  "online.\r\rYou will need to re-enter the admin password\ras a final "
                                  "precaution.\r\rAre you sure you want to continue?",
                                  MBF_ICONWARNING)) {
            close_status();
            return !upload_declined(not_published, 1);
        }
        char pwd[WEB_PWD_MAX + 1] = "";
        int given = admin_password_prompt && admin_password_prompt(pwd, sizeof pwd) && pwd[0];
        int same = given && !strcmp(pwd, login);
        mem_zero(pwd, sizeof pwd);
        if (!same) {
            close_status();
            if (!given) return !upload_declined(not_published, 1);
            std::string text2 =
                std::string(not_published) +
                "\r\rThe admin password you entered does not\rmatch the password that started "
                "the upload.";
            return !upload_declined(text2.c_str(), 0);
        }
    }

    // The service runs the year as a web-client year.
    if (slot >= 0 && service_years[slot][2] && !settings.web_client_mode) {
        char text[1200];
        snprintf(text, sizeof text,
                 "The %d schedule at Kavri has the web-client option enabled.\rYou're publishing a schedule "
                 "from a local drive.\r\rIf you're the only one who edits the schedule and you work \rfrom "
                 "just one computer, you don't need the web-client option. \r\rIf other people edit the "
                 "schedule or you work from different\rlocations, we recommend running Tarvex as a web "
                 "client.\rOtherwise, you must keep the master schedule on a network\rfolder and be sure "
                 "others open the same file.\r\rEnable the web-client feature?  'No' turns it off for %d.",
                 sched_year, sched_year);
        int answer = msg_box_flags(text, MBF_YESNOCANCEL | MBF_ICONQUESTION);
        if (answer == ID_CANCEL) {
            close_status();
            char y[80];
            snprintf(y, sizeof y, "I did not publish the %d schedule.", sched_year);
            return !upload_declined(y, 1);
        }
        if (answer == ID_YES) {
            *web_client_answer = 1;
        } else {
            settings.web_client_mode = 0;
            save_all_years(nullptr);
        }
    }
    return 1;
}

// The value parts of the upload body (the login among them), in memory
// only; the transport sends them before publish_fn's bytes.
static char *body_head;
static size_t body_head_size;

static void drop_body_head() {
    if (body_head) mem_zero(body_head, (int)body_head_size), free(body_head);
    body_head = nullptr, body_head_size = 0;
    upload_head = nullptr, upload_head_len = 0;
}

// Writes the upload body: its value parts into memory, its file part into
// publish_fn; 1 when every part was written.
static int write_upload_body(const char *login, int kind) {
    upload_len = 0;
    drop_body_head();
    FILE *head = open_memstream(&body_head, &body_head_size);
    FILE *fp = head && publish_fn ? fopen(publish_fn, "wb") : nullptr;
    if (!fp) {
        if (head) fclose(head);
        drop_body_head();
        char text[300];
        snprintf(text, sizeof text, "Couldn't open %s.", publish_fn ? publish_fn : "publish.sch");
        str_set(text, &web_msg);
        return 0;
    }
    if (settings.web_sid[0]) add_upload_part(head, "Sid", settings.web_sid, nullptr);
    // A "+" of the login would read as a blank at the service.
    std::string lo;
    for (const char *p = login; *p; p++) lo += *p == '+' ? std::string("%2b") : std::string(1, *p);
    add_upload_part(head, "Lo", lo.c_str(), nullptr);
    mem_zero(lo.data(), lo.size());
    add_upload_part(head, "Admin", "2", nullptr);
    add_upload_part(head, "Msgo", "1", nullptr);
    if (kind == PUBLISH_UNATTENDED || unattended_save) add_upload_part(head, "From", ".ABakUl.", nullptr);
    if (mismatch_ok) add_upload_part(head, "Enote", "MismatchOK", nullptr);
    int ok = doc_fn && add_upload_part(fp, "ulf", nullptr, doc_fn);
    int werr = ferror(fp) || ferror(head);
    fclose(fp);
    if (fclose(head)) werr = 1;
    upload_head = body_head, upload_head_len = (int)body_head_size;
    if (!ok || werr) {
        drop_body_head();
        char text[300];
        snprintf(text, sizeof text, "Couldn't open %s.", doc_fn ? doc_fn : "");
        str_set(text, &web_msg);
        remove(publish_fn);
        return 0;
    }
    return 1;
}

int publish_upload(int kind, const char *host, const char *login, win_rec *status, int mirror) {
    if (!login) login = "";
    int web_client_answer = 0;
    if (kind != PUBLISH_UNATTENDED && !ask_before_upload(login, &web_client_answer)) return 1;

    snprintf(asked_login, sizeof asked_login, "%s", login);
    asked_time = plat_time_now();
    if (!write_upload_body(login, kind)) return 1;

    unsigned char hold_was = refresh_hold;
    refresh_hold = 1;
    mirror_upload = (unsigned char)(mirror != 0);
    curl_mode = settings.use_https ? 1 : 0;
    str_free(&web_msg);
    int failed = Sock_send(publish_fn, upload_len, host, nullptr, status, "Saving to Kavri...");
    int via_curl = curl_mode == 2;
    drop_body_head();
    remove(publish_fn);
    if (!failed && !(web_msg && web_msg[0]) && reply_len > 0) str_set(reply_buf, &web_msg);
    if (!(web_msg && web_msg[0])) str_set("Upload error.  Save failed.", &web_msg);
    if (via_curl) {
        std::string text = std::string(web_msg) + "\r(via https)";
        str_set(text.c_str(), &web_msg);
    }
    refresh_hold = hold_was;
    curl_mode = 0;
    mirror_upload = 0;

    int result;
    if (failed)
        result = -(web_err ? (int)web_err : (int)SOCKERR_NOT_OK);
    else
        result = strstr(reply_buf, "Your file is updated") ? 0 : 1;
    if (result == 0) {
        mismatch_ok = 0;
        publish_succeeded = 1;
        if (web_client_answer) {
            turn_on_web_client(0, 0);
            msg_ok(
                "Tarvex is now set to run as a web client.\r\rThe caption bar along the top of the main "
                "window\rshould say '(Checked out from Kavri)'.\r\rIf you start Tarvex by double clicking on "
                "a schedule file,\rthe caption bar will show a filename and you may end\rup in a schedule "
                "that is not up-to-date and get another\rseries of warnings about publishing an outdated "
                "schedule.");
        }
    }
    return result;
}

// ---- Operation 3 -----------------------------------------------------------------

// The contact address is a clean list of valid addresses.
static int contact_address_ok() {
    const char *t = settings.contact_email;
    while (*t == ' ') t++;
    return t[0] && is_email_address_ext(t);
}

void publish_operation(win_rec *status_win, const char *host) {
    if (swaps_before_publish(status_win ? get_item(status_win, IDC_STATUS_LINE1) : nullptr, host)) return;
    if (!contact_address_ok()) {
        close_status();
        win_rec *dlg = open_web_dialog();
        msg_ok("You must enter a contact email address before publishing.");
        if (dlg) post_message(dlg, MSG_COMMAND, 100, 0);
        web_failed = 1;
        return;
    }
    for (int i = 0; i < 2; i++) {
        if (service_years[i][0] != sched_year || service_years[i][1] <= publish_count) continue;
        if (service_years[i][2] || sched_year != service_years[0][0]) continue;
        if (!ask_yes_no_captioned(nullptr,
                                  "The schedule you're publishing is older than what's at kavri.\rIf you "
                                  "continue, you might wipe out someone else's changes.\r\rAre you sure you "
                                  "want to continue?",
                                  MBF_ICONWARNING)) {
            close_status();
            web_failed = 1;
            return;
        }
    }
    publish_count++;
    int quiet = settings.web_client_mode == 7 || settings.web_client_mode == 8;
    if (quiet) settings.web_client_mode = 1;
    if (!tutorial_playing) {
        cancelled = 0;
        int saved = save_all_years(doc_fn ? nullptr : checkout_file_name(sched_year));
        if (cancelled || !saved) {
            close_status();
            web_failed = 1;
            return;
        }
    }
    win_rec *line = status_win ? get_item(status_win, IDC_STATUS_LINE1) : nullptr;
    int result = publish_upload(0, host, settings.web_login, line, 0);
    if (result) web_failed = 1;
    if (!quiet) show_publish_result(status_win, result);
}

// The dates through which the pages are published, for the second line (a
// page keeps its last published day + 1, 0 when none is set). A calendar
// schedule without a date of its own was published through the day the
// web dialog offered.
static std::string published_dates_text() {
    if (!acad_sched) {
        int day = 0;
        for (int type : {PAGE_CALL, PAGE_SHIFT, PAGE_CLINIC}) {
            page_rec *p = find_page_by_type(type);
            if (!p || p->publ <= 0) continue;
            day = p->publ - 1;
            break;
        }
        if (!day) day = publish_end_day(nullptr, 0, 0, 0);
        char d[DATE_TEXT_SIZE];
        date_mdy(day, d, '-');
        return std::string("Schedule published thru ") + d + ".";
    }
    static const struct {
        int type;
        const char *name;
    } kinds[] = {{PAGE_CALL, "Call"}, {PAGE_SHIFT, "Shifts"}, {PAGE_CLINIC, "Clinics"}};
    std::string text;
    for (auto &k : kinds) {
        page_rec *p = find_page_by_type(k.type);
        if (!p || p->publ <= 0) continue;
        char d[DATE_TEXT_SIZE];
        date_mdy(p->publ - 1, d, '-');
        if (text.empty())
            text = std::string(k.name) + " published to " + d + ".";
        else
            text += std::string(" ") + k.name + " to " + d + ".";
    }
    return text;
}

// Where a long reply is split over the two lines: the blank it is cut at.
static size_t split_point(const std::string &text) {
    size_t from = (text.size() + 1) / 2 - 6;
    size_t blank = text.find(' ', from);
    if (blank == std::string::npos) return std::string::npos;
    if (blank < 40) {
        size_t period = text.find(". ", blank);
        if (period != std::string::npos && period - blank <= 10) return period + 1;
    }
    return blank;
}

void show_publish_result(win_rec *status_win, int result) {
    std::string text = web_msg ? web_msg : "";
    if (result == 1 && !text.compare(0, 13, "File Mismatch")) {
        for (char &c : text)
            if (c == '|') c = '\r';
        close_status();
        std::string question = text.substr(13);
        while (!question.empty() && (question[0] == '\r' || question[0] == ' ')) question.erase(0, 1);
        if (ask_yes_no_captioned("File Mismatch", question.c_str(), MBF_ICONWARNING)) {
            mismatch_ok = 1;
            if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_PUBLISH, 0);
        }
        return;
    }
    if (!status_win || status_win != web_hwnd || !is_window(status_win)) return;
    if (settings.web_client_mode == 7 || hosted_app == HOSTED_SESSION_END || hosted_app == HOSTED_IDLE_END)
        return;
    std::string one = text, two;
    size_t via = text.find("\r(via https)");
    if (via != std::string::npos) {
        one = text.substr(0, via), two = text.substr(via + 1);
    } else if (text.size() >= 69) {
        size_t cut = split_point(text);
        if (cut != std::string::npos) one = text.substr(0, cut), two = text.substr(cut + 1);
    } else if (text.find("Your file is updated") != std::string::npos && (text[0] == '*' || text[0] == '-')) {
        two = std::string("Mirror site ") + (text[0] == '-' ? "was NOT " : "") + "updated.";
    }
    if (result == 0 && two.empty()) two = published_dates_text();
    if (text.empty()) one = "Unable to communicate with kavri.";
    set_dlg_item_text(status_win, IDC_STATUS_LINE1, one.c_str());
    set_dlg_item_text(status_win, IDC_STATUS_LINE2, two.c_str());
    if (!two.empty()) show_window(get_item(status_win, IDC_STATUS_LINE2), SHOW_SHOW);
    set_dlg_item_text(status_win, IDC_WEB_CANCEL, "Done");
    enable_window(get_item(status_win, IDC_WEB_VIEW), 1);
    enable_window(get_item(status_win, IDC_WEB_ADMIN), 1);
    show_web_status();
}

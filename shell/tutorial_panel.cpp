// Around the tutorial engine: the topic chooser "DEMAIN", the checks
// before a tutorial starts, the text panel "DINB", the user's settings and
// schedule put aside while a tutorial plays and brought back at its end,
// the input filter while the panel is up, and the orderly end.
//
// The user's schedule waits in "tmp.sch" in the data folder (the program's
// folder may be read-only). A tutorial whose copy cannot be written stops
// before the sample opens; every ending, also after an error, opens the
// user's schedule again and then removes the copy, so a "tmp.sch" that is
// still there belongs to a run that never came back and is never written
// over.
#include "shell/tutorial.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/objects.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "shell/browser.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/dispatch.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/toolbox_mgr.h"
#include "views/draw.h"
#include "views/redraw.h"
#include "views/owner_button.h"

// Set when the dialog initialises and cleared before it ends; while it is non-null
// tutorial_chooser_open does nothing, so two choosers cannot stand side by side.
win_rec *tutorial_chooser;
unsigned char tut_auto_continue;
unsigned char tut_error_kind;
unsigned char tut_state_saved;

// Controls of "DINB".
enum {
    DINB_STOP = 601,
    DINB_CONTINUE = 602,
    DINB_PAUSE = 603,
    DINB_PACE = 604,
    DINB_FASTER = 605,
    DINB_SLOWER = 606,
    DINB_INDICATOR = 607,
    DINB_LINK = 608,
    DINB_TEXT = 610,
    DINB_AUTO = 612,
    DINB_BACK = 613,
};
// The panel's timers: 1 to 3 share one slot (auto-continue), 4 and 5 repeat
// the pace arrows.
enum { PT_WAIT = 1, PT_TICK = 2, PT_GO = 3 };

// Written by the chooser and emptied by tutorial_start_pending. While it holds a name,
// tutorial_chooser_open posts the start message instead of opening the dialog.
static char pending_topic[64];
static unsigned char from_box;    // started from a box's help button
static unsigned char reopen_mark; // ended normally: the chooser reopens
// Set once and not cleared afterwards, so user_dclick keeps the value read at the first start and
// is not read again for later tutorials.
static unsigned char saved_dclick_taken;
static int user_dclick;
static int32_t chooser_pos[2], panel_pos[2];
// Decides whether the Back button shows. A link that opened sets it; Back and the start of a new
// top-level tutorial clear it.
static unsigned char panel_link_followed;
static int indicator_ticks;

// The user's state while a tutorial plays.
static settings_rec saved_settings;
// Put back after the schedule is reopened, so changes the user had not saved before the tutorial
// still count as unsaved.
static unsigned char saved_change_count, saved_lists_changed;
static unsigned char saved_schedule; // the user's schedule waits in tmp.sch
static char user_fn[PATH_SIZE];
// Where the user was: the page, the cursor and the scroll, given back with
// the schedule.
static struct { int page_id, col, row, scrlx, scrly; } user_place;

// Falls back to 500 ms when no time was read yet (user_dclick is 0) or the one read is 10 ms or
// less.
int tutorial_user_dclick() {
    return user_dclick > 10 ? user_dclick : 500;
}

void tutorial_tmp_path(char *out, int size) {
    // Nothing is put between folder and name, so data_dir has to end in its own separator. Without
    // a data_dir the name is relative to the current folder.
    snprintf(out, (size_t)size, "%stmp.sch", data_dir ? data_dir : "");
}

const char *tutorial_sample_name(const char *word) {
    // Only the first letter counts, and only in lower case: "moon" and "m" both give "moonlight".
    // A null, empty or unknown word gives null, and tutorial_save_state then opens no sample.
    switch (word && *word ? word[0] : 0) {
    case 'r':
        return "resident";
    case 'm':
        return "moonlight";
    case 'a':
        return "attending";
    case 'e':
        return "ershifts";
    }
    return nullptr;
}

// ===========================================================================
// The chooser
// ===========================================================================

static intptr_t chooser_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    // Maps button ids to script names. An id outside the table, such as 706, goes on to the other
    // command tests and ends as unhandled.
    static const struct {
        int id;
        const char *topic;
    } topics[] = {{702, "block"}, {703, "call"}, {704, "clinic"}, {705, "ml_ov"},
                  {707, "att"},   {708, "ersh"}, {709, "ov_res"}};
    switch (msg) {
    case MSG_INITDIALOG:
        tutorial_chooser = dlg;
        place_dialog(dlg, chooser_pos);
        return 1;
    case MSG_MOVE: {
        rect_rec r;
        // Moves that arrive before the dialog is visible are ignored, so placing it does not
        // overwrite the position remembered from last time.
        if (is_visible(dlg) && get_window_rect(dlg, &r)) chooser_pos[0] = r.left, chooser_pos[1] = r.top;
        return 1;
    }
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        return draw_owner_button(dlg, (int)di->ctl_id, di);
    }
    case MSG_CLOSE:
        // Closing by the title bar is turned into Cancel and takes the same path below.
        wparam = ID_CANCEL;
        [[fallthrough]];
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xFFFF);
        for (const auto &t : topics)
            if (t.id == id) {
                // The topic is stored before the message is posted, since the message itself
                // carries no name. Posting lets this handler return and the dialog end before the
                // tutorial starts.
                snprintf(pending_topic, sizeof pending_topic, "%s", t.topic);
                tutorial_chooser = nullptr;
                end_dialog(dlg, 0);
                post_message(main_hwnd, TUT_START_PENDING, 0, 0);
                return 1;
            }
        if (id == 714) {
            do_command(CMD_ABOUT, 0);
            return 1;
        }
        if (id == 715) {
            do_command(CMD_HELP, 0);
            return 1;
        }
        if (id == ID_CANCEL) {
            tutorial_chooser = nullptr;
            end_dialog(dlg, 0);
            // With no page open there is nothing to go back to, so cancelling returns to the
            // startup loop.
            if (!cpg && main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_STARTUP_LOOP, 0);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void tutorial_chooser_open() {
    if (tutorial_chooser) return;
    // Taken and cleared at once, so a failure of the last tutorial is reported a single time.
    // tut_error must be zero as well, because tutorial_start refuses to run while it is set.
    unsigned char kind = tut_error_kind;
    tut_error_kind = 0;
    tut_error = 0;
    reopen_mark = 0;
    tip_cancel();
    tutorial_close_files();
    if (kind == 2) msg_ok("Cursor move error. The demo may not be running properly.");
    if (kind == 1) msg_ok("Menu scan error. The demo may not be running properly.");
    if (pending_topic[0]) {
        post_message(main_hwnd, TUT_START_PENDING, 0, 0);
        return;
    }
    load_system_colors(); // the buttons' faces are the system's
    create_dialog("DEMAIN", main_hwnd, chooser_proc, 0);
}

void tutorial_start_pending() {
    char topic[64];
    // The name is copied and the pending slot emptied before the start is tried; a start that
    // fails is therefore not repeated the next time the chooser is asked for.
    snprintf(topic, sizeof topic, "%s", pending_topic);
    pending_topic[0] = 0;
    if (topic[0]) tutorial_start(0, topic);
}

// ===========================================================================
// Starting
// ===========================================================================

// The main window must be whole on the screen and large enough; another
// program's window over it is seen only where the display tells.
static int window_fit() {
    rect_rec r, wa;
    if (!main_hwnd || !get_window_rect(main_hwnd, &r)) return 0;
    // Up to 5 pixels over each edge are tolerated: with a work area starting at 0, a left edge of
    // -5 passes and -6 is refused. When the work area cannot be read, this test is skipped.
    if (work_area(&wa) &&
        (r.left + 5 < wa.left || r.top + 5 < wa.top || r.right - 5 > wa.right || r.bottom - 5 > wa.bottom)) {
        msg_ok("Tarvex window extends outside screen.");
        return 0;
    }
    // Exactly 240 pixels in each direction is still enough; 239 is not.
    if (r.right - r.left < 240 || r.bottom - r.top < 240) {
        msg_ok("Tarvex Window is too small.");
        return 0;
    }
    return 1;
}

int tutorial_start(int, const char *topic) {
    if (!topic || !*topic || (shell_flags & (SHELL_QUIT_POSTED | SHELL_FINAL_PASS)) || tut_error) return 0;
    // With a tutorial already playing, the topic becomes a nested level of it. The window check
    // and the resets further down then do not apply, as the outer tutorial went through them at
    // its own start.
    int linked = tutorial_playing != 0;
    if (!linked && !window_fit()) return 0;
    if (!(linked ? tutorial_link(topic, 0) : tutorial_open(topic))) {
        char path[PATH_SIZE + 80], text[PATH_SIZE + 240];
        snprintf(path, sizeof path, "%s/%s.tut", tut_dir ? tut_dir : "tut", topic);
        snprintf(
            text, sizeof text,
            "Could not open tutorial file:\r\r%s\r\rYou won't be able to learn about this\rtopic until the "
            "support file is installed.",
            path);
        // During playback the failure is shown as a tutorial text in the panel, which takes the
        // hook off first and lets the calling level resume on Continue. Otherwise a plain message
        // box does.
        if (linked) {
            snprintf(tut_text, sizeof tut_text, "%s", text);
            if (tut_caption_count < 4) snprintf(tut_captions[tut_caption_count++], 80, "File Open Error");
            tutorial_show_panel();
        } else {
            msg_ok(text);
        }
        return 0;
    }
    if (linked) return 1;
    if (!saved_dclick_taken) {
        user_dclick = double_click_time();
        saved_dclick_taken = 1;
    }
    // Leftovers of an earlier tutorial are cleared before the hook goes on, because playback can
    // start to fill them from then on.
    tut_caption_count = 0;
    tut_link_text[0] = tut_link_word[0] = tut_link_word2[0] = 0;
    panel_link_followed = 0;
    return tutorial_hook_on();
}

int do_tutorial_start_checked(int level, const char *topic) {
    int ok = tutorial_start(level, topic);
    // Marked only after a successful start. tutorial_stop reads the mark and, for a tutorial begun
    // this way, does not bring the chooser back.
    if (ok) from_box = 1;
    return ok;
}

// ===========================================================================
// Ending
// ===========================================================================

void tutorial_stop(int n) {
    // When n is positive but no nested level is open, tutorial_unlink returns 0 and the whole
    // tutorial ends instead.
    if (n > 0 && tutorial_unlink(n)) return;
    if (n != 0) tutorial_hook_off();
    stop_playback();
    set_double_click_time(tutorial_user_dclick());
    tutorial_close_files();
    // Kept in a local because tut_error is cleared below, while the choice between chooser and
    // focus still depends on it.
    unsigned char err = tut_error;
    tut_last_error = err;
    if (err == TUT_ERR_CURSOR) tut_error_kind = 2;
    if (err == TUT_ERR_MENU) tut_error_kind = 1;
    // Runs on every full ending, with or without an error. It does nothing unless a state was put
    // aside.
    tutorial_restore_state();
    tutorial_playing = 0;
    tut_error = 0;
    if (!err) {
        if (from_box)
            from_box = 0;
        else if (main_hwnd) {
            reopen_mark = 1;
            post_message(main_hwnd, MSG_COMMAND, 0, 0);
        }
    } else if (err != TUT_ERR_HOTSPOT && main_hwnd) {
        set_focus(main_hwnd);
    }
    // Cleared after an error too; otherwise the mark would suppress the chooser at the end of the
    // next tutorial.
    from_box = 0;
}

void tutorial_stop_quietly() {
    from_box = 1; // a break brings no chooser back
    // A negative n skips the nested-level branch and takes the hook off here, so everything ends
    // at whatever depth the script stands.
    tutorial_stop(-1);
}

int tutorial_reopen_due() {
    // Reading the mark clears it, so one normal ending gives one reopening.
    if (!reopen_mark) return 0;
    reopen_mark = 0;
    return 1;
}

// ===========================================================================
// The user's state
// ===========================================================================

int tutorial_save_state(int once, const char *word) {
    // With once set, a second call leaves settings and schedule untouched. Without it, a repeated
    // call resets the settings again but neither captures the user's state anew nor opens a
    // sample.
    if (once && tut_state_saved) return 1;
    int first = !tut_state_saved;
    if (first) {
        char tmp[PATH_SIZE];
        tutorial_tmp_path(tmp, sizeof tmp);
        saved_schedule = 0;
        user_fn[0] = 0;
        // A changed schedule is offered to be saved first; Cancel keeps the
        // tutorial from starting.
        if (cpg && change_count) {
            // confirm_save_changes has no result used here; Cancel is seen through this flag, so a
            // stale value must be cleared first.
            cancelled = 0;
            confirm_save_changes();
            if (cancelled) return 0;
        }
        user_place = {cpg ? cpg->id : 0, cursor_col, cursor_row, cpg ? cpg->scrlx : 0, cpg ? cpg->scrly : 0};
        // Taken before the copy is saved: the save clears the change count.
        saved_settings = settings;
        saved_change_count = change_count;
        saved_lists_changed = lists_changed;
        if (cpg) {
            // Opening for reading serves as the test for an existing file. It comes before
            // save_schedule, which would otherwise write over the only copy of an earlier
            // schedule.
            FILE *left = fopen(tmp, "rb");
            if (left) {
                fclose(left);
                char text[PATH_SIZE + 200];
                snprintf(
                    text, sizeof text,
                    "A schedule kept by an earlier tutorial is still waiting in\r\r%s\r\rOpen it to keep "
                    "its changes, or remove it, before playing a tutorial.",
                    tmp);
                msg_ok(text);
                return 0;
            }
            // Copied into a buffer of its own, because the title must be given back after other
            // files have been opened in between.
            snprintf(user_fn, sizeof user_fn, "%s", doc_fn ? doc_fn : "");
            // A half-written copy is removed, or the test above would take it for a waiting
            // schedule next time. tut_state_saved is still 0, so the ending will not try to
            // restore anything.
            if (!save_schedule(0, tmp)) {
                remove(tmp);
                return 0;
            }
            saved_schedule = 1;
        }
        // Set only once the copy exists. From here on each failure can simply return, since
        // tutorial_restore_state will bring the user's state back.
        tut_state_saved = 1;
    }
    // This part runs on repeated calls too: the tool windows close and the settings return to the
    // defaults with skill level 1. Opening a sample lowers the level to 0 further down.
    tool_windows_close();
    settings = settings_defaults;
    settings.skill_level = 1;
    if (main_hwnd) set_focus(main_hwnd);
    if (!first) {
        term_printf("sv state, ops = %d  (%d)\n", change_count, tut_depth);
        return 1;
    }
    const char *sample = tutorial_sample_name(word);
    if (sample) {
        char path[PATH_SIZE + 80];
        snprintf(path, sizeof path, "%s/%s.sch", tut_dir ? tut_dir : "tut", sample);
        // Suppresses the save question just around the open; the user was already asked above and
        // the schedule is in the copy.
        no_save_question = 1;
        int ok = open_schedule(path);
        no_save_question = 0;
        if (!ok) return 0;
        settings.skill_level = 0;
        update_window_title(nullptr);
    }
    return 1;
}

// The page, cursor and scroll the user left for the tutorial.
static void give_back_place() {
    // A page id of 0 was stored when no page was open. If the page is not found, the view stays as
    // the reopened schedule left it.
    page_rec *pg = (page_rec *)find_obj(OBJ_PAGE, user_place.page_id);
    if (!pg) return;
    if (pg != cpg) goto_page(pg, 0);
    // Checked again because goto_page may not have made the switch; the saved cursor must not land
    // on another page.
    if (cpg != pg) return;
    // The global cursor and the page's own copy are set together so that they agree, and only
    // after the page switch.
    cursor_col = cpg->cur_col = user_place.col;
    cursor_row = cpg->cur_row = user_place.row;
    cpg->scrlx = user_place.scrlx;
    cpg->scrly = user_place.scrly;
    full_redraw();
    refresh_all_views();
}

void tutorial_restore_state() {
    if (!tut_state_saved) return;
    settings = saved_settings;
    if (saved_schedule) {
        char tmp[PATH_SIZE];
        tutorial_tmp_path(tmp, sizeof tmp);
        no_save_question = 1;
        int was = tutorial_playing;
        // Lowered only while the schedule opens, then set back; tutorial_stop clears it for good
        // after this function returns.
        tutorial_playing = 0;
        int ok = open_schedule(tmp);
        tutorial_playing = (unsigned char)was;
        no_save_question = 0;
        if (ok) {
            update_window_title(user_fn[0] ? user_fn : nullptr);
            // The copy is removed only after it has been opened. If opening fails it stays on disk
            // and the message tells the user where it is.
            remove(tmp);
            give_back_place();
        } else {
            char text[PATH_SIZE + 200];
            snprintf(text, sizeof text,
                     "Your schedule is kept in\r\r%s\r\rOpen it from there to go on with it.", tmp);
            msg_ok(text);
        }
    }
    // Must follow the open. The saved count dates from after the save question but before the copy
    // was written, so it tells what the user's own file still lacks.
    change_count = saved_change_count;
    lists_changed = saved_lists_changed;
    if (main_hwnd) update_window_title(doc_fn);
    saved_schedule = 0;
    tut_state_saved = 0;
}

// ===========================================================================
// The panel
// ===========================================================================

static void panel_timer(win_rec *dlg, int id, int ms) {
    // All three are killed before one is set, so at most one step of the auto-continue countdown
    // is pending.
    for (int t : {PT_WAIT, PT_TICK, PT_GO}) kill_timer(dlg, (unsigned)t);
    // Pace 0.5 leaves ms as it is, 0.75 turns 300 into 150, and pace 1 gives 0, which is raised to
    // 1 below.
    int scaled = (int)((1.0f - tut_pace) * 2.0f * (float)ms);
    set_timer(dlg, (unsigned)id, scaled < 1 ? 1 : scaled);
}

static void show_pace(win_rec *dlg) {
    // Adding 0.5 rounds to the nearest position; a product of 28.9999 would otherwise be cut to
    // 28.
    trackbar_set_pos(get_item(dlg, DINB_PACE), (int)(tut_pace * 100.0f + 0.5f));
}

static void open_link(win_rec *dlg) {
    const char *w = tut_link_word;
    // Words beginning with "web" go to the browser and never name a topic. After a digit the whole
    // rest is passed on, so "web12" asks for demo 12; "webd" takes its page from tut_link_word2.
    // The panel stays open in each case.
    if (!strncmp(w, "web", 3)) {
        char url[BROWSER_URL_MAX + 64];
        if (w[3] >= '1' && w[3] <= '9')
            snprintf(url, sizeof url, "https://%s/cgi-bin/qvd?Demo=%s", service_host_name, w + 3);
        else if (w[3] == 'd')
            snprintf(url, sizeof url, "https://%s/%s", service_host_name, tut_link_word2);
        else
            return;
        browser_launch(url);
        return;
    }
    if (!*w) {
        // "Skip this topic": the nested level ends.
        tutorial_unlink(1);
        end_dialog(dlg, 1);
        return;
    }
    char topic[64];
    snprintf(topic, sizeof topic, "%s", w);
    // The mark 1 records this as a panel link, for Back. The panel closes with 1 even if the
    // script could not be opened, and the calling level then goes on.
    if (tutorial_link(topic, 1)) panel_link_followed = 1;
    tut_link_text[0] = tut_link_word[0] = 0;
    end_dialog(dlg, 1);
}

static intptr_t panel_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG: {
        // From this moment tutorial_input_filter is active; tutorial_show_panel clears the pointer
        // when the dialog has returned.
        tutorial_panel = dlg;
        place_dialog(dlg, panel_pos);
        set_dlg_item_text(dlg, DINB_TEXT, tut_text);
        // The captions work as a stack: the newest titles the panel, and closing the panel takes
        // one off.
        if (tut_caption_count > 0) set_window_text(dlg, tut_captions[tut_caption_count - 1]);
        win_rec *link = get_item(dlg, DINB_LINK);
        if (link) {
            set_window_text(link, tut_link_text);
            show_window(link, tut_link_text[0] ? SHOW_NORMAL : SHOW_HIDE);
        }
        show_window(get_item(dlg, DINB_BACK), panel_link_followed ? SHOW_NORMAL : SHOW_HIDE);
        trackbar_set_range(get_item(dlg, DINB_PACE), 0, 100);
        show_pace(dlg);
        check_dlg_button(dlg, DINB_AUTO, tut_auto_continue);
        indicator_ticks = 0;
        set_dlg_item_text(dlg, DINB_INDICATOR, "");
        // Starts the countdown: one wait of 3000, eleven ticks of 300, then 2000 before
        // continuing. At pace 0.5 that makes 3000 + 3300 + 2000 = 8300 ms.
        if (tut_auto_continue) panel_timer(dlg, PT_WAIT, 3000);
        set_focus(get_item(dlg, DINB_CONTINUE));
        return 0;
    }
    case MSG_MOVE: {
        rect_rec r;
        if (is_visible(dlg) && get_window_rect(dlg, &r)) panel_pos[0] = r.left, panel_pos[1] = r.top;
        return 1;
    }
    case MSG_TIMER:
        // Each timer serves for one shot and the next step is armed afresh, so a changed pace
        // takes effect from the following step.
        kill_timer(dlg, (unsigned)wparam);
        if (wparam == PT_WAIT) {
            panel_timer(dlg, PT_TICK, 300);
        } else if (wparam == PT_TICK) {
            char dots[16] = "";
            indicator_ticks++;
            // At most 11 dots are written into the 16 bytes; the zeros left from the initialiser
            // end the string.
            for (int i = 0; i < indicator_ticks && i < 11; i++) dots[i] = '.';
            set_dlg_item_text(dlg, DINB_INDICATOR, dots);
            if (indicator_ticks < 11)
                panel_timer(dlg, PT_TICK, 300);
            else
                panel_timer(dlg, PT_GO, 2000);
        } else if (wparam == PT_GO && tut_auto_continue) {
            end_dialog(dlg, 1);
        }
        return 1;
    case MSG_HSCROLL:
        tut_pace = (float)trackbar_get_pos(get_item(dlg, DINB_PACE)) / 100.0f;
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        return draw_button_label(dlg, (int)di->ctl_id, di, 1);
    }
    case MSG_CLOSE:
        end_dialog(dlg, 0);
        return 1;
    case MSG_COMMAND:
        switch (wparam & 0xFFFF) {
        case DINB_CONTINUE:
        case ID_OK:
            end_dialog(dlg, 1);
            return 1;
        case DINB_STOP:
        case ID_CANCEL:
            end_dialog(dlg, 0);
            return 1;
        case DINB_PAUSE:
            // Stops the countdown without clearing the auto-continue box, so the panel waits for a
            // button and the next panel counts down again.
            for (int t : {PT_WAIT, PT_TICK, PT_GO}) kill_timer(dlg, (unsigned)t);
            return 1;
        case DINB_AUTO:
            tut_auto_continue = (unsigned char)is_dlg_button_checked(dlg, DINB_AUTO);
            // Ticking the box skips the first wait. The tick count is not reset, so the dots go on
            // from where they stood.
            if (tut_auto_continue)
                panel_timer(dlg, PT_TICK, 300);
            else
                for (int t : {PT_WAIT, PT_TICK, PT_GO}) kill_timer(dlg, (unsigned)t);
            return 1;
        case DINB_FASTER:
        case DINB_SLOWER:
            // One click moves the trackbar by two positions; the clamps keep the pace within the 0
            // to 1 that the delay formula expects.
            tut_pace += (wparam & 0xFFFF) == DINB_FASTER ? 0.02f : -0.02f;
            if (tut_pace < 0) tut_pace = 0;
            if (tut_pace > 1) tut_pace = 1;
            show_pace(dlg);
            return 1;
        case DINB_LINK:
            open_link(dlg);
            return 1;
        case DINB_BACK:
            if (tutorial_back_level() >= 0) panel_link_followed = 0;
            end_dialog(dlg, 1);
            return 1;
        }
        return 0;
    }
    return 0;
}

void tutorial_show_panel() {
    // An empty or suppressed text returns before the hook is touched, so playback runs on without
    // a stop.
    if (!tut_text[0]) return;
    if (tut_no_texts) return;
    // The user's own double-click time applies while the panel waits for real input.
    set_double_click_time(tutorial_user_dclick());
    tutorial_hook_off();
    drop_key_messages();
    // The hook is already off here, hence the argument 0.
    if (tut_error) {
        tutorial_stop(0);
        return;
    }
    win_rec *owner = get_active_window();
    // The panel must not own itself, and without an active window the main window takes its place.
    if (!owner || owner == tutorial_panel) owner = main_hwnd;
    intptr_t r = dialog_box("DINB", owner, panel_proc, 0);
    tutorial_panel = nullptr;
    if (tut_caption_count > 0) tut_caption_count--;
    // tutorial_playing is tested again because the tutorial can end while the modal dialog runs;
    // then there is nothing to resume or stop. Only result 1 resumes.
    if (r == 1 && tutorial_playing) {
        tutorial_hook_resume();
    } else if (tutorial_playing) {
        tutorial_stop(0);
    }
}

// ===========================================================================
// Refusals and the input filter
// ===========================================================================

int tutorial_input_filter(win_rec *w, unsigned msg) {
    if (!tutorial_panel) return 0;
    int mouse = (msg >= MSG_MOUSEFIRST && msg <= MSG_MOUSELAST) || (msg >= MSG_NCMOUSEMOVE && msg <= 0x00A9);
    if (w == main_hwnd && (mouse || msg == MSG_CHAR)) {
        // Mouse moves are swallowed silently; clicks and typed characters also post the command.
        if (msg != MSG_MOUSEMOVE && msg != MSG_NCMOUSEMOVE)
            post_message(main_hwnd, MSG_COMMAND, CMD_TUT_CLICK, 0);
        return 1;
    }
    if (w == main_hwnd && msg == MSG_COMMAND) {
        // Commands for the main window are not carried out; the focus goes back to the panel if
        // the main window has taken it.
        if (get_focus() == main_hwnd || get_active_window() == main_hwnd) set_focus(tutorial_panel);
        return 1;
    }
    // For other windows keys and commands are swallowed as well, but their mouse messages pass.
    if ((msg >= MSG_KEYFIRST && msg <= MSG_KEYLAST) || msg == MSG_COMMAND) return 1;
    return 0;
}

void warn_tutorial_running(const char *action) {
    char t[160];
    snprintf(t, sizeof t, "You cannot %s while a help tutorial is running.", action ? action : "");
    msg_ok(t);
    if (tutorial_panel) set_focus(tutorial_panel);
}

int draw_button_label(win_rec *, int id, const void *item, int mode) {
    const draw_item_rec *di = (const draw_item_rec *)item;
    if (!di || !di->canvas) return 0;
    char text[140] = "";
    if (di->control) get_window_text(di->control, text, sizeof text);
    int pressed = (di->state & STATE_SELECTED) != 0 ? 1 : 0;
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return 0;
    // Forced on so the label is drawn even while repainting is switched off, and restored at the
    // end. The early returns lie above, so none of them leaves it changed.
    uint8_t saved_on = repaint_on;
    repaint_on = 1;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    set_clip_r(&r);
    fill_rect_r(&r, 31);
    int n = (int)strlen(text), w = text_width(text, n), h = line_height() > 0 ? line_height() : 12;
    // In mode 1 a 40 pixel text in a button from 0 to 100 starts at 30. Mode -4 starts 4 pixels
    // right of the left edge.
    int x = mode == 1 ? (di->rect.left + di->rect.right - w) / 2 : mode <= 0 ? di->rect.left - mode : 1;
    if (id == DINB_BACK) {
        // Back gets an arrowhead of two strokes, and the text moves 6 pixels right to clear it.
        // Adding pressed shifts everything one pixel down and right while the button is held.
        int cy = (di->rect.top + di->rect.bottom) / 2 + pressed;
        draw_line(x + pressed, cy, x + 5 + pressed, cy - 4, 1);
        draw_line(x + pressed, cy, x + 5 + pressed, cy + 4, 1);
        x += 6;
    }
    // For a button from 0 to 20 and a line height of 12 the baseline is 10 + 6 - 2 = 14, or 15
    // when pressed; the underline lies 2 below it.
    int base = (di->rect.top + di->rect.bottom) / 2 + h / 2 - 2 + pressed;
    set_text_colors(1, -2);
    draw_text(text, x + pressed, base, n);
    draw_line(x + pressed, base + 2, x + pressed + w, base + 2, 1);
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
    repaint_on = saved_on;
    return 1;
}

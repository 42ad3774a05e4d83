// The hosted-session guard: the program as a hosted edition inside the
// application-virtualisation host, and the idle close of the desktop
// edition.
//
// Nobody closes a hosted session by hand: it ends when the remote user
// disconnects, goes idle or closes the browser tab. Once a second (timer 60)
// the guard follows the host's logs (the virtual-app log, and on the Wine
// host the VNC server's log), checks idleness, and on the Wine host backs
// the schedule up and uploads it while the user works; when the session
// ends it starts the orderly shutdown. Outside the hosted edition timer 63
// closes an idle program when the idle close is on. Time comes from
// `guard_now` so that tests drive it; the host's files are the ones the
// environment names and are only read.
#pragma once

#include <cstdint>

#include "model/virtual_host.h"

enum { TIMER_HOSTED = 60, TIMER_IDLE_CLOSE = 63 };
enum { IDLE_TEST = 0, IDLE_ACTIVITY = 1, IDLE_SUSPEND = 2, IDLE_RESUME = 4 };

extern signed char countdown_secs; // the shutdown countdown in seconds; -10 at rest
extern int64_t (*guard_now)();     // seconds; the system clock unless a test sets its own
// The shell's shutdown (shutdown_app); null leaves the program running.
extern int (*guard_shutdown)(int ask);

extern int64_t last_input_time, idle_start;
extern unsigned char idle_suspended, stamp_suspended, session_closing, idle_closing;
extern int sidt;                           // the host's idle seconds from its log
extern int64_t cam_start, cam_last_backup; // first hosted tick; seconds after it of the last backup
extern int cmto, cam_abi, cam_abi_idle,
    cam_abmust; // idle limit, backup interval, its idle form, the latest backup
extern int host_ticks;
extern char cambf_path[1024];       // the Wine host's backup copy of the schedule
extern char capacity_tag_text[120]; // sent as "&cCamu=" by the web operations
extern char capacity_file[260];     // the hosting platform's capacity file
extern unsigned char capacity_net;  // the network-install flag the tag carries
extern char debug_switch_login[24]; // the login that switches the debug log on in a hosted session
// The backup upload of cam_abak (the publish upload of the backup copy);
// tests count it.
extern int (*cam_upload)();

// Keyboard messages 0x100-0x108, mouse messages 0x200-0x20A and messages 32 and 13.
int is_user_input(unsigned msg);
// Every message of the main window: input messages stamp the input time.
void stamp_user_input(unsigned msg);
// 1 when the session is to close for idleness; flags IDLE_*.
int idle_check(int flags);
// At start-up: timer 60 on a virtual-app host, else timer 63 with the idle close on.
void start_host_timers();
// Kind 1: the idle limit; kind 2: the shutdown countdown in seconds; other
// kinds come back unchanged.
int session_timing(int kind);
// Timer 63: the idle close outside the hosted edition.
void mon_idle();
// Timer 60: one tick of the hosted guard.
void moncam();
// The Wine host's backup while the user works; 1 when a copy was made.
int cam_abak(int64_t now, int idle);
// Reads the VNC log's new lines; a "killing pgid" line ends the session.
int read_vnc_log();
// Fills capacity_tag_text from the capacity file (left as it was without one).
void capacity_tag();
// A hosted session's state back to the start (tests, a new run).
void hosted_reset();

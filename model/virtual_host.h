// Whether the program runs under the application-virtualisation host.
//
// The host runs the program either on Windows or under Wine on its Linux
// machines. The Wine host is told by WINEHOMEDIR, which names the hosted
// user's home under the host's users folder behind a four-character device
// prefix; this build reads the host's files under that home with "/" for
// the host's "\".
#pragma once

extern unsigned char wine_host; // the Wine-based host (found once per run)

// The hosted edition's state (the hosted-session guard, web/hosted.h, keeps
// it): 0 outside a hosted session, else one of these.
enum {
    HOSTED_RUNNING = 1,     // a hosted session runs
    HOSTED_SESSION_END = 7, // the session ended (VNC end or a host close)
    HOSTED_IDLE_END = 8,    // the session went idle
};
extern unsigned char hosted_app;

// True when CAMEYO_VIRTUALAPP is set or the home lies in the host's users folder.
int is_virtual_app_host();
// Once per run: WINEHOMEDIR holds "\opt\cameyo\users\" (any case, not at its
// start; "/" counts as "\"). Sets wine_host.
int home_in_virtual_app_users();
// On the Wine host, WINEHOMEDIR without its first four characters (with
// "/" for "\"); else null.
const char *hosted_home_dir();
// The same, as the older callers name it.
const char *virtual_host_home();
// Forgets what was found (a test's new environment).
void virtual_host_reset();

// Running part of a test program on a real X display: a virtual X server
// (Xvfb) is started on a display nobody uses, the test program runs again
// on it with the window layer on the X platform and only the named tests,
// and the server is stopped. Tests that photograph what a person would see
// use it; they skip where Xvfb is not installed.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/process.h"
#include "platform/system.h"

inline bool xvfb_have_program(const char *name) {
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string d = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::string full = (d.empty() ? "." : d) + "/" + name;
        if (access(full.c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

// The process id in an X display's lock file, 0 when there is none.
inline long xvfb_lock_owner(int disp) {
    std::string lock = "/tmp/.X" + std::to_string(disp) + "-lock";
    FILE *f = fopen(lock.c_str(), "r");
    if (!f) return 0;
    long pid = 0;
    if (fscanf(f, "%ld", &pid) != 1) pid = 0;
    fclose(f);
    return pid;
}

// Whether a window manager has come up on the display: it names its check
// window on the root window (_NET_SUPPORTING_WM_CHECK), as xprop reads it.
inline bool xvfb_wm_ready(const std::string &dname) {
    char out[] = "/tmp/tarvex_wmcheck_XXXXXX";
    int fd = mkstemp(out);
    if (fd < 0) return false;
    close(fd);
    const char *args[] = {"-display", dname.c_str(), "-root", "_NET_SUPPORTING_WM_CHECK", nullptr};
    proc_spec spec{"xprop", args, nullptr, out, nullptr, nullptr};
    bool ready = false;
    if (proc_rec *p = proc_start(&spec)) {
        if (proc_wait(p, 10000) != 1) proc_kill(p);
        proc_release(p);
        char line[200] = "";
        if (FILE *f = fopen(out, "r")) {
            if (!fgets(line, sizeof line, f)) line[0] = 0;
            fclose(f);
        }
        ready = strstr(line, "window id") != nullptr;
    }
    remove(out);
    return ready;
}

// Ends the X server the way it cleans up after itself (its lock and
// socket go), and by force when it does not end.
inline void xvfb_stop_server(proc_rec *server) {
    if (proc_id(server) > 0) kill((pid_t)proc_id(server), SIGTERM);
    if (proc_wait(server, 5000) != 1) proc_kill(server);
    proc_wait(server, 2000);
    proc_release(server);
}

// A fresh folder of its own in the temporary folder for a screenshot test's
// pictures and logs, ending in "/"; "" when none could be made. Nothing
// goes into the source tree or the folder the tests run in.
inline std::string xvfb_out_dir(const char *name) {
    const char *tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/tarvex_" + name + "_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) return "";
    return std::string(buf.data()) + "/";
}

// Runs this test program on a fresh 800x600 X display with only the tests
// of filter, the environment variable env_name set to env_value (the inner
// run tells itself apart by it). The inner run's output goes to
// log_base.out and log_base.log. Returns 1 when it ran and passed, 0 when it
// ran and failed or did not end, -1 when the X server could not be started
// (err says why).
// Starts an 800x600 X server on a display number nobody uses (no lock
// file, or one left by a server that is gone); *dname gets ":n". Another
// test may take the same number at the same moment; then its server wins
// and ours goes on to the next number. Null (err says why) when none starts.
inline proc_rec *xvfb_start_server(std::string *dname_out, std::string *err,
                                   const char *screen = "800x600x24") {
    proc_rec *server = nullptr;
    std::string dname;
    for (int n = 317; n < 400 && !server; n++) {
        long owner = xvfb_lock_owner(n);
        if (owner > 0 && kill((pid_t)owner, 0) == 0) continue;
        dname = ":" + std::to_string(n);
        const char *xargs[] = {dname.c_str(), "-screen", "0", screen, "-nolisten", "tcp", nullptr};
        proc_spec xs{"Xvfb", xargs, nullptr, nullptr, nullptr, nullptr};
        proc_rec *s = proc_start(&xs);
        if (!s) {
            *err = "Xvfb did not start";
            return nullptr;
        }
        // Ready once the lock names our server and its socket is there.
        std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        uint32_t t0 = plat_tick_count();
        struct stat st;
        auto ready = [&] { return xvfb_lock_owner(n) == proc_id(s) && stat(sock.c_str(), &st) == 0; };
        while (!ready() && proc_wait(s, 50) == 0 && plat_tick_count() - t0 < 30000) {
        }
        if (ready())
            server = s;
        else {
            xvfb_stop_server(s);
        }
    }
    if (!server) {
        *err = "Xvfb did not start on any free display";
        return nullptr;
    }
    *dname_out = dname;
    return server;
}

// The same on a 1280x1024 display with the openbox window manager running,
// for the tests of what the desktop does with the program's windows
// (owners, stacking, activation). -1 also when openbox is not installed.
inline int xvfb_run_inner_wm(const char *filter, const char *env_name, const char *env_value,
                             const char *log_base, std::string *err);

inline int xvfb_run_inner(const char *filter, const char *env_name, const char *env_value,
                          const char *log_base, std::string *err, bool with_wm = false) {
    std::string dname;
    proc_rec *server = xvfb_start_server(&dname, err, with_wm ? "1280x1024x24" : "800x600x24");
    if (!server) return -1;
    proc_rec *wm = nullptr;
    if (with_wm) {
        plat_setenv("DISPLAY", dname.c_str());
        const char *wargs[] = {"--sm-disable", nullptr};
        proc_spec ws{"openbox", wargs, nullptr, nullptr, nullptr, nullptr};
        wm = proc_start(&ws);
        plat_setenv("DISPLAY", nullptr);
        if (!wm) {
            xvfb_stop_server(server);
            *err = "openbox did not start";
            return -1;
        }
        // Its root properties are there before the program maps a window.
        // One that ends before (the display not yet taking clients) is
        // started again.
        uint32_t t0 = plat_tick_count();
        bool ready = false;
        while (!(ready = xvfb_wm_ready(dname)) && plat_tick_count() - t0 < 30000) {
            if (proc_wait(wm, 20) == 0) continue;
            proc_release(wm);
            plat_setenv("DISPLAY", dname.c_str());
            wm = proc_start(&ws);
            plat_setenv("DISPLAY", nullptr);
            if (!wm) break;
        }
        if (!ready) {
            if (wm) {
                proc_kill(wm);
                proc_release(wm);
            }
            xvfb_stop_server(server);
            *err = "openbox did not come up on the display";
            return -1;
        }
    }
    char exe[1024];
    if (plat_program_path(exe, sizeof exe) <= 0) {
        xvfb_stop_server(server);
        *err = "no program path";
        return -1;
    }
    // The inner run inherits the environment: point it at the X server.
    std::string save_platform = getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "";
    plat_setenv("DISPLAY", dname.c_str());
    plat_setenv("QT_QPA_PLATFORM", "xcb");
    plat_setenv(env_name, env_value);
    // The X platform's own libraries (D-Bus) keep memory to the end; that
    // is not the window layer's to answer for in this run.
    std::string save_asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    plat_setenv("ASAN_OPTIONS",
                (save_asan.empty() ? std::string("detect_leaks=0") : save_asan + ":detect_leaks=0").c_str());
    std::string gfilter = std::string("--gtest_filter=") + filter;
    const char *cargs[] = {gfilter.c_str(), nullptr};
    std::string out = std::string(log_base) + ".out", log = std::string(log_base) + ".log";
    proc_spec cs{exe, cargs, nullptr, out.c_str(), log.c_str(), nullptr};
    proc_rec *child = proc_start(&cs);
    plat_setenv("ASAN_OPTIONS", save_asan.empty() ? nullptr : save_asan.c_str());
    plat_setenv(env_name, nullptr);
    plat_setenv("QT_QPA_PLATFORM", save_platform.empty() ? nullptr : save_platform.c_str());
    plat_setenv("DISPLAY", nullptr);
    if (!child) {
        if (wm) {
            proc_kill(wm);
            proc_release(wm);
        }
        xvfb_stop_server(server);
        *err = "the inner run did not start";
        return -1;
    }
    // Generous: on a loaded machine the inner run's waits take their time.
    int ended = proc_wait(child, 540000);
    int code = proc_exit_code(child);
    if (!ended) proc_kill(child);
    proc_release(child);
    if (wm) {
        proc_kill(wm);
        proc_release(wm);
    }
    xvfb_stop_server(server);
    if (ended != 1 || code != 0) {
        *err = "the run on the X display failed; see " + out + " and " + log;
        return 0;
    }
    return 1;
}

inline int xvfb_run_inner_wm(const char *filter, const char *env_name, const char *env_value,
                             const char *log_base, std::string *err) {
    if (!xvfb_have_program("openbox")) {
        *err = "openbox is not installed (Debian package openbox): no window manager";
        return -1;
    }
    if (!xvfb_have_program("xprop")) {
        *err = "xprop is not installed (Debian package x11-utils): the window manager is not seen to come up";
        return -1;
    }
    return xvfb_run_inner(filter, env_name, env_value, log_base, err, true);
}

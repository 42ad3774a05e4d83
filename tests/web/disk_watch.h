// Watches folders while a transfer runs: at every tick of a window timer
// (the transfer handles the program's events while it waits) each file
// below the folders is read and searched for a text, such as a password.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "support/files.h"

// The path of the first file below folder holding text, "" none.
inline std::string file_holding(const std::string &folder, const std::string &text) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (read_file(it->path().string()).find(text) != std::string::npos) return it->path().string();
    }
    return "";
}

class disk_watch {
  public:
    // Starts watching the folders for text; the watch ends with the object.
    disk_watch(std::vector<std::string> folders, std::string text) {
        state() = {std::move(folders), std::move(text), "", 0};
        register_class("disk_watch", proc, 0, nullptr);
        w = create_window(0, "disk_watch", "watch", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
        set_timer(w, 1, 10);
    }
    ~disk_watch() { destroy_window(w); }
    disk_watch(const disk_watch &) = delete;
    disk_watch &operator=(const disk_watch &) = delete;
    // The first file seen holding the text, "" none; the looks taken.
    std::string found() const { return state().found; }
    int looks() const { return state().looks; }

  private:
    struct watch_state {
        std::vector<std::string> folders;
        std::string text, found;
        int looks;
    };
    static watch_state &state() {
        static watch_state s;
        return s;
    }
    static intptr_t proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
        if (msg == MSG_TIMER) {
            watch_state &s = state();
            s.looks++;
            for (const std::string &folder : s.folders)
                if (s.found.empty()) s.found = file_holding(folder, s.text);
            set_timer(w, 1, 10);
            return 0;
        }
        return default_window_proc(w, msg, wparam, lparam);
    }
    win_rec *w = nullptr;
};

// Files in tests: the whole content of a file, as many tests read one back.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "platform/system.h"
#include "platform/wait.h"

// The bytes of the file at path, exactly as stored; empty when it cannot be
// opened.
inline std::string read_file(const std::string &path) {
    std::string text;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return text;
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}

// Waits, letting events run, until a file exists or ms pass; whether it
// exists (two processes of a test tell each other how far they got so).
inline bool wait_for_file(const std::string &path, int ms) {
    uint32_t t0 = plat_tick_count();
    while (access(path.c_str(), F_OK) != 0) {
        if (plat_tick_count() - t0 > (uint32_t)ms) return false;
        plat_wait_step(20);
    }
    return true;
}

// The places in a screenshot that one side of a test writes beside the
// picture (shot + ".pos") for the side that checks it: whole numbers, read
// back in the order written. Reading is true when all of them were there.
inline bool write_shot_pos(const std::string &shot, std::initializer_list<int> numbers) {
    FILE *f = fopen((shot + ".pos").c_str(), "w");
    if (!f) return false;
    for (int n : numbers) fprintf(f, "%d ", n);
    fputc('\n', f);
    return fclose(f) == 0;
}
inline bool read_shot_pos(const std::string &shot, std::initializer_list<int *> numbers) {
    FILE *f = fopen((shot + ".pos").c_str(), "r");
    if (!f) return false;
    bool all = true;
    for (int *n : numbers) all = all && fscanf(f, "%d", n) == 1;
    fclose(f);
    return all;
}

// A picture's facts beside it (base + ".txt"): a rectangle on the screen
// on the first line, a text (a caption, a count) on the second.
struct shot_facts {
    int l = 0, t = 0, r = 0, b = 0;
    std::string caption;
};
inline shot_facts read_facts(const std::string &base) {
    shot_facts f;
    std::string text = read_file(base + ".txt");
    size_t nl = text.find('\n');
    sscanf(text.c_str(), "%d %d %d %d", &f.l, &f.t, &f.r, &f.b);
    if (nl != std::string::npos) f.caption = text.substr(nl + 1, text.find('\n', nl + 1) - nl - 1);
    return f;
}

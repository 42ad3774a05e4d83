// Files in tests: the whole content of a file, as many tests read one back.
#pragma once

#include <cstdio>
#include <string>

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

// What the shell's tests share: a scratch folder per test, file helpers and
// environment variables put back as they were.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "support/files.h"

inline void write_all(const std::string &path, const std::string &text) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

inline bool exists(const std::string &path) {
    return access(path.c_str(), F_OK) == 0;
}

// A fresh folder under /tmp, removed afterwards, and environment variables
// that the test changes through set_env, restored afterwards.
class ScratchTest : public ::testing::Test {
  protected:
    std::string dir; // ends in "/"
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_env;

    void SetUp() override {
        char tmpl[] = "/tmp/tarvex_shell_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        // The per-user key of protected secrets lives under the data home.
        set_env("XDG_DATA_HOME", (dir + "home").c_str());
        // Settings and temporary files of a run stay in the test's folder too.
        set_env("XDG_CONFIG_HOME", (dir + "config").c_str());
        set_env("XDG_CACHE_HOME", (dir + "cache").c_str());
    }

    void TearDown() override {
        for (auto it = saved_env.rbegin(); it != saved_env.rend(); ++it)
            plat_setenv(it->first.c_str(), it->second.first ? it->second.second.c_str() : nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void set_env(const char *name, const char *value) {
        const char *old = plat_getenv(name);
        saved_env.push_back({name, {old != nullptr, old ? old : ""}});
        plat_setenv(name, value);
    }
};

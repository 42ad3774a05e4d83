// Helpers of the device-context tests: running an outside converter with an
// argument vector and reading back the file it wrote.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

extern char **environ;

// Runs a program found on the PATH with its arguments, its output thrown
// away; returns its exit status, or -1 when it could not start.
inline int run_tool(std::vector<std::string> args) {
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh path in the temporary folder for a test's file.
inline std::string temp_path(const char *name) {
    const char *dir = getenv("TMPDIR");
    std::string p =
        std::string(dir && *dir ? dir : "/tmp") + "/tarvex_test_" + std::to_string(getpid()) + "_" + name;
    unlink(p.c_str());
    return p;
}

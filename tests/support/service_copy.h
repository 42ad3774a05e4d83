// Schedules where the web roads find them: as the Kavri service keeps them,
// for a fake service to send (saved the way the program saves, scrambled
// with the service's mark, read back), and as copies in a support folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "schedfile/save.h"
#include "schedfile/scrambler.h"
#include "shell/messages.h"
#include "support/files.h"

// The bytes of the schedule in memory saved into dir and scrambled; the
// document keeps no file name afterwards.
inline std::string service_copy_bytes(const std::string &dir) {
    std::string path = dir + "service.sch";
    cancelled = 0;
    EXPECT_EQ(save_schedule(0, path.c_str()), 1);
    EXPECT_EQ(scramble_file(path.c_str(), SCRAMBLE_WRITE), 1);
    std::string bytes = read_file(path);
    remove(path.c_str());
    str_free(&doc_fn);
    return bytes;
}

// The support folder of a year below the data folder dir, made when
// missing, with the schedule in memory saved there as name; the folder
// ("" when it could not be made). The document keeps no file name.
inline std::string put_support_copy(const std::string &dir, int year, const char *name) {
    std::string folder = dir + "hp/ryx/" + std::to_string(year) + "/schs/";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return "";
    cancelled = 0;
    EXPECT_EQ(save_schedule(0, (folder + name).c_str()), 1);
    str_free(&doc_fn);
    return folder;
}

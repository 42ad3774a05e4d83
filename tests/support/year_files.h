// The surroundings of a test that writes schedule files of several years:
// a fresh temporary folder for the files and their backups, no document
// file and an empty year table on entry, and everything put away again on
// leaving (the other year, the year table, the undo steps, the folder).
#pragma once

#include <filesystem>
#include <string>

#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/other_year.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "tests/fixture.h"

namespace fx {

// Begins: returns the folder (with its trailing separator).
inline std::string begin_year_files(const char *prefix) {
    std::string dir = use_temp_folder(prefix);
    use_backup_folder(dir);
    str_free(&doc_fn);
    clear_year_files(1);
    msgbox_clear();
    cancelled = 0;
    change_count = 0;
    return dir;
}

inline void end_year_files(const std::string &dir) {
    unload_other_year(0);
    clear_year_files(1);
    str_free(&doc_fn);
    undo_clear();
    redo_clear();
    forget_backup_folder();
    std::filesystem::remove_all(dir);
}

} // namespace fx

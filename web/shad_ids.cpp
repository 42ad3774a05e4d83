// The outside system's Andor list. See shad_ids.h; the id fetch itself is
// in outside_ids.cpp.
//
// The service is asked for the list and its reply is read through and
// dropped: the program keeps nothing of it, only whether it came.
#include "web/shad_ids.h"

#include <cstdio>
#include <string>

#include "model/term.h"
#include "platform/system.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "web/outside_ids.h"
#include "web/transport.h"

int fetch_andor_list() {
    std::string file =
        std::string(data_dir ? data_dir : "") + "andor_" + std::to_string(plat_process_id()) + ".dat";
    char login[400];
    query_escape(settings.web_login, login, sizeof login);
    std::string query = std::string("Lo=") + login + "&Msgo=48";
    int got = fetch_outside_file(query.c_str(), file);
    long bytes = 0;
    if (FILE *f = got ? fopen(file.c_str(), "rb") : nullptr) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes += (long)n;
        fclose(f);
    }
    remove(file.c_str());
    term_printf("fetch_andor_list: %ld bytes\n", bytes);
    return got;
}

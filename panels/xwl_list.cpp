// The link lists for the staffing-link box. See xwl_list.h.
#include "panels/xwl_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/tmp_file.h"
#include "panels/xwl_box.h"
#include "panels/xwl_links.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "shell/settings.h"

// Turns link lists received as text into combo entries, and keeps the last list of each kind so
// that it can be parsed again. xwl_parse_link_list stores the text, splits it into lines and
// fields, and packs id and years into each entry's item data; a schedule list also rebuilds
// link_id_list. Separately, fill_combo_from_list_file fills a combo with names from the temporary
// file.
heap_str xwl_list_cache;
heap_str xwl_target_cache;
char xwl_cache_login[24];
char xwl_cache_sid[20];
heap_str link_id_list;
heap_str xsched_links;
win_rec *xwl_fill_combo;
int (*xwl_web_op)(int op, int group);
const char *xwl_reply_sid;

enum { LINE_MIN = 4, LINE_MAX = 209, FIELD_TEXT = 60, CLIENT_MODE_IDS = 'c' };

// With today_year 2024 the base is 2020, so id 5 with years 2024 and 2026 gives 5 | 4 << 16 | 6 <<
// 20 = 0x640005. A year that is left out and the base year itself both leave zero bits.
int32_t xwl_link_item_data(int id, int y1, int y2, int today_year) {
    int32_t data = id & 0xffff;
    int base = today_year - 4;
    auto bits = [&](int y, int shift) {
        if (y <= 2000 || y >= 3000) return;
        int d = y - base;
        if (d < 0 || d > 15) return; // four bits hold no more
        data |= (int32_t)d << shift;
    };
    bits(y1, 16);
    bits(y2, 20);
    return data;
}

// Splits a line at its TABs into at most four fields.
static int split_fields(std::string &line, const char *fields[4]) {
    // The fields point into the line's own buffer, so the line must outlive them unchanged.
    // Splitting stops at the fourth field, which keeps any further TABs.
    int n = 0;
    fields[n++] = line.data();
    for (size_t i = 0; i < line.size() && n < 4; i++)
        if (line[i] == '\t') {
            line[i] = 0;
            fields[n++] = line.data() + i + 1;
        }
    return n;
}

int xwl_parse_link_list(const char *text, int n, int targets) {
    if (!text || n < 0) return 0;
    // The parse works on its own copy, since text may be the very cache that is stored below.
    // Passing a cache back in refills the combo and leaves the login and account id noted at the
    // fetch.
    std::string list(text, (size_t)n);
    if (!targets) {
        // The list is kept for the login it was fetched with, and the
        // account id when the reply carried one.
        if (text != xwl_list_cache) {
            str_set(list.c_str(), &xwl_list_cache);
            snprintf(xwl_cache_login, sizeof xwl_cache_login, "%s", settings.web_login);
            snprintf(xwl_cache_sid, sizeof xwl_cache_sid, "%s", xwl_reply_sid ? xwl_reply_sid : "");
        }
        // Dropped up front, because the ids are set again below only if some schedule has a fourth
        // field.
        str_free(&link_id_list);
    } else if (text != xwl_target_cache) {
        str_set(list.c_str(), &xwl_target_cache);
    }
    // xwl_fill_combo redirects schedule lists only. With no combo at all the lines are still
    // parsed and counted, and the caches and ids kept.
    win_rec *combo =
        !targets && xwl_fill_combo ? xwl_fill_combo : xwl_combo(targets ? XWL_TARGET : XWL_SCHEDULE);
    if (combo) list_reset(combo);
    int today_year = day_year(today_day_number());
    std::string ids;
    int count = 0;
    size_t at = 0;
    // CR LF yields an empty line between the two characters, which the minimum length drops. At
    // the last line end is the list's size, so at passes it and the loop stops.
    while (at <= list.size()) {
        size_t end = list.find_first_of("\r\n", at);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(at, end - at);
        at = end + 1;
        // Tested before the length limits, so this line may be longer than LINE_MAX; it is not
        // counted as an entry.
        if (line.compare(0, 5, "FNAM=") == 0) {
            str_set(line.c_str() + 5, &xsched_links);
            continue;
        }
        if (line.size() < LINE_MIN || line.size() > LINE_MAX) continue;
        const char *f[4] = {"", "", "", ""};
        int nf = split_fields(line, f);
        if (nf < 2) continue;
        int id = atoi(f[0]);
        int y1 = 0, y2 = 0;
        if (nf >= 3) sscanf(f[2], "%d %d", &y1, &y2);
        char name[FIELD_TEXT + 1], extra[FIELD_TEXT + 1];
        snprintf(name, sizeof name, "%s", f[1]);
        snprintf(extra, sizeof extra, "%s", nf >= 4 ? f[3] : "");
        char shown[2 * FIELD_TEXT + 20];
        // In this mode the name is followed by the fourth field if that starts with '+', otherwise
        // by the id: "North" with id 12 shows as "North  12".
        if (settings.web_client_mode == CLIENT_MODE_IDS) {
            if (extra[0] == '+')
                snprintf(shown, sizeof shown, "%s  %s", name, extra);
            else
                snprintf(shown, sizeof shown, "%s  %d", name, id);
        } else {
            snprintf(shown, sizeof shown, "%s", name);
        }
        if (!targets && nf >= 4) {
            char entry[FIELD_TEXT + 16];
            snprintf(entry, sizeof entry, "\t%d|%s", id, extra);
            ids += entry;
        }
        if (combo) list_set_data(combo, list_add(combo, shown), xwl_link_item_data(id, y1, y2, today_year));
        count++;
    }
    // The fixed choices follow the real entries and carry item data 0. They are left out of the
    // returned count, and an empty list gets none.
    if (!targets) {
        if (!ids.empty()) str_set(ids.c_str(), &link_id_list);
        if (count && combo) {
            list_set_data(combo, list_add(combo, XWL_SELECT), 0);
            if (!xwl_fill_combo) list_set_data(combo, list_add(combo, XWL_BY_INDIVIDUAL), 0);
        }
    }
    return count;
}

// ============================================================================
// A list file of quoted names
// ============================================================================

enum { LIST_FILE_LINE = 220 };

// The first quoted text of a line: after any leading double quotes and
// commas, up to the next double quote or the end, trimmed.
static std::string quoted_field(const char *line) {
    while (*line == '"' || *line == ',') line++;
    const char *end = strchr(line, '"');
    std::string f(line, end ? (size_t)(end - line) : strlen(line));
    size_t a = f.find_first_not_of(" \t\r\n");
    size_t b = f.find_last_not_of(" \t\r\n");
    // A field of nothing but blanks comes back empty, and the caller skips it.
    return a == std::string::npos ? std::string() : f.substr(a, b - a + 1);
}

int fill_combo_from_list_file(win_rec *combo) {
    if (!combo) return 0;
    list_reset(combo);
    int n = 0;
    FILE *f = tmp_fn ? fopen(tmp_fn, "rb") : nullptr;
    if (f) {
        char line[LIST_FILE_LINE + 2];
        int first = 1;
        while (fgets(line, sizeof line, f)) {
            size_t len = strlen(line);
            int whole = len && line[len - 1] == '\n';
            // fgets takes at most 221 characters here, so 220 and a newline still count as whole.
            // For a longer line the rest is read away, or its tail would be taken for the next
            // name.
            if (!whole) { // a longer line is read to its 220th character
                if (len > LIST_FILE_LINE) line[LIST_FILE_LINE] = 0;
                int c;
                while ((c = fgetc(f)) != EOF && c != '\n') {
                }
            }
            if (first) {
                first = 0;
                continue;
            }
            std::string name = quoted_field(line);
            if (name.empty()) continue;
            list_add(combo, name.c_str());
            n++;
        }
        fclose(f);
    }
    // Added and chosen even when the file is absent, so the combo is not left empty; the result
    // does not count it.
    list_set_sel(combo, list_add(combo, XWL_SELECT));
    return n;
}

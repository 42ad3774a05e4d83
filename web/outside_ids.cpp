// Outside-system ids. See outside_ids.h.
//
// The id files come from the peer: a line is read up to its size and split
// into at most five fields; a field longer than its place is cut.
#include "web/outside_ids.h"

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "model/abbr.h"
#include "model/contact_id.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "platform/rect.h"
#include "platform/system.h"
#include "schedfile/clipboard.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "platform/window.h"
#include "tally/points_box.h"
#include "web/otsids_box.h"
#include "views/glyphs.h"
#include "web/hosts.h"
#include "web/transport.h"

// Fetches staff or shift ids for a chosen group, matches staff ids to persons and numbers the rows
// that carry an id with coloured markers. fetch_shad_ids drives the fetch: it gets or reuses the
// account's group list, has a group chosen, downloads that group's ids into a temporary file, then
// opens the OTSIDS box and offers match_extid_names. The markers are separate state in
// extid_marks, created by mark_extid_rows and checked against the row's abbr2 at each lookup.
// otsids_mode ties the two halves together, since it decides whether persons or lines are marked.
int otsids_mode;
char shad_cached_account[100];

// count is not needed because the names end with a null pointer, which fetch_shad_ids appends. A
// popup_choice of 255 means that nothing was chosen.
static int popup_group(const char *const *names, int count) {
    (void)count;
    popup_menu(names, nullptr);
    return popup_choice == 255 ? -1 : popup_choice;
}
int (*shad_group_chooser)(const char *const *names, int count) = popup_group;

// ---- Markers -------------------------------------------------------------------------

void extid_glyph(int n, int *glyph, int *color) {
    static const int colors[5] = {1, 12, 49, 15, 46};
    // Marker 20 gives glyph 20 in colour 1, 21 gives glyph 1 in colour 12, and 45 gives block 44 /
    // 20 = 2, so glyph 5 in colour 49. From 101 on the block is past the table and the last
    // colour, 46, is kept.
    int block = n < 1 ? 0 : (n - 1) / 20;
    *glyph = n <= 20 ? n : (n - 1) % 20 + 1;
    *color = colors[block < 5 ? block : 4];
}

void draw_extid_glyph(int x, int y, int n) {
    int glyph, color;
    extid_glyph(n, &glyph, &color);
    draw_marker_glyph(x, y, glyph, color, 0);
}

// The marker numbers of the rows that carry an outside id, by the row's
// kind and unique id. A marker holds only while the row still carries the
// id it was given for (a row that took another id, or a record of another
// document with the same unique id, shows none).
struct extid_mark_rec {
    int marker;
    char id[ABBR_SIZE];
};
static std::map<std::pair<int, int>, extid_mark_rec> extid_marks;

static int shift_ids() {
    return otsids_mode == SHAD_SHIFTS;
}

// An entry whose id differs from the row's abbr2 is ignored here but stays in the map until
// mark_extid_rows overwrites it or clear_extid_marker erases it.
static extid_mark_rec *mark_of(int kind, const obj_rec *r) {
    if (!r || !r->unid || !r->abbr2[0]) return nullptr;
    auto it = extid_marks.find({kind, r->unid});
    if (it == extid_marks.end() || strcmp(it->second.id, r->abbr2)) return nullptr;
    return &it->second;
}

int extid_marker(const obj_rec *r) {
    const extid_mark_rec *m = mark_of(OBJ_STAFF, r);
    if (!m) m = mark_of(OBJ_LINE, r);
    return m ? m->marker : 0;
}

// Both kinds are erased because the record passed in does not say whether it is a person or a
// line.
void clear_extid_marker(const obj_rec *r) {
    if (!r) return;
    extid_marks.erase({OBJ_STAFF, r->unid});
    extid_marks.erase({OBJ_LINE, r->unid});
}

// Works in two passes: the first finds the largest marker in use and the one already held by this
// id, the second gives markers to the rows that lack one. With markers 1 and 2 in use, two rows of
// a new id both get 3, the second through shared. Without a rectangle the markers are still
// assigned, but the result is 0.
int mark_extid_rows(const char *id, int x, const rect_rec *rect) {
    if (!id || !id[0]) return 0;
    int kind = shift_ids() ? OBJ_LINE : OBJ_STAFF;
    obj_rec *list = kind == OBJ_LINE ? line_list : staff_list;
    int largest = 0, shared = 0;
    for (obj_rec *r = list; r; r = r->next)
        if (const extid_mark_rec *m = mark_of(kind, r)) {
            largest = std::max(largest, m->marker);
            if (!strncmp(r->abbr2, id, ABBR_SIZE - 1)) shared = m->marker;
        }
    int drawn = 0, y = rect ? (rect->top + rect->bottom) / 2 : 0;
    for (obj_rec *r = list; r; r = r->next) {
        if (!r->unid || !r->abbr2[0] || strncmp(r->abbr2, id, ABBR_SIZE - 1)) continue;
        extid_mark_rec *m = mark_of(kind, r);
        if (!m) {
            // Creates the entry, or takes over one left from an id the row no longer carries; the
            // id is stored with it so that mark_of can tell when it goes stale.
            m = &extid_marks[{kind, r->unid}];
            snprintf(m->id, sizeof m->id, "%s", r->abbr2);
            m->marker = shared ? shared : ++largest;
            shared = m->marker;
        }
        if (rect) {
            draw_extid_glyph(x, y, m->marker);
            x -= 8;
            if (++drawn == 3) x += 24;
        }
    }
    return drawn;
}

void draw_extid_mark(const obj_rec *rec, const rect_rec *rect) {
    // A null rectangle counts as no marker, so the code below can read rect freely.
    int n = rect ? extid_marker(rec) : 0;
    if (!n) return;
    int y = (rect->top + rect->bottom) / 2;
    if (calendar_view)
        draw_extid_glyph(rect->left - 8, y - 2, n);
    else
        draw_extid_glyph(rect->left + 8, y, n);
}

// ---- Files ------------------------------------------------------------------------------

int split_fields(const char *line, std::string *out, int max) {
    // An empty line gives one empty field, and a trailing TAB gives an empty last field. What
    // follows the last field taken is dropped: "a", "b" and "c" with max 2 give "a" and "b".
    int n = 0;
    const char *p = line;
    while (n < max) {
        const char *tab = strchr(p, '\t');
        out[n++] = tab ? std::string(p, (size_t)(tab - p)) : std::string(p);
        if (!tab) break;
        p = tab + 1;
    }
    return n;
}

static int read_line(FILE *f, char *buf, int size) {
    if (!fgets(buf, size, f)) return 0;
    size_t n = strlen(buf);
    // The rest of a line longer than the buffer is read away, otherwise its tail would come back
    // as a record of its own on the next call.
    if (n && buf[n - 1] != '\n') {
        int c;
        while ((c = fgetc(f)) != EOF && c != '\n') {
        }
    }
    buf[strcspn(buf, "\r\n")] = 0;
    return 1;
}

int match_extid_names(const char *file) {
    // scratch holds the result of assign_abbr plus 1, so that -1 is stored as null. The loop below
    // takes the 1 off and uses the result as the index in name of the letter to compare with the
    // file's first name.
    for (obj_rec *r = staff_list; r; r = r->next) r->scratch = (void *)(intptr_t)(assign_abbr(r, -1) + 1);
    FILE *in = fopen(file, "rb");
    if (!in) return 0;
    std::string out_path = file;
    size_t dot = out_path.rfind('.');
    // The annotated copy goes beside the input, "shad_12.dat" to "shad_12.tmp", because the input
    // is still being read.
    out_path = (dot == std::string::npos ? out_path : out_path.substr(0, dot)) + ".tmp";
    FILE *out = fopen(out_path.c_str(), "wb");
    int matched = 0, unmatched = 0, first = 1;
    char line[SHAD_LINE_MAX + 1];
    while (read_line(in, line, sizeof line)) {
        std::string f[5];
        int n = split_fields(line, f, 5);
        if (first)
            for (int i = 0; i < n; i++) term_printf("%2d:  [%s]\n", i + 1, f[i].c_str());
        first = 0;
        staff_rec *hit = nullptr;
        int hits = 0;
        if (n >= 3)
            for (obj_rec *r = staff_list; r; r = r->next) {
                staff_rec *p = (staff_rec *)r;
                int pos = (int)(intptr_t)r->scratch - 1;
                if (strcasecmp(p->short_name, f[1].c_str())) continue;
                // The initial can only rule a person out when both sides have one; without a
                // usable position or a first name in the file, the surname alone decides.
                if (pos >= 0 && (int)strlen(p->name) > pos && !f[2].empty() &&
                    tolower((unsigned char)p->name[pos]) != tolower((unsigned char)f[2][0]))
                    continue;
                hit = p, hits++;
            }
        // Two persons with the same surname and initial leave the line unmatched rather than
        // giving the id to either.
        if (hits != 1) hit = nullptr;
        if (out) {
            // Each line is written back with one more column, the matched person's name or "-".
            for (int i = 0; i < n; i++) fprintf(out, "%s\t", f[i].c_str());
            fprintf(out, "%s\n", hit ? hit->name : "-");
        }
        if (hit) {
            matched++;
            set_contact_id(hit, f[0].c_str());
            // An address the person already has is kept; the file's fifth field only fills an
            // empty one.
            if (!hit->email[0] && n >= 5) snprintf(hit->email, sizeof hit->email, "%.81s", f[4].c_str());
        } else if (n >= 1 && line[0]) {
            // Blank lines count neither as matched nor as unmatched.
            unmatched++;
        }
    }
    fclose(in);
    for (obj_rec *r = staff_list; r; r = r->next) r->scratch = nullptr;
    // The copy replaces the input only when fclose succeeds, since buffered data may fail to be
    // written as late as that.
    if (out && fclose(out) == 0) rename(out_path.c_str(), file);
    char text[300];
    snprintf(
        text, sizeof text,
        "Matched IDs to %d %s.\r\r%d record%s didn't line up cleanly.\nLast name and first initial have to "
        "match one person.",
        matched, matched == 1 ? "person" : "people", unmatched, unmatched == 1 ? "" : "s");
    msg_ok(text);
    return unmatched;
}

// ---- The fetch ------------------------------------------------------------------------------

int fetch_outside_file(const char *query, const std::string &path) {
    // dl_fp is set before the send because the reply is written through it; opening with "wb" also
    // empties whatever the file held.
    dl_fp = fopen(path.c_str(), "wb");
    if (!dl_fp) return 0;
    // The built-in host serves the ids whatever custom server is set: the
    // sender goes to the host it is given.
    int failed = Sock_send(nullptr, 0, builtin_host, query, nullptr, "Getting staff IDs...");
    if (dl_fp) fclose(dl_fp), dl_fp = nullptr;
    return !failed;
}

static std::string escaped(const char *v) {
    char out[400];
    query_escape(v, out, sizeof out);
    return out;
}

int fetch_shad_ids(int type) {
    close_otsids();
    // Needed besides close_otsids, which leaves the mode alone when no box is open.
    otsids_mode = 0;
    const char *account = settings.shiftadmin_account;
    if (!settings.shiftadmin_on || !account[0]) return 0;
    std::string folder = data_dir ? data_dir : "";
    long pid = plat_process_id();
    // The process id keeps two running copies of the program from writing the same file.
    std::string file = folder + "shad_" + std::to_string(pid) + ".dat";
    std::string groups = folder + "shad_grpl.tsv";
    std::string login = escaped(settings.web_login), from = escaped(account);
    // The stored group list is used only if it belongs to the current account and its file still
    // opens; shad_cached_account starts empty, so the first fetch of a run asks for the list.
    FILE *cached = strcmp(shad_cached_account, account) ? nullptr : fopen(groups.c_str(), "rb");
    if (cached) {
        fclose(cached);
    } else {
        std::string q = "Lo=" + login + "&Msgo=42&From=" + from;
        if (!fetch_outside_file(q.c_str(), file)) {
            // The cached account is not touched on failure, so the next call asks for the list
            // again.
            remove(file.c_str());
            return 0;
        }
        snprintf(shad_cached_account, sizeof shad_cached_account, "%s", account);
        copy_file(file.c_str(), groups.c_str());
    }
    std::vector<std::pair<std::string, std::string>> list; // name, id
    if (FILE *g = fopen(groups.c_str(), "rb")) {
        char line[SHAD_GROUP_LINE_MAX + 1];
        while (read_line(g, line, sizeof line)) {
            std::string f[2];
            // A group line is id, then name; the pair is turned round to name, id. Lines without a
            // second field or with an empty id are left out.
            if (split_fields(line, f, 2) == 2 && !f[0].empty()) list.push_back({f[1], f[0]});
        }
        fclose(g);
    }
    std::sort(list.begin(), list.end(),
              [](const auto &a, const auto &b) { return str_less(a.first.c_str(), b.first.c_str()) != 0; });
    std::vector<const char *> names;
    // These pointers refer to the strings in list, so list must not change from here until the
    // choice is made. The index chosen counts in the sorted order.
    for (auto &g : list) names.push_back(g.first.c_str());
    names.push_back(nullptr);
    int chosen =
        list.empty() || !shad_group_chooser ? -1 : shad_group_chooser(names.data(), (int)list.size());
    if (chosen < 0 || chosen >= (int)list.size()) return 0;
    // Operation 44 asks for shift ids and 43 for staff ids; shifts of group 15 give
    // "Msgo=44&Enote=15". atoi lets only a number into the query.
    std::string q = "Lo=" + login + "&Msgo=" + std::to_string(type == SHAD_SHIFTS ? 44 : 43) +
                    "&Enote=" + std::to_string(atoi(list[(size_t)chosen].second.c_str())) + "&From=" + from;
    int lines = 0;
    fetch_outside_file(q.c_str(), file); // a failed or empty reply lists nothing
    if (FILE *f = fopen(file.c_str(), "rb")) {
        char line[SHAD_LINE_MAX + 1];
        while (read_line(f, line, sizeof line)) lines += line[0] != 0;
        fclose(f);
    }
    if (lines) {
        // The clipboard gets the reply as received, before match_extid_names can add its name
        // column.
        file_to_clipboard(file.c_str());
        // Set before open_otsids, since the box's title and the kind of row it marks depend on it.
        otsids_mode = type == SHAD_SHIFTS ? SHAD_SHIFTS : SHAD_STAFF;
        if (main_hwnd) {
            // Opening the box may move the focus, so the window that had it gets it back.
            win_rec *had = get_focus();
            show_points_dialog(0);
            open_otsids(file.c_str());
            if (had) set_focus(had);
        }
        if (type != SHAD_SHIFTS) {
            char text[120];
            snprintf(text, sizeof text, "Got %d staff ID%s.\r\rMatch names to assign IDs automatically?",
                     lines, lines == 1 ? "" : "s");
            if (ask_yes_no(text)) match_extid_names(file.c_str());
            // Runs after a "No" as well, so persons whose id entry dates from before this fetch
            // also get its first nine characters in abbr2.
            for (obj_rec *r = staff_list; r; r = r->next)
                if (contact_id((staff_rec *)r)) snprintf(r->abbr2, sizeof r->abbr2, "%.9s", contact_id_text);
        }
    } else {
        msg_ok(type == SHAD_SHIFTS ? "No shift data for that group." : "No staff data for that group.");
    }
    // Only the ids file goes; the group list stays on disk for the next call.
    remove(file.c_str());
    return lines;
}

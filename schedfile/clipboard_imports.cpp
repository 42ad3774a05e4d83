// The text forms that Paste recognises: "PHRS=", "PCLN=" and "ROTA=".
//
// Other programs put these on the clipboard; a line that cannot be used is
// counted and reported, never fatal, and the import changes nothing but the
// days it names. An applied clinic or block import is one undo step (a
// whole-schedule snapshot), like any paste.
#include "schedfile/clipboard_imports.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/calendar.h"
#include "model/contact_id.h"
#include "model/custom_times.h"
#include "model/day_array.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/tmp_file.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "schedfile/clipboard.h"
#include "schedfile/lock.h"
#include "shell/messages.h"
#include "model/change_hooks.h"

enum {
    UNDO_PASTE = 20,
    MARKER_CHARS = 100, // characters fetched to look at a marker
    LIST_MAX = 40,      // distinct ids listed in a report
    CACHE_MAX = 1000,   // names kept by the name cache
    CACHE_NAME = 60,    // characters of a cached name
    ROTA_LINE = 400,    // characters read of a "ROTA=" line
    PERSON_WORD = 88,   // characters of a "PCLN=" line's first word
};

// The first characters of the clipboard's text.
// After the user declined to bypass another person's lock on the file, the
// paste's change is taken back by the Undo the lock posted.
static const char paste_taken_back_text[] =
    "Nothing was pasted.\r\rThe file is being modified by someone else, so the paste\ris taken back.";

static void marker_text(char *buf) {
    buf[0] = 0;
    clipboard_text(buf, MARKER_CHARS + 1);
}

// The whole clipboard text (empty without one).
static std::string whole_text() {
    char *t = nullptr;
    clipboard_text(nullptr, 0, &t);
    std::string s = t ? t : "";
    str_free(&t);
    return s;
}

// Appends the ids "a, b, ..." with ",\r" after every tenth.
static void append_ids(std::string &out, const std::vector<std::string> &ids) {
    for (size_t i = 0; i < ids.size(); i++) {
        if (i) out += i % 10 == 0 ? ",\r" : ", ";
        out += ids[i];
    }
}

static void add_distinct(std::vector<std::string> &ids, const std::string &id, int *overflow) {
    for (const std::string &s : ids)
        if (s == id) return;
    if ((int)ids.size() < LIST_MAX)
        ids.push_back(id);
    else if (overflow)
        *overflow = 1;
}

static int is_number(const char *s) {
    if (!s || !*s) return 0;
    for (; *s; s++)
        if (!is_digit(*s)) return 0;
    return 1;
}

// ============================================================================
// "PHRS=": one shift's hours for the cursor day
// ============================================================================

int paste_hours_text(const char *text, int flag) {
    if (!text || !str_prefix("PHRS=", text)) return 0;
    int start, end;
    if (sscanf(text + 5, "%d %d", &start, &end) != 2) return 0;
    if (!cpg || !(shift_page || (call_page && !acad_sched)) || cursor_col < 1 || cursor_row < 1) return 0;
    select_row(cursor_row);
    if (!cur_row) return 0;
    if (!flag) return 1;
    if (start < 0 || start > 96 || end < 0 || end > 96) return 1;
    service_rec *line = (service_rec *)cur_row;
    int index = column_day_index(cursor_col);
    undo_push(30, line, 0, 0);
    saved_times saved;
    custom_times(line, &saved, CT_APPLY, index);
    line->shift_start = start;
    line->shift_end = end;
    custom_times(line, &saved, CT_STORE, index);
    mark_modified();
    redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    refresh_all_views();
    return 1;
}

int hours_paste_text(int mode) {
    char buf[MARKER_CHARS + 2];
    marker_text(buf);
    return paste_hours_text(buf, mode);
}

// ============================================================================
// "PCLN=": clinic half-days of many persons
// ============================================================================

// The person a "PCLN=" line's first word names.
static staff_rec *clinic_line_person(const char *word) {
    if (is_number(word)) {
        obj_rec *r = find_obj_uid(OBJ_STAFF, atoi(word));
        if (r) return (staff_rec *)r;
    }
    for (obj_rec *o = staff_list; o; o = o->next) {
        int id = contact_id((staff_rec *)o);
        if ((id != 0 && str_equal_nocase(contact_id_text, word)) || str_equal(o->abbr, word))
            return (staff_rec *)o;
    }
    return nullptr;
}

// The clinic a token names: a clinic's unique id, else its abbreviation; 0 none.
static int clinic_of_token(const char *token) {
    int n = atoi(token);
    if (n && is_number(token)) {
        obj_rec *c = find_obj_uid(OBJ_CLINIC, n);
        if (c) return c->id;
    }
    if (str_equal(token, "0")) return 0;
    for (obj_rec *c = clinic_list; c; c = c->next)
        if (str_equal(c->abbr, token)) return c->id;
    return 0;
}

// The words of a text split at blanks.
static std::vector<std::string> words_of(const std::string &s) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') i++;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') j++;
        if (j > i) w.push_back(s.substr(i, j - i));
        i = j;
    }
    return w;
}

int paste_clinics_text(const char *text, int flag) {
    if (!text || !str_prefix("PCLN=", text)) return 0;
    if (!flag) return 1;
    std::string t = text;
    for (char &c : t)
        if (c == ',' || c == '-') c = ' ';

    // The header ends at the first CR or LF within 10 characters; the last
    // line-end character after it separates the lines from then on.
    size_t pos = 0;
    while (pos < 10 && pos < t.size() && t[pos] != '\r' && t[pos] != '\n') pos++;
    char sep = '\n';
    while (pos < t.size() && (t[pos] == '\r' || t[pos] == '\n')) sep = t[pos++];

    std::vector<std::string> bad;
    int other_year = 0, entries = 0;
    undo_push(UNDO_PASTE, nullptr, 0, 0);
    set_all_marks(0);
    while (pos < t.size()) {
        size_t end = t.find(sep, pos);
        if (end == std::string::npos) end = t.size();
        std::string line = t.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        while (!line.empty() && (line[0] == '\r' || line[0] == '\n')) line.erase(0, 1);
        if (line.empty()) continue;

        int at = str_find_nocase(line.c_str(), " AM ");
        if (at < 0) at = str_find_nocase(line.c_str(), " PM ");
        if (at < 9) {
            term_printf("Didn't find AM or PM.\n");
            continue;
        }
        std::vector<std::string> head = words_of(line.substr(0, (size_t)at));
        if (head.empty() || head[0].size() >= PERSON_WORD) continue;
        staff_rec *p = clinic_line_person(head[0].c_str());
        if (!p) {
            add_distinct(bad, head[0], nullptr);
            continue;
        }
        int month = head.size() > 1 ? atoi(head[1].c_str()) : 0;
        int mday = head.size() > 2 ? atoi(head[2].c_str()) : 0;
        int year = head.size() > 3 ? atoi(head[3].c_str()) : 0;
        int first = day_index(day_number(mday, month, year));
        if (first < 1 || first > DAY_LAST_INDEX) {
            other_year++;
            continue;
        }
        char half = char_upper(line[(size_t)at + 1]);
        day_array_rec **arr = half == 'P' ? &p->clinic_pm : half == 'E' ? &p->clinic_eve : &p->clinic_am;
        if (!*arr) *arr = new_day_array(p->id);
        if (!*arr) continue;
        std::vector<std::string> tokens = words_of(line.substr((size_t)at + 4));
        int day = first;
        for (const std::string &tok : tokens) {
            if (day > DAY_LAST_INDEX) break;
            int id = clinic_of_token(tok.c_str());
            (*arr)->v[day++] = (int16_t)id;
            if (id) entries++;
        }
        p->mark = 1;
    }
    int persons = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->mark) persons++;
    unsigned refusals = lock_refusals;
    mark_modified();
    if (clinic_page) full_redraw();
    if (lock_refusals != refusals) {
        msg_ok(paste_taken_back_text);
        refresh_all_views();
        return 1;
    }
    char buf[200];
    if (other_year) {
        snprintf(buf, sizeof buf, "Data for %d residents appears to be for a different year, not %d.",
                 other_year, sched_year);
        msg_ok(buf);
    }
    snprintf(buf, sizeof buf, "Pasted %d clinics for %d residents.", entries, persons);
    std::string report = buf;
    if (!bad.empty()) {
        snprintf(buf, sizeof buf, "\r\r%d bad ID%s:%s", (int)bad.size(), bad.size() == 1 ? "" : "s",
                 bad.size() < 8 ? " " : "\r");
        report += buf;
        append_ids(report, bad);
    }
    msg_ok(report.c_str());
    refresh_all_views();
    return 1;
}

int paste_clinics(int flag) {
    char buf[MARKER_CHARS + 2];
    marker_text(buf);
    if (!str_prefix("PCLN=", buf)) return 0;
    if (!flag) return 1;
    return paste_clinics_text(whole_text().c_str(), 1);
}

// ============================================================================
// Name matching
// ============================================================================

void name_words_blank(const char *text, char *out) {
    int n = str_copy_n(text ? text : "", out, 99);
    for (int i = 0; i < n; i++)
        if (out[i] == '(' || out[i] == ')' || out[i] == ',') out[i] = ' ';
}

// Up to four blank-separated words of a blanked text.
static int split_words(const char *text, char words[4][100]) {
    char buf[100];
    name_words_blank(text, buf);
    int n = 0;
    const char *s = buf;
    while (*s && n < 4) {
        while (*s == ' ') s++;
        int k = 0;
        while (*s && *s != ' ' && k < 99) words[n][k++] = *s++;
        while (*s && *s != ' ') s++;
        words[n][k] = 0;
        if (k) n++;
    }
    return n;
}

int name_word_matches(const char *a, const char *b) {
    if (!a || !b) return 0;
    char wa[4][100], wb[4][100];
    int na = split_words(a, wa), nb = split_words(b, wb), count = 0;
    for (int i = 0; i < na; i++)
        for (int j = 0; j < nb; j++)
            if (str_equal(wa[i], wb[j])) count++;
    return count;
}

struct name_match_rec {
    char name[CACHE_NAME + 1];
    staff_rec *person;
};

static std::vector<name_match_rec> *name_match_cache; // while a block import runs

// While a block import runs, the persons by outside-system id and by the
// words of their names, and every name already answered: a paste of many
// thousand lines asks for a person per line, and walking the staff for
// each would take minutes. The import changes no person's name or id.
struct person_lookup {
    bool built = false;
    std::unordered_map<std::string, staff_rec *> by_ref; // the first person with the id
    std::unordered_map<std::string, std::vector<std::pair<int, staff_rec *>>> by_word; // list place, person
    std::unordered_map<std::string, staff_rec *> answered;
};
static person_lookup *lookup;

static int split_words(const char *text, char words[4][100]);

static void build_lookup() {
    if (!lookup || lookup->built) return;
    int place = 0;
    for (obj_rec *o = staff_list; o; o = o->next, place++) {
        staff_rec *p = (staff_rec *)o;
        if (contact_id(p)) {
            lookup->by_ref.emplace(contact_id_text, p);
            continue;
        }
        char words[4][100];
        int n = split_words(p->name, words);
        for (int i = 0; i < n; i++) {
            auto &persons = lookup->by_word[words[i]];
            if (persons.empty() || persons.back().second != p) persons.push_back({place, p});
        }
    }
    lookup->built = true;
}

// The persons without an outside-system id that share a word with the
// name, in list order.
static std::vector<staff_rec *> sharing_a_word(const char *name) {
    char words[4][100];
    int n = split_words(name, words);
    std::vector<std::pair<int, staff_rec *>> found;
    for (int i = 0; i < n; i++) {
        auto it = lookup->by_word.find(words[i]);
        if (it != lookup->by_word.end()) found.insert(found.end(), it->second.begin(), it->second.end());
    }
    std::sort(found.begin(), found.end(),
              [](const std::pair<int, staff_rec *> &a, const std::pair<int, staff_rec *> &b) {
                  return a.first < b.first;
              });
    std::vector<staff_rec *> persons;
    for (size_t i = 0; i < found.size(); i++)
        if (i == 0 || found[i].first != found[i - 1].first) persons.push_back(found[i].second);
    return persons;
}

staff_rec *find_person_by_name(const char *name, const char *type_text) {
    if (!name || !name[0]) return nullptr;
    // Every name the cache holds was answered (the same person).
    if (lookup) {
        build_lookup();
        auto it = lookup->answered.find(name);
        if (it != lookup->answered.end()) return it->second;
    } else if (name_match_cache) {
        for (const name_match_rec &e : *name_match_cache)
            if (str_equal(e.name, name)) return e.person;
    }
    std::vector<staff_rec *> candidates;
    if (lookup) {
        candidates = sharing_a_word(name);
    } else {
        for (obj_rec *o = staff_list; o; o = o->next)
            if (!contact_id((staff_rec *)o)) candidates.push_back((staff_rec *)o);
    }
    std::vector<staff_rec *> kept;
    int best = 0;
    for (staff_rec *p : candidates) {
        int score = name_word_matches(name, p->name);
        if (!score || score < best) continue;
        if (score > best) kept.clear();
        best = score;
        kept.push_back(p);
    }
    staff_rec *answer = nullptr;
    int top = 0, ties = 0;
    for (staff_rec *p : kept) {
        int score = best;
        obj_rec *type = find_obj(OBJ_SKILL, p->kind_field);
        if (type && name_word_matches(type_text, type->name)) score++;
        if (score > top) {
            top = score;
            answer = p;
            ties = 0;
        } else if (score == top) {
            ties++;
        }
    }
    if (ties) answer = nullptr;
    if (lookup) lookup->answered.emplace(name, answer);
    if (name_match_cache && name_match_cache->size() < CACHE_MAX) {
        name_match_rec e;
        str_copy_n(name, e.name, CACHE_NAME);
        e.person = answer;
        name_match_cache->push_back(e);
    }
    return answer;
}

// ============================================================================
// "ROTA=": block rotations over date ranges
// ============================================================================

// The person whose outside-system id is the text, else whose unique id is its number.
static staff_rec *find_person_by_ref(const char *text) {
    if (!text || !text[0]) return nullptr;
    if (lookup) {
        build_lookup();
        auto it = lookup->by_ref.find(text);
        if (it != lookup->by_ref.end()) return it->second;
    } else {
        for (obj_rec *o = staff_list; o; o = o->next) {
            int id = contact_id((staff_rec *)o);
            if (id != 0 && str_equal(contact_id_text, text)) return (staff_rec *)o;
        }
    }
    return is_number(text) ? (staff_rec *)find_obj_uid(OBJ_STAFF, atoi(text)) : nullptr;
}

// The fields of a line split at TABs (at most n).
static int tab_fields(const std::string &line, std::string *f, int n) {
    int k = 0;
    size_t i = 0;
    while (k < n) {
        size_t j = line.find('\t', i);
        f[k++] = line.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (j == std::string::npos) break;
        i = j + 1;
    }
    for (int m = k; m < n; m++) f[m].clear();
    for (int m = 0; m < n; m++) {
        char buf[ROTA_LINE + 1];
        str_copy_n(f[m].c_str(), buf, ROTA_LINE);
        str_trim(buf);
        f[m] = buf;
    }
    return k;
}

static int service_of_name(const std::string &name) {
    if (name.empty()) return 0;
    int id = find_obj_by_text(OBJ_SERVICE, name.c_str());
    return id ? id : new_obj(OBJ_SERVICE, name.c_str());
}

static int count_digits_of(const std::string &s) {
    return str_count_digits(s.c_str());
}

int paste_block_assignments_text(const char *text, int flag) {
    if (!text || !str_prefix("ROTA=", text)) return 0;
    if (!flag) return 1;
    std::vector<name_match_rec> cache;
    name_match_cache = &cache;
    person_lookup persons_of_paste;
    lookup = &persons_of_paste;

    std::vector<std::string> lines;
    std::string t = text;
    size_t pos = 0;
    while (pos < t.size()) {
        size_t end = t.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = t.size();
        lines.push_back(t.substr(pos, end - pos < (size_t)ROTA_LINE ? end - pos : (size_t)ROTA_LINE));
        pos =
            end < t.size() && t[end] == '\r' && end + 1 < t.size() && t[end + 1] == '\n' ? end + 2 : end + 1;
    }

    std::string f[6];
    tab_fields(lines.empty() ? std::string() : lines[0], f, 1);
    int default_rot = f[0].size() > 5 ? match_objs(OBJ_SERVICE, f[0].c_str() + 5, 1) : 0;

    int assignments = 0, unmatched = 0, overflow = 0;
    std::vector<std::string> bad;
    std::string last_id;
    staff_rec *last_person = nullptr;
    // A first pass gives the persons that will be assigned their day arrays,
    // so that the undo step taken between the passes holds them.
    for (int plan = 1; plan >= 0; plan--) {
        if (!plan) {
            undo_push(UNDO_PASTE, nullptr, 0, 0);
            set_all_marks(0);
        }
        last_id.clear();
        last_person = nullptr;
        for (size_t n = 1; n < lines.size(); n++) {
            int fields = tab_fields(lines[n], f, 6);
            int blank = fields <= 1 && f[0].empty();
            int d1 = parse_date_text(f[1].c_str()), d2 = parse_date_text(f[2].c_str());
            if (d1 < sched_first_jd || d1 > sched_last_jd || d2 < sched_first_jd || d2 > sched_last_jd)
                continue;
            int rot = f[3].empty() ? default_rot : plan ? 1 : service_of_name(f[3]);
            if (!rot) continue;
            staff_rec *p = nullptr;
            if (!f[0].empty() && f[0] == last_id && last_person) {
                p = last_person;
            } else {
                p = find_person_by_ref(f[0].c_str());
                if (!p) {
                    std::string name = f[4].empty() && !is_number(f[0].c_str()) ? f[0] : f[4];
                    p = find_person_by_name(name.c_str(), f[5].c_str());
                }
            }
            if (!p) {
                // Titles and column headings above the first assignment pass quietly.
                if (plan || blank || (n <= 4 && !assignments && count_digits_of(lines[n]) < 10)) continue;
                unmatched++;
                add_distinct(bad, f[0], &overflow);
                continue;
            }
            last_id = f[0];
            last_person = p;
            if (!p->days) p->base_days = p->days = new_day_array(p->id);
            if (!p->days || plan) continue;
            for (int i = day_index(d1); i <= day_index(d2); i++)
                if (i >= 1 && i <= DAY_LAST_INDEX) p->days->v[i] = (int16_t)rot;
            p->mark = 1;
            assignments++;
        }
    }
    int persons = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->mark) persons++;
    unsigned refusals = lock_refusals;
    mark_modified();
    if (block_page || clinic_page) {
        compute_tallies(0);
        full_redraw();
    }
    if (lock_refusals != refusals) {
        name_match_cache = nullptr;
        lookup = nullptr;
        msg_ok(paste_taken_back_text);
        refresh_all_views();
        return 1;
    }
    char buf[300];
    snprintf(buf, sizeof buf, "Pasted %d block assignment%s for %d resident%s.", assignments,
             assignments == 1 ? "" : "s", persons, persons == 1 ? "" : "s");
    std::string report = buf;
    if (unmatched) {
        snprintf(buf, sizeof buf, "\r\rUnable to match %s%d staff ids and their %d assignemnts:\r",
                 overflow ? "more than " : "", (int)bad.size(), unmatched);
        report += buf;
        append_ids(report, bad);
    }
    msg_ok(report.c_str());
    for (const name_match_rec &e : cache)
        if (e.person) {
            obj_rec *type = find_obj(OBJ_SKILL, e.person->kind_field);
            term_printf("Matched by name:\t%s\t%s\t%s\n", e.name, e.person->name, type ? type->name : "");
        }
    for (const name_match_rec &e : cache)
        if (!e.person) term_printf("No name match:\t%s\n", e.name);
    name_match_cache = nullptr;
    lookup = nullptr;
    refresh_all_views();
    return 1;
}

int paste_block_assignments(int flag) {
    char buf[MARKER_CHARS + 2];
    marker_text(buf);
    if (!str_prefix("ROTA=", buf)) return 0;
    if (!flag) return 1;
    // The text goes through the temporary file, read back line by line.
    std::string text;
    if (tmp_fn && cb_text_to_file(tmp_fn) > 0) {
        FILE *f = fopen(tmp_fn, "rb");
        if (f) {
            char line[ROTA_LINE + 2];
            while (fgets(line, sizeof line, f)) text += line;
            fclose(f);
        }
    }
    if (!str_prefix("ROTA=", text.c_str())) {
        msg_ok("Pasted 0 block assignments for 0 residents.");
        return 1;
    }
    return paste_block_assignments_text(text.c_str(), 1);
}

// ============================================================================
// Requests packets
// ============================================================================

int is_requests_packet(const char *text) {
    if (!text) return 0;
    for (const char *s = text; *s;) {
        if (str_prefix("WPIN=", s) || str_prefix("UPNO=", s) || str_prefix("SRIN=", s)) return 1;
        while (*s && *s != '\n' && *s != '\r') s++;
        while (*s == '\n' || *s == '\r') s++;
    }
    return 0;
}

int requests_packet_on_clipboard() {
    return is_requests_packet(whole_text().c_str());
}

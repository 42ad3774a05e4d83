// Abbreviations and short display names derived from names, and the counts
// of the abbreviations each kind's records hold.
//
// A name is read as "Last, First" when it holds a comma after its first
// character, else as "First Last" when a word beginning with a letter
// follows the first blank, else as one word. A new abbreviation must differ
// from those of the other records of its list kind: the counts answer that
// in constant time, so that making people one by one stays linear. They are
// only as good as their writers: every abbreviation is written through
// set_abbr, and the store tells them of records coming and going.
#include "model/abbr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"

namespace {

struct name_parts {
    int comma;    // position of the comma, -1 none
    int first;    // start of the first name
    int last;     // start of the last name
    int last_end; // where the walk for a third letter ends (exclusive)
    int one_word;
};

name_parts split_name(const char *name) {
    name_parts p = {-1, 0, 0, str_len(name), 0};
    int c = str_find_char(name, ',');
    if (c >= 1) {
        p.comma = c;
        int f = c + 1;
        while (name[f] == ' ') f++;
        p.first = f;
        p.last = 0;
        // The third letter walks on past the comma into the first name, so
        // that "Lee, Ann" still finds a free abbreviation ("AL,", "ALA").
        return p;
    }
    int b = str_find_char(name, ' ');
    if (b >= 0) {
        int l = b + 1;
        while (name[l] == ' ') l++;
        if (is_letter(name[l])) {
            p.last = l;
            return p;
        }
    }
    p.one_word = 1;
    p.last = 0;
    return p;
}

int short_display_name(staff_rec *s) {
    const char *name = s->name;
    name_parts p = split_name(name);
    char buf[NAME_SIZE];
    int result = p.one_word ? -1 : p.first;
    if (s->keep_whole_name) {
        term_printf("assign_abbr:  %d  %s\n", s->id, name);
        str_copy_n(name, buf, NAME_SIZE - 1);
    } else if (p.one_word) {
        str_copy_n(name, buf, NAME_SIZE - 1);
    } else if (p.comma >= 0) {
        str_copy_n(name, buf, p.comma);
    } else {
        str_copy_n(name + p.last, buf, NAME_SIZE - 1);
    }
    str_trim(buf);
    if (!buf[0]) str_copy_n(name, buf, NAME_SIZE - 1);
    const char *t = buf;
    while (*t && (*t < '!' || *t > 'z')) t++;
    str_copy_n(t, s->short_name, NAME_SIZE - 1);
    return result;
}

} // namespace

namespace {

typedef std::unordered_map<std::string, int> abbr_counts;

// The abbreviations of one kind's list, counted, and the abbreviation each
// record of it is counted under. A new record tries up to a dozen
// abbreviations, and names that share a long beginning try them all: the
// counts answer each try without walking the list. They follow one list
// (its first record is head): the writers keep them, and a list found
// under another head is counted again.
struct abbr_index {
    struct counted {
        char abbr[ABBR_SIZE];
    };
    bool built = false;
    obj_rec *head = nullptr;
    abbr_counts counts;
    std::unordered_map<const obj_rec *, counted> records;
};
abbr_index abbr_indexes[OBJ_KINDS];

void count_in(abbr_index &x, const obj_rec *r, const char *abbr) {
    abbr_index::counted c;
    str_copy_n(abbr, c.abbr, ABBR_SIZE - 1);
    x.counts[c.abbr]++;
    x.records[r] = c;
}

// Takes a record out of the counts; 1 when it was counted.
int count_out(abbr_index &x, const obj_rec *r) {
    auto at = x.records.find(r);
    if (at == x.records.end()) return 0;
    auto it = x.counts.find(at->second.abbr);
    if (it != x.counts.end() && --it->second == 0) x.counts.erase(it);
    x.records.erase(at);
    return 1;
}

int valid_kind(int kind) {
    return kind >= 0 && kind < OBJ_KINDS && obj_lists[kind];
}

// The kind's counts for its list as it is, made when there are none for it.
abbr_index &index_for(int kind) {
    abbr_index &x = abbr_indexes[kind];
    obj_rec *head = *obj_lists[kind];
    if (x.built && x.head == head) return x;
    x.counts.clear();
    x.records.clear();
    for (obj_rec *o = head; o; o = o->next) count_in(x, o, o->abbr);
    x.built = true;
    x.head = head;
    return x;
}

// Whether an abbreviation is taken by another record than r: in the
// counts of a kind (less r's own), or in the counts of a reading pass.
struct abbr_taken {
    const abbr_counts *counts;
    const char *own; // what r is counted under, or null
};

// How many records other than r hold the abbreviation.
int other_uses(const abbr_taken &t, const char *abbr) {
    auto it = t.counts->find(abbr);
    int n = it == t.counts->end() ? 0 : it->second;
    if (t.own && str_equal(t.own, abbr)) n--;
    return n;
}

bool is_taken(const abbr_taken &t, const char *abbr) {
    return other_uses(t, abbr) > 0;
}

// The abbreviation from the name's initials, a third letter tried while
// the two-letter form is taken, into out (ABBR_SIZE bytes).
void derive_abbr(const obj_rec *r, const abbr_taken &taken, char *out) {
    const char *name = r->name;
    name_parts p = split_name(name);
    char a[ABBR_SIZE] = {0};
    int n = 0;
    if (name[p.first]) a[n++] = name[p.first];
    int second = p.one_word ? 1 : p.last;
    if (second < str_len(name) && name[second]) a[n++] = name[second];
    a[n] = 0;
    if (n == 2 && is_taken(taken, a)) {
        char two[ABBR_SIZE];
        str_copy(a, two);
        int found = 0;
        for (int i = second + 1; i < p.last_end && name[i] && !found; i++) {
            if (name[i] == ' ') continue;
            a[2] = name[i];
            a[3] = 0;
            if (!is_taken(taken, a)) found = 1;
        }
        if (!found) str_copy(two, a);
    }
    str_copy_n(a, out, ABBR_SIZE - 1);
}

// The taken test for a record against its list kind's counts.
abbr_taken taken_in_kind(const obj_rec *r, int kind) {
    static const abbr_counts none;
    abbr_taken t{&none, nullptr};
    if (!valid_kind(kind)) return t;
    abbr_index &x = index_for(kind);
    t.counts = &x.counts;
    auto at = x.records.find(r);
    if (at != x.records.end()) t.own = at->second.abbr;
    return t;
}

// The mark a waiting abbreviation holds: no text a file gives is a lone
// control character after reading.
const char ABBR_PENDING[] = "\x01";

} // namespace

void set_abbr(obj_rec *r, const char *text) {
    if (!r) return;
    for (abbr_index &x : abbr_indexes) {
        if (!x.built || !count_out(x, r)) continue;
        count_in(x, r, text ? text : "");
        break;
    }
    str_copy_n(text ? text : "", r->abbr, ABBR_SIZE - 1);
}

void abbr_index_linked(int kind, obj_rec *r, obj_rec *head_before) {
    if (!valid_kind(kind) || !r) return;
    abbr_index &x = abbr_indexes[kind];
    if (!x.built || x.head != head_before) return;
    count_in(x, r, r->abbr);
    x.head = *obj_lists[kind];
}

void abbr_index_unlinked(int kind, obj_rec *r, obj_rec *head_before) {
    if (!valid_kind(kind) || !r) return;
    abbr_index &x = abbr_indexes[kind];
    if (!x.built || x.head != head_before) return;
    count_out(x, r);
    x.head = *obj_lists[kind];
}

void abbr_index_moved(int kind, obj_rec *head_before) {
    if (!valid_kind(kind)) return;
    abbr_index &x = abbr_indexes[kind];
    if (x.built && x.head == head_before) x.head = *obj_lists[kind];
}

void abbr_index_freed(int kind, obj_rec *r) {
    if (kind < 0 || kind >= OBJ_KINDS || !r) return;
    abbr_index &x = abbr_indexes[kind];
    if (!x.built) return;
    count_out(x, r);
    // The memory of the first record may come back as another list's.
    if (x.head == r) abbr_index_rebuild(kind);
}

void abbr_index_rebuild(int kind) {
    for (int k = 0; k < OBJ_KINDS; k++) {
        if (kind >= 0 && k != kind) continue;
        abbr_index &x = abbr_indexes[k];
        x.built = false;
        x.head = nullptr;
        x.counts.clear();
        x.records.clear();
    }
}

void derived_abbr(const obj_rec *r, int kind, char *out) {
    if (!r || !out) return;
    derive_abbr(r, taken_in_kind(r, kind), out);
}

int abbr_uses(const char *abbr, const obj_rec *r, int kind) {
    if (!abbr || !valid_kind(kind)) return 0;
    return other_uses(taken_in_kind(r, kind), abbr);
}

int assign_abbr(obj_rec *r, int mode) {
    if (!r) return 0;
    if (mode == -1) return short_display_name((staff_rec *)r);
    char a[ABBR_SIZE];
    derive_abbr(r, taken_in_kind(r, mode), a);
    set_abbr(r, a);
    return str_len(r->abbr);
}

void defer_abbr(obj_rec *r) {
    set_abbr(r, ABBR_PENDING);
}

static bool abbr_pending(const obj_rec *r) {
    return r->abbr[0] == ABBR_PENDING[0] && r->abbr[1] == 0;
}

int assign_pending_abbrs(int kind) {
    // Most files give every record its abbreviation: the records before the
    // first waiting one are counted only when there is one.
    size_t n = 0, waiting = SIZE_MAX;
    walk_records(kind, offsetof(obj_rec, abbr), [&](obj_rec *r) {
        if (waiting == SIZE_MAX && abbr_pending(r)) waiting = n;
        n++;
    });
    if (waiting == SIZE_MAX) return 0;
    const std::vector<obj_rec *> &records = obj_list_gathered(kind); // the list, as just walked
    abbr_counts seen;
    for (size_t i = 0; i < waiting; i++) seen[records[i]->abbr]++;
    int given = 0;
    for (size_t i = waiting; i < n; i++) {
        obj_rec *r = records[i];
        if (abbr_pending(r)) {
            char a[ABBR_SIZE];
            derive_abbr(r, abbr_taken{&seen, nullptr}, a);
            set_abbr(r, a);
            given++;
        }
        seen[r->abbr]++;
    }
    return given;
}

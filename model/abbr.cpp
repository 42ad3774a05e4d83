// Abbreviations and short display names derived from names.
//
// A name is read as "Last, First" when it holds a comma after its first
// character, else as "First Last" when a word beginning with a letter
// follows the first blank, else as one word.
#include "model/abbr.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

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

int abbr_uses(const char *abbr, const obj_rec *r, int kind) {
    int n = 0;
    for (obj_rec *o = first_obj(kind); o; o = o->next)
        if (o != r && str_equal(o->abbr, abbr)) n++;
    return n;
}

namespace {

typedef std::unordered_map<std::string, int> abbr_counts;

// The abbreviations of one kind's records, counted, with each record and
// the abbreviation it was counted under in list order. A new record tries
// up to a dozen abbreviations, and names that share a long beginning try
// them all: asking the list for each would walk it a dozen times per new
// record. Abbreviations are written in many places (the reader, the side
// box, undo, pastes), so the counts are never trusted alone: each use walks
// the list once, comparing every record and its abbreviation with what was
// counted (a few bytes each), and counts again from the first difference.
struct abbr_index {
    struct held {
        const obj_rec *r;
        char abbr[ABBR_SIZE];
    };
    std::vector<held> records;
    abbr_counts counts;
};
abbr_index abbr_indexes[OBJ_KINDS];

void uncount(abbr_index &x, size_t from) {
    for (size_t i = from; i < x.records.size(); i++) {
        auto it = x.counts.find(x.records[i].abbr);
        if (it != x.counts.end() && --it->second == 0) x.counts.erase(it);
    }
    x.records.resize(from);
}

// Brings the kind's counts up to its list as it is.
// Sets *met when the record r is in the list.
abbr_index &synced_index(int kind, const obj_rec *r, int *met) {
    abbr_index &x = abbr_indexes[kind];
    size_t i = 0;
    obj_rec *o = first_obj(kind);
    // The records are reached through the counted list (each checked to be
    // the live next one before it is read), so that the processor fetches
    // the next ones ahead rather than one link at a time.
    const size_t held_count = x.records.size();
    for (; o && i < held_count; i++) {
        const abbr_index::held &h = x.records[i];
        if (h.r != o) break;
        const obj_rec *at = h.r;
        if (i + 16 < held_count) {
            // A hint only: a record no longer in the list is never read.
            const char *ahead = (const char *)x.records[i + 16].r;
            __builtin_prefetch(ahead + offsetof(obj_rec, abbr));
            __builtin_prefetch(ahead + offsetof(obj_rec, next));
        }
        if (memcmp(h.abbr, at->abbr, ABBR_SIZE) != 0) break;
        if (at == r) *met = 1;
        o = at->next;
    }
    uncount(x, i);
    for (; o; o = o->next) {
        if (o == r) *met = 1;
        abbr_index::held h;
        h.r = o;
        memcpy(h.abbr, o->abbr, ABBR_SIZE);
        h.abbr[ABBR_SIZE - 1] = 0;
        x.records.push_back(h);
        x.counts[h.abbr]++;
    }
    return x;
}

// Whether an abbreviation is taken: by another record of the list kind
// (the kind's counts, less the record itself), or by one of the records
// counted so far (a reading pass).
struct abbr_taken {
    const obj_rec *r;
    const abbr_counts *counts;
    int own; // whether the record itself is among the counts
};

bool is_taken(const abbr_taken &t, const char *abbr) {
    auto it = t.counts->find(abbr);
    int n = it == t.counts->end() ? 0 : it->second;
    if (t.own && str_equal(t.r->abbr, abbr)) n--;
    return n > 0;
}

// The abbreviation from the name's initials, a third letter tried while
// the two-letter form is taken.
void derive_abbr(obj_rec *r, const abbr_taken &taken) {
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
    str_copy_n(a, r->abbr, ABBR_SIZE - 1);
}

// The mark a waiting abbreviation holds: no text a file gives is a lone
// control character after reading.
const char ABBR_PENDING[] = "\x01";

} // namespace

int assign_abbr(obj_rec *r, int mode) {
    if (!r) return 0;
    if (mode == -1) return short_display_name((staff_rec *)r);
    static const abbr_counts none;
    abbr_taken taken{r, &none, 0};
    if (mode >= 0 && mode < OBJ_KINDS && obj_lists[mode]) {
        abbr_index &x = synced_index(mode, r, &taken.own);
        taken.counts = &x.counts;
    }
    derive_abbr(r, taken);
    return str_len(r->abbr);
}

void defer_abbr(obj_rec *r) {
    if (r) str_copy_n(ABBR_PENDING, r->abbr, ABBR_SIZE - 1);
}

static bool abbr_pending(const obj_rec *r) {
    return r->abbr[0] == ABBR_PENDING[0] && r->abbr[1] == 0;
}

int assign_pending_abbrs(int kind) {
    // Most files give every record its abbreviation: the records before the
    // first waiting one are counted only when there is one.
    obj_rec *first = first_obj(kind);
    obj_rec *waiting = first;
    while (waiting && !abbr_pending(waiting)) waiting = waiting->next;
    if (!waiting) return 0;
    abbr_counts seen;
    for (obj_rec *r = first; r != waiting; r = r->next) seen[r->abbr]++;
    int given = 0;
    for (obj_rec *r = waiting; r; r = r->next) {
        if (abbr_pending(r)) {
            derive_abbr(r, abbr_taken{r, &seen, 0});
            given++;
        }
        seen[r->abbr]++;
    }
    return given;
}

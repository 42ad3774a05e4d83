// Abbreviations and short display names derived from names.
//
// A name is read as "Last, First" when it holds a comma after its first
// character, else as "First Last" when a word beginning with a letter
// follows the first blank, else as one word.
#include "model/abbr.h"

#include <string>
#include <unordered_map>

#include "model/objects.h"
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

// Whether an abbreviation is taken: by another record of the list kind
// (counts null), or by one of the records counted so far.
struct abbr_taken {
    const obj_rec *r;
    int kind;
    const abbr_counts *counts;
};

bool is_taken(const abbr_taken &t, const char *abbr) {
    if (t.counts) return t.counts->count(abbr) != 0;
    return abbr_uses(abbr, t.r, t.kind) > 0;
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
    derive_abbr(r, abbr_taken{r, mode, nullptr});
    return str_len(r->abbr);
}

void defer_abbr(obj_rec *r) {
    if (r) str_copy_n(ABBR_PENDING, r->abbr, ABBR_SIZE - 1);
}

int assign_pending_abbrs(int kind) {
    abbr_counts seen;
    int given = 0;
    for (obj_rec *r = first_obj(kind); r; r = r->next) {
        if (str_equal(r->abbr, ABBR_PENDING)) {
            derive_abbr(r, abbr_taken{r, kind, &seen});
            given++;
        }
        seen[r->abbr]++;
    }
    return given;
}

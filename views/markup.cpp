// The markup tokenizer, the level map and the normaliser.
//
// Every routine that changes a text deletes through delete_markup_span (or
// moves characters within the text), so that the level map, the editor's
// caret and selection and the per-character arrays follow the characters.
// A change restarts the scan from the beginning: texts are short and the
// rules interact (a deletion can bring two groups of one kind together).
#include "views/markup.h"
#include "views/text_layout.h"

#include <cstdlib>
#include <cstring>
#include <string>

uint8_t markup_on;
// With neighbours set, markup_token refreshes markup_group for scripts alone and markup_next for
// kinds other than 'g'; otherwise they still hold an earlier call's answer.
markup_token_rec markup_tok, markup_group, markup_next;
markup_edit_rec markup_edit;

// Either case of the first letter matches and shares the code; the letter as written becomes the
// token's kind, so \Bo/ gives 'B' and \bo/ gives 'b', both with code 1.
struct escape_rec {
    char upper, lower, second;
    uint8_t code;
};
// Code 4 is absent because token_at reads the point size escape itself, its number having no fixed
// length.
static const escape_rec ESCAPES[] = {
    {'B', 'b', 'o', 1}, {'I', 'i', 't', 2}, {'U', 'u', 'l', 3}, {'L', 'l', 'i', 5}};

// ---------------------------------------------------------------------------
// Tokenizer

int group_length(const char *text, char *out) {
    // The text starts just after an opening brace, hence depth 1. The result is the index of the
    // matching closing brace: 5 for a{b}c}.
    int len = (int)strlen(text), depth = 1, n = 0;
    for (; n < len; n++) {
        if (text[n] == '{')
            depth++;
        else if (text[n] == '}' && --depth == 0)
            break;
    }
    if (n >= len) n = len > 0 ? len - 1 : 0; // unclosed: up to one before the end
    if (out) {
        // The copy is cut to 248 characters, so out needs room for 249; the returned length is not
        // cut.
        int c = n < 248 ? n : 248;
        memcpy(out, text, (size_t)c);
        out[c] = 0;
    }
    return n;
}

// Reads the token at p into t; depth bounds the look at the character after
// a backslash (a run of backslashes).
static char token_at(const char *text, int p, markup_token_rec *t, int depth) {
    *t = {};
    t->pos = p;
    if (!text || p < 0 || !markup_on) return 0;
    int len = (int)strlen(text);
    if (p >= len) return 0;
    char c = text[p];
    if (c == '\r') {
        t->kind = '\r';
        t->content_start = t->content_end = p;
        return t->kind;
    }
    if (c == '^' || c == '_') {
        // The second character of a doubled mark, when scanned itself, fails the prev test below
        // and is ordinary text, unless a brace follows it.
        if (text[p + 1] == c) {
            t->kind = 'c';
            t->content_start = t->content_end = p + 1;
            return t->kind;
        }
        char prev = p > 0 ? text[p - 1] : 0;
        if (text[p + 1] == '{' || p == 0 || (prev != '\\' && prev != c)) {
            t->kind = c;
            t->script = 1;
            if (text[p + 1] == '{') {
                t->content_start = p + 2;
                t->content_end = p + 2 + group_length(text + p + 2, nullptr);
            } else {
                // Without a brace the script holds just one character: in a^xy the content runs
                // from 2 up to 3 and y stays outside.
                t->content_start = p + 1;
                t->content_end = p + 2;
            }
        }
        return t->kind;
    }
    if (c != '\\') return 0;
    if (text[p + 1] == 'p' && text[p + 2] == 't') {
        int q = p + 3;
        while ((text[q] >= '0' && text[q] <= '9') || text[q] == '.') q++;
        // The number is copied out so that atof cannot read past q; an escape without digits gives
        // size 0.
        t->point_size = (float)atof(std::string(text + p + 3, (size_t)(q - p - 3)).c_str());
        t->content_start = q;
        t->code = 4;
        t->kind = 'p';
    }
    for (const escape_rec &e : ESCAPES) {
        if (t->kind) break;
        if ((text[p + 1] == e.upper || text[p + 1] == e.lower) && text[p + 2] == e.second) {
            t->content_start = p + 3;
            t->code = e.code;
            t->kind = text[p + 1];
        }
    }
    // Until the slash is seen the match is provisional: \Bold matches B and o but fails here and
    // is treated as a backslash before a literal character.
    if (t->kind && text[t->content_start] == '/') {
        t->content_start++;
        t->content_end = t->content_start;
        return t->kind;
    }
    // No complete escape: the backslash makes the next character literal,
    // unless that character begins a token of its own.
    markup_token_rec scratch;
    // In \^{x} the script still counts, so this backslash is ordinary text; in \^x the ^ is no
    // token and the backslash becomes a 'g'.
    char next = depth < 64 ? token_at(text, p + 1, &scratch, depth + 1) : 0;
    if (next && next != 'g') {
        *t = {};
        t->pos = p;
        return 0;
    }
    *t = {};
    t->pos = p;
    if (text[p + 1] && text[p + 1] != '}') {
        t->kind = 'g';
        t->content_start = t->content_end = p + 1;
    }
    return t->kind;
}

char markup_token(const char *text, int pos, int neighbours) {
    char k = token_at(text, pos, &markup_tok, 0);
    if (!neighbours || !k) return k;
    if (markup_tok.script) token_at(text, markup_tok.content_start, &markup_group, 0);
    if (k != 'g') {
        // For ^{a}_{b} the content ends at 3, and stepping over the brace reads the next token at
        // 4. A switch has no content, so q already stands after its slash.
        int q = markup_tok.content_end;
        if ((markup_tok.script || markup_tok.content_end > markup_tok.content_start) && text[q] == '}') q++;
        token_at(text, q, &markup_next, 0);
    }
    return k;
}

// ---------------------------------------------------------------------------
// Level map

// The level map to use: the editor's, else one made for the call.
static uint8_t *own_map;
static int own_cap;

// Null when memory runs out. A growing own map is replaced without copying, so a pointer to it may
// be kept only while the text does not get longer.
static uint8_t *level_map_for(const char *text) {
    if (markup_edit.level_map) return markup_edit.level_map;
    int need = (int)strlen(text) + 101;
    if (need > own_cap) {
        free(own_map);
        own_map = (uint8_t *)malloc((size_t)need);
        own_cap = own_map ? need : 0;
    }
    return own_map;
}

// The editor's map must really have room for markup_edit.capacity entries, since build_level_map
// fills it that far.
static int map_size(const char *text) {
    int len = (int)strlen(text);
    if (markup_edit.level_map) return markup_edit.capacity > len ? markup_edit.capacity : len + 1;
    return own_cap;
}

// Shown characters get their brace depth, syntax gets LEVEL_MARKUP: a^{b} maps to 0, markup,
// markup, 1, markup.
int build_level_map(const char *text) {
    uint8_t *map = level_map_for(text);
    if (!map || !text) return 0;
    int len = (int)strlen(text), depth = 0, literal = 0, syntax_end = 0, literal_from = -1, literal_to = -1;
    markup_token_rec t;
    for (int i = 0; i < len; i++) {
        map[i] = LEVEL_MARKUP;
        char k = token_at(text, i, &t, 0);
        if (k) {
            // Only the backslash of \Bo/ begins a token; remembering where its content starts
            // keeps the letters and the slash marked as syntax too.
            if (t.content_start > syntax_end) syntax_end = t.content_start;
            if (k == 'L') literal_from = t.content_start;
            if (k == 'l' && literal) literal_to = t.content_start;
        }
        if (i == literal_from) literal = 1;
        if (i == literal_to) literal = 0;
        // In a literal span braces are ordinary characters: they take the current depth and do not
        // change it.
        if (literal) {
            map[i] = (uint8_t)depth;
            continue;
        }
        char c = text[i];
        if (c == '{')
            depth++;
        else if (c == '}')
            depth--;
        else if (i >= syntax_end && c != '\r')
            map[i] = (uint8_t)depth;
    }
    int size = map_size(text);
    // Fills the terminator's entry and the rest, so that no value from a longer text remains.
    for (int i = len; i < size; i++) map[i] = markup_on ? LEVEL_MARKUP : 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Editing

static void move_pos(int *pos, int end, int start) {
    // After deleting 3 up to 6, position 8 becomes 5, while 4 and 6 both become 3.
    if (*pos >= end)
        *pos -= end - start;
    else if (*pos > start)
        *pos = start;
}

// The end comes before the start in the arguments. Only the editor's map is shifted here; a caller
// reading the own map must rebuild it after a deletion.
int delete_markup_span(char *text, int end, int start) {
    int len = (int)strlen(text);
    if (start < 0) start = 0;
    if (end > len) end = len;
    if (end <= start) return 0;
    int n = end - start;
    // The extra one carries the terminator along, so each per-character array needs an entry for
    // it as well.
    memmove(text + start, text + end, (size_t)(len - end + 1));
    if (uint8_t *map = markup_edit.level_map) memmove(map + start, map + end, (size_t)(len - end + 1));
    if (int *b = markup_edit.baselines) memmove(b + start, b + end, sizeof(int) * (size_t)(len - end + 1));
    if (rect_rec *r = markup_edit.char_rects)
        memmove(r + start, r + end, sizeof(rect_rec) * (size_t)(len - end + 1));
    move_pos(&markup_edit.caret, end, start);
    move_pos(&markup_edit.sel_start, end, start);
    move_pos(&markup_edit.sel_end, end, start);
    (void)n;
    return 0;
}

// Deletes a token: a script's opening and its closing brace, else its syntax.
static void delete_token(char *text, const markup_token_rec &t) {
    // The closing brace goes first, because deleting the opening would shift it away from
    // content_end.
    if (t.script && t.content_start == t.pos + 2 && text[t.content_end] == '}') {
        delete_markup_span(text, t.content_end + 1, t.content_end);
        delete_markup_span(text, t.content_start, t.pos);
    } else if (t.script) {
        delete_markup_span(text, t.content_start, t.pos);
    } else {
        delete_markup_span(text, t.content_start, t.pos);
    }
}

int remove_kind_in_selection(char *text, char kind) {
    // The selection may run backwards, so its ends are put in order first.
    int s = markup_edit.sel_start < markup_edit.sel_end ? markup_edit.sel_start : markup_edit.sel_end;
    int e = markup_edit.sel_start < markup_edit.sel_end ? markup_edit.sel_end : markup_edit.sel_start;
    markup_token_rec t;
    for (int p = s; p < e && text[p];) {
        if (token_at(text, p, &t, 0) == kind) {
            int before = (int)strlen(text);
            delete_token(text, t);
            // The following text has moved onto p, so p stays and the end moves back by what was
            // deleted.
            e -= before - (int)strlen(text);
            continue;
        }
        p++;
    }
    return 0;
}

// A switch goes when the previous one of its code had the same letter: \Bo/a\Bo/b becomes \Bo/ab.
// Braces are not considered, so the state carries into and out of groups.
int remove_repeated_switch(char *text, int code) {
    char last = 0;
    markup_token_rec t;
    for (int p = 0; text[p];) {
        char k = token_at(text, p, &t, 0);
        if (k && t.code == code) {
            if (k == last) {
                delete_markup_span(text, t.content_start, p);
                continue;
            }
            last = k;
        }
        p++;
    }
    return 0;
}

// Replaces the text from pos by s (same length) without touching the
// per-character state, then rebuilds the level map.
static void rewrite(char *text, int pos, const std::string &s) {
    memcpy(text + pos, s.data(), s.size());
    build_level_map(text);
}

// Whether position p lies in a literal span (\Li/ up to \li/).
static int in_literal(const char *text, int p) {
    markup_token_rec t;
    int literal = 0;
    for (int i = 0; i < p && text[i]; i++) {
        char k = token_at(text, i, &t, 0);
        if (k == 'L')
            literal = 1;
        else if (k == 'l')
            literal = 0;
    }
    return literal;
}

int move_escapes_into_scripts(char *text) {
    build_level_map(text);
    // The pointer stays good through the loop because rewrite keeps the length and refills the
    // same map.
    uint8_t *map = level_map_for(text);
    if (!map) return 0;
    markup_token_rec t;
    for (int p = 1; text[p]; p++) {
        if (!token_at(text, p, &t, 0) || !t.script || text[p + 1] != '{' || in_literal(text, p)) continue;
        int q = p;
        // The map tells an escape's letters from shown ones. Stopping at braces and carriage
        // returns keeps an escape within its own group and line.
        while (q > 0 && map[q - 1] == LEVEL_MARKUP && text[q - 1] != '{' && text[q - 1] != '}' &&
               text[q - 1] != '\r')
            q--;
        if (q == p) continue;
        // \Bo/^{x} becomes ^{\Bo/x}
        std::string run(text + q, (size_t)(p - q));
        std::string s = std::string(text + p, 2) + run;
        rewrite(text, q, s);
        // The loop's increment then lands on the moved run inside the group, so scripts nested
        // there are handled too.
        p = q + 1;
    }
    return 0;
}

// Moves the characters from..to-1 of a text so that they start at dest
// (dest outside the range), keeping the length.
static void move_chars(char *text, int from, int to, int dest) {
    std::string piece(text + from, (size_t)(to - from));
    std::string s(text);
    s.erase((size_t)from, (size_t)(to - from));
    // dest counts in the text before the removal; places behind the piece drop by its length.
    if (dest > from) dest -= to - from;
    s.insert((size_t)dest, piece);
    memcpy(text, s.data(), s.size());
    build_level_map(text);
}

int reorder_scripts(char *text) {
    build_level_map(text);
    for (int p = 0; text[p]; p++) {
        if (!markup_token(text, p, 1) || !markup_tok.script || text[p + 1] != '{') continue;
        markup_token_rec outer = markup_tok, inner = markup_group, next = markup_next;
        // Applies when the inner group is the first thing in the outer one. In ^{^{x}y} it closes
        // at 5, so the opening at 0 moves to 6.
        if (inner.script && inner.pos == outer.content_start && text[inner.pos + 1] == '{' &&
            text[inner.content_end] == '}') {
            // ^{^{x}y} becomes ^{x}^{y}: the outer opening goes after the inner group.
            move_chars(text, p, p + 2, inner.content_end + 1);
            p = -1;
            continue;
        }
        if (next.script && text[next.pos + 1] == '{' && text[next.content_end] == '}') {
            markup_token_rec third;
            int q = next.content_end + 1;
            if (token_at(text, q, &third, 0) && third.script && third.kind == outer.kind &&
                text[q + 1] == '{' && text[third.content_end] == '}') {
                // ^{a}_{b}^{c}: the middle group moves after the third, and
                // the two groups of one kind then merge.
                move_chars(text, next.pos, next.content_end + 1, third.content_end + 1);
                // The move gives ^{a}^{c}_{b}, and merging turns that into ^{ac}_{b}.
                merge_markup(text);
                p = -1;
                continue;
            }
        }
    }
    return 0;
}

// Each token is compared with the one directly after it, then a switch also with the whole run of
// markup behind it. The map is rebuilt after each deletion because the search relies on it.
int merge_markup(char *text) {
    build_level_map(text);
    uint8_t *map = level_map_for(text);
    if (!map) return 0;
    for (int p = 0; text[p]; p++) {
        char k = markup_token(text, p, 1);
        if (!k || k == '\r') continue;
        markup_token_rec t = markup_tok, n = markup_next;
        int mergeable = t.script || t.code != 0;
        if (mergeable && n.kind == k) {
            if (t.script) {
                // Only a group right after this one merges; one inside it is nested.
                if (text[t.content_end] != '}' || text[n.pos + 1] != '{' || n.pos != t.content_end + 1)
                    continue;
                // Later characters go first so that earlier offsets hold: ^{a}^{b} loses the
                // opening at 4, then the brace at 3, leaving ^{ab}.
                delete_markup_span(text, n.pos + 2, n.pos);
                delete_markup_span(text, t.content_end + 1, t.content_end);
            } else {
                // Dropping the earlier one lets the later size stand: \pt12/\pt14/ leaves \pt14/.
                delete_markup_span(text, t.content_start, t.pos);
            }
            build_level_map(text);
            p = -1;
            continue;
        }
        if (t.script || t.code == 0) continue;
        // A switch undone or overridden by the markup right after it.
        markup_token_rec later;
        int found = 0;
        // A shown character ends the search, since the switch then has something to act on.
        for (int q = t.content_start; text[q] && map[q] == LEVEL_MARKUP;) {
            char lk = token_at(text, q, &later, 0);
            if (!lk) break;
            // 0x20 is the ASCII case bit, so \Bo/ finds \bo/: \Bo/\It/\bo/x becomes \It/x.
            if (!later.script && lk != 'g' && (lk | 0x20) == (k | 0x20)) {
                found = 1;
                break;
            }
            // A carriage return's content starts at itself; the step of one keeps the loop moving.
            q = later.content_start > q ? later.content_start : q + 1;
        }
        if (!found) continue;
        // An undone pair goes entirely, but of two sizes the later stays in force. Deleting it
        // first keeps t's offsets right.
        if (k != 'p') delete_markup_span(text, later.content_start, later.pos);
        delete_markup_span(text, t.content_start, t.pos);
        build_level_map(text);
        p = -1;
    }
    return 0;
}

// Removes repeated point sizes within text[start..end); returns how many
// characters went.
static int repeated_sizes_in(char *text, int start, int end) {
    // Each group starts afresh, so a size inside a script is not compared with the one outside,
    // nor does it replace it.
    float prev = 0;
    int removed = 0;
    markup_token_rec t;
    for (int p = start; p < end && text[p];) {
        char k = token_at(text, p, &t, 0);
        if (k == 'p') {
            if (t.point_size == prev) {
                int n = t.content_start - p;
                delete_markup_span(text, t.content_start, p);
                end -= n, removed += n;
                continue;
            }
            prev = t.point_size;
            p = t.content_start;
        } else if (k && t.script && text[p + 1] == '{') {
            // The group has shrunk by r, so the end and the closing brace's place are corrected
            // before going on behind it.
            int r = repeated_sizes_in(text, t.content_start, t.content_end);
            end -= r, removed += r;
            p = t.content_end - r + 1;
        } else {
            p++;
        }
    }
    return removed;
}

int remove_repeated_sizes(char *text, int length) {
    return repeated_sizes_in(text, 0, length);
}

int remove_empty_groups(char *text) {
    markup_token_rec t;
    for (int p = 0; text[p]; p++) {
        if (token_at(text, p, &t, 0) && t.script && text[p + 1] == '{' && text[t.content_start] == '}') {
            // Restarts because the surrounding group may now be empty: ^{_{}} becomes ^{} and then
            // nothing.
            delete_markup_span(text, t.content_start + 1, p);
            p = -1;
        }
    }
    return 0;
}

void normalise_markup(char *text, int keep_empty) {
    int keep_x = text_pos_x, keep_y = text_pos_y;
    // Repeats go before merge_markup, which ignores letter case and would delete both of two equal
    // switches with another switch between them. Sizes have their own step because their values
    // must be compared.
    for (int code = 1; code <= 3; code++) remove_repeated_switch(text, code);
    move_escapes_into_scripts(text);
    reorder_scripts(text);
    remove_repeated_sizes(text, (int)strlen(text));
    merge_markup(text);
    // Comes last because merging can empty a group: ^{\Bo/\bo/} becomes ^{}.
    if (!keep_empty) remove_empty_groups(text);
    text_pos_x = keep_x, text_pos_y = keep_y;
}

// capacity includes the terminator and stays set in markup_edit for map_size. With markup off no
// token is found, so the text is unchanged.
void prepare_markup(char *text, int capacity) {
    if (!text || capacity <= 0) return;
    markup_edit.capacity = capacity;
    if (markup_on) {
        int literal = 0;
        markup_token_rec t;
        for (int i = 0; text[i]; i++) {
            char k = token_at(text, i, &t, 0);
            if (k == 'L')
                literal = 1;
            else if (k == 'l')
                literal = 0;
            char c = text[i];
            if (literal || (c != '^' && c != '_')) continue;
            char prev = i > 0 ? text[i - 1] : 0;
            char next = text[i + 1];
            // Skips a mark after a backslash, both halves of a doubled mark, one already braced
            // and one ending the text.
            if (prev == '\\' || prev == c || next == c || next == '{' || next == 0) continue;
            // ^x becomes ^{x}; ^\x becomes ^{\x}.
            int inner = next == '\\' && text[i + 2] ? 2 : 1;
            std::string s(text);
            // The closing brace goes in first so that the opening's place is still right: a^xy
            // becomes a^x}y, then a^{x}y.
            s.insert((size_t)(i + 1 + inner), "}");
            s.insert((size_t)(i + 1), "{");
            // Each script grows the text by two characters; what exceeds the capacity is cut from
            // the end.
            if ((int)s.size() > capacity - 1) s.resize((size_t)(capacity - 1));
            memcpy(text, s.c_str(), s.size() + 1);
            // Continues at the new closing brace after the loop's increment, so the content is not
            // braced again.
            i += 1 + inner;
        }
    }
    normalise_markup(text, 0);
}

// Heap texts, bounded copies, comparisons, tab fields, word texts, dates as
// text and paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/text.h"

namespace {

TEST(HeapText, SetReplacesFreesAndKeepsEmptyOnlyWhenAsked) {
    heap_str s = nullptr;
    EXPECT_EQ(str_set("Anna", &s), 4);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "Anna");
    char *held = s;
    EXPECT_EQ(str_set(s, &s), 0); // its own text: nothing happens
    EXPECT_EQ(s, held);
    // The source lies inside the block being replaced, so the copy has to be made before the old
    // block is freed. "Anna" from its second letter gives "nna", 3 characters.
    EXPECT_EQ(str_set(s + 1, &s), 3); // a text inside the old block
    EXPECT_STREQ(s, "nna");
    // By default an empty text is stored as a null pointer, the same as setting null.
    EXPECT_EQ(str_set("", &s), 0);
    EXPECT_EQ(s, nullptr);
    str_set("x", &s);
    EXPECT_EQ(str_set(nullptr, &s), 0);
    EXPECT_EQ(s, nullptr);
    keep_empty_texts = 1;
    str_set("", &s);
    // The switch is cleared before the ASSERT, which leaves the test on failure and would
    // otherwise leave it on for the tests after it.
    keep_empty_texts = 0;
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "");
    str_free(&s);
    EXPECT_EQ(s, nullptr);
    // str_free sets the pointer to null, and a second call on that null must do nothing.
    str_free(&s);
}

TEST(BoundedCopy, CopyNNeverWritesPastNPlusOne) {
    struct {
        const char *src;
        int n;
        const char *out;
        int len;
    } cases[] = {{"abcdef", 3, "abc", 3}, {"ab", 5, "ab", 2},  {"abc", 0, "", 0},
                 {"", 4, "", 0},          {nullptr, 4, "", 0}, {"abc", -2, "", 0}};
    for (auto &c : cases) {
        char buf[8];
        // The '#' filling makes a stray write visible: any byte past the allowed part that is no
        // longer '#' was written by the copy.
        memset(buf, '#', sizeof buf);
        EXPECT_EQ(str_copy_n(c.src, buf, c.n), c.len);
        EXPECT_STREQ(buf, c.out);
        // n counts characters without the end mark, so n + 1 bytes may change. For n = 3 these are
        // bytes 0 to 3; for n of 0 or less just the end mark is written.
        int limit = c.n > 0 ? c.n + 1 : 1;
        for (int i = limit; i < 8; i++) EXPECT_EQ(buf[i], '#') << c.n << " wrote past the bound at " << i;
    }
    EXPECT_EQ(str_copy_n("abc", nullptr, 2), 0);
}

TEST(BoundedCopy, FieldCopiesStopAtTabsAndBounds) {
    char buf[8];
    memset(buf, '#', sizeof buf);
    // Here the limit includes the end mark: 4 leaves room for three characters. str_copy_n counts
    // differently, so the two limits cannot be swapped.
    EXPECT_EQ(tab_field_copy_n("abcdefgh\tx", buf, 4), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(buf[4], '#');
    EXPECT_EQ(tab_field_copy_n("ab\tcd", buf, 8), 2);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(tab_field_copy_n("ab", buf, 0), 0);
    EXPECT_EQ(str_copy_field(nullptr, buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(str_copy_field("x", nullptr), 0);
    // The result is the distance to the start of the next field, 3 letters plus the tab, not the
    // length of the copied field.
    EXPECT_EQ(tab_field_next("one\ttwo", buf), 4);
    EXPECT_STREQ(buf, "one");
}

TEST(BoundedCopy, NameLastFirstIsBounded) {
    std::string longname(400, 'a');
    // The blank makes a first name of 10 letters and a last name of 389, so the part that is moved
    // to the front is already longer than the target.
    longname[10] = ' ';
    char out[220];
    memset(out, '#', sizeof out);
    int n = name_last_first(longname.c_str(), out);
    // The target has 220 bytes: at most 219 characters and the end mark.
    EXPECT_LE(n, 219);
    EXPECT_EQ((int)strlen(out), n);
}

// str_copy_no_lf removes whole "\r\n" pairs from the end and "\n" inside the text, but keeps a
// lone "\r". str_copy_keep_cr drops just the "\n" characters, so "ab\r\n\r\n" keeps both of its
// "\r".
TEST(Copies, LineEndings) {
    char buf[32];
    struct {
        const char *src, *no_lf, *keep_cr;
    } cases[] = {{"ab\r\n\r\n", "ab", "ab\r\r"}, {"\r", "\r", "\r"}, {"a\nb", "ab", "ab"}, {"", "", ""}};
    for (auto &c : cases) {
        EXPECT_EQ(str_copy_no_lf(c.src, buf), (int)strlen(c.no_lf));
        EXPECT_STREQ(buf, c.no_lf);
        str_copy_keep_cr(c.src, buf);
        EXPECT_STREQ(buf, c.keep_cr);
    }
    // Each "\r" grows to "\r\n", so 4 characters become 6. The target has to be sized for that
    // growth.
    EXPECT_EQ(str_copy_crlf("a\rb\r", buf), 6);
    EXPECT_STREQ(buf, "a\r\nb\r\n");
}

TEST(Copies, UntilStopCharacter) {
    char buf[16];
    // The stop character is counted but not copied: three letters are stored and the result 4
    // points past the '='. Without a stop character the result is the plain length.
    EXPECT_EQ(str_copy_until("key=value", buf, '='), 4);
    EXPECT_STREQ(buf, "key");
    EXPECT_EQ(str_copy_until("keyvalue", buf, '='), 8);
    EXPECT_EQ(str_copy(nullptr, buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(str_copy("x", nullptr), 0);
}

TEST(Compare, NullsCaseAndOrder) {
    EXPECT_TRUE(str_equal(nullptr, nullptr));
    // Null and the empty text are different for str_equal, although str_set turns one into the
    // other by default.
    EXPECT_FALSE(str_equal(nullptr, ""));
    EXPECT_TRUE(str_equal_nocase("McDonald", "MCDONALD"));
    EXPECT_FALSE(str_equal_nocase("abc", "abcd"));
    EXPECT_FALSE(str_equal_nocase("\xe9", "\xc9")); // ASCII case rules only
    EXPECT_TRUE(str_prefix("Ann", "Anna"));
    EXPECT_FALSE(str_prefix("Anna", "Ann"));
    EXPECT_TRUE(str_prefix_nocase("aNN", "Anna"));
    // The order is by character code, so "B" comes before "a". Codes above 127 count as negative
    // and sort before 'A', yet "Ann" still comes before "Ann\xe9": a text that ends first is the
    // smaller one, whatever follows in the other.
    struct {
        const char *a, *b;
        int less;
    } cases[] = {{"Ann", "Anna", 1},    {"Anna", "Ann", 0}, {"abc", "abd", 1},
                 {"B", "a", 1},         {"\xe9", "A", 1},   {"A", "\xe9", 0},
                 {"Ann", "Ann\xe9", 1}, {"x", "x", 0},      {nullptr, "a", 1}};
    for (auto &c : cases) EXPECT_EQ(str_less(c.a, c.b), c.less) << (c.a ? c.a : "null") << " " << c.b;
}

TEST(Compare, LastNameFirst) {
    char out[220];
    name_last_first("Ann Lee", out);
    EXPECT_STREQ(out, "Lee Ann");
    // The second word moves to the front and the others keep their order; the final word is not
    // what counts as the last name.
    name_last_first("Ann Lee Smith", out);
    EXPECT_STREQ(out, "Lee Ann Smith");
    name_last_first("Cher", out);
    EXPECT_STREQ(out, "Cher");
    EXPECT_TRUE(name_less("Zoe Adams", "Amy Brown"));
    // The switch makes str_less compare like name_less: "Adams Zoe" comes before "Brown Amy". It
    // is a global and affects every str_less call until it is cleared.
    name_order_last_first = 1;
    EXPECT_TRUE(str_less("Zoe Adams", "Amy Brown"));
    name_order_last_first = 0;
    EXPECT_FALSE(str_less("Zoe Adams", "Amy Brown"));
}

TEST(Compare, FindingAndCounting) {
    EXPECT_EQ(str_find_char("abc", 'c'), 2);
    EXPECT_EQ(str_find_char("abc", 'x'), -1);
    // Searching for the end mark finds it, so the result is the length and not -1.
    EXPECT_EQ(str_find_char("abc", 0), 3);
    EXPECT_EQ(str_find_text("a call line", "call"), 2);
    EXPECT_EQ(str_find_text("a call line", "Call"), -1);
    EXPECT_EQ(str_find_nocase("a call line", "CALL"), 2);
    EXPECT_EQ(str_find_nocase("abc", "x"), -1);
    // A null text gives 0, the same as a match at the start, and not the -1 of "not found".
    EXPECT_EQ(str_find_nocase(nullptr, "x"), 0);
    int last = 0;
    EXPECT_EQ(count_capitals("ICU Nights", &last), 4);
    // last is the index of the final character, 9, and not that of the last capital, which stands
    // at 4.
    EXPECT_EQ(last, 9);
    EXPECT_EQ(str_count_digits("a1b22"), 3);
    EXPECT_EQ(has_wildcards("*.sch?"), 2);
    EXPECT_EQ(str_count_chars_in("a-b+c", "+-"), 2);
    // Characters are added as signed values: 1 + (-1) = 0.
    EXPECT_EQ(str_char_sum("\x01\xff"), 0);
    EXPECT_EQ(str_len(nullptr), 0);
    // The size includes the end mark, so even a null text needs 1 byte.
    EXPECT_EQ(str_size(nullptr), 1);
    EXPECT_FALSE(is_printable('\x7f'));
    EXPECT_FALSE(is_printable('\xe9'));
    EXPECT_EQ(char_upper('\xe9'), '\xe9');
}

TEST(Edit, TrimmingAndCharacterClasses) {
    struct {
        const char *in, *trim, *last_letter;
    } cases[] = {{"   ", "", " "}, {"  ab  ", "ab", "  ab"}, {"Call 2 ", "Call 2", "Call"},
                 {"x", "x", "x"},  {"7", "7", "7"},          {"", "", ""}};
    for (auto &c : cases) {
        char a[32], b[32];
        str_copy(c.in, a);
        str_copy(c.in, b);
        str_trim(a);
        EXPECT_STREQ(a, c.trim) << "'" << c.in << "'";
        trim_to_last_letter(b);
        EXPECT_STREQ(b, c.last_letter) << "'" << c.in << "'";
    }
    char buf[32] = "a1-2.5+x\x01";
    // Characters that are not numeric become blanks instead of being taken out, so the length and
    // the positions stay the same.
    str_keep_numeric(buf);
    EXPECT_STREQ(buf, " 1-2.5+  ");
    str_copy("Tel 555-1234", buf);
    char digits[16];
    EXPECT_EQ(copy_digits(buf, digits), 7);
    EXPECT_STREQ(digits, "5551234");
    // Without a target the digits are just counted.
    EXPECT_EQ(copy_digits(buf, nullptr), 7);
    str_keep_digits(buf);
    EXPECT_STREQ(buf, "    555 1234");
    str_copy("ab\tc\x80", buf);
    blank_unprintables(buf);
    EXPECT_STREQ(buf, "ab c ");
    // Setting the last character to 0 shortens the text by one. The result is the length before
    // the cut, 5.
    EXPECT_EQ(str_set_last_char(buf, 0), 5);
    EXPECT_STREQ(buf, "ab c");
    EXPECT_EQ(str_append_char(buf, 'd'), 4);
    EXPECT_STREQ(buf, "ab cd");
    EXPECT_EQ(str_last_char(buf), 'd');
    EXPECT_EQ(str_last_char(""), 0);
    str_remove_char(buf, ' ');
    EXPECT_STREQ(buf, "abcd");
    str_replace_char(buf, 'b', 'B');
    EXPECT_STREQ(buf, "aBcd");
    // The shift leaves two free bytes in front, which memcpy fills without writing an end mark
    // into the text. The buffer must have room for the added characters.
    str_shift_right(buf, 2);
    memcpy(buf, "->", 2);
    EXPECT_STREQ(buf, "->aBcd");
}

TEST(TabFields, SplitStopsAtTheCount) {
    // The tabs are overwritten with end marks and the fields point into this text, so it has to be
    // writable and must outlive them.
    char text[] = "Ann\tLee\t555\tx@y.org";
    char *f[3];
    EXPECT_EQ(tab_fields_split(text, f, 3), 3);
    EXPECT_STREQ(f[0], "Ann");
    EXPECT_STREQ(f[1], "Lee");
    EXPECT_STREQ(f[2], "555\tx@y.org"); // the rest stays in the last field
    char one[] = "alone";
    EXPECT_EQ(tab_fields_split(one, f, 3), 1);
    char empties[] = "\t\t";
    // Two tabs separate three fields, all empty: neighbouring tabs are not merged. The limit of 5
    // is not reached, so f with its 3 places is enough.
    EXPECT_EQ(tab_fields_split(empties, f, 5), 3);
    EXPECT_STREQ(f[2], "");
}

// The last two digits decide first: 11, 12 and 13 take "th", and so do 111 and 112. Otherwise the
// last digit decides, as in 101 and 1002. Negative numbers use their size without the sign.
TEST(Words, OrdinalSuffixes) {
    struct {
        int n;
        const char *s;
    } cases[] = {{0, "th"},   {1, "st"},   {2, "nd"},   {3, "rd"},  {4, "th"},   {11, "th"},
                 {12, "th"},  {13, "th"},  {20, "th"},  {21, "st"}, {22, "nd"},  {23, "rd"},
                 {101, "st"}, {111, "th"}, {112, "th"}, {-3, "rd"}, {-11, "th"}, {1002, "nd"}};
    for (auto &c : cases) EXPECT_STREQ(ordinal_suffix(c.n), c.s) << c.n;
}

TEST(Words, NumberRangesAndWeekends) {
    char buf[40];
    format_number_range(buf, 2019, 1);
    EXPECT_STREQ(buf, "2019");
    format_number_range(buf, 2019, 2);
    EXPECT_STREQ(buf, "2019 and 2020");
    // The third argument is how many numbers there are, not the last one: 2019 + 3 - 1 = 2021.
    format_number_range(buf, 2019, 3);
    EXPECT_STREQ(buf, "2019 through 2021");
    // The first argument is the number of weekends, and the sign of the second is the direction.
    // One weekend has wording of its own.
    EXPECT_STREQ(weekends_text(1, -1), "last weekend");
    EXPECT_STREQ(weekends_text(1, 1), "next weekend");
    EXPECT_STREQ(weekends_text(3, -1), "3 weekends ago");
    EXPECT_STREQ(weekends_text(2, 1), "2 weekends ahead");
    EXPECT_STREQ(plural_s(1), "");
    EXPECT_STREQ(plural_s(0), "s");
    first_year = 2025;
    last_year = 2026;
    EXPECT_STREQ(year_range_text("-"), "2025-2026");
    last_year = 2025;
    EXPECT_STREQ(year_range_text("-"), "2025");
    first_year = last_year = 0;
    EXPECT_EQ(round_int(2.5), 3);
    // Halves are rounded away from zero, so -2.5 gives -3 and not -2.
    EXPECT_EQ(round_int(-2.5), -3);
    EXPECT_EQ(round_int(2.49), 2);
}

TEST(Days, ShiftDayArray) {
    short a[1169];
    for (int i = 0; i < 1169; i++) a[i] = (short)i;
    // Days are stored from index 1 to 1164. Moving by 2 puts the old day 1 at index 3, fills days
    // 1 and 2 with 0, and drops the old days 1163 and 1164 off the end.
    shift_day_array(a, 1164, 2);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[2], 0);
    EXPECT_EQ(a[3], 1);
    EXPECT_EQ(a[1164], 1162);
    EXPECT_EQ(a[1165], 1165); // past the stored days: untouched
    for (int i = 0; i < 1169; i++) a[i] = (short)i;
    // A negative shift goes the other way: day 1 takes the old day 4, and the three days at the
    // end become 0.
    shift_day_array(a, 1164, -3);
    EXPECT_EQ(a[1], 4);
    EXPECT_EQ(a[1161], 1164);
    EXPECT_EQ(a[1162], 0);
    EXPECT_EQ(a[1164], 0);
    shift_day_array(nullptr, 1164, 3);
}

TEST(Days, DateTextRingKeepsFourTexts) {
    day_month_order = 0;
    int jd = day_number(4, 7, 2024);
    const char *t[5];
    for (int i = 0; i < 5; i++) t[i] = date_text(jd + 100 + i * 1000);
    std::string second = t[1];
    // This compares addresses, not texts. A caller can hold at most four different dates at a time
    // before the oldest text is replaced.
    EXPECT_EQ(t[0], t[4]); // the fifth day took the first day's buffer
    EXPECT_STREQ(t[1], second.c_str());
    EXPECT_STREQ(date_text(jd), "7-4-24");
    EXPECT_EQ(date_text(jd), date_text(jd)); // cached
    EXPECT_STREQ(date_text(0), "");
    // Day indexes start at 1, so index 10 is nine days after the first day and falls on jd.
    sched_first_jd = jd - 9;
    EXPECT_STREQ(index_date_text(10), "7-4-24");
    sched_first_jd = 0;
}

// ---- Paths ---------------------------------------------------------------------

TEST(Paths, Split) {
    struct {
        const char *path, *folder, *name;
    } cases[] = {
        {"/data/x.sch", "/data/", "x.sch"},
        {"x.sch", "x.sch", "x.sch"},
        {"/x.sch", "/x.sch", "x.sch"}, // the separator is the first character: stays whole
        // a file name over 22 characters gives the last 25 characters of the path
        {"/home/ann/abcdefghijklmnopqrstuvwxyz1234.sch", "/home/ann/", "jklmnopqrstuvwxyz1234.sch"},
        {"/data/", "/data/", ""},
    };
    for (auto &c : cases) {
        char p[256], name[256];
        str_copy(c.path, p);
        // The first argument is input and output at once: it is cut down to the folder. Without a
        // usable separator it is left whole, so it cannot be assumed to end in '/'.
        path_split(p, name);
        EXPECT_STREQ(p, c.folder) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
}

TEST(Paths, SlashesAndShortening) {
    char p[256] = "/data";
    path_end_slash(p);
    EXPECT_STREQ(p, "/data/");
    path_end_slash(p);
    EXPECT_STREQ(p, "/data/");
    str_copy("/data/*.sch", p);
    path_end_slash(p);
    // A path ending in a file pattern gets no slash, as that would turn the pattern into a folder.
    EXPECT_STREQ(p, "/data/*.sch");
    p[0] = 0;
    path_end_slash(p);
    EXPECT_STREQ(p, "");
    str_copy("/data/", p);
    // The result is the index of the last remaining character, 4 for the five characters of
    // "/data".
    EXPECT_EQ(path_strip_slash(p), 4);
    EXPECT_STREQ(p, "/data");

    str_copy("/home/someone/schedules/2025/department/block.sch", p);
    // The middle is replaced by "..." and the tail starts at a separator, so names at the end stay
    // whole. The 49 characters come down to 27, under the limit of 30.
    path_shorten(p, 30);
    EXPECT_STREQ(p, "/ho.../department/block.sch");
    str_copy("/a/b.sch", p);
    // The limit is a wish and not a guarantee: this path keeps its 8 characters, so a buffer must
    // not be sized by it.
    path_shorten(p, 4);
    EXPECT_STREQ(p, "/a/b.sch"); // no separator far enough in
}

TEST(Paths, Join) {
    // A last part that looks like a file, such as old.sch or *.sch, is replaced by the name, while
    // a plain folder gets a separator. A name that starts with '/' ignores the folder. With "../"
    // the ending matters: "/data/sub" climbs to "/data/", but "/data/sub/" stays in sub.
    struct {
        const char *folder, *name, *out;
    } cases[] = {
        {"/data/", "test.sch", "/data/test.sch"},
        {"/data", "test.sch", "/data/test.sch"},
        {"/data/", "my schedule.sch", "/data/my schedule.sch"},
        {"/data/", "/other/test.sch", "/other/test.sch"},
        {"/data/old.sch", "test.sch", "/data/test.sch"},
        {"/data/sub", "../x.sch", "/data/x.sch"},
        {"/data/sub/", "../x.sch", "/data/sub/x.sch"},
        {"/data/sub/*.sch", "..", "/data/*.*"},
        {"/data/sub/*.sch", "../x.sch", "/data/x.sch"},
        {"", "x.sch", "x.sch"},
    };
    for (auto &c : cases) {
        // path_join can write into name, so each case gets its own writable copy with room for a
        // whole path.
        char name[PATH_TEXT_SIZE], out[PATH_TEXT_SIZE];
        str_copy(c.name, name);
        path_join(c.folder, name, out);
        EXPECT_STREQ(out, c.out) << c.folder << " + " << c.name;
    }
    char name[PATH_TEXT_SIZE] = "../x.sch", out[PATH_TEXT_SIZE];
    path_join("/data/sub/*.sch", name, out);
    EXPECT_STREQ(name, "/data/x.sch"); // the climbed name is written back
    // With a pattern set, ".." ends in that pattern instead of "*.*". It is a global pointer and
    // is cleared again below.
    file_pattern = "*.sch";
    str_copy("..", name);
    path_join("/data/sub/*.sch", name, out);
    EXPECT_STREQ(out, "/data/*.sch");
    file_pattern = nullptr;
}

} // namespace

// The day-row codec: golden code bytes for the forms, round trips over tables
// of rows, the row lines the writer emits, and a decoder fed hostile input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/memory.h"
#include "schedfile/day_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Row = std::vector<int16_t>;

// A 1165-value row of zeros with a few stretches set.
Row day_row(std::initializer_list<std::pair<std::pair<int, int>, int>> runs = {}) {
    Row r(1165, 0);
    for (auto &run : runs)
        for (int p = run.first.first; p <= run.first.second; p++) r[p] = (int16_t)run.second;
    return r;
}

struct Coded {
    row_code_rec hdr;
    Bytes code;
    std::vector<uint16_t> table; // the checkpoint words in use
};

Coded encode(const Row &row) {
    Coded c{};
    uint8_t code[ROW_CODE_MAX];
    uint16_t cp[ROW_CHECKPOINT_WORDS];
    encode_day_row(row.data(), (int)row.size(), &c.hdr, code, cp);
    c.code.assign(code, code + (c.hdr.width == 0 ? 0 : c.hdr.bytes));
    c.table.assign(cp, cp + cp[0]);
    return c;
}

// ---- Golden code bytes ----

struct GoldenCase {
    const char *name;
    Row row;
    int width;
    int first;
    Bytes code;
};

TEST(DayCodec, GoldenForms) {
    Row ascending(1165, 0);
    ascending[0] = 99; // position 0 may hold anything
    for (int p = 1; p < 1165; p++) ascending[p] = (int16_t)p;
    Row alternating = day_row();
    for (int p = 1; p <= 40; p++) alternating[p] = p % 2 ? 3 : 5;
    const GoldenCase cases[] = {
        // Value 0 with a run of 1167 (1165 values and the two past the end).
        {"all zeros", day_row(), -1, 0, {0, 250, 250, 250, 250, 167}},
        // 250 codes as 250, 0; a run of 1165 as 250 x 4, 165; then 0 x 2 (an
        // entry in block 23, so a checkpoint table follows: first = -7).
        {"value 250", day_row({{{0, 1164}, 250}}), -1, -7, {250, 0, 250, 250, 250, 250, 165, 0, 2}},
        {"value 750", day_row({{{0, 1164}, 750}}), -1, -7, {250, 250, 250, 0, 250, 250, 250, 250, 165, 0, 2}},
        {"value 751", day_row({{{0, 1164}, 751}}), -1, -7, {251, 0xEF, 0x02, 250, 250, 250, 250, 165, 0, 2}},
        {"value -1", day_row({{{0, 1164}, -1}}), -1, -7, {251, 0xFF, 0xFF, 250, 250, 250, 250, 165, 0, 2}},
        // A run of exactly 250 is 250, 0; the entry after it starts block 5,
        // so a checkpoint table follows (first = -7).
        {"run of 250", day_row({{{0, 249}, 7}}), -1, -7, {7, 250, 0, 0, 250, 250, 250, 167}},
        {"run of 251", day_row({{{0, 250}, 7}}), -1, -7, {7, 250, 1, 0, 250, 250, 250, 166}},
        // 3, 5 over positions 1-40: one period block 252, 2, t = 40 (16-bit),
        // 3, 5 in place of the entry for the first 3.
        {"alternation", alternating, -1, 0, {0, 1, 252, 2, 40, 0, 3, 5, 0, 250, 250, 250, 250, 126}},
        {"ascending series", ascending, 0, 1, {}},
        // Short rows of distinct small values: raw bytes are shorter.
        {"raw bytes", Row{1, 200, 3, 255, 5}, 1, 0, {1, 200, 3, 255, 5}},
        {"raw 16-bit for 256", Row{1, 256, 3}, 2, 0, {1, 0, 0, 1, 3, 0}},
        {"raw 16-bit for -1", Row{1, -1, 3}, 2, 0, {1, 0, 0xFF, 0xFF, 3, 0}},
        // Empty rows of another length code by their own length, before and
        // after one of the full length.
        {"five zeros", Row(5, 0), -1, 0, {0, 7}},
        {"all zeros again", day_row(), -1, 0, {0, 250, 250, 250, 250, 167}},
        {"five zeros again", Row(5, 0), -1, 0, {0, 7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Coded got = encode(c.row);
        EXPECT_EQ(got.hdr.count, (int)c.row.size() + 2);
        EXPECT_EQ(got.hdr.width, c.width);
        EXPECT_EQ(got.hdr.first, c.first);
        EXPECT_EQ(got.code, c.code);
        if (c.width != 0) {
            EXPECT_EQ(got.hdr.bytes, (int)c.code.size());
        }
    }
}

TEST(DayCodec, PlainSeriesHeader) {
    Row r(1165, 0);
    for (int p = 1; p < 1165; p++) r[p] = (int16_t)p;
    Coded c = encode(r);
    EXPECT_EQ(c.hdr.width, 0);
    EXPECT_EQ(c.hdr.len, 1165); // last non-zero position + 1
    EXPECT_EQ(c.hdr.first, 1);
}

TEST(DayCodec, CheckpointTable) {
    // A new value every 10 positions: a pair at the first entry of each later
    // block of 50; a day row reaches block 23 (position 1166), so 23 pairs.
    Row r(1165, 0);
    for (int p = 0; p < 1165; p++) r[p] = (int16_t)(1000 + p / 10);
    Coded c = encode(r);
    ASSERT_EQ(c.hdr.width, -1);
    ASSERT_EQ(c.table.size(), 3u + 2 * 23);
    EXPECT_EQ(c.table[1], 0);
    EXPECT_EQ(c.table[2], 0);
    EXPECT_EQ(c.table[3], 50);          // position
    EXPECT_EQ(c.table[4], 5 * 4);       // byte offset: five 4-byte entries before it
    EXPECT_EQ(c.table[47], 23 * 50);    // the last pair, block 23
    EXPECT_EQ(c.code[c.table[4]], 251); // an entry starts there

    // A period block that starts a pending pair moves the pair back to the
    // block's first position and offset.
    Row s(1165, 0);
    for (int p = 0; p < 49; p++) s[p] = (int16_t)(1000 + p);
    for (int p = 49; p < 120; p++) s[p] = p % 2 ? 4 : 6;
    Coded d = encode(s);
    ASSERT_GE(d.table.size(), 5u);
    EXPECT_EQ(d.table[3], 49);
    EXPECT_EQ(d.code[d.table[4]], 252);
}

TEST(DayCodec, PeriodSearch) {
    uint8_t blk[19];
    Row r(100, 0);
    for (int p = 0; p < 100; p++) r[p] = (int16_t)(1 + p % 7); // a weekly pattern
    EXPECT_EQ(find_row_period(r.data(), 100, 0, blk), 7 + 4);
    EXPECT_EQ(blk[0], 252);
    EXPECT_EQ(blk[1], 7);
    EXPECT_EQ(blk[2] | blk[3] << 8, 100); // never past the row's end
    EXPECT_EQ(find_row_period(r.data(), 100, 79, blk), 4 + 7) << "21 values remain";
    EXPECT_EQ(find_row_period(r.data(), 100, 80, blk), 0) << "only 20 values remain";
    Row big = r;
    big[15] = 250; // within the 16 values looked at
    EXPECT_EQ(find_row_period(big.data(), 100, 0, blk), 0);
    Row neg = r;
    neg[3] = -1; // would come back as a byte of 255
    EXPECT_EQ(find_row_period(neg.data(), 100, 0, blk), 0);
    Row noise(100);
    for (int p = 0; p < 100; p++) noise[p] = (int16_t)((p * 37) % 101);
    EXPECT_EQ(find_row_period(noise.data(), 100, 0, blk), 0);
}

// ---- Round trips ----

Row decode(const Coded &c, int cap, row_decode_report *rep = nullptr) {
    Row out(cap, 0x5A5A);
    int set = decode_row_code(&c.hdr, c.code.data(), (int)c.code.size(), out.data(), cap, rep);
    EXPECT_EQ(set, c.hdr.count < cap ? c.hdr.count : cap);
    return out;
}

std::vector<std::pair<std::string, Row>> round_trip_rows() {
    std::vector<std::pair<std::string, Row>> rows;
    rows.push_back({"zeros", day_row()});
    rows.push_back({"one service all year", day_row({{{1, 1164}, 12}})});
    rows.push_back(
        {"blocks of rotations", day_row({{{1, 28}, 3}, {{29, 56}, 7}, {{57, 84}, 300}, {{85, 400}, 9}})});
    Row weekly = day_row();
    for (int p = 1; p < 1165; p++) weekly[p] = (p % 7 == 0 || p % 7 == 6) ? 0 : (int16_t)(1 + p % 3);
    rows.push_back({"weekly calls", weekly});
    Row calls = day_row();
    for (int p = 1; p < 1165; p++) calls[p] = (int16_t)(p % 4 == 0 ? 5 : 2);
    rows.push_back({"every fourth day", calls});
    Row extremes =
        day_row({{{1, 3}, -32768}, {{4, 9}, 32767}, {{10, 10}, 249}, {{11, 11}, 250}, {{12, 12}, 251}});
    rows.push_back({"extremes", extremes});
    Row series(1165, 0);
    for (int p = 1; p < 700; p++) series[p] = (int16_t)(40 + p);
    rows.push_back({"series then zeros", series});
    std::mt19937 rng(7);
    for (int k = 0; k < 40; k++) {
        int n = (int)(rng() % 1165) + 1;
        Row r(n);
        int16_t v = 0;
        for (int p = 0; p < n; p++) {
            switch (rng() % 6) {
            case 0:
                v = (int16_t)(rng() % 260);
                break;
            case 1:
                v = (int16_t)(rng() % 65536 - 32768);
                break;
            case 2:
                v = (int16_t)(rng() % 4);
                break;
            default:
                break; // keep the run going
            }
            r[p] = v;
        }
        if (k % 3 == 0)
            for (int p = 0; p < n; p++) r[p] = (int16_t)(1 + (p % (1 + k % 15)));
        rows.push_back({"random " + std::to_string(k), r});
    }
    for (int n : {1, 2, 19, 20, 21, 22, 306, 436, 1165})
        rows.push_back({"length " + std::to_string(n), Row(n, 4)});
    return rows;
}

TEST(DayCodec, RoundTrips) {
    for (const auto &[name, row] : round_trip_rows()) {
        SCOPED_TRACE(name);
        Coded c = encode(row);
        int n = (int)row.size();
        ASSERT_EQ(c.hdr.count, n + 2);
        ASSERT_LE((int)c.code.size(), ROW_CODE_MAX);
        row_decode_report rep;
        Row out = decode(c, n + 2, &rep);
        EXPECT_EQ(rep.kind, 0);
        for (int p = 0; p < n; p++) {
            int16_t want = (p == 0 && c.hdr.width == 0) ? 0 : row[p]; // a plain series restarts at 0
            ASSERT_EQ(out[p], want) << "position " << p << " width " << c.hdr.width;
        }
        EXPECT_EQ(out[n], 0);
        EXPECT_EQ(out[n + 1], 0);
        // Room past the row's count is left as it was.
        Row wide = decode(c, n + 12);
        for (int p = 0; p < n + 2; p++) ASSERT_EQ(wide[p], out[p]) << "position " << p;
        for (int p = n + 2; p < n + 12; p++) ASSERT_EQ(wide[p], 0x5A5A) << "position " << p;
    }
}

TEST(DayCodec, EncoderStaysInItsBuffer) {
    // Values that defeat every run: the run-length attempt hits its cap and
    // the raw 16-bit form (2334 bytes) is taken.
    Row r(1165);
    for (int p = 0; p < 1165; p++) r[p] = (int16_t)(1000 + (p * 7919) % 20000);
    Coded c = encode(r);
    EXPECT_EQ(c.hdr.width, 2);
    EXPECT_EQ(c.hdr.bytes, 2 * 1165);
    // Longer than a day row: cut to 1165 values.
    Row longer(5000, 3);
    EXPECT_EQ(encode(longer).hdr.count, 1167);
    row_code_rec hdr;
    uint8_t code[ROW_CODE_MAX];
    EXPECT_EQ(encode_day_row(nullptr, 5, &hdr, code, nullptr), 0);
    EXPECT_EQ(encode_day_row(r.data(), 0, &hdr, code, nullptr), 0);
    EXPECT_EQ(hdr.count, 0);
}

// ---- Kept codes ----

// What encode_day_row_kept gives for the values at row (n of them), next to
// what the encoder makes of them afresh.
void expect_kept_code_fresh(const int16_t *row, int n, const char *step) {
    SCOPED_TRACE(step);
    row_code_rec want{}, got{};
    uint8_t want_code[ROW_CODE_MAX], got_code[ROW_CODE_MAX];
    uint16_t want_cp[ROW_CHECKPOINT_WORDS], got_cp[ROW_CHECKPOINT_WORDS];
    int want_len = encode_day_row(row, n, &want, want_code, want_cp);
    int got_len = encode_day_row_kept(row, n, &got, got_code, got_cp);
    ASSERT_EQ(got_len, want_len);
    ASSERT_EQ(memcmp(&got, &want, sizeof want), 0);
    ASSERT_EQ(memcmp(got_code, want_code, (size_t)(want.bytes > 0 ? want.bytes : 0)), 0);
    ASSERT_EQ(got_cp[0], want_cp[0]);
    ASSERT_EQ(memcmp(got_cp, want_cp, sizeof(uint16_t) * want_cp[0]), 0);
}

// A row coded once and then changed where it lies, with no other sign of
// the change: the next coding is that of the new values, never the code
// kept for the old ones. A row freed and another made at its address is the
// same case.
TEST(DayCodec, KeptCodeFollowsTheValuesAtTheSamePlace) {
    struct change_case {
        const char *name;
        void (*change)(int16_t *row, int *n);
    };
    const change_case cases[] = {
        {"one day in the middle", [](int16_t *r, int *) { r[300] = 6; }},
        {"the first value (the owner's id)", [](int16_t *r, int *) { r[0] = 12; }},
        {"a day past the last one set", [](int16_t *r, int *) { r[900] = 4; }},
        {"the last day set cleared", [](int16_t *r, int *) { r[700] = 0; }},
        {"a value swapped for one as long", [](int16_t *r, int *) { r[350] = r[351] == 3 ? 5 : 3; }},
        {"a wide value", [](int16_t *r, int *) { r[200] = -2; }},
        {"all days cleared but the id", [](int16_t *r, int *) { memset(r + 1, 0, 1164 * sizeof *r); }},
        {"all days cleared", [](int16_t *r, int *) { memset(r, 0, 1165 * sizeof *r); }},
        {"the row coded shorter", [](int16_t *, int *n) { *n = 436; }},
        {"a new row of other days",
         [](int16_t *r, int *) {
             for (int p = 1; p < 1165; p++) r[p] = (int16_t)(p % 7 == 0 ? 0 : 1 + p % 5);
         }},
    };
    static int16_t row[1165];
    for (const change_case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int p = 0; p < 1165; p++) row[p] = 0;
        row[0] = 11;
        for (int p = 100; p <= 700; p++) row[p] = (int16_t)(p % 3 == 0 ? 3 : 8);
        int n = 1165;
        expect_kept_code_fresh(row, n, "first coding");
        expect_kept_code_fresh(row, n, "the same values again");
        begin_row_code_pass(); // a save begins: the code used in the last one stays
        expect_kept_code_fresh(row, n, "in the next pass");
        c.change(row, &n);
        expect_kept_code_fresh(row, n, "after the change");
        expect_kept_code_fresh(row, n, "and once more");
    }
    // Passes that do not look at a row drop its code; coding it again is as
    // fresh.
    begin_row_code_pass();
    begin_row_code_pass();
    expect_kept_code_fresh(row, 1165, "after two passes without it");
    // Dropping the kept codes changes nothing of what is coded.
    forget_kept_row_codes();
    expect_kept_code_fresh(row, 1165, "after the codes were dropped");
    row_code_rec hdr;
    uint8_t code[ROW_CODE_MAX];
    EXPECT_EQ(encode_day_row_kept(nullptr, 5, &hdr, code, nullptr), 0);
    EXPECT_EQ(encode_day_row_kept(row, 0, &hdr, code, nullptr), 0);
}

// ---- Hostile input ----

TEST(DayCodec, DecoderBoundsOnDamagedCode) {
    struct Case {
        const char *name;
        row_code_rec hdr;
        Bytes code;
        int cap;
        int kind; // expected report
    };
    const Case cases[] = {
        {"run beyond count", {10, 2, -1, 0, 2}, {7, 200}, 64, 2},
        {"run beyond cap", {1167, 2, -1, 0, 2}, {7, 200}, 8, 2},
        {"zeros beyond cap are no loss", {1167, 6, -1, 0, 6}, {0, 250, 250, 250, 250, 167}, 306, 0},
        {"period beyond count", {5, 7, -1, 0, 7}, {252, 3, 0xFF, 0xFF, 1, 2, 3}, 64, 1},
        {"period of 0", {50, 6, -1, 0, 6}, {252, 0, 10, 0, 1, 2}, 64, 3},
        {"negative period", {50, 6, -1, 0, 6}, {252, 0xFD, 10, 0, 1, 2}, 64, 3},
        {"period cut short", {50, 5, -1, 0, 5}, {252, 9, 10, 0, 1}, 64, 3},
        {"len past the code", {50, 900, -1, 0, 900}, {5, 10}, 64, 3},
        {"value without run", {50, 1, -1, 0, 1}, {5}, 64, 3},
        {"escape cut short", {50, 2, -1, 0, 2}, {251, 1}, 64, 0},
        {"raw len past the code", {50, 40, 2, 0, 80}, {1, 0, 2, 0}, 64, 3},
        {"raw beyond cap", {50, 10, 1, 0, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 4, 2},
        {"unknown width", {50, 4, 7, 0, 28}, {1, 2, 3, 4}, 64, 3},
        {"negative count", {-5, 2, -1, 0, 2}, {7, 200}, 64, 0},
        {"plain longer than cap", {2000, 2000, 0, 5, 0}, {}, 16, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Guards on both sides of the destination catch a stray store
        // (and AddressSanitizer catches reads of the code).
        std::vector<int16_t> mem(c.cap + 16, 0x7777);
        int16_t *dest = mem.data() + 8;
        uint8_t *code = c.code.empty() ? nullptr : (uint8_t *)malloc(c.code.size());
        if (code) memcpy(code, c.code.data(), c.code.size());
        row_decode_report rep;
        int set = decode_row_code(&c.hdr, code, (int)c.code.size(), dest, c.cap, &rep);
        free(code);
        EXPECT_EQ(rep.kind, c.kind);
        EXPECT_LE(set, c.cap);
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(mem[i], 0x7777);
            EXPECT_EQ(mem[8 + c.cap + i], 0x7777);
        }
    }
}

TEST(DayCodec, DecoderFuzzedInput) {
    std::mt19937 rng(11);
    for (int k = 0; k < 3000; k++) {
        int n = (int)(rng() % 64);
        uint8_t *code = (uint8_t *)malloc(n ? n : 1);
        for (int i = 0; i < n; i++) code[i] = (uint8_t)(rng() % 4 ? 245 + rng() % 11 : rng());
        row_code_rec hdr{(int32_t)(rng() % 3000) - 100, (int32_t)(rng() % 200) - 20, (int32_t)(rng() % 5) - 2,
                         0, n};
        int cap = 1 + (int)(rng() % 400);
        std::vector<int16_t> mem(cap + 2, 0x1234);
        decode_row_code(&hdr, code, n, mem.data() + 1, cap, nullptr);
        free(code);
        ASSERT_EQ(mem[0], 0x1234);
        ASSERT_EQ(mem[cap + 1], 0x1234);
    }
}

// ---- Row lines ----

struct MemFile {
    char *buf = nullptr;
    size_t size = 0;
    FILE *fp;
    MemFile() { fp = open_memstream(&buf, &size); }
    std::string text() {
        fflush(fp);
        return std::string(buf, size);
    }
    ~MemFile() {
        fclose(fp);
        free(buf);
    }
};

struct RowLines : ::testing::Test {
    MemFile mf;
    void SetUp() override {
        row_ctx = row_write_ctx{};
        row_ctx.fp = mf.fp;
        row_ctx.years = 3;
    }
    void TearDown() override { row_ctx = row_write_ctx{nullptr, 3, 0, 0, nullptr, nullptr, 0}; }
};

TEST_F(RowLines, LineForms) {
    Row ascending(1165, 0);
    for (int p = 1; p < 1165; p++) ascending[p] = (int16_t)p;
    write_day_row(ascending.data(), 1165, "ROW ", 0);
    EXPECT_EQ(mf.text(), "ROW =1167 1165 0 1 \n"); // the plain line ends in a blank

    MemFile zeros;
    row_ctx.fp = zeros.fp;
    Row z = day_row();
    write_day_row(z.data(), 1165, "ROW ", 0);
    EXPECT_EQ(zeros.text(),
              std::string("ROW =1167 6 -1 <\n") + std::string("\0\xFA\xFA\xFA\xFA\xA7", 6) + ">\n");

    MemFile table;
    row_ctx.fp = table.fp;
    Row run = day_row({{{0, 249}, 7}});
    write_day_row(run.data(), 1165, "ROW ", 0);
    // -7 and the table's size (5 words), the code, "<", LF, "<", the table, ">".
    std::string want = "ROW =1167 8 -1 -7 10 <\n" + std::string("\x07\xFA\x00\x00\xFA\xFA\xFA\xA7", 8) +
                       "<\n<" + std::string("\x05\x00\x00\x00\x00\x00\xFA\x00\x03\x00", 10) + ">\n";
    EXPECT_EQ(table.text(), want);
}

TEST_F(RowLines, PageSetPrefixTakesThePlaceOfTheAnnouncement) {
    Row targets(306, 0);
    for (int p = 0; p < 300; p++) targets[p] = (int16_t)(p % 3 ? 0 : 1000 + p);
    row_ctx.prefix = "4 ";
    write_day_row(targets.data(), 306, "GTSE", 0);
    std::string t = mf.text();
    EXPECT_EQ(t.rfind("GTSE=308 ", 0), 0u);
    EXPECT_NE(t.find(" 4 <\n"), std::string::npos);
    EXPECT_EQ(t.find("-7"), std::string::npos);
    EXPECT_NE(t.find("<\n<"), std::string::npos) << "its table still follows the block";
}

TEST_F(RowLines, ChangesRows) {
    Row base = day_row({{{1, 100}, 3}});
    Row now = base;
    row_ctx.base = base.data();
    write_day_row(now.data(), 1165, "ROW ", 0);
    EXPECT_EQ(mf.text(), "ROW =1165 0 0 0 {chgs}\n") << "unchanged: n, not n + 2";

    MemFile changed;
    row_ctx.fp = changed.fp;
    now[5] = 0; // cleared: -1
    now[6] = 9; // new value
    write_day_row(now.data(), 1165, "ROW ", 0);
    std::string t = changed.text();
    ASSERT_EQ(t.rfind("ROW =1167 ", 0), 0u);
    ASSERT_NE(t.find("{chgs}<\n"), std::string::npos);
    // Decode the block back: 0 unchanged, -1 now 0, else the new value.
    size_t start = t.find('\n') + 1;
    row_code_rec hdr{};
    sscanf(t.c_str() + 5, "%d %d %d", &hdr.count, &hdr.len, &hdr.width);
    Row out(1167);
    decode_row_code(&hdr, (const uint8_t *)t.data() + start, hdr.len * (hdr.width == 2 ? 2 : 1), out.data(),
                    1167, nullptr);
    for (int p = 0; p < 1165; p++) EXPECT_EQ(out[p], p == 5 ? -1 : p == 6 ? 9 : 0) << p;
}

TEST_F(RowLines, WhatIsNotWritten) {
    Row z = day_row();
    write_day_row(z.data(), 1165, "XPAY", ROW_SKIP_ZERO);
    write_day_row(nullptr, 1165, "ROW ", 0);
    write_day_row(z.data(), 0, "ROW ", 0);
    row_ctx.undo_snapshot = 1;
    Row r = day_row({{{1, 5}, 2}});
    write_day_row(r.data(), 1165, "FINL", 0); // no mark
    EXPECT_EQ(mf.text(), "");
    write_day_row(r.data(), 1165, "ROW ", 1);
    EXPECT_NE(mf.text(), "");
}

TEST_F(RowLines, ShortYearCutsDayRows) {
    Row r = day_row({{{1, 1164}, 2}});
    row_ctx.years = 1;
    row_ctx.block_sched = 1;
    write_day_row(r.data(), 1165, "ROW ", 0);
    EXPECT_EQ(mf.text().rfind("ROW =438 ", 0), 0u);
    MemFile two;
    row_ctx.fp = two.fp;
    row_ctx.years = 2;
    row_ctx.block_sched = 0;
    write_day_row(r.data(), 1165, "ROW ", 0);
    EXPECT_EQ(two.text().rfind("ROW =803 ", 0), 0u); // 2 x 365 + 71 values
}

// Reads one line (the row line) from fp and parses the header the way the
// schedule reader does.
row_code_rec read_row_line(FILE *fp, std::string *line) {
    char buf[200];
    EXPECT_TRUE(fgets(buf, sizeof buf, fp));
    *line = buf;
    row_code_rec h{};
    int vals[5] = {0, 0, 0, 0, 0};
    int k = sscanf(buf + 5, "%d %d %d %d %d", &vals[0], &vals[1], &vals[2], &vals[3], &vals[4]);
    (void)k;
    h = row_code_rec{vals[0], vals[1], vals[2], vals[3], vals[4]};
    return h;
}

TEST(DayRowFile, DecodeFromTheStreamStaysInStep) {
    FILE *fp = tmpfile();
    ASSERT_TRUE(fp);
    row_ctx = row_write_ctx{fp, 3, 0, 0, nullptr, nullptr, 0};
    Row a = day_row({{{0, 249}, 7}}); // run-length with a table
    Row b(1165);
    for (int p = 0; p < 1165; p++) b[p] = (int16_t)((p * 31) % 256); // raw bytes
    Row c(1165, 0);
    for (int p = 1; p < 1165; p++) c[p] = (int16_t)p; // plain
    write_day_row(a.data(), 1165, "ROW ", 0);
    fputs("NEXT=1\n", fp);
    write_day_row(b.data(), 1165, "HDAM", 0);
    fputs("NEXT=2\n", fp);
    write_day_row(c.data(), 1165, "SPDY", 0);
    fputs("NEXT=3\n", fp);
    row_ctx = row_write_ctx{nullptr, 3, 0, 0, nullptr, nullptr, 0};
    rewind(fp);

    const Row *rows[] = {&a, &b, &c};
    for (int i = 0; i < 3; i++) {
        std::string line;
        row_code_rec h = read_row_line(fp, &line);
        std::vector<int16_t> arr(1169, 0x3333);
        int16_t *holder = arr.data();
        EXPECT_EQ(decode_day_row(&holder, &h, 0, nullptr, 1169, fp), 1167);
        for (int p = 1; p < 1165; p++) ASSERT_EQ(arr[p], (*rows[i])[p]) << line << " position " << p;
        // The rest of the block is left to the line reader: a ">" line and
        // then the next tag line.
        char buf[200];
        std::string rest;
        while (fgets(buf, sizeof buf, fp) && strncmp(buf, "NEXT", 4) != 0) rest += buf;
        EXPECT_EQ(std::string(buf), "NEXT=" + std::to_string(i + 1) + "\n");
        EXPECT_TRUE(rest.empty() || rest == ">\n" || rest == "\n") << rest;
    }
    fclose(fp);
}

TEST(DayRowFile, ModeOneAllocatesAndMemoryModeReadsTheBuffer) {
    Row r = day_row({{{1, 400}, 5}});
    Coded c = encode(r);
    int16_t *holder = nullptr;
    EXPECT_EQ(decode_day_row(&holder, &c.hdr, 2, c.code.data(), 0, nullptr), 0) << "no array to fill";
    std::vector<int16_t> arr(1169);
    int16_t *into = arr.data();
    EXPECT_EQ(decode_day_row(&into, &c.hdr, 2, c.code.data(), 1169, nullptr), 1167);
    EXPECT_EQ(arr[400], 5);
    EXPECT_EQ(arr[401], 0);

    FILE *fp = tmpfile();
    fwrite(c.code.data(), 1, c.code.size(), fp);
    rewind(fp);
    row_code_rec short_row = c.hdr;
    short_row.count = 438; // a one-year row gets a full day array, and answers its own count
    EXPECT_EQ(decode_day_row(&holder, &short_row, 1, nullptr, 0, fp), 438);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder[400], 5);
    EXPECT_EQ(holder[1168], 0);
    fclose(fp);

    // A hostile count is capped before anything is allocated.
    fp = tmpfile();
    fwrite(c.code.data(), 1, c.code.size(), fp);
    rewind(fp);
    row_code_rec huge = c.hdr;
    huge.count = 2000000000;
    reset_row_decode_problems();
    EXPECT_EQ(decode_day_row(&holder, &huge, 1, nullptr, 0, fp), ROW_MAX_COUNT);
    EXPECT_EQ(row_decode_problems, 1);
    fclose(fp);
    far_free(holder);
}

TEST(DayRowFile, OverlongBinaryIsSkippedInStep) {
    FILE *fp = tmpfile();
    std::string junk(5000, 'x');
    fwrite(junk.data(), 1, junk.size(), fp);
    fputs("NEXT=1\n", fp);
    rewind(fp);
    row_code_rec h{1167, 5000, 1, 0, 5000}; // far more bytes than a row holds
    std::vector<int16_t> arr(1169);
    int16_t *holder = arr.data();
    reset_row_decode_problems();
    decode_day_row(&holder, &h, 0, nullptr, 1169, fp);
    EXPECT_GE(row_decode_problems, 1);
    char buf[64];
    ASSERT_TRUE(fgets(buf, sizeof buf, fp));
    EXPECT_STREQ(buf, "NEXT=1\n");
    fclose(fp);
}

} // namespace

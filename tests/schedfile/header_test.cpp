// The header and the line kinds: the table walker's conditions and gates, the
// reader's walk over the same table, the computed values (GMTO with the TZL
// letters, NCOK, view-configuration groups, RSIN) and the texts' byte 255.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "schedfile/header.h"
#include "schedfile/tags.h"
#include "schedfile/writer.h"
#include "shell/settings.h"

namespace {

// Captures what the line writers put on sch_fp.
struct Capture {
    // open_memstream allocates this buffer and may move it as text is added, so buf and size hold
    // good only after a flush or close.
    char *buf = nullptr;
    size_t size = 0;
    FILE *fp;
    Capture() {
        fp = open_memstream(&buf, &size);
        // sch_fp is shared by the line writers, so the newest Capture receives the output. The
        // destructor sets it to null and does not bring back an earlier stream, so nothing can be
        // written to an outer Capture once an inner one has ended.
        sch_fp = fp;
        sch_write_errors = 0;
    }
    std::string text() {
        fflush(fp);
        // The length is passed because packed flags are raw bytes, and a zero among them would
        // otherwise end the string early.
        return std::string(buf, size);
    }
    ~Capture() {
        sch_fp = nullptr;
        // Close before freeing: the stream still uses the buffer until fclose, and afterwards the
        // memory is ours to release.
        fclose(fp);
        free(buf);
    }
};

// A record of our own for the walker: rows at offsets, as sections use them.
struct demo_rec {
    // Several rows read this one field, so a single value shows how their conditions and gates
    // differ.
    int32_t a;
    int32_t pair[2];
    uint8_t flags[48];
    int16_t ids[6];
    char text[20];
    int8_t neg;
    float real;
};

// The extra condition can only hold a line back: 99 is nonzero and would satisfy TW_SET, but this
// refuses it.
int demo_test(const void *base, const tag_row *) {
    return ((const demo_rec *)base)->a != 99;
}

// One row for each mix of form, condition and gate. Tags are four characters, padded with a space,
// so a value starts at offset 5 of its line. VSET and STBY are TW_ALWAYS, yet write no line when
// all their values are zero, while PTS still writes its zeros.
const tag_row demo_rows[] = {
    {"AAAA", TF_NUMS, TW_SET, 0, 0, 1, {TAG_R(TK_I32, demo_rec, a)}, demo_test, nullptr},
    {"PAIR", TF_NUMS, TW_ANY, 0, 0, 1, {TAG_RA(TK_I32, demo_rec, pair, 2)}, nullptr, nullptr},
    {"PTS ", TF_NUMS_BLANK, TW_ALWAYS, 0, 0, 1, {TAG_RA(TK_I32, demo_rec, pair, 2)}, nullptr, nullptr},
    {"VSET", TF_FLAGS, TW_ALWAYS, 0, 0, 1, {TAG_RA(TK_U8, demo_rec, flags, 48)}, nullptr, nullptr},
    {"STBY", TF_IDS, TW_ALWAYS, 0, 0, 1, {TAG_RA(TK_I16, demo_rec, ids, 6)}, nullptr, nullptr},
    {"TEXT", TF_TEXT, TW_SET, 0, 0, 1, {TAG_RT(demo_rec, text)}, nullptr, nullptr},
    {"NEG ", TF_NUMS, TW_NEG, 0, 0, 1, {TAG_R(TK_I8, demo_rec, neg)}, nullptr, nullptr},
    {"CWT ", TF_NUMS, TW_NOT, 1, 0, 1, {TAG_R(TK_F32, demo_rec, real)}, nullptr, nullptr},
    {"BLCK", TF_NUMS, TW_ALWAYS, 0, TG_BLOCK, 1, {TAG_R(TK_I32, demo_rec, a)}, nullptr, nullptr},
    {"NOEX", TF_NUMS, TW_ALWAYS, 0, TG_NO_EXTRACT, 1, {TAG_R(TK_I32, demo_rec, a)}, nullptr, nullptr},
};
const int demo_count = sizeof demo_rows / sizeof demo_rows[0];

TEST(TagTable, FormsAndConditions) {
    struct Case {
        const char *name;
        demo_rec rec;
        uint16_t gates;
        std::string want;
    };
    demo_rec zero{};
    zero.real = 1.0f; // the default: no CWT line
    demo_rec full = zero;
    full.a = 7;
    full.pair[1] = 3;
    // Zeros after the last set flag are dropped, so these 48 flags are written as "1 0 1".
    full.flags[0] = full.flags[2] = 1;
    full.ids[0] = 4, full.ids[1] = 9;
    // Byte 255 goes out as the letter y, which gives "Dr y Who".
    snprintf(full.text, sizeof full.text, "Dr \xFF Who");
    full.neg = -2;
    full.real = 2.5f;
    demo_rec many = zero;
    // Sets flags 0, 3, 6 and 9, so 10 flags are left once the trailing zeros are dropped. Packed
    // lowest bit first, flags 0, 3 and 6 give 1 + 8 + 64 = 0x49, and flag 9 is bit 1 of the second
    // byte, 0x02.
    for (int i = 0; i < 12; i++) many.flags[i] = (uint8_t)(i % 3 == 0);
    demo_rec vetoed = zero;
    vetoed.a = 99;
    const Case cases[] = {
        {"all defaults", zero, 0, "PTS =0 0 \n"},
        {"every line", full, 0,
         "AAAA=7\nPAIR=0 3\nPTS =0 3 \nVSET=1 0 1\nSTBY=4 9\nTEXT=Dr y Who\nNEG =-2\nCWT =2.5\n"},
        // 12 flags remain: the count, LF, two bytes of bits, LF.
        {"packed flags", many, 0, "PTS =0 0 \nVSET=10\n\x49\x02\n"},
        {"extra condition refuses", vetoed, 0, "PTS =0 0 \n"},
        {"gates that hold", zero, TG_BLOCK | TG_NO_EXTRACT, "PTS =0 0 \nBLCK=0\nNOEX=0\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Capture cap;
        uint16_t keep = sch_gates;
        // A row with a gate is written only while its bit is set here, so BLCK and NOEX appear in
        // the last case alone.
        sch_gates = c.gates;
        write_tag_table(&c.rec, demo_rows, demo_count);
        sch_gates = keep;
        EXPECT_EQ(cap.text(), c.want);
    }
}

TEST(TagTable, ReaderWalksTheSameRows) {
    demo_rec rec{};
    const struct {
        // stored is the number of values taken. PAIR has room for two, so the 6 is ignored and the
        // result is 2.
        const char *line;
        int stored;
    } lines[] = {{"AAAA=12", 1}, {"PAIR=-4 5 6", 2}, {"STBY=3 8", 2},    {"TEXT=a long text that is cut", 1},
                 {"NEG =-7", 1}, {"CWT =0.75", 1},   {"VSET=1 1 0 1", 4}};
    for (const auto &l : lines) {
        const tag_row *row = find_tag_row(demo_rows, demo_count, l.line);
        // The next line uses row, so a tag that is not found must end the test here.
        ASSERT_TRUE(row) << l.line;
        EXPECT_EQ(read_tag_value(&rec, row, l.line + 5), l.stored) << l.line;
    }
    EXPECT_EQ(rec.a, 12);
    EXPECT_EQ(rec.pair[0], -4);
    EXPECT_EQ(rec.pair[1], 5);
    EXPECT_EQ(rec.ids[0], 3);
    EXPECT_EQ(rec.ids[1], 8);
    EXPECT_EQ(rec.ids[2], 0);
    // The field has 20 bytes, so 19 characters and the terminating zero fit and " cut" is lost.
    EXPECT_STREQ(rec.text, "a long text that is");
    EXPECT_EQ(rec.neg, -7);
    EXPECT_FLOAT_EQ(rec.real, 0.75f);
    EXPECT_EQ(rec.flags[3], 1);
    EXPECT_EQ(find_tag_row(demo_rows, demo_count, "ZZZZ"), nullptr);
    // The packed form is left to the reader (it reads the bytes by count).
    EXPECT_EQ(read_tag_value(&rec, find_tag_row(demo_rows, demo_count, "VSET"), "12"), 0);
}

// Zeroes a field before it is read back. The size table is indexed by the field's kind, so its
// entries must follow the order of the kinds, and a new kind needs an entry here. The null base
// suits header rows, whose fields lie in the shared sch_hdr and settings.
void clear_field(const tag_field *f) {
    static const int size[] = {4, 1, 1, 2, 2, 8, 4, 1, sizeof(char *)};
    memset(tag_field_addr(nullptr, f), 0, (size_t)size[f->kind] * f->count);
}

TEST(TagTable, HeaderRowsRoundTripThroughTheirFields) {
    // Every plain header row: write it from sch_hdr, read the value back into
    // a cleared sch_hdr, write again: the same line.
    reset_header_values();
    // Values away from zero make more rows write a line. The negative numbers and the text with a
    // space also test the reader's parsing.
    sch_hdr.olsw[0] = 1, sch_hdr.olsw[2] = 1;
    sch_hdr.trxp[1] = 4;
    sch_hdr.tmou = 25;
    sch_hdr.duty_hours_block[0] = 5, sch_hdr.duty_hours_block[3] = -120;
    snprintf(sch_hdr.wunp, sizeof sch_hdr.wunp, "pass word");
    sch_hdr.colc = -3;
    sch_hdr.lbak[3] = 20;
    settings.cancel_post_call[2] = 1;
    uint16_t keep = sch_gates;
    // Opens these gates so that rows held back in some kinds of save are tested too.
    sch_gates = TG_BLOCK | TG_NO_EXTRACT | TG_FULL | TG_NO_UNDO;
    int plain = 0;
    for (int i = 0; i < header_tag_count; i++) {
        const tag_row *row = &header_tags[i];
        if (row->form == TF_CUSTOM || row->f[0].kind == TK_STR) continue;
        std::string first;
        {
            Capture cap;
            write_tag_row(nullptr, row);
            first = cap.text();
        }
        // A row that writes nothing at its present value has no line to read back, so it is
        // neither tested nor counted.
        if (first.empty()) continue;
        plain++;
        // Header rows can point into sch_hdr or settings, so both are kept and put back, and one
        // row's clearing cannot affect the next.
        sch_header_rec saved = sch_hdr;
        settings_rec saved_settings = settings;
        // Without clearing, a reader that stored nothing would still pass, because the old value
        // would be written again.
        for (int k = 0; k < row->nfields; k++) clear_field(&row->f[k]);
        // Cuts the five characters of tag and "=" and the closing LF: "CLCO=1\n" has 7 characters,
        // so 7 - 6 leaves the single "1".
        std::string value = first.substr(5, first.size() - 6);
        read_tag_value(nullptr, row, value.c_str());
        Capture again;
        write_tag_row(nullptr, row);
        EXPECT_EQ(again.text(), first) << row->tag;
        sch_hdr = saved;
        settings = saved_settings;
    }
    sch_gates = keep;
    // Guards against a loop that skips nearly every row and so passes without testing anything.
    EXPECT_GT(plain, 50);
    reset_header_values();
    settings_set_defaults(&settings);
}

// The clinic and calendar options that the Preferences box sets are the
// settings' bytes: the file writes them from there and reads them back there.
TEST(TagTable, PreferencesOptionsGoOutAndComeBackThroughTheSettings) {
    reset_header_values();
    settings_set_defaults(&settings);
    settings.clinic_days_right = 1;
    settings.clinic_days_names = 1;
    settings.clinics_closed_holidays = 0;
    // SHHR carries two settings in one line, this one first and web_whos_on_times second, hence
    // "SHHR=1 0".
    settings.shift_times_shown = 1;
    settings.web_whos_on_times = 0;
    settings.cal_last_names = 1;
    // The place in the array is the place in the line: index 1 gives "0 1 0 0", and indexes 0 and
    // 2 below give "1 0 1 0".
    settings.cancel_post_call[1] = 1;
    settings.cancel_on_call[0] = settings.cancel_on_call[2] = 1;
    settings.cancel_on_request = 1;
    settings.cancel_tallied_svcs = 1;
    static const struct {
        const char *tag, *line;
    } want[] = {
        {"CLCO", "CLCO=1\n"},       {"CCNM", "CCNM=1\n"}, {"HOCL", "HOCL=0\n"},
        {"SHHR", "SHHR=1 0\n"},     {"CLNO", "CLNO=1\n"}, {"PCCL", "PCCL=0 1 0 0\n"},
        {"CDCL", "CDCL=1 0 1 0\n"}, {"SRCL", "SRCL=1\n"}, {"CTCL", "CTCL=1\n"},
    };
    // The state expected at the end. The comparison covers the whole structure, so a row that
    // wrote into a neighbouring setting would also fail it.
    settings_rec set = settings;
    uint16_t keep = sch_gates;
    sch_gates = TG_BLOCK | TG_NO_EXTRACT | TG_FULL | TG_NO_UNDO;
    const tag_row *rows[9] = {};
    std::string lines[9];
    for (int k = 0; k < 9; k++) {
        for (int i = 0; i < header_tag_count; i++)
            if (!strcmp(header_tags[i].tag, want[k].tag)) rows[k] = &header_tags[i];
        ASSERT_NE(rows[k], nullptr) << want[k].tag;
        Capture cap;
        write_tag_row(nullptr, rows[k]);
        lines[k] = cap.text();
        EXPECT_EQ(lines[k], want[k].line);
    }
    // Back to the defaults first, so that a value set above can return only through its line.
    settings_set_defaults(&settings);
    for (int k = 0; k < 9; k++)
        read_tag_value(nullptr, rows[k], lines[k].substr(5, lines[k].size() - 6).c_str());
    EXPECT_EQ(memcmp(&settings, &set, sizeof set), 0) << "every option read back into its settings byte";
    sch_gates = keep;
    settings_set_defaults(&settings);
    reset_header_values();
}

TEST(HeaderValues, TimeZoneLines) {
    struct Case {
        const char *name;
        const char *letters;
        int dst_now;
        const char *want;
    };
    // The first three numbers are the hours west, whether daylight time is used, and whether it is
    // on now. Eastern is 5 hours west, less 1 in summer, so 4. Arizona writes 0 0 although dst_now
    // is 1, because the zone's own rule wins. Unknown letters fall back on the machine's values
    // and name, but are still written, under TZLO.
    const Case cases[] = {
        {"Eastern in summer", "ET", 1, "GMTO=4 1 1 100 300 5 {Eastern}\nTZLA=ET\n"},
        {"Arizona", "AZ", 1, "GMTO=7 0 0 100 300 5 {Arizona}\nTZLA=AZ\n"},
        {"Hawaii", "HI", 0, "GMTO=10 0 0 100 300 5 {Hawaiian}\nTZLA=HI\n"},
        {"Australian eastern", "Au", 0, "GMTO=-10 1 0 100 300 -10 {AUS Eastern}\nTZLO=Au\n"},
        {"letters of no known zone", "XQ", 0, "GMTO=-1 1 0 100 300 5 {W. Europe}\nTZLO=XQ\n"},
        {"no letters", "", 0, "GMTO=-1 1 0 100 300 5 {W. Europe}\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset_header_values();
        sch_info = sch_save_info{};
        sch_info.tz_letters = c.letters;
        sch_info.dst_now = c.dst_now;
        sch_info.zone_name = "W. Europe";
        // Hours are counted westward, so -1 is a zone one hour east.
        sch_info.utc_hours_west = -1;
        sch_info.dst_rule = 1;
        sch_info.dst_start = 100, sch_info.dst_end = 300;
        sch_info.zone_hours = 5;
        Capture cap;
        write_tag_row(nullptr, find_tag_row(header_tags, header_tag_count, "GMTO"));
        EXPECT_EQ(cap.text(), c.want);
    }
    // Details sent (hosted) with a stored text naming another zone: the text
    // is written back, cut after its first "}".
    reset_header_values();
    sch_info = sch_save_info{};
    sch_info.zone_details = 1;
    sch_info.tz_letters = "";
    snprintf(sch_hdr.gmto_text, sizeof sch_hdr.gmto_text, "6 1 0 3 9 6 {Somewhere} tail");
    Capture cap;
    write_tag_row(nullptr, find_tag_row(header_tags, header_tag_count, "GMTO"));
    EXPECT_EQ(cap.text(), "GMTO=6 1 0 3 9 6 {Somewhere}\n");
    EXPECT_STREQ(tzl_tag(zone_by_letters("pt")), "TZLA");
    EXPECT_EQ(zone_by_letters("EST"), -1) << "only a second T cuts the letters";
    // sch_info is shared, so the zone values are cleared for the tests that follow.
    sch_info = sch_save_info{};
}

TEST(HeaderValues, MixedCaseNamesAndConfigGroups) {
    const char *upper[] = {"SMITH, JOHN", "DOE, JANE"};
    const char *mixed[] = {"Smith, John", "Doe, Jane"};
    EXPECT_EQ(names_mixed_case(upper, 2), 0);
    EXPECT_EQ(names_mixed_case(mixed, 2), 1);

    // Must start as an empty string, because each group is appended to what the buffer already
    // holds.
    char buf[64] = "";
    // Trailing zeros are dropped, which leaves {3}.
    int32_t v[] = {3, 0, 0};
    write_config_group(buf, sizeof buf, "Fj", v, 3, 1);
    EXPECT_STREQ(buf, " Fj{3}");
    int32_t z[] = {0, 0};
    write_config_group(buf, sizeof buf, "Jd", z, 2, 0);
    EXPECT_STREQ(buf, " Fj{3}") << "nothing left: nothing appended";
    // The last argument is the least number of values to keep, so two zeros are now written where
    // 0 gave no group at all.
    write_config_group(buf, sizeof buf, "Jd", z, 2, 2);
    EXPECT_STREQ(buf, " Fj{3} Jd{0 0}");
}

TEST(HeaderValues, RsinGroupsAndSharedBytes) {
    // This local vector hides the global settings, which the test does not touch.
    std::vector<uint8_t> settings(2896, 0), back(2896, 0);
    // Neighbouring bytes get different values, so a copy that is off by one shows up.
    for (int i = 0; i < 2896; i++) settings[i] = (uint8_t)(i * 7 + 1);
    uint8_t block[160];
    // A filler that marks the bytes rsin_pack does not write.
    memset(block, 0xEE, sizeof block);
    rsin_pack(settings.data(), (int)settings.size(), block);
    // Group 0: settings offset 56, two 32-bit settings narrowed to 16 bits.
    EXPECT_EQ(block[0], settings[56]);
    // Only the low two bytes of each 32-bit setting are kept, so 56 and 57 are followed by 60, and
    // 58 and 59 are left out.
    EXPECT_EQ(block[1], settings[57]);
    EXPECT_EQ(block[2], settings[60]);
    // Byte 22 ends the group at 17 and starts the group at 944: the later
    // group's value stands.
    EXPECT_EQ(block[22], settings[944]);
    EXPECT_EQ(block[155], settings[2844 + 16 + 1]);
    EXPECT_EQ(block[16], 0xEE) << "a byte of no group is left alone";
    rsin_unpack(block, back.data(), (int)back.size());
    EXPECT_EQ(back[944], settings[944]);
    // The group at block byte 17 starts at settings offset 89, so its byte 22 belongs to offset 89
    // + 5 = 94. That setting does not survive the round trip: it was 147 and comes back as 209,
    // the value of offset 944.
    EXPECT_EQ(back[17 - 17 + 89 + 5], settings[944]) << "both groups take the shared byte";
    EXPECT_EQ(back[56], settings[56]);
}

TEST(LineKinds, TextTablesTitlesAndByte255) {
    char *texts[32] = {};
    char *base[32] = {};
    // The literal is split after \xFF because the c of "cond" is a hex digit and would be read as
    // part of the escape.
    char a[] = "first",
         b[] = "se\xFF"
               "cond",
         c[] = "second";
    texts[0] = a;
    texts[9] = b;
    base[0] = a;
    {
        Capture cap;
        // The 4 is not the number of entries, since the text at index 9 is written too.
        write_text_table(texts, nullptr, 4, "PPWV");
        EXPECT_EQ(cap.text(), "PPWV=0 first\nPPWV=9 seycond\n");
    }
    {
        Capture cap;
        write_text_table(texts, base, 4, "PPWV");
        EXPECT_EQ(cap.text(), "PPWV=9 seycond\n") << "only texts that differ from the base";
    }
    char *titles[4 * 48] = {};
    // The two numbers are the index divided by 6 and the remainder: 13 = 2 * 6 + 1, and 47 = 7 * 6
    // + 5.
    titles[13] = c;      // group 0, index 13: 2 1
    titles[48 + 47] = a; // group 1 (ATIT), index 47: 7 5
    Capture cap;
    write_title_table(titles, nullptr, 4);
    EXPECT_EQ(cap.text(), "CTIT=2 1 \"second\"\nATIT=7 5 \"first\"\n");
    Capture ids;
    // A zero in first place makes the list empty: no POOL line is written, and the 5 after it is
    // not reached.
    int16_t none[] = {0, 5};
    write_id_list("POOL", none, 2);
    int32_t one[] = {42};
    write_int_list("LIST", one, 1);
    EXPECT_EQ(ids.text(), "LIST=42\n");
}

} // namespace

// The file scrambler: the round trip of a download, the key streams, and
// that a wrong key or a reply that is no schedule never replaces the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "model/calendar.h"
#include "model/generator.h"
#include "schedfile/scrambler.h"
#include "support/files.h"

namespace {

void write_all(const std::string &path, const std::string &s) {
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(s.data(), 1, s.size(), f);
    fclose(f);
}

// A schedule-like file of tag lines, its first line the marker line that
// the scrambled head overwrites.
std::string schedule_text(int lines, const std::string &extra = "") {
    std::string s = "XXXXXXXXXXXXXX marker line\n";
    for (int i = 0; i < lines; i++)
        s += "NAME=Person number " + std::to_string(i) + "\nID  =" + std::to_string(i) + "\n";
    s += extra;
    s += "SECT=data\nLAPO=scheduler on Mar 4 9:05 2025\n";
    return s;
}

struct ScramblerTest : testing::Test {
    std::string dir, path;
    void SetUp() override {
        char tmpl[] = "/tmp/scramble_testXXXXXX";
        dir = mkdtemp(tmpl);
        path = dir + "/checkout_25.sch";
        acad_sched = 1;
        sched_year = 2025;
        snprintf(lapo_held, sizeof lapo_held, "scheduler on Mar 4 9:05 2025");
    }
    void TearDown() override {
        for (const char *f : {"/checkout_25.sch", "/checkout_25.tme", "/checkout_25.tme.part"})
            remove((dir + f).c_str());
        rmdir(dir.c_str());
        lapo_held[0] = 0;
    }
    bool twin_left() { return access((dir + "/checkout_25.tme").c_str(), F_OK) == 0; }
};

TEST_F(ScramblerTest, RoundTripGivesTheFileBack) {
    const std::string plain = schedule_text(80);
    write_all(path, plain);
    EXPECT_EQ(scramble_file(path.c_str(), SCRAMBLE_WRITE), 1);
    std::string scrambled = read_file(path);
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_EQ(scrambled.substr(0, 6), "!2025!");
    EXPECT_EQ(scrambled[7], '!');
    EXPECT_EQ(scrambled.substr(8, 16), plain.substr(8, 16)); // bytes 8-23 stay plain
    EXPECT_NE(scrambled.substr(24), plain.substr(24));
    EXPECT_FALSE(twin_left());

    EXPECT_EQ(scramble_file(path.c_str(), SCRAMBLE_MARK_DEC), 1);
    std::string back = read_file(path);
    ASSERT_EQ(back.size(), plain.size());
    EXPECT_EQ(back.substr(0, 3), "dec");
    EXPECT_EQ(back[3], scrambled[6]);
    EXPECT_EQ(back.substr(4, 6), "------");
    EXPECT_EQ(back.substr(10), plain.substr(10));
    EXPECT_FALSE(twin_left());
}

// A wrong key, or a reply that is not a schedule at all, comes out as
// bytes that are no tag lines: the download stays as it came.
TEST_F(ScramblerTest, WrongKeyOrForeignReplyKeepsTheDownload) {
    write_all(path, schedule_text(80));
    ASSERT_EQ(scramble_file(path.c_str(), SCRAMBLE_WRITE), 1);
    const std::string scrambled = read_file(path);
    snprintf(lapo_held, sizeof lapo_held, "someone else on Jan 2 8:00 2024");
    EXPECT_EQ(scramble_file(path.c_str(), SCRAMBLE_MARK_DEC), 0);
    EXPECT_EQ(read_file(path), scrambled);
    EXPECT_FALSE(twin_left());

    std::string reply = "!2025!3!<html><body>";
    for (int i = 0; i < 100; i++) reply += "The service is down for maintenance, please try later. ";
    reply += "</body></html>\n";
    write_all(path, reply);
    EXPECT_EQ(scramble_file(path.c_str(), SCRAMBLE_MARK_DEC), 0);
    EXPECT_EQ(read_file(path), reply);

    // No line at all: nothing to average over, so no schedule.
    write_all(path, std::string(3000, 'x'));
    EXPECT_EQ(scramble_file(path.c_str(), SCRAMBLE_MARK_DEC | SCRAMBLE_NO_MAIN_KEY), 0);
    EXPECT_EQ(read_file(path), std::string(3000, 'x'));
    EXPECT_FALSE(twin_left());
}

TEST_F(ScramblerTest, HeadAndMainRegions) {
    // Without the main key every byte from 600 on is unchanged.
    const std::string plain = schedule_text(200);
    write_all(path, plain);
    ASSERT_EQ(scramble_file(path.c_str(), SCRAMBLE_WRITE | SCRAMBLE_NO_MAIN_KEY), 1);
    std::string s = read_file(path);
    EXPECT_EQ(s.substr(600), plain.substr(600));
    EXPECT_NE(s.substr(24, 576), plain.substr(24, 576));

    // A file of at most 24 bytes passes unchanged but for the marker.
    const std::string tiny = "ABCDEFGHIJKLMNOPQRST\nXY=\n";
    write_all(path, tiny.substr(0, 24));
    scramble_file(path.c_str(), SCRAMBLE_WRITE | SCRAMBLE_KEEP_SOURCE);
    std::string twin = read_file(dir + "/checkout_25.tme");
    ASSERT_EQ(twin.size(), 24u);
    EXPECT_EQ(twin[0], '!');
    EXPECT_EQ(twin.substr(8), tiny.substr(8, 16));
    EXPECT_EQ(read_file(path), tiny.substr(0, 24)); // flag 8 keeps the source
}

TEST_F(ScramblerTest, LongNoteLinesDoNotSpoilTheJudgment) {
    std::string note = "PNOT=3 ";
    note.append(900, 'n');
    note += "\n";
    std::string extra;
    for (int i = 0; i < 6; i++) extra += note;
    const std::string plain = schedule_text(30, extra);
    write_all(path, plain);
    ASSERT_EQ(scramble_file(path.c_str(), SCRAMBLE_WRITE), 1);
    EXPECT_EQ(scramble_file(path.c_str(), SCRAMBLE_MARK_DEC), 1);
    EXPECT_EQ(read_file(path).substr(10), plain.substr(10));
}

TEST(KeyStream, RepeatableAndLeavesTheGeneratorAlone) {
    rand_seed = 4242;
    rand_seeded = 0;
    uint8_t a[16], b[16], z[16], zero[16] = {};
    make_key_stream("abc", a);
    make_key_stream("abc", b);
    EXPECT_EQ(memcmp(a, b, 16), 0);
    EXPECT_EQ(rand_seed, 4242);
    EXPECT_EQ(rand_seeded, 0);
    make_key_stream("abd", b);
    EXPECT_NE(memcmp(a, b, 16), 0);
    make_key_stream(nullptr, z);
    EXPECT_EQ(memcmp(z, zero, 16), 0);

    uint8_t buf[300], orig[300];
    for (int i = 0; i < 300; i++) buf[i] = orig[i] = (uint8_t)(i * 7);
    scramble_block(buf, a, 250, 17);
    EXPECT_EQ(memcmp(buf, orig, 17), 0);
    EXPECT_EQ(memcmp(buf + 250, orig + 250, 50), 0);
    EXPECT_NE(memcmp(buf + 17, orig + 17, 233), 0);
    scramble_block(buf, a, 250, 17);
    EXPECT_EQ(memcmp(buf, orig, 300), 0);
}

} // namespace

// The settings block: its size, the place of its fields and its compiled-in
// defaults, byte for byte.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/rect.h"
#include "shell/settings.h"

namespace {

// U8 stands for one byte, I32 for four bytes with the lowest first, and F32 for a four-byte float
// in the host's own order.
enum width_kind { U8, I32, F32 };

// One double can carry all three kinds: it holds each 32-bit integer exactly, and a fraction such
// as 0.4 is rounded to float only when the image is built.
struct default_value {
    int offset;
    width_kind kind;
    double value;
};

// Every field whose compiled-in value is not zero, by offset. The i32 at 1058
// with 16777216 is the old four-byte view of the bytes 1058-1061, the last of
// which is `file_locking`.
const default_value nonzero_defaults[] = {
    {40, F32, 1.0}, {44, F32, 0.5}, {419, U8, 28},   {48, F32, 0.4},        {52, U8, 1},    {88, U8, 1},
    {92, U8, 1},    {93, U8, 1},    {540, U8, 3},    {543, U8, 1},          {725, U8, 1},   {751, U8, 1},
    {753, U8, 1},   {781, U8, 1},   {782, U8, 1},    {783, U8, 1},          {784, U8, 1},   {785, U8, 1},
    {809, U8, 3},   {830, U8, 1},   {841, U8, 1},    {856, U8, 1},          {896, U8, 1},   {937, U8, 1},
    {980, U8, 2},   {1018, U8, 1},  {1053, U8, 1},   {1054, U8, 1},         {1061, U8, 1},  {1062, U8, 1},
    {1064, U8, 1},  {1065, U8, 1},  {1066, U8, 255}, {1067, U8, 1},         {1170, U8, 1},  {1328, U8, 2},
    {1330, U8, 1},  {1492, U8, 1},  {1530, U8, 1},   {1531, U8, 1},         {1532, U8, 1},  {1559, U8, 1},
    {1576, U8, 2},  {1601, U8, 1},  {1654, U8, 1},   {1767, U8, 1},         {1768, U8, 1},  {1920, U8, 1},
    {1924, I32, 7}, {1960, U8, 1},  {2076, U8, 1},   {2099, U8, 1},         {2120, I32, 6}, {2128, U8, 1},
    {2174, U8, 1},  {2180, U8, 1},  {2457, U8, 1},   {2552, U8, 3},         {2597, U8, 1},  {2599, U8, 1},
    {2600, U8, 1},  {2608, I32, 1}, {2612, U8, 1},   {2696, U8, 1},         {2697, U8, 1},  {2710, U8, 1},
    {2720, I32, 5}, {2724, U8, 1},  {2750, U8, 1},   {2751, U8, 1},         {2831, U8, 1},  {2836, I32, 30},
    {2868, I32, 6}, {2876, I32, 1}, {2895, U8, 1},   {1058, I32, 16777216},
};

// The block image the table describes: zero everywhere else.
void expected_image(unsigned char *img) {
    memset(img, 0, SETTINGS_SIZE);
    for (const auto &d : nonzero_defaults) {
        if (d.kind == U8) img[d.offset] = (unsigned char)d.value;
        if (d.kind == I32) {
            // 16777216 is 0x01000000, so its bytes are 0, 0, 0 and 1, and the 1 falls on offset
            // 1061. The table also lists 1061 by itself with the value 1; entries that overlap
            // have to agree, as the later one overwrites the earlier.
            uint32_t v = (uint32_t)(int32_t)d.value;
            for (int i = 0; i < 4; i++) img[d.offset + i] = (unsigned char)(v >> (8 * i));
        }
        if (d.kind == F32) {
            // The value is narrowed before it is copied, so that 0.4 gets the same rounding as a
            // float constant. The copy goes through memcpy because the image is a plain byte array
            // without float alignment.
            float f = (float)d.value;
            memcpy(img + d.offset, &f, 4);
        }
    }
}

TEST(SettingsBlock, CompiledInDefaultsMatchTheLayoutByteForByte) {
    unsigned char img[SETTINGS_SIZE];
    expected_image(img);
    const unsigned char *got = (const unsigned char *)&settings_defaults;
    // A mismatch does not stop the loop, so one run lists all the offsets that differ.
    for (int i = 0; i < SETTINGS_SIZE; i++) EXPECT_EQ(got[i], img[i]) << "offset " << i;
}

TEST(SettingsBlock, NamedFieldsSitAtTheirOffsets) {
    settings_rec s;
    // The block starts from zero, so a byte that is set below can only come from the field just
    // written.
    memset(&s, 0, sizeof s);
    const unsigned char *b = (const unsigned char *)&s;
    // The four bytes all differ, so finding 4 at the first offset and 1 at the last proves both
    // the place of the field and its byte order.
    s.target_days = 0x01020304; // an i32 at an odd-aligned offset
    EXPECT_EQ(b[1924], 4);
    EXPECT_EQ(b[1927], 1);
    snprintf(s.last_path, sizeof s.last_path, "/x/y.sch");
    // Nine bytes are the eight characters and their terminator.
    EXPECT_EQ(memcmp(b + 545, "/x/y.sch", 9), 0);
    EXPECT_EQ(sizeof s.last_path, 180u);
    EXPECT_EQ(sizeof s.web_login, 24u);
    EXPECT_EQ(sizeof s.tz_letters, 26u);
    s.logic_open = 7;
    EXPECT_EQ(b[2116], 7);
    s.ppto_size[1] = -1;
    // In two's complement -1 sets all the bits, so both ends of the second element, 2856 and 2859,
    // must read 0xff.
    EXPECT_EQ(b[2856], 0xff);
    EXPECT_EQ(b[2859], 0xff);
    EXPECT_EQ(b[2895], 0);
}

TEST(SettingsBlock, TheLiveBlockStartsAsTheDefaultsAndResetsToThem) {
    settings_rec s;
    // The block is filled with a value that is neither zero nor a usual default, so a byte the
    // reset skips would stand out.
    memset(&s, 0x5a, sizeof s);
    settings_set_defaults(&s);
    EXPECT_EQ(memcmp(&s, &settings_defaults, sizeof s), 0);
    EXPECT_EQ(settings_defaults.skill_level, 2);
    EXPECT_EQ(settings_defaults.remember_pwd, 1);
    EXPECT_EQ(settings_defaults.file_locking, 1);
    EXPECT_FLOAT_EQ(settings_defaults.clinic_scale2, 0.4f);
}

// ---- A block read from disk, held to the screen and to its ranges ----

// One monitor: work area 0,0 to 1400,960.
int one_screen(int32_t, int32_t, rect_rec *area) {
    *area = rect_rec{0, 0, 1400, 960};
    // The two numbers passed in are ignored, so each call gets this one work area and the expected
    // values do not depend on the machine.
    return 1;
}

TEST(SettingsHold, PlacesAndSizesFitTheWorkArea) {
    struct {
        const char *name;
        // The main window is kept as left, top, right and bottom. One that is off the edge is
        // moved and keeps its size: 1300 to 1900 is 600 wide, so it ends up at 800 to 1400. One
        // whose right side lies left of its left side is set back to zeros, which mean unset.
        int32_t main[4], want_main[4];
        // The box is kept as a corner and a size instead. A negative size becomes 0 but still
        // counts as one pixel for the place, so a corner far below the screen stops at 959. A
        // corner near INT32_MAX plus a size does not fit in 32 bits, so the sums need a wider
        // type.
        int32_t pos[2], size[2], want_pos[2], want_size[2];
    } cases[] = {
        {"unset stays unset", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {"inside stays",
         {10, 10, 810, 610},
         {10, 10, 810, 610},
         {100, 200},
         {300, 400},
         {100, 200},
         {300, 400}},
        {"too large",
         {-5, -5, 32767, 32767},
         {0, 0, 1400, 960},
         {50, 50},
         {32767, 32767},
         {0, 0},
         {1400, 960}},
        {"off the far edge",
         {1300, 900, 1900, 1300},
         {800, 560, 1400, 960},
         {5000, 5000},
         {200, 100},
         {1200, 860},
         {200, 100}},
        {"sums that pass int32",
         {INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX},
         {1390, 950, 1400, 960},
         {INT32_MIN, INT32_MAX},
         {INT32_MIN, -1},
         {0, 959},
         {0, 0}},
        {"not a rectangle", {500, 500, 100, 100}, {0, 0, 0, 0}, {-1, -1}, {10, 10}, {0, 0}, {10, 10}},
    };
    for (auto &c : cases) {
        // Each case starts from a fresh copy of the defaults, so nothing held in one case carries
        // over to the next.
        settings_rec s = settings_defaults;
        memcpy(s.main_rect, c.main, sizeof c.main);
        memcpy(s.logic_pos, c.pos, sizeof c.pos);
        memcpy(s.logic_size, c.size, sizeof c.size);
        settings_hold_to_screen(&s, one_screen);
        for (int i = 0; i < 4; i++) EXPECT_EQ(s.main_rect[i], c.want_main[i]) << c.name << " main " << i;
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(s.logic_pos[i], c.want_pos[i]) << c.name << " place " << i;
            EXPECT_EQ(s.logic_size[i], c.want_size[i]) << c.name << " size " << i;
        }
    }
}

TEST(SettingsHold, ValuesWithoutAMeaningFallBackToTheirDefaults) {
    settings_rec s = settings_defaults;
    s.show_state = 1;
    s.web_client_mode = 3;
    s.skill_level = 200;
    s.tally_kind = 2; // a meaning: kept
    s.target_days = -4;
    s.fill_weights[2] = 250;
    s.fill_weights[3] = 100; // kept
    // Comparisons with a NaN are false, so a check that only asks whether the value is too small
    // or too large would let it through.
    s.table_scale = NAN;
    s.clinic_scale = 1e30f;
    // This leaves the text without a terminator. Holding the ranges has to put one in the last
    // byte, or the strlen calls below would read on into the next fields.
    memset(s.last_path, 'x', sizeof s.last_path);
    memset(s.tz_letters, 'y', sizeof s.tz_letters);
    settings_hold_ranges(&s);
    const settings_rec &d = settings_defaults;
    EXPECT_EQ(s.show_state, d.show_state);
    EXPECT_EQ(s.web_client_mode, d.web_client_mode);
    EXPECT_EQ(s.skill_level, d.skill_level);
    EXPECT_EQ(s.tally_kind, 2);
    EXPECT_EQ(s.target_days, d.target_days);
    EXPECT_EQ(s.fill_weights[2], d.fill_weights[2]);
    EXPECT_EQ(s.fill_weights[3], 100);
    // A NaN is not equal even to itself, so this would also fail if the value had been left as it
    // was.
    EXPECT_EQ(s.table_scale, d.table_scale);
    EXPECT_EQ(s.clinic_scale, d.clinic_scale);
    EXPECT_EQ(strlen(s.last_path), sizeof s.last_path - 1);
    EXPECT_EQ(strlen(s.tz_letters), sizeof s.tz_letters - 1);
    // The defaults themselves pass unchanged.
    settings_rec untouched = settings_defaults;
    // Each default must lie within its own range. Otherwise a bad value would be replaced by one
    // that the next pass rejects again.
    settings_hold_ranges(&untouched);
    settings_hold_to_screen(&untouched, one_screen);
    EXPECT_EQ(memcmp(&untouched, &settings_defaults, sizeof untouched), 0);
}

} // namespace

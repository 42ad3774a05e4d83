// The settings block: its size, the place of its fields and its compiled-in
// defaults, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "shell/settings.h"

namespace {

enum width_kind { U8, I32, F32 };

struct default_value {
    int offset;
    width_kind kind;
    double value;
};

// Every field whose compiled-in value is not zero, by offset. The i32 at 1058
// with 16777216 is the old four-byte view of the bytes 1058-1061, the last of
// which is `file_locking`.
const default_value nonzero_defaults[] = {
    {40, F32, 1.0}, {44, F32, 0.5},  {48, F32, 0.4},        {52, U8, 1},    {88, U8, 1},     {92, U8, 1},
    {93, U8, 1},    {540, U8, 3},    {543, U8, 1},          {725, U8, 1},   {751, U8, 1},    {753, U8, 1},
    {781, U8, 1},   {782, U8, 1},    {783, U8, 1},          {784, U8, 1},   {785, U8, 1},    {809, U8, 3},
    {830, U8, 1},   {841, U8, 1},    {856, U8, 1},          {896, U8, 1},   {937, U8, 1},    {980, U8, 2},
    {1018, U8, 1},  {1053, U8, 1},   {1054, U8, 1},         {1061, U8, 1},  {1062, U8, 1},   {1064, U8, 1},
    {1065, U8, 1},  {1066, U8, 255}, {1067, U8, 1},         {1170, U8, 1},  {1328, U8, 2},   {1330, U8, 1},
    {1492, U8, 1},  {1530, U8, 1},   {1531, U8, 1},         {1532, U8, 1},  {1559, U8, 1},   {1576, U8, 2},
    {1601, U8, 1},  {1654, U8, 1},   {1767, U8, 1},         {1768, U8, 1},  {1920, U8, 1},   {1924, I32, 7},
    {1960, U8, 1},  {2076, U8, 1},   {2099, U8, 1},         {2120, I32, 6}, {2128, U8, 1},   {2174, U8, 1},
    {2180, U8, 1},  {2457, U8, 1},   {2552, U8, 3},         {2597, U8, 1},  {2599, U8, 1},   {2600, U8, 1},
    {2608, I32, 1}, {2612, U8, 1},   {2696, U8, 1},         {2697, U8, 1},  {2710, U8, 1},   {2720, I32, 5},
    {2724, U8, 1},  {2750, U8, 1},   {2751, U8, 1},         {2831, U8, 1},  {2836, I32, 30}, {2868, I32, 6},
    {2876, I32, 1}, {2895, U8, 1},   {1058, I32, 16777216},
};

// The block image the table describes: zero everywhere else.
void expected_image(unsigned char *img) {
    memset(img, 0, SETTINGS_SIZE);
    for (const auto &d : nonzero_defaults) {
        if (d.kind == U8) img[d.offset] = (unsigned char)d.value;
        if (d.kind == I32) {
            uint32_t v = (uint32_t)(int32_t)d.value;
            for (int i = 0; i < 4; i++) img[d.offset + i] = (unsigned char)(v >> (8 * i));
        }
        if (d.kind == F32) {
            float f = (float)d.value;
            memcpy(img + d.offset, &f, 4);
        }
    }
}

TEST(SettingsBlock, CompiledInDefaultsMatchTheLayoutByteForByte) {
    unsigned char img[SETTINGS_SIZE];
    expected_image(img);
    const unsigned char *got = (const unsigned char *)&settings_defaults;
    for (int i = 0; i < SETTINGS_SIZE; i++) EXPECT_EQ(got[i], img[i]) << "offset " << i;
}

TEST(SettingsBlock, NamedFieldsSitAtTheirOffsets) {
    settings_rec s;
    memset(&s, 0, sizeof s);
    const unsigned char *b = (const unsigned char *)&s;
    s.target_days = 0x01020304; // an i32 at an odd-aligned offset
    EXPECT_EQ(b[1924], 4);
    EXPECT_EQ(b[1927], 1);
    snprintf(s.last_path, sizeof s.last_path, "/x/y.sch");
    EXPECT_EQ(memcmp(b + 545, "/x/y.sch", 9), 0);
    EXPECT_EQ(sizeof s.last_path, 180u);
    EXPECT_EQ(sizeof s.web_login, 24u);
    EXPECT_EQ(sizeof s.tz_letters, 26u);
    s.logic_open = 7;
    EXPECT_EQ(b[2116], 7);
    s.ppto_size[1] = -1;
    EXPECT_EQ(b[2856], 0xff);
    EXPECT_EQ(b[2859], 0xff);
    EXPECT_EQ(b[2895], 0);
}

TEST(SettingsBlock, TheLiveBlockStartsAsTheDefaultsAndResetsToThem) {
    settings_rec s;
    memset(&s, 0x5a, sizeof s);
    settings_set_defaults(&s);
    EXPECT_EQ(memcmp(&s, &settings_defaults, sizeof s), 0);
    EXPECT_EQ(settings_defaults.skill_level, 2);
    EXPECT_EQ(settings_defaults.remember_pwd, 1);
    EXPECT_EQ(settings_defaults.file_locking, 1);
    EXPECT_FLOAT_EQ(settings_defaults.clinic_scale2, 0.4f);
}

} // namespace

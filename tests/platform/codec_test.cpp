/*
 * Converts code-page bytes to QString and back, checking exact results.
 */
#include <gtest/gtest.h>

#include "platform/codec.h"

TEST(Codec, EveryByteSurvivesTheRoundTrip) {
    char all[256];
    // Zero is left out, since it would end the string early.
    for (int i = 1; i < 256; i++) all[i - 1] = (char)i;
    all[255] = 0;
    EXPECT_EQ(qs_to_cp(cp_to_qs(all)), std::string(all));
}

TEST(Codec, HighBlockMapsToUnicode) {
    EXPECT_EQ(cp_to_qs("\x80").at(0).unicode(), 0x20AC); // euro sign
    EXPECT_EQ(cp_to_qs("\xe9").at(0).unicode(), 0x00E9);
    EXPECT_EQ(qs_to_cp(QString(QChar(0x4E2D))), "?");
    char buf[3];
    // Two characters and the NUL fill buf; the count excludes the NUL.
    EXPECT_EQ(qs_to_cp_buf(QStringLiteral("abcdef"), buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "ab");
}

// The proxy messages and the primitives under them, against published
// values: the DES and MD4 test vectors and the NTLMv1 responses of the
// password "Password" to the challenge 0123456789abcdef.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "web/ntlm.h"

namespace {

std::string hex(const uint8_t *b, int n) {
    std::string s;
    // Two digits and the terminator; %02x keeps a leading zero, so n bytes give 2n digits.
    char t[3];
    for (int i = 0; i < n; i++) snprintf(t, sizeof t, "%02x", b[i]), s += t;
    return s;
}

// Reads two digits per byte until the terminator and checks no bound, so out needs half the text's
// length: 16 digits fill 8 bytes.
void unhex(const char *h, uint8_t *out) {
    for (int i = 0; h[i * 2]; i++) sscanf(h + i * 2, "%2hhx", &out[i]);
}

const uint8_t CHALLENGE[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

TEST(Ntlm, DesAndMd4MatchTheirStandardsVectors) {
    uint8_t key[8], block[8];
    unhex("133457799bbcdff1", key);
    unhex("0123456789abcdef", block);
    // The block is changed in place: the second call, with 1 as its last argument, starts from the
    // ciphertext of the first and must bring the plain block back.
    des_encrypt_block(block, key, 0);
    EXPECT_EQ(hex(block, 8), "85e813540f0ab405");
    des_encrypt_block(block, key, 1);
    EXPECT_EQ(hex(block, 8), "0123456789abcdef");

    // The 80-digit text is longer than MD4's 64-byte block, so the digest must carry its state
    // from one block to the next.
    struct {
        const char *text, *digest;
    } md4s[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "e33b4ddc9c38f2199c3e7b164fcc0536"},
    };
    for (auto &c : md4s) {
        uint8_t d[16];
        md4((const uint8_t *)c.text, (int)strlen(c.text), d);
        EXPECT_EQ(hex(d, 16), c.digest) << c.text;
    }
}

TEST(Ntlm, Base64RoundTripsAndPads) {
    struct {
        const char *bytes, *text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (auto &c : cases) {
        char out[32];
        int n = base64_encode((const uint8_t *)c.bytes, out, (int)strlen(c.bytes));
        EXPECT_STREQ(out, c.text);
        EXPECT_EQ(n, (int)strlen(c.text));
        uint8_t back[32];
        EXPECT_EQ(base64_decode(c.text, back, sizeof back), (int)strlen(c.bytes));
        EXPECT_EQ(std::string((char *)back, strlen(c.bytes)), c.bytes);
    }
    // Sixteen bytes are five groups of three, 20 characters, and one byte over, which gives two
    // characters and two pads; the padding thus starts at 22.
    uint8_t sixteen[16] = {0};
    char out[32];
    base64_encode(sixteen, out, 16);
    EXPECT_EQ(std::string(out).substr(22), "==");
}

TEST(Ntlm, SpreadKeysHaveOddParity) {
    uint8_t seven[7] = {0xff, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9a}, eight[8];
    spread_des_key(seven, eight);
    for (uint8_t b : eight) EXPECT_EQ(__builtin_popcount(b) % 2, 1) << (int)b;
    // The first seven key bits are all ones, already an odd count, so the low parity bit stays 0:
    // 11111110.
    EXPECT_EQ(eight[0], 0xfe);
}

TEST(Ntlm, ResponsesAreThePublishedOnes) {
    uint8_t lm[24], nt[24];
    ntlm_responses(CHALLENGE, "Password", lm, nt);
    EXPECT_EQ(hex(lm, 24), "98def7b87f88aa5dafe2df779688a172def11c7d5ccdef13");
    EXPECT_EQ(hex(nt, 24), "67c43011f30298a2ad35ece64f16331c44bdbed927841f94");

    // Past 14 characters the LM hash reads no further; the NT hash does.
    uint8_t lm2[24], nt2[24], lm3[24], nt3[24];
    // The first 14 letters differ only in case and the tails differ altogether, so equal LM
    // responses also show that case is folded.
    ntlm_responses(CHALLENGE, "ABCDEFGHIJKLMNopq", lm2, nt2);
    ntlm_responses(CHALLENGE, "abcdefghijklmnXYZ", lm3, nt3);
    EXPECT_EQ(hex(lm2, 24), hex(lm3, 24));
    EXPECT_NE(hex(nt2, 24), hex(nt3, 24));
}

TEST(Ntlm, MessagesHaveTheirLayout) {
    char t1[NTLM_TYPE1_TEXT];
    ntlm_type1_msg(t1, nullptr);
    EXPECT_STREQ(t1, "TlRMTVNTUAABAAAAAgIAAA==");

    uint8_t msg[NTLM_TYPE3_MAX];
    int n = ntlm_type3_bytes(CHALLENGE, "user", "Password", "WS01", msg);
    // The texts start after the two 24-byte responses, 52 + 24 + 24 = 100, and take one byte per
    // character.
    ASSERT_EQ(n, 100 + 4 + 4);
    // The explicit length keeps the signature's closing zero byte in the comparison.
    EXPECT_EQ(std::string((char *)msg, 8), std::string("NTLMSSP\0", 8));
    EXPECT_EQ(msg[8], 3);
    // Fields are little-endian: bytes 18 00 read as 24.
    auto u16 = [&](int at) { return msg[at] | msg[at + 1] << 8; };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(u16(12), 24);
    EXPECT_EQ(u32(16), 52); // LM
    EXPECT_EQ(u16(20), 24);
    EXPECT_EQ(u32(24), 76); // NT
    // An empty field still has an offset; taking no room, it shares 100 with the user name.
    EXPECT_EQ(u16(28), 0);
    EXPECT_EQ(u32(32), 100); // the empty domain
    EXPECT_EQ(u16(36), 4);
    EXPECT_EQ(u32(40), 100); // user
    EXPECT_EQ(u16(44), 4);
    EXPECT_EQ(u32(48), 104); // workstation
    EXPECT_EQ(hex(msg + 52, 24), "98def7b87f88aa5dafe2df779688a172def11c7d5ccdef13");
    EXPECT_EQ(hex(msg + 76, 24), "67c43011f30298a2ad35ece64f16331c44bdbed927841f94");
    EXPECT_EQ(std::string((char *)msg + 100, 8), "userWS01");
}

} // namespace

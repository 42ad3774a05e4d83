// The NTLM proxy messages over our own DES, MD4 and base64.
//
// DES and MD4 are the standard algorithms (the DES standard's tables; MD4's
// rounds, constants and padding), written out here because the program
// links no crypto library. They serve this one exchange: the LM response
// encrypts the 8-byte challenge under three keys cut from the LM hash, the
// NT response the same under keys cut from the MD4 of the password's
// 16-bit characters. Secrets live on the stack for one computation and are
// wiped before the routine returns.
#include "web/ntlm.h"

#include <cstdio>
#include <cstring>

#include "model/term.h"
#include "platform/system.h"

// Builds the two NTLM messages a client sends to a proxy, as base64 text, along with the ciphers
// they need. For the type-3 message, ntlm_type3_msg decodes the challenge, obtains the password
// through proxy_pwd_reader and hands both to ntlm_type3_bytes. That lays out the fields and has
// ntlm_responses fill in the two answers, which run through MD4, key spreading and DES. The
// globals here are the state that outlives a call, so the account and the reader must be set
// before a type-3 message is built; otherwise the answers are computed for an empty password.
char proxy_user[NTLM_USER_SIZE];
char proxy_pwd_form[NTLM_SECRET_SIZE];
int (*proxy_pwd_reader)(const char *form, char *out, int size);

// Overwrites a secret in a way the compiler keeps.
static void wipe(void *p, int n) {
    // Stores through a volatile pointer count as visible effects. A plain memset on a buffer about
    // to go out of scope could be dropped as a dead store.
    volatile unsigned char *b = (volatile unsigned char *)p;
    while (n-- > 0) *b++ = 0;
}

// ---- DES ---------------------------------------------------------------------

static const uint8_t PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
// Positions count within the 56 joined bits. Eight of them (9, 18, 22, 25, 35, 38, 43 and 54) are
// absent, which is how 56 bits become 48.
static const uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, so after 16 rounds each half is back where it began.
static const uint8_t SHIFTS[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
static const uint8_t IP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                               62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                               57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                               61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of IP: IP's first entry sends input bit 58 to place 1, and the 58th entry here is 1,
// which sends it back.
static const uint8_t FP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                               38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                               36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                               34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// Each group of six takes four bits of the half plus one neighbour on either side, so the edge
// bits feed two S-boxes.
static const uint8_t EXP[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
static const uint8_t PERM[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Each box is four rows of 16 laid end to end, indexed as row * 16 + column.
static const uint8_t SBOX[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Bit i (1 = the most significant bit of byte 0) of a byte string.
static int get_bit(const uint8_t *b, int i) {
    // Positions are 1-based so that the tables can be used as printed. For i = 10 the index
    // becomes 9: byte 1, shifted right by 6, which is that byte's second-highest bit.
    i--;
    return (b[i >> 3] >> (7 - (i & 7))) & 1;
}
// Clears as well as sets, so a target may hold old bits, as the halves do in rotate28.
static void set_bit(uint8_t *b, int i, int v) {
    i--;
    if (v)
        b[i >> 3] |= (uint8_t)(0x80 >> (i & 7));
    else
        b[i >> 3] &= (uint8_t) ~(0x80 >> (i & 7));
}

// Picks n bits of in by a table of 1-based positions into out.
static void des_permute(const uint8_t *in, const uint8_t *table, int n, uint8_t *out) {
    // The output is cleared before the input is read, so the two must not overlap.
    memset(out, 0, (size_t)(n + 7) / 8);
    for (int i = 0; i < n; i++) set_bit(out, i + 1, get_bit(in, table[i]));
}

// Rotates a 28-bit half (held in bits 1..28 of 4 bytes) left by n.
static void rotate28(uint8_t *h, int n) {
    for (int k = 0; k < n; k++) {
        // Bit 1 is saved because the loop overwrites it first. Going upwards, each bit is read
        // before it is replaced.
        int first = get_bit(h, 1);
        for (int i = 1; i < 28; i++) set_bit(h, i, get_bit(h, i + 1));
        set_bit(h, 28, first);
    }
}

// The 16 subkeys of 48 bits (6 bytes each).
static void des_key_schedule_shift(const uint8_t key[8], uint8_t sub[16][6]) {
    uint8_t cd[7], c[4] = {0}, d[4] = {0};
    // PC1 leaves out bits 8, 16 and so on up to 64, so the parity bits that spread_des_key adds
    // have no effect on the result.
    des_permute(key, PC1, 56, cd);
    for (int i = 1; i <= 28; i++) set_bit(c, i, get_bit(cd, i)), set_bit(d, i, get_bit(cd, i + 28));
    for (int r = 0; r < 16; r++) {
        // The halves are not reset between rounds: each subkey comes from the sum of all shifts so
        // far, so the rounds must run in this order.
        rotate28(c, SHIFTS[r]);
        rotate28(d, SHIFTS[r]);
        uint8_t joined[7] = {0};
        for (int i = 1; i <= 28; i++)
            set_bit(joined, i, get_bit(c, i)), set_bit(joined, i + 28, get_bit(d, i));
        des_permute(joined, PC2, 48, sub[r]);
    }
    wipe(cd, sizeof cd), wipe(c, sizeof c), wipe(d, sizeof d);
}

// The round function: expansion, subkey, the eight S-boxes, permutation.
static void des_sbox(const uint8_t r[4], const uint8_t sub[6], uint8_t out[4]) {
    uint8_t e[6], s[4] = {0};
    des_permute(r, EXP, 48, e);
    for (int i = 0; i < 6; i++) e[i] ^= sub[i];
    for (int box = 0; box < 8; box++) {
        int b = 0;
        for (int k = 0; k < 6; k++) b = (b << 1) | get_bit(e, box * 6 + k + 1);
        // The outer two of the six bits choose the row, the middle four the column. For b = 45
        // (101101) the row is 3 and the column 6, so entry 54 is read; in the first box that is 1.
        int row = ((b >> 4) & 2) | (b & 1), col = (b >> 1) & 15;
        int v = SBOX[box][row * 16 + col];
        for (int k = 0; k < 4; k++) set_bit(s, box * 4 + k + 1, (v >> (3 - k)) & 1);
    }
    des_permute(s, PERM, 32, out);
}

void des_encrypt_block(uint8_t block[8], const uint8_t key[8], int decrypt) {
    uint8_t sub[16][6], lr[8];
    des_key_schedule_shift(key, sub);
    des_permute(block, IP, 64, lr);
    uint8_t l[4], r[4];
    memcpy(l, lr, 4), memcpy(r, lr + 4, 4);
    for (int i = 0; i < 16; i++) {
        uint8_t f[4];
        // A round changes one half by an XOR with a value computed from the other, so the same
        // steps with the subkeys in reverse order undo it. That is why one routine serves both
        // directions.
        des_sbox(r, sub[decrypt ? 15 - i : i], f);
        for (int k = 0; k < 4; k++) f[k] ^= l[k];
        // The old right half must move to the left before the new one overwrites it.
        memcpy(l, r, 4), memcpy(r, f, 4);
    }
    memcpy(lr, r, 4), memcpy(lr + 4, l, 4); // the halves swap after the last round
    des_permute(lr, FP, 64, block);
    wipe(sub, sizeof sub);
}

void spread_des_key(const uint8_t seven[7], uint8_t eight[8]) {
    for (int i = 0; i < 8; i++) {
        int v = 0, ones = 0;
        for (int k = 0; k < 7; k++) {
            // The groups of seven run across byte borders: the second starts at bit 8, the last
            // bit of the first byte.
            int bit = get_bit(seven, i * 7 + k + 1);
            v = (v << 1) | bit;
            ones += bit;
        }
        // The low bit makes the count of ones odd. Seven one bits give 127 with an odd count,
        // hence 0xFE; seven zero bits give 0x01.
        eight[i] = (uint8_t)((v << 1) | ((ones & 1) ? 0 : 1));
    }
}

// ---- MD4 ---------------------------------------------------------------------

static uint32_t rol(uint32_t x, int n) {
    // n must lie in 1 to 31, since a shift by 32 is undefined; the rotation tables below stay
    // within 3 to 19.
    return (x << n) | (x >> (32 - n));
}

// One 64-byte block into the state.
static void md4_transform(uint32_t st[4], const uint8_t block[64]) {
    uint32_t x[16];
    // Words are assembled byte by byte, lowest first, so the result depends on neither the
    // machine's byte order nor the block's alignment.
    for (int i = 0; i < 16; i++)
        x[i] = (uint32_t)block[i * 4] | (uint32_t)block[i * 4 + 1] << 8 | (uint32_t)block[i * 4 + 2] << 16 |
               (uint32_t)block[i * 4 + 3] << 24;
    uint32_t a = st[0], b = st[1], c = st[2], d = st[3];
    static const int r1[4] = {3, 7, 11, 19}, r2[4] = {3, 5, 9, 13}, r3[4] = {3, 9, 11, 15};
    // Each entry is its index with the four bits reversed: 1 becomes 8, 3 becomes 12.
    static const int o3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < 16; i++) {
        uint32_t f = (b & c) | (~b & d);
        uint32_t t = rol(a + f + x[i], r1[i & 3]);
        // The roles of the four words rotate instead of the formula being written out four ways.
        // Sixteen steps are a multiple of four, so each word is back in its own role when a round
        // ends.
        a = d, d = c, c = b, b = t;
    }
    for (int i = 0; i < 16; i++) {
        uint32_t g = (b & c) | (b & d) | (c & d);
        // Takes the words by column: 0, 4, 8, 12, then 1, 5, 9, 13 and so on.
        uint32_t t = rol(a + g + x[(i & 3) * 4 + (i >> 2)] + 0x5A827999u, r2[i & 3]);
        a = d, d = c, c = b, b = t;
    }
    for (int i = 0; i < 16; i++) {
        uint32_t h = b ^ c ^ d;
        uint32_t t = rol(a + h + x[o3[i]] + 0x6ED9EBA1u, r3[i & 3]);
        a = d, d = c, c = b, b = t;
    }
    // Adding to the earlier state chains the blocks, so they must be fed in order.
    st[0] += a, st[1] += b, st[2] += c, st[3] += d;
    wipe(x, sizeof x);
}

void md4(const uint8_t *data, int n, uint8_t digest[16]) {
    uint32_t st[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    int i = 0;
    for (; i + 64 <= n; i += 64) md4_transform(st, data + i);
    uint8_t tail[128] = {0};
    int rest = n - i;
    memcpy(tail, data + i, (size_t)rest);
    tail[rest] = 0x80;
    // The 0x80 mark and the 8-byte length must both fit after the remaining bytes. With 55 left,
    // the mark lands on byte 55 and the length on 56 to 63; with 56 left, a second block is
    // needed. When n is a multiple of 64, nothing remains and the tail is padding alone.
    int len = rest < 56 ? 64 : 128;
    // Widened before the multiplication, so a large n does not overflow an int.
    uint64_t bits = (uint64_t)n * 8;
    for (int k = 0; k < 8; k++) tail[len - 8 + k] = (uint8_t)(bits >> (8 * k));
    md4_transform(st, tail);
    if (len == 128) md4_transform(st, tail + 64);
    for (int k = 0; k < 16; k++) digest[k] = (uint8_t)(st[k / 4] >> (8 * (k % 4)));
    wipe(tail, sizeof tail), wipe(st, sizeof st);
}

// ---- Base64 ------------------------------------------------------------------

static const char B64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The room needed is 4 characters per started group of 3, plus the terminator: 16 bytes make 6
// groups, 24 characters and 25 bytes in all. With n = 0 the text is empty.
int base64_encode(const uint8_t *bytes, char *out, int n) {
    int o = 0;
    for (int i = 0; i < n; i += 3) {
        uint32_t v = (uint32_t)bytes[i] << 16;
        if (i + 1 < n) v |= (uint32_t)bytes[i + 1] << 8;
        if (i + 2 < n) v |= bytes[i + 2];
        out[o++] = B64[(v >> 18) & 63];
        out[o++] = B64[(v >> 12) & 63];
        out[o++] = i + 1 < n ? B64[(v >> 6) & 63] : '=';
        out[o++] = i + 2 < n ? B64[v & 63] : '=';
    }
    out[o] = 0;
    return o;
}

int base64_decode(const char *text, uint8_t *out, int n) {
    int o = 0, count = 0, pads = 0;
    uint32_t v = 0;
    for (const char *p = text; p && *p; p++) {
        const char *at = *p == '=' ? nullptr : strchr(B64, *p);
        // A character outside the alphabet contributes six zero bits, so it still shifts the group
        // along.
        int six = at && *p ? (int)(at - B64) : 0;
        if (*p == '=') pads++;
        v = (v << 6) | (uint32_t)six;
        // Bytes are written when a group of four is complete; a shorter group at the end of the
        // text yields nothing.
        if (++count < 4) continue;
        // Each "=" takes one byte off the group, down to one byte at least. "TQ==" has two pads,
        // so one byte comes out: 19 * 4 + 1 = 77, the letter M.
        int bytes = 3 - (pads > 2 ? 2 : pads);
        for (int k = 0; k < bytes && o < n; k++) out[o++] = (uint8_t)(v >> (16 - 8 * k));
        v = 0, count = 0, pads = 0;
    }
    return o;
}

// ---- The messages ------------------------------------------------------------

// Three DES encryptions of the challenge under keys spread from 21 bytes.
static void respond(const uint8_t hash21[21], const uint8_t challenge[8], uint8_t out[24]) {
    // The keys use bytes 0-6, 7-13 and 14-20. The callers' hashes are 16 bytes long, so the third
    // key has two bytes of hash and five zeros.
    for (int i = 0; i < 3; i++) {
        uint8_t key[8];
        spread_des_key(hash21 + i * 7, key);
        memcpy(out + i * 8, challenge, 8);
        des_encrypt_block(out + i * 8, key, 0);
        wipe(key, sizeof key);
    }
}

void ntlm_responses(const uint8_t challenge[8], const char *password, uint8_t lm[24], uint8_t nt[24]) {
    static const uint8_t LM_MAGIC[8] = {'K', 'G', 'S', '!', '@', '#', '$', '%'};
    uint8_t pw14[14] = {0}, hash[21] = {0};
    int len = password ? (int)strlen(password) : 0;
    // The LM form takes at most 14 characters with a-z raised to capitals; a shorter password
    // leaves zeros behind it. A null password is treated as empty.
    for (int i = 0; i < len && i < 14; i++) {
        char c = password[i];
        pw14[i] = (uint8_t)(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    // Each seven-character half is a key of its own, encrypting the same constant into its 8 bytes
    // of the hash.
    for (int half = 0; half < 2; half++) {
        uint8_t key[8];
        spread_des_key(pw14 + half * 7, key);
        memcpy(hash + half * 8, LM_MAGIC, 8);
        des_encrypt_block(hash + half * 8, key, 0);
        wipe(key, sizeof key);
    }
    respond(hash, challenge, lm);

    int wide_n = len * 2;
    uint8_t *wide = new uint8_t[(size_t)wide_n + 1];
    // Each character becomes a 16-bit unit, low byte first: "ab" is stored as 61 00 62 00.
    for (int i = 0; i < len; i++) wide[i * 2] = (uint8_t)password[i], wide[i * 2 + 1] = 0;
    // md4 fills 16 bytes; the five after them must be zero for the third key in respond.
    memset(hash, 0, sizeof hash);
    md4(wide, wide_n, hash);
    wipe(wide, wide_n);
    delete[] wide;
    respond(hash, challenge, nt);
    wipe(pw14, sizeof pw14), wipe(hash, sizeof hash);
}

static void put16(uint8_t *p, int v) {
    p[0] = (uint8_t)v, p[1] = (uint8_t)(v >> 8);
}
static void put32(uint8_t *p, int v) {
    put16(p, v), put16(p + 2, v >> 16);
}
// A security buffer: length, the same as maximum length, offset.
static void put_buffer(uint8_t *p, int len, int offset) {
    put16(p, len), put16(p + 2, len), put32(p + 4, offset);
}

int ntlm_type3_bytes(const uint8_t challenge[8], const char *user, const char *password,
                     const char *workstation, uint8_t *msg) {
    // The cuts bound the message: 100 + 63 + 80 = 243 bytes at most, within NTLM_TYPE3_MAX. An
    // absent name counts as length 0.
    int n = user ? (int)strnlen(user, NTLM_USER_SIZE - 1) : 0;
    int w = workstation ? (int)strnlen(workstation, NTLM_WORKSTATION_MAX) : 0;
    memset(msg, 0, 100);
    // The eighth byte copied is the literal's terminator, which belongs to the signature.
    memcpy(msg, "NTLMSSP", 8);
    put32(msg + 8, 3);
    // The five buffer descriptors end at byte 52, where the LM answer starts; the NT answer
    // follows at 76 and the names at 100. A 5-character user and a 4-character workstation lie at
    // 100 and 105, for a total of 109 bytes.
    put_buffer(msg + 12, 24, 52);
    put_buffer(msg + 20, 24, 76);
    put_buffer(msg + 28, 0, 100);
    put_buffer(msg + 36, n, 100);
    put_buffer(msg + 44, w, 100 + n);
    ntlm_responses(challenge, password, msg + 52, msg + 76);
    if (n) memcpy(msg + 100, user, (size_t)n);
    if (w) memcpy(msg + 100 + n, workstation, (size_t)w);
    return 100 + n + w;
}

void ntlm_type1_msg(char *out, heap_str *slot) {
    // The signature, then the message number 1 and a flags word, both low byte first.
    uint8_t msg[16] = {'N', 'T', 'L', 'M', 'S', 'S', 'P', 0, 1, 0, 0, 0, 0x02, 0x02, 0, 0};
    base64_encode(msg, out, 16);
    if (slot) str_set(out, slot);
}

int ntlm_type3_msg(const char *challenge_text, char *out, heap_str *slot) {
    uint8_t challenge[8] = {0};
    const char *cr = challenge_text ? strchr(challenge_text, '\r') : nullptr;
    if (cr) {
        // The decoded type-2 message goes into the output buffer first.
        char text[NTLM_TEXT_SIZE];
        int len = (int)(cr - challenge_text);
        if (len > (int)sizeof text - 1) len = (int)sizeof text - 1;
        memcpy(text, challenge_text, (size_t)len);
        text[len] = 0;
        int got = base64_decode(text, (uint8_t *)out, NTLM_TEXT_SIZE);
        // The server's challenge occupies bytes 24 to 31 of the type-2 message, so 32 decoded
        // bytes are required. It is copied out here because the encoding further down overwrites
        // out.
        if (got >= 32) memcpy(challenge, out + 24, 8);
    }
    char password[NTLM_SECRET_SIZE] = {0};
    // The reader is called only when there is a form to read and a reader to do it. If it reports
    // failure, whatever it left in the buffer is not used as a password.
    if (!proxy_pwd_form[0] || !proxy_pwd_reader ||
        !proxy_pwd_reader(proxy_pwd_form, password, sizeof password))
        password[0] = 0;
    char host[NTLM_WORKSTATION_MAX + 1] = {0};
    plat_computer_name(host, sizeof host);
    uint8_t msg[NTLM_TYPE3_MAX];
    int n = ntlm_type3_bytes(challenge, proxy_user, password, host, msg);
    wipe(password, sizeof password);
    // At most 243 bytes become 324 characters and a terminator, well inside NTLM_TEXT_SIZE.
    int len = base64_encode(msg, out, n);
    wipe(msg, sizeof msg);
    if (slot) str_set(out, slot);
    return len;
}

void log_hex_dump(int number, const char *label, const uint8_t *bytes, int n) {
    if (number >= 0)
        term_printf("%-8s: %s - %2d ", label ? label : "", label ? label : "", number);
    else
        term_printf("%-8s: ", label ? label : "");
    // From 30 bytes on, the dump starts on a line of its own and breaks after every 16; 29 or
    // fewer stay on the label's line.
    if (n >= 30) term_printf("\n");
    for (int i = 0; i < n; i++) {
        term_printf("%02x ", bytes[i]);
        if (n >= 30 && i % 16 == 15) term_printf("\n");
    }
    term_printf("\n");
}

// Windows-1252 <-> Unicode, one table both ways.
#include "platform/codec.h"
#include "platform/utf8.h"

// Unicode of the bytes 0x80 to 0x9F; the undefined five map to themselves,
// as the system conversion does, so that no byte is lost.
static const unsigned short high_block[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F a byte and its Unicode value are the same number, so the table covers just
// those 32 bytes: 0x80 reads entry 0 and gives 0x20AC, while 0xE9 passes through as 0x00E9.
static unsigned short byte_to_unicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return high_block[c - 0x80];
    return c;
}

// Takes the direct ranges first and then searches the table; the place found plus 0x80 is the
// byte. 0x2122 stands at place 25 and gives 0x99.
static char unicode_to_byte(unsigned short u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return (char)u;
    for (int i = 0; i < 32; i++)
        if (high_block[i] == u) return (char)(0x80 + i);
    return '?';
}

QString cp_to_qs(const char *text, int len) {
    QString s;
    if (!text) return s;
    s.reserve(len);
    for (int i = 0; i < len; i++) s.append(QChar(byte_to_unicode((unsigned char)text[i])));
    return s;
}

QString cp_to_qs(const char *text) {
    if (!text) return QString();
    int len = 0;
    while (text[len]) len++;
    return cp_to_qs(text, len);
}

std::string qs_to_cp(const QString &text) {
    std::string out;
    out.reserve(text.size());
    // The loop runs over UTF-16 units, so a character stored as a surrogate pair comes out as two
    // '?'.
    for (QChar ch : text) out.push_back(unicode_to_byte(ch.unicode()));
    return out;
}

int qs_to_cp_buf(const QString &text, char *buf, int size) {
    if (!buf || size <= 0) return 0;
    int n = 0;
    for (QChar ch : text) {
        // One byte is held back for the NUL: a size of 4 takes at most 3 characters.
        if (n >= size - 1) break;
        buf[n++] = unicode_to_byte(ch.unicode());
    }
    buf[n] = 0;
    return n;
}

std::string cp_to_utf8(const char *text) {
    std::string out;
    for (const char *p = text ? text : ""; *p; p++) {
        unsigned u = byte_to_unicode((unsigned char)*p);
        if (u < 0x80) {
            out.push_back((char)u);
        } else if (u < 0x800) {
            // Two UTF-8 bytes: 0xE9 becomes C3 A9.
            out.push_back((char)(0xC0 | (u >> 6)));
            out.push_back((char)(0x80 | (u & 0x3F)));
        } else {
            // Three bytes are enough for the rest, as table values fit in 16 bits: 0x20AC becomes
            // E2 82 AC.
            out.push_back((char)(0xE0 | (u >> 12)));
            out.push_back((char)(0x80 | ((u >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

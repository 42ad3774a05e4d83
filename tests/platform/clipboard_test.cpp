// The clipboard: registered formats, blocks, text through the code page,
// ownership and its notices, on the offscreen platform within the process.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/codec.h"

// Stand-ins for two windows; the clipboard only keeps and reports them.
static int win_a_storage, win_b_storage;
static win_rec *const win_a = (win_rec *)&win_a_storage;
static win_rec *const win_b = (win_rec *)&win_b_storage;

static std::vector<win_rec *> notices;
static void record_notice(win_rec *w) {
    notices.push_back(w);
}

static gmem_rec *block_with(const void *data, size_t n) {
    gmem_rec *b = gmem_alloc(n);
    void *p = gmem_lock(b);
    memcpy(p, data, n);
    gmem_unlock(b);
    return b;
}

// Puts one block under a format as the program does: open, empty, set, close.
static int put(win_rec *w, int format, const void *data, size_t n) {
    if (!clip_open(w)) return 0;
    clip_empty();
    gmem_rec *b = block_with(data, n);
    int ok = clip_set_data(format, b);
    if (!ok) gmem_free(b);
    clip_close();
    return ok;
}

// The bytes of a format as the program reads them, or "<none>".
static std::string get(int format) {
    if (!clip_open(win_a)) return "<closed>";
    gmem_rec *b = clip_get_data(format);
    std::string out = "<none>";
    if (b) {
        const char *p = (const char *)gmem_lock(b);
        out.assign(p, gmem_size(b));
        gmem_unlock(b);
    }
    clip_close();
    return out;
}

class clipboard : public ::testing::Test {
  protected:
    void SetUp() override {
        // Another program's text: what an earlier test put there is no
        // longer ours, so its owner's notice does not land in this test.
        clip_set_owner_notice(nullptr);
        QGuiApplication::clipboard()->setText(QStringLiteral("another program"));
        notices.clear();
        clip_set_owner_notice(record_notice);
        rs = clip_register_format("rsNative");
    }
    void TearDown() override { clip_set_owner_notice(nullptr); }
    int rs = 0;
};

TEST(clip_formats, registered_by_name_in_any_case) {
    int a = clip_register_format("rsNative");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(clip_register_format("RSNATIVE"), a);
    int b = clip_register_format("tarvex other");
    EXPECT_GE(b, 0xC000);
    EXPECT_NE(b, a);
    EXPECT_EQ(clip_register_format(""), 0);
    EXPECT_EQ(clip_register_format(nullptr), 0);
    EXPECT_EQ(clip_register_format(std::string(300, 'x').c_str()), 0);
}

TEST(gmem, blocks_are_zeroed_counted_and_checked) {
    gmem_rec *b = gmem_alloc(100);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(gmem_size(b), 100u);
    unsigned char *p = (unsigned char *)gmem_lock(b);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; i++) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(gmem_lock(b), p);
    EXPECT_EQ(gmem_unlock(b), 1);
    EXPECT_EQ(gmem_unlock(b), 0);
    EXPECT_EQ(gmem_unlock(b), 0);
    EXPECT_EQ(gmem_free(b), 1);
    // A freed handle is recognised, not used.
    EXPECT_EQ(gmem_lock(b), nullptr);
    EXPECT_EQ(gmem_size(b), 0u);
    EXPECT_EQ(gmem_free(b), 0);
    gmem_rec *empty = gmem_alloc(0);
    EXPECT_NE(gmem_lock(empty), nullptr);
    EXPECT_EQ(gmem_free(empty), 1);
}

// The block of a copy, with NULs and high bytes inside, comes back byte for byte.
TEST_F(clipboard, registered_format_round_trip) {
    std::string cells("RSN\0\x01\x02\xff\x80 cells\0", 15);
    ASSERT_EQ(put(win_a, rs, cells.data(), cells.size()), 1);
    EXPECT_EQ(clip_format_available(rs), 1);
    EXPECT_EQ(clip_format_available(CLIP_TEXT), 0);
    EXPECT_EQ(get(rs), cells);
    EXPECT_EQ(get(CLIP_TEXT), "<none>");
    // Other programs see it under the format's own MIME type.
    const QMimeData *md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    EXPECT_EQ(md->data("application/x-tarvex-rsnative"), QByteArray(cells.data(), (qsizetype)cells.size()));
}

// Several formats set in one session stay together; a second block of a
// format replaces the first.
TEST_F(clipboard, formats_of_one_session_stay_together) {
    ASSERT_EQ(clip_open(win_a), 1);
    ASSERT_EQ(clip_empty(), 1);
    EXPECT_EQ(clip_set_data(rs, block_with("one", 3)), 1);
    EXPECT_EQ(clip_set_data(CLIP_TEXT, block_with("text", 5)), 1);
    EXPECT_EQ(clip_set_data(rs, block_with("two", 3)), 1);
    clip_close();
    EXPECT_EQ(get(rs), "two");
    EXPECT_EQ(get(CLIP_TEXT), std::string("text\0", 5));
}

TEST_F(clipboard, open_empty_and_set_rules) {
    gmem_rec *b = block_with("x", 1);
    EXPECT_EQ(clip_set_data(rs, b), 0); // not open
    EXPECT_EQ(clip_empty(), 0);
    EXPECT_EQ(clip_get_data(rs), nullptr);
    ASSERT_EQ(clip_open(win_a), 1);
    EXPECT_EQ(clip_open(win_a), 1); // the same window again
    EXPECT_EQ(clip_open(win_b), 0); // another window while open
    clip_empty();
    EXPECT_EQ(clip_set_data(0x1234, b), 0); // a format nobody registered
    EXPECT_EQ(clip_set_data(rs, nullptr), 0);
    ASSERT_EQ(clip_set_data(rs, b), 1);
    // The block is the clipboard's now: the program cannot free it, nor hand it over twice.
    EXPECT_EQ(gmem_free(b), 0);
    EXPECT_EQ(clip_set_data(CLIP_TEXT, b), 0);
    EXPECT_EQ(clip_close(), 1);
    EXPECT_EQ(clip_close(), 0);
    // A block from the clipboard is the clipboard's too.
    ASSERT_EQ(clip_open(win_b), 1);
    gmem_rec *got = clip_get_data(rs);
    EXPECT_EQ(gmem_free(got), 0);
    clip_close();
}

// Text goes out as Unicode for other programs and comes back as the exact bytes.
TEST_F(clipboard, text_through_the_code_page) {
    const char *bytes = "Caf\xe9 \x80"
                        "5 \x96 x\r\nnext\x81";
    ASSERT_EQ(put(win_a, CLIP_TEXT, bytes, strlen(bytes) + 1), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("Caf\u00e9 \u20ac5 \u2013 x\nnext\u0081"));
    EXPECT_EQ(get(CLIP_TEXT), std::string(bytes, strlen(bytes) + 1));
}

// Text another program put there: code-page bytes, CR LF line ends, a NUL
// at the end; characters the code page lacks become "?".
TEST_F(clipboard, text_from_another_program) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Gr\u00fc\u00dfe \u20ac\nzwei\r\ndrei \u4e2d"));
    EXPECT_EQ(clip_format_available(CLIP_TEXT), 1);
    EXPECT_EQ(clip_format_available(rs), 0);
    static const char want[] = "Gr\xfc\xdf"
                               "e \x80\r\nzwei\r\ndrei ?";
    EXPECT_EQ(get(CLIP_TEXT), std::string(want, sizeof want)); // with its NUL
    EXPECT_EQ(get(rs), "<none>");
}

// The owner hears when it loses the clipboard: to another window's empty,
// to another program; a clipboard it never owned sends no notice.
TEST_F(clipboard, owner_notices) {
    ASSERT_EQ(put(win_a, rs, "a", 1), 1);
    EXPECT_TRUE(notices.empty());
    ASSERT_EQ(put(win_b, rs, "b", 1), 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], win_a);
    // Emptying again by the owner itself also ends what it put there.
    ASSERT_EQ(put(win_b, rs, "c", 1), 1);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], win_b);
    QGuiApplication::clipboard()->setText(QStringLiteral("someone else"));
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2], win_b);
    EXPECT_EQ(clip_format_available(rs), 0);
    EXPECT_EQ(get(rs), "<none>");
    QGuiApplication::clipboard()->setText(QStringLiteral("and again"));
    EXPECT_EQ(notices.size(), 3u);
}

// The clipboard on QClipboard, and the memory blocks it carries.
//
// While this program owns the clipboard it keeps the blocks it was given and
// publishes a QMimeData built from all of them after every change, so other
// programs see the data at once, as they would on Windows. A registered
// format travels as bytes under a MIME type made from its name; text goes
// out as Unicode text for other programs and, beside it, as the exact bytes
// for another instance of this program. Data read from another owner is
// copied into blocks the clipboard keeps until its content changes.
#include "platform/clipboard.h"

#include "platform/codec.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QPointer>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// ---- Memory blocks --------------------------------------------------------

struct gmem_rec {
    unsigned char *bytes; // at least one byte, so a block of size 0 still locks
    size_t size;
    int locks;
    int clip_owned; // 1 while the clipboard holds the block
};

// Every live block, so that a stale or foreign handle is recognised and
// refused instead of being used.
static std::set<gmem_rec *> live_blocks;

static gmem_rec *live(gmem_rec *b) {
    return b && live_blocks.count(b) ? b : nullptr;
}

gmem_rec *gmem_alloc(size_t size) {
    gmem_rec *b = (gmem_rec *)calloc(1, sizeof(gmem_rec));
    if (!b) return nullptr;
    b->bytes = (unsigned char *)calloc(size ? size : 1, 1);
    if (!b->bytes) {
        free(b);
        return nullptr;
    }
    b->size = size;
    live_blocks.insert(b);
    return b;
}

void *gmem_lock(gmem_rec *block) {
    gmem_rec *b = live(block);
    if (!b) return nullptr;
    b->locks++;
    return b->bytes;
}

int gmem_unlock(gmem_rec *block) {
    gmem_rec *b = live(block);
    if (!b) return 0;
    if (b->locks > 0) b->locks--;
    return b->locks;
}

size_t gmem_size(gmem_rec *block) {
    gmem_rec *b = live(block);
    return b ? b->size : 0;
}

static void block_release(gmem_rec *b) {
    live_blocks.erase(b);
    free(b->bytes);
    free(b);
}

int gmem_free(gmem_rec *block) {
    gmem_rec *b = live(block);
    if (!b || b->clip_owned) return 0;
    block_release(b);
    return 1;
}

static gmem_rec *block_of_bytes(const char *data, size_t n, int add_nul) {
    gmem_rec *b = gmem_alloc(n + (add_nul ? 1 : 0));
    if (!b) return nullptr;
    if (n) memcpy(b->bytes, data, n);
    b->clip_owned = 1;
    return b;
}

// ---- Formats --------------------------------------------------------------

enum { FIRST_REGISTERED = 0xC000, MAX_FORMAT_NAME = 255 };

static std::vector<std::string> format_names; // lower-case; index + FIRST_REGISTERED is the id

static const char TEXT_BYTES_MIME[] = "application/x-tarvex-text";

int clip_register_format(const char *name) {
    if (!name || !*name) return 0;
    size_t n = strnlen(name, MAX_FORMAT_NAME + 1);
    if (n > MAX_FORMAT_NAME) return 0;
    std::string key(name, n);
    for (char &c : key) c = (char)tolower((unsigned char)c);
    for (size_t i = 0; i < format_names.size(); i++)
        if (format_names[i] == key) return FIRST_REGISTERED + (int)i;
    format_names.push_back(key);
    return FIRST_REGISTERED + (int)format_names.size() - 1;
}

// The MIME type of a registered format: its lower-case name, with every
// character a MIME subtype may not hold written as "_" and two hex digits.
static QString registered_mime(int format) {
    int i = format - FIRST_REGISTERED;
    if (i < 0 || i >= (int)format_names.size()) return QString();
    std::string m = "application/x-tarvex-";
    for (char c : format_names[(size_t)i]) {
        unsigned char u = (unsigned char)c;
        if (isalnum(u) || c == '.' || c == '-' || c == '+') {
            m.push_back(c);
        } else {
            char hex[4];
            snprintf(hex, sizeof hex, "_%02x", u);
            m += hex;
        }
    }
    return QString::fromLatin1(m.data(), (qsizetype)m.size());
}

static const char *const IMAGE_MIME = "image/png";

static int format_known(int format) {
    return format == CLIP_TEXT || format == CLIP_IMAGE || !registered_mime(format).isEmpty();
}

// ---- State ----------------------------------------------------------------

static int is_open;
static win_rec *open_for;
static int we_own;                        // this program owns the clipboard's content
static win_rec *owner;                    // the window that emptied it last
static std::map<int, gmem_rec *> owned;   // our blocks while we own it
static std::map<int, gmem_rec *> foreign; // copies of another owner's data
static std::vector<gmem_rec *> retired;   // blocks to free once the clipboard is closed
static QPointer<QMimeData> published;     // the data we last handed to Qt
static int watching;

// The notice as Windows gives it: MSG_DESTROYCLIPBOARD sent to the owner.
static void send_destroy_notice(win_rec *w) {
    if (is_window(w)) send_message(w, MSG_DESTROYCLIPBOARD, 0, 0);
}

static void (*owner_notice)(win_rec *) = send_destroy_notice;

void clip_set_owner_notice(void (*notice)(win_rec *)) {
    owner_notice = notice ? notice : send_destroy_notice;
}

static QClipboard *board() {
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

static void retire_all(std::map<int, gmem_rec *> &m) {
    for (auto &kv : m) retired.push_back(kv.second);
    m.clear();
}

static void free_retired() {
    for (gmem_rec *b : retired) block_release(b);
    retired.clear();
}

// Ownership ends: the owner hears of it, then its blocks go (while the
// clipboard is open they are kept until it closes).
static void lose_ownership() {
    if (!we_own) return;
    win_rec *was = owner;
    we_own = 0;
    owner = nullptr;
    retire_all(owned);
    if (was && owner_notice) owner_notice(was);
}

// Qt tells of every change, ours included; only a change that leaves other
// data than ours on the clipboard ends our ownership.
static void on_board_changed() {
    QClipboard *cb = board();
    if (!cb) return;
    if (we_own && published && cb->mimeData() == published.data()) return;
    retire_all(foreign);
    lose_ownership();
    if (!is_open) free_retired();
}

// Whatever the clipboard still holds when the program ends is freed with it.
static struct clip_cleanup {
    ~clip_cleanup() {
        retire_all(owned);
        retire_all(foreign);
        free_retired();
    }
} cleanup_at_exit;

static void watch_board() {
    QClipboard *cb = board();
    if (watching || !cb) return;
    QObject::connect(cb, &QClipboard::dataChanged, cb, on_board_changed);
    watching = 1;
}

// ---- Text at the edge ------------------------------------------------------

// The text of a CLIP_TEXT block: its bytes up to the first NUL.
static std::string block_text(gmem_rec *b) {
    size_t n = strnlen((const char *)b->bytes, b->size);
    return std::string((const char *)b->bytes, n);
}

// Other programs here expect lines ending LF.
static QString text_for_others(const std::string &t) {
    QString s = cp_to_qs(t.data(), (int)t.size());
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Text from another program, as the program expects it: code-page bytes
// with lines ending CR LF.
static std::string text_from_others(const QString &s) {
    std::string raw = qs_to_cp(s), out;
    out.reserve(raw.size() + raw.size() / 16);
    for (size_t i = 0; i < raw.size(); i++) {
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) out.push_back('\r');
        out.push_back(raw[i]);
    }
    return out;
}

// ---- Publishing ------------------------------------------------------------

static void publish() {
    QClipboard *cb = board();
    if (!cb) return;
    QMimeData *md = new QMimeData;
    for (auto &kv : owned) {
        gmem_rec *b = kv.second;
        if (kv.first == CLIP_TEXT) {
            std::string t = block_text(b);
            md->setText(text_for_others(t));
            md->setData(QString::fromLatin1(TEXT_BYTES_MIME), QByteArray(t.data(), (qsizetype)t.size()));
        } else if (kv.first == CLIP_IMAGE) {
            QByteArray png((const char *)b->bytes, (qsizetype)b->size);
            md->setData(QString::fromLatin1(IMAGE_MIME), png);
            md->setImageData(QImage::fromData(png, "PNG"));
        } else {
            md->setData(registered_mime(kv.first), QByteArray((const char *)b->bytes, (qsizetype)b->size));
        }
    }
    published = md;
    cb->setMimeData(md); // takes md; the change it signals is recognised as ours
}

// ---- Clipboard calls -------------------------------------------------------

int clip_open(win_rec *for_window) {
    if (is_open) return open_for == for_window ? 1 : 0;
    watch_board();
    is_open = 1;
    open_for = for_window;
    return 1;
}

int clip_close() {
    if (!is_open) return 0;
    is_open = 0;
    open_for = nullptr;
    free_retired();
    return 1;
}

int clip_empty() {
    if (!is_open || !board()) return 0;
    lose_ownership();
    retire_all(foreign);
    we_own = 1;
    owner = open_for;
    publish();
    return 1;
}

int clip_set_data(int format, gmem_rec *block) {
    gmem_rec *b = live(block);
    if (!is_open || !we_own || !b || b->clip_owned || !format_known(format)) return 0;
    auto it = owned.find(format);
    if (it != owned.end()) retired.push_back(it->second);
    b->clip_owned = 1;
    owned[format] = b;
    publish();
    return 1;
}

gmem_rec *clip_get_data(int format) {
    QClipboard *cb = board();
    if (!is_open || !cb || !format_known(format)) return nullptr;
    if (we_own) {
        auto it = owned.find(format);
        return it == owned.end() ? nullptr : it->second;
    }
    auto it = foreign.find(format);
    if (it != foreign.end()) return it->second;
    const QMimeData *md = cb->mimeData();
    if (!md) return nullptr;
    gmem_rec *b = nullptr;
    if (format == CLIP_TEXT) {
        QString bytes_mime = QString::fromLatin1(TEXT_BYTES_MIME);
        if (md->hasFormat(bytes_mime)) {
            QByteArray raw = md->data(bytes_mime);
            b = block_of_bytes(raw.constData(), (size_t)raw.size(), 1);
        } else if (md->hasText()) {
            std::string t = text_from_others(md->text());
            b = block_of_bytes(t.data(), t.size(), 1);
        }
    } else {
        QString mime = format == CLIP_IMAGE ? QString::fromLatin1(IMAGE_MIME) : registered_mime(format);
        if (md->hasFormat(mime)) {
            QByteArray raw = md->data(mime);
            b = block_of_bytes(raw.constData(), (size_t)raw.size(), 0);
        }
    }
    if (b) foreign[format] = b;
    return b;
}

int clip_format_available(int format) {
    QClipboard *cb = board();
    if (!cb || !format_known(format)) return 0;
    if (we_own) return owned.count(format) ? 1 : 0;
    const QMimeData *md = cb->mimeData();
    if (!md) return 0;
    if (format == CLIP_TEXT) return md->hasText() || md->hasFormat(QString::fromLatin1(TEXT_BYTES_MIME));
    if (format == CLIP_IMAGE) return md->hasFormat(QString::fromLatin1(IMAGE_MIME)) ? 1 : 0;
    return md->hasFormat(registered_mime(format)) ? 1 : 0;
}

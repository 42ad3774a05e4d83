// Fonts: logical fonts made into Qt fonts, metrics, the Symbol byte table,
// and face enumeration. A positive logical height is matched by searching
// the pixel size whose cell height (ascent + descent) is the largest that
// does not pass it, which is how GDI fits a TrueType font to a cell height.
#include "platform/dc_internal.h"
#include "platform/codec.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <cstring>

// The Unicode letters of the Symbol face's bytes 0x20-0xFF (0: the byte
// means the same as in Windows-1252).
static const uint16_t SYMBOL_TABLE[224] = {
    // 0x20
    0, 0, 0x2200, 0, 0x2203, 0, 0, 0x220B, 0, 0, 0x2217, 0, 0, 0x2212, 0, 0,
    // 0x30
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x40
    0x2245, 0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399, 0x3D1, 0x39A, 0x39B, 0x39C, 0x39D,
    0x39F,
    // 0x50
    0x3A0, 0x398, 0x3A1, 0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396, 0, 0x2234, 0, 0x22A5, 0,
    // 0x60
    0x203E, 0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9, 0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD,
    0x3BF,
    // 0x70
    0x3C0, 0x3B8, 0x3C1, 0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6, 0, 0, 0, 0x223C, 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x3D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193,
    // 0xB0
    0xB0, 0xB1, 0x2033, 0x2265, 0xD7, 0x221D, 0x2202, 0x2022, 0xF7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0,
    0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282,
    0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0xAE, 0xA9, 0x2122, 0x220F, 0x221A, 0x22C5, 0xAC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1,
    0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0xAE, 0xA9, 0x2122, 0x2211, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xF0
    0, 0x232A, 0x222B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The family Qt should use for a face name: "System" is the desktop's own
// font; any other name is asked for as it stands, with a family hint so that
// a face the system lacks falls back to one of the same kind.
static QString family_of(const log_font_rec &lf, int *hint) {
    *hint = (lf.pitch_and_family & 0xF0) == 0x10 ? QFont::Serif : QFont::SansSerif;
    if (strcmp(lf.face, "System") == 0) return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return cp_to_qs(lf.face);
}

void font_make_qfont(gdi_obj *f) {
    const log_font_rec &lf = f->lf;
    int hint = 0;
    QFont q(family_of(lf, &hint));
    q.setStyleHint((QFont::StyleHint)hint);
    q.setWeight(lf.weight >= 600 ? QFont::Bold
                                 : (lf.weight > 0 && lf.weight < 350 ? QFont::Light : QFont::Normal));
    q.setItalic(lf.italic != 0);
    q.setUnderline(lf.underline != 0);
    q.setStrikeOut(lf.strike_out != 0);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferFullHinting);
    int want = lf.height;
    if (want == 0) want = 16;
    if (want < 0) {
        q.setPixelSize(-want < 1 ? 1 : -want);
    } else {
        // Search the pixel size whose cell height is the largest not above
        // the request; a first guess from one measurement, then steps.
        q.setPixelSize(want);
        int h = QFontMetrics(q).height();
        int px = h > 0 ? (want * want) / h : want;
        if (px < 1) px = 1;
        q.setPixelSize(px);
        for (int i = 0; i < 8 && QFontMetrics(q).height() > want && px > 1; i++) q.setPixelSize(--px);
        for (int i = 0; i < 8; i++) {
            QFont up(q);
            up.setPixelSize(px + 1);
            if (QFontMetrics(up).height() > want) break;
            q.setPixelSize(++px);
        }
    }
    f->qfont = q;
    f->fm = std::make_unique<QFontMetrics>(q);
    f->symbol_map = 0;
    if (lf.charset == CHARSET_SYMBOL) {
        // A real Symbol face keeps its own encoding; otherwise the bytes are
        // turned into the letters they stand for.
        QFontInfo info(q);
        f->symbol_map = info.family().compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) != 0;
    }
}

QString font_text(const gdi_obj *font, const char *text, int n) {
    if (!text || n <= 0) return QString();
    if (!font || !font->symbol_map) return cp_to_qs(text, n);
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; i++) {
        unsigned char c = (unsigned char)text[i];
        uint16_t u = c >= 0x20 ? SYMBOL_TABLE[c - 0x20] : 0;
        if (u)
            s += QChar(u);
        else
            s += cp_to_qs((const char *)&text[i], 1);
    }
    return s;
}

gdi_obj *gdi_create_font(const log_font_rec *lf) {
    if (!lf) return nullptr;
    gdi_obj *f = new gdi_obj();
    f->kind = OBJ_FONT;
    f->lf = *lf;
    f->lf.face[sizeof f->lf.face - 1] = 0;
    font_make_qfont(f);
    return f;
}

gdi_obj *stock_system_font() {
    static gdi_obj *sys = nullptr;
    if (!sys) {
        log_font_rec lf = {};
        lf.height = 16;
        lf.weight = WEIGHT_BOLD;
        lf.pitch_and_family = FAMILY_SWISS;
        snprintf(lf.face, sizeof lf.face, "%s", "System");
        sys = gdi_create_font(&lf);
        sys->stock = 1;
    }
    return sys;
}

// The desktop's menu font as a stock font: what a menu item's own text is
// drawn in, so that an item the program draws matches its neighbours.
static gdi_obj *stock_menu_font() {
    static gdi_obj *menu = nullptr;
    if (!menu) {
        QFont q = QApplication::font("QMenu");
        log_font_rec lf = {};
        lf.height = -(q.pixelSize() > 0 ? q.pixelSize() : QFontInfo(q).pixelSize());
        lf.weight = q.bold() ? WEIGHT_BOLD : 400;
        lf.pitch_and_family = FAMILY_SWISS;
        snprintf(lf.face, sizeof lf.face, "%s", qs_to_cp(q.family()).c_str());
        menu = gdi_create_font(&lf);
        menu->stock = 1;
    }
    return menu;
}

static int menu_item_depth;

void font_menu_items(int on) {
    menu_item_depth += on ? 1 : -1;
    if (menu_item_depth < 0) menu_item_depth = 0;
}

gdi_obj *stock_font_for(int index) {
    if (index == STOCK_SYSTEM_FONT && menu_item_depth > 0) return stock_menu_font();
    return nullptr;
}

int gdi_font_info(const gdi_obj *font, log_font_rec *out) {
    if (!font || font->kind != OBJ_FONT || !out) return 0;
    *out = font->lf;
    return 1;
}

int dc_get_text_metrics(dc_rec *dc, text_metrics_rec *tm) {
    if (!dc || !tm) return 0;
    const gdi_obj *f = dc->font ? dc->font : stock_system_font();
    const QFontMetrics &fm = *f->fm;
    *tm = {};
    tm->ascent = fm.ascent();
    tm->descent = fm.descent();
    tm->height = tm->ascent + tm->descent;
    tm->internal_leading = tm->height - f->qfont.pixelSize();
    if (tm->internal_leading < 0) tm->internal_leading = 0;
    tm->external_leading = fm.leading() > 0 ? fm.leading() : 0;
    tm->ave_char_width = fm.averageCharWidth();
    tm->max_char_width = fm.maxWidth();
    tm->weight = f->lf.weight ? f->lf.weight : WEIGHT_NORMAL;
    tm->italic = f->lf.italic;
    tm->underlined = f->lf.underline;
    tm->charset = f->lf.charset;
    return 1;
}

int font_enum_faces(int (*each)(const char *face, void *data), void *data) {
    if (!each) return 0;
    const QStringList fams = QFontDatabase::families();
    int n = 0;
    for (const QString &fam : fams) {
        std::string cp = qs_to_cp(fam);
        n++;
        if (!each(cp.c_str(), data)) break;
    }
    return n;
}

// The metafile recorder and writer.
//
// A metafile context keeps the records as 16-bit words and an object table
// as GDI's playback will rebuild it: every pen, brush, font and region gets
// the lowest free slot when it is first used in this metafile (a create
// record) and gives the slot back when it is deleted (a delete record).
// Stock objects have no record of their own in the format, so selecting one
// makes an object of its kind like any other. Clip regions are recorded as a
// region object selected and deleted at once; a fill of a region as its
// polygon under the null pen.
#include "platform/metafile.h"
#include "platform/dc_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Turns drawing calls on a metafile context into records and packs them into one finished byte
// image. Records go through put_record, which appends to the word list and tracks the longest
// record, two figures the header needs at the close. The object table and each object's wmf_users
// list mirror one another: taking a slot adds the context to the list, and giving it up or freeing
// the state removes it. dc_create_metafile attaches the state that the recording functions need,
// and dc_close_metafile writes the header and frees both state and context.
struct wmf_state {
    std::vector<uint16_t> words;    // the records after the header
    uint32_t max_record;            // longest record in words
    std::vector<gdi_obj *> objects; // object table, null = free
};

// The complete image, header included and already little-endian, so it goes to disk as it stands.
// It keeps no tie to the context that recorded it.
struct metafile_rec {
    std::vector<uint8_t> bytes;
};

// ---------------------------------------------------------------------------
// Records

static void put_record(wmf_state *w, int function, const uint16_t *params, int n) {
    // The size counts itself: two size words and the function word, then the parameters. Selecting
    // slot 2 gives the words 4, 0, 0x012D, 2.
    uint32_t size = 3 + (uint32_t)n;
    w->words.push_back((uint16_t)(size & 0xFFFF));
    w->words.push_back((uint16_t)(size >> 16));
    w->words.push_back((uint16_t)function);
    w->words.insert(w->words.end(), params, params + n);
    if (size > w->max_record) w->max_record = size;
}

// Parameters go out in the order given, so the caller must pass them in the record's own order.
// Each is cut to 16 bits, which keeps small negatives (-5 becomes 0xFFFB), and those past the
// sixteenth are dropped.
void wmf_record(dc_rec *dc, int function, const int *params, int n) {
    uint16_t p[16];
    for (int i = 0; i < n && i < 16; i++) p[i] = (uint16_t)params[i];
    put_record(dc->wmf, function, p, n < 16 ? n : 16);
}

// The record that makes an object, its slot filled.
static int create_object(dc_rec *dc, gdi_obj *obj) {
    wmf_state *w = dc->wmf;
    // A create record doesn't carry its slot number, so this search must pick the slot the player
    // will pick. With slots 0 and 2 taken it gives 1; with no gap the table grows by one.
    int slot = 0;
    while (slot < (int)w->objects.size() && w->objects[slot]) slot++;
    if (slot == (int)w->objects.size()) w->objects.push_back(nullptr);
    w->objects[slot] = obj;
    // The link back to the context lets wmf_forget_object find this slot when the object goes
    // away.
    obj->wmf_users.push_back(dc);
    std::vector<uint16_t> p;
    switch (obj->kind) {
    case OBJ_PEN:
        // Style, width, an unused second width, then the colour as low and high word.
        p = {(uint16_t)obj->pen_style, (uint16_t)obj->pen_width, 0, (uint16_t)(obj->color & 0xFFFF),
             (uint16_t)(obj->color >> 16)};
        put_record(w, 0x02FA, p.data(), (int)p.size());
        break;
    case OBJ_BRUSH:
        // Style 1 is a hollow brush and 0 a solid one; the last word, the hatch, means nothing for
        // either.
        p = {(uint16_t)(obj->null_brush ? 1 : 0), (uint16_t)(obj->color & 0xFFFF),
             (uint16_t)(obj->color >> 16), 0};
        put_record(w, 0x02FC, p.data(), (int)p.size());
        break;
    case OBJ_FONT: {
        const log_font_rec &lf = obj->lf;
        // Byte fields share words, the first of each pair in the low byte: italic 1 with underline
        // 1 gives 0x0101.
        p = {(uint16_t)lf.height,
             (uint16_t)lf.width,
             (uint16_t)lf.escapement,
             (uint16_t)lf.orientation,
             (uint16_t)lf.weight,
             (uint16_t)(lf.italic | (lf.underline << 8)),
             (uint16_t)(lf.strike_out | (lf.charset << 8)),
             (uint16_t)(lf.out_precision | (lf.clip_precision << 8)),
             (uint16_t)(lf.quality | (lf.pitch_and_family << 8))};
        char face[32] = {};
        snprintf(face, sizeof face, "%s", lf.face);
        // The name goes out with its terminator, rounded up to whole words. "Arial" takes 6 bytes;
        // "Tahoma" takes 7 and is padded to 8 from the zeroed buffer. The longest name, 31
        // characters, fills the buffer exactly.
        int len = (int)strlen(face) + 1;
        if (len & 1) len++;
        for (int i = 0; i < len; i += 2)
            p.push_back((uint16_t)((uint8_t)face[i] | ((uint8_t)face[i + 1] << 8)));
        put_record(w, 0x02FB, p.data(), (int)p.size());
        break;
    }
    case OBJ_REGION: {
        // A region object: header, bounding box, then one scan per band of
        // rectangles (its count of x values, top, bottom, the left and right
        // pairs, the count again).
        std::vector<uint16_t> scans;
        int nscans = 0, max_scan = 0;
        QRect bound = obj->rgn.boundingRect();
        // QRegion keeps its rectangles sorted by top and then by left, so those of one band are
        // neighbours and one forward pass groups them.
        std::vector<QRect> rects(obj->rgn.begin(), obj->rgn.end());
        for (size_t i = 0; i < rects.size();) {
            size_t j = i;
            while (j < rects.size() && rects[j].top() == rects[i].top() &&
                   rects[j].bottom() == rects[i].bottom())
                j++;
            // QRect's right and bottom lie inside the rectangle, the record's lie just past it,
            // hence the added ones. A single rectangle at x 10, y 20, 30 wide and 5 high gives 2,
            // 20, 25, 10, 40, 2.
            int count = (int)(j - i) * 2;
            scans.push_back((uint16_t)count);
            scans.push_back((uint16_t)rects[i].top());
            scans.push_back((uint16_t)(rects[i].bottom() + 1));
            for (size_t k = i; k < j; k++) {
                scans.push_back((uint16_t)rects[k].left());
                scans.push_back((uint16_t)(rects[k].right() + 1));
            }
            scans.push_back((uint16_t)count);
            max_scan = std::max(max_scan, count / 2);
            nscans++;
            i = j;
        }
        // The fixed part is 11 words, 22 bytes; the single rectangle's 6 scan words make it 34. An
        // empty region has no scans, and its empty QRect (right and bottom -1) gives a box of
        // zeros.
        int size_bytes = 22 + (int)scans.size() * 2;
        p = {0,
             6,
             0,
             0,
             (uint16_t)size_bytes,
             (uint16_t)nscans,
             (uint16_t)max_scan,
             (uint16_t)bound.left(),
             (uint16_t)bound.top(),
             (uint16_t)(bound.right() + 1),
             (uint16_t)(bound.bottom() + 1)};
        p.insert(p.end(), scans.begin(), scans.end());
        put_record(w, 0x06FF, p.data(), (int)p.size());
        break;
    }
    }
    return slot;
}

// Objects match by address, not by content, so two equal pens take two slots. The result is -1
// when the object has no slot in this metafile.
static int slot_of(const dc_rec *dc, const gdi_obj *obj) {
    const std::vector<gdi_obj *> &s = dc->wmf->objects;
    for (int i = 0; i < (int)s.size(); i++)
        if (s[i] == obj) return i;
    return -1;
}

// Does nothing for an object without a slot. Clearing the table entry along with writing the
// record keeps the numbering in step with the player, which frees the slot at the same point.
static void delete_slot(dc_rec *dc, gdi_obj *obj) {
    int slot = slot_of(dc, obj);
    if (slot < 0) return;
    uint16_t p = (uint16_t)slot;
    put_record(dc->wmf, 0x01F0, &p, 1);
    dc->wmf->objects[slot] = nullptr;
    auto &u = obj->wmf_users;
    u.erase(std::remove(u.begin(), u.end(), dc), u.end());
}

// The first use writes a create and a select record, later uses just the select. obj must not be
// null, since free slots hold null and would match.
static void select_slot(dc_rec *dc, gdi_obj *obj) {
    int slot = slot_of(dc, obj);
    if (slot < 0) slot = create_object(dc, obj);
    uint16_t p = (uint16_t)slot;
    put_record(dc->wmf, 0x012D, &p, 1);
}

void wmf_select(dc_rec *dc, gdi_obj *obj) {
    select_slot(dc, obj);
}

// Has to run while the object still exists. Otherwise the table would keep a stale address, and a
// new object placed there would pass for the old one. The list is copied first because delete_slot
// erases from it during the loop.
void wmf_forget_object(gdi_obj *obj) {
    std::vector<dc_rec *> users = obj->wmf_users;
    for (dc_rec *dc : users) delete_slot(dc, obj);
}

// Points are stored x before y, unlike the single positions in other records. A triangle has 7
// parameter words, so its record size is 10.
void wmf_poly(dc_rec *dc, int function, const plat_point *points, int n) {
    std::vector<uint16_t> p;
    p.push_back((uint16_t)n);
    for (int i = 0; i < n; i++) {
        p.push_back((uint16_t)points[i].x);
        p.push_back((uint16_t)points[i].y);
    }
    put_record(dc->wmf, function, p.data(), (int)p.size());
}

// The count is the true length, while the bytes are padded to whole words: "abc" gives 3, 0x6261,
// 0x0063, then y and x.
void wmf_text_out(dc_rec *dc, int x, int y, const char *text, int n) {
    std::vector<uint16_t> p;
    p.push_back((uint16_t)n);
    for (int i = 0; i < n; i += 2) {
        uint8_t a = (uint8_t)text[i], b = i + 1 < n ? (uint8_t)text[i + 1] : 0;
        p.push_back((uint16_t)(a | (b << 8)));
    }
    p.push_back((uint16_t)y);
    p.push_back((uint16_t)x);
    put_record(dc->wmf, 0x0521, p.data(), (int)p.size());
}

// The object lives on the stack, so its slot must be given up before returning or the table would
// point at dead memory. Playback still clips after the delete, because selecting a region copies
// it.
void wmf_clip(dc_rec *dc, const QRegion &rgn) {
    gdi_obj tmp{};
    tmp.kind = OBJ_REGION;
    tmp.rgn = rgn;
    select_slot(dc, &tmp);
    delete_slot(dc, &tmp);
}

void wmf_fill_rgn(dc_rec *dc, gdi_obj *rgn, gdi_obj *brush) {
    if (brush->null_brush || rgn->poly.size() < 3) return;
    gdi_obj *pen = dc->pen, *old_brush = dc->brush;
    select_slot(dc, gdi_stock_object(STOCK_NULL_PEN));
    select_slot(dc, brush);
    // The polygon must be filled by the region's own rule. The context's mode is written back
    // below, so the change covers this one shape.
    if (rgn->poly_mode != dc->fill_mode) {
        uint16_t m = (uint16_t)rgn->poly_mode;
        put_record(dc->wmf, 0x0106, &m, 1);
    }
    // The null pen leaves out the right and bottom edge, as a region does.
    std::vector<plat_point> pts;
    for (const QPoint &q : rgn->poly) pts.push_back({q.x(), q.y()});
    if (rgn->rect_rgn) {
        // A rectangular region: its rectangle, right and bottom plus one.
        QRect b = rgn->poly.boundingRect();
        // Rectangle parameters run backwards: bottom, right, top, left. Corners from x 10 to 50
        // give left 10 and right 51.
        uint16_t p[4] = {(uint16_t)(b.bottom() + 1), (uint16_t)(b.right() + 1), (uint16_t)b.top(),
                         (uint16_t)b.left()};
        put_record(dc->wmf, 0x041B, p, 4);
    } else {
        wmf_poly(dc, 0x0324, pts.data(), (int)pts.size());
    }
    if (rgn->poly_mode != dc->fill_mode) {
        uint16_t m = (uint16_t)dc->fill_mode;
        put_record(dc->wmf, 0x0106, &m, 1);
    }
    // dc->pen and dc->brush never changed, but the player's selection did. Without these records
    // later shapes would play back with the null pen and the region's brush.
    select_slot(dc, pen);
    select_slot(dc, old_brush);
}

void wmf_dib(dc_rec *dc, int x, int y, const QImage &img, uint32_t rop) {
    int w = img.width(), h = img.height();
    // Rows of 3-byte pixels are padded to a multiple of 4: width 5 needs 15 bytes and takes 16.
    // The image must hold 32-bit pixels, as its rows are read as QRgb.
    int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> dib(40 + (size_t)stride * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) dib[at + i] = (uint8_t)(v >> (8 * i));
    };
    put32(0, 40); // the header's size
    put32(4, (uint32_t)w);
    put32(8, (uint32_t)h); // rows bottom-up
    dib[12] = 1;           // planes
    dib[14] = 24;          // bits per pixel
    put32(20, (uint32_t)(stride * h));
    for (int j = 0; j < h; j++) {
        // The first row stored is the image's last, as a positive height in the header requires.
        const QRgb *row = (const QRgb *)img.constScanLine(h - 1 - j);
        uint8_t *out = &dib[40 + (size_t)j * stride];
        for (int i = 0; i < w; i++) {
            out[3 * i] = (uint8_t)qBlue(row[i]);
            out[3 * i + 1] = (uint8_t)qGreen(row[i]);
            out[3 * i + 2] = (uint8_t)qRed(row[i]);
        }
    }
    // Source and target sizes are equal, so nothing is scaled. Heights come before widths and y
    // before x.
    std::vector<uint16_t> p = {(uint16_t)(rop & 0xFFFF),
                               (uint16_t)(rop >> 16),
                               0, // colours are RGB values
                               (uint16_t)h,
                               (uint16_t)w,
                               0,
                               0,
                               (uint16_t)h,
                               (uint16_t)w,
                               (uint16_t)y,
                               (uint16_t)x};
    for (size_t i = 0; i < dib.size(); i += 2)
        p.push_back((uint16_t)(dib[i] | ((i + 1 < dib.size() ? dib[i + 1] : 0) << 8)));
    put_record(dc->wmf, 0x0F43, p.data(), (int)p.size());
}

// Takes the context off the lists of objects that outlive it, so a later wmf_forget_object won't
// reach a freed context. It writes no delete records, and a second call does nothing.
void wmf_free(dc_rec *dc) {
    if (!dc->wmf) return;
    for (gdi_obj *o : dc->wmf->objects) {
        if (!o) continue;
        auto &u = o->wmf_users;
        u.erase(std::remove(u.begin(), u.end(), dc), u.end());
    }
    delete dc->wmf;
    dc->wmf = nullptr;
}

// ---------------------------------------------------------------------------
// Contexts and files

dc_rec *dc_create_metafile() {
    dc_rec *dc = dc_new(DC_METAFILE, 0, 0);
    // The parentheses zero max_record, which the first put_record compares against.
    dc->wmf = new wmf_state();
    dc->dpi_x = dc->dpi_y = METAFILE_UNITS_PER_INCH;
    return dc;
}

static void put16(std::vector<uint8_t> &b, uint32_t v) {
    b.push_back((uint8_t)(v & 255));
    b.push_back((uint8_t)((v >> 8) & 255));
}

metafile_rec *dc_close_metafile(dc_rec *dc) {
    if (!dc || dc->kind != DC_METAFILE || !dc->wmf) return nullptr;
    wmf_state *w = dc->wmf;
    // The end record must be in before the totals are taken, since they count it. An otherwise
    // empty recording totals 9 + 3 = 12 words.
    put_record(w, 0x0000, nullptr, 0);
    metafile_rec *mf = new metafile_rec();
    std::vector<uint8_t> &b = mf->bytes;
    uint32_t total = 9 + (uint32_t)w->words.size();
    put16(b, 1);      // kept in memory
    put16(b, 9);      // header size in words
    put16(b, 0x0300); // version
    put16(b, total & 0xFFFF);
    put16(b, total >> 16);
    // The table never shrinks, so its length is the largest number of slots in use at once, which
    // the player must provide.
    put16(b, (uint32_t)w->objects.size());
    put16(b, w->max_record & 0xFFFF);
    put16(b, w->max_record >> 16);
    put16(b, 0);
    for (uint16_t v : w->words) put16(b, v);
    wmf_free(dc);
    dc_free(dc);
    return mf;
}

void metafile_delete(metafile_rec *mf) {
    delete mf;
}

// The bytes still belong to mf and last until metafile_delete. A null mf gives null and size 0.
const uint8_t *metafile_bits(const metafile_rec *mf, int *size) {
    if (size) *size = mf ? (int)mf->bytes.size() : 0;
    return mf ? mf->bytes.data() : nullptr;
}

static int write_all(FILE *f, const uint8_t *p, size_t n) {
    return fwrite(p, 1, n, f) == n;
}

int metafile_write_file(const metafile_rec *mf, const char *path) {
    if (!mf || !path) return 0;
    FILE *f = fopen(path, "wb");
    if (!f) return 0;
    int ok = write_all(f, mf->bytes.data(), mf->bytes.size());
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close.
    if (fclose(f) != 0) ok = 0;
    return ok;
}

void placeable_header(int left, int top, int right, int bottom, uint8_t out[22]) {
    uint16_t w[11] = {0xCDD7,
                      0x9AC6,
                      0,
                      (uint16_t)left,
                      (uint16_t)top,
                      (uint16_t)right,
                      (uint16_t)bottom,
                      METAFILE_UNITS_PER_INCH,
                      0,
                      0,
                      0};
    // The checksum is the XOR of the ten words before it. A box of all zeros gives 0xCDD7 ^ 0x9AC6
    // ^ 0x0240 = 0x5551.
    uint16_t sum = 0;
    for (int i = 0; i < 10; i++) sum ^= w[i];
    w[10] = sum;
    for (int i = 0; i < 11; i++) {
        out[2 * i] = (uint8_t)(w[i] & 255);
        out[2 * i + 1] = (uint8_t)(w[i] >> 8);
    }
}

static void set16(std::vector<uint8_t> &b, size_t at, int v) {
    b[at] = (uint8_t)(v & 255);
    b[at + 1] = (uint8_t)((v >> 8) & 255);
}

int metafile_write_placeable(const metafile_rec *mf, const char *path, int left, int top, int right,
                             int bottom) {
    if (!mf || !path) return 0;
    // Works on a copy, so the same metafile can be written again with another box.
    std::vector<uint8_t> b = mf->bytes;
    // The window origin record at byte 18 (y at 24, x at 26) and the window
    // extent at byte 28 (y at 34, x at 36).
    if (b.size() >= 38 && b[22] == 0x0B && b[23] == 0x02 && b[32] == 0x0C && b[33] == 0x02) {
        // For a box from (100, 50) to (700, 450) the origin becomes x 100, y 50 and the extent x
        // 600, y 400. The size check covers byte 37, the last one written.
        set16(b, 24, top);
        set16(b, 26, left);
        set16(b, 34, bottom - top);
        set16(b, 36, right - left);
    }
    uint8_t head[22];
    placeable_header(left, top, right, bottom, head);
    FILE *f = fopen(path, "wb");
    if (!f) return 0;
    int ok = write_all(f, head, 22) && write_all(f, b.data(), b.size());
    if (fclose(f) != 0) ok = 0;
    return ok;
}

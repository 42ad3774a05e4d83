// Tally weights and point adjustments as the tally engine reads them. See
// weights.h.
#include "tally/weights.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "model/objects.h"
#include "model/day_array.h"
#include "model/records.h"
#include "model/undo.h"
#include "shell/messages.h"
#include "tally/compute.h"

int day_weights_in_use() {
    // Precision only rises through the loop: 150 needs tenths, 125 needs hundredths, and 200 marks
    // weights as used but needs no decimals. It is stored even when no weight is in use, which
    // resets it to 0.
    int used = 0, precision = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        for (int d = 0; d < 7; d++) {
            int w = l->weights[d];
            if (w == 100) continue;
            used = 1;
            if (w % 10 && precision < 2)
                precision = 2;
            else if (w % 100 && precision < 1)
                precision = 1;
        }
    }
    weight_precision = precision;
    return used;
}

int get_point_adjust(const obj_rec *r, int index, int kind) {
    if (!r || index < 1 || index > DAY_LAST_INDEX) return 0;
    const day_array_rec *a = kind == 2 ? r->vajv : r->pajv;
    if (!a) return 0;
    int e = a->v[index];
    if (!e) return 0;
    // The low bit tells the two codings apart: 51 is 25 hundredths, 400 is 200 units or 20000
    // hundredths. The shift rounds down, so -49 gives back -25, where dividing by 2 would give
    // -24.
    return e & 1 ? e >> 1 : (e >> 1) * 100;
}

int encode_point_adjust(int v) {
    int u = v / 100;
    // The largest value kept exactly is 16099, coded 32199, which fits 16 bits. Beyond that 16150
    // becomes 161 units, and its remainder of 50 adds 2 to the doubled entry, making 162 units.
    if (abs(u) <= 160) return 2 * v + 1;
    int e = 2 * u;
    if (abs(v) % 100 >= 50) e += v < 0 ? -2 : 2;
    return e;
}

// ============================================================================
// Entering weights and adjustments
// ============================================================================

int weight_from_text(const char *text) {
    if (!text) return 0;
    double v = atof(text);
    // 1.15 times 100 comes out just below 115 and would be cut to 114. The larger factor prevents
    // that, but from 1000 on it would itself add a hundredth.
    return (int)(std::fabs(v) >= 1000 ? v * 100 : v * 100.001);
}

int format_hundredths(int value, char *text, int size, int on) {
    if (!text || size < 1) return 0;
    text[0] = 0;
    if (!on || !value) return 0;
    // Changes form at the same point as encode_point_adjust: 16099 shows as 160.99, 16100 as 161.
    if (value / 100 <= 160)
        snprintf(text, (size_t)size, "%g", value / 100.0);
    else
        snprintf(text, (size_t)size, "%d", value / 100);
    return (int)strlen(text);
}

void enter_day_weight(int32_t *w, int index, int value, int share) {
    if (!w || index < 0 || index > 11) return;
    w[index] = value;
    // The switches and the holiday weight, from 7 up, are stored but never spread to other days.
    if (!share || index > 6) return;
    if (w[7] && index >= 1 && index <= 5)
        for (int d = 1; d <= 5; d++) w[d] = value;
    if (w[8] && (index == 0 || index == 6)) w[0] = w[6] = value;
}

void share_weekday_weights(int32_t *w, int which, int edited) {
    if (!w) return;
    if (which == 7) {
        // An edited weight of 100 gives way to another day's: with Monday edited at 100 and
        // Wednesday at 150, all five become 150.
        int v = edited >= 1 && edited <= 5 ? w[edited] : 100;
        if (v == 100)
            for (int d = 1; d <= 5 && v == 100; d++) v = w[d];
        for (int d = 1; d <= 5; d++) w[d] = v;
    } else if (which == 8) {
        int v = edited == 0 || edited == 6 ? w[edited] : w[0] ? w[0] : w[6];
        w[0] = w[6] = v;
    }
}

// The day flag that marks a day's adjustment of a kind.
static int adjust_flag(int kind) {
    return kind == 2 ? 64 : 1;
}

int set_point_adjust(obj_rec *r, int index, int value, int kind) {
    if (!r || index < 1 || index > DAY_LAST_INDEX) return 0;
    // The limit keeps the doubled entry within the 16 bits of the array.
    if (std::abs(value / 100) >= 16000) {
        msg_ok("Point adjustments must be < 16000.");
        return 0;
    }
    // A reference to the record's own pointer, so a new array is attached to the record.
    day_array_rec *&a = kind == 2 ? r->vajv : r->pajv;
    // Clearing a day that has no array succeeds without creating one.
    if (!a && !value) return 1;
    if (!a) a = new_day_array(r->id);
    if (!a) return 0;
    int e = value ? encode_point_adjust(value) : 0;
    if (a->v[index] != e) {
        a->v[index] = (int16_t)e;
        mark_modified();
    }
    if (!r->xpay && value) r->xpay = new_day_array(r->id);
    if (r->xpay) {
        // Only this kind's bit changes; the day's other flags stay.
        if (value)
            r->xpay->v[index] = (int16_t)(r->xpay->v[index] | adjust_flag(kind));
        else
            r->xpay->v[index] = (int16_t)(r->xpay->v[index] & ~adjust_flag(kind));
    }
    return 1;
}

// ============================================================================
// The note tag
// ============================================================================

int parse_weight_adj(const char *text, double *number) {
    if (!text) return 0;
    const char *tag = "tally weight adj. =";
    size_t n = strlen(tag);
    const char *at = nullptr;
    for (const char *p = text; *p && !at; p++)
        if (strncasecmp(p, tag, n) == 0) at = p + n;
    if (!at) return 0;
    char buf[21];
    size_t k = 0;
    // Other characters turn into blanks, so atof skips leading words and stops after the number:
    // "2e3" reads as 2.
    for (; k < 20 && at[k]; k++) buf[k] = strchr("0123456789.-+", at[k]) ? at[k] : ' ';
    buf[k] = 0;
    if (number) *number = atof(buf);
    return 1;
}

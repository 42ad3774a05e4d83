// The compiled-in settings block and its defaults, and the checks that a
// block read from disk passes before the program uses it.
//
// The defaults are built at compile time, so the block holds them before any
// code runs; `settings_defaults` keeps an untouched copy. A block from disk
// may be anything (rs.inn is written byte for byte, and a damaged one has
// the right header over random bytes): its saved places and sizes are held
// to the screen, its enumerations and counts to their ranges, its texts to
// their widths, so that a bad block costs the user a layout, never a start.
#include "shell/settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/rect.h"

// Every field whose compiled-in value is not zero; all other bytes start at 0.
static constexpr settings_rec make_defaults() {
    settings_rec s{};
    s.table_scale = 1.0f;
    s.clinic_scale = 0.5f;
    s.clinic_scale2 = 0.4f;
    s.infobox_open = 1;
    s.keystroke_saver = 1;
    s.color_by_type = 1;
    s.autofill_on = 1;
    s.f0540 = 3;
    s.f0543 = 1;
    s.go_home_post_call = 1;
    s.f0751 = 1;
    s.f0753 = 1;
    s.show_toolbar = 1;
    s.show_page_title = 1;
    s.show_call_days = 1;
    s.cal_grid_lines = 1;
    s.darken_class_border = 1;
    s.f0809 = 3;
    s.xcov_markers_t = 1;
    s.split_blocks_red = 1;
    s.cal_weekday_header = 1;
    s.f0896 = 1;
    s.add_cl_range = 1;
    s.skill_level = 2;
    s.f1018 = 1;
    s.print_footnotes = 1;
    s.drag_swaps = 1;
    s.file_locking = 1;
    s.f1062 = 1;
    s.clinics_closed_holidays = 1;
    s.web_view_tallies = 1;
    s.web_font = 255;
    s.web_full_clinics = 1;
    s.f1170 = 1;
    s.clinic_slots = 2;
    s.f1330 = 1;
    s.list_usual_staff_only = 1;
    s.fill_day_kinds[0] = 1;
    s.fill_day_kinds[1] = 1;
    s.fill_day_kinds[2] = 1;
    s.f1559 = 1;
    s.f1576 = 2;
    s.f1601 = 1;
    s.flag_conflicts = 1;
    s.publish_sets_1_8 = 1;
    s.publish_sets_9_16 = 1;
    s.f1920 = 1;
    s.target_days = 7;
    s.remember_pwd = 1;
    s.print_note_text = 1;
    s.web_noreply = 1;
    s.next_day_hour = 6;
    s.group_paging = 1;
    s.vac_credit_holidays = 1;
    s.avail_shade_busy = 1;
    s.f2457 = 1;
    s.night_end_hour = 3;
    s.weekend_distance = 1;
    s.web_whos_on_times = 1;
    s.f2600 = 1;
    s.block_requests_within = 1;
    s.block_requests_unit = 1;
    s.f2696 = 1;
    s.f2697 = 1;
    s.f2710 = 1;
    s.no_trade_days = 5;
    s.block_requests_from_month = 1;
    s.f2750 = 1;
    s.f2751 = 1;
    s.targets_each_frame = 1;
    s.idle_minutes = 30;
    s.block_beyond_months = 6;
    s.return_pto_days_ahead = 1;
    s.notify_pto_decisions = 1;
    s.notify_opts[11] = 28; // the notice lead in days
    return s;
}

constinit settings_rec settings = make_defaults();
constinit const settings_rec settings_defaults = make_defaults();

void settings_set_defaults(settings_rec *s) {
    if (s) *s = settings_defaults;
}

// ---- Holding a block read from disk ----

// Saved places of the tool boxes and prompts (x, y at pos), with the box's
// saved size (w, h at size) where it keeps one, -1 where it keeps none. The
// offsets are the block's layout, which rs.inn stores byte for byte.
static const struct {
    int16_t pos, size;
} saved_places[] = {
    {56, -1},     {72, -1},     {96, 104},  {116, -1},    {128, 136},   {148, 156}, {180, -1},
    {188, 196},   {208, 216},   {728, -1},  {740, -1},    {764, 772},   {788, 796}, {812, 820},
    {832, -1},    {844, -1},    {860, 868}, {880, -1},    {900, 908},   {928, -1},  {944, 952},
    {992, 1000},  {1036, 1044}, {1300, -1}, {1336, 1344}, {1356, 1364}, {1480, -1}, {1548, -1},
    {1564, -1},   {1584, 1592}, {1756, -1}, {1772, 1780}, {1936, -1},   {2068, -1}, {2080, 2088},
    {2100, 2108}, {2156, 2164}, {2192, -1}, {2448, -1},   {2580, 2588}, {2664, -1}, {2700, -1},
    {2844, 2852}, {264, -1},
};

// Saved rectangles (left, top, right, bottom): the main window, the help window.
static const int16_t saved_rects[] = {0, 964};

// The texts of the block (offset, width): each must end within its width.
static const struct {
    int16_t at, width;
} block_texts[] = {
    {272, 128},              // printer_text
    {545, 180},              // last_path
    {1070, 100},             // contact_email
    {1173, 24},              // web_login
    {1199, 100}, {1605, 44}, // web_sid
    {1655, 101},             // dept_name
    {1791, 129},             // proxy_text
    {1961, 100}, {2133, 23}, {2230, 200}, {2505, 20},
    {2557, 20},  {2730, 20}, {2754, 30},  {2805, 26}, // tz_letters
};

static int32_t get_i32(const settings_rec *s, int at) {
    int32_t v;
    memcpy(&v, (const char *)s + at, sizeof v);
    return v;
}

static void put_i32(settings_rec *s, int at, int32_t v) {
    memcpy((char *)s + at, &v, sizeof v);
}

static int64_t clamp64(int64_t v, int64_t lo, int64_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// The work area a saved place belongs to: that of the monitor under its
// corner, else the primary one.
static rect_rec area_for(int32_t x, int32_t y, const settings_area_fn area_of) {
    rect_rec r{0, 0, 0, 0};
    area_of(x, y, &r);
    return r;
}

// Holds a place of w x h (sizes known, else 0) so that it lies on area.
static void hold_place(int32_t *x, int32_t *y, int64_t w, int64_t h, const rect_rec &area) {
    int64_t right = (int64_t)area.right - (w > 0 ? w : 1), bottom = (int64_t)area.bottom - (h > 0 ? h : 1);
    *x = (int32_t)clamp64(*x, area.left, right < area.left ? area.left : right);
    *y = (int32_t)clamp64(*y, area.top, bottom < area.top ? area.top : bottom);
}

void settings_hold_to_screen(settings_rec *s, settings_area_fn area_of) {
    if (!s || !area_of) return;
    for (int at : saved_rects) {
        int64_t l = get_i32(s, at), t = get_i32(s, at + 4), r = get_i32(s, at + 8), b = get_i32(s, at + 12);
        if (!l && !t && !r && !b) continue; // unset
        if (r <= l || b <= t) {
            for (int i = 0; i < 4; i++) put_i32(s, at + 4 * i, 0);
            continue;
        }
        rect_rec area = area_for((int32_t)l, (int32_t)t, area_of);
        int64_t w = std::min<int64_t>(r - l, (int64_t)area.right - area.left);
        int64_t h = std::min<int64_t>(b - t, (int64_t)area.bottom - area.top);
        int32_t x = (int32_t)l, y = (int32_t)t;
        hold_place(&x, &y, w, h, area);
        put_i32(s, at, x);
        put_i32(s, at + 4, y);
        put_i32(s, at + 8, (int32_t)(x + w));
        put_i32(s, at + 12, (int32_t)(y + h));
    }
    for (const auto &p : saved_places) {
        int32_t x = get_i32(s, p.pos), y = get_i32(s, p.pos + 4);
        rect_rec area = area_for(x, y, area_of);
        int64_t w = 0, h = 0;
        if (p.size >= 0) {
            // A box is never kept larger than the screen it is shown on.
            w = clamp64(get_i32(s, p.size), 0, (int64_t)area.right - area.left);
            h = clamp64(get_i32(s, p.size + 4), 0, (int64_t)area.bottom - area.top);
            put_i32(s, p.size, (int32_t)w);
            put_i32(s, p.size + 4, (int32_t)h);
        }
        if (!x && !y) continue; // never placed
        hold_place(&x, &y, w, h, area);
        put_i32(s, p.pos, x);
        put_i32(s, p.pos + 4, y);
    }
}

// A byte setting with a few meanings: the set of values it may hold.
static const struct {
    uint8_t settings_rec::*field;
    uint32_t allowed; // bit v set: v is a meaning
} byte_choices[] = {
    {&settings_rec::show_state, 1u << 0 | 1u << 2},
    {&settings_rec::move_after_entry, 7},
    {&settings_rec::xcov_markers, 7},
    {&settings_rec::skill_level, 7},
    {&settings_rec::tally_span_mode, 7},
    {&settings_rec::print_row_shade, 15},
    {&settings_rec::avail_optin, 3},
    {&settings_rec::flag_conflicts, 7},
    {&settings_rec::tally_kind, 7},
    {&settings_rec::remember_pwd, 7},
    {&settings_rec::web_client_mode, 1u << 0 | 1u << 1 | 1u << 7},
    {&settings_rec::name_display, 7},
    {&settings_rec::paper_size, 7},
};

void settings_hold_ranges(settings_rec *s) {
    if (!s) return;
    const settings_rec &d = settings_defaults;
    for (const auto &c : byte_choices) {
        uint8_t v = s->*c.field;
        if (v >= 32 || !(c.allowed >> v & 1)) s->*c.field = d.*c.field;
    }
    if (s->target_days < 0 || s->target_days > 365) s->target_days = d.target_days;
    for (int i = 0; i < 5; i++)
        if (s->fill_weights[i] > 100) s->fill_weights[i] = d.fill_weights[i];
    // Scales multiply every width the painters lay out.
    for (float settings_rec::*f :
         {&settings_rec::table_scale, &settings_rec::clinic_scale, &settings_rec::clinic_scale2})
        if (!std::isfinite(s->*f) || s->*f < 0.05f || s->*f > 20.0f) s->*f = d.*f;
    for (const auto &t : block_texts) ((char *)s)[t.at + t.width - 1] = 0;
}

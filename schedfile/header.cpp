// The header of the schedule file: the table of header tags in the writer's
// order, the data-part table, and the values computed while writing.
//
// Most header lines copy one value and are plain table rows; lines whose
// form or condition is their own (ACAD, MODN, YEAR, CSOP, WVP2, PGDR, WSRQ,
// VURL, GMTO, ...) are table rows with a writer routine, so the order stays
// in one place. The reader walks the same table for the plain rows.
//
// Index (each part begins at its banner below):
//   - Lines with a form of their own
//   - Lines whose values other modules keep
//   - The kind of schedule and the days it fills (DWEB)
//   - The header table
//   - The data part
//   - Time zone: GMTO and the TZL letters
//   - Person names in mixed case (NCOK)
//   - View-configuration groups
//   - The RSIN settings block
#include "schedfile/header.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/stats_staffing.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "schedfile/day_codec.h"
#include "schedfile/header_records.h"
#include "schedfile/sections_internal.h"
#include "schedfile/writer.h"
#include "shell/settings.h"

// Releases what the header record owns, empties the record and then sets the few fields whose
// fresh value is not 0. The frees must come first: the assignment below overwrites the pointers,
// and memory still held through them could no longer be reached.
void reset_header_values() {
    free(sch_hdr.font_face);
    free(sch_hdr.dvpa);
    free(sch_hdr.hurl);
    free(sch_hdr.cema);
    // The target tables are released with local_free, unlike the texts above, which go to free.
    // Keep each field paired with its own release call.
    local_free(sch_hdr.gtar);
    for (int16_t *t : sch_hdr.gtse) local_free(t);
    for (obj_rec &d : doc_notes) free_note_chains(&d.notes);
    // Also replaces the pointers just released, so a second reset does not release them again.
    sch_hdr = sch_header_rec{};
    // The time-zone letters come with the document (TZL): a file without
    // them must not take over the letters of the schedule open before.
    settings.tz_letters[0] = 0;
    // Values other than 0 that a fresh document starts with.
    sch_hdr.cose[3] = 1;
    sch_hdr.mark = 1;
    sch_hdr.olfh[2] = 1;
    sch_hdr.olfh[3] = 1;
    // The PGRP row of header_tags has the TW_IS_ZERO rule, so this field starts at 1 and it is the
    // cleared state that needs a line.
    sch_hdr.pgrp = 1;
    sch_hdr.wsrq[5] = 1;
    sch_hdr.wsrq[9] = 1;
    // The number 3 is also the default given in the NTET row of header_tags, as 6 is for QDTM and
    // 10 for TMOU. Change the two places together.
    sch_hdr.ntet = 3;
    sch_hdr.nswm[1] = 5;
    sch_hdr.qdtm = 6;
    sch_hdr.nnrq[1] = -1;
    // "00" reads as 0 in put_qdmi, which writes only 1 to 59, so a fresh document gets no QDMI
    // line.
    snprintf(sch_hdr.qdmi, sizeof sch_hdr.qdmi, "00");
    sch_hdr.tmou = 10;
    sch_hdr.ones = 1;
    sch_hdr.clrz = 2;
    // Block rotations without an override count five weekdays of 8.0 hours
    // until a file gives its own DHIN.
    for (int i = 0; i < DUTY_VALUES; i++) sch_hdr.duty_hours_block[i] = duty_block_defaults[i];
}

// ---- Lines with a form of their own ----

static void put_acad(const void *, const tag_row *) {
    // Only a block schedule that does not start in month 7 takes the three-number form; start
    // month 1 with shift 0 gives "ACAD=1 1 0". Otherwise one number is written: 0 for a call and
    // shift schedule, 1 for a block schedule, -1 for a block schedule with provider_group set.
    if (sch_info.block_sched && sch_info.acad_start_month != 7)
        sch_printf("ACAD=1 %d %d\n", sch_info.acad_start_month, sch_info.acad_shift_years);
    else
        sch_printf("ACAD=%d\n", sch_info.block_sched ? (provider_group ? -1 : 1) : 0);
}

// The fourth number is track_chgs in web client mode and 0 otherwise; the fifth is 1 only in a
// changes-only save.
static void put_modn(const void *, const tag_row *) {
    sch_printf("MODN=%d %d %d %d %d\n", sch_hdr.kavri_modn, sch_hdr.save_count, sch_hdr.save_day,
               sch_info.web_client_mode ? sch_info.track_chgs : 0, sch_info.form == SCH_CHANGES ? 1 : 0);
}

static void put_topg(const void *, const tag_row *) {
    if (sch_info.cur_page_id) sch_printf("TOPG=%d\n", sch_info.cur_page_id);
}

static void put_olfh(const void *, const tag_row *) {
    sch_printf("OLFH=%d {%d %d %d}\n", sch_hdr.olfh[0], sch_hdr.olfh[1], sch_hdr.olfh[2], sch_hdr.olfh[3]);
}

// Corrects a year range in place. The first year falls back to year when it is 0, outside 1901 to
// 2099, or differs from year in a block schedule. The last year is checked against the corrected
// first, so the order of the steps matters. For a call schedule of 2024, 2022 to 2026 is cut to
// 2022 to 2024, while 2022 with last year 0 becomes 2022 to 2022 and then, lying before 2024, 2024
// to 2024.
void year_range_as_read(int year, int block_sched, int *first, int *last) {
    int f = *first, l = *last;
    if (!f || (block_sched && f != year) || f < 1901 || f > 2099) f = year;
    if (!l || l < f || l > 2099) l = f;
    if (l == f && f < year) f = l = year;
    // At most three years are kept, counted from the first, so it is the later years that are cut
    // off.
    if (l - f + 1 > 3) l = f + 2;
    *first = f;
    *last = l;
}

// The range is corrected in local copies; sch_info keeps the years it had.
static void put_year(const void *, const tag_row *) {
    int first = sch_info.first_year, last = sch_info.last_year;
    year_range_as_read(sch_info.sched_year, sch_info.block_sched, &first, &last);
    // The third number is skipped by readers; 0 is written.
    sch_printf("YEAR=%d %d %d :%d %d\n", sch_info.sched_year, sch_info.web_client_mode, 0, first, last);
}

// The text goes through sch_put_text and not into the format string, and a null text is written as
// an empty one.
static void put_bldt(const void *, const tag_row *) {
    sch_printf("BLDT=%d ", sch_info.build_day);
    sch_put_text(sch_info.build_text ? sch_info.build_text : "");
    sch_write("\n", 1);
}

static void put_csop(const void *, const tag_row *) {
    // Finds the last of the 20 values that is not 0. Zeros after it are dropped and zeros before
    // it are kept to hold the positions: 3, 0, 5 followed by zeros gives "CSOP=3 0 5". When all
    // are 0, last ends at -1 and no line is written.
    int last = 19;
    while (last >= 0 && sch_hdr.csop[last] == 0) last--;
    if (last < 0) return;
    sch_printf("CSOP=");
    for (int i = 0; i <= last; i++) sch_printf(i < last ? "%d " : "%d\n", sch_hdr.csop[i]);
}

static void put_time(const void *, const tag_row *) {
    char buf[40];
    format_save_time(buf, sizeof buf, &sch_info.now);
    sch_printf("TIME=%s\n", buf);
}

// The second value is left out when 0 and written as 1 for anything else, whatever number the
// field holds.
static void put_wvst(const void *, const tag_row *) {
    sch_printf("WVST=%d%s\n", sch_hdr.wvst[0], sch_hdr.wvst[1] ? " 1" : "");
}

// The options follow the text as marks in the fixed order p, n, d, each opening with a closing
// brace. The text abc with wvp2_own and wvp2_months set gives "WVP2=abc}{p}{d".
static void put_wvp2(const void *, const tag_row *) {
    if (!sch_hdr.wvp2_on) return;
    sch_printf("WVP2=");
    sch_put_text(sch_hdr.wvp2);
    if (sch_hdr.wvp2_own) sch_printf("}{p");
    if (sch_hdr.wvp2_primary) sch_printf("}{n");
    if (sch_hdr.wvp2_months) sch_printf("}{d");
    sch_write("\n", 1);
}

static void put_qdmi(const void *, const tag_row *) {
    // The number is used only for the range test; the line carries the stored text, so "05" keeps
    // its leading zero. Text that does not start with a number reads as 0 and is not written.
    int m = atoi(sch_hdr.qdmi);
    if (m >= 1 && m <= 59) write_text_line("QDMI", sch_hdr.qdmi);
}

// Writes the directory setting and also refreshes it: unless it is negative, sch_hdr.pgdr is
// recomputed at every call, so a value put there earlier does not survive a save. A negative value
// is kept and written as it is.
static void put_pgdr(const void *, const tag_row *) {
    if (sch_hdr.pgdr < 0) {
        sch_printf("PGDR=%d\n", sch_hdr.pgdr);
        return;
    }
    // The directory of a block schedule is the Preferences' "Pager #
    // directory below call sch"; of a call schedule, its telephone flag.
    if (!sch_info.block_sched)
        sch_hdr.pgdr = sch_hdr.pgdr_phones;
    else
        sch_hdr.pgdr = settings.web_pager_directory ? 1 : 0;
    // The number written is not pgdr itself but 1, or 2 with telephones. A call schedule took pgdr
    // from pgdr_phones just above, so it writes 2 or nothing. A block schedule with the directory
    // off writes nothing, even when pgdr_phones is set.
    if (sch_hdr.pgdr) sch_printf("PGDR=%d\n", 1 + (sch_hdr.pgdr_phones ? 1 : 0));
}

// Ten numbers, each followed by a space, then the cutoff text between two bars. After a reset the
// numbers are 0 0 0 0 0 1 0 0 0 1, from the two entries set there.
static void put_wsrq(const void *, const tag_row *) {
    sch_printf("WSRQ=");
    for (int i = 0; i < 10; i++) sch_printf("%d ", sch_hdr.wsrq[i]);
    sch_write("|", 1);
    sch_put_text(sch_hdr.wsrq_cutoff);
    sch_write("|\n", 2);
}

// The second number is padded on the right to six columns, so a -1 is followed by four spaces. A
// first number of 0 leaves the line out, whatever the second holds.
static void put_nnrq(const void *, const tag_row *) {
    if (sch_hdr.nnrq[0]) sch_printf("NNRQ=%d %-6d\n", sch_hdr.nnrq[0], sch_hdr.nnrq[1]);
}

static void put_vurl(const void *, const tag_row *) {
    if (!sch_hdr.vurl_text[0]) return;
    sch_printf("VURL=");
    sch_put_text(sch_hdr.vurl_text);
    // A bar and a tab end the address text, and tabs separate the fields after it. When vurl_flag
    // is set the type is written as 2 and vurl_type is not looked at.
    sch_printf("|\t%d\t", sch_hdr.vurl_flag ? 2 : sch_hdr.vurl_type);
    sch_put_text(sch_hdr.vurl_a);
    sch_write("\t", 1);
    sch_put_text(sch_hdr.vurl_b);
    sch_write("\n", 1);
}

// The condition of the PYRT row: a day less than 21 days before today. A day 20 days back is still
// written, one 21 days back is not, and a day after today passes because the difference is
// negative.
static int pyrt_recent(const void *, const tag_row *) {
    return sch_hdr.pyrt && sch_info.today_jd - sch_hdr.pyrt < 21;
}

static void write_topo(const void *, const tag_row *) {
    write_id_list("TOPO", sch_hdr.topo, 6);
}

// One value other than 0 is enough for both to be written. %g keeps six significant digits, so
// finer parts of a value do not reach the file.
static void put_prsh(const void *, const tag_row *) {
    if (sch_hdr.prsh[0] == 0 && sch_hdr.prsh[1] == 0) return;
    sch_printf("PRSH=%g %g\n", sch_hdr.prsh[0], sch_hdr.prsh[1]);
}

// HOLI: the document's holidays, written in every full save even when there
// are none.
static void put_holidays(const void *, const tag_row *) {
    write_request_list(&holiday_tab, "HOLI", true, true);
}

// TVAC: when set and "Add 1/7 instead of 1/5" is on, it is first set to 7.
static void put_tvac(const void *, const tag_row *) {
    // This changes the setting itself, not just the number written, so the 7 stays in force after
    // the save. A credit of 0 means off and is left at 0.
    if (settings.tally_vac_credit && settings.vac_credit_seventh) settings.tally_vac_credit = 7;
    sch_printf("TVAC=%d\n", settings.tally_vac_credit);
}

// The condition of the TGTR row. It tests the switch and not the target, so the number of days has
// no say in whether the row is due.
static int target_days_on(const void *, const tag_row *) {
    return settings.target_days_on != 0;
}

static void write_gmto();
static void put_gmto(const void *, const tag_row *) {
    write_gmto();
}

// low_use is worked out at the end of write_dweb, and DWEB stands before MIOE in header_tags, so
// the value belongs to this save. An undo snapshot skips that work and writes the value left from
// earlier.
static void put_mioe(const void *, const tag_row *) {
    if (sch_hdr.mioe) sch_printf("MIOE=%d %d\n", sch_hdr.mioe, sch_hdr.low_use);
}

// ---- Lines whose values other modules keep ----
//
// These lines are written from tables that other modules own (page usage
// from the views' row lists, target tables, the tally-display record,
// custom hour tally boxes, document notes). Until those values exist here they
// write nothing: a line whose value is unknown is left out rather than
// written with an invented value.

static void put_none(const void *, const tag_row *) {}
// The CTLY row keeps its place in the table through this name, while the routine behind it writes
// nothing.
#define put_ctly put_none

// ---- The kind of schedule and the days it fills (DWEB) ----

dweb_usage_rec dweb_usage;

// The day-index window of a count: the n days up to today (n > 0), else
// every day.
static void usage_window(int window, int *lo, int *hi) {
    // Day indexes start at 1. Without a window hi is DAY_LAST_INDEX + 1, one past the last day, so
    // callers must limit it before they index a day array.
    int today = day_index(sch_info.today_jd);
    *lo = 1;
    *hi = DAY_LAST_INDEX + 1;
    // With a window of 60 and today at index 100 the range is 40 to 100. If today lies before the
    // first day, hi falls below lo and the callers' loops do not run.
    if (window > 0) {
        *lo = today - window < 1 ? 1 : today - window;
        *hi = today > DAY_LAST_INDEX + 1 ? DAY_LAST_INDEX + 1 : today;
    }
}

// The count behind count_page_usage and count_used_days: block_sched says
// whether clinic days are the persons' own; usage, when given, takes the
// first and last used days, the spans and today's use.
static int count_usage(int page_type, int *rows_out, int window, int block_sched, dweb_usage_rec *usage) {
    // Collects the rows of one page type and counts their days that are not 0 within the window.
    // With usage given, the same pass widens the first and last used day and adds up the row
    // spans. Usage is only added to, so whoever passes it must have set its start values before.
    int lo, hi;
    usage_window(window, &lo, &hi);
    int today = day_index(sch_info.today_jd);
    // Today is tested here once because it is later used to index the day array directly, and
    // page_type because it indexes today_filled.
    bool today_counts = usage && today >= 1 && today <= DAY_LAST_INDEX && page_type <= PAGE_SHIFT;
    // The static buffer is shared by all calls, so the function must not be entered again while a
    // count is running.
    static obj_rec *rows[ROW_LIMIT + 1];
    int n = page_kind_lines(rows, ROW_LIMIT, page_type);
    // The row count is taken before any row is skipped below, so it includes rows that add no
    // cells.
    if (rows_out) *rows_out = n;
    int cells = 0;
    // In a block schedule the clinic days are read from the persons and not from the page's rows.
    // Only values 1 to 199 count, morning and afternoon each on their own, so a person in clinic
    // all day adds 2. Usage is not touched on this path.
    if (page_type == PAGE_CLINIC && block_sched) {
        for (obj_rec *r = staff_list; r; r = r->next) {
            const staff_rec *p = (const staff_rec *)r;
            // A person may lack either half; the loop condition tests the pointer, so a missing
            // array is skipped.
            for (const day_array_rec *half : {p->clinic_am, p->clinic_pm})
                for (int i = lo; half && i <= hi && i <= DAY_LAST_INDEX; i++)
                    cells += half->v[i] >= 1 && half->v[i] <= 199;
        }
        return cells;
    }
    // Slot 1 of first and last belongs to the shift pages; every other type shares slot 0.
    int slot = page_type == PAGE_SHIFT ? 1 : 0;
    for (int k = 0; k < n; k++) {
        const service_rec *row = (const service_rec *)rows[k];
        if (!row->days || row->xwl.xwld[0]) continue; // a row of another department's schedule
        // The filled days are counted in one plain pass; the first and the
        // last are then found from each end.
        const int16_t *v = row->days->v;
        // hi may be one past the last day, so it is limited before the array is read.
        int end = hi < DAY_LAST_INDEX ? hi : DAY_LAST_INDEX;
        int filled = 0, first = 0, last = 0;
        for (int i = lo; i <= end; i++) filled += v[i] != 0;
        if (filled) {
            cells += filled;
            if (!usage) continue;
            // These two scans have no bound of their own. They stop only because filled is not 0,
            // so a used day is sure to lie between lo and end; do not move them out of this block.
            for (first = lo; !v[first];) first++;
            for (last = end; !v[last];) last--;
            if (first < usage->first[slot]) usage->first[slot] = first;
            if (last > usage->last[slot]) usage->last[slot] = last;
        }
        // first is still 0 when the row has no filled day, which is unambiguous because day
        // indexes start at 1.
        if (usage && first) {
            int span = last - first;
            // Days 5, 6 and 9 filled give 3 cells and a span of 9 - 5 = 4. Without a window the
            // span is raised to 150; with one it stays 4.
            if (!window && span < 150) span = 150;
            usage->spans += span;
        }
        if (today_counts && row->days->v[today]) usage->today_filled[page_type] = 1;
    }
    return cells;
}

// Adds to the shared dweb_usage, which must be reset before the first call of a round, as
// write_dweb does. Counting a second time without a reset would add the spans twice.
int count_page_usage(int page_type, int *rows_out, int window) {
    return count_usage(page_type, rows_out, window, sch_info.block_sched, &dweb_usage);
}

// Counts over all days and passes no usage record, so it can be called at any time without
// disturbing dweb_usage. Whether clinic days are the persons' own is decided here by acad_sched
// and not by sch_info.block_sched.
int count_used_days(int page_type) {
    return count_usage(page_type, nullptr, 0, acad_sched, nullptr);
}

static page_rec *first_page_of(int type) {
    for (obj_rec *r = page_list; r; r = r->next)
        if (r->kind_field == type) return (page_rec *)r;
    return nullptr;
}

// The page that lost goes: a call and shift schedule keeps one page of
// the two kinds, as its reader does too.
static void drop_losing_page(int winner) {
    // Both kinds of page must exist; a schedule with only one of them loses nothing. Only the
    // first page of the losing kind is removed in one call.
    page_rec *won = first_page_of(winner);
    page_rec *lost = first_page_of(winner == PAGE_CALL ? PAGE_SHIFT : PAGE_CALL);
    if (!won || !lost) return;
    // Pages are deleted by id; when a damaged file gave another page the
    // same id, that page would go in its place, so the loser stays.
    if (find_obj_prev(OBJ_PAGE, lost->id) != lost) return;
    term_printf("write_dweb: zap pg %d (%d)\n", lost->id, lost->kind_field);
    // If the losing page is the current one, the winner takes its place before the delete, so that
    // neither cpg nor cur_page_id is left naming a page that is gone.
    if (cpg == lost) {
        cpg = nullptr;
        set_cur_page(won);
        sch_info.cur_page_id = won->id;
    }
    delete_obj(OBJ_PAGE, lost->id);
}

// Picks the page kind that has more filled cells and refines it by size. With 40 call and 30 shift
// cells the call page wins; equal counts, including two empty pages, go to the shift page. It
// reads today_filled from dweb_usage, so both page counts must have run before it.
int dweb_kind(int call_cells, int call_rows, int shift_cells, int shift_rows, int persons, int *winner) {
    int kind;
    if (call_cells > shift_cells && call_rows > shift_rows)
        kind = PAGE_CALL;
    else if (call_cells < shift_cells && call_rows < shift_rows)
        kind = PAGE_SHIFT;
    else
        kind = shift_cells >= call_cells ? PAGE_SHIFT : PAGE_CALL;
    *winner = kind;
    // From here on only the winner's cells and rows count.
    int cells = kind == PAGE_CALL ? call_cells : shift_cells;
    int rows = kind == PAGE_CALL ? call_rows : shift_rows;
    bool block = sch_info.block_sched;
    // The comparison is strict: 30 persons against 14 cells give a block kind (30 > 28), against
    // 15 cells they do not. With no cells at all, a single person is enough.
    if (block && persons > 2 * cells)
        kind = DWEB_BLOCK;
    else if (rows >= (block ? 5 : 14))
        kind = kind == PAGE_CALL ? DWEB_CALL_LARGE : DWEB_SHIFT_LARGE;
    // This comes before the tests on today: a large kind turned into the web view no longer
    // matches them and stays.
    if (sch_hdr.wvwc && (kind == DWEB_CALL_LARGE || kind == DWEB_SHIFT_LARGE)) kind = DWEB_WEB_VIEW;
    const uint8_t *today = dweb_usage.today_filled;
    // A large page with nothing filled today gives way to the other kind if that one is filled
    // today. From shift to call this holds only in a block schedule, from call to shift in both.
    // The second test cannot undo the first, since the first requires that no shift is filled
    // today. *winner keeps its value, so the choice of the page to drop is not affected.
    if (block && kind == DWEB_SHIFT_LARGE && today[PAGE_CALL] && !today[PAGE_SHIFT]) kind = DWEB_CALL_LARGE;
    if (kind == DWEB_CALL_LARGE && today[PAGE_SHIFT] && !today[PAGE_CALL]) kind = DWEB_SHIFT_LARGE;
    return kind;
}

// Counts both page kinds, writes the DWEB line, and then acts on the result. Beyond writing, it
// can delete a page and sets low_use, so a save may change the document. An undo snapshot returns
// at once and leaves pages, usage and low_use as they are.
static void write_dweb() {
    if (sch_info.form == SCH_UNDO) return;
    dweb_usage = dweb_usage_rec{};
    // first starts beyond the last day and last at 0, so the first used day found replaces both,
    // and a slot with last below first is known to be empty.
    for (int i = 0; i < 3; i++) dweb_usage.first[i] = DAY_LAST_INDEX + 1;
    // With mioe set only the recent window is counted, so the kind and the day range on the line
    // then describe recent use and not the whole schedule.
    int window = sch_hdr.mioe ? 60 : 0;
    int call_rows = 0, shift_rows = 0;
    int call_cells = count_page_usage(PAGE_CALL, &call_rows, window);
    int shift_cells = count_page_usage(PAGE_SHIFT, &shift_rows, window);
    int winner = PAGE_CALL;
    // Only a block schedule weighs its persons against the cells.
    int persons = sch_info.block_sched ? count_persons() : 0;
    int kind = dweb_kind(call_cells, call_rows, shift_cells, shift_rows, persons, &winner);
    sch_printf("DWEB=%d", kind);
    const int *first = dweb_usage.first, *last = dweb_usage.last;
    if (sch_info.block_sched) {
        // A block schedule writes a pair of days for each slot, and an empty slot as "0 0", so the
        // number of values on the line does not change.
        for (int i = 0; i < 3; i++)
            sch_printf(" %d %d", last[i] < first[i] ? 0 : first[i], last[i] < first[i] ? 0 : last[i]);
    } else {
        // A call and shift schedule writes one pair that covers both kinds: call days 10 to 50 and
        // shift days 5 to 40 give "5 50".
        sch_printf(" %d %d", first[0] < first[1] ? first[0] : first[1],
                   last[0] > last[1] ? last[0] : last[1]);
    }
    sch_write("\n", 1);
    // Done after the line is written, because the counts above were taken with both pages in
    // place.
    if (!sch_info.block_sched) drop_losing_page(winner);
    // Use is low when fewer than 30 percent of the days between each row's first and last used day
    // are filled. With spans adding up to 200, 50 cells are low (50 < 60) and 60 are not.
    if (sch_hdr.mioe) sch_hdr.low_use = call_cells + shift_cells < 0.3 * dweb_usage.spans;
}

static void put_dweb(const void *, const tag_row *) {
    write_dweb();
}

// A null table counts as one without values, so callers may pass a table that was not allocated.
static bool any_value(const int16_t *v, int n) {
    for (int i = 0; v && i < n; i++)
        if (v[i]) return true;
    return false;
}

static void put_gtar(const void *, const tag_row *) {
    if (any_value(sch_hdr.gtar, TARGET_TABLE)) write_day_row(sch_hdr.gtar, TARGET_TABLE, "GTAR", 0);
}

// The page-set number stands where a row announces its checkpoint table.
static void put_gtse(const void *, const tag_row *) {
    // The set number is the index in gtse, so leaving out an empty set does not renumber the ones
    // after it.
    for (int set = 0; set < PAGE_SETS; set++) {
        if (!any_value(sch_hdr.gtse[set], TARGET_TABLE)) continue;
        char prefix[16];
        snprintf(prefix, sizeof prefix, "%d ", set);
        // row_ctx.prefix points into a buffer that lives only for this pass of the loop. It has to
        // be cleared again right after the row, or later rows would be written through a dead
        // pointer.
        row_ctx.prefix = prefix;
        write_day_row(sch_hdr.gtse[set], TARGET_TABLE, "GTSE", 0);
        row_ctx.prefix = nullptr;
    }
}

// TLYD: the statistics view's tally days, when they are not every day with
// holidays.
static void put_tlyd(const void *, const tag_row *) {
    const service_rec *s = stats_staffing;
    if (!s) return;
    // The low seven bits are the weekdays, and both 0 and 127 stand for every day. 128 is added
    // when sdoh is set: a mask of 62 with it gives 190, 127 without it gives 127, and 127 with it
    // is the usual case, for which no line is written.
    int mask = s->weekdays & 127;
    if ((mask != 0 && mask != 127) || !s->sdoh) sch_printf("TLYD=%d\n", mask + (s->sdoh ? 128 : 0));
}

// The document notes: the first chain, then PNMY and the second.
static void put_doc_notes(const void *, const tag_row *) {
    write_notes(&doc_notes[0], DOC_NOTE_DAYS);
    bool second = false;
    // The scan stops at the first day with a note. PNMY is written only if there is one, and it
    // must come before the second chain, as it alone marks where that chain starts.
    for (int d = 0; doc_notes[1].notes && d < DOC_NOTE_DAYS && !second; d++) second = doc_notes[1].notes[d];
    if (!second) return;
    sch_printf("PNMY=1\n");
    write_notes(&doc_notes[1], DOC_NOTE_DAYS);
}

// ---- The header table ----

#define HI(f) TAG_G(TK_I32, sch_hdr.f)
#define HIA(f, n) TAG_GA(TK_I32, sch_hdr.f, n)
#define HT(f) TAG_GT(sch_hdr.f)
#define HS(f) TAG_G(TK_STR, sch_hdr.f)
#define SU8(f) TAG_G(TK_U8, settings.f)
#define NUMS(tag, when, gates, n, ...)                                                                       \
    tag_row {                                                                                                \
        tag, TF_NUMS, when, 0, gates, n, {__VA_ARGS__}, nullptr, nullptr                                     \
    }
// The def argument is the value the TW_NOT rule compares with; it has to match the start value set
// in reset_header_values.
#define NOT(tag, def, gates, ...)                                                                            \
    tag_row {                                                                                                \
        tag, TF_NUMS, TW_NOT, def, gates, 1, {__VA_ARGS__}, nullptr, nullptr                                 \
    }
#define TEXT(tag, when, gates, f)                                                                            \
    tag_row {                                                                                                \
        tag, TF_TEXT, when, 0, gates, 1, {f}, nullptr, nullptr                                               \
    }
#define OWN(tag, gates, fn)                                                                                  \
    tag_row {                                                                                                \
        tag, TF_CUSTOM, TW_ALWAYS, 0, gates, 0, {}, nullptr, fn                                              \
    }
// Like OWN, but the row also lists its fields. The writer routines ignore both their arguments and
// read the globals directly, so the list only serves other users of the table; keep it in line
// with what the routine writes.
#define OWNF(tag, gates, fn, n, ...)                                                                         \
    tag_row {                                                                                                \
        tag, TF_CUSTOM, TW_ALWAYS, 0, gates, n, {__VA_ARGS__}, nullptr, fn                                   \
    }

// NE, NEB and NEC are the gate sets most rows use. NEB adds the block schedule gate and NEC the
// call schedule gate, as in DHRL and GTAR.
static const uint16_t NE = TG_NO_EXTRACT;
static const uint16_t NEB = TG_NO_EXTRACT | TG_BLOCK;
static const uint16_t NEC = TG_NO_EXTRACT | TG_CALL;

// Moving a row moves its line in the file and the moment its routine runs. DWEB has to stay before
// MIOE, which writes the low_use that DWEB computes. Tags are four characters long; shorter ones
// are filled with a space, as in "TSF " and "TCC ".
const tag_row header_tags[] = {
    OWN("ACAD", 0, put_acad),
    OWN("MODN", 0, put_modn),
    OWN("TOPG", 0, put_topg),
    OWN("LDPG", 0, put_ldpg),
    OWN("DWEB", 0, put_dweb),
    OWN("PSUM", 0, put_psum),
    OWN("POBY", 0, put_poby),
    OWN("ALST", 0, put_alst),
    OWNF("OLFH", 0, put_olfh, 1, HIA(olfh, 4)),
    NUMS("OLSW", TW_SET, 0, 1, HIA(olsw, 3)),
    NUMS("NSWC", TW_SET, 0, 1, HI(nswc)),
    NUMS("NSWM", TW_SET, 0, 1, HIA(nswm, 3)),
    NUMS("AOKT", TW_SET, 0, 1, HI(aokt)),
    NUMS("TRXP", TW_ANY, 0, 1, HIA(trxp, 2)),
    NUMS("NOPU", TW_SET, TG_BLOCK, 1, HI(nopu)),
    NUMS("NOLE", TW_ANY, 0, 1, HIA(nole, 2)),
    NUMS("DWFO", TW_SET, 0, 1, HI(dwfo)),
    OWN("YEAR", 0, put_year),
    OWN("BLDT", 0, put_bldt),
    OWNF("CSOP", NE, put_csop, 1, TAG_GA(TK_U8, sch_hdr.csop, 20)),
    NUMS("ECJD", TW_SET, NE, 1, HI(ecjd)),
    NUMS("BCYR", TW_SET, NE, 1, HI(bcyr)),
    NUMS("GMEP", TW_GE0, NE, 1, HI(gmep)),
    NUMS("INIS", TW_SET, NE, 1, HI(init_step)),
    NUMS("MYPG", TW_SET, NE, 1, HIA(mypg, 3)),
    TEXT("FONT", TW_ALWAYS, NE, HS(font_face)),
    NUMS("FSIZ", TW_ALWAYS, NE, 1, HI(font_px)),
    NOT("TMOU", 10, NE, HI(tmou)),
    OWN("TIME", NE, put_time),
    NUMS("LBPG", TW_ALWAYS, NE, 1, TAG_G(TK_I32, last_block_page_id)),
    NUMS("COSE", TW_ALWAYS, NE, 1, HIA(cose, 4)),
    NUMS("PCCX", TW_ALWAYS, NE, 1, HIA(pccx, 2)),
    NUMS("VWPI", TW_ALWAYS, NE, 1, HI(vwpi)),
    NUMS("VWSR", TW_ALWAYS, NE, 1, HI(vwsr)),
    NUMS("HOPC", TW_ALWAYS, NE, 1, SU8(go_home_post_call)),
    NUMS("SPDO", TW_ALWAYS, NE, 1, HI(spdo)),
    NUMS("ONES", TW_ALWAYS, NE, 1, HI(ones)),
    NUMS("FTPT", TW_ALWAYS, NE, 1, HI(avail_optin)),
    NUMS("MCAT", TW_ALWAYS, NE, 2, SU8(tally_each_separately), SU8(holidays_each_separately)),
    NUMS("DHIN", TW_ALWAYS, NE, 1, TAG_GA(TK_I16, sch_hdr.duty_hours_block, 4)),
    NUMS("FRIT", TW_SET, NE, 2, SU8(fri_to_weekend), SU8(fri_end_time)),
    NUMS("SUNT", TW_SET, NE, 2, SU8(sun_to_weekday), SU8(sun_start_time)),
    NUMS("NT2N", TW_SET, NE, 1, SU8(nights_next_day)),
    NOT("NTET", 3, NE, HI(ntet)),
    NUMS("WDOW", TW_SET, NE, 1, SU8(weighted_tallies)),
    NUMS("HOTO", TW_ANY, NE, 2, SU8(holidays_excluded), SU8(nights_excluded)),
    NUMS("TSF ", TW_SET, NE, 1, HI(tsf)),
    OWN("NCOK", NE, put_ncok),
    NUMS("DHRL", TW_ALWAYS, NEB, 1, HIA(dhrl, 3)),
    NUMS("NOPH", TW_SET, NE, 1, HI(noph)),
    NUMS("FMTI", TW_SET, NE, 1, HI(fivemin_mode)),
    NUMS("MSGP", TW_ALWAYS, NE, 1, HIA(msgp, 3)),
    OWN("GTAR", NEC, put_gtar),
    OWN("GTSE", NEC, put_gtse),
    NUMS("BLKH", TW_ALWAYS, NEB, 1, HIA(blkh, 3)),
    NUMS("FBKN", TW_ALWAYS, NEB, 1, HI(fbkn)),
    NUMS("BLAB", TW_ALWAYS, NEB, 1, HI(blab)),
    NUMS("CLSH", TW_ALWAYS, NE, 1, HI(clsh)),
    NUMS("CLCO", TW_ALWAYS, NE, 1, SU8(clinic_days_right)),
    NUMS("CCNM", TW_ALWAYS, NE, 1, SU8(clinic_days_names)),
    NUMS("NOWE", TW_ALWAYS, NE, 1, SU8(clinic_no_weekends)),
    NUMS("HOCL", TW_ALWAYS, NE, 1, SU8(clinics_closed_holidays)),
    NUMS("SUNR", TW_ALWAYS, NE, 1, SU8(monday_first)),
    NUMS("SHHR", TW_ALWAYS, NE, 2, SU8(shift_times_shown), SU8(web_whos_on_times)),
    NUMS("SVXC", TW_ALWAYS, NE, 1, HI(svxc)),
    NUMS("ACTO", TW_SET, NE, 1, HI(acto)),
    NUMS("ABBR", TW_ALWAYS, NE, 1, HI(abbr_opt)),
    NUMS("ABB2", TW_ALWAYS, NE, 1, HI(abb2)),
    NUMS("FDIF", TW_ALWAYS, NE, 1, HI(fdif)),
    NUMS("FSWI", TW_ALWAYS, NE, 1, HI(fswi)),
    NUMS("TABY", TW_ALWAYS, NE, 1, SU8(tally_kind)),
    NUMS("CLNO", TW_ALWAYS, NE, 1, SU8(cal_last_names)),
    OWNF("WVST", NE, put_wvst, 1, HIA(wvst, 2)),
    NUMS("WVFO", TW_ALWAYS, NE, 1, HI(wvfo)),
    NUMS("WVCL", TW_ALWAYS, NE, 1, HI(wvcl)),
    NUMS("WVCN", TW_ALWAYS, NE, 1, HI(wvcn)),
    NUMS("WVRF", TW_ALWAYS, NE, 1, HI(wvrf)),
    NUMS("WVCF", TW_ALWAYS, NE, 1, HI(wvcf)),
    OWN("WVP2", NE, put_wvp2),
    TEXT("WUNP", TW_SET, NE, HT(wunp)),
    TEXT("WEDP", TW_SET, NE, HT(wedp)),
    NUMS("WVRQ", TW_SET, NE, 1, HI(wvrq)),
    NUMS("WVAS", TW_SET, NE, 1, HI(wvas)),
    NUMS("WVWC", TW_SET, NE, 1, HI(wvwc)),
    NUMS("WVTF", TW_SET, NE, 1, HI(wvtf)),
    NUMS("WVNT", TW_SET, NE, 1, HI(wvnt)),
    NUMS("WONC", TW_SET, NE, 1, HI(wonc)),
    NUMS("W2PW", TW_ANY, NE, 2, HI(w2pw_on), HT(w2pw)),
    NUMS("WFPW", TW_SET, NE, 1, HI(wfpw)),
    NUMS("UNVA", TW_SET, NE, 1, HI(unva)),
    NUMS("FSWE", TW_ANY, NE, 2, SU8(fri_split_weekend), SU8(weekend_fri_sat)),
    NUMS("CODI", TW_SET, NE, 1, HI(codi)),
    NOT("QDTM", 6, NE, HI(qdtm)),
    OWN("QDMI", NE, put_qdmi),
    TEXT("DVPA", TW_SET, NE, HS(dvpa)),
    NUMS("SEPW", TW_SET, NE, 1, HI(sepw)),
    tag_row{"PFNT", TF_NUMS, TW_IS_ZERO, 0, NE, 1, {TAG_G(TK_U8, sch_hdr.print_footnotes)}, nullptr, nullptr},
    NUMS("TZJD", TW_SET, NE, 1, HI(tzjd)),
    NUMS("YTDJ", TW_SET, NE, 1, HI(ytd_start_day)),
    NUMS("PCSO", TW_SET, NE, 1, HI(pcso)),
    NUMS("EDTM", TW_SET, NE, 1, HIA(edtm, 2)),
    OWN("PGDR", NE, put_pgdr),
    OWN("WSRQ", NE, put_wsrq),
    NUMS("WOSR", TW_ALWAYS, NE, 1, HI(wosr)),
    NUMS("WOSK", TW_ALWAYS, NE, 1, HI(wosk)),
    NUMS("WONT", TW_ALWAYS, NE, 1, HI(wont)),
    NUMS("WOAN", TW_SET, NE, 1, HI(woan)),
    NUMS("WHOC", TW_ALWAYS, NE, 1, HI(whoc)),
    NUMS("WVMO", TW_ALWAYS, NE, 1, HI(wvmo)),
    NUMS("PUCS", TW_ALWAYS, NE, 1, HI(pucs)),
    NUMS("PNFN", TW_ALWAYS, NE, 1, HI(pnfn)),
    NUMS("CTCL", TW_ALWAYS, NE, 1, SU8(cancel_tallied_svcs)),
    NUMS("CLRZ", TW_ALWAYS, NE, 1, HI(clrz)),
    NUMS("TCC ", TW_ALWAYS, NEB, 1, HIA(tcc, 3)),
    NUMS("WVXP", TW_ALWAYS, NE, 1, HI(wvxp)),
    NUMS("WVWF", TW_ALWAYS, NE, 1, HI(wvwf)),
    NUMS("WVXC", TW_ALWAYS, NE, 1, HI(wvxc)),
    NUMS("WVGT", TW_ALWAYS, NE, 1, HI(wvgt)),
    NUMS("MARK", TW_ALWAYS, NE, 1, HI(mark)),
    NUMS("LBAK", TW_ALWAYS, NE, 1, HIA(lbak, 4)),
    NUMS("COLC", TW_NEG, NE, 1, HI(colc)),
    NUMS("OLET", TW_SET, NE, 1, HI(olet)),
    OWNF("NNRQ", NE, put_nnrq, 1, HIA(nnrq, 2)),
    NUMS("NORE", TW_SET, NE, 1, HI(nore)),
    tag_row{"PTOE", TF_NUMS, TW_IS_ZERO, 0, NE, 1, {TAG_G(TK_U8, sch_hdr.ptoe)}, nullptr, nullptr},
    NUMS("RQSH", TW_ANY, NE, 1, HIA(rqsh, 3)),
    TEXT("CTPN", TW_SET, NE, HT(ctpn)),
    TEXT("WPIC", TW_SET, NE, HT(wpic)),
    TEXT("CONT", TW_SET, NE, HT(contact_email)),
    TEXT("EDOM", TW_SET, NE, HT(edom)),
    TEXT("PDOM", TW_SET, NE, HT(pdom)),
    tag_row{"PGRP", TF_NUMS, TW_IS_ZERO, 0, NE, 1, {TAG_G(TK_U8, sch_hdr.pgrp)}, nullptr, nullptr},
    NUMS("GPLI", TW_SET, NE, 1, HI(gpli)),
    NUMS("FINB", TW_SET, NE, 1, HI(finb)),
    NUMS("SAPG", TW_SET, NE, 1, HI(sapg)),
    NUMS("HPGN", TW_SET, NE, 1, HI(hpgn)),
    NUMS("NEMO", TW_SET, NE, 1, HI(nemo)),
    NUMS("N10W", TW_SET, NE, 1, HI(n10w)),
    TEXT("PLOG", TW_SET, NE, HT(plog)),
    tag_row{"TGTR",
            TF_NUMS,
            TW_ALWAYS,
            0,
            NE,
            2,
            {TAG_G(TK_I32, settings.target_days), HI(tgtr_each_frame)},
            target_days_on,
            nullptr},
    NUMS("EPFL", TW_SET, NE, 1, HI(epfl)),
    NUMS("EPSU", TW_SET, NE, 1, HI(epsu)),
    NUMS("EPM2", TW_SET, NE, 1, HI(epm2)),
    NUMS("EPPW", TW_SET, NE, 1, HI(eppw)),
    NUMS("APAC", TW_SET, NE, 1, HI(apac)),
    NUMS("APWO", TW_SET, NE, 1, HI(apwo)),
    NUMS("APNG", TW_SET, NE, 1, HI(apng)),
    NUMS("WUNF", TW_SET, NE, 1, HI(wunf)),
    NUMS("RMVU", TW_SET, NE, 1, HI(rmvu)),
    NUMS("PUNX", TW_SET, NE, 1, HI(punx)),
    NUMS("TPJU", TW_SET, NE, 1, HI(tpju)),
    NUMS("TPR1", TW_SET, NE, 1, HI(tpr1)),
    NUMS("PDAU", TW_SET, NE, 1, HI(pdau)),
    NUMS("PUBV", TW_SET, NE, 1, HI(pubv)),
    NUMS("VTMF", TW_SET, NE, 1, SU8(pto_weekdays_only)),
    NUMS("PRIO", TW_SET, NE, 1, HI(prio)),
    NUMS("WBYD", TW_SET, NEB, 1, HI(wbyd)),
    TEXT("HURL", TW_SET, NE, HS(hurl)),
    OWN("VURL", NE, put_vurl),
    NUMS("DARK", TW_SET, NE, 1, HI(dark)),
    NUMS("DUTM", TW_SET, NE, 1, HI(dutm)),
    NUMS("DARV", TW_SET, NE, 1, HI(darv)),
    NUMS("LOKS", TW_SET, NE, 1, HI(loks)),
    tag_row{"PYRT", TF_NUMS, TW_SET, 0, NE, 1, {HI(pyrt)}, pyrt_recent, nullptr},
    OWN("TLYD", NE, put_tlyd),
    NUMS("BCLK", TW_SET, NE, 1, HI(bclk)),
    OWNF("TOPO", NEC, write_topo, 1, TAG_GA(TK_I16, sch_hdr.topo, 6)),
    NUMS("CBFI", TW_ALWAYS, NE, 9, TAG_GA(TK_I32, settings.fill_range, 2), SU8(scale_fte_by_avail),
         SU8(alloc_basis), SU8(balance_fill_days_only), SU8(simple_sequential), SU8(no_over_target),
         SU8(skip_misc_pt), SU8(balance_original), SU8(fill_siblings)),
    OWN("FDOC", NEC, put_fdoc),
    OWN("CTLY", NEC, put_ctly),
    OWNF("TVAC", NEC, put_tvac, 1, SU8(tally_vac_credit)),
    NUMS("PCCL", TW_ALWAYS, NE, 1, TAG_GA(TK_U8, settings.cancel_post_call, 4)),
    NUMS("CDCL", TW_ALWAYS, NE, 1, TAG_GA(TK_U8, settings.cancel_on_call, 4)),
    NUMS("SRCL", TW_ALWAYS, NE, 1, SU8(cancel_on_request)),
    NUMS("CLRN", TW_SET, NE, 1, HI(clinic_half)),
    NUMS("CVTD", TW_SET, NE, 1, HI(cvtd)),
    OWN("GMTO", 0, put_gmto),
    OWNF("MIOE", 0, put_mioe, 1, HI(mioe)),
    NUMS("TELC", TW_SET, 0, 1, HIA(telc, 2)),
    OWNF("PRSH", 0, put_prsh, 1, TAG_GA(TK_F64, sch_hdr.prsh, 2)),
    OWN("PNOT", 0, put_doc_notes),
    TEXT("CEMA", TW_SET, 0, HS(cema)),
    OWN("HOLI", 0, put_holidays),
};
const int header_tag_count = sizeof header_tags / sizeof header_tags[0];

// The rows refer to global storage and their routines ignore the record argument, so null is
// passed for it.
void write_header() {
    write_tag_table(nullptr, header_tags, header_tag_count);
}

// ---- The data part ----

static void put_shad(const void *, const tag_row *) {
    // Either the mode or the text makes the line due; shad_num alone does not. The number is
    // padded on the right to 20 columns.
    if (!sch_hdr.shad_mode && !sch_hdr.shad_text[0]) return;
    sch_printf("SHAD=%d ", sch_hdr.shad_mode);
    sch_put_text(sch_hdr.shad_text);
    sch_printf("\t{%-20d\n", sch_hdr.shad_num);
}

static void put_ylnk(const void *, const tag_row *) {
    for (int i = 0; i < 2; i++) {
        // A link needs both its year and its file. Each of the two entries is tested on its own,
        // so the second can be written without the first.
        if (!sch_hdr.year_link_year[i] || !sch_hdr.year_link_file[i][0]) continue;
        sch_printf("YLNK=%d ", sch_hdr.year_link_year[i]);
        sch_put_text(sch_hdr.year_link_file[i]);
        sch_write("\n", 1);
    }
}

// SURL: a custom server address that is not the local one.
static int surl_due(const void *, const tag_row *) {
    const char *h = sch_hdr.server_host;
    if (!h[0]) return 0;
    // Looks for the loopback address at every position, so it is also found behind a scheme or
    // before a port. An empty host has already been turned away above.
    for (const char *p = h; *p; p++)
        if (strncmp(p, "127.0.0.1", 9) == 0) return 0;
    return 1;
}

// The condition of the DEPT row: the department name is sent only along with a web sid.
static int has_sid(const void *, const tag_row *) {
    return sch_hdr.web_sid[0] != 0;
}

// CIDB depends on SIID: without a web sid neither line is written, even when cidb is set.
static void put_siid(const void *, const tag_row *) {
    if (!sch_hdr.web_sid[0]) return;
    write_text_line("SIID", sch_hdr.web_sid);
    if (sch_hdr.cidb) sch_printf("CIDB=%d\n", sch_hdr.cidb);
}

const tag_row data_tags[] = {
    NUMS("UIDM", TW_SET, 0, 1, HI(uidm)),
    OWN("YLNK", 0, put_ylnk),
    tag_row{"SURL", TF_TEXT, TW_ALWAYS, 0, 0, 1, {HT(server_host)}, surl_due, nullptr},
    tag_row{"DEPT", TF_TEXT, TW_ALWAYS, 0, 0, 1, {HT(dept_name)}, has_sid, nullptr},
    OWNF("SIID", 0, put_siid, 1, HT(web_sid)),
    TEXT("SIPW", TW_ALWAYS, 0, HT(web_login)),
    OWN("SHAD", 0, put_shad),
    NUMS("SWMK", TW_SET, 0, 1, HI(swmk)),
    TEXT("XEPL", TW_SET, 0, HT(xepl)),
    NUMS("QDPW", TW_ANY, 0, 2, HI(qdpw_flag), HT(qdpw)),
};
const int data_tag_count = sizeof data_tags / sizeof data_tags[0];

// ---- Time zone: GMTO and the TZL letters ----

const zone_info zone_table[8] = {
    {"Eastern", "E", 1, 0},  {"Central", "C", 1, 1},  {"Mountain", "M", 1, 2}, {"Pacific", "P", 1, 3},
    {"Hawaiian", "H", 0, 5}, {"Arizona", "AZ", 0, 2}, {"Alaskan", "AK", 1, 4}, {"AUS Eastern", "Au", 1, -15},
};

// Finds the zone for letters in either case, or returns -1 for null, empty or unknown ones. At
// most five characters are copied into a zeroed buffer of 8, so the text stays terminated.
int zone_by_letters(const char *letters) {
    if (!letters || !letters[0]) return -1;
    char up[8] = {};
    for (int i = 0; i < 5 && letters[i]; i++) up[i] = (char)toupper((unsigned char)letters[i]);
    // Cuts the text after its first letter when a T follows, and also for HI: "pt" becomes "P" and
    // matches Pacific, "HI" becomes "H". Only the second letter is tested, so "EST" stays whole
    // and matches no zone.
    if (up[1] == 'T' || (up[0] == 'H' && up[1] == 'I')) up[1] = 0;
    for (int i = 0; i < 8; i++) {
        char code[4] = {};
        // The table codes are raised to upper case as well, since one of them, "Au", is in mixed
        // case.
        for (int k = 0; k < 3 && zone_table[i].code[k]; k++)
            code[k] = (char)toupper((unsigned char)zone_table[i].code[k]);
        if (strcmp(code, up) == 0) return i;
    }
    return -1;
}

// The index must be negative or a valid place in zone_table; the sign is tested first, so -1 never
// reaches the table.
const char *tzl_tag(int zone_index) {
    // "A" for the zones west of Eastern and Eastern itself, "O" for the
    // Australian zone and for letters that name no known zone.
    return zone_index < 0 || zone_table[zone_index].west_of_eastern < 0 ? "TZLO" : "TZLA";
}

// The comparison is exact, including case; a null or unknown name gives -1.
static int zone_by_name(const char *name) {
    if (!name) return -1;
    for (int i = 0; i < 8; i++)
        if (strcmp(zone_table[i].name, name) == 0) return i;
    return -1;
}

// Settles on a zone from the document's letters or, failing those, from a name, and writes the
// GMTO line with that zone's numbers. Without a known zone the numbers in sch_info are used. In
// one case the stored line is passed on instead of a new one.
static void write_gmto() {
    const char *letters = sch_info.tz_letters ? sch_info.tz_letters : "";
    bool details = sch_info.zone_details != 0;
    // The zone name: the one in braces of the stored text when details are
    // sent, else the system's.
    char name[64];
    snprintf(name, sizeof name, "%s", sch_info.zone_name ? sch_info.zone_name : "");
    const char *open = strchr(sch_hdr.gmto_text, '{');
    if (details && open) {
        const char *close = strchr(open, '}');
        // If the closing brace is missing, the rest of the text is taken as the name; snprintf
        // cuts it to fit.
        int n = close ? (int)(close - open - 1) : (int)strlen(open + 1);
        snprintf(name, sizeof name, "%.*s", n, open + 1);
    }
    int zone = -1;
    // Letters come before the name: if they are given but unknown, the name is not tried and zone
    // stays -1. With neither letters nor details no zone is looked up at all.
    if (letters[0] || details) {
        zone = letters[0] ? zone_by_letters(letters) : zone_by_name(name);
        if (zone < 0 && !letters[0]) zone = zone_by_name(name);
    }
    int offset = sch_info.utc_hours_west;
    int dst_flag = sch_info.dst_rule != 0;
    int zone_hours = sch_info.zone_hours;
    if (zone >= 0) {
        dst_flag = zone_table[zone].dst;
        // The table counts hours west of Eastern, and adding 5 makes them hours west of UTC, less
        // one while daylight time is on. Pacific gives 3 + 5 = 8, or 7 in daylight time; Arizona
        // has no daylight time and stays at 7; AUS Eastern gives -15 + 5 = -10, or -11.
        offset = zone_table[zone].west_of_eastern + 5 - (dst_flag && sch_info.dst_now ? 1 : 0);
        // Only the zone with a negative entry replaces zone_hours; the others keep the value from
        // sch_info.
        if (zone_table[zone].west_of_eastern < 0) zone_hours = offset;
        snprintf(name, sizeof name, "%s", zone_table[zone].name);
    }
    if (!letters[0] && details && sch_hdr.gmto_text[0]) {
        char braced[72];
        snprintf(braced, sizeof braced, "{%s}", name);
        // The stored text is passed on when its zone is unknown or it does not contain the chosen
        // name in braces. It is copied up to and including the first closing brace, and anything
        // after that is dropped. If the name does match, the line is written anew below with
        // current numbers.
        if (zone < 0 || !strstr(sch_hdr.gmto_text, braced)) {
            const char *end = strchr(sch_hdr.gmto_text, '}');
            int n = end ? (int)(end - sch_hdr.gmto_text + 1) : (int)strlen(sch_hdr.gmto_text);
            sch_printf("GMTO=%.*s\n", n, sch_hdr.gmto_text);
            return;
        }
    }
    // The third number says whether daylight time is on now, and stays 0 for a zone that has none
    // even while sch_info.dst_now is set.
    sch_printf("GMTO=%d %d %d %d %d %d {", offset, dst_flag, dst_flag && sch_info.dst_now ? 1 : 0,
               sch_info.dst_start, sch_info.dst_end, zone_hours);
    sch_put_text(name);
    sch_write("}\n", 2);
    // Letters that match no zone are still written, under the tag tzl_tag gives for -1, so they
    // are not lost in a save.
    if (letters[0]) {
        sch_printf("%s=", tzl_tag(zone));
        sch_put_text(letters);
        sch_write("\n", 1);
    }
}

// ---- Person names in mixed case (NCOK) ----

int names_mixed_case(const char *const *names, int n) {
    // Says whether names are in mixed case, judged on the first 100. Everything that is not A to Z
    // counts as other, also spaces, commas and digits. "Smith, John" has 2 capitals and 9 others,
    // and 9 > 4 gives 1; "SMITH, J" has 6 and 2 and gives 0. No names at all give 0.
    long caps = 0, other = 0;
    for (int i = 0; i < n && i < 100; i++)
        for (const char *p = names[i] ? names[i] : ""; *p; p++) {
            if (*p >= 'A' && *p <= 'Z')
                caps++;
            else
                other++;
        }
    return other > 2 * caps;
}

// ---- View-configuration groups ----

void write_config_group(char *buffer, int size, const char *name, const int32_t *values, int count,
                        int keep) {
    // Appends one group to the text already in buffer, which must be terminated. Zeros at the end
    // are dropped, but not below keep values: 3 0 2 0 0 becomes "{3 0 2}" with keep 1 and "{3 0 2
    // 0}" with keep 4. If every value is 0 and keep is 0, nothing is added.
    int n = count;
    while (n > keep && n > 0 && values[n - 1] == 0) n--;
    if (n <= 0) return;
    int len = (int)strlen(buffer);
    if (len >= size) return;
    // snprintf returns the length the text would have needed, so len can pass size once the buffer
    // is full. That is why each later step tests len < size first; otherwise size - len would turn
    // negative and be taken as a huge size.
    len += snprintf(buffer + len, size - len, " %s{%d", name, values[0]);
    for (int i = 1; i < n && len < size; i++) len += snprintf(buffer + len, size - len, " %d", values[i]);
    if (len < size) snprintf(buffer + len, size - len, "}");
}

// ---- The RSIN settings block ----

// Settings offset, block offset, 16-bit values, bytes; in the order written.
static const short rsin_groups[36][4] = {
    {56, 0, 2, 0},     {72, 4, 2, 0},     {2208, 8, 2, 0},   {2488, 12, 2, 0},  {89, 17, 0, 6},
    {944, 22, 4, 1},   {188, 32, 4, 1},   {543, 41, 0, 1},   {740, 42, 2, 8},   {764, 54, 4, 7},
    {832, 68, 2, 2},   {854, 74, 0, 1},   {880, 76, 2, 1},   {896, 82, 0, 1},   {1011, 83, 0, 3},
    {1772, 86, 4, 2},  {1936, 96, 2, 0},  {1933, 100, 0, 1}, {2061, 101, 0, 2}, {2080, 104, 4, 1},
    {2100, 114, 4, 2}, {2192, 124, 2, 1}, {2439, 129, 0, 4}, {760, 133, 0, 1},  {918, 134, 0, 1},
    {980, 135, 0, 1},  {2482, 136, 0, 3}, {1654, 139, 0, 1}, {1952, 140, 2, 0}, {1018, 144, 0, 1},
    {113, 145, 0, 1},  {2499, 155, 0, 1}, {2844, 146, 4, 2}, {1054, 156, 0, 1}, {2532, 157, 0, 1},
    {2661, 158, 0, 1},
};

// The direction of the current RSIN call: 0 packs the settings into the
// block (writing), 1 unpacks the block into the settings (reading).
static unsigned char rsin_reading;

// Moves one group in the direction set by rsin_reading. Integers of 4 bytes in the settings take 2
// bytes in the block, and the plain bytes follow them on both sides. The parameter settings hides
// the global of the same name here.
void pack_settings_group(uint8_t *settings, uint8_t *block, int values, int bytes) {
    for (int v = 0; v < values; v++) {
        if (rsin_reading) {
            // The cast to int16_t brings the sign back: bytes FF FF give -1, not 65535.
            int32_t x = (int16_t)(block[2 * v] | block[2 * v + 1] << 8);
            memcpy(settings + 4 * v, &x, 4);
        } else {
            int32_t x;
            memcpy(&x, settings + 4 * v, 4);
            // The low byte goes first, so 300 is stored as 2C 01. Only the low 16 bits are kept: a
            // value outside -32768 to 32767 does not come back the same, and 70000 returns as
            // 4464.
            block[2 * v] = (uint8_t)(x & 0xFF);
            block[2 * v + 1] = (uint8_t)((x >> 8) & 0xFF);
        }
    }
    // The plain bytes start after 4 bytes per value in the settings but after 2 in the block. For
    // the group {740, 42, 2, 8} the integers at 740 and 744 go to block bytes 42 to 45, and
    // settings bytes 748 to 755 go to 46 to 53.
    if (rsin_reading)
        memcpy(settings + 4 * values, block + 2 * values, (size_t)bytes);
    else
        memcpy(block + 2 * values, settings + 4 * values, (size_t)bytes);
}

static void rsin_groups_copy(uint8_t *settings_image, int settings_size, uint8_t *block, int reading) {
    rsin_reading = (unsigned char)reading;
    // A group that would reach past settings_size is skipped whole and its target bytes stay as
    // they were, so the caller should fill the target beforehand. The size of block is not tested;
    // the last group ends at byte 158, so it must hold at least 159 bytes.
    for (const auto &g : rsin_groups)
        if (g[0] + 4 * g[2] + g[3] <= settings_size)
            pack_settings_group(settings_image + g[0], block + g[1], g[2], g[3]);
    // Back to packing, which is what a direct call of pack_settings_group gets. The direction is
    // shared state, so two copies must not run at the same time.
    rsin_reading = 0;
}

void rsin_pack(const uint8_t *settings_image, int settings_size, uint8_t *block) {
    // Casting away const is sound here because direction 0 only reads the settings image.
    rsin_groups_copy(const_cast<uint8_t *>(settings_image), settings_size, block, 0);
}

void rsin_unpack(const uint8_t *block, uint8_t *settings_image, int settings_size) {
    // With direction 1 the block is only read, so its const can be cast away in the same manner.
    rsin_groups_copy(settings_image, settings_size, const_cast<uint8_t *>(block), 1);
}

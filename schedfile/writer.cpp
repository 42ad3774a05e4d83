// The schedule file writer: marker, header, RSIN block, record sections,
// rule section and data part, written to the stream the caller gives.
#include "model/checkout_user.h"
#include "model/virtual_host.h"
#include "schedfile/reader.h"
#include "schedfile/rule_file.h"
#include "schedfile/writer.h"

#include <cstring>

#include "model/calendar.h"
#include "model/daylight.h"
#include "model/objects.h"
#include "model/view_flags.h"
#include "model/view_presets.h"
#include "platform/system.h"
#include "shell/settings.h"

#include "schedfile/day_codec.h"
#include "schedfile/header.h"
#include "schedfile/header_records.h"
#include "schedfile/sections.h"
#include "schedfile/tags.h"

// Writes the schedule to a stream in one fixed sequence: marker, header, RSIN block, record
// sections and, except in an undo snapshot, the rules and the data part. fill_save_info gathers
// the program's state into a sch_save_info, and write_schedule copies that into sch_info, from
// which the marker, RSIN and stamp code take their choices. The stream, row context, tag gates and
// error counts are globals too, set up before the first byte and reset or read at the end, so one
// save has to finish before another starts.
sch_save_info sch_info;
void (*linked_sections_hook)();

static const char *const month_abbr[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Months count from 1; one outside 1 to 12 is written as Jan instead of indexing past the table.
void format_save_time(char *buf, int size, const plat_tm *t) {
    int m = t->month >= 1 && t->month <= 12 ? t->month - 1 : 0;
    snprintf(buf, size, "%s %d %d:%02d %d", month_abbr[m], t->day, t->hour, t->minute, t->year);
}

void format_lapo_stamp(char *buf, int size, const sch_save_info *info) {
    char when[40];
    format_save_time(when, sizeof when, &info->now);
    // Hosted wins over a user name, and a null user becomes an empty string, leaving " on " at the
    // start of the stamp.
    const char *who = info->hosted ? "Hovrin " : (info->checkout_user ? info->checkout_user : "");
    snprintf(buf, size, "%s on %s", who, when);
}

void write_marker() {
    if (sch_info.dbg_env) {
        if (sch_info.form == SCH_CHANGES) return;
        // Each banner line is 69 bytes: stars at 0 to 3, blanks, stars at 64 to 67 and the newline
        // at 68. The array's last byte is not written.
        char line[70];
        memset(line, ' ', sizeof line);
        memcpy(line, "****", 4);
        memcpy(line + 64, "****", 4);
        line[68] = '\n';
        for (int i = 0; i < 3; i++) sch_write(line, 69);
        return;
    }
    // Built from single characters, so there is no closing zero and sizeof is exactly the 14 bytes
    // to write.
    static const char marker[] = {'*', '*', ' ', 1, 2, 3, 4, 5, 6, 7, 8, 9, '\n', '\n'};
    sch_write(marker, sizeof marker);
}

// The RSIN block: in the hosted edition packed from the settings block,
// else the block the schedule was read with, written back unchanged.
void write_rsin_block() {
    uint8_t block[160];
    if (sch_info.hosted && sch_info.settings_image) {
        // Bytes that belong to no group keep what the read block held.
        if (sch_hdr.has_rsin)
            memcpy(block, sch_hdr.rsin, sizeof block);
        else
            memset(block, 0, sizeof block);
        rsin_pack(sch_info.settings_image, sch_info.settings_size, block);
    } else if (sch_hdr.has_rsin) {
        memcpy(block, sch_hdr.rsin, sizeof block);
    } else {
        return;
    }
    // The byte count goes ahead of the block because the raw bytes may themselves contain a brace
    // or a newline.
    sch_printf("RSIN=%d {\n", 160);
    sch_write(block, sizeof block);
    sch_write("}\n", 2);
}

static void write_data_part() {
    sch_printf("\nSECT=data\n");
    sch_printf("\nNUID=%d\n", sch_info.nuid);
    write_change_lines(); // DELN and SORT, when change tracking asks for them
    // Null unless the web client has set it. It runs ahead of the tag table, so the tags are
    // written after the linked-section list has been refreshed.
    if (linked_sections_hook) linked_sections_hook();
    write_tag_table(nullptr, data_tags, data_tag_count);
    char stamp[160];
    format_lapo_stamp(stamp, sizeof stamp, &sch_info);
    write_text_line("LAPO", stamp);
    put_poby(nullptr, nullptr);
}

int write_schedule(FILE *fp, const sch_save_info *info) {
    // A null argument counts as one error and returns before any global is touched.
    if (!fp || !info) return 1;
    // The copy is shallow: the strings and the settings image stay the caller's and must live
    // until the save ends.
    sch_info = *info;
    sch_fp = fp;
    sch_write_errors = 0;
    sch_buffer_begin(fp);
    begin_row_code_pass();
    row_ctx = row_write_ctx{fp, info->years, info->block_sched, info->form == SCH_UNDO, nullptr, nullptr, 0};
    // Each gate bit stands for a condition this save meets. An ordinary save of a block schedule
    // that is no extract has TG_BLOCK, TG_NO_EXTRACT, TG_FULL and TG_NO_UNDO; a changes-only save
    // loses TG_FULL, and an undo snapshot loses TG_NO_UNDO but keeps TG_FULL.
    sch_gates =
        (uint16_t)((info->block_sched ? TG_BLOCK : TG_CALL) | (info->page_extract ? 0 : TG_NO_EXTRACT) |
                   (info->form == SCH_CHANGES ? 0 : TG_FULL) | (info->form == SCH_UNDO ? 0 : TG_NO_UNDO));

    clear_change_counters();
    // The file keeps all 32 preset sets: the flags in force go into the
    // current preset's copies first.
    store_view_preset_flags();
    sch_hdr.cose[0] = view_preset;
    sch_hdr.cose[1] = content_mode;
    sch_hdr.cose[2] = view_preset_kind;
    sch_hdr.cose[3] = same_table_calendar;
    sch_hdr.loks = page_sets_locked;
    write_marker();
    write_header();
    rsin_block(0);
    write_record_sections();
    if (info->form != SCH_UNDO) {
        sch_printf("\nSECT=rule\n");
        sv_logic(fp);
        write_data_part();
    }
    sch_buffer_end();
    // Runs after the writer's own buffer is closed. A full disk may show only at this flush, and
    // ferror also reports failures of earlier writes to the stream.
    if (fflush(fp) != 0 || ferror(fp)) sch_write_errors++;
    // Summed before row_ctx is reset, which would lose the row writer's count.
    int errors = sch_write_errors + row_ctx.write_errors;
    row_ctx = row_write_ctx{nullptr, 3, 0, 0, nullptr, nullptr, 0};
    sch_fp = nullptr;
    return errors;
}

// The text fields point into static buffers, so a second call changes the strings of an info
// filled earlier. Fields not assigned here, such as backup_copy and every_record, stay zero.
void fill_save_info(sch_save_info *info, int form) {
    static char user[104];
    static char build_text[16];
    static char zone[64];
    *info = sch_save_info{};
    info->form = form;
    info->block_sched = acad_sched;
    info->acad_start_month = acad_start_month;
    info->acad_shift_years = acad_shift_years;
    info->sched_year = sched_year;
    info->first_year = first_year;
    info->last_year = last_year;
    // Held to 1 to 3: a count of 0 becomes 1 and 5 becomes 3.
    info->years = year_count < 1 ? 1 : year_count > 3 ? 3 : year_count;
    info->web_client_mode = settings.web_client_mode;
    info->track_chgs = settings.track_chgs;
    info->page_extract = page_extract > 0 ? page_extract : 0;
    info->hosted = hosted_app;
    info->dbg_env = plat_getenv("DBG") != nullptr;
    info->build_day = build_day_number();
    snprintf(build_text, sizeof build_text, "%s", __DATE__);
    info->build_text = build_text;
    clock_local_time(plat_time_now(), &info->now);
    get_checkout_user(user, sizeof user, sched_year);
    info->checkout_user = user;
    info->tz_letters = settings.tz_letters;
    info->nuid = nuid;
    info->cur_page_id = cpg ? cpg->id : 0;
    info->today_jd = today_jd;
    clock_zone_name(0, zone, sizeof zone);
    // "Eastern Standard Time" is cut to "Eastern"; a name without the suffix stays whole.
    char *std = strstr(zone, " Standard Time");
    if (std) *std = 0;
    info->zone_name = zone;
    info->utc_hours_west = clock_zone_bias_minutes() / 60;
    info->dst_rule = dst_hemisphere();
    info->dst_now = dst_in_effect();
    // A block schedule uses the year of the day 42 days ahead; from 20 November on, that day lies
    // in the next calendar year.
    int year = acad_sched ? day_year(today_jd + 42) : sched_year;
    // Without a daylight-saving rule both switch days stay 0.
    if (info->dst_rule) dst_switch_days(year, &info->dst_start, &info->dst_end);
    info->zone_hours = zone_hours;
    info->zone_details = hosted_app || settings.dbg_force == 2;
    info->settings_image = (const unsigned char *)&settings;
    info->settings_size = SETTINGS_SIZE;
}

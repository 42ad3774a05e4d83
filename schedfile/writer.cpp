// The schedule file writer: marker, header, RSIN block, record sections,
// rule section and data part, written to the stream the caller gives.
#include "schedfile/writer.h"

#include <cstring>

#include "schedfile/day_codec.h"
#include "schedfile/header.h"
#include "schedfile/sections.h"
#include "schedfile/tags.h"

sch_save_info sch_info;

static const char *const month_abbr[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void format_save_time(char *buf, int size, const plat_tm *t) {
    int m = t->month >= 1 && t->month <= 12 ? t->month - 1 : 0;
    snprintf(buf, size, "%s %d %d:%02d %d", month_abbr[m], t->day, t->hour, t->minute, t->year);
}

void format_lapo_stamp(char *buf, int size, const sch_save_info *info) {
    char when[40];
    format_save_time(when, sizeof when, &info->now);
    const char *who = info->hosted ? "Hovrin " : (info->checkout_user ? info->checkout_user : "");
    snprintf(buf, size, "%s on %s", who, when);
}

void write_marker() {
    if (sch_info.dbg_env) {
        if (sch_info.form == SCH_CHANGES) return;
        char line[70];
        memset(line, ' ', sizeof line);
        memcpy(line, "****", 4);
        memcpy(line + 64, "****", 4);
        line[68] = '\n';
        for (int i = 0; i < 3; i++) sch_write(line, 69);
        return;
    }
    static const char marker[] = {'*', '*', ' ', 1, 2, 3, 4, 5, 6, 7, 8, 9, '\n', '\n'};
    sch_write(marker, sizeof marker);
}

// The RSIN block: in the hosted edition packed from the settings block,
// else the block the schedule was read with, written back unchanged.
static void write_rsin() {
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
    sch_printf("RSIN=%d {\n", 160);
    sch_write(block, sizeof block);
    sch_write("}\n", 2);
}

static void write_data_part() {
    sch_printf("\nSECT=data\n");
    sch_printf("\nNUID=%d\n", sch_info.nuid);
    write_change_lines(); // DELN and SORT, when change tracking asks for them
    write_tag_table(nullptr, data_tags, data_tag_count);
    char stamp[160];
    format_lapo_stamp(stamp, sizeof stamp, &sch_info);
    write_text_line("LAPO", stamp);
    if (count_persons() > 50) write_text_line("POBY", sch_info.checkout_user ? sch_info.checkout_user : "");
}

int write_schedule(FILE *fp, const sch_save_info *info) {
    if (!fp || !info) return 1;
    sch_info = *info;
    sch_fp = fp;
    sch_write_errors = 0;
    row_ctx = row_write_ctx{fp, info->years, info->block_sched, info->form == SCH_UNDO, nullptr, nullptr, 0};
    sch_gates =
        (uint16_t)((info->block_sched ? TG_BLOCK : TG_CALL) | (info->page_extract ? 0 : TG_NO_EXTRACT) |
                   (info->form == SCH_CHANGES ? 0 : TG_FULL) | (info->form == SCH_UNDO ? 0 : TG_NO_UNDO));

    write_marker();
    write_header();
    write_rsin();
    write_record_sections();
    if (info->form != SCH_UNDO) {
        sch_printf("\nSECT=rule\n");
        write_data_part();
    }
    if (fflush(fp) != 0 || ferror(fp)) sch_write_errors++;
    int errors = sch_write_errors + row_ctx.write_errors;
    row_ctx = row_write_ctx{nullptr, 3, 0, 0, nullptr, nullptr, 0};
    sch_fp = nullptr;
    return errors;
}

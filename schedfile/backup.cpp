// Timed and forced backup copies of the open schedule.
#include "schedfile/backup.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/term.h"
#include "model/undo.h"
#include "platform/system.h"
#include "schedfile/header.h"
#include "schedfile/save.h"
#include "model/paths.h"

unsigned char backups_on = 1;
unsigned char virt_app_host;
int64_t last_backup_call;

int abak(int kind) {
    int allow_virt = kind & 8;
    kind &= ~8;
    if (!backups_on || tutorial_playing) return 0;
    // Before start-up has set the folders there is nowhere to write a copy.
    if (!tmp_fn || !backup_dir || !base_dir) return 0;
    if (virt_app_host && !allow_virt && kind != 4) return 0; // a forced copy is always written
    int32_t &counter = sch_hdr.lbak[3];
    if (kind == 1) {
        counter = 0;
        return 0;
    }
    if (kind != 2 && kind != 4) return 0;
    int64_t now = plat_time_now();
    if (kind == 2) {
        // Calls closer together than two seconds count once.
        if (now - last_backup_call < 2 && now >= last_backup_call) return 0;
    }
    last_backup_call = now;
    today_day_number();
    if (kind == 4 || backup_month_due() || today_jd != last_daily_day) counter = 20;
    counter++;
    if (counter <= 20) return 0;

    backup_save = kind == 2 ? 2 : 1;
    const char *path = autobackup_file_name(0);
    char copy[PATH_SIZE];
    snprintf(copy, sizeof copy, "%s", path ? path : "");
    term_printf("abak:  %s\n", copy);
    unsigned char keep = change_count;
    int ok = copy[0] ? save_schedule(0, copy) : 0;
    change_count = keep;
    backup_save = 0;
    counter = 0;
    return ok;
}

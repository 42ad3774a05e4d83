// The save protocol: temporary file, completeness check, overwrite guard,
// the replacement of the target, the close question and the comparison of
// two schedule files.
#include "schedfile/save.h"

#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/recent.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/file_facts.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "schedfile/open.h"
#include "schedfile/other_year.h"
#include "schedfile/reader.h"
#include "schedfile/title.h"
#include "schedfile/writer.h"
#include "shell/messages.h"
#include "model/paths.h"

unsigned char save_without_asking;
unsigned char compare_only;
unsigned char uncounted_save;
unsigned char no_save_question;
unsigned char tutorial_playing;
char *doc_fn;

enum { LINE_MAX_READ = 218, TAIL_BYTES = 240 };

// ---- Sizes ----

long file_length(FILE *fp) {
    if (!fp) return 0;
    long pos = ftell(fp);
    if (fseek(fp, 0, SEEK_END) != 0) return 0;
    long len = ftell(fp);
    fseek(fp, pos, SEEK_SET);
    return len;
}

long fhdr_sz(FILE *fp) {
    if (!fp) return 0;
    fseek(fp, 0, SEEK_SET);
    char line[224];
    for (int ct = 0;; ct++) {
        if (!fgets(line, sizeof line, fp)) return ftell(fp);
        if (strncmp(line, "TIME=", 5) == 0) return ftell(fp);
        if (ct > 2000) {
            term_printf("Drop out of fhdr_sz() - ct = %d\n", ct);
            return ftell(fp);
        }
    }
}

long data_part_size(FILE *fp) {
    if (!fp) return 0;
    long len = file_length(fp);
    long start = len > 2000 ? len - 2000 : 0;
    long lowest = start;
    fseek(fp, start, SEEK_SET);
    char line[LINE_MAX_READ + 2];
    int chko = 0;
    while (fgets(line, sizeof line, fp)) {
        if (strncmp(line, "SECT=data", 9) == 0) return len - ftell(fp);
        if (strncmp(line, "CHKO=", 5) == 0 && chko++ < 8) {
            long end = ftell(fp);
            if (end < lowest + 2000 && end - 2000 < lowest && end > 2000) {
                lowest = end - 2000;
                fseek(fp, lowest, SEEK_SET);
            }
        }
    }
    return 0;
}

long section_part_size(FILE *fp) {
    if (!fp) return 0;
    long len = file_length(fp);
    long data = data_part_size(fp);
    long hdr = fhdr_sz(fp);
    return len - data - hdr;
}

// ---- Completeness and the guard ----

int check_saved_stamp(const char *path) {
    if (tutorial_playing || !path) return 0;
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    long len = file_length(f);
    fseek(f, len > TAIL_BYTES ? len - TAIL_BYTES : 0, SEEK_SET);
    char line[LINE_MAX_READ + 2];
    int ok = 0;
    while (!ok && fgets(line, sizeof line, f))
        if (strncmp(line, "LAPO", 4) == 0 && line[4] == '=') ok = 1;
    fclose(f);
    return ok;
}

// Reads the MODN numbers and DEPT of a schedule file; 0 when it cannot be opened.
static int read_save_record(const char *path, int32_t modn[5], char *dept, int dept_size) {
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    char line[LINE_MAX_READ + 2];
    int tags = 0, jumped = 0;
    while (fgets(line, sizeof line, f)) {
        char *p = line;
        if (*p == ' ')
            while (*p == ' ') p++;
        if (strlen(p) < 5 || p[4] != '=') continue;
        p[strcspn(p, "\r\n")] = 0;
        if (strncmp(p, "MODN", 4) == 0) {
            char *q = p + 5;
            for (int i = 0; i < 5; i++) {
                char *end = nullptr;
                long v = strtol(q, &end, 10);
                if (end == q) break;
                modn[i] = (int32_t)v;
                q = end;
            }
        }
        if (strncmp(p, "DEPT", 4) == 0) snprintf(dept, (size_t)dept_size, "%s", p + 5);
        if (!jumped && (strncmp(p, "MODN", 4) == 0 || ++tags >= 10)) {
            jumped = 1;
            long len = file_length(f);
            if (len > TAIL_BYTES && ftell(f) < len - TAIL_BYTES) fseek(f, len - TAIL_BYTES, SEEK_SET);
        }
    }
    fclose(f);
    return 1;
}

int check_overwrite(const char *path, int mode) {
    if (tutorial_playing || !path) return 0;
    int32_t modn[5] = {0, 0, 0, 0, 0};
    char dept[104] = "";
    if (!read_save_record(path, modn, dept, sizeof dept)) return 0; // a new file
    if (sch_hdr.save_count - mode < modn[1]) {
        if (mode == 1) {
            int yes =
                ask_yes_no_cancel("The file you're overwriting is newer than the one you're saving.\rIf you "
                                  "continue, you might wipe out someone else's changes.\r\rAre you sure you "
                                  "want to continue?",
                                  nullptr, MBF_ICONWARNING);
            if (!yes) {
                sch_hdr.save_count--; // the counted save raised it
                return 1;
            }
        } else {
            if (ask_yes_no_cancel("Someone else has updated the file.\r\rYou must reload before making "
                                  "changes\rto avoid overwriting another person's work.\r\rReload now?",
                                  nullptr, MBF_ICONWARNING))
                return 1;
            return 0;
        }
    }
    if (dept[0] && sch_hdr.dept_name[0] && strcmp(dept, sch_hdr.dept_name) != 0) {
        char text[400];
        snprintf(
            text, sizeof text,
            "The schedule you're saving is for \"%s\".\rThe one you're overwriting is for \"%s\".\r\rAre you "
            "sure you want to continue?",
            sch_hdr.dept_name, dept);
        if (!ask_yes_no_cancel(text, nullptr, MBF_ICONWARNING)) return 1;
    }
    return 0;
}

// ---- Replacing the target ----

// The partial copy beside target that the rename puts in its place.
static int part_path(const char *target, char *buf, int size) {
    return target && snprintf(buf, (size_t)size, "%s.part", target) < size;
}

// The copy is written beside the target under a lock (a second instance
// saving the same file at the same moment fails instead of mixing its bytes
// in), takes the target's mode and group, and replaces the target by a
// rename. A read-only target is not replaced: the rename would succeed in a
// writable folder, and the user marked the file so that it is not.
int copy_file(const char *src, const char *target) {
    char part[PATH_SIZE + 8];
    if (!part_path(target, part, sizeof part)) return 0;
    if (plat_file_read_only(target)) return 0;
    FILE *in = fopen(src, "rb");
    if (!in) return 0;
    FILE *out = plat_open_locked_for_write(part);
    if (!out) {
        fclose(in);
        return 0;
    }
    char buf[16384];
    size_t n;
    int ok = 1;
    while ((n = fread(buf, 1, sizeof buf, in)) > 0)
        if (fwrite(buf, 1, n, out) != n) {
            ok = 0;
            break;
        }
    if (ferror(in)) ok = 0;
    fclose(in);
    if (fflush(out) != 0 || ferror(out)) ok = 0;
    plat_keep_file_mode(out, target);
    if (ok && rename(part, target) != 0) ok = 0;
    if (!ok) remove(part);
    if (fclose(out) != 0 && ok) {
        // The data reached the renamed file's buffers; a late error is
        // caught by the stamp check that follows every copy.
    }
    return ok;
}

void remove_leftover_save_files(const char *doc) {
    char part[PATH_SIZE + 8];
    if (doc && part_path(doc, part, sizeof part) && plat_remove_if_unlocked(part))
        term_printf("removed a partial copy left by a save: %s\n", part);
    size_t len = tmp_fn ? strlen(tmp_fn) : 0;
    if (len < 4) return;
    plat_remove_if_unlocked(tmp_fn);
    for (int i = 2; i <= 9; i++) {
        char path[PATH_SIZE];
        snprintf(path, sizeof path, "%.*s%d.tmp", (int)(len - 4), tmp_fn, i);
        plat_remove_if_unlocked(path);
    }
}

// Opens the temporary file, moving to "<n>.tmp" names when it cannot be
// opened or another instance is writing it (it holds the file's lock until
// its save has copied it).
static FILE *open_tmp_file() {
    FILE *f = tmp_fn ? plat_open_locked_for_write(tmp_fn) : nullptr;
    if (f || !tmp_fn) return f;
    size_t len = strlen(tmp_fn);
    if (len < 4) return nullptr;
    for (int i = 2; i <= 9; i++) {
        char path[PATH_SIZE];
        snprintf(path, sizeof path, "%.*s%d.tmp", (int)(len - 4), tmp_fn, i);
        f = plat_open_locked_for_write(path);
        if (f) {
            str_set(path, &tmp_fn);
            return f;
        }
    }
    return nullptr;
}

static const char copy_failed_text[] = "Could not save: %s\r\rThe file may be marked as read only,\rthe "
                                       "drive or directory does not exist, or\rthere "
                                       "isn't enough space on the drive.\r\rSave to a different file name or "
                                       "location\rto avoid losing your work.";

// One attempt. Returns 1 saved, 0 failed or declined (told), -1 cancelled
// before anything was written, 2 an incomplete file (retry). The temporary
// file stays open in *held (and so locked) until the attempt is over.
static int save_attempt_held(int save_as, const char *name, int *retry_text, FILE **held) {
    char chosen[PATH_SIZE] = "";
    const char *target = name ? name : doc_fn;
    int plain = !undo_snapshot_writing && !backup_save;
    if (plain && (!target || save_as)) {
        char title[40];
        if (acad_sched)
            snprintf(title, sizeof title, "Save schedule");
        else
            snprintf(title, sizeof title, "Save schedule%s", save_as ? " as..." : "");
        if (!choose_schedule_file(title, chosen, 1) || !chosen[0]) return -1;
        target = chosen;
    }
    if (!target) return -1;
    char target_copy[PATH_SIZE];
    snprintf(target_copy, sizeof target_copy, "%s", target);
    target = target_copy;

    remove_leftover_save_files(target);
    FILE *f = *held = open_tmp_file();
    if (!f) {
        char text[PATH_SIZE + 64];
        snprintf(text, sizeof text, "Could not open temp file for saving:\r\r%s", tmp_fn ? tmp_fn : "");
        msg_box_flags(text, MBF_ICONWARNING);
        return 0;
    }
    // The selection list's changed mark stays as it is: a list built before
    // a removal must be built again after the save too.
    change_count = 0;
    int counted = plain && !uncounted_save && !compare_only;
    int32_t keep_counter = sch_hdr.save_count, keep_day = sch_hdr.save_day;
    if (counted) {
        sch_hdr.save_count++;
        sch_hdr.save_day = today_day_number();
    }
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    info.backup_copy = backup_save != 0;
    // A write past the file-size limit or the disk's end fails here (the
    // limit's signal is ignored) and is told as a full disk is.
    int errors = write_schedule(f, &info);
    if (fflush(f) != 0 || ferror(f)) errors++;
    if (errors) {
        msg_box_flags("There was an error saving the file! ! !\r\rCheck for adequate disk space.",
                      MBF_ICONWARNING);
        sch_hdr.save_count = keep_counter;
        sch_hdr.save_day = keep_day;
        return 0;
    }
    if (tutorial_playing) return copy_file(tmp_fn, target);
    int result = 0;
    if (counted) {
        if (check_overwrite(target, 1) || cancelled) {
            cancelled = 0;
            sch_hdr.save_count = keep_counter;
            sch_hdr.save_day = keep_day;
            return 0;
        }
    }
    if (!check_saved_stamp(tmp_fn)) {
        *retry_text = 1;
        sch_hdr.save_count = keep_counter;
        sch_hdr.save_day = keep_day;
        return 2;
    }
    if (compare_only) return 1;
    if (!copy_file(tmp_fn, target)) {
        char text[PATH_SIZE + 400];
        snprintf(text, sizeof text, copy_failed_text, target);
        msg_box_flags(text, MBF_ICONWARNING);
        sch_hdr.save_count = keep_counter;
        sch_hdr.save_day = keep_day;
        return 0;
    }
    result = 1;
    if (plain) {
        if (check_saved_stamp(target)) {
            update_window_title(target);
            add_recent_file(target);
        } else {
            *retry_text = 2;
            return 2;
        }
    }
    return result;
}

static int save_attempt(int save_as, const char *name, int *retry_text) {
    FILE *held = nullptr;
    int r = save_attempt_held(save_as, name, retry_text, &held);
    if (held) fclose(held);
    return r;
}

int save_schedule(int save_as, const char *name) {
    unsigned char keep_count = change_count;
    int retry_text = 0;
    for (int attempt = 0; attempt < 2; attempt++) {
        int r = save_attempt(save_as, name, &retry_text);
        if (r == 1) {
            if (compare_only || backup_save || undo_snapshot_writing) {
                if (backup_save) change_count = keep_count;
            } else {
                change_count = 0;
                undo_mark_saved();
            }
            return 1;
        }
        change_count = keep_count;
        if (r != 2) {
            if (r == -1) cancelled = 1;
            return 0;
        }
    }
    if (retry_text == 2)
        msg_box_flags("The entire schedule didn't get saved. Please try saving again.", MBF_ICONWARNING);
    else
        msg_box_flags(
            "I ran into a problem while saving the schedule. Please try again.\r\r(Didn't finish writing to "
            "end of file?)",
            MBF_ICONWARNING);
    change_count = keep_count;
    cancelled = 1;
    return 0;
}

int save_all_years(const char *name) {
    if (!save_schedule(0, name)) return 0;
    return save_other_years();
}

void save_cmd() {
    save_without_asking = 1;
    confirm_save_changes();
    save_without_asking = 0;
}

int confirm_save_changes() {
    if (no_save_question) return 0;
    if (cancelled) return 0;
    // With other years open, their change marks count too, and the years
    // begun in this run without a file are offered first.
    int other_marks = note_open_years();
    int yes = save_without_asking;
    if (ask_new_years()) yes = 1;
    if (cancelled) return 0;
    int changes = save_without_asking ? 1 : change_count + other_marks;
    // The Save command saves a schedule that has no page yet too (a new
    // one, whose first save asks for its name); the question before a
    // close has nothing to save then.
    if (!cpg && !save_without_asking) return 0;
    if ((changes || !doc_fn) && !load_depth) {
        if (!yes) {
            char text[PATH_SIZE + 40];
            snprintf(text, sizeof text, "Save changes to \"%s\"?", doc_fn ? doc_fn : "Untitled");
            yes = ask_yes_no_cancel(text, nullptr, MBF_ICONQUESTION);
            if (!yes) return 1; // No: go on; Cancel: cancelled is set
        }
        // A save that did not put the document away stops the caller too.
        if (!save_all_years(nullptr)) cancelled = 1;
        return cancelled ? 0 : 1;
    }
    return 0;
}

int schedule_changed() {
    if (!page_list) return 0;
    if (!doc_fn) return 1;
    // A comparison save neither counts nor clears the changed mark.
    unsigned char keep = change_count;
    int32_t keep_counter = sch_hdr.save_count, keep_day = sch_hdr.save_day;
    compare_only = 1;
    uncounted_save = 1;
    int r = save_schedule(0, doc_fn);
    compare_only = 0;
    uncounted_save = 0;
    change_count = keep;
    sch_hdr.save_count = keep_counter;
    sch_hdr.save_day = keep_day;
    cancelled = 0;
    if (!r) return 1;
    return !rfc(doc_fn, tmp_fn);
}

// ---- Comparison ----

// Header lines that say how the schedule was last shown (the current page,
// the call page last shown, the block page to show next) or that the writer
// works out afresh at every save (the web view's kind, the program's build,
// the time of the save, the computer's time zone and daylight saving). Two
// saves of an untouched schedule differ in them, and a file saved without a
// current page has no TOPG or LDPG line at all, so the comparison passes
// over these lines in both files.
static const char *const unkept_header_tags[] = {"TOPG", "LDPG", "DWEB", "BLDT", "TIME", "LBPG", "GMTO"};

static int unkept_header_line(const char *line, int len) {
    if (len < 5 || line[4] != '=') return 0;
    for (const char *tag : unkept_header_tags)
        if (memcmp(line, tag, 4) == 0) return 1;
    return 0;
}

// Whether the text before a differing byte names a line whose value is view
// state. sect: "SECT=" lines met so far in the first file.
static int ignorable(const char *before, int avail, int sect) {
    auto near = [&](const char *tag, int span) {
        int from = avail > span ? avail - span : 0;
        size_t tl = strlen(tag);
        for (int i = from; i + (int)tl <= avail; i++)
            if (memcmp(before + i, tag, tl) == 0) return true;
        return false;
    };
    if (sect == 0) return near("COSE=", 10) || near("LBAK=", 20);
    if (sect == 1)
        return near("VCC", 20) || near("VSCY=", 10) || near("NAME=", 50) || near("ROWS=", 10) ||
               near("CURS=", 10) || near("COLS=", 10) || near("CADZ=", 10) || near("PGVW=", 10) ||
               near("SCRL=", 10) || near("BDZ =", 20) || near("TSVN=", 20) || near("JDAY=", 20);
    if (sect == 8) return near("CPID=", 8);
    return 0;
}

enum { CMP_LINE = 1700 };

// Reads the next line (up to LF, at most CMP_LINE bytes) with its length:
// coded day rows hold 0 bytes, so lengths and not C strings are compared.
// In the header (sect 0) the lines passed over by the comparison are
// skipped. -1 at the end of the file.
static int next_cmp_line(FILE *f, char *buf, int sect) {
    for (;;) {
        int n = 0, c = 0;
        while (n < CMP_LINE && (c = getc(f)) != EOF) {
            buf[n++] = (char)c;
            if (c == '\n') break;
        }
        if (n == 0) return -1;
        if (sect == 0 && unkept_header_line(buf, n)) {
            // A line longer than the buffer is skipped to its end.
            if (buf[n - 1] != '\n')
                while ((c = getc(f)) != EOF && c != '\n') continue;
            continue;
        }
        return n;
    }
}

int rfc(const char *first, const char *second) {
    term_printf("rfc:  %s  %s\n", first ? first : "", second ? second : "");
    FILE *a = first ? fopen(first, "rb") : nullptr;
    FILE *b = second ? fopen(second, "rb") : nullptr;
    if (!a && !b) return 1;
    if (!a || !b) {
        if (a) fclose(a);
        if (b) fclose(b);
        return 0;
    }
    long sa = section_part_size(a), sb = section_part_size(b);
    int same = 1;
    if (sa - sb >= 20 || sb - sa >= 20) same = 0;
    fseek(a, 0, SEEK_SET);
    fseek(b, 0, SEEK_SET);
    // Line by line: a differing line is ignored when the text before its
    // first differing byte names a view-state value.
    char la[CMP_LINE], lb[CMP_LINE];
    int sect = 0;
    while (same) {
        int na = next_cmp_line(a, la, sect);
        int nb = next_cmp_line(b, lb, sect);
        if (na < 0 || nb < 0) break;
        if (na >= 5 && memcmp(la, "SECT=", 5) == 0) {
            if (na >= 9 && memcmp(la, "SECT=data", 9) == 0) break;
            sect++;
        }
        if (na == nb && memcmp(la, lb, (size_t)na) == 0) continue;
        int i = 0;
        while (i < na && i < nb && la[i] == lb[i]) i++;
        if (!ignorable(la, i, sect)) same = 0;
    }
    fclose(a);
    fclose(b);
    return same;
}

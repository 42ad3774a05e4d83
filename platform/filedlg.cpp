// File dialogs on QFileDialog (Qt's own dialog, so that its place on the
// screen is ours to set and to read back).
#include "platform/filedlg.h"

#include "platform/codec.h"
#include "platform/window.h"
#include "platform/window_internal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

struct shown_dialog {
    std::string title, filter;
    int flags;
};

static int test_mode;
static std::deque<std::pair<bool, std::string>> script; // (cancel, path)
static std::vector<shown_dialog> shown;
static int dlg_x, dlg_y; // the schedule dialog's place, remembered while the program runs

static void copy_out(char *buffer, int size, const std::string &s) {
    if (buffer && size > 0) snprintf(buffer, (size_t)size, "%s", s.c_str());
}

// "text|patterns|text|patterns" as Qt's name filters ("text (patterns)" are
// already in the texts the program gives; the patterns are what filters).
static QStringList name_filters(const char *filter) {
    QStringList out;
    QStringList parts = cp_to_qs(filter ? filter : "").split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i], pats = parts[i + 1];
        pats.replace(';', ' ');
        pats.replace("*.*", "*");
        out << (text.contains('(') ? text.left(text.indexOf('(')).trimmed() : text) + " (" + pats + ")";
    }
    return out;
}

int plat_file_dialog(win_rec *owner, int flags, const char *title, const char *filter,
                     const char *default_ext, const char *start_dir, char *buffer, int size, int *x, int *y) {
    if (test_mode) {
        shown.push_back({title ? title : "", filter ? filter : "", flags});
        if (script.empty() || script.front().first) {
            if (!script.empty()) script.pop_front();
            return 0;
        }
        copy_out(buffer, size, script.front().second);
        script.pop_front();
        return 1;
    }
    QFileDialog d(nullptr, cp_to_qs(title ? title : ""));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setNameFilters(name_filters(filter));
    if (default_ext && *default_ext) d.setDefaultSuffix(cp_to_qs(default_ext));
    QString start = cp_to_qs(buffer ? buffer : "");
    if (start_dir && *start_dir) {
        d.setDirectory(cp_to_qs(start_dir));
        if (!start.isEmpty()) d.selectFile(QFileInfo(start).fileName());
    } else if (!start.isEmpty()) {
        d.selectFile(start);
    }
    if (flags & FILEDLG_SAVE) {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
    } else {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
    }
    if (x && y && *y >= 20) d.move(*x, *y);
    int owner_enabled = owner && is_window(owner) && is_enabled(owner);
    if (owner_enabled) enable_window(owner, 0);
    int r = d.exec();
    if (owner_enabled && is_window(owner)) enable_window(owner, 1);
    if (x && y) {
        *x = d.pos().x();
        *y = d.pos().y();
    }
    if (r != QDialog::Accepted || d.selectedFiles().isEmpty()) return 0;
    copy_out(buffer, size, qs_to_cp(QDir::toNativeSeparators(d.selectedFiles().first())));
    return 1;
}

int schedule_file_dialog(win_rec *owner, int flags, const char *title, const char *start_dir, char *buffer,
                         int size) {
    if (dlg_y < 20 && owner && is_window(owner)) {
        rect_rec cr;
        get_client_rect(owner, &cr);
        point_rec c{cr.right / 2, cr.bottom / 2};
        client_to_screen(owner, &c);
        dlg_x = c.x - 250;
        dlg_y = c.y - 150;
        if (dlg_y < 20) dlg_y = 20;
    }
    return plat_file_dialog(owner, flags, title, "Scheduler files (*.sch)|*.sch|All files (*.*)|*.*", "sch",
                            start_dir, buffer, size, &dlg_x, &dlg_y);
}

void filedlg_test_mode(int on) {
    test_mode = on;
}
void filedlg_push_answer(const char *path) {
    script.push_back({path == nullptr, path ? path : ""});
}
void filedlg_clear() {
    script.clear();
    shown.clear();
}
int filedlg_shown_count() {
    return (int)shown.size();
}
const char *filedlg_shown_title(int i) {
    return i >= 0 && i < (int)shown.size() ? shown[(size_t)i].title.c_str() : nullptr;
}
int filedlg_shown_flags(int i) {
    return i >= 0 && i < (int)shown.size() ? shown[(size_t)i].flags : 0;
}
const char *filedlg_shown_filter(int i) {
    return i >= 0 && i < (int)shown.size() ? shown[(size_t)i].filter.c_str() : nullptr;
}

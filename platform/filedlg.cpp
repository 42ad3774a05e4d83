// File dialogs on QFileDialog (Qt's own dialog, so that its place on the
// screen is ours to set and to read back).
#include "platform/filedlg.h"

#include "platform/codec.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_internal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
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

// Makes the added part: a child dialog of a hidden holder window, so that
// it is a dialog of the program's like any other; its widget is then shown
// inside the file dialog. Returns the part, null without one.
static win_rec *make_addon(const file_addon *addon, win_rec **holder) {
    *holder = nullptr;
    if (!addon || !addon->template_name) return nullptr;
    register_class("#filedlg_part", default_window_proc, 0, nullptr);
    *holder = create_window(0, "#filedlg_part", "", STYLE_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    if (!*holder) return nullptr;
    win_rec *part = create_child_dialog(addon->template_name, *holder, addon->proc, addon->param);
    if (!part) {
        destroy_window(*holder);
        *holder = nullptr;
    }
    return part;
}

static void drop_addon(win_rec *part, win_rec *holder) {
    if (is_window(part)) {
        QWidget *wd = part->frame;
        destroy_window(part);
        if (wd) wd->setParent(nullptr); // deleted later by the window layer, not with the file dialog
    }
    if (is_window(holder)) destroy_window(holder);
}

static void (*test_act)(win_rec *);

void filedlg_test_act(void (*act)(win_rec *addon)) {
    test_act = act;
}

int plat_file_dialog_addon(win_rec *owner, int flags, const char *title, const char *filter,
                           const char *default_ext, const char *start_dir, char *buffer, int size, int *x,
                           int *y, const file_addon *addon) {
    if (test_mode) {
        shown.push_back({title ? title : "", filter ? filter : "", flags});
        win_rec *holder;
        win_rec *part = make_addon(addon, &holder);
        if (test_act) test_act(part);
        bool part_ended = addon && !is_window(part);
        drop_addon(part, holder);
        if (part_ended || script.empty() || script.front().first) {
            if (!script.empty()) script.pop_front();
            return 0;
        }
        copy_out(buffer, size, script.front().second);
        script.pop_front();
        return 1;
    }
    QFileDialog d(nullptr, cp_to_qs(title ? title : ""));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    win_own_widget(&d, owner);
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
    win_rec *holder;
    win_rec *part = make_addon(addon, &holder);
    if (part && part->frame) {
        // The part keeps the size its template gave it; the dialog grows by it.
        part->frame->setMinimumSize(part->frame->size());
        if (auto *g = qobject_cast<QGridLayout *>(d.layout()))
            g->addWidget(part->frame, g->rowCount(), 0, 1, g->columnCount());
        part->frame->show();
        QSize want = d.sizeHint();
        d.resize(std::max(d.width(), want.width()), std::max(d.height(), want.height()));
    }
    int owner_enabled = owner && is_window(owner) && is_enabled(owner);
    if (owner_enabled) enable_window(owner, 0);
    // The program's own loop runs meanwhile, as in every modal box: what
    // the added part posts is dispatched while the dialog is up.
    bool done = false;
    QObject::connect(&d, &QDialog::finished, [&done] {
        done = true;
        post_message(nullptr, MSG_NULL, 0, 0); // wakes the loop
    });
    d.open();
    if (x && y && *y >= 20) {
        // Where it was asked for, but whole on the screen that holds that place.
        QScreen *sc = QGuiApplication::screenAt(QPoint(*x, *y));
        if (!sc) sc = QGuiApplication::primaryScreen();
        QRect a = sc ? sc->availableGeometry() : QRect(*x, *y, d.width(), d.height());
        int px = std::max(a.left(), std::min(*x, a.right() + 1 - d.width()));
        int py = std::max(a.top(), std::min(*y, a.bottom() + 1 - d.height()));
        d.move(px, py);
    }
    msg_rec m;
    while (!done) {
        if (addon && !is_window(part)) { // the added part ended the dialog
            d.reject();
            break;
        }
        if (!get_message(&m, nullptr, 0, 0)) {
            post_quit_message((int)m.wparam);
            d.reject();
            break;
        }
        translate_message(&m);
        dispatch_message(&m);
    }
    int accepted = d.result() == QDialog::Accepted && !(addon && !is_window(part));
    drop_addon(part, holder);
    if (owner_enabled && is_window(owner)) enable_window(owner, 1);
    if (x && y) {
        *x = d.pos().x();
        *y = d.pos().y();
    }
    if (!accepted || d.selectedFiles().isEmpty()) return 0;
    copy_out(buffer, size, qs_to_cp(QDir::toNativeSeparators(d.selectedFiles().first())));
    return 1;
}

int plat_file_dialog(win_rec *owner, int flags, const char *title, const char *filter,
                     const char *default_ext, const char *start_dir, char *buffer, int size, int *x, int *y) {
    return plat_file_dialog_addon(owner, flags, title, filter, default_ext, start_dir, buffer, size, x, y,
                                  nullptr);
}

int plat_schedule_dialog(win_rec *owner, int flags, const char *title, const char *start_dir, char *buffer,
                         int size, const file_addon *addon) {
    if (dlg_y < 20 && owner && is_window(owner)) {
        rect_rec cr;
        get_client_rect(owner, &cr);
        point_rec c{cr.right / 2, cr.bottom / 2};
        client_to_screen(owner, &c);
        dlg_x = c.x - 250;
        dlg_y = c.y - 150;
        if (dlg_y < 20) dlg_y = 20;
    }
    return plat_file_dialog_addon(owner, flags, title, "Scheduler files (*.sch)|*.sch|All files (*.*)|*.*",
                                  "sch", start_dir, buffer, size, &dlg_x, &dlg_y, addon);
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

// Message boxes on QMessageBox, with the scripted test mode.
#include "platform/msgbox.h"

#include "platform/codec.h"
#include "platform/window.h"
#include "platform/window_internal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

// Shows a modal message box and returns the id of the chosen button or, in test mode, records the
// call and answers from a queue without opening a window. plat_message_box is where the two ways
// part, and both read the flags through default_button and buttons_of. The msgbox_ functions set
// and read the shared static state. Answers must be pushed before the box that is to take them,
// and recorded boxes pile up until msgbox_clear.
struct shown_box {
    std::string text, caption;
    int flags;
    win_rec *owner;
};

static int test_mode;
static int answer_limit_ms;                     // 0: no limit
static void (*answer_report)(const char *text); // told of a box closed at the limit
static std::deque<int> script;
static std::vector<shown_box> shown;

// The button ids of a button set, in the order they appear.
static int buttons_of(int flags, int *ids) {
    // The low four bits choose the set, and a value not listed gets a lone OK. ids needs room for
    // three.
    switch (flags & 15) {
    case MBF_OKCANCEL:
        ids[0] = ID_OK, ids[1] = ID_CANCEL;
        return 2;
    case MBF_ABORTRETRYIGNORE:
        ids[0] = ID_ABORT, ids[1] = ID_RETRY, ids[2] = ID_IGNORE;
        return 3;
    case MBF_YESNOCANCEL:
        ids[0] = ID_YES, ids[1] = ID_NO, ids[2] = ID_CANCEL;
        return 3;
    case MBF_YESNO:
        ids[0] = ID_YES, ids[1] = ID_NO;
        return 2;
    case MBF_RETRYCANCEL:
        ids[0] = ID_RETRY, ids[1] = ID_CANCEL;
        return 2;
    default:
        ids[0] = ID_OK;
        return 1;
    }
}

static int default_button(int flags) {
    int ids[3];
    int n = buttons_of(flags, ids);
    // A default beyond the end of the set falls back to the first button: asking for the third of
    // Yes and No gives Yes.
    int k = (flags & MBF_DEFBUTTON3) ? 2 : (flags & MBF_DEFBUTTON2) ? 1 : 0;
    return ids[k < n ? k : 0];
}

// "\r\n" and lone "\r" both break lines.
static QString box_text(const char *text) {
    QString s = cp_to_qs(text);
    // The pair has to go first; otherwise "\r\n" would turn into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

int plat_message_box(win_rec *owner, const char *text, const char *caption, int flags) {
    if (test_mode) {
        // The call is recorded before it is answered, with null strings kept as empty ones. A
        // queued id is returned as it is, even if the box has no such button.
        shown.push_back({text ? text : "", caption ? caption : "", flags, owner});
        if (script.empty()) return default_button(flags);
        int id = script.front();
        script.pop_front();
        return id;
    }
    // Over the window the user works in (a box of the owner's, or the owner
    // itself), which stays disabled while the box is up and gets the
    // keyboard back when it goes.
    QWidget *was_active = QApplication::activeWindow();
    // Widgets can be destroyed while the box's loop runs; a QPointer then turns null instead of
    // dangling.
    QPointer<QWidget> had_focus = QApplication::focusWidget();
    QWidget *parent = nullptr;
    if (was_active && win_from_widget(was_active) && was_active->isVisible())
        parent = was_active;
    else if (is_window(owner) && owner->frame)
        parent = owner->frame->window();
    QPointer<QWidget> back = parent;
    QMessageBox box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(cp_to_qs(caption));
    box.setText(box_text(text));
    static const struct {
        int flag;
        QMessageBox::Icon icon;
    } icons[] = {
        {MBF_ICONSTOP, QMessageBox::Critical},
        {MBF_ICONQUESTION, QMessageBox::Question},
        {MBF_ICONWARNING, QMessageBox::Warning},
        {MBF_ICONINFO, QMessageBox::Information},
    };
    for (const auto &i : icons)
        if ((flags & 0xF0) == i.flag) box.setIcon(i.icon);
    static const struct {
        int id;
        QMessageBox::StandardButton button;
    } map[] = {
        {ID_OK, QMessageBox::Ok},       {ID_CANCEL, QMessageBox::Cancel}, {ID_ABORT, QMessageBox::Abort},
        {ID_RETRY, QMessageBox::Retry}, {ID_IGNORE, QMessageBox::Ignore}, {ID_YES, QMessageBox::Yes},
        {ID_NO, QMessageBox::No},
    };
    int ids[3];
    int n = buttons_of(flags, ids);
    int def = default_button(flags);
    for (int i = 0; i < n; i++)
        for (const auto &m : map)
            if (m.id == ids[i]) {
                QPushButton *b = box.addButton(m.button);
                if (ids[i] == def) box.setDefaultButton(b);
            }
    int escape = ID_CANCEL;
    bool has_cancel = false;
    for (int i = 0; i < n; i++) has_cancel |= ids[i] == ID_CANCEL;
    // The fallback for a result that matches no button: Cancel if the set has it, or else the only
    // button. For sets such as Yes and No it stays 0, and the last line returns the default
    // instead.
    if (!has_cancel) escape = n == 1 ? ids[0] : 0;
    // The program's timers and posted messages keep running while the box's
    // own loop does, as in any modal loop.
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [] { queue_dispatch_pending(); });
    pump.start(10);
    QTimer limit;
    if (answer_limit_ms > 0) {
        limit.setSingleShot(true);
        // The box and the text are captured without copying. That holds because the timer can fire
        // only inside exec, while this call is still running. Clicking the default button ends
        // exec as a user's click would.
        QObject::connect(&limit, &QTimer::timeout, [&box, text] {
            if (answer_report) answer_report(text ? text : "");
            if (box.defaultButton())
                box.defaultButton()->click();
            else
                box.reject();
        });
        limit.start(answer_limit_ms);
    }
    int r = box.exec();
    limit.stop();
    pump.stop();
    // The window may have been closed or hidden meanwhile. Focus returns only to a widget that
    // still exists and still sits in that window.
    if (back && back->isVisible()) {
        back->raise();
        back->activateWindow();
        if (had_focus && had_focus->window() == back) had_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    for (const auto &m : map)
        if (m.button == r) return m.id;
    return escape ? escape : def;
}

void msgbox_test_mode(int on) {
    test_mode = on;
}
// Zero or less turns the limit off, and report may be null. Test mode returns before the limit is
// looked at.
void msgbox_answer_limit(int ms, void (*report)(const char *text)) {
    answer_limit_ms = ms > 0 ? ms : 0;
    answer_report = report;
}
void msgbox_push_answer(int id) {
    script.push_back(id);
}
// Drops unused answers and recorded boxes but leaves the mode and the limit as they are.
void msgbox_clear() {
    script.clear();
    shown.clear();
}
int msgbox_shown_count() {
    return (int)shown.size();
}
// The pointer lasts only until the next box is recorded or msgbox_clear runs, as a growing vector
// moves its strings.
const char *msgbox_shown_text(int i) {
    return i >= 0 && i < (int)shown.size() ? shown[(size_t)i].text.c_str() : nullptr;
}
const char *msgbox_shown_caption(int i) {
    return i >= 0 && i < (int)shown.size() ? shown[(size_t)i].caption.c_str() : nullptr;
}
// This is the pointer as it was passed in; the window may be gone by now. Null means either no
// owner or an index out of range.
win_rec *msgbox_shown_owner(int i) {
    return i >= 0 && i < (int)shown.size() ? shown[(size_t)i].owner : nullptr;
}
int msgbox_shown_flags(int i) {
    return i >= 0 && i < (int)shown.size() ? shown[(size_t)i].flags : 0;
}

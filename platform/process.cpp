// Processes on QProcess (an argument vector, never a shell) and the
// browser on QDesktopServices.
#include "platform/process.h"

#include "platform/codec.h"
#include "platform/system.h"
#include "platform/wait.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

struct proc_rec {
    QProcess *qp;
};

// Sets up a QProcess from a spec; 0 when the spec names no program. With
// piped_input the input is a pipe the caller writes, not a file.
static int prepare(QProcess *qp, const proc_spec *spec, int piped_input = 0) {
    if (!spec || !spec->program || !*spec->program) return 0;
    qp->setProgram(cp_to_qs(spec->program));
    QStringList args;
    if (spec->args)
        for (const char *const *a = spec->args; *a; a++) args << cp_to_qs(*a);
    qp->setArguments(args);
    QString null_dev = QProcess::nullDevice();
    if (!piped_input) qp->setStandardInputFile(spec->stdin_file ? cp_to_qs(spec->stdin_file) : null_dev);
    qp->setStandardOutputFile(spec->stdout_file ? cp_to_qs(spec->stdout_file) : null_dev);
    qp->setStandardErrorFile(spec->stderr_file ? cp_to_qs(spec->stderr_file) : null_dev);
    if (spec->work_dir) qp->setWorkingDirectory(cp_to_qs(spec->work_dir));
    return 1;
}

static proc_rec *start(const proc_spec *spec, const char *input, int input_size, int piped_input) {
    QProcess *qp = new QProcess(QCoreApplication::instance());
    if (!prepare(qp, spec, piped_input)) {
        delete qp;
        return nullptr;
    }
    qp->start();
    // The start itself is quick (fork and exec); only its outcome is waited for.
    if (!qp->waitForStarted(10000)) {
        delete qp;
        return nullptr;
    }
    if (piped_input) {
        // Handed over through the pipe alone; the input then ends, so the
        // process never waits for more.
        if (input && input_size > 0) qp->write(input, input_size);
        while (qp->bytesToWrite() > 0 && qp->state() == QProcess::Running && qp->waitForBytesWritten(10000)) {
        }
        qp->closeWriteChannel();
    }
    proc_rec *p = new proc_rec;
    p->qp = qp;
    return p;
}

proc_rec *proc_start(const proc_spec *spec) {
    return start(spec, nullptr, 0, 0);
}

proc_rec *proc_start_with_input(const proc_spec *spec, const char *input, int size) {
    return start(spec, input, size, 1);
}

int proc_wait(proc_rec *p, int timeout_ms) {
    if (!p) return -1;
    uint32_t t0 = plat_tick_count();
    for (;;) {
        if (p->qp->state() == QProcess::NotRunning) return 1;
        int left = 50;
        if (timeout_ms >= 0) {
            uint32_t spent = plat_tick_count() - t0;
            if (spent >= (uint32_t)timeout_ms) return 0;
            if ((uint32_t)timeout_ms - spent < (uint32_t)left) left = (int)((uint32_t)timeout_ms - spent);
        }
        // The child's end arrives as an event, which ends the step early.
        plat_wait_step(left);
    }
}

int proc_exit_code(proc_rec *p) {
    if (!p || p->qp->state() != QProcess::NotRunning) return -1;
    if (p->qp->exitStatus() != QProcess::NormalExit) return -1;
    return p->qp->exitCode();
}

long proc_id(proc_rec *p) {
    if (!p || p->qp->state() == QProcess::NotRunning) return 0;
    return (long)p->qp->processId();
}

void proc_kill(proc_rec *p) {
    if (!p || p->qp->state() == QProcess::NotRunning) return;
    // Asked first, so that it can clean up after itself (a display server
    // removes its lock file); ended hard when it does not go.
    p->qp->terminate();
    if (proc_wait(p, 2000) == 1) return;
    p->qp->kill();
    p->qp->waitForFinished(5000);
}

void proc_release(proc_rec *p) {
    if (!p) return;
    QProcess *qp = p->qp;
    delete p;
    if (qp->state() == QProcess::NotRunning) {
        delete qp;
        return;
    }
    // Deleting a running QProcess kills it; let it finish first.
    QObject::connect(qp, &QProcess::finished, qp, &QObject::deleteLater);
}

int proc_start_detached(const proc_spec *spec, long *pid) {
    QProcess qp;
    if (!prepare(&qp, spec)) return 0;
    qint64 id = 0;
    if (!qp.startDetached(&id)) return 0;
    if (pid) *pid = (long)id;
    return 1;
}

// ---- Browser ----------------------------------------------------------------

static int url_testing;
static std::vector<std::string> urls_opened;

void url_test_mode(int on) {
    url_testing = on;
}
void url_clear() {
    urls_opened.clear();
}
int url_opened_count() {
    return (int)urls_opened.size();
}
const char *url_opened(int i) {
    return i >= 0 && i < (int)urls_opened.size() ? urls_opened[(size_t)i].c_str() : nullptr;
}

int plat_open_url(const char *url) {
    QString text = cp_to_qs(url).trimmed();
    if (text.isEmpty()) return 0;
    QUrl u = text.startsWith(QChar('/')) ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::TolerantMode);
    if (!u.isValid() || u.scheme().isEmpty()) return 0;
    if (url_testing) {
        urls_opened.push_back(u.toString(QUrl::FullyEncoded).toStdString());
        return 1;
    }
    return QDesktopServices::openUrl(u) ? 1 : 0;
}

// Other programs: start one with an argument vector, wait for it while the
// program stays responsive, read its exit code; start one detached; open a
// web page in the user's browser.
//
// Nothing runs through a shell: the program and each argument reach the
// new process exactly as given (quotes, blanks, "$" and ";" included), and
// a URL is handed to the desktop as data. Texts are the program's bytes
// (Windows-1252) and are converted at this edge.
#pragma once

struct proc_rec;

// What to start. Unset fields (null) mean: no input, output and errors
// discarded, the current folder.
struct proc_spec {
    const char *program;     // a path, or a name looked up in PATH
    const char *const *args; // the arguments after the program's name, ending with null; null for none
    const char *stdin_file;  // a file the process reads as its input
    const char *stdout_file; // a file its output replaces
    const char *stderr_file; // a file its error output replaces
    const char *work_dir;    // the folder it starts in
};

// Starts a process; null when it could not be started (no such program,
// not executable, a file that cannot be opened).
proc_rec *proc_start(const proc_spec *spec);

// Starts a process as proc_start does and writes size bytes of input to
// it through a pipe (spec->stdin_file is not used), then ends its input.
// The bytes never pass through a file, so a secret handed over this way is
// on no disk. Null when it could not be started.
proc_rec *proc_start_with_input(const proc_spec *spec, const char *input, int size);

// Waits at most timeout_ms (negative: without limit) for the process to
// end, handling the program's events meanwhile. 1 when it has ended, 0 when
// it still runs, -1 for a null record.
int proc_wait(proc_rec *p, int timeout_ms);

// The exit code of an ended process; -1 while it runs or when it ended by
// a signal.
int proc_exit_code(proc_rec *p);

// The process id, 0 when not running.
long proc_id(proc_rec *p);

// Ends a running process: asks it to end (SIGTERM) and, when it is still
// there after 2 seconds, ends it (SIGKILL). Returns when it has ended.
void proc_kill(proc_rec *p);

// Forgets the record. A process still running is not killed: it runs on
// to its own end, or at the latest to the end of this program.
void proc_release(proc_rec *p);

// Starts a process that lives on its own: the program never waits for it
// and it outlives the program. Stores its id in *pid when pid is not null.
// 1 on success, 0 when it could not be started.
int proc_start_detached(const proc_spec *spec, long *pid);

// Opens a web page (an http, https or other URL with a scheme) or a local
// file (an absolute path) in the user's browser or viewer. 1 when the
// desktop accepted it, 0 for an empty or malformed text or when nothing
// could open it.
int plat_open_url(const char *url);

// Test mode: while on, plat_open_url opens nothing and records the URL it
// would have opened (fully encoded, e.g. "file:///tmp/msg.htm").
void url_test_mode(int on);
void url_clear();              // empties the record
int url_opened_count();        // URLs recorded since the last clear
const char *url_opened(int i); // URL i (0 first), null past the end

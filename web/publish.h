// Publishing the open schedule to the Kavri service: the questions asked
// before an upload, the multipart upload itself and the result the web
// dialog's status window shows afterwards.
#pragma once

struct win_rec;

extern int publish_count;               // the schedule's modification number, raised by each publish
extern unsigned char mismatch_ok;       // the user accepted a file mismatch: the next upload says so
extern unsigned char chko_at_start;     // a check-out string was held when the web operation began
extern unsigned char publish_succeeded; // the last publish reached the service and was taken

enum { PUBLISH_UNATTENDED = 1 }; // publish_upload's kind: the hosted edition's backup upload

// Uploads the open schedule file (`doc_fn`) to host as the multipart body
// of "publish.sch": the account id, the login, the file, its check-out
// line. Asks first when the schedule is checked out to someone else, when
// it may be an old copy of the service's and when the service runs the year
// as a web-client year (none of them for an unattended upload). status is
// the status text control or null; mirror sends to the mirror server.
// Returns 0 when the service replied "Your file is updated", 1 when it did
// not, nothing was sent (a question declined) or the file could not be
// read, and minus the transfer's error code when the transfer failed. The
// reply text (or why nothing came) is left in `web_msg`.
int publish_upload(int kind, const char *host, const char *login, win_rec *status, int mirror);

// Web operation 3 after its password check: the contact address check, the
// older-schedule question, the save of every open year, the upload and the
// result in the status window. Sets `web_failed` unless the upload was
// taken.
void publish_operation(win_rec *status_win, const char *host);

// Shows an upload's outcome (result of publish_upload, reply in `web_msg`)
// in the open status window: the reply on its two lines, or what was
// published through which day; a "File Mismatch" reply is asked instead
// and, on yes, publishes again with the mismatch accepted.
void show_publish_result(win_rec *status_win, int result);

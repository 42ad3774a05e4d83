// The marks of a requests packet. See request_marks.h.
#include "web/request_marks.h"

#include "model/records.h"
#include "model/term.h"

// not built yet: the changed persons and their earlier day values are not
// kept, so merged requests are not shown as changed; the merge itself is
// unaffected.
int mark_request_changes(staff_rec *s) {
    term_printf("mark_request_changes(%s): not built yet\n", s ? s->name : "");
    return 0;
}

// The print preview (see preview.h).
#include "views/preview.h"

#include "model/term.h"

unsigned char preview_state;

void set_preview_mode(int on) {
    // The preview window is not built yet: nothing opens.
    if (on && !preview_state) term_printf("set_preview_mode: the preview is not built yet\n");
    preview_state = 0;
}

// The in-place text editor over the grid. The editor window with its caret
// and modal loop is not built yet: every edit ends as Escape would, with
// the text unchanged and `cancelled` set.
#include "views/inplace_edit.h"

#include "shell/messages.h"

int editor_end_code;

int edit_text_inplace(char *text, int x, int y, int max, int fg, int bg, int style) {
    (void)text;
    (void)x;
    (void)y;
    (void)max;
    (void)fg;
    (void)bg;
    (void)style;
    editor_end_code = 0;
    cancelled = 1;
    return 0;
}

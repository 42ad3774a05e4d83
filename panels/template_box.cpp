// The template box. See template_box.h.
#include "panels/template_box.h"

// not built yet: the template box is not in the program; it is always
// closed.
int refresh_template_box(int mode) {
    (void)mode;
    return 0;
}

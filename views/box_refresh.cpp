// Refreshing the page's highlight state after a change. No box of these is built yet: each is closed.
#include "views/box_refresh.h"

int refresh_highlight(int repaint) {
    (void)repaint;
    return 0;
}

// The page legend. Not built yet: there is no legend, so it draws nothing
// and is 0 pixels high.
#include "views/legend.h"

int draw_legend(int) {
    return 0;
}

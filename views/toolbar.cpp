// The toolbar strip. Not built yet: nothing is drawn and its measures
// stay 0.
#include "views/toolbar.h"

uint8_t toolbar_h;
int16_t tb_right;

int draw_toolbar() {
    return 0;
}

int draw_quarter_arrows() {
    return 0;
}

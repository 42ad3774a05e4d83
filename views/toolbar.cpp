// The toolbar strip's measures (see toolbar.h).
#include "views/toolbar.h"

uint8_t toolbar_h;
int16_t tb_right;

// The print preview's state. See preview.h.
#include "views/preview.h"

unsigned char preview_state;

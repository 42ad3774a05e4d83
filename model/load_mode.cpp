// The reading mode of the schedule file reader. See load_mode.h.
#include "model/load_mode.h"

unsigned char support_mode;

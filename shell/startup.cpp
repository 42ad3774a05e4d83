// Start-up state.
#include "shell/startup.h"

unsigned char support_mode;

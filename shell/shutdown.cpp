// Program shutdown state (the exit sequence itself belongs to the shell's
// start-up and shutdown code).
#include "shell/shutdown.h"

unsigned char shutdown_pass;

// The application object of the platform layer.
//
// The program calls plat_init once, before any window, timer or clipboard
// call; everything else in platform/ assumes the application exists.
#pragma once

// Creates the one application object. Returns 1 on success, 0 when it could
// not be made (no display and no offscreen platform). A second call returns 1.
int plat_init(int argc, char **argv);

// Destroys the application object made by plat_init. Safe to call when none.
void plat_shutdown();

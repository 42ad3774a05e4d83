// Program-wide view state that the model reads.
#pragma once

#include "platform/rect.h"
#include "shell/messages.h" // mouse_pos

// 2 while the view is copied to the Clipboard as a picture.
extern int print_output;
// The last mouse position (mouse_pos): shell/messages.h.

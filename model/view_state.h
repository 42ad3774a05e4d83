// Program-wide view state that the model reads.
#pragma once

#include "platform/rect.h"

// 2 while the view is copied to the Clipboard as a picture.
extern int print_output;
// The last mouse position in client coordinates.
extern point_rec mouse_pos;

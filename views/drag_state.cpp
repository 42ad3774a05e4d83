// The drag state; the grid drags are not built yet.
#include "views/drag_state.h"

unsigned char drag_moves_days;

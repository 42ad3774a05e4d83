// The state of a mouse drag on the grid that other parts read.
#pragma once

// Set while a row drag asks for the rows' assignments to move with them.
extern unsigned char drag_moves_days;

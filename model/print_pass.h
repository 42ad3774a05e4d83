// The print run's passes and whether the drawing layer draws at all, as
// other subsystems see them.
#pragma once

#include <cstdint>

// Whether the drawing layer's primitives draw (views/draw.h): 0 draws
// nothing (a sort that runs inside another turns it off), 1 draws, 245 asks
// for a layout-only pass.
extern uint8_t repaint_on;

// 1 during the painted pass of a print run (after its layout-only pass),
// so that what the layout pass gave out (colour marks) is kept.
extern unsigned char print_painting;

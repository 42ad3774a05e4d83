// The print run's passes: the render (views/print.cpp) raises
// print_painting for its painted pass, after the layout-only pass.
#include "model/print_pass.h"

unsigned char print_painting;
uint8_t repaint_on = 1;

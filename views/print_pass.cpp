// The print run's passes. The print run raises print_painting for its
// painted pass; until printing is joined it stays 0.
#include "views/print_pass.h"

unsigned char print_painting;

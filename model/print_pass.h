// The print run's passes, as other subsystems see them.
#pragma once

// 1 during the painted pass of a print run (after its layout-only pass),
// so that what the layout pass gave out (colour marks) is kept.
extern unsigned char print_painting;

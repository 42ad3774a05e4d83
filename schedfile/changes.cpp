// Change tracking; the changes-only save that switches it on is not built yet.
#include "schedfile/changes.h"

unsigned char track_chgs;

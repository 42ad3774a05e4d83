// The schedule file reader.
#include "schedfile/reader.h"

unsigned char load_mode;

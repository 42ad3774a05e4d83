// The temporary file's path; start-up fills it once the data folder is known.
#include "model/tmp_file.h"

char *tmp_fn;

// The kind of save in progress, read by the file-name builders.
#include "schedfile/save.h"

unsigned char backup_save;

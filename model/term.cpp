// The debug log.
#include "model/term.h"

#include <cstdarg>
#include <cstdio>

FILE *dbgf;

void term_printf(const char *fmt, ...) {
    if (!dbgf) return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(dbgf, fmt, ap);
    va_end(ap);
    fflush(dbgf);
}

void close_dbgf() {
    if (dbgf) fclose(dbgf);
    dbgf = nullptr;
}

// The debug log.
#pragma once

// printf-like: writes to the debug log file and the Terminal ring when the
// log is active; does nothing otherwise.
void term_printf(const char *fmt, ...);
// Closes the debug log file when one is open.
void close_dbgf();

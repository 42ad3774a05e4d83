// Text at the platform layer's edge.
//
// The program's texts are Windows-1252 bytes, as schedule files hold them;
// Qt speaks Unicode. Every text that crosses into or out of Qt goes through
// these two routines, built on one table, so that a schedule's names survive
// a round trip through a window title, a message box or the clipboard.
#pragma once

#include <QString>
#include <string>

// The Unicode text of a Windows-1252 text; null reads as empty.
QString cp_to_qs(const char *text);
QString cp_to_qs(const char *text, int len);

// The Windows-1252 bytes of a Unicode text. Characters the code page lacks
// become '?'.
std::string qs_to_cp(const QString &text);

// Bounded form: copies at most size-1 bytes and a NUL into buf; returns the
// number of bytes written (without the NUL).
int qs_to_cp_buf(const QString &text, char *buf, int size);

// The web client's two calls into the shell's browser and query helpers,
// kept behind one small seam until the shell's own routines are joined.
#pragma once

// Opens a URL or a local file in the user's browser; 1 when the desktop
// took it.
int web_browser_launch(const char *url);
// Every "+" of a text becomes "%2b" (out holds size bytes). Returns the
// length written.
int web_escape_plus(const char *text, char *out, int size);

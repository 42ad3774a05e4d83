// The web client's calls into the shell's browser and help routines: the
// shell lends them at start (the shell lies above the web client), and
// until it has, the platform's URL opener and the same plus escaping stand
// in.
#pragma once

// Set by the program at start: the shell's browser launch, its service
// help page and its plus escaping.
extern int (*browser_launch_hook)(const char *url);
extern int (*help_page_hook)(int page);
extern int (*escape_plus_hook)(const char *text, char *out, int size);

// Opens a URL or a local file in the user's browser; 1 when the desktop
// took it.
int web_browser_launch(const char *url);
// Opens the service's numbered help page; 1 when the desktop took it.
int web_help_page(int page);
// Every "+" of a text becomes "%2b" (out holds size bytes). Returns the
// length written.
int web_escape_plus(const char *text, char *out, int size);

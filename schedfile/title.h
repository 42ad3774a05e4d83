// The main window's caption and the open file's name.
#pragma once

// Makes name the open file (null: untitled) and sets the caption: the
// product word, the path or "Untitled", the year or the years, and " *"
// while there are changes. Releases our lock when the file changes and
// takes it on the first change of a named document.
void update_window_title(const char *name);
// Sets the caption again from the open file, the years and the changes,
// touching neither the file's name nor its lock (the view changed).
void refresh_window_caption();
// The caption text update_window_title sets (for tests and the status line).
const char *window_title_text();

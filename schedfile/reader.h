// The schedule file reader's mode globals.
#pragma once

// Non-zero while an undo snapshot or a requests packet is read into the open
// document, and while an undo or redo step is applied: questions answer yes
// unseen and undo recording is off.
extern unsigned char load_mode;

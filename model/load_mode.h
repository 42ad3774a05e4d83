// The reading mode of the schedule file reader, which the model's
// evaluations consult: a requests packet merged into the open document runs
// no rules.
#pragma once

// Non-zero while an undo snapshot ('\1') or the body of a requests packet
// ('o') is read into the open document, and while an undo or redo step is
// applied: questions answer yes unseen and undo recording is off. Records
// are found by id and the open document is kept. Set by the reader's
// callers and left as they were.
extern unsigned char load_mode;
// The start-up's support mode (shell/startup.cpp sets it): 7 while the
// start-up retrieval runs, when the reader takes the file's name as the
// title; 2 or more for a support key; else 0.
extern unsigned char support_mode;

// The reading mode of the schedule file reader, which the model's
// evaluations consult: a requests packet merged into the open document runs
// no rules.
#pragma once

#include "shell/messages.h" // load_mode

// load_mode, which the questions of the message boxes read too, is
// declared in shell/messages.h.
// The start-up's support mode (shell/startup.cpp sets it): 7 while the
// start-up retrieval runs, when the reader takes the file's name as the
// title; 2 or more for a support key; else 0.
extern unsigned char support_mode;

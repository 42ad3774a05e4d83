// Starting a tutorial from a box's help button, for the boxes of every
// layer: the topic plays at once and the chooser does not reopen after it.
#pragma once

#include "model/shell_hooks.h"

// 1 when the topic plays.
int do_tutorial_start_checked(int level, const char *topic);

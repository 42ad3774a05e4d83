// The command dispatcher: the one place where a command runs, whatever its
// source (menus, accelerators, toolbar hot spots, popups, tutorials, the
// STARTUP dialog, commands posted by other subsystems).
#pragma once

#include <cstdint>

#include "shell/commands.h" // do_command
#include "shell/prompts.h"  // popup_capture, popup_choice

extern unsigned char recent_open;      // a recent file is being opened
extern unsigned char open_backup_mode; // File Open lists server backups
extern int commands_run;               // commands that reached a handler, for tests and the log
extern unsigned last_command;          // the id of the last command that reached a handler

// 1 when the id has its own handler (the table, not a range).
int command_has_handler(unsigned id);
// 1 when the command has its work: a handler, or a tool box with its opener.
int command_is_built(unsigned id);

// The one command dispatcher; do_command (shell/commands.h) calls it.
intptr_t dispatch_command(uintptr_t wparam, intptr_t lparam);

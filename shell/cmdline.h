// The command line and the start-up work that learns where the program lives.
//
// The command line is one text of which the first 210 characters are read.
// Tokens are separated by blanks; a token that begins with a double or single
// quote runs to the same quote (the quotes are dropped); a token that begins
// with "-" or "/" is an option and runs to the next blank; any other token runs
// to the end of the line, blanks included, so an unquoted path must come last.
// Options are matched by prefix ignoring case: dbg (dbg=VALUE sets the
// environment variable DBG), ofa[=account] (run as the hosted edition), lcl
// and setup. Up to two other tokens are schedule paths.
//
// On this platform absolute paths begin with "/": a "/" token with a further
// "/" in it is a path, not an option, and paths keep their letter case.
#pragma once

#include "model/paths.h"

constexpr int CMDLINE_CHARS = 210; // the part of the command line that is read
constexpr int MAX_CMD_FILES = 2;

extern char cmd_files[MAX_CMD_FILES][PATH_SIZE]; // schedule paths from the command line
extern int cmd_file_count;
extern char ofa_account[CMDLINE_CHARS + 1]; // the ofa option's account as typed; empty when none
extern unsigned char oplog_on;              // the operation log is on
extern unsigned char setup_opt;             // the setup option was given
extern unsigned char local_opt;             // the lcl option was given
extern char dbg_env[8];                     // the dbg option as an environment assignment

// The whole start-up work on the command line: program folder, Tarvex.cfg,
// the data folder, every derived path, the options and the schedule paths.
void check_parms(const char *cmdline);
// Reads the options and schedule paths of a command line (the part of
// check_parms that looks at the text only).
void parse_cmdline(const char *cmdline);
// Joins program arguments (without the program name) into one command line of
// the form parse_cmdline reads: options stay bare, other arguments are quoted.
// Returns the length written.
int cmdline_from_args(int argc, const char *const *argv, char *out, int size);

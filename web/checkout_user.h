// The check-out user: the name shown in lock files, save stamps and check-outs.
#pragma once

// Writes the check-out user for a schedule year (at most 100 characters and
// size-1) into buf: the admin id when one was accepted, else the system's
// user name. Returns the length written.
int get_checkout_user(char *buf, int size, int year);

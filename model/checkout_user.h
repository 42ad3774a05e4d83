// The check-out user: the name shown in lock files, save stamps and check-outs.
#pragma once

constexpr int ADMIN_ID_SIZE = 19; // admin_id: 18 characters

// The admin id the user gave when the account requires one (the check-out
// guard, web/checkout_guard.cpp, asks for it and checks it).
extern char admin_id[ADMIN_ID_SIZE];
extern int admin_id_state; // 0 not asked, 1 accepted, -1 refused, -2 ask again

// Writes the check-out user for a schedule year (at most 100 characters and
// size-1) into buf: the admin id when one was accepted, else the system's
// user name. Returns the length written.
int get_checkout_user(char *buf, int size, int year);

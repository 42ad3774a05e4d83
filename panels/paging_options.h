// The paging server's options that the paging-server prompt edits.
#pragma once

enum { PORTAL_TEXT = 20 }; // the Open Portal user name and password: 19 characters

extern unsigned char paging_wctp;   // pages go through a WCTP server
extern unsigned char paging_portal; // the Open Portal, bypassing the Vocera login
extern char portal_user[PORTAL_TEXT];
// The Open Portal password: held for this session only, never written to
// a file or the debug log.
extern char portal_password[PORTAL_TEXT];

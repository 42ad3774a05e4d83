// The paging server's options.
#include "panels/paging_options.h"

unsigned char paging_wctp;
unsigned char paging_portal;
char portal_user[PORTAL_TEXT];
char portal_password[PORTAL_TEXT];

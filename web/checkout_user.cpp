// The check-out user. Admin ids of accounts that require them are not kept
// yet, so this is the system's user name.
#include "web/checkout_user.h"

#include "platform/system.h"

int get_checkout_user(char *buf, int size, int year) {
    (void)year;
    if (!buf || size <= 0) return 0;
    return plat_user_name(buf, size < 101 ? size : 101);
}

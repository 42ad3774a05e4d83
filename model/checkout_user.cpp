// The check-out user: the admin id the user gave when the account requires
// one, else the system's user name.
#include "model/checkout_user.h"

#include <cstdio>

#include "platform/system.h"

char admin_id[ADMIN_ID_SIZE];
int admin_id_state;

int get_checkout_user(char *buf, int size, int year) {
    (void)year;
    if (!buf || size <= 0) return 0;
    if (admin_id[0] && admin_id_state == 1) {
        int n = snprintf(buf, (size_t)(size < 101 ? size : 101), "%s", admin_id);
        return n < size ? n : size - 1;
    }
    return plat_user_name(buf, size < 101 ? size : 101);
}

// Whether the user is holding an arrow key, from the keyboard state the
// platform keeps.
#include "panels/arrow_keys.h"

#include "platform/input.h"
#include "platform/messages.h"

int arrow_key_down() {
    for (int vk = VKEY_LEFT; vk <= VKEY_DOWN; vk++)
        if (key_state(vk) & 0x8000) return 1;
    return 0;
}

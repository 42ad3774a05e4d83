// Whether the user is holding an arrow key.
#pragma once

// 1 when any arrow key (virtual keys 37 to 40) is down now.
int arrow_key_down();

// The main view's layout and scroll bars live with the views
// (views/view_layout.h); this name stays for the code that included it.
#pragma once

#include "views/view_layout.h"

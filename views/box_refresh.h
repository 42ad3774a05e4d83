// Refreshing the page's highlight state after a change: refresh_highlight
// belongs with the highlight (views/highlight.h).
#pragma once

#include "views/highlight.h"

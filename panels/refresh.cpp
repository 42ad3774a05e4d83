// Refreshing every open panel. No panel is built yet, so none is open and
// there is nothing to bring up to date.
#include "panels/refresh.h"

void refresh_all_views() {}

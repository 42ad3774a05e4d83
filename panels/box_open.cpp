// The tab the General setup was last asked for. The General setup opens in
// panels/setup_box.cpp; whether the InfoBox is open the shell answers
// (model/shell_hooks.h).
#include "panels/box_open.h"

int general_setup_tab = -1;

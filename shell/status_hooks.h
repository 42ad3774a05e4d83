// What the day status text and the view period of the tallies need from
// the views, the boxes and the web layer, handed to them through hooks.
#pragma once

// Sets status_hooks, view_span_hook and period_box_hooks (tally/tally_hooks.h); run with the
// reset hooks.
void install_status_hooks();

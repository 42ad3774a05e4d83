// The hooks through which a lower layer asks a higher one to do its work:
// the shell, which may call every layer, points each at its routine.
#pragma once

// Sets every hook of layer_hooks.cpp. Called by install_record_hooks (at
// start and in the main of every test program).
void install_layer_hooks();

// Whether the program runs under the application-virtualisation host.
#pragma once

// True when the environment says so: CAMEYO_VIRTUALAPP is set.
int is_virtual_app_host();
// The Wine-based host sets WINEHOMEDIR to the hosted user's home folder;
// returns it, or null outside that host.
const char *virtual_host_home();

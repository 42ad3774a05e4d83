// The installer of a later year's software, offered by the service.
#pragma once

// Says that updates are installed outside the program (the year's
// software named) and fetches nothing. Returns 0: nothing was fetched.
int fetch_installer(int year);
// Command 114: says that the program starts no installer. Returns 0.
int launch_installer();

// The installer of a later year's software, fetched from the service.
#pragma once

// Downloads the installer of the year's software into the program folder.
// 1 when it was fetched.
int fetch_installer(int year);
// Starts the fetched installer (command 114). 1 when it started.
int launch_installer();

// The main window of the program.
#pragma once

struct win_rec;

extern win_rec *main_hwnd; // null until the main window exists

// The main window: its handle, which every box and message is owned by.
#include "shell/mainwin.h"

win_rec *main_hwnd;

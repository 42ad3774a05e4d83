// Start-up state read by other parts of the shell.
#pragma once

// The support retrieval state: 7 while the start-up retrieval runs, 2 or more
// while a support key fetches a copy, else 0.
extern unsigned char support_mode;

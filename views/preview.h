// The print preview's state, which other parts test to stay out of it.
#pragma once

// 1 while the print preview shows the pages. The preview is not in the
// program yet, so it stays 0.
extern unsigned char preview_state;

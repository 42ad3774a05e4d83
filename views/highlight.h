// Highlighting the cells that show one code.
#pragma once

// Makes code the highlighted code and repaints the cells that show it.
// Code 0, or no current page, does nothing. The highlight state itself is
// not kept yet: every cell of the page is repainted.
void set_highlight_code(int code);

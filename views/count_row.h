// The count row: how many cells show the highlighted item, per column.
#pragma once

// Draws the count row from the highlight counts; 0.
int draw_highlight_counts();

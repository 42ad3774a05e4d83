// The view span of the current page: the days its view shows.
#pragma once

enum { VS_NO_REPAINT = 1 };

// Applies the current page's day range as its view span and repaints
// unless VS_NO_REPAINT. Returns 1 when the range had to be changed.
int set_view_span(int flags);

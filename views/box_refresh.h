// Refreshing the page's highlight state after a change.
//
// Each routine brings its box up to date with the schedule and does nothing
// while the box is closed. None of these boxes exists yet, so each is
// always closed and every routine returns 0 at once.
#pragma once

int refresh_highlight(int repaint);

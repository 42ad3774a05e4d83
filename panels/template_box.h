// The template box (TEMPLATE).
#pragma once

// Brings the open box up to date; does nothing while it is closed.
int refresh_template_box(int mode);

// The cells of the site coverage view: who works at each site on a day.
#pragma once

struct site_rec;

// The persons assigned on the day index to the lines of the site's
// services (a line without a service of its own counts by its own site),
// their shown names joined by ", " into out (size bytes). Returns how many.
int site_day_staff_text(const site_rec *site, int index, char *out, int size);

// The template marks of a line's row heading on call and shift pages.
#pragma once

struct service_rec;
struct rect_rec;

// Marks the heading cell of a line that has a template: a small grey
// corner for its current template and a short blue line per personal
// template (at most four), with the hover text of the templates. Returns
// 1 when something was drawn.
int draw_template_marks(const service_rec *line, const rect_rec *cell);

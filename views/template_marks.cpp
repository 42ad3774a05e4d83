// The template marks of a row heading. See template_marks.h.
#include "views/template_marks.h"

#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "shell/messages.h"
#include "tally/templates.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/hotspots.h"

// Paints the template marks in a heading cell from the line's current template and its count of
// personal ones, then, on screen only, lays a hover area with their text over the cell's left
// edge.
enum { GREY = 7, BLUE = 1, CORNER = 6, MAX_LINES = 4, LINE_W = 6 };

int draw_template_marks(const service_rec *line, const rect_rec *cell) {
    if (!line || !cell || export_mode || !(call_page || shift_page) || person_view) return 0;
    // The id has to lead back to this very record, so a copy of a line gets no marks.
    if (find_obj(OBJ_LINE, line->id) != (const obj_rec *)line) return 0;
    int personal = personal_template_count(line);
    if (!line->tpl.tplt && !personal) return 0;
    if (line->tpl.tplt) {
        plat_point corner[4] = {{cell->left + 1, cell->top + 1},
                                {cell->left + 1 + CORNER, cell->top + 1},
                                {cell->left + 1, cell->top + 1 + CORNER},
                                {0, 0}};
        fill_polygon(corner, 3, GREY);
    }
    int shown = personal < MAX_LINES ? personal : MAX_LINES;
    for (int k = 0; k < shown; k++) {
        // The lines stack upward two pixels apart: with bottom at 40 they lie at 37, 35, 33 and
        // 31.
        int y = cell->bottom - 3 - 2 * k;
        draw_line(cell->left + 2, y, cell->left + 2 + LINE_W, y, BLUE);
    }
    if (!printing) {
        char tip[1400];
        if (template_info_text(line, tip, sizeof tip) > 0)
            add_hotspot(main_hwnd, tip, 0, 0, cell->left, cell->top, cell->left + CORNER + 4, cell->bottom,
                        &clip_rect);
    }
    return 1;
}

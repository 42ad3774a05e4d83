// A recording context as the drawing target, for painters tested by the
// calls they make rather than by pixels.
#pragma once

#include <string>
#include <vector>

#include "model/objects.h"
#include "platform/dc.h"
#include "views/draw.h"
#include "views/repaint.h"
#include "views/view_layout.h"
#include "views/export.h"
#include "views/text_layout.h"
#include "schedfile/clipboard.h"

// Makes a w x h recording context the main-window target, its whole area
// the client, the view and the clip.
inline dc_rec *begin_record_target(int w, int h) {
    dc_rec *dc = dc_create_record(w, h);
    client_rect = {0, 0, w - 1, h - 1};
    view_rect = client_rect;
    draw_begin(dc);
    set_clip_r(&client_rect);
    return dc;
}

// Makes a w x h recording context the target and paints the current page
// on it, its whole area the page area (no main window here: the layout is
// held so that the area stays as set). Returns the context.
inline dc_rec *paint_page_recorded(int w, int h) {
    dc_rec *dc = begin_record_target(w, h);
    page_area = {0, 0, w - 1, h - 1};
    repaint_on = 1;
    layout_hold = 1;
    layout_paint_page();
    layout_hold = 0;
    return dc;
}

// Releases every level of the target and frees the context.
inline void end_record_target(dc_rec *dc) {
    while (draw_depth > 0) draw_end();
    dc_delete(dc);
}

// The recorded lines that begin with prefix, pending lines drawn first.
inline std::vector<std::string> record_lines(dc_rec *dc, const char *prefix) {
    flush_lines();
    std::vector<std::string> out;
    for (int i = 0; i < dc_record_count(dc); i++) {
        std::string l = dc_record_line(dc, i);
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}

inline int record_count(dc_rec *dc, const char *prefix) {
    return (int)record_lines(dc, prefix).size();
}

// The texts of the hover regions, oldest first.
inline std::vector<std::string> hotspot_texts() {
    std::vector<std::string> out;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) out.push_back(((hotspot_rec *)o)->text);
    return out;
}

// Copy page as text on a recording target: the page laid out as the
// screen last had it, then exported through the export file onto the
// clipboard, the export registered as the program does at start. Returns
// what the copy returned.
inline int copy_page_text_recorded() {
    dc_rec *dc = begin_record_target(1280, 900);
    page_area = {0, 0, 1279, 899};
    repaint_on = 245;
    layout_paint_page();
    repaint_on = 1;
    view_text_export = export_view_file;
    int ok = copy_view_to_clipboard(1);
    end_record_target(dc);
    free_font_cache(1);
    return ok;
}

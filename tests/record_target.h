// A recording context as the drawing target, for painters tested by the
// calls they make rather than by pixels.
#pragma once

#include "platform/dc.h"
#include "views/draw.h"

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

// Releases every level of the target and frees the context.
inline void end_record_target(dc_rec *dc) {
    while (draw_depth > 0) draw_end();
    dc_delete(dc);
}

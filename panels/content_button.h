// The small owner-drawn icon buttons of the Content box, the alternate
// publish box and other boxes: one painter for every id of its table.
#pragma once

struct draw_item_rec;

// Paints the button of the control id into the item (MSG_DRAWITEM): a face
// of colour 31 ("normal") or 0 ("active"), with a drawn icon. flags is
// kept for callers that pass the item's own state. Returns 1 when it knew
// the id and drew, else 0.
int draw_content_button(int control_id, const draw_item_rec *item, int flags);
// Whether the button shows "active" now (face colour 0).
int content_button_active(int control_id);

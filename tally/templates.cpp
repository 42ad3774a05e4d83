// Personal templates. See templates.h.
#include "tally/templates.h"

#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"

line_template_rec *personal_template(staff_rec *s, int line_id, int create) {
    if (!s || line_id <= 0) return nullptr;
    for (int i = 0; s->templates && i < MAX_PERSONAL_TEMPLATES; i++)
        if (s->templates[i].name[0] && s->templates[i].line == line_id) return &s->templates[i];
    if (!create) return nullptr;
    const obj_rec *line = find_obj(OBJ_LINE, line_id);
    if (!line) return nullptr;
    if (!s->templates) {
        s->templates = (line_template_rec *)local_alloc(MAX_PERSONAL_TEMPLATES * sizeof(line_template_rec));
        if (!s->templates) return nullptr;
    }
    for (int i = 0; i < MAX_PERSONAL_TEMPLATES; i++) {
        line_template_rec &t = s->templates[i];
        if (t.name[0]) continue;
        t = line_template_rec{};
        t.line = (int16_t)line_id;
        str_copy_n(line->name[0] ? line->name : "?", t.name, NAME_SIZE - 1);
        return &t;
    }
    return nullptr;
}

// The templates box that stores and applies templates is not part of the
// program yet: applying a personal template changes nothing.
int apply_personal_template(staff_rec *, service_rec *, int, int, int) {
    return 0;
}

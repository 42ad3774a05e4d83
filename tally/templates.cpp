// Personal templates. See templates.h.
#include "tally/templates.h"

#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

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

// The one-person form of applying the personal templates: over the days a
// template is applied to (the fill range, or the days shown), every empty,
// unlocked day on which the person's template for the line gives the
// person takes the person.
int apply_personal_template(staff_rec *s, service_rec *line, int index, int row, int repaint) {
    (void)index;
    line_template_rec *t = s && line ? personal_template(s, line->id, 0) : nullptr;
    if (!t || !t->tplt || t->length < 1 || !line->days) return 0;
    int first = settings.fill_range[0], last = settings.fill_range[1];
    if (settings.template_opts.use_shown && cpg) {
        first = cpg->jd;
        last = cpg->jd + cpg->ndays - 1;
    }
    int a = day_index(first), b = day_index(last);
    if (a < 1) a = 1;
    if (b > DAY_LAST_INDEX) b = DAY_LAST_INDEX;
    int changed = 0;
    for (int n = a; n <= b; n++) {
        int pos = ((n - t->base_day - template_shift_days) % t->length + t->length) % t->length;
        int16_t &cell = line->days->v[n];
        if (t->tplt[pos] != s->id || (cell & 0x0fff)) continue;
        if (line->day_marks && (line->day_marks->v[n] & 0x0c)) continue;
        cell = (int16_t)((cell & ~0x0fff) | s->id);
        changed++;
    }
    if (changed && repaint && row > 0) redraw_row(row);
    return changed;
}

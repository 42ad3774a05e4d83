// Cross-cover groups and their names. See cross_cover.h.
#include "model/cross_cover.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/undo.h"
#include "model/view_flags.h"

// In block schedules record 7 becomes 10007, which xcov_group_of turns back into record 7; the
// plain 7 given in call schedules yields null there.
int xcov_group_value(const xcov_rec *g) {
    if (!g) return 0;
    return acad_sched ? g->id + XC_GROUP_BASE : g->id;
}

xcov_rec *xcov_group_of(int value) {
    return value > XC_GROUP_BASE ? (xcov_rec *)find_obj(OBJ_XCOV, value - XC_GROUP_BASE) : nullptr;
}

// Takes the fill position and returns the next one, so calls can be chained: a group of 4 members
// at index 2 with max 5 writes 3 ids and returns 5, dropping the fourth.
int expand_group(int id, int16_t *out, int index, int max) {
    if (id <= 0 || id == XC_GROUP_BASE) return index;
    if (id < XC_GROUP_BASE) {
        if (index < max) out[index++] = (int16_t)id;
        return index;
    }
    xcov_rec *g = xcov_group_of(id);
    // A value whose group record is not found leaves g null and ends the loop at once;
    // MAX_XCOV_MEMBERS bounds the reads whatever count says.
    for (int i = 0; g && i < g->count && i < MAX_XCOV_MEMBERS && index < max; i++)
        out[index++] = g->members[i];
    return index;
}

int id_in_group(int id, int key) {
    if (id <= XC_GROUP_BASE) return id == key;
    xcov_rec *g = xcov_group_of(id);
    for (int i = 0; g && i < g->count && i < MAX_XCOV_MEMBERS; i++)
        if (g->members[i] == key) return 1;
    return 0;
}

int id_in_group_list(int id, int key) {
    if (key == id) return 1;
    return id > 9999 && id_in_group(id, key);
}

int add_unique(int16_t *list, int count, int id, int max) {
    for (int i = 0; i < count; i++)
        if (list[i] == id) return count;
    if (count < max) list[count++] = (int16_t)id;
    return count;
}

// Whether the group's members are exactly the ids, each matched once.
static int same_members(const xcov_rec *g, const int16_t *ids, int count) {
    if (g->count != count) return 0;
    // Marks members already paired, so repeats must agree in number: ids 3, 3, 5 against members
    // 3, 5, 5 fail at the second 3.
    uint8_t used[MAX_XCOV_MEMBERS] = {0};
    for (int i = 0; i < count; i++) {
        int hit = 0;
        for (int j = 0; j < count && !hit; j++)
            if (!used[j] && g->members[j] == ids[i]) used[j] = hit = 1;
        if (!hit) return 0;
    }
    return 1;
}

int find_or_make_group(const int16_t *ids, int count) {
    if (!ids || count <= 0) return 0;
    // Cutting before the search lets an overlong list find the group made earlier from its first
    // 119 ids.
    if (count > XC_GROUP_MAX) count = XC_GROUP_MAX;
    for (obj_rec *o = xcov_list; o; o = o->next)
        if (same_members((xcov_rec *)o, ids, count)) return xcov_group_value((xcov_rec *)o);
    char name[NAME_SIZE];
    join_names(acad_sched ? OBJ_SERVICE : OBJ_LINE, ids, count, name, sizeof name, 0);
    if (!new_obj(OBJ_XCOV, name)) return 0;
    xcov_rec *g = (xcov_rec *)found_obj;
    g->count = count;
    for (int i = 0; i < count; i++) g->members[i] = ids[i];
    record_change_count++;
    return xcov_group_value(g);
}

int join_names(int kind, const int16_t *ids, int count, char *out, int size, int mode) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    int len = 0;
    const char *last_sep = mode == 0 ? " &" : mode == -1 ? " or" : " &&";
    for (int i = 0; i < count; i++) {
        obj_rec *r = find_obj(kind, ids[i]);
        const char *name = r ? r->name : "??";
        const char *sep = i == count - 1 ? "" : i == count - 2 ? last_sep : ",";
        char piece[NAME_SIZE + 8];
        int w = snprintf(piece, sizeof piece, "%s %s%s", "", name, sep);
        // A piece that would reach a limit is left out whole: at length 75 a piece of 6 makes 81,
        // so " ..." follows instead. Staying below size also leaves room for the terminator copied
        // with the piece.
        if (len + w >= JOIN_MAX || len + w >= size) {
            snprintf(out + len, size - len, " ...");
            break;
        }
        memcpy(out + len, piece, w + 1);
        len += w;
    }
    // Leading and trailing blanks are trimmed.
    char *p = out;
    while (*p == ' ') p++;
    if (p != out) memmove(out, p, strlen(p) + 1);
    // Measured afresh because len counts neither the trimmed blanks nor an added " ...".
    len = (int)strlen(out);
    while (len > 0 && out[len - 1] == ' ') out[--len] = 0;
    return len;
}

int set_xcover_mode(service_rec *rotation, int direction) {
    if (!rotation || direction < 0 || direction > 2 || rotation->xcov == direction) return 0;
    // Pushed before the write, while the record still holds the old direction.
    undo_push(10, rotation, 0, 0);
    rotation->xcov = (uint8_t)direction;
    mark_modified();
    return 1;
}

int xc_value_of(const staff_rec *s, int index, int half) {
    if (!s) return 0;
    if (block_view) {
        if (index < 0 || index >= MAX_BLOCKS) return 0;
        // Split kinds 1 and 2 both have a second cross-cover value here, while main_value_of
        // switches to the second service for kind 2 alone.
        if (half && (s->xc_block_split[index] == 1 || s->xc_block_split[index] == 2))
            return s->xc_block_svc2[index];
        return s->xc_block_svc[index];
    }
    // Index 0 is refused because new_day_array keeps the owner's id in that element, not a day's
    // value.
    return s->xc_days && index >= 1 && index <= DAY_LAST_INDEX ? s->xc_days->v[index] : 0;
}

int main_value_of(const staff_rec *s, int index, int half) {
    if (!s) return 0;
    if (block_view) {
        if (index < 0 || index >= MAX_BLOCKS) return 0;
        return half && s->block_split[index] == 2 ? s->block_svc2[index] : s->block_svc[index];
    }
    return s->days && index >= 1 && index <= DAY_LAST_INDEX ? s->days->v[index] : 0;
}

int xcover_services(int16_t *out, int max, const service_rec *rotation, const staff_rec *row_person,
                    int index, int half) {
    if (!out || max <= 0 || !rotation) return 0;
    // A null row person gives value 0, which expands to nothing; the "From" case below does not
    // use the row person.
    if (rotation->xcov == XC_TO) return expand_group(xc_value_of(row_person, index, half), out, 0, max);
    if (rotation->xcov != XC_FROM) return 0;
    // Type 0, also taken when there is no current page, lets every staff type through.
    int n = 0, type = cpg ? cpg->staff_type : 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *s = (const staff_rec *)o;
        if (type && s->kind_field != type) continue;
        if (!id_in_group_list(xc_value_of(s, index, half), rotation->id)) continue;
        int main = main_value_of(s, index, half);
        if (main > 0) n = add_unique(out, n, main, max);
    }
    return n;
}

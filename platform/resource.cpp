// Lookup in the compiled-in resource table.
#include "platform/resource.h"

#include "platform/resource_table.h"

#include <strings.h>

const char *find_resource(const char *kind, const char *name, int *len) {
    if (!kind || !name) return nullptr;
    for (int i = 0; i < resource_table_count; i++) {
        const resource_entry &e = resource_table[i];
        // Names are matched as the program's resource names are: ignoring case.
        if (strcasecmp(e.kind, kind) == 0 && strcasecmp(e.name, name) == 0) {
            if (len) *len = e.len;
            return (const char *)e.data;
        }
    }
    return nullptr;
}

int resource_count() {
    return resource_table_count;
}

int resource_at(int index, const char **kind, const char **name) {
    if (index < 0 || index >= resource_table_count) return 0;
    if (kind) *kind = resource_table[index].kind;
    if (name) *name = resource_table[index].name;
    return 1;
}

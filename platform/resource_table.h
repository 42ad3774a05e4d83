// The compiled-in resource table the build generates from resources/
// (resources/embed.cmake writes its definition).
#pragma once

struct resource_entry {
    const char *kind;          // the folder under resources/
    const char *name;          // the file name without ".txt"
    const unsigned char *data; // the file's bytes and a NUL
    int len;
};

extern const resource_entry resource_table[];
extern const int resource_table_count;

// Compiled-in resources: menus, accelerator tables and (later) dialog
// templates, looked up by kind and name.
//
// The texts live in resources/<kind>/<NAME>.txt in the repository; the
// build turns every such file into an entry of one table compiled into the
// program, so a resource is found by the folder it sits in ("menu",
// "accel", "dialog") and its file name without ".txt".
#pragma once

// The text of a resource (NUL-terminated), or null when there is none.
// *len, when given, receives its length.
const char *find_resource(const char *kind, const char *name, int *len);
// How many resources are compiled in, and the kind and name of one.
int resource_count();
int resource_at(int index, const char **kind, const char **name);

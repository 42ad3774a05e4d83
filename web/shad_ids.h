// The outside scheduling system's ids and the Andor list, fetched through
// the web service.
#pragma once

// Fetches the outside system's ids (1 staff ids, 7 shift ids). Returns the
// number of id lines received, 0 when none came.
int fetch_shad_ids(int type);
// Fetches the Andor list of roles. Returns 1 when it was received, else 0.
int fetch_andor_list();

// A person's outside-system id, from the contact entries.
#pragma once

struct staff_rec;

// The outside-system id: the value of the contact entry labelled "id", or
// the text after "++ID#" at the start of an entry's value; null when the
// person has none. The text lives until the next call.
const char *contact_id(const staff_rec *p);

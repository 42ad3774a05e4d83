// A person's outside-system id, kept in the contact entries: an entry
// labelled "id" (any case), or a "note" entry whose value begins "++ID#".
#pragma once

struct staff_rec;

extern char contact_id_text[101]; // the value of the id entry last read

// The outside-system id: its number when above 0, -1 when the id entry
// holds no positive number, 0 when the person has none (or no person).
// Sets contact_slot to the entry's index (-1 none) and contact_id_text.
int contact_id(const staff_rec *p);
// Sets the "id" entry to the value (in the id entry's slot, or the first
// free one); an empty value frees it. Returns the slot (MAX_CONTACTS or
// more: no room).
int set_contact_id(staff_rec *p, const char *value);

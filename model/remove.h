// Removal of list entries after the question that says how much they are used.
#pragma once

// Removes the record of the kind and id: counts its uses, asks (a person
// named "<>" without uses goes without asking), records one undo step,
// clears every use and deletes it. Returns 1 when it was removed.
int remove_list_entry(int kind, int id);

// Set while the remove box removes from all pages: the question says so.
extern unsigned char remove_from_all_pages;

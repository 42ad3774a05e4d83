// A list box of a list's records, as the Rule Writer and the staff-type
// prompt show them: by type, with the linked schedule's staff, and the
// Rule Writer's own omissions.
#pragma once

struct obj_rec;
struct win_rec;

extern int list_type_filter;        // fill_node_listbox: 0 none, -1 negative types only, else that type
extern unsigned char list_side_too; // fill_node_listbox also walks the linked schedule's staff

// Records of a list by the filters above; in the Rule Writer's list (item
// 1430) the item data is the record itself and lines outside the page's
// days, people who have left and (choosing people on PTO) services on the
// schedule are left out; elsewhere the item data is the id.
enum { RULE_WRITER_LIST = 1430 };
win_rec *fill_node_listbox(win_rec *dialog, int item, obj_rec *list_head);

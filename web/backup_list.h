// The account's server backups (web operation 12) in the "BUPICK" box, and
// the opening of one of them.
#pragma once

struct win_rec;
struct draw_item_rec;

enum { IDC_BACKUP_LIST = 1136 };

extern win_rec *backup_list_hwnd; // the open BUPICK box, or null

// The heading item's data is its year (above 1000); a row's, its index.
enum { BACKUP_HEADING_MIN = 1000 };

// The columns of a row or heading item of the list's width: five of
// equal width from x 6. Returns the width of one.
int backup_column_width(int list_width);
// Fills the list: for each run of rows of one year a heading, then the rows.
// Returns the items added.
int fill_backup_list(win_rec *list);
// Opens the backup of a row (its year and from-backup day) from the
// service. 1 when it was opened.
int open_backup_row(int row);

// The current page and the view flags derived from it.
#include "model/view_flags.h"

page_rec *cpg = nullptr;
int col_days = 1;
unsigned char block_view = 0;
unsigned char calendar_view = 0;
unsigned char clinic_page = 0;
unsigned char weekday_masked = 0;
int person_view = 0;
int cursor_col = 0, cursor_row = 0;
obj_rec *cur_row = nullptr;
int last_block_page_id = 0;

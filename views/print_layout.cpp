// What the page layout knows of the printed sheet (see print_layout.h).
#include "views/print_layout.h"

print_job_rec print_job;

void set_print_rows(int rows) {
    print_job.rows_per_sheet = rows;
}

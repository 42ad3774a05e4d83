// Block boundaries: the even spread of a page's block starts.
#include "model/blocks.h"

#include "model/records.h"

// The step is computed in single precision, so that a year of 365 days in
// 13 blocks steps 28.077022 and its starts fall on whole days the same way
// every time.
int spread_block_dates(page_rec *page, int count, int test) {
    if (!page || count < 1 || count > MAX_BLOCKS - 2) return 0;
    float step = (float)page->ndays / (float)count + 0.0001f;
    int differs = 0;
    for (int i = 0; i <= count; i++) {
        int start = page->jd + (int)((float)i * step);
        if (test) {
            if (page->block_starts[i + 1] != start) differs = 1;
        } else {
            page->block_starts[i + 1] = (int16_t)start;
        }
    }
    return test ? differs : 0;
}

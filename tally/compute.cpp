// The tally engine's counting, before the engine exists: there are no
// tallies to compute, no service needs a person row in the by-service view
// and no staff id is listed for one.
#include "tally/compute.h"

unsigned char tally_show_all_rows;

void compute_tallies(int unit) {
    (void)unit;
}

int tally_service_rows(const service_rec *s) {
    (void)s;
    return 0;
}

int tally_service_staff(const service_rec *s, int k, int index) {
    (void)s;
    (void)k;
    (void)index;
    return 0;
}

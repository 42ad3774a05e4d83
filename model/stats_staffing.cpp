// The statistics view's tally days. See stats_staffing.h.
#include "model/stats_staffing.h"

#include <new>

#include "model/memory.h"
#include "model/records.h"

// Keeps one shared record of tally days, built on first request and changed in place later.
service_rec *stats_staffing;

service_rec *stats_staffing_rec(int value) {
    if (!stats_staffing) {
        void *block = local_alloc(sizeof(service_rec));
        if (!block) return nullptr;
        stats_staffing = new (block) service_rec{};
        stats_staffing->weekdays = 127;
        stats_staffing->sdoh = 1;
    }
    // A negative value only fetches the record; 191 sets the mask to 63 and the holidays byte to
    // 1.
    if (value >= 0) {
        stats_staffing->weekdays = (uint8_t)(value & 127);
        stats_staffing->sdoh = (uint8_t)(value >> 7 & 1);
    }
    return stats_staffing;
}

// The requests of a service's people on the days they work it, as the
// service rows' request marks count and name them.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/day_array.h"
#include "model/requests.h"

namespace {

struct ServiceRequests : ::testing::Test {
    fx::call_set c;
    uint8_t counts[DAY_LAST_INDEX + 1] = {};
    int people[SERVICE_REQUESTS_LISTED + 1] = {}, days[SERVICE_REQUESTS_LISTED + 1] = {};
    void SetUp() override { c = fx::small_call(2025); }
    void TearDown() override { clear_schedule(); }
    // A request of the person from day index d for len days.
    void request(staff_rec *p, int slot, int d, int len) {
        p->req.begin[slot] = day_of_index(d);
        p->req.length[slot] = (int16_t)len;
    }
};

TEST_F(ServiceRequests, OnlyTheDaysThePeopleWorkTheServiceCount) {
    // Ann holds Med call on day 1 (the fixture) and 3; Bo on day 2. Ann has
    // a request over days 1 to 4, Bo one on day 5, Cy one on day 2.
    fx::set_day(c.med_call, 3, c.ann->id);
    fx::set_day(c.med_call, 2, c.bo->id);
    request(c.ann, 0, 1, 4);
    request(c.bo, 0, 5, 1);
    request(c.cy, 0, 2, 1);
    memset(counts, 9, sizeof counts);
    EXPECT_EQ(count_service_requests(c.med_call, counts, people, days, 1, 6), 2);
    int want[7] = {9, 1, 0, 1, 0, 0, 0};
    for (int d = 0; d <= 6; d++)
        EXPECT_EQ(counts[d], want[d]) << "day " << d << ": counts outside the range stay";
    EXPECT_EQ(people[0], c.ann->id);
    EXPECT_EQ(days[0], 1);
    EXPECT_EQ(people[1], c.ann->id);
    EXPECT_EQ(days[1], 3);
    EXPECT_EQ(people[2], 0) << "the lists end with 0";
    EXPECT_EQ(days[2], 0);
    // A range that misses the worked days lists nobody.
    EXPECT_EQ(count_service_requests(c.med_call, counts, people, days, 4, 3), 0);
    EXPECT_EQ(people[0], 0);
    EXPECT_EQ(count_service_requests(nullptr, counts, people, days, 1, 6), 0);
}

TEST_F(ServiceRequests, TheServicesStaffTypesAndCrossCoverDecideWhoCounts) {
    request(c.ann, 0, 1, 1);
    // A service that allows only another staff type does not count Ann.
    skill_rec *res = fx::skill("Resident");
    c.med_call->standby[0] = (int16_t)res->id;
    EXPECT_EQ(count_service_requests(c.med_call, counts, people, days, 1, 1), 0);
    c.ann->kind_field = res->id;
    EXPECT_EQ(count_service_requests(c.med_call, counts, people, days, 1, 1), 1);
    c.med_call->standby[0] = 0;
    // Di covers Surgery through her cross-cover value on day 1.
    request(c.di, 0, 1, 1);
    c.di->xc_days = new_day_array(c.di->id);
    c.di->xc_days->v[1] = (int16_t)c.surg_call->id;
    EXPECT_EQ(count_service_requests(c.surg_call, counts, people, days, 1, 1), 1);
    EXPECT_EQ(people[0], c.di->id);
}

} // namespace

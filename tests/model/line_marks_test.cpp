// The marks lines carry on their days (extra pay, remote, Vac / PTO
// credit), and the TALLY page's pay switches that follow them: a pair of
// switches whose kind no line marks counts every day again, and "Vac / PTO
// Credits Only" goes when no line marks PTO credit.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/day_array.h"
#include "model/pages.h"
#include "shell/settings.h"

namespace {

TEST(LineMarks, KindsFoundAndThePaySwitchesTheyLeave) {
    enum {
        REG = TALLY_PAY_REGULAR,
        XP = TALLY_PAY_EXTRA,
        SITE = TALLY_PAY_ON_SITE,
        TELE = TALLY_PAY_TELEHEALTH,
        VAC = TALLY_PAY_VAC_CREDITS,
    };
    struct {
        const char *name;
        int index, mark; // one mark on "Med call"; mark 0 none
        int kinds, pay;  // the switches before were XP, TELE and VAC
    } cases[] = {
        {"no marks", 0, 0, 0, REG | XP | SITE | TELE},
        {"extra pay", 50, 0x01, LINE_MARK_EXTRA_PAY, XP | SITE | TELE},
        {"extra pay set automatically", 50, 0x02, LINE_MARK_EXTRA_PAY, XP | SITE | TELE},
        {"remote", 50, 0x10, LINE_MARK_REMOTE, REG | XP | TELE},
        {"remote set automatically", 50, 0x20, LINE_MARK_REMOTE, REG | XP | TELE},
        {"PTO credit", 50, 0x40, LINE_MARK_PTO, REG | XP | SITE | TELE | VAC},
        {"a lock is no pay mark", 50, 0x04, 0, REG | XP | SITE | TELE},
        {"every kind on one day", 50, 0x51, LINE_MARK_EXTRA_PAY | LINE_MARK_REMOTE | LINE_MARK_PTO,
         XP | TELE | VAC},
        {"the first day read", 10, 0x01, LINE_MARK_EXTRA_PAY, XP | SITE | TELE},
        {"the last day read", 1154, 0x40, LINE_MARK_PTO, REG | XP | SITE | TELE | VAC},
        {"before the days read", 9, 0x01, 0, REG | XP | SITE | TELE},
        {"after the days read", 1155, 0x10, 0, REG | XP | SITE | TELE},
    };
    for (auto &k : cases) {
        fx::call_set c = fx::small_call();
        if (k.mark) {
            c.med_night->xpay = new_day_array(c.med_night->id);
            ASSERT_NE(c.med_night->xpay, nullptr);
            c.med_night->xpay->v[k.index] = (int16_t)k.mark;
        }
        settings.infobox_tally_pay = XP | TELE | VAC;
        EXPECT_EQ(scan_line_marks(), k.kinds) << k.name;
        EXPECT_EQ(settings.infobox_tally_pay, k.pay) << k.name;
        clear_schedule();
    }
    settings.infobox_tally_pay = 0;
}

} // namespace

// A person's clinic slots after the cancellation rules, on a small block
// schedule with a call line, a holiday, a request and a rotation without
// clinics; the continuity clinic and the clean-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "fixture.h"
#include "model/requests.h"
#include "model/rule_types.h"
#include "panels/clinic_slots.h"
#include "panels/staffed_lines.h"
#include "platform/msgbox.h"
#include "rules/rule_fixture.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "shell/settings.h"

namespace {

// Checks which of a person's clinic slots survive the cancellation rules, and why the others fall.
// The fixture gives each trigger (the day after a call, a holiday, a rotation, a request) a day of
// its own in Ann's schedule and switches the cancelling options off, so a case enters clinics,
// turns on what it needs and sees that effect alone. clinic_slots_mask returns the remaining slots
// as bits and leaves its reasons in the globals clinic_reason and clinic_slot_reasons, which are
// read right after the call. Later tests cover the functions around it: trial assignments, the
// continuity clinic, the clean-ups and the cursor row's record.
enum {
    POST_CALL_DAY = 10, // Ann is on night call on day index 9
    HOLIDAY_DAY = 20,
    VAC_DAY = 25,
    REQUEST_DAY = 30,
    PLAIN_DAY = 5,
};

struct ClinicSlots : ::testing::Test {
    sch_header_rec saved_hdr;
    fx::block_set b;
    page_rec *clinics = nullptr;
    service_rec *derm = nullptr, *night = nullptr, *vac = nullptr;
    void SetUp() override {
        saved_hdr = sch_hdr;
        b = fx::small_block();
        // The block page covers day indexes 1 to 50. Ann's ICU days below run on to 60, so on day
        // 55 she has a rotation and only the page's range can explain an empty result.
        b.page1->jd = day_of_index(1);
        b.page1->ndays = 50;
        clinics = fx::page(PAGE_CLINIC, "Clinics");
        derm = fx::clinic("Derm");
        night = fx::service("Night call");
        night->call_type = 1;
        // A call line's day holds the id of the person on call, whereas a person's day holds the
        // id of a service.
        fx::set_day(night, POST_CALL_DAY - 1, b.ann->id);
        vac = fx::service("Vac");
        // With avcl at 0 this rotation allows no clinics, which is what closes VAC_DAY without any
        // option being set.
        vac->avcl = 0;
        for (int i = 1; i <= 60; i++) fx::set_day(b.ann, i, b.icu->id);
        // This must follow the loop, which would otherwise overwrite the day with ICU.
        fx::set_day(b.ann, VAC_DAY, vac->id);
        init_holidays(0, 0);
        holiday_tab.begin[0] = day_of_index(HOLIDAY_DAY);
        holiday_tab.length[0] = 1;
        holiday_tab.kind[0] = HK_HOLIDAY;
        b.ann->req.begin[0] = day_of_index(REQUEST_DAY);
        b.ann->req.length[0] = 1;
        // Two slots a day, morning and afternoon; a case about the evening in a whole day has to
        // raise this to 3.
        sch_hdr.clrz = 2;
        // Options are indexed by slot, 0 AM and 1 PM, and start cleared so that a case's own
        // option is the only one at work.
        memset(settings.cancel_post_call, 0, sizeof settings.cancel_post_call);
        memset(settings.cancel_on_call, 0, sizeof settings.cancel_on_call);
        settings.clinics_closed_holidays = settings.cancel_on_request = settings.cancel_tallied_svcs =
            sch_hdr.clsh = 0;
        sch_hdr.tcc[0] = 0;
        fx::show(b.page1);
    }
    void TearDown() override {
        sch_hdr = saved_hdr;
        clear_schedule();
    }
    // Puts an entry (with flag bits) into slot 0 AM, 1 PM, 2 evening.
    void entry(int slot, int index, int value) {
        ensure_clinic_day_arrays(b.ann);
        // The evening array is made here on first use, since a two-slot schedule may leave it
        // null. A value of 0 empties the slot.
        if (slot == 2 && !b.ann->clinic_eve) b.ann->clinic_eve = new_day_array(b.ann->id);
        clinic_day_array(b.ann, slot)->v[index] = (int16_t)value;
    }
    void am_pm(int index) {
        entry(0, index, derm->id);
        entry(1, index, derm->id);
    }
    void tracked_clinic_page() {
        // Both steps count: the header flag and the clinic page being shown. The results then
        // carry CSM_ notes on dropped or cancelled slots, which the same entries do not give on
        // the block page.
        sch_hdr.tcc[0] = 1;
        fx::show(clinics);
    }
};

// One row of the table. The slot asked for counts from 1 (1 AM, 2 PM, 3 evening) with 0 for the
// whole day, unlike entry(), which counts from 0. Result bits are 1 AM, 2 PM and 4 evening, so 3
// is a plain day with both clinics.
struct SlotCase {
    const char *name;
    std::function<void(ClinicSlots &)> setup;
    int index, mode, slot;
    int expect;      // the result
    int reason;      // clinic_reason after the call
    int slot_reason; // the asked slot's reason word (with slot > 0)
};

TEST_F(ClinicSlots, EveryCancellationStepByCase) {
    const SlotCase cases[] = {
        {"plain AM and PM", [](ClinicSlots &t) { t.am_pm(PLAIN_DAY); }, PLAIN_DAY, -1, 0, 3, 0, 0},
        {"post call drops PM",
         [](ClinicSlots &t) {
             t.am_pm(POST_CALL_DAY);
             // Index 1 is the afternoon: of the mask 3 only the morning's 1 is left.
             settings.cancel_post_call[1] = 1;
         },
         POST_CALL_DAY, -1, 0, 1, 0, 0},
        {"post call on the tracked clinic page: 0x08 and reason 0x200",
         [](ClinicSlots &t) {
             t.am_pm(POST_CALL_DAY);
             settings.cancel_post_call[1] = 1;
             // On this page the lost afternoon is reported, not just left out: its bit 2 is gone,
             // but CSM_DROPPED stands in the result and the slot's reason word names the call.
             t.tracked_clinic_page();
         },
         POST_CALL_DAY, -1, 2, CSM_DROPPED, 0, CSM_CALL | CSM_DROPPED},
        {"post call with the PM kept",
         [](ClinicSlots &t) {
             t.entry(0, POST_CALL_DAY, t.derm->id);
             // A kept entry withstands the post-call option, so the mask stays 3.
             t.entry(1, POST_CALL_DAY, t.derm->id | CLINIC_KEPT);
             settings.cancel_post_call[1] = 1;
         },
         POST_CALL_DAY, -1, 0, 3, 0, 0},
        {"on call drops AM on the call day only",
         [](ClinicSlots &t) {
             t.am_pm(POST_CALL_DAY - 1);
             // The option looks at the call day itself, index 9, where the morning goes and the
             // afternoon's 2 remains.
             settings.cancel_on_call[0] = 1;
         },
         POST_CALL_DAY - 1, -1, 0, 2, 0, 0},
        {"holiday closes clinics",
         [](ClinicSlots &t) {
             t.am_pm(HOLIDAY_DAY);
             settings.clinics_closed_holidays = 1;
         },
         HOLIDAY_DAY, -1, 0, 0, CSM_HOLIDAY, 0},
        {"holiday keeps a kept evening slot",
         [](ClinicSlots &t) {
             // Three slots are needed for the whole-day question to reach the evening. AM and PM
             // close, the kept evening gives 4, and clinic_reason is 0 because a slot is still
             // open.
             sch_hdr.clrz = 3;
             t.am_pm(HOLIDAY_DAY);
             t.entry(2, HOLIDAY_DAY, t.derm->id | CLINIC_KEPT);
             settings.clinics_closed_holidays = 1;
         },
         HOLIDAY_DAY, -1, 0, 4, 0, 0},
        {"holiday without the option", [](ClinicSlots &t) { t.am_pm(HOLIDAY_DAY); }, HOLIDAY_DAY, -1, 0, 3, 0,
         0},
        {"rotation allowing no clinics", [](ClinicSlots &t) { t.am_pm(VAC_DAY); }, VAC_DAY, -1, 0, 0,
         CSM_NO_ROTATION, 0},
        {"rotation allowing no clinics, PM kept",
         [](ClinicSlots &t) { t.entry(1, VAC_DAY, t.derm->id | CLINIC_KEPT); }, VAC_DAY, -1, 0, 2, 0, 0},
        {"permission given as the mode", [](ClinicSlots &t) { t.am_pm(VAC_DAY); }, VAC_DAY, 1, 0, 3, 0, 0},
        {"outside the staff type's block page", [](ClinicSlots &t) { t.am_pm(55); }, 55, -1, 0, 0, 0, 0},
        {"request with the option",
         [](ClinicSlots &t) {
             t.am_pm(REQUEST_DAY);
             // Asked for the morning alone, the result is 0 and the cause is found in that slot's
             // reason word, while clinic_reason stays 0.
             settings.cancel_on_request = 1;
         },
         REQUEST_DAY, -1, 1, 0, 0, CSM_REQUEST},
        {"request without the option", [](ClinicSlots &t) { t.am_pm(REQUEST_DAY); }, REQUEST_DAY, -1, 0, 3, 0,
         0},
        {"cancelled by hand",
         [](ClinicSlots &t) {
             // The cancelled flag sits in the entry next to the clinic's id, so no option is
             // needed for the morning to drop out.
             t.entry(0, PLAIN_DAY, t.derm->id | CLINIC_CANCELLED);
             t.entry(1, PLAIN_DAY, t.derm->id);
         },
         PLAIN_DAY, -1, 0, 2, 0, 0},
        {"cancelled by hand on the tracked clinic page",
         [](ClinicSlots &t) {
             t.entry(0, PLAIN_DAY, t.derm->id | CLINIC_CANCELLED);
             t.tracked_clinic_page();
         },
         PLAIN_DAY, -1, 0, 1 | CSM_HAND_CANCEL, 0, 0},
        {"kept checks note a kept entry the day after a call, on the tracked clinic page",
         [](ClinicSlots &t) {
             // The kept morning stays open with its bit 1; the mode only adds the note that a call
             // the night before was overridden. The next case has the same entry with mode -1 and
             // gets no note.
             t.entry(0, POST_CALL_DAY, t.derm->id | CLINIC_KEPT);
             t.tracked_clinic_page();
         },
         POST_CALL_DAY, CSM_MODE_KEPT_CHECKS, 1, 1 | CSM_KEPT_NOTE, 0, CSM_KEPT_NOTE},
        {"without kept checks no call is looked for",
         [](ClinicSlots &t) {
             t.entry(0, POST_CALL_DAY, t.derm->id | CLINIC_KEPT);
             t.tracked_clinic_page();
         },
         POST_CALL_DAY, -1, 1, 1, 0, 0},
        {"the evening asked alone in a two-slot schedule",
         [](ClinicSlots &t) { t.entry(2, PLAIN_DAY, t.derm->id); }, PLAIN_DAY, -1, 3, 4, 0, 0},
        {"a two-slot schedule's whole day leaves the evening out",
         [](ClinicSlots &t) { t.entry(2, PLAIN_DAY, t.derm->id); }, PLAIN_DAY, -1, 0, 0, 0, 0},
        {"cancel rule drops the slot",
         [](ClinicSlots &t) {
             t.am_pm(PLAIN_DAY);
             // The condition limits the rule to Ann. Both slots go, yet clinic_reason stays 0: a
             // rule leaves no whole-day reason.
             rx::cond(rx::rule("Ann off", RT_CANCEL_CLINICS), CK_STAFF, {t.b.ann->id});
         },
         PLAIN_DAY, -1, 0, 0, 0, 0},
        {"cancel rule on the tracked clinic page: reason 0x400",
         [](ClinicSlots &t) {
             t.am_pm(PLAIN_DAY);
             rx::cond(rx::rule("Ann off", RT_CANCEL_CLINICS), CK_STAFF, {t.b.ann->id});
             // Here the slot keeps its bit 1 beside CSM_DROPPED, unlike the post-call case above,
             // where the bit is gone.
             t.tracked_clinic_page();
         },
         PLAIN_DAY, -1, 1, 1 | CSM_DROPPED, 0, CSM_RULE},
        {"cancel rule for someone else",
         [](ClinicSlots &t) {
             t.am_pm(PLAIN_DAY);
             rx::cond(rx::rule("Bo off", RT_CANCEL_CLINICS), CK_STAFF, {t.b.bo->id});
         },
         PLAIN_DAY, -1, 0, 3, 0, 0},
        {"cancel rule spares a kept entry",
         [](ClinicSlots &t) {
             // The flag protects its own slot only: the morning stays, the unflagged afternoon
             // falls to the rule, and the mask is 1.
             t.entry(0, PLAIN_DAY, t.derm->id | CLINIC_KEPT);
             t.entry(1, PLAIN_DAY, t.derm->id);
             rx::cond(rx::rule("Ann off", RT_CANCEL_CLINICS), CK_STAFF, {t.b.ann->id});
         },
         PLAIN_DAY, -1, 0, 1, 0, 0},
        {"cancel rule with the holiday: the slot alone is already closed",
         [](ClinicSlots &t) {
             t.am_pm(HOLIDAY_DAY);
             settings.clinics_closed_holidays = 1;
             // The rule names Bo and so does not touch Ann; the reason must be the holiday's
             // alone, without CSM_RULE.
             rx::cond(rx::rule("Bo off", RT_CANCEL_CLINICS), CK_STAFF, {t.b.bo->id});
             t.tracked_clinic_page();
         },
         HOLIDAY_DAY, -1, 2, 2 | CSM_DROPPED, 0, CSM_HOLIDAY},
    };
    for (const SlotCase &c : cases) {
        // Options, header and schedule are global, so every row is built and cleared on its own,
        // or one case's option would leak into the next.
        SetUp();
        c.setup(*this);
        int got = clinic_slots_mask(b.ann, day_of_index(c.index), c.mode, c.slot);
        EXPECT_EQ(got, c.expect) << c.name;
        EXPECT_EQ(clinic_reason, c.reason) << c.name;
        // The reason word of a slot is compared only when that slot was asked for; index 0 stands
        // for the whole day.
        if (c.slot) {
            EXPECT_EQ(clinic_slot_reasons[c.slot], c.slot_reason) << c.name;
        }
        TearDown();
    }
}

TEST_F(ClinicSlots, NoPersonNoDayNoEntryGiveNothing) {
    am_pm(PLAIN_DAY);
    EXPECT_EQ(clinic_slots_mask(nullptr, day_of_index(PLAIN_DAY), -1, 0), 0);
    // A date of 0 means no day.
    EXPECT_EQ(clinic_slots_mask(b.ann, 0, -1, 0), 0);
    EXPECT_EQ(clinic_slots_mask(b.ann, day_of_index(PLAIN_DAY + 1), -1, 0), 0);
    EXPECT_EQ(clinic_slots_mask(b.ann, day_of_index(2000), -1, 0), 0) << "past the arrays";
}

TEST_F(ClinicSlots, PlainMaskAndTheStaffingQuestionAgree) {
    entry(0, PLAIN_DAY, derm->id | CLINIC_CANCELLED);
    tracked_clinic_page();
    // For the same entry and page clinic_slots_mask gives 1 | CSM_HAND_CANCEL, as in the table
    // above; the plain mask drops both.
    EXPECT_EQ(clinic_slots_plain(b.ann, day_of_index(PLAIN_DAY), -1, 0), 0)
        << "a cancelled slot is no clinic";
    fx::show(b.page1);
    am_pm(POST_CALL_DAY);
    settings.cancel_post_call[1] = 1;
    // Ann's call on index 9 cancels the afternoon, so only the morning's bit 1 counts for staffing
    // too.
    EXPECT_EQ(staffed_lines_mask(b.ann, day_of_index(POST_CALL_DAY)), 1);
}

TEST_F(ClinicSlots, AnAssignmentThatWouldCancelAClinic) {
    am_pm(POST_CALL_DAY);
    settings.cancel_post_call[1] = 1;
    service_rec *other = fx::service("Late call");
    other->call_type = 1;
    // Writes no one into the line, so that other->days can be handed over below.
    fx::set_day(other, 1, 0);
    // Ann on Late call the night before would cancel the PM clinic; on the
    // day itself nothing (no on-call option).
    EXPECT_FALSE(
        clinics_change_if_assigned(b.ann, POST_CALL_DAY, day_of_index(POST_CALL_DAY + 1), other->days->v))
        << "no clinic on the next day yet";
    am_pm(POST_CALL_DAY + 1);
    // Ann tried on index 10 makes 11 a post-call day, where she now has an afternoon clinic to
    // lose.
    EXPECT_TRUE(
        clinics_change_if_assigned(b.ann, POST_CALL_DAY, day_of_index(POST_CALL_DAY + 1), other->days->v));
    EXPECT_FALSE(clinics_change_if_assigned(b.ann, POST_CALL_DAY + 1, day_of_index(POST_CALL_DAY + 1),
                                            other->days->v));
    // Index 10 was tried twice by now, and a trial must leave nothing behind in the array it was
    // given.
    EXPECT_EQ(other->days->v[POST_CALL_DAY], 0) << "the day array is put back";
    EXPECT_FALSE(
        clinics_change_if_assigned(b.bo, POST_CALL_DAY, day_of_index(POST_CALL_DAY + 1), other->days->v))
        << "Bo holds no clinic";
}

TEST_F(ClinicSlots, KnownSlotsNameExistingClinics) {
    entry(0, PLAIN_DAY, derm->id);
    // 77 stands for an id that no clinic has: of the mask 3 only the morning's 1 comes back, and
    // of 2 nothing.
    entry(1, PLAIN_DAY, 77);
    EXPECT_EQ(known_clinic_slots(b.ann, day_of_index(PLAIN_DAY), 3), 1);
    EXPECT_EQ(known_clinic_slots(b.ann, day_of_index(PLAIN_DAY), 2), 0);
}

TEST_F(ClinicSlots, ContinuityClinicNeedsTenAndNoTie) {
    service_rec *ortho = fx::clinic("Ortho");
    struct {
        const char *name;
        int derm_days, ortho_days, expect_derm;
    } cases[] = {
        {"twelve each", 12, 12, 0}, {"nine", 9, 0, 0}, {"twelve against five", 12, 5, 1}, {"ten", 10, 0, 1}};
    for (auto &c : cases) {
        SetUp();
        // SetUp has built a new schedule, so Ortho must be made again; derm is renewed by SetUp
        // itself.
        ortho = fx::clinic("Ortho");
        for (int i = 0; i < c.derm_days; i++) entry(0, 40 + 7 * i, derm->id);
        for (int i = 0; i < c.ortho_days; i++) entry(1, 40 + 7 * i, ortho->id);
        // If this entry counted, the nine would become ten and the twelve each would no longer be
        // a tie, and both would wrongly give Derm.
        entry(0, 300, derm->id | CLINIC_CANCELLED); // flagged entries are not counted
        EXPECT_EQ(continuity_clinic(b.ann), c.expect_derm ? derm->id : 0) << c.name;
        TearDown();
    }
}

TEST_F(ClinicSlots, ContinuitySlotFindsAndFillsTheWeekday) {
    int first_tuesday = 30;
    while (weekday_plain(day_of_index(first_tuesday)) != 2) first_tuesday++;
    for (int i = 0; i < 5; i++) entry(1, first_tuesday + 7 * i, derm->id);
    // A single Wednesday morning must not outweigh the five Tuesday afternoons.
    entry(0, first_tuesday + 1, derm->id);
    int slot = continuity_slot(b.ann, derm->id);
    EXPECT_EQ(slot, 12) << "PM (1 x 10) on Tuesday (2)";
    // Empties one Tuesday to show that filling writes it again. The entries above end 28 days
    // after the first Tuesday, so the value 700 days on can only come from the fill.
    b.ann->clinic_pm->v[first_tuesday] = 0;
    fill_continuity_slot(b.ann, derm->id, slot);
    EXPECT_EQ(b.ann->clinic_pm->v[first_tuesday], derm->id);
    EXPECT_EQ(b.ann->clinic_pm->v[first_tuesday + 7 * 100], derm->id);
    EXPECT_EQ(b.ann->clinic_pm->v[first_tuesday + 1], 0);
    EXPECT_EQ(continuity_slot(b.ann, 0), 0);
}

TEST_F(ClinicSlots, CleanUpsReinstateAndDelete) {
    entry(0, PLAIN_DAY, derm->id | CLINIC_CANCELLED);
    // Only the cancelled flag is to go; the kept flag must survive beside the id.
    entry(1, PLAIN_DAY + 1, derm->id | CLINIC_CANCELLED | CLINIC_KEPT);
    EXPECT_EQ(reinstate_cancelled_clinics(), 2);
    EXPECT_EQ(b.ann->clinic_am->v[PLAIN_DAY], derm->id);
    EXPECT_EQ(b.ann->clinic_pm->v[PLAIN_DAY + 1], derm->id | CLINIC_KEPT);

    // One stray clinic on a Wednesday is removed; Ann's weekly Monday AM stays.
    int monday = 40;
    while (weekday_plain(day_of_index(monday)) != 1) monday++;
    b.ann->clinic_flags[0] = 1;
    entry(0, monday, derm->id);
    entry(0, monday + 2, derm->id);
    // The two reinstated entries are emptied first, or they could add to the deletions counted
    // below.
    entry(0, PLAIN_DAY, 0);
    entry(1, PLAIN_DAY + 1, 0);
    msgbox_clear();
    EXPECT_EQ(delete_noncontinuity_clinics(), 1);
    EXPECT_EQ(b.ann->clinic_am->v[monday], derm->id);
    EXPECT_EQ(b.ann->clinic_am->v[monday + 2], 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_NE(std::string(msgbox_shown_text(0))
                  .find("Deleted a total of 1 non-continuity clinics for 1 people from "),
              std::string::npos);
}

TEST_F(ClinicSlots, CurrentRowRecordOnBlockPage) {
    fx::show(b.page1);
    count_page_rows();
    cursor_row = 1;
    cursor_col = 1;
    obj_rec *r = current_row_record();
    ASSERT_NE(r, nullptr);
    // Comparing pointers and not ids shows that the row yields the listed staff record itself.
    EXPECT_EQ(find_obj(OBJ_STAFF, r->id), r);
    cursor_row = 0;
    EXPECT_EQ(current_row_record(), nullptr) << "the heading row";
}

} // namespace

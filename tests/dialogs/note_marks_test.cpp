// Note markers and info flags as recorded drawing calls: the folded corner
// of calendar cells and the corner triangle of table cells, the weight
// triangle by sign, the private tick on screen only, what printing leaves
// out; the span texts; legend numbers shared by equal notes and stopping
// at 140; a long note's tip cut to the hover region's room.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/view_flags.h"
#include "panels/note_marks.h"
#include "record_target.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/status_hooks.h"
#include "views/hotspots.h"
#include "views/legend.h"

namespace {

struct NoteMarks : ::testing::Test {
    note_rec a{}, b{};
    char text_a[8] = "Call me", text_b[8] = "Other";
    dc_rec *dc = nullptr;
    void SetUp() override {
        fx::call_schedule(2025);
        a.publish = b.publish = 1;
        a.text = text_a;
        b.text = text_b;
        calendar_view = 0;
        person_view = 0;
        printing = 0;
        legend_numbering = 0;
        dc = begin_record_target(200, 200);
        repaint_on = 1;
    }
    void TearDown() override {
        end_record_target(dc);
        printing = 0;
        calendar_view = 0;
        legend_numbering = 0;
        legend_clear_notes();
        settings.print_private_notes = settings_defaults.print_private_notes;
        settings.print_color = settings_defaults.print_color;
    }
    // Filled shapes in a colour, and outlines (polylines) of n points.
    int fills(int code) {
        char c[16];
        snprintf(c, sizeof c, "%06x", code_color(code));
        int n = 0;
        for (const char *kind : {"fill_rgn", "fill_rect"})
            for (auto &l : record_lines(dc, kind))
                if (l.find(c) != std::string::npos) n++;
        return n;
    }
    int outlines(int points) {
        return record_count(dc, ("polyline " + std::to_string(points) + " ").c_str());
    }
};

TEST_F(NoteMarks, SpanTexts) {
    struct {
        int day, month, span;
        const char *text;
    } cases[] = {
        {5, 1, 2, "Jan 5 & 6"},
        {5, 1, 5, "Jan 5 - 9, 5 days"},
        {30, 1, 4, "Jan 30 - Feb 2, 4 days"},
        {5, 1, 1, ""},
    };
    for (auto &k : cases) {
        a.span = k.span;
        char t[60];
        note_span_text(&a, day_number(k.day, k.month, 2025), t, sizeof t);
        EXPECT_STREQ(t, k.text);
    }
}

TEST_F(NoteMarks, CalendarCellsGetAFoldedCornerTableCellsATriangle) {
    calendar_view = 1;
    draw_notes(&a, 1, 10, 10, 10, 1, 1, nullptr);
    EXPECT_EQ(outlines(6), 1) << "a five-point shape, closed";
    calendar_view = 0;
    rect_rec r{50, 50, 90, 70};
    draw_notes(&a, 1, 0, 0, 10, 1, 1, &r);
    EXPECT_EQ(outlines(4), 1) << "a triangle, closed";
    auto tri = record_lines(dc, "polyline 4 ");
    ASSERT_EQ(tri.size(), 1u);
    EXPECT_EQ(tri[0].rfind("polyline 4 50 50 ", 0), 0u) << "from the top-left corner";
}

TEST_F(NoteMarks, WeightTriangleFilledWhenPositiveOutlinedWhenNegative) {
    a.color = 5;
    rect_rec r{50, 50, 90, 70};
    for (float w : {1.5f, -1.5f}) {
        end_record_target(dc);
        dc = begin_record_target(200, 200);
        repaint_on = 1;
        a.adjust = w;
        draw_notes(&a, 1, 0, 0, 10, 1, 1, &r);
        EXPECT_EQ(fills(41), w > 0 ? 1 : 0) << w;
        EXPECT_GE(outlines(4), 2) << "marker and weight triangle outlined";
    }
}

TEST_F(NoteMarks, PrivateTickOnScreenPrivateNotesPrintedOnlyWithThePreference) {
    calendar_view = 1;
    a.publish = 0;
    draw_notes(&a, 0, 10, 10, 10, 1, 1, nullptr);
    EXPECT_EQ(record_count(dc, "line_to"), 3) << "the tick's three strokes";

    struct {
        int pref, drawn;
    } cases[] = {{0, 0}, {1, 1}};
    for (auto &k : cases) {
        end_record_target(dc);
        dc = begin_record_target(200, 200);
        repaint_on = 1;
        printing = 1;
        settings.print_private_notes = (uint8_t)k.pref;
        int before = record_count(dc, "polyline 6 ");
        draw_notes(&a, 0, 10, 10, 10, 1, 1, nullptr);
        EXPECT_EQ(record_count(dc, "polyline 6 ") - before, k.drawn) << k.pref;
        printing = 0;
    }
}

TEST_F(NoteMarks, PrintingDrawsNoSquaresNoInfoFlags) {
    new_obj(OBJ_RULE, "Team");
    a.recipient = found_obj->id;
    a.start = 32;
    a.end = 40;
    char tip[NOTE_TIP_SIZE + 1];
    note_tip_text(&a, 0, 0, 0, tip, sizeof tip);
    EXPECT_EQ(record_count(dc, "rectangle"), 2) << "the attendee and the meeting squares";
    EXPECT_NE(std::string(tip).find("Attendee list:  Team"), std::string::npos);
    end_record_target(dc);
    dc = begin_record_target(200, 200);
    repaint_on = 1;
    printing = 1;
    note_tip_text(&a, 0, 0, 0, tip, sizeof tip);
    EXPECT_STREQ(tip, "Call me");
    EXPECT_EQ(draw_flag_info("info", 3, 20, 20, 1), 0);
    EXPECT_EQ(record_count(dc, "fill_rgn") + record_count(dc, "rectangle") + record_count(dc, "polyline"), 0);
}

TEST_F(NoteMarks, LegendNumbersSharedByEqualNotesAndStopAt140) {
    legend_numbering = 1;
    legend_clear_notes();
    note_rec same = a;
    EXPECT_EQ(draw_note_number(&a, 0, 0, 8, 10), 1);
    EXPECT_EQ(draw_note_number(&b, 0, 0, 8, 10), 2);
    EXPECT_EQ(draw_note_number(&same, 0, 0, 8, 10), 1) << "same publish byte, colour and text";
    same.publish = 0;
    EXPECT_EQ(draw_note_number(&same, 0, 0, 8, 10), 3);
    static char texts[150][8];
    for (int i = 4; i <= 145; i++) {
        snprintf(texts[i], sizeof texts[i], "n%d", i);
        note_rec n{};
        n.text = texts[i];
        draw_note_number(&n, 0, 0, 8, 10);
        EXPECT_EQ(last_note_number, i <= LEGEND_NUMBERS_MAX ? i : 0) << i;
    }
    EXPECT_EQ(draw_note_number(&a, 0, 0, 8, 10), 1) << "an earlier note keeps its number";
}

TEST_F(NoteMarks, LongNoteTipStaysInTheHoverRoom) {
    std::string text(1340, 'x');
    a.text = text.data();
    a.span = 5;
    calendar_view = 1;
    draw_notes(&a, 1, 10, 10, 10, 1, 1, nullptr);
    auto tips = hotspot_texts();
    ASSERT_FALSE(tips.empty());
    EXPECT_LE((int)tips.back().size(), NOTE_TIP_SIZE);
}

// On a painted call page, a line's note on a day draws its marker in the
// cell and registers the note's text as the cell's tip.
TEST(NoteMarksOnPage, TableCellShowsTheMarkerAndTip) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    note_rec *n = (note_rec *)local_alloc(sizeof(note_rec));
    ASSERT_NE(n, nullptr);
    n->publish = 1;
    n->span = 1;
    n->text = (char *)local_alloc(32);
    snprintf(n->text, 32, "Bring the pager");
    c.med_call->notes = (note_rec **)local_alloc(sizeof(note_rec *) * NOTE_DAYS);
    ASSERT_NE(c.med_call->notes, nullptr);
    c.med_call->notes[day_offset(c.calls->jd) + 2] = n;
    dc_rec *dc = paint_page_recorded(900, 400);
    auto tips = hotspot_texts();
    bool found = false;
    for (auto &t : tips) found |= t.find("Bring the pager") != std::string::npos;
    EXPECT_TRUE(found) << "the note's tip is the cell's";
    end_record_target(dc);
    clear_schedule();
}

} // namespace

TEST_F(NoteMarks, WhosOnMarksNameTheRuleAndTheSeparatorBar) {
    service_rec *svc = fx::service("ER");
    service_rec *line = fx::line("ER night", svc);
    auto region = [](const char *start) -> hotspot_rec * {
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
            if (strncmp(((hotspot_rec *)o)->text, start, strlen(start)) == 0) return (hotspot_rec *)o;
        return nullptr;
    };
    EXPECT_EQ(draw_whos_on_marks(line, 10, 10), 0) << "neither a rule nor a bar: no mark";
    new_obj(OBJ_RULE, "Nights only");
    line->owru = (int16_t)found_obj->id;
    line->whos_on_separator = 1;
    line->bar_color = 12;
    std::string bar(70, 'x');
    line->wohd = bar.data();
    EXPECT_EQ(draw_whos_on_marks(line, 10, 10), 2);
    line->wohd = nullptr;
    hotspot_rec *r = region("Conditionally in ");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->text, "Conditionally in \"Who's on\" list:\rOn who's-on rule: Nights only");
    EXPECT_EQ(r->key, line->owru) << "the rule's marker carries the rule";
    EXPECT_EQ(r->command, 311 | (8 << 16));
    hotspot_rec *s = region("Separator bar");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s->text),
              "Separator bar above this shift in \"Who's on\" list\r\r" + bar.substr(0, 57) + "...");
    // With sites the list is the site-wide one; a rule gone leaves the bar.
    new_obj(OBJ_SITE, "North");
    remove_hotspots(main_hwnd, nullptr);
    draw_whos_on_marks(line, 10, 10);
    ASSERT_NE(region("Conditionally in site-wide \"Who's on\" list"), nullptr);
    line->owru = 999;
    remove_hotspots(main_hwnd, nullptr);
    EXPECT_EQ(draw_whos_on_marks(line, 10, 10), 1);
    EXPECT_EQ(region("Conditionally"), nullptr);
}

// A line left out of the "Who's on" list says so; one chosen with Shift
// (stored as 255) stays on its group's daily list: a second marker, only
// outlined, shows it. A rule decides instead of the byte.
TEST_F(NoteMarks, WhosOnMarksOfALineLeftOutOfTheList) {
    service_rec *line = fx::line("ER night", fx::service("ER"));
    const struct {
        uint8_t onwo;
        int marks;
        const char *tip;
    } cases[] = {
        {1, 0, nullptr},
        {0, 1, "Not included in \"Who's on\" list\ror on single-group daily list"},
        {255, 2, "Not included in \"Who's on\" list"},
    };
    for (const auto &c : cases) {
        line->onwo = c.onwo;
        remove_hotspots(main_hwnd, nullptr);
        dc_record_clear(dc);
        EXPECT_EQ(draw_whos_on_marks(line, 10, 10), c.marks) << (int)c.onwo;
        std::vector<std::string> tips = hotspot_texts();
        if (!c.tip) {
            EXPECT_TRUE(tips.empty()) << (int)c.onwo;
            continue;
        }
        ASSERT_EQ(tips.size(), 1u) << "the second marker has no tip of its own";
        EXPECT_EQ(tips[0], c.tip);
        char outline[16];
        snprintf(outline, sizeof outline, "%06x", code_color(46));
        int in_46 = 0;
        for (auto &l : record_lines(dc, "select_pen")) in_46 += l.find(outline) != std::string::npos;
        EXPECT_EQ(in_46, c.marks == 2 ? 1 : 0) << (int)c.onwo;
        EXPECT_EQ(fills(46), 0) << "the daily-list marker is outlined only";
    }
    new_obj(OBJ_SITE, "North");
    line->onwo = 0;
    remove_hotspots(main_hwnd, nullptr);
    draw_whos_on_marks(line, 10, 10);
    EXPECT_EQ(hotspot_texts().at(0),
              "Not included in site-wide \"Who's on\" list\ror on single-group daily list");
    new_obj(OBJ_RULE, "Nights only");
    line->owru = (int16_t)found_obj->id;
    remove_hotspots(main_hwnd, nullptr);
    EXPECT_EQ(draw_whos_on_marks(line, 10, 10), 1) << "the rule's marker alone";
    EXPECT_EQ(hotspot_texts().at(0).rfind("Conditionally", 0), 0u);
}

TEST_F(NoteMarks, ContactAndRequestFlagsSayHowToChangeThem) {
    skill_rec *t = fx::skill("RN");
    staff_rec *p = fx::person("Ann Lee", t->id);
    auto last_tip = []() -> std::string {
        std::vector<std::string> all = hotspot_texts();
        return all.empty() ? "" : all.back();
    };
    EXPECT_EQ(draw_skill_request_flag(t, 5, 5) + draw_skill_contact_flag(t, 5, 5) +
                  draw_person_contact_flag(p, 5, 5),
              0)
        << "no flag set: nothing drawn";
    const struct {
        uint8_t by_day, directory, hide;
        const char *type_tip, *person_tip;
        int person_colour;
    } cases[] = {
        {0, 1, 0, "Show all RN staff in pager directory.\rRight click to change.",
         "Show Ann Lee in pager directory even if not on the schedule.\rRight click to change.", 7},
        {0, 0, 1, "Hide all RN contact info from Kavri staffing links.\r<Ctrl> right click to change.",
         "Hide contact info for Ann Lee from Kavri staffing links.\r<Ctrl> right click to change.", 12},
    };
    for (const auto &c : cases) {
        t->rqyn = c.by_day;
        t->aopd = p->aopd = c.directory;
        t->hfrl = p->hfrl = c.hide;
        EXPECT_EQ(draw_skill_contact_flag(t, 5, 5), 1);
        EXPECT_EQ(last_tip(), c.type_tip);
        int before = fills(c.person_colour);
        EXPECT_EQ(draw_person_contact_flag(p, 5, 5), 1);
        EXPECT_EQ(last_tip(), c.person_tip);
        EXPECT_EQ(fills(c.person_colour), before + 1);
    }
    // Requests by day with the directory flag: both sentences, one tip.
    t->rqyn = 1;
    t->aopd = 1;
    EXPECT_EQ(draw_skill_request_flag(t, 5, 5), 1);
    EXPECT_EQ(last_tip(),
              "At kavri, RN staff submit requests by day only, not by shift.\rShow all RN staff in pager "
              "directory.\rRight click to change.");
    printing = 1;
    EXPECT_EQ(draw_person_contact_flag(p, 5, 5), 0) << "flags are not printed";
}

// The flags reach the row headings the table paints: a person's own flag,
// the staff type's flag on each of its people, a line's "Who's on" rule.
TEST(RowHeadingFlags, PeopleAndLinesCarryTheirFlagsInTheTable) {
    fx::call_month_set m = fx::call_month();
    install_status_hooks();
    auto tips = [](const std::string &text) {
        int n = 0;
        for (const std::string &t : hotspot_texts()) n += t == text;
        return n;
    };
    auto paint = [] {
        remove_hotspots(nullptr, nullptr);
        end_record_target(paint_page_recorded(1280, 900));
    };
    m.ann->aopd = 1;
    fx::show(m.all);
    paint();
    EXPECT_EQ(tips("Show Ann Lee in pager directory even if not on the schedule.\rRight click to change."),
              1);
    m.att->rqyn = 1;
    paint();
    EXPECT_EQ(
        tips("At kavri, Attending staff submit requests by day only, not by shift.\rRight click to change."),
        4)
        << "every Attending's heading";
    obj_rec *rule = new_obj(OBJ_RULE, "Weekdays only") ? found_obj : nullptr;
    ASSERT_NE(rule, nullptr);
    m.med_call->owru = rule->id;
    fx::show(m.calls);
    paint();
    EXPECT_EQ(tips("Conditionally in \"Who's on\" list:\rOn who's-on rule: Weekdays only"), 1);
    printing = 1;
    paint();
    printing = 0;
    EXPECT_EQ(tips("Conditionally in \"Who's on\" list:\rOn who's-on rule: Weekdays only"), 0)
        << "not on paper";
}

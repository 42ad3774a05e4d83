// The rule section of the schedule file: written by sv_logic and read back
// line by line through read_rule_line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/abbr.h"
#include "model/memory.h"
#include "model/rule_writer_state.h"
#include "model/term.h"
#include "rule_fixture.h"
#include "schedfile/day_codec.h"
#include "schedfile/rule_file.h"
#include "schedfile/tags.h"
#include "schedfile/writer.h"

namespace {

// The rules as text: one line per rule, its conditions after it.
std::string dump_rules() {
    std::ostringstream o;
    for (obj_rec *x = rule_list; x; x = x->next) {
        rule_rec *r = (rule_rec *)x;
        o << r->name << " type " << r->kind_field << " id " << r->id << " unid " << r->unid << " pub "
          << (int)r->publish << " abbr " << r->abbr << "\n";
        for (cond_node *n = r->first_cond; n; n = n->next) {
            o << "  " << n->kind << " " << n->chosen_kind << " " << n->listed << " " << n->weekday << " "
              << n->id_count << " " << n->day_span << " " << n->offset << " [";
            for (int i = 0; i < n->id_count; i++) o << n->ids[i] << (i + 1 < n->id_count ? "," : "");
            o << "] " << n->note << "\n";
        }
    }
    return o.str();
}

// Writes the rule section into a temporary file.
FILE *write_rules() {
    FILE *fp = tmpfile();
    row_ctx = row_write_ctx{fp, 3, 0, 0, nullptr, nullptr, 0};
    sv_logic(fp);
    row_ctx = row_write_ctx{nullptr, 3, 0, 0, nullptr, nullptr, 0};
    rewind(fp);
    return fp;
}

std::string file_text(FILE *fp) {
    std::string s;
    char buf[4096];
    size_t n;
    rewind(fp);
    while ((n = fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
    rewind(fp);
    return s;
}

// Reads a rule section as the schedule reader does: a NAME line starts a
// record, the head lines fill it, every other line goes to read_rule_line.
void read_rules(FILE *fp) {
    char line[4096];
    rule_rec *r = nullptr;
    while (fgets(line, sizeof line, fp)) {
        if (strlen(line) < 5 || line[4] != '=') continue;
        line[strcspn(line, "\n")] = 0;
        const char *value = line + 5;
        if (!strncmp(line, "NAME", 4)) {
            end_rule_record();
            r = new_obj(OBJ_RULE, value) ? (rule_rec *)found_obj : nullptr;
        } else if (!r) {
            continue;
        } else if (!strncmp(line, "ABBR", 4)) {
            set_abbr(r, value);
        } else if (!strncmp(line, "TYPE", 4)) {
            r->kind_field = atoi(value);
        } else if (!strncmp(line, "UNID", 4)) {
            r->unid = atoi(value);
        } else if (!strncmp(line, "ID  ", 4)) {
            r->id = atoi(value);
        } else {
            read_rule_line(r, line, value, fp);
        }
    }
    end_rule_record();
}

struct rules_fx {
    fx::call_set c = fx::small_call();
    service_rec *vac = fx::service("Vac");
    rule_rec *cover, *staffby;
    rules_fx() {
        rx::show_from_start(c.calls);
        staffby = rx::rule("Med staff", RT_STAFFBY);
        rx::cond(staffby, CK_SKILL, {c.att->id});
        rx::op(staffby, OP_MINUS);
        rx::cond(staffby, CK_STAFF, {c.di->id});
        cover = rx::rule("Call coverage", RT_COVERAGE);
        set_abbr(cover, "CC");
        cover->publish = 2;
        rx::cond(cover, CK_STAFF, {c.ann->id, c.bo->id});
        rx::op(cover, OP_OR);
        rx::op(cover, OP_NOP);
        rx::op(cover, OP_NOP); // a repeated no-op is not written
        cond_node *n = rx::cond(cover, CK_CALL, {c.med_call->id, c.surg_call->id}, 0, -2, 3, 0, 5);
        snprintf(n->note, sizeof n->note, "two days before, for four days");
        rx::cond(cover, CK_OFF, {-1, vac->id}, 1, 0, 0, CK_PTO);
        rx::cond(cover, CK_WEEKDAY, {1, 7, 8});
        rx::rule("Empty", RT_PAGING); // no real condition: not written
    }
};

// A schedule closed while one of its rules is the current one (the Rule
// Writer's, or the one last run): the next schedule's save must not reach
// the freed rule or its conditions.
TEST(RuleFile, ARuleFreedWithItsScheduleIsNoLongerCurrent) {
    {
        rules_fx old;
        cur_rule = old.cover;
        cur_cond = old.cover->first_cond->next;
    }
    rules_fx f; // a fresh schedule: the rules above are freed
    EXPECT_EQ(cur_rule, nullptr);
    // Making the new rules' conditions points at the last one made.
    bool live = false;
    for (obj_rec *x = rule_list; x; x = x->next)
        for (cond_node *n = ((rule_rec *)x)->first_cond; n; n = n->next) live |= n == cur_cond;
    EXPECT_TRUE(live) << "the current condition is not one of the schedule's";
    FILE *fp = write_rules();
    EXPECT_NE(file_text(fp).find("NAME=Call coverage"), std::string::npos);
    fclose(fp);
    // A rule deleted on its own takes the current condition with it.
    cur_rule = f.staffby;
    cur_cond = f.staffby->first_cond;
    free_obj_list(OBJ_RULE);
    EXPECT_EQ(cur_rule, nullptr);
    EXPECT_EQ(cur_cond, nullptr);
}

TEST(RuleFile, RoundTripsEveryField) {
    rules_fx f;
    rx::cond(f.cover, CK_WEEKDAY, {2, 3, 4, 5, 6}); // ascending ids keep their first one
    FILE *fp = write_rules();
    std::string text = file_text(fp);
    // Sorted by name; the empty rule is left out; one no-op of the two.
    EXPECT_LT(text.find("NAME=Call coverage"), text.find("NAME=Med staff"));
    EXPECT_EQ(text.find("NAME=Empty"), std::string::npos);
    EXPECT_NE(text.find("PRVR=2\n"), std::string::npos);
    EXPECT_NE(text.find("RCON=7 7 0 5 2 52 3 -2 \n"), std::string::npos);
    EXPECT_NE(text.find("RUHD=two days before, for four days\n"), std::string::npos);
    size_t nop = text.find("RCON=50 ");
    ASSERT_NE(nop, std::string::npos);
    EXPECT_EQ(text.find("RCON=50 ", nop + 1), std::string::npos);

    ASSERT_NE(delete_obj(OBJ_RULE, 3), nullptr); // "Empty", which the file does not hold
    // Drop the second no-op from memory as the file did, then compare.
    for (cond_node *n = f.cover->first_cond; n; n = n->next)
        if (n->kind == OP_NOP && n->next && n->next->kind == OP_NOP) {
            cond_node *gone = n->next;
            n->next = gone->next;
            gone->next = nullptr;
            free_cond_chain(gone);
        }
    std::string before = dump_rules();
    cur_rule = nullptr;
    cur_cond = nullptr;
    free_obj_list(OBJ_RULE);
    read_rules(fp);
    fclose(fp);
    EXPECT_EQ(dump_rules(), before);
}

TEST(RuleFile, SavingDropsIdsOfDeletedRecordsAndConditionsLeftEmpty) {
    rules_fx f;
    terminal_clear();
    rule_rec *bo_only = rx::rule("Bo coverage", RT_COVERAGE);
    rx::cond(bo_only, CK_STAFF, {f.c.bo->id});
    rx::cond(bo_only, CK_WEEKDAY, {2});
    rule_rec *bo_staffby = rx::rule("Bo staff-by", RT_STAFFBY);
    rx::cond(bo_staffby, CK_STAFF, {f.c.bo->id});
    delete_obj(OBJ_STAFF, f.c.bo->id);
    FILE *fp = write_rules();
    fclose(fp);
    // Ann stays in the coverage rule; Bo's own coverage condition goes; the
    // Staff-by rule keeps its empty condition.
    ASSERT_EQ(f.cover->first_cond->id_count, 1);
    EXPECT_EQ(f.cover->first_cond->ids[0], f.c.ann->id);
    EXPECT_EQ(bo_only->first_cond->kind, CK_WEEKDAY);
    EXPECT_EQ(bo_staffby->first_cond->kind, CK_STAFF);
    EXPECT_EQ(bo_staffby->first_cond->id_count, 0);
    int bad = 0, dropped = 0;
    for (int age = 0; age < TERM_LINES; age++) {
        std::string l = term_ring_line(age);
        bad += l.rfind("sv_logic, bad cond", 0) == 0;
        dropped += l.rfind("bct, nn:", 0) == 0;
    }
    EXPECT_EQ(bad, 3);
    EXPECT_EQ(dropped, 1);
}

TEST(RuleFile, TheCurrentRuleKeepsTheRuleWritersSelection) {
    rules_fx f;
    int cover_id = f.cover->id;
    cur_rule = f.cover;
    cur_cond = f.cover->first_cond->next->next; // the third node
    writer_sel_kind = CK_CALL;
    writer_sel_chosen = CK_CALL;
    writer_rule_pos = 4;
    FILE *fp = write_rules();
    std::string text = file_text(fp);
    EXPECT_NE(text.find("RCST=2 7 7 4\n\n"), std::string::npos);
    EXPECT_NE(text.find("RCST=0\nRCON"), std::string::npos); // the other rule
    writer_sel_kind = writer_sel_chosen = writer_rule_pos = 0;
    cur_rule = nullptr;
    cur_cond = nullptr;
    free_obj_list(OBJ_RULE);
    read_rules(fp);
    fclose(fp);
    EXPECT_EQ(writer_sel_kind, CK_CALL);
    EXPECT_EQ(writer_rule_pos, 4);
    rule_rec *r = (rule_rec *)find_obj(OBJ_RULE, cover_id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->selected_cond, 2);
}

TEST(RuleFile, OffPagerCoverageRulesAreMarked) {
    rules_fx f;
    snprintf(f.cover->name, sizeof f.cover->name, "Nights OFF PAGER");
    FILE *fp = write_rules();
    EXPECT_NE(file_text(fp).find("ROFP=" + std::to_string(f.cover->id) + "\n"), std::string::npos);
    fclose(fp);
}

TEST(RuleFile, ChangesOnlySaveWritesRulesWhoseChecksumMoved) {
    rules_fx f;
    fclose(write_rules()); // stores the checksums
    sch_info.form = SCH_CHANGES;
    FILE *fp = write_rules();
    EXPECT_EQ(file_text(fp).find("NAME="), std::string::npos);
    fclose(fp);
    f.staffby->first_cond->ids[0] = 99;
    fp = write_rules();
    std::string text = file_text(fp);
    fclose(fp);
    sch_info.form = SCH_FULL;
    EXPECT_NE(text.find("NAME=Med staff"), std::string::npos);
    EXPECT_EQ(text.find("NAME=Call coverage"), std::string::npos);
}

// A rule section written by hand: head lines and the given rule lines, with
// CODA rows of the given ids.
struct hand_file {
    FILE *fp = tmpfile();
    hand_file() {
        row_ctx = row_write_ctx{fp, 3, 0, 0, nullptr, nullptr, 0};
        fputs("\nNAME=From a file\nTYPE=4\nUNID=77\nID  =5\n", fp);
    }
    void line(const char *text) { fputs(text, fp); }
    void coda(std::initializer_list<int16_t> ids) {
        std::vector<int16_t> v(ids);
        write_day_row(v.data(), (int)v.size(), "CODA", 0);
    }
    rule_rec *read() {
        row_ctx = row_write_ctx{nullptr, 3, 0, 0, nullptr, nullptr, 0};
        rewind(fp);
        free_obj_list(OBJ_RULE);
        read_rules(fp);
        fclose(fp);
        return (rule_rec *)find_obj(OBJ_RULE, 5);
    }
};

TEST(RuleFile, ARuleTakesAtMost120ConditionsAndStaysInStep) {
    fx::small_call();
    rule_conds_skipped = 0;
    hand_file h;
    for (int i = 0; i < 125; i++) {
        h.line("RCON=1 1 1 0 2 0 0 0 \n");
        h.coda({(int16_t)(i + 1), (int16_t)(i + 2)});
    }
    h.line("PRVR=1\n");
    rule_rec *r = h.read();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(cond_count(r->first_cond), 120);
    EXPECT_EQ(rule_conds_skipped, 5);
    cond_node *last = r->first_cond;
    while (last->next) last = last->next;
    EXPECT_EQ(last->ids[0], 120); // the skipped conditions' ids went nowhere
    EXPECT_EQ(r->publish, 1);     // and the line after them was read
}

TEST(RuleFile, UnavailableReadAs255AndOverlongRowsStayInTheNode) {
    fx::small_call();
    hand_file h;
    h.line("RCON=29 29 1 0 2 0 0 0 \n");
    h.coda({255, 3});
    // A row holding far more ids than its condition says: only the node's
    // room is filled and the count stays what RCON said.
    h.line("RCON=1 1 1 0 2 0 0 0 \n");
    std::vector<int16_t> many(400, 9);
    write_day_row(many.data(), (int)many.size(), "CODA", 0);
    h.line("RUHD=");
    h.line(std::string(200, 'n').c_str());
    h.line("\n");
    rule_rec *r = h.read();
    ASSERT_NE(r, nullptr);
    cond_node *off = r->first_cond;
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->ids[0], -1);
    EXPECT_EQ(off->ids[1], 3);
    cond_node *staff = off->next;
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->id_count, 2);
    EXPECT_EQ(staff->capacity, 52);
    EXPECT_EQ(strlen(staff->note), 120u);
}

TEST(RuleFile, ChecksumCoversHeadConditionsAndIds) {
    rules_fx f;
    int32_t sum = rule_checksum(f.staffby);
    f.staffby->first_cond->next->next->ids[0]++;
    EXPECT_NE(rule_checksum(f.staffby), sum);
    f.staffby->first_cond->next->next->ids[0]--;
    EXPECT_EQ(rule_checksum(f.staffby), sum);
    f.staffby->name[0] = 'm';
    EXPECT_NE(rule_checksum(f.staffby), sum);
}

} // namespace

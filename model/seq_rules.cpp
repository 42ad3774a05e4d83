// Sequence rules: limits read in sequence mode and the run test.
//
// A run is a stretch of days on which the person works one of the limit's
// lines (days on other weekdays than the limit's are passed over without
// ending a run). A run longer than the most limit is too long; a run
// shorter than the fewest limit is too short.
#include "model/seq_rules.h"

#include <cstddef>
#include <vector>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/rule_engine.h"

int16_t seq_most_lines[SEQ_MAX_LINES + 1];
int16_t seq_fewest_lines[SEQ_MAX_LINES + 1];
uint8_t seq_weekday_bits;
int seq_break;
int seq_broken_limit;
uint8_t seq_assume_worked;

// Whose limits the line lists above hold.
static int held_rule, held_line = -2, held_staff, held_jd;

int seq_rule_limits(int jd, int rule_id, staff_rec *s, int line_id) {
    if (!s) return 0;
    uint16_t now = (uint16_t)clock_now();
    int memo = rule_id == s->seqr && s->seq_rule == rule_id && s->seq_line == line_id &&
               (uint16_t)(now - s->seq_time) < 2 && held_rule == rule_id && held_line == line_id &&
               held_staff == s->id && held_jd == jd;
    if (memo) {
        seq_limit_most = s->seq_most;
        seq_limit_fewest = s->seq_fewest;
    } else {
        int saved_mode = eval_mode, saved_line = eval_line;
        eval_mode = EM_SEQ;
        eval_line = line_id;
        cur_op = '-';
        seq_limit_most = seq_limit_fewest = 0;
        seq_most_lines[0] = seq_fewest_lines[0] = 0;
        seq_weekday_bits = 0;
        rule_cache_off++; // the cache keeps one value, not both limits
        eval_rule(jd, rule_id, s);
        rule_cache_off--;
        eval_mode = saved_mode;
        eval_line = saved_line;
        if (seq_limit_most < 2) seq_limit_most = 0;
        s->seq_most = (uint8_t)(seq_limit_most > 255 ? 255 : seq_limit_most);
        s->seq_fewest = (uint8_t)(seq_limit_fewest > 255 ? 255 : seq_limit_fewest < 0 ? 0 : seq_limit_fewest);
        s->seq_line = (int16_t)line_id;
        s->seq_rule = (int16_t)rule_id;
        s->seq_time = now;
        held_rule = rule_id;
        held_line = line_id;
        held_staff = s->id;
        held_jd = jd;
    }
    if (seq_assume_worked) return seq_limit_most;
    if (seq_limit_fewest < 2) seq_limit_fewest = 0;
    return seq_limit_most > seq_limit_fewest ? seq_limit_most : seq_limit_fewest;
}

static int weekday_chosen(int index) {
    return !seq_weekday_bits || (seq_weekday_bits >> weekday_plain(day_of_index(index)) & 1);
}

static int worked(const staff_rec *s, const int16_t *lines, int index) {
    for (int i = 0; i < SEQ_MAX_LINES && lines[i]; i++) {
        obj_rec *l = find_obj(OBJ_LINE, lines[i]);
        if (l && l->days && l->days->v[index] == s->id) return 1;
    }
    return 0;
}

int seq_run_test(int index, const staff_rec *s, const int16_t *lines, int limit, int mode) {
    seq_break = 0;
    if (!s || !lines || limit < 1 || index < 1 || index > DAY_LAST_INDEX) return 0;
    if (!weekday_chosen(index)) return 0;
    // The window: limit chosen days either side of the tested day.
    int lo = index, hi = index;
    for (int k = 0; k < limit && lo > 1;) {
        lo--;
        k += weekday_chosen(lo);
    }
    for (int k = 0; k < limit && hi < DAY_LAST_INDEX;) {
        hi++;
        k += weekday_chosen(hi);
    }
    std::vector<uint8_t> work((size_t)(hi - lo + 1), 0);
    for (int d = lo; d <= hi; d++)
        work[d - lo] = (uint8_t)(worked(s, lines, d) || (d == index && seq_assume_worked));
    if (!work[index - lo]) return 0;
    // The run through the tested day, passing over days of other weekdays.
    int len = 1;
    for (int d = index - 1; d >= lo; d--) {
        if (!weekday_chosen(d)) continue;
        if (!work[d - lo]) break;
        len++;
    }
    for (int d = index + 1; d <= hi; d++) {
        if (!weekday_chosen(d)) continue;
        if (!work[d - lo]) break;
        len++;
    }
    int answer = 0;
    if (mode == 0 && len > limit) answer = len;
    if (mode == 1 && len < limit) answer = -len;
    seq_break = answer;
    if (answer) seq_broken_limit = limit;
    return answer;
}

int seq_run_check(int index, int rule_id, staff_rec *s, int line_id) {
    rule_cache_off++;
    seq_rule_limits(day_of_index(index), rule_id, s, line_id);
    rule_cache_off--;
    int most = seq_limit_most, fewest = seq_assume_worked ? 0 : seq_limit_fewest;
    seq_break = 0;
    if (!most && !fewest) return 0;
    if (most) {
        int r = seq_run_test(index, s, seq_most_lines, most, 0);
        if (r) return r;
    }
    return fewest ? seq_run_test(index, s, seq_fewest_lines, fewest, 1) : 0;
}

int seq_person_limit(staff_rec *s, int jd, int line_id) {
    if (!s || !s->seqr) return 0;
    obj_rec *rule = find_obj(OBJ_RULE, s->seqr);
    if (!rule || rule->kind_field != RT_SEQUENCE) return 0;
    int limit = seq_rule_limits(jd, s->seqr, s, line_id);
    return limit > 0 ? limit : 0;
}

// What the schedule file asks of the rules: the work after a read, a
// person's availability for another year's schedule, and the linked-group
// test of a cell entry. The shell points these at the rules' routines at
// start (shell/layer_hooks.cpp); a null hook does nothing and answers 0.
#pragma once

struct service_rec;
struct staff_rec;

struct file_rule_hooks_rec {
    // After a read: drops the rules and entries that name nothing (returns
    // how many went), rebuilds the lines' day-after links, and notes whether
    // any service is an away service.
    int (*clean_rules_after_load)();
    void (*build_rule_links)();
    int (*scan_away_services)();
    // The availability answer of a person for a day index on a line.
    int (*staff_avail)(staff_rec *s, int index, service_rec *line);
    // The line's place in its linked group (0 none, 1 the first), and
    // whether the person holds the group's shift on the cursor's day.
    int (*link_position)(const service_rec *line);
    int (*holds_cursor_shift)(int staff_id);
    // The member line of the group whose first line is first that a cell
    // entry (entering 1) or clearing (0) changes on a day index.
    service_rec *(*link_member_for_entry)(service_rec *first, int index, int entering);
};
extern file_rule_hooks_rec file_rule_hooks;

// What the schedule file asks of the rules. See rule_hooks.h.
#include "schedfile/rule_hooks.h"

file_rule_hooks_rec file_rule_hooks;

// The Rule Writer's state; the Rule Writer itself is not built yet.
#include "rules/rule_writer_state.h"

int logic_rule_type;
int writer_sel_kind, writer_sel_chosen, writer_rule_pos;

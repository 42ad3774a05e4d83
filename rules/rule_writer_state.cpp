// The Rule Writer's state; the Rule Writer itself is not built yet.
#include "rules/rule_writer_state.h"

#include "model/term.h"

int logic_rule_type;
int writer_sel_kind, writer_sel_chosen, writer_rule_pos;

int writer_new_addon_rule() {
    term_printf("writer_new_addon_rule: the Rule Writer is not in the program yet\n");
    return 0;
}

void writer_open_on_rule(int rule_id) {
    term_printf("writer_open_on_rule %d: the Rule Writer is not in the program yet\n", rule_id);
}

// Nothing can be open or selected while the Rule Writer is not built.
void writer_forget_rule(int) {}
void writer_close() {}

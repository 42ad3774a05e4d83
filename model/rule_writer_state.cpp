// The Rule Writer's program-wide state. See rule_writer_state.h; the box
// that works on it is rules/rule_writer.cpp.
#include "model/rule_writer_state.h"

int logic_rule_type;
int writer_sel_kind, writer_sel_chosen, writer_rule_pos;

win_rec *logic_dlg;
int logic_rule_id;
uint8_t logic_show_all, logic_addon_mode, writer_apply_mode, writer_results, writer_by_caller;
int writer_kind_pos;
int writer_tables = -1;

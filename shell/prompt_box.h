// The prompt's procedure, which prompt_dialog (shell/prompts.h) runs
// through prompt_hooks: it fills the template's controls by kind (the
// schedule's staff types and services, the service's departments, the
// paging options) and checks the answer.
#pragma once

#include <cstdint>

struct win_rec;

intptr_t prompt_proc(win_rec *dlg, unsigned msg, uintptr_t wp, intptr_t lp);

// Online edits of downloaded schedules. See online_edits.h.
#include "web/online_edits.h"

#include <string>
#include <vector>

#include "model/term.h"

int oled_pending_count;
int oled_applied_count;
int oled_first_day, oled_last_day;

static std::vector<std::string> pending;

void apply_oled(const char *value) {
    if (!value || !value[0]) return;
    for (const std::string &p : pending)
        if (p == value) return;
    pending.emplace_back(value);
    oled_pending_count = (int)pending.size();
    term_printf("OLED kept, not applied: %s\n", value);
}

const char *oled_pending(int n) {
    return n >= 0 && n < (int)pending.size() ? pending[n].c_str() : nullptr;
}

void free_oled_list() {
    pending.clear();
    oled_pending_count = 0;
}

// The link lists for the staffing-link box. The box is not built yet: a
// list is kept as it came, so that the box finds it once it exists, and no
// entry is taken.
#include "panels/xwl_list.h"

#include <string>

heap_str xwl_list_cache;
heap_str xwl_target_cache;

int xwl_parse_link_list(const char *text, int n, int targets) {
    std::string list(text ? text : "", text && n > 0 ? (size_t)n : 0);
    str_set(list.c_str(), targets ? &xwl_target_cache : &xwl_list_cache); // not built yet: only kept
    return 0;
}

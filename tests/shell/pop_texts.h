// A built menu's texts, in order, for comparing with the texts a test wants.
#pragma once

#include <string>
#include <vector>

#include "shell/popup_items.h"

using texts = std::vector<std::string>;

inline texts items_of(const pop_list &l) {
    texts t;
    for (int i = 0; i < l.n; i++) t.push_back(l.items[i]);
    return t;
}

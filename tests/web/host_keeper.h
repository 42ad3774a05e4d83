// Keeps the built-in service host while it lives and puts it back after: a
// test aims the host at its fake.
#pragma once

#include <cstdio>

#include "web/hosts.h"

struct builtin_host_keeper {
    char kept[WEB_HOST_SIZE];
    builtin_host_keeper() { snprintf(kept, sizeof kept, "%s", builtin_host); }
    ~builtin_host_keeper() { snprintf(builtin_host, sizeof builtin_host, "%s", kept); }
};

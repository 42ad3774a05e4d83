// The seam to the shell's browser launch and plus escaping: the platform's
// URL opener stands in for the browser launch (it records what it would
// open in its test mode), and the escaping is the shell's one rule.
#include "web/browser_seam.h"

#include "platform/process.h"

int web_browser_launch(const char *url) {
    return plat_open_url(url);
}

int web_escape_plus(const char *text, char *out, int size) {
    int o = 0;
    for (const char *p = text ? text : ""; *p && o < size - 1; p++) {
        if (*p == '+') {
            if (o + 3 >= size) break;
            out[o++] = '%', out[o++] = '2', out[o++] = 'b';
        } else {
            out[o++] = *p;
        }
    }
    if (size > 0) out[o] = 0;
    return o;
}

// The seam to the shell's browser launch, help page and plus escaping.
#include "web/browser_seam.h"

#include "platform/process.h"

// Each hook is tested at every call, so one set later takes effect at once; while help_page_hook
// is null, web_help_page just returns 0.
int (*browser_launch_hook)(const char *url);
int (*help_page_hook)(int page);
int (*escape_plus_hook)(const char *text, char *out, int size);

int web_browser_launch(const char *url) {
    return browser_launch_hook ? browser_launch_hook(url) : plat_open_url(url);
}

int web_help_page(int page) {
    return help_page_hook ? help_page_hook(page) : 0;
}

int web_escape_plus(const char *text, char *out, int size) {
    if (escape_plus_hook) return escape_plus_hook(text, out, size);
    int o = 0;
    for (const char *p = text ? text : ""; *p && o < size - 1; p++) {
        if (*p == '+') {
            // An escape is written whole or not at all: with size 4, a plus fits at o 0 but not at
            // 1.
            if (o + 3 >= size) break;
            out[o++] = '%', out[o++] = '2', out[o++] = 'b';
        } else {
            out[o++] = *p;
        }
    }
    if (size > 0) out[o] = 0;
    return o;
}

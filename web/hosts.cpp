// The service's hosts. The domains are settings of the program; the custom
// server is the configuration's address, lent at start.
#include "web/hosts.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

char service_domain[64] = "kavri.net";
char alt_service_domain[64] = "kavri.org";
char builtin_host[WEB_HOST_SIZE] = "www.kavri.net";
char *custom_server;
int custom_server_size;

const char *service_host() {
    return custom_server && custom_server[0] ? custom_server : builtin_host;
}

// 1 when needle occurs in text, ignoring case.
static int contains_nocase(const char *text, const char *needle) {
    if (!text || !needle || !needle[0]) return 0;
    size_t n = strlen(needle);
    for (const char *p = text; *p; p++)
        if (!strncasecmp(p, needle, n)) return 1;
    return 0;
}

int is_service_domain(const char *host) {
    return contains_nocase(host, service_domain) || contains_nocase(host, alt_service_domain);
}

int is_service_form_host(const char *host) {
    if (!host) return 0;
    if (is_service_domain(host)) return 1;
    const char *p = host;
    if (!strncasecmp(p, "http://", 7))
        p += 7;
    else if (!strncasecmp(p, "https://", 8))
        p += 8;
    if (strncmp(p, "127.0.0.1", 9)) return 0;
    return p[9] == 0 || p[9] == ':' || p[9] == '/';
}

void set_custom_server(const char *text) {
    if (!custom_server || custom_server_size <= 0) return;
    snprintf(custom_server, (size_t)custom_server_size, "%s", text ? text : "");
}

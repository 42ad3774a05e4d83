// Where the web client sends its requests: the service's domains, the
// built-in service host and the custom server the configuration, the
// Reset command and a reply may set.
//
// Hosts of the service's domains and 127.0.0.1 take the request form the
// service's own CGI endpoint speaks (a POST with the query in the body);
// every other host is a custom server that also takes the query in the
// request target of its ".exe" endpoint.
#pragma once

enum { WEB_HOST_SIZE = 220 }; // room for a host text with its path

// The service's domain, its alternate domain and the built-in host; each a
// setting that the program starts with and a test may change.
extern char service_domain[64];
extern char alt_service_domain[64];
extern char builtin_host[WEB_HOST_SIZE];
// The custom server address ("" none): the configuration's buffer that the
// program lends the web client at start (size bytes); null until then.
extern char *custom_server;
extern int custom_server_size;

// The custom server when set, else the built-in service host.
const char *service_host();
// 1 when the host contains the service's domain or its alternate domain,
// ignoring case.
int is_service_domain(const char *host);
// 1 when the host takes the service's own request form: one of its domains
// or exactly "127.0.0.1" (also with a scheme, a port or a path).
int is_service_form_host(const char *host);
// Sets the custom server ("" or null clears it); cut to its buffer.
void set_custom_server(const char *text);

// TCP client connections: name lookup, connect with a time-out, send,
// receive with a time-out, close.
//
// Every wait (lookup, connect, send, receive) keeps the program responsive:
// it handles the program's events between checks, so a Cancel button and
// the Escape key keep working during a transfer. The abort check, when
// set, is asked after each step; a true answer ends the wait at once with
// SOCK_ABORTED. Bytes go through unchanged (no text conversion here).
#pragma once

// An address as the system gives it (family, address and port).
struct sock_addr_rec {
    int len;
    unsigned char data[128];
};

struct sock_rec;

// Results besides byte counts.
enum {
    SOCK_ERROR = -1,   // the system refused; sock_last_error says why
    SOCK_TIMEOUT = -2, // the time given ran out
    SOCK_ABORTED = -3, // the abort check said stop
};

// Looks up a host name (or a numeric address) and takes its first address,
// with the port. 1 found; 0 unknown host; SOCK_ABORTED.
int sock_lookup(const char *host, int port, sock_addr_rec *out);

// Connects to an address within timeout_ms. The connection, or null when
// it failed: refused or unreachable (sock_last_error), timed out
// (sock_last_error is ETIMEDOUT), aborted (ECANCELED).
sock_rec *sock_connect(const sock_addr_rec *addr, int timeout_ms);

// Sends all n bytes, waiting at most timeout_ms for room. Returns n, or
// SOCK_ERROR (also when the peer has gone), SOCK_TIMEOUT, SOCK_ABORTED.
int sock_send(sock_rec *s, const void *buf, int n, int timeout_ms);

// Receives what has arrived, at most n bytes, waiting at most timeout_ms
// (0: only what is there) for the first byte. Returns the count (> 0);
// 0 when the peer closed the connection; SOCK_ERROR, SOCK_TIMEOUT or
// SOCK_ABORTED.
int sock_recv(sock_rec *s, void *buf, int n, int timeout_ms);

// Bytes that have arrived and wait to be received; SOCK_ERROR.
int sock_pending(sock_rec *s);

// The size of the connection's send buffer; SOCK_ERROR.
int sock_send_buffer(sock_rec *s);

// Closes the connection and frees the record. 1 closed; 0 when closing
// failed (the record is freed all the same).
int sock_close(sock_rec *s);

// The system's error number of the last failed call (0 when none).
int sock_last_error();

// The routine asked after each waiting step (null: none).
void sock_set_abort_check(int (*check)());

// The NTLM (version 1) messages of a proxy's authentication rounds, and the
// primitives they are made of: DES, MD4, base64 and the spreading of 7-byte
// keys into DES keys.
//
// A proxy that answers 407 is sent a type-1 (negotiate) message and answers
// with a type-2 challenge; the type-3 (authenticate) message carries the LM
// and NT responses to that challenge. The messages travel as base64 text.
// The proxy password is held only in its protected form; it is read back
// for the one computation that needs it and wiped at once. Nothing here
// logs a response or the password.
#pragma once

#include <cstdint>

#include "model/text.h"

enum {
    NTLM_TYPE1_TEXT = 25,      // base64 of the 16-byte type-1 message, with its terminator
    NTLM_USER_SIZE = 64,       // the proxy user name
    NTLM_SECRET_SIZE = 256,    // the proxy password's protected form
    NTLM_WORKSTATION_MAX = 80, // characters of this computer's name sent
    NTLM_TYPE3_MAX = 100 + NTLM_USER_SIZE + NTLM_WORKSTATION_MAX,
    NTLM_TEXT_SIZE = 2048, // room for a type-3 text, and for the decoded challenge before it
};

// The proxy's account: the user name and the password's protected form.
// Neither has a built-in value. With no user name a 407 ends the transfer.
extern char proxy_user[NTLM_USER_SIZE];
extern char proxy_pwd_form[NTLM_SECRET_SIZE];
// Reads a protected form back into out (size bytes); 1 on success. Set by
// the program at start to its per-user secret protection; null: no
// password can be read.
extern int (*proxy_pwd_reader)(const char *form, char *out, int size);

// Writes the base64 text of the type-1 message into out (NTLM_TYPE1_TEXT
// bytes or more) and keeps a copy in *slot when slot is given.
void ntlm_type1_msg(char *out, heap_str *slot);
// Builds the type-3 message for a challenge (the header value after
// "Proxy-Authenticate: NTLM ", up to its CR) from the proxy account, and
// writes its base64 text into out (NTLM_TEXT_SIZE bytes); a copy goes to
// *slot when given. A challenge without a CR, or too short to hold the
// server challenge, is answered with a zero challenge. Returns the text's
// length.
int ntlm_type3_msg(const char *challenge_text, char *out, heap_str *slot);
// The same from an explicit password and workstation name: the computation
// the account routine runs, open to tests. Returns the message's byte
// count, its bytes in msg (NTLM_TYPE3_MAX bytes).
int ntlm_type3_bytes(const uint8_t challenge[8], const char *user, const char *password,
                     const char *workstation, uint8_t *msg);
// The 24-byte LM and NT responses of a password to a challenge.
void ntlm_responses(const uint8_t challenge[8], const char *password, uint8_t lm[24], uint8_t nt[24]);

// DES of one 8-byte block in place with an 8-byte key; decrypt runs the
// subkeys in reverse.
void des_encrypt_block(uint8_t block[8], const uint8_t key[8], int decrypt);
// Spreads 56 key bits (7 bytes, most significant bit first) over 8 bytes of
// 7 bits each, with odd parity in bit 0.
void spread_des_key(const uint8_t seven[7], uint8_t eight[8]);
// Base64 of n bytes into out (4 characters per 3 bytes, rounded up, and a
// terminator); returns the text's length.
int base64_encode(const uint8_t *bytes, char *out, int n);
// Decodes a base64 text into at most n bytes; a character outside the
// alphabet is skipped but counts towards its group, "=" adds zero bits.
// Returns the bytes written.
int base64_decode(const char *text, uint8_t *out, int n);
// The MD4 digest of n bytes.
void md4(const uint8_t *data, int n, uint8_t digest[16]);
// Writes bytes as "%02x" to the debug log after a label ("%-8s: "), with
// the number when it is 0 or more; long dumps break every 16 bytes.
void log_hex_dump(int number, const char *label, const uint8_t *bytes, int n);

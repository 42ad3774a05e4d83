// Tarvex.cfg, the configuration file beside the program.
//
// Its presence marks a network install. Lines are a four-letter key, "=" in
// the fifth column and a value: SURL the service address, MURL a second
// service address, PRXY a proxy, NETI the network-install switch, TEMP a
// folder put into the environment variable TEMP before the data folder is
// chosen, CAPF and DBGL the hosting platform's capacity file and debug
// login, ORGD and ORGL (up to two of each) an organisation's e-mail domain
// and web-login word, whose accounts keep the InfoBox's contact fields
// apart from the contact entries. Keys are compared exactly, case
// included; other lines are ignored.
#pragma once

#include "model/paths.h" // net_install

constexpr int MIRROR_URL_SIZE = 43; // a second service address of at most 42 characters
constexpr int CFG_TEXT_SIZE = 220;  // room for a value of one line

extern char server_host[CFG_TEXT_SIZE]; // custom service address; empty selects the built-in host
extern char mirror_url[MIRROR_URL_SIZE];
extern char cfg_proxy[CFG_TEXT_SIZE]; // proxy from the configuration, copied into the settings at start
extern unsigned char cfg_proxy_set;

// Reads "Tarvex.cfg" in the program folder (ending in "/"). Returns 1 when the
// file exists, 0 when it does not.
int read_cfg(const char *prog_dir);

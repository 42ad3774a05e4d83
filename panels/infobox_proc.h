// The InfoBox's dialog procedure: what the box does when the user acts on
// its fields, lists and buttons; the widening of the contact fields; the
// paging-server prompts.
#pragma once

#include <cstdint>

struct win_rec;
struct obj_rec;

extern int infobox_edit_id;          // the field under the edit hook, 0 none
extern unsigned char infobox_typed;  // that field was typed into since it got the focus
extern obj_rec *infobox_edit_target; // the record the abbreviation fields edit
extern unsigned char email_prompts;  // e-mail-in-the-wrong-field questions asked this run
extern int email_prompt_person;      // the person last asked about
extern unsigned char domain_asked;   // the default-domain question was asked this run
extern char paging_server[81];       // the paging server's address

// The DET dialog procedure; 1 for a handled message.
intptr_t infobox_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Lays the contact fields out again for the one that has the focus
// (also run by the main window's timer 50).
void infobox_widen_field();
// The two paging-server prompts; both return 0.
int ask_vocera_server();
int ask_wctp_server();
// The next weekday availability code of a button press: 1 goes to 2, 2 to
// 0, anything else to 1 in the opt-in mode, else to 2.
int next_weekday_code(int code, int optin);

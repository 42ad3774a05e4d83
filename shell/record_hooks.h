// The program's reset hooks: what each layer above the model forgets when a
// record or the document goes, and fills in when a record is made.
#pragma once

// Registers every routine with model/record_hooks.h. Called once at start
// (main, and the main of every test program); calling it again adds none.
void install_record_hooks();

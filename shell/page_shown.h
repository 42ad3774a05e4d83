// What the shell does when a page is made current. See page_shown.cpp.
#pragma once

// Points model/view_flags.h's page_switch_hooks at the shell's routines
// (install_record_hooks calls it).
void install_page_switch_hooks();

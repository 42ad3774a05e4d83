// Change tracking for changes-only saves.
#pragma once

// While set, records keep a snapshot after loading and deleted records are
// held so that a changes-only save can report them.
extern unsigned char track_chgs;

// The temporary file that every save writes first.
#pragma once

// Path of the temporary file in the data folder ("Tarvex.tmp"), heap text;
// null until start-up has set the data folder.
extern char *tmp_fn;

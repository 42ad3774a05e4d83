// Program-wide view state that the model reads.
#include "model/view_state.h"

int print_output = 0;

// Memory: zero-filled system memory and the program's own block heap.
#pragma once

#include <cstddef>

// n bytes of zero-filled system memory, or null (the first failure of a run
// tells the user "Out of system memory.").
void *local_alloc(size_t n);
// Releases a local_alloc block; null is allowed. Returns null.
void *local_free(void *p);
// A block of count x size bytes (raised to a multiple of 4) from the block
// heap, not zero-filled; null on failure, after telling the user.
void *far_alloc(long count, long size);
// Returns a far_alloc block to the heap; null is allowed.
void far_free(void *p);

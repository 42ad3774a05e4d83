// Memory: zero-filled system memory and the program's own block heap.
//
// local_alloc serves records, texts and buffers. Bulk data that comes and
// goes often (day arrays, undo payloads) lives in the block heap: chunks of
// at least 16 KB obtained from the system, cut into blocks first-fit from a
// moving start point (the rover), merged with free neighbours on free, and
// given back once empty. Inside a chunk every block is an int32 header and
// its payload: a header above 0 is a free block of that many bytes, below 0
// a block in use of minus that many bytes, 0 ends the chunk. Payloads are
// multiples of 4 bytes and 4-byte aligned.
//
// Freeing a block the heap does not know is a program fault: the heap
// beeps, writes "\nabort\n" to the debug log, closes it and ends the program
// with exit code 3.
#pragma once

#include <cstddef>

// Set while the program frees everything at exit (shell/shutdown.cpp): the
// block heap then leaves an already free block alone and gives back its
// last chunk too.
extern unsigned char shutdown_pass;

// n bytes of zero-filled system memory, or null (the first failure of a run
// tells the user "Out of system memory.").
void *local_alloc(size_t n);
// Forgets that a failure of local_alloc was told, as at the start of a run.
void local_alloc_forget_failure();
// Releases a local_alloc block; null is allowed. Returns null.
void *local_free(void *p);
// A block of count x size bytes (raised to a multiple of 4) from the block
// heap, not zero-filled; null on failure, after telling the user.
void *far_alloc(long count, long size);
// Returns a far_alloc block to the heap; null is allowed.
void far_free(void *p);

// ---- Inspection (for tests; reads the heap, changes nothing) ----

// What one chunk looks like now.
struct heap_chunk_info {
    const void *base; // first header
    int size;         // bytes of the chunk
    int largest_free; // the search hint
    int rover;        // byte offset of the rover from base
};

// Number of chunks in the chunk list.
int heap_chunk_count();
// Fills out for chunk i (0 first obtained); 1 on success, 0 past the end.
int heap_chunk_get(int i, heap_chunk_info *out);
// Writes the block headers of chunk i in order (the end mark left out), at
// most max of them; returns the number of blocks (which may exceed max), or
// -1 for no such chunk.
int heap_chunk_blocks(int i, int *headers, int max);
// Index of the chunk whose memory holds p, or -1.
int heap_chunk_of(const void *p);

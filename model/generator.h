// The program's one pseudo-random generator.
//
// A linear congruential generator (multiplier 31415821, modulus 10^8,
// increment 1) whose multiplication never overflows 32 bits. Its exact
// sequence is part of the scrambled file format and of the tutorials:
// callers that need a repeatable sequence set `rand_seed` and `rand_seeded`
// themselves, and restore both afterwards.
#pragma once

#include <cstdint>

extern int32_t rand_seed;         // the generator's state
extern unsigned char rand_seeded; // clear: the next draw seeds from the clock

// (a x b) mod 10^8 in 32-bit arithmetic, for a and b in 0 .. 10^8 - 1.
int32_t mul_mod_1e8(int32_t a, int32_t b);
// An integer in 0 .. n - 1 (0 for n <= 0). The first draw of a run seeds
// the state from the clock (seconds mod 10000) unless rand_seeded is set.
int random_below(int n);

// The program's one pseudo-random generator.
#include "model/generator.h"

#include "model/calendar.h"

// Each draw steps the shared seed through mul_mod_1e8 and scales the new state down to the
// caller's range; a draw with n at 0 or below still advances the sequence.
int32_t rand_seed = 0;
unsigned char rand_seeded = 0;

int32_t mul_mod_1e8(int32_t a, int32_t b) {
    const int32_t m = 10000;
    int32_t a1 = a / m, a0 = a % m;
    int32_t b1 = b / m, b0 = b % m;
    return ((a1 * b0 + a0 * b1) % m * m + a0 * b0) % 100000000;
}

int random_below(int n) {
    if (!rand_seeded) {
        rand_seed = (int32_t)(clock_now() % 10000);
        rand_seeded = 1;
    }
    rand_seed = (mul_mod_1e8(rand_seed, 31415821) + 1) % 100000000;
    if (n <= 0) return 0;
    return (int)(rand_seed * 1e-8 * n);
}

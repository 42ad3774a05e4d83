// The block heap: cutting, merging, chunk handling, the abort on a bad free,
// and the out-of-memory messages.
//
// Tests that need an empty heap run in a fresh process (a threadsafe death
// test re-runs the test program for that one test), so that blocks other
// tests left behind do not change the layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/memory.h"
#include "platform/msgbox.h"
#include "shell/shutdown.h"

namespace {

// A failed check inside a fresh process: say what failed and end with 1.
#define HCHECK(cond)                                                                                         \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__);                                \
            _exit(1);                                                                                        \
        }                                                                                                    \
    } while (0)

// Runs body in a fresh process; the test passes when the body ends with exit code 0.
#define IN_FRESH_HEAP(body)                                                                                  \
    do {                                                                                                     \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                      \
        EXPECT_EXIT(                                                                                         \
            {                                                                                                \
                body;                                                                                        \
                _exit(0);                                                                                    \
            },                                                                                               \
            ::testing::ExitedWithCode(0), "");                                                               \
    } while (0)

std::vector<int> blocks_of(int chunk) {
    int n = heap_chunk_blocks(chunk, nullptr, 0);
    std::vector<int> v(n > 0 ? n : 0);
    if (n > 0) heap_chunk_blocks(chunk, v.data(), n);
    return v;
}

int header_of(const void *p) {
    int32_t h;
    memcpy(&h, (const unsigned char *)p - 4, 4);
    return h;
}

struct need_case {
    long count, size;
    int payload;
};

TEST(BlockHeap, RequestsAreRaisedToMultiplesOfFour) {
    const need_case cases[] = {{1, 1, 4}, {3, 1, 4},       {1, 5, 8},  {1, 6, 8}, {1, 7, 8},
                               {2, 4, 8}, {1169, 2, 2340}, {0, 10, 4}, {1, 0, 4}};
    for (const need_case &c : cases) {
        void *p = far_alloc(c.count, c.size);
        ASSERT_NE(p, nullptr);
        // A block is taken whole only when less than 24 bytes would be left.
        int h = -header_of(p);
        EXPECT_GE(h, c.payload) << c.count << " x " << c.size;
        EXPECT_LT(h, c.payload + 24) << c.count << " x " << c.size;
        EXPECT_EQ(((uintptr_t)p) % 4, 0u);
        far_free(p);
    }
}

TEST(BlockHeap, BlockWithLessThan24SpareBytesIsTakenWhole) {
    IN_FRESH_HEAP({
        void *a = far_alloc(1, 2340 + 20);
        void *guard = far_alloc(1, 4);
        far_free(a);
        void *b = far_alloc(1169, 2);
        HCHECK(b == a);
        std::vector<int> v = blocks_of(0);
        HCHECK(v.size() == 3);
        HCHECK(v[0] == -2360 && v[1] == -4 && v[2] > 0);
        far_free(b);
        far_free(guard);
    });
}

TEST(BlockHeap, BlockWith24SpareBytesIsSplit) {
    IN_FRESH_HEAP({
        void *a = far_alloc(1, 2340 + 24);
        void *guard = far_alloc(1, 4);
        far_free(a);
        void *b = far_alloc(1169, 2);
        HCHECK(b == a);
        std::vector<int> v = blocks_of(0);
        HCHECK(v.size() == 4);
        HCHECK(v[0] == -2340 && v[1] == 20 && v[2] == -4 && v[3] > 0);
        heap_chunk_info ci;
        HCHECK(heap_chunk_get(0, &ci));
        HCHECK(ci.rover == 4 + 2340); // the rover stands on the free rest
        far_free(guard);
    });
}

TEST(BlockHeap, NewChunkIsAtLeast16KAndFitsABigRequest) {
    IN_FRESH_HEAP({
        HCHECK(heap_chunk_count() == 0);
        void *small = far_alloc(1, 8);
        heap_chunk_info ci;
        HCHECK(heap_chunk_get(0, &ci) && ci.size == 16384);
        HCHECK(blocks_of(0).size() == 2);
        void *big = far_alloc(1, 20000);
        HCHECK(heap_chunk_count() == 2);
        HCHECK(heap_chunk_get(1, &ci) && ci.size == 20000 + 16);
        HCHECK(heap_chunk_of(big) == 1);
        // 20000 + 16 less the header and end mark leaves 8 spare bytes: taken whole.
        HCHECK(header_of(big) == -20008);
        far_free(big);
        HCHECK(heap_chunk_count() == 1);
        far_free(small);
    });
}

TEST(BlockHeap, NeighboursMergeWhicheverIsFreedFirst) {
    for (int order = 0; order < 2; order++) {
        void *a = far_alloc(1, 100);
        void *b = far_alloc(1, 200);
        void *guard = far_alloc(1, 4);
        ASSERT_EQ((unsigned char *)b, (unsigned char *)a + 104);
        far_free(order ? b : a);
        far_free(order ? a : b);
        EXPECT_EQ(header_of(a), 100 + 200 + 4) << "order " << order;
        far_free(guard);
    }
}

TEST(BlockHeap, FreeMergesWithBothSides) {
    void *a = far_alloc(1, 40);
    void *b = far_alloc(1, 40);
    void *c = far_alloc(1, 40);
    void *guard = far_alloc(1, 4);
    ASSERT_EQ((unsigned char *)c, (unsigned char *)a + 88);
    far_free(a);
    far_free(c);
    far_free(b);
    EXPECT_EQ(header_of(a), 3 * 40 + 2 * 4);
    far_free(guard);
}

TEST(BlockHeap, OnlyChunkStaysSecondChunkIsGivenBack) {
    IN_FRESH_HEAP({
        void *a = far_alloc(1, 100);
        far_free(a);
        heap_chunk_info ci;
        HCHECK(heap_chunk_count() == 1);
        HCHECK(heap_chunk_get(0, &ci) && blocks_of(0) == std::vector<int>{ci.size - 8});
        void *x = far_alloc(1, 16000);
        void *y = far_alloc(1, 16000);
        HCHECK(heap_chunk_count() == 2 && heap_chunk_of(y) == 1);
        far_free(y);
        HCHECK(heap_chunk_count() == 1);
        far_free(x);
        HCHECK(heap_chunk_count() == 1);
    });
}

TEST(BlockHeap, ShutdownPassGivesBackTheLastChunkAndIgnoresAFreeBlock) {
    IN_FRESH_HEAP({
        void *a = far_alloc(1, 100);
        void *b = far_alloc(1, 100);
        far_free(a);
        shutdown_pass = 1;
        far_free(a); // already free: left alone
        far_free(b);
        HCHECK(heap_chunk_count() == 0);
        shutdown_pass = 0;
    });
}

// A free block that an earlier, bigger request skipped lies before the
// rover; a later request that fits only there must still find it rather
// than growing the heap.
TEST(BlockHeap, FreeBlockBeforeTheRoverIsFound) {
    IN_FRESH_HEAP({
        void *a1 = far_alloc(1, 32);
        far_alloc(1, 4);
        void *a2 = far_alloc(1, 100);
        far_alloc(1, 4);
        std::vector<int> v = blocks_of(0);
        HCHECK(v.size() == 5);
        far_alloc(1, v[4] - 4); // fills the chunk
        HCHECK(blocks_of(0).size() == 5);
        far_free(a1);
        far_free(a2);
        far_alloc(1, 60); // skips the 32-byte block, splits the 100-byte one
        far_alloc(1, 36); // takes the 36-byte rest at the rover
        void *p = far_alloc(1, 32);
        HCHECK(p == a1);
        HCHECK(heap_chunk_count() == 1);
    });
}

// A search that finds no room in a chunk leaves the largest free block of
// the chunk as its hint, and later requests as big skip the chunk.
TEST(BlockHeap, FailedSearchLeavesTheLargestFreeBlockAsTheHint) {
    IN_FRESH_HEAP({
        void *a = far_alloc(1, 400);
        far_alloc(1, 4);
        void *b = far_alloc(1, 1000);
        far_alloc(1, 4);
        std::vector<int> v = blocks_of(0);
        far_alloc(1, v.back() - 4); // fills the chunk
        far_free(a);
        far_free(b);
        void *big = far_alloc(1, 2000); // fits nowhere in chunk 0
        HCHECK(heap_chunk_of(big) == 1);
        heap_chunk_info ci;
        HCHECK(heap_chunk_get(0, &ci) && ci.largest_free == 1000);
        void *again = far_alloc(1, 1000); // not more than the hint: chunk 0 is skipped
        HCHECK(heap_chunk_of(again) == 1);
        void *fits = far_alloc(1, 900);
        HCHECK(fits == b);
    });
}

// Runs a bad free in a fresh process with stdout sent to a file; returns the file's text.
std::string bad_free_output(const char *tag) {
    char path[256];
    snprintf(path, sizeof path, "%s/tarvex_heap_%s_%d.txt", getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp", tag,
             (int)getpid());
    std::string text;
    FILE *f = fopen(path, "rb");
    if (f) {
        char buf[512];
        size_t n = fread(buf, 1, sizeof buf, f);
        text.assign(buf, n);
        fclose(f);
        remove(path);
    }
    return text;
}

void redirect_stdout(const char *tag, int parent_pid) {
    char path[256];
    snprintf(path, sizeof path, "%s/tarvex_heap_%s_%d.txt", getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp", tag,
             parent_pid);
    if (!freopen(path, "wb", stdout)) _exit(9);
}

// The pid of the test process that started the fresh one, passed through
// the environment so that both name the same file.
int parent_pid() {
    const char *v = getenv("TARVEX_HEAP_PARENT");
    return v ? atoi(v) : (int)getpid();
}

void set_parent_pid() {
    char buf[32];
    snprintf(buf, sizeof buf, "%d", (int)getpid());
    setenv("TARVEX_HEAP_PARENT", buf, 0);
}

TEST(BlockHeapDeathTest, DoubleFreeEndsTheProgramWithCode3) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    set_parent_pid();
    EXPECT_EXIT(
        {
            redirect_stdout("double", parent_pid());
            void *a = far_alloc(1, 64);
            far_alloc(1, 4);
            far_free(a);
            far_free(a);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(bad_free_output("double").rfind("free: blk ", 0), 0u);
}

TEST(BlockHeapDeathTest, FreeOfAPointerInsideABlockEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    set_parent_pid();
    EXPECT_EXIT(
        {
            redirect_stdout("inside", parent_pid());
            char *a = (char *)far_alloc(1, 64);
            far_free(a + 8);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_NE(bad_free_output("inside").find("not found or free"), std::string::npos);
}

TEST(BlockHeapDeathTest, FreeOfForeignMemoryEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    set_parent_pid();
    EXPECT_EXIT(
        {
            redirect_stdout("foreign", parent_pid());
            static int32_t not_ours[4];
            far_free(&not_ours[2]);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(bad_free_output("foreign"), "emerr3");
}

TEST(LocalAlloc, ZeroFilledAndOnlyTheFirstFailureIsTold) {
    unsigned char *p = (unsigned char *)local_alloc(256);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 256; i++) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(local_free(p), nullptr);
    EXPECT_EQ(local_free(nullptr), nullptr);

    msgbox_clear();
    local_alloc_forget_failure(); // a run of its own
    EXPECT_EQ(local_alloc(SIZE_MAX / 2), nullptr);
    EXPECT_EQ(local_alloc(SIZE_MAX / 2), nullptr);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Out of system memory.");
    EXPECT_STREQ(msgbox_shown_caption(0), "");
    EXPECT_EQ(msgbox_shown_flags(0) & MBF_ICONSTOP, MBF_ICONSTOP);
}

TEST(FarAlloc, EveryFailureIsToldAndSmallSizesAreTriedTwice) {
    msgbox_clear();
    EXPECT_EQ(far_alloc(1L << 20, 1L << 12), nullptr); // size 4096: one try
    EXPECT_EQ(msgbox_shown_count(), 1);
    msgbox_clear();
    EXPECT_EQ(far_alloc(1L << 30, 4), nullptr); // size below 512: a second try
    EXPECT_EQ(msgbox_shown_count(), 2);
    EXPECT_STREQ(msgbox_shown_text(1), "Out of system memory.");
    msgbox_clear();
    EXPECT_EQ(far_alloc(-1, 4), nullptr);
    far_free(nullptr);
}

} // namespace

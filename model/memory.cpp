// Memory: local_alloc for zero-filled system memory, and the block heap
// behind far_alloc / far_free.
//
// The heap keeps a list of chunks in the order they were obtained. A search
// for a block starts at the chunk of the last successful allocation when the
// request is at least as big as that one (nothing was freed in between, so
// earlier chunks had no room), and skips every chunk whose largest_free hint
// is not larger than the request. Within a chunk the scan starts at the
// rover and goes round once, so that the hint it leaves is the largest free
// block of the whole chunk.
#include "model/memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "model/term.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "shell/messages.h"

unsigned char shutdown_pass;

namespace {

const char *const OUT_OF_MEMORY = "Out of system memory.";

// The smallest chunk obtained from the system.
const int32_t MIN_CHUNK = 16384;
// A free block whose rest after a cut would be smaller than this is taken whole.
const int32_t MIN_SPLIT = 24;
// The largest payload a header can describe, with room for a chunk's
// overhead (first header, end mark, rounding).
const int64_t MAX_NEED = INT32_MAX - 64;

struct heap_chunk_rec {
    unsigned char *base;  // the chunk's memory
    int32_t size;         // bytes of the chunk
    int32_t largest_free; // a search hint: searched only when larger than the request
    unsigned char *rover; // block at which the next search starts
    heap_chunk_rec *next;
};

heap_chunk_rec *chunk_list;
heap_chunk_rec *chunk_tail; // the last chunk of the list, where a new one is appended
heap_chunk_rec *last_chunk; // chunk of the last successful allocation
int32_t last_need;          // its size; 0 after every free
int adding_chunk;           // guard while a chunk is added
int alloc_depth;            // nesting of far_alloc
int local_failed;           // local_alloc told the user once

int32_t header_at(const unsigned char *p) {
    int32_t h;
    memcpy(&h, p, 4);
    return h;
}

void set_header(unsigned char *p, int32_t h) {
    memcpy(p, &h, 4);
}

int32_t magnitude(int32_t h) {
    return h < 0 ? -h : h;
}

void tell_out_of_memory() {
    plat_message_box(main_hwnd, OUT_OF_MEMORY, "", MBF_ICONSTOP);
}

// Ends the program after a heap fault: there is no way to go on safely.
[[noreturn]] void heap_abort() {
    plat_beep(MBF_ICONWARNING);
    term_printf("\nabort\n");
    close_dbgf();
    fflush(stdout);
    _exit(3);
}

// Searches one chunk for a free block of need bytes, from the rover round to
// it again; takes the block and returns its payload, or null after setting
// the chunk's hint to the largest free block seen.
unsigned char *take_from_chunk(heap_chunk_rec *c, int32_t need) {
    int32_t largest = 0;
    unsigned char *start = c->rover;
    unsigned char *p = start;
    int wrapped = 0;
    for (;;) {
        int32_t h = header_at(p);
        if (h == 0) {
            if (wrapped || start == c->base) break;
            wrapped = 1;
            p = c->base;
            if (p == start) break;
            continue;
        }
        if (h >= need) {
            if (h - need < MIN_SPLIT) {
                set_header(p, -h);
                c->rover = p;
            } else {
                set_header(p, -need);
                unsigned char *rest = p + 4 + need;
                set_header(rest, h - need - 4);
                c->rover = rest;
            }
            return p + 4;
        }
        if (h > largest) largest = h;
        p += 4 + magnitude(h);
        if (wrapped && p >= start) break;
    }
    c->largest_free = largest;
    return nullptr;
}

// Obtains a chunk with room for one block of need bytes and appends it.
heap_chunk_rec *new_chunk(int32_t need) {
    int64_t s = (int64_t)need + 16;
    if (s < MIN_CHUNK) s = MIN_CHUNK;
    heap_chunk_rec *c = (heap_chunk_rec *)local_alloc(sizeof(heap_chunk_rec));
    if (!c) return nullptr;
    unsigned char *mem = nullptr;
    while (s >= (int64_t)need + 16) {
        mem = (unsigned char *)malloc((size_t)s);
        if (mem) break;
        s /= 2;
        s &= ~(int64_t)3;
    }
    if (!mem) {
        local_free(c);
        return nullptr;
    }
    c->base = mem;
    c->size = (int32_t)s;
    c->largest_free = c->size - 8;
    c->rover = mem;
    set_header(mem, c->size - 8);
    set_header(mem + c->size - 4, 0);
    if (!chunk_list) {
        chunk_list = c;
    } else {
        if (!chunk_tail || chunk_tail->next)
            for (chunk_tail = chunk_list; chunk_tail->next;) chunk_tail = chunk_tail->next;
        chunk_tail->next = c;
    }
    chunk_tail = c;
    return c;
}

// One attempt at a block of count x size bytes; null when no chunk has or
// can get room.
void *blk_alloc(long count, long size) {
    int64_t need;
    if (adding_chunk) {
        need = size;
    } else {
        if (count < 0 || size < 0) return nullptr;
        if (count != 0 && size > MAX_NEED / count) return nullptr;
        need = (int64_t)count * size;
        if (need & 1) need += 1;
        if (need & 2) need += 2;
        // A header of 0 would end the chunk in the middle: the smallest
        // block holds 4 bytes.
        if (need == 0) need = 4;
    }
    if (need > MAX_NEED) return nullptr;
    int32_t n = (int32_t)need;

    heap_chunk_rec *c = (last_need && n >= last_need && last_chunk) ? last_chunk : chunk_list;
    for (; c; c = c->next) {
        if (c->largest_free <= n) continue;
        unsigned char *p = take_from_chunk(c, n);
        if (p) {
            last_chunk = c;
            last_need = n;
            return p;
        }
    }
    if (adding_chunk) return nullptr;
    void *result = nullptr;
    adding_chunk = 1;
    if (new_chunk(n)) result = blk_alloc(1, n);
    adding_chunk = 0;
    return result;
}

heap_chunk_rec *chunk_holding(const unsigned char *p) {
    for (heap_chunk_rec *c = chunk_list; c; c = c->next)
        if (p >= c->base && p < c->base + c->size) return c;
    return nullptr;
}

// Unlinks an empty chunk and gives its memory back.
void release_chunk(heap_chunk_rec *c) {
    heap_chunk_rec **link = &chunk_list;
    heap_chunk_rec *before = nullptr;
    while (*link && *link != c) {
        before = *link;
        link = &(*link)->next;
    }
    if (!*link) {
        printf("fh, sch failed.\n");
        term_printf("fh, sch failed.\n");
        heap_abort();
    }
    *link = c->next;
    if (chunk_tail == c) chunk_tail = before;
    if (last_chunk == c) last_chunk = nullptr;
    free(c->base);
    local_free(c);
}

void blk_free(void *payload) {
    last_need = 0;
    last_chunk = nullptr;
    unsigned char *hdr = (unsigned char *)payload - 4;
    heap_chunk_rec *c = chunk_holding(hdr);
    if (!c) {
        printf("emerr3");
        heap_abort();
    }
    unsigned char *prev = nullptr;
    unsigned char *p = c->base;
    while (p < hdr) {
        int32_t h = header_at(p);
        if (h == 0) break;
        prev = p;
        p += 4 + magnitude(h);
    }
    int32_t h = p == hdr ? header_at(p) : 0;
    if (p != hdr || h >= 0) {
        if (p == hdr && h > 0 && shutdown_pass) return;
        printf("free: blk %lx not found or free (%lx, %d).\n", (unsigned long)(uintptr_t)hdr,
               (unsigned long)(uintptr_t)p, p < c->base + c->size ? header_at(p) : 0);
        heap_abort();
    }

    int32_t merged = -h;
    unsigned char *block = hdr;
    if (prev && header_at(prev) > 0) {
        merged += header_at(prev) + 4;
        block = prev;
    }
    set_header(block, merged);
    unsigned char *after = block + 4 + merged;
    int32_t ha = header_at(after);
    if (ha > 0) {
        merged += ha + 4;
        set_header(block, merged);
    }
    if (merged > c->largest_free) c->largest_free = merged;
    c->rover = c->base;

    if (header_at(c->base) == c->size - 8) {
        int only = (c == chunk_list && !c->next);
        if (!only || shutdown_pass) release_chunk(c);
    }
}

} // namespace

void *local_alloc(size_t n) {
    void *p = calloc(1, n ? n : 1);
    if (!p && !local_failed) {
        local_failed = 1;
        tell_out_of_memory();
    }
    return p;
}

void local_alloc_forget_failure() {
    local_failed = 0;
}

void *local_free(void *p) {
    free(p);
    return nullptr;
}

void *far_alloc(long count, long size) {
    alloc_depth++;
    void *p = blk_alloc(count, size);
    if (!p) {
        tell_out_of_memory();
        if (size < 512 && alloc_depth < 2) p = far_alloc(count, size);
    }
    alloc_depth--;
    return p;
}

void far_free(void *p) {
    if (p) blk_free(p);
}

// ---- Inspection ----

static heap_chunk_rec *chunk_at(int i) {
    heap_chunk_rec *c = chunk_list;
    while (c && i-- > 0) c = c->next;
    return i < 0 ? c : nullptr;
}

int heap_chunk_count() {
    int n = 0;
    for (heap_chunk_rec *c = chunk_list; c; c = c->next) n++;
    return n;
}

int heap_chunk_get(int i, heap_chunk_info *out) {
    heap_chunk_rec *c = i >= 0 ? chunk_at(i) : nullptr;
    if (!c) return 0;
    out->base = c->base;
    out->size = c->size;
    out->largest_free = c->largest_free;
    out->rover = (int)(c->rover - c->base);
    return 1;
}

int heap_chunk_blocks(int i, int *headers, int max) {
    heap_chunk_rec *c = i >= 0 ? chunk_at(i) : nullptr;
    if (!c) return -1;
    int n = 0;
    for (unsigned char *p = c->base; header_at(p) != 0; p += 4 + magnitude(header_at(p))) {
        if (n < max) headers[n] = header_at(p);
        n++;
    }
    return n;
}

int heap_chunk_of(const void *p) {
    int i = 0;
    for (heap_chunk_rec *c = chunk_list; c; c = c->next, i++)
        if ((const unsigned char *)p >= c->base && (const unsigned char *)p < c->base + c->size) return i;
    return -1;
}

// The two steps the file benchmarks time, kept in one place so that the open
// and save figures of every bench measure the same work: reading a whole
// schedule from bytes in memory, and writing one into memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "schedfile/reader.h"
#include "schedfile/tags.h"
#include "schedfile/writer.h"

// Reads the schedule held in bytes as File Open would, from a memory stream.
inline void load_schedule_bytes(std::string &bytes) {
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "rb");
    sch_fp = fp;
    load_schedule();
    sch_fp = nullptr;
    fclose(fp);
}

// Writes the open schedule into memory and returns the bytes written.
inline size_t write_schedule_to_memory(const sch_save_info *info) {
    char *buf = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buf, &size);
    write_schedule(out, info);
    fclose(out);
    free(buf);
    return size;
}

// Reads the bytes line by line with fgets from a memory stream, the floor of
// any reader that looks at every line; returns the lines.
inline long read_lines_fgets(std::string &bytes) {
    static char line[4096];
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "rb");
    long n = 0;
    while (fgets(line, sizeof line, fp)) n++;
    fclose(fp);
    return n;
}

// The open schedule written into memory, its bytes kept.
inline std::string schedule_bytes(const sch_save_info *info) {
    char *buf = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buf, &size);
    write_schedule(out, info);
    fclose(out);
    std::string bytes(buf, size);
    free(buf);
    return bytes;
}

// Writes the bytes to a memory stream in one call, the floor any writer
// stands on.
inline void write_bytes_raw(const std::string &bytes) {
    char *buf = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buf, &size);
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
    benchmark::DoNotOptimize(size);
    free(buf);
}

#!/usr/bin/env python3
"""Prints the table of benchmark ratios: each benchmark's median beside its
bare baseline's median from the same run, as bench/ratios.tsv pairs them
(processor time; BENCH_TIME=real for the wall time).

Usage: bench_table.py RATIOS_TSV RESULTS_DIR (one PROGRAM.json per program,
Google Benchmark's JSON output with aggregates)."""
import json
import os
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def medians(path, field):
    """The median time (seconds, real_time or cpu_time) of each benchmark
    in one result file."""
    with open(path) as f:
        data = json.load(f)
    times = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name") or b["name"]
        seconds = b[field] * UNITS.get(b.get("time_unit", "ns"), 1e-9)
        if b.get("run_type") == "aggregate" or name not in times:
            times[name] = seconds
    return times


def shown(seconds):
    if seconds is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return "%.3g %s" % (seconds / scale, unit)
    return "%.3g ns" % (seconds / 1e-9)


def main():
    ratios_path, results_dir = sys.argv[1], sys.argv[2]
    # The processor time by default: on a machine shared with other work it
    # varies least; BENCH_TIME=real takes the wall time.
    field = "real_time" if os.environ.get("BENCH_TIME") == "real" else "cpu_time"
    runs = {}
    for name in os.listdir(results_dir):
        if name.endswith(".json"):
            runs[name[:-5]] = medians(os.path.join(results_dir, name), field)
    rows = []
    paired = set()
    with open(ratios_path) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            program, bench, base, most = line.rstrip("\n").split("\t")
            if program not in runs:
                continue
            times = runs[program]
            factor = 1.0
            if "*" in base:
                base, f_text = base.rsplit("*", 1)
                factor = float(f_text)
            t, b = times.get(bench), times.get(base)
            paired.update({(program, bench), (program, base)})
            ratio = t / (b * factor) if t is not None and b else None
            verdict = ""
            if most != "-" and ratio is not None:
                verdict = "ok" if ratio <= float(most) else "MISSES"
            label = base if factor == 1.0 else "%s x %g" % (base, factor)
            rows.append((program, bench, shown(t), label, shown(b * factor if b else None),
                         "-" if ratio is None else "%.2f" % ratio, most, verdict))
    head = ("program", "benchmark", "median", "baseline", "median", "ratio", "most", "")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    print("\nMedians of %s; ratio = benchmark / baseline." % ("wall time" if field == "real_time" else "processor time"))
    for r in [head] + rows:
        print("  ".join(c.ljust(widths[i]) for i, c in enumerate(r)).rstrip())
    alone = sorted("%s %s" % (p, n) for p, times in runs.items() for n in times
                   if (p, n) not in paired)
    if alone:
        print("\nWithout a baseline in bench/ratios.tsv: " + ", ".join(alone))


if __name__ == "__main__":
    main()

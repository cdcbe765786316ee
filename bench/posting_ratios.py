#!/usr/bin/env python3
"""The summary of posting-ratios.sh: per posting, engine over raw for the median and the least of the
repetitions, in milliseconds of processor time and of its user and system parts, read from the
results bench_posting wrote (Google Benchmark's JSON). A part of 0 ms is shown as 0.00, and a ratio
over a raw part of 0 ms as "-": the kernel's ticks may catch no system time in a short posting."""
import json
import statistics
import sys

PARTS = ("cpu", "user", "system")


def ratio(engine, raw):
    """Engine over raw to three places, "-" when raw took no time."""
    return f"{engine / raw:.3f}" if raw else "-"


def times_by_posting(results):
    """{posting: (engine runs, raw runs)}, each run its (cpu, user, system) milliseconds."""
    times = {}
    for run in results["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"].split("/")[0].removeprefix("BM_")
        raw = name.endswith("Raw")
        parts = (run["cpu_time"], run["user_ms"], run["system_ms"])
        times.setdefault(name.removesuffix("Raw"), ([], []))[raw].append(parts)
    return times


def summary(results):
    lines = [f"{'posting':12} {'part':7} {'median engine/raw':>26} {'least engine/raw':>26}"]
    for posting, (engine, raw) in times_by_posting(results).items():
        for index, part in enumerate(PARTS):
            columns = []
            for pick in (statistics.median, min):
                e = pick(run[index] for run in engine)
                r = pick(run[index] for run in raw)
                columns.append(f"{e:.2f}/{r:.2f} {ratio(e, r)}")
            lines.append(f"{posting:12} {part:7} {columns[0]:>26} {columns[1]:>26}")
    return "\n".join(lines)


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as results:
        print(summary(json.load(results)))

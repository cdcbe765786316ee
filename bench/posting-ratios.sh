#!/usr/bin/env bash
# The four postings against their raw counterparts in processor time, in one run:
#
#   bench/posting-ratios.sh [REPETITIONS] [CORE]      (10 repetitions on core 3 by default)
#
# Runs the sale, the receipt, the invoice save and the cheque run of bench_posting, each with its
# raw counterpart, over their 10,000-row companies, in one process pinned to one core. Google
# Benchmark's random interleaving mixes the repetitions of all eight, so a slower spell of a shared
# machine falls on both sides of a ratio alike. Prints, per posting, engine over raw for the median
# and the least of the repetitions, in milliseconds of processor time and of its user and system
# parts (the kernel's share: syncs and file locks), and the load average before and after. The
# kernel splits a thread's time between user and system by sampling it at each tick, so the split of
# a short posting (a receipt) is rough where the whole is exact.
# Needs the build (build/tamdesk/bin, or TAMDESK_BIN) and python3. The companies are made on first
# use and kept where the benchmarks keep theirs.
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions="${1:-10}"
core="${2:-3}"
bin="${TAMDESK_BIN:-build/tamdesk/bin}"
out="$(mktemp --suffix=.json)"
trap 'rm -f "$out"' EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
taskset -c "$core" "$bin/bench_posting" \
  --benchmark_filter='^BM_(PostSale|Receipt|InvoiceSave|ChequeRun)(Raw)?/10000/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_out="$out" --benchmark_out_format=json > /dev/null
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$out" <<'EOF'
import json, statistics, sys

times = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("run_type") != "iteration":
        continue
    name = run["run_name"].split("/")[0].removeprefix("BM_")
    raw = name.endswith("Raw")
    posting = name.removesuffix("Raw")
    parts = (run["cpu_time"], run["user_ms"], run["system_ms"])
    times.setdefault(posting, ([], []))[raw].append(parts)

print(f"{'posting':12} {'part':7} {'median engine/raw':>26} {'least engine/raw':>26}")
for posting, (engine, raw) in times.items():
    for index, part in enumerate(("cpu", "user", "system")):
        e = [run[index] for run in engine]
        r = [run[index] for run in raw]
        median = f"{statistics.median(e):.2f}/{statistics.median(r):.2f} {statistics.median(e) / statistics.median(r):.3f}"
        least = f"{min(e):.2f}/{min(r):.2f} {min(e) / min(r):.3f}"
        print(f"{posting:12} {part:7} {median:>26} {least:>26}")
EOF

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
# a short posting (a receipt) is rough where the whole is exact, and its system part may be 0 ms
# (shown so, with no ratio over it: bench/posting_ratios.py).
# The results stay in a file of their own whatever happens, named first thing, beside the
# benchmarks' companies ($TAMDESK_BENCH_DIR or $TMPDIR): `python3 bench/posting_ratios.py FILE`
# prints the summary again.
# Needs the build (build/tamdesk/bin, or TAMDESK_BIN) and python3. The companies are made on first
# use and kept.
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions="${1:-10}"
core="${2:-3}"
bin="${TAMDESK_BIN:-build/tamdesk/bin}"
results="${TAMDESK_BENCH_DIR:-${TMPDIR:-/tmp}}/tamdesk-bench/posting-ratios"
mkdir -p "$results"
out="$(mktemp --suffix=.json "$results/$(date +%Y%m%d-%H%M%S)-XXXX")"
echo "results: $out"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
taskset -c "$core" "$bin/bench_posting" \
  --benchmark_filter='^BM_(PostSale|Receipt|InvoiceSave|ChequeRun)(Raw)?/10000/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_out="$out" --benchmark_out_format=json > /dev/null
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

python3 bench/posting_ratios.py "$out"

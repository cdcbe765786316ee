#!/usr/bin/env bash
# The general ledger report to PDF against the text-journal tool `ledger` writing the register of
# the same lines as text, timed in one run:
#
#   bench/ledger-comparison.sh [LINES]      (1000000 by default; 100000 is the other size kept)
#
# The report is BM_GeneralLedgerReportPdf of bench_report over its company of about LINES lines
# (made by generate_postings the first time, then kept). The company's lines are written out as a
# journal (one transaction per entry, dated, with its reference, one posting per line to account
# "A<number>"), and `ledger -f JOURNAL register` writes the register to a file. Prints both times and
# both processor times (every thread of the report's process), their ratios, the report's lines per
# second and the load average before and after.
# Needs the build (build/tamdesk/bin, or TAMDESK_BIN), the sqlite3 command and Debian's ledger
# package. Scratch files go where the benchmarks keep theirs ($TAMDESK_BENCH_DIR or $TMPDIR).
set -euo pipefail
cd "$(dirname "$0")/.."

lines="${1:-1000000}"
bin="${TAMDESK_BIN:-build/tamdesk/bin}"
scratch="${TAMDESK_BENCH_DIR:-${TMPDIR:-/tmp}}/tamdesk-bench"
company="$scratch/gl-report-$lines/data1"
work="$scratch/ledger-comparison-$lines"

for tool in sqlite3 ledger "$bin/bench_report"; do
  command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 1; }
done

report() {
  "$bin/bench_report" --benchmark_filter="BM_GeneralLedgerReportPdf/$lines/" \
    --benchmark_format=json --benchmark_out="$1" --benchmark_out_format=json > /dev/null
}

mkdir -p "$work"
# A first run makes the company when it is missing; the one timed below finds it made.
[ -f "$scratch/gl-report-$lines/ready" ] || report "$work/first.json"

journal="$work/ledger.journal"
sqlite3 -separator $'\t' "$company/tamdesk.sqlite" \
  "SELECT Gla_reference, Gla_date, Gla_jrnl, Gla_accnt, Gla_amount, ifnull(Gla_desc, '')
     FROM gla ORDER BY Gla_reference, Gla_seq" |
  awk -F '\t' '
    $1 != entry {
      entry = $1
      printf "\n%s (%s) Journal %s, %s\n", $2, $1, $3, $6
    }
    { printf "    A%s    %.2f\n", $4, $5 / 10000 }' > "$journal"
posted=$(sqlite3 "$company/tamdesk.sqlite" "SELECT count(*) FROM gla")

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
report "$work/report.json"
# The register's wall and processor seconds (user and system, as the report's cpu_s counts them).
read -r register_s register_cpu_s < <(python3 - "$journal" "$work/register.txt" <<'EOF'
import resource, subprocess, sys, time
start = time.monotonic()
with open(sys.argv[2], "w") as out:
    subprocess.run(["ledger", "-f", sys.argv[1], "register"], stdout=out, check=True)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print(time.monotonic() - start, used.ru_utime + used.ru_stime)
EOF
)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

read -r report_s report_cpu_s < <(python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print(b["real_time"], b["cpu_s"])' "$work/report.json")
python3 - "$report_s" "$report_cpu_s" "$register_s" "$register_cpu_s" "$posted" "$(wc -l < "$work/register.txt")" "$load_before" "$load_after" <<'EOF'
import sys
report, report_cpu, register, register_cpu = (float(v) for v in sys.argv[1:5])
posted, register_lines = int(sys.argv[5]), int(sys.argv[6])
print(f"lines posted: {posted:,}")
print(f"general ledger report to PDF: {report:.2f} s, processor {report_cpu:.2f} s ({posted / report:,.0f} lines/s)")
print(f"ledger register to text:      {register:.2f} s, processor {register_cpu:.2f} s ({register_lines:,} lines written)")
print(f"report / register: {report / register:.2f}x in time, {report_cpu / register_cpu:.2f}x in processor time")
print(f"load average before: {sys.argv[7]}, after: {sys.argv[8]}")
EOF

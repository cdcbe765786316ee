#!/usr/bin/env python3
"""posting-ratios.sh over the results of a stand-in for bench_posting: the results are kept, whether
the summary can be made or not, and a part that took 0 ms is reported as such."""
import glob
import json
import os
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.realpath(__file__))
SCRIPT = os.path.join(HERE, "..", "posting-ratios.sh")
sys.path.insert(0, os.path.join(HERE, ".."))
import posting_ratios  # noqa: E402


def run(name, cpu, user, system):
    return {"run_name": f"BM_{name}/10000/real_time", "run_type": "iteration",
            "cpu_time": cpu, "user_ms": user, "system_ms": system}


class Ratio(unittest.TestCase):
    def test_engine_over_raw_or_none_over_no_time(self):
        cases = [  # engine, raw, shown
            (1.5, 1.0, "1.500"),
            (0.0, 2.0, "0.000"),
            (1.2, 0.0, "-"),
            (0.0, 0.0, "-"),
        ]
        for engine, raw, shown in cases:
            with self.subTest(engine=engine, raw=raw):
                self.assertEqual(posting_ratios.ratio(engine, raw), shown)


# What the stand-in writes where bench_posting writes its results: a receipt whose raw side had no
# system time at all, and one run that is no repetition of a posting.
RESULTS = {"benchmarks": [
    run("Receipt", 3.0, 2.0, 1.0), run("Receipt", 5.0, 4.0, 1.0),
    run("ReceiptRaw", 2.0, 2.0, 0.0), run("ReceiptRaw", 2.5, 2.5, 0.0),
    dict(run("Receipt", 4.0, 3.0, 1.0), run_type="aggregate"),
]}

STAND_IN = """#!/bin/sh
for argument; do
  case "$argument" in --benchmark_out=*) out="${argument#--benchmark_out=}" ;; esac
done
cat > "$out" <<'JSON'
%s
JSON
exit %d
"""


class Script(unittest.TestCase):
    def run_script(self, folder, status):
        bin_folder = os.path.join(folder, "bin")
        os.makedirs(bin_folder)
        stand_in = os.path.join(bin_folder, "bench_posting")
        with open(stand_in, "w", encoding="utf-8") as f:
            f.write(STAND_IN % (json.dumps(RESULTS), status))
        os.chmod(stand_in, os.stat(stand_in).st_mode | stat.S_IXUSR)
        environment = dict(os.environ, TAMDESK_BIN=bin_folder, TAMDESK_BENCH_DIR=folder, TMPDIR=folder)
        return subprocess.run(["bash", SCRIPT, "2", "0"], env=environment, capture_output=True, text=True)

    def kept_results(self, folder):
        kept = [path for path in glob.glob(os.path.join(folder, "**", "*.json"), recursive=True)]
        self.assertEqual(len(kept), 1, kept)
        with open(kept[0], encoding="utf-8") as f:
            self.assertEqual(json.load(f), RESULTS)

    def test_a_system_time_of_nothing_is_shown_and_the_results_kept(self):
        with tempfile.TemporaryDirectory() as folder:
            done = self.run_script(folder, 0)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertRegex(done.stdout, r"Receipt +system +1\.00/0\.00 - +1\.00/0\.00 -")
            self.assertRegex(done.stdout, r"Receipt +cpu +4\.00/2\.25 1\.778 +3\.00/2\.00 1\.500")
            self.kept_results(folder)

    def test_a_failed_run_keeps_what_it_wrote(self):
        with tempfile.TemporaryDirectory() as folder:
            done = self.run_script(folder, 1)
            self.assertNotEqual(done.returncode, 0)
            self.kept_results(folder)


if __name__ == "__main__":
    sys.exit(unittest.main())

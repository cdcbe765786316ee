#!/usr/bin/env bash
# The launcher's start to its login dialog against a bare Qt dialog, timed in one run on one display:
#
#   bench/startup-comparison.sh [RUNS]      (7 by default)
#
# Each run times a program from its start to the mapping of its first dialog ("Password Dialog" for
# the launcher, over a data root with one user and one company made by the installer tool in a
# scratch home; "Bare dialog" for startup_dialog), alternating the two. Prints the medians, their
# ratio and the load average before and after. Both run on an Xvfb display the script starts.
# Needs the build (build/tamdesk/bin, or TAMDESK_BIN) and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-7}"
bin="$(realpath "${TAMDESK_BIN:-build/tamdesk/bin}")"
for tool in quarvel tamdesk-dataroot startup_dialog startup_watch; do
  [ -x "$bin/$tool" ] || { echo "missing: $bin/$tool" >&2; exit 1; }
done

scratch="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of its own, without a window manager, so that each dialog is mapped on the root window.
command -v Xvfb > /dev/null || { echo "missing: Xvfb" >&2; exit 1; }
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$scratch/display" 2> /dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

export XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/tamdesk"
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo secret | "$bin/tamdesk-dataroot" create "$XDG_DATA_HOME/tamdesk/data" \
  --company 1 --name Bench --first-user ADMIN --first-user-name Admin > /dev/null

launcher=() bare=()
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# One untimed start of each first, so that both find the libraries in the page cache.
"$bin/startup_watch" "Password Dialog" "$bin/quarvel" > /dev/null
"$bin/startup_watch" "Bare dialog" "$bin/startup_dialog" > /dev/null
for _ in $(seq "$runs"); do
  launcher+=("$("$bin/startup_watch" "Password Dialog" "$bin/quarvel")")
  bare+=("$("$bin/startup_watch" "Bare dialog" "$bin/startup_dialog")")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "${launcher[*]}" "${bare[*]}" "$load_before" "$load_after" <<'PY'
import statistics, sys
launcher = [float(t) for t in sys.argv[1].split()]
bare = [float(t) for t in sys.argv[2].split()]
print("launcher to its login dialog (ms):", " ".join(f"{t:.1f}" for t in launcher))
print("bare Qt dialog (ms):              ", " ".join(f"{t:.1f}" for t in bare))
median_launcher, median_bare = statistics.median(launcher), statistics.median(bare)
print(f"medians: launcher {median_launcher:.1f} ms, bare dialog {median_bare:.1f} ms, "
      f"ratio {median_launcher / median_bare:.2f}x (goal at most 1.2x)")
print(f"load average: before {sys.argv[3]}, after {sys.argv[4]}")
PY

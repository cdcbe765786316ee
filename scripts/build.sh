#!/usr/bin/env bash
# Configures (once) and builds the suite into build/ (programs and libraries in build/tamdesk/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${TAMDESK_BUILD_DIR:-build}"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${TAMDESK_BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build "$build_dir" -- -j"${TAMDESK_JOBS:-$(nproc)}"

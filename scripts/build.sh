#!/usr/bin/env bash
# Configures (once) and builds the suite into build/ (programs and libraries in build/tamdesk/bin).
# TAMDESK_CI=ON or OFF builds as the continuous build does or not (warnings as errors, line tables
# only; see CMakeLists.txt), and sets an existing build folder so too.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${TAMDESK_BUILD_DIR:-build}"
ci=()
if [ -n "${TAMDESK_CI:-}" ]; then
  ci=(-DTAMDESK_CI="$TAMDESK_CI")
fi
if [ ! -f "$build_dir/build.ninja" ] || [ ${#ci[@]} -gt 0 ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${TAMDESK_BUILD_TYPE:-RelWithDebInfo}" "${ci[@]}"
fi
cmake --build "$build_dir" -- -j"${TAMDESK_JOBS:-$(nproc)}"

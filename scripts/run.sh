#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and starts the program on its embedded default data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build_dir="${TAMDESK_BUILD_DIR:-build}"
exec "$build_dir/tamdesk/bin/quarvel" "$@"

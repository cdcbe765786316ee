#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test (in parallel, headless). The tests
# that need a PostgreSQL server get a throw-away cluster of their own, and those that run on an X
# display a throw-away display with its window manager, both stopped at the end whatever the
# outcome. It builds as the continuous build does, every warning an error (TAMDESK_CI=OFF for a
# compiler newer than the one the tree is kept clean with).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
TAMDESK_CI="${TAMDESK_CI:-ON}" scripts/build.sh
build_dir="${TAMDESK_BUILD_DIR:-build}"
cluster="$(mktemp -u "${TMPDIR:-/tmp}/tamdesk-pg.XXXXXX")"
display="$(mktemp -u "${TMPDIR:-/tmp}/tamdesk-x.XXXXXX")"
trap 'scripts/x-display.sh stop "$display"; scripts/pg-cluster.sh stop "$cluster"' EXIT
scripts/pg-cluster.sh start "$cluster"
scripts/x-display.sh start "$display"
# shellcheck source=/dev/null
. "$cluster/env"
# shellcheck source=/dev/null
. "$display/env"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@"

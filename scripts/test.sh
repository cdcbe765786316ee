#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test (in parallel, headless). The tests
# that need a PostgreSQL server get a throw-away cluster of their own, stopped at the end whatever
# the outcome. It builds as the continuous build does, every warning an error (TAMDESK_CI=OFF for a
# compiler newer than the one the tree is kept clean with).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
TAMDESK_CI="${TAMDESK_CI:-ON}" scripts/build.sh
build_dir="${TAMDESK_BUILD_DIR:-build}"
cluster="$(mktemp -u "${TMPDIR:-/tmp}/tamdesk-pg.XXXXXX")"
trap 'scripts/pg-cluster.sh stop "$cluster"' EXIT
scripts/pg-cluster.sh start "$cluster"
# shellcheck source=/dev/null
. "$cluster/env"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@"

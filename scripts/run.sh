#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and starts the program. On first use it creates the
# default data root (~/.local/share/tamdesk/data): no user and no company yet, so the program asks
# for the first user and then creates the first company.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build_dir="${TAMDESK_BUILD_DIR:-build}"
bin="$build_dir/tamdesk/bin"
data_root="${XDG_DATA_HOME:-$HOME/.local/share}/tamdesk/data"
if [ ! -e "$data_root" ]; then
  mkdir -p "$(dirname "$data_root")"
  "$bin/tamdesk-dataroot" create "$data_root" </dev/null
fi
exec "$bin/quarvel" "$@"

#!/usr/bin/env bash
# Installs the Debian packages the suite builds, tests and runs with. Idempotent: installs only what
# is missing, and runs apt-get update only when something is.
set -euo pipefail

packages=(
  build-essential lld cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libsqlite3-dev sqlite3 libpq-dev postgresql libsodium-dev libicu-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxlsxwriter-dev libzip-dev libreoffice-writer-nogui libreoffice-calc-nogui
  fonts-liberation2 fontconfig xvfb xauth libxcb1-dev poppler-utils python3
  libx11-dev libxtst-dev libxcb-xinput-dev x11-xkb-utils openbox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

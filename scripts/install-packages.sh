#!/usr/bin/env bash
# Installs every Debian package Whereboard needs to build, test and run.
set -euo pipefail
packages=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libsqlitecpp-dev sqlite3
  libpq-dev postgresql-15
  libxlsxwriter-dev
  libbenchmark-dev
  poppler-utils
  fonts-liberation2
  xvfb xauth
  unzip
  time
  ccache
  desktop-file-utils
  libglib2.0-bin
  python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

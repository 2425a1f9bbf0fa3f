#!/usr/bin/env bash
# Installs the Debian packages Quillfen needs to build and test, when any is missing.
# Sourced by run.sh and test.sh; safe to run on its own.
set -euo pipefail

QUILLFEN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libncurses-dev libcli11-dev libcsv-dev libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev tmux cups cups-client cups-filters
  libcairo2-dev libfontconfig-dev libpaper-dev fonts-dejavu-core poppler-utils
)

quillfen_missing_packages() {
  local missing=()
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]}"
}

quillfen_install_packages() {
  local missing
  missing=$(quillfen_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing Debian packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  quillfen_install_packages "${QUILLFEN_PACKAGES[@]}"
fi

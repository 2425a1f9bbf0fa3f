#!/usr/bin/env bash
# Installs the Debian packages Quillfen needs, when any is missing: run.sh asks for what building
# and running needs, test.sh for everything. Run on its own, it installs everything.
set -euo pipefail

# Building quillfen and quillfen-data, and running them.
QUILLFEN_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libncurses-dev libcli11-dev libcsv-dev libcups2-dev
  libcairo2-dev libfontconfig-dev libpaper-dev fonts-dejavu-core
)
# The tests, benchmarks, screenshot renderer and Debian package on top of that.
QUILLFEN_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev tmux cups cups-client cups-filters poppler-utils mupdf-tools
  libpng-dev zlib1g-dev nlohmann-json3-dev console-data
  dpkg-dev groff-base lintian zsh fish
  clang libclang-rt-14-dev
)
QUILLFEN_PACKAGES=("${QUILLFEN_BUILD_PACKAGES[@]}" "${QUILLFEN_TEST_PACKAGES[@]}")
# The web build and its browser tests; where these cannot be installed, they are skipped.
QUILLFEN_WEB_PACKAGES=(emscripten chromium)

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
  quillfen_install_packages "${QUILLFEN_WEB_PACKAGES[@]}" || echo "The web build's packages could not be installed: it is skipped."
fi

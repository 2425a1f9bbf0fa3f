#!/usr/bin/env bash
# Builds Quillfen and starts it in this terminal on the bundled sample data; installs only the
# packages that building and running need.
# Extra arguments go to quillfen (for instance --mono or --printer lp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
quillfen_install_packages "${QUILLFEN_BUILD_PACKAGES[@]}" >&2

build="$root/build/run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target quillfen sample-data >&2

# Printed reports go to LPT1.PRN in the folder run.sh was started from.
exec "$build/bin/quillfen" --data "$build/sample-data" "$@"

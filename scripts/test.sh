#!/usr/bin/env bash
# Builds Quillfen twice (normal, and with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs every test in both; the real-terminal and print-queue tests run in the normal build only.
# A third build with clang builds the whole tree, tests included, with warnings as errors, and runs
# only each fuzz target, for a fixed number of inputs; a fourth, portable
# (no vector instructions, no threads), runs the scan's tests; a fifth, with Emscripten, builds the
# web page and runs it in headless Chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
quillfen_install_packages "${QUILLFEN_PACKAGES[@]}"

jobs=$(nproc)

echo "== normal build"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFEN_BENCH=ON
cmake --build "$root/build/test" -j "$jobs"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"

echo "== sanitizer build"
cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_SANITIZE=ON
cmake --build "$root/build/sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build/sanitize" --output-on-failure -j "$jobs"

echo "== clang build (the whole tree without a warning; the fuzz targets' short runs)"
cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLFEN_FUZZ=ON -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$root/build/fuzz" -j "$jobs"
ctest --test-dir "$root/build/fuzz" --output-on-failure -j "$jobs" -L fuzz

echo "== portable build (the scan without vector instructions or threads)"
cmake -S "$root" -B "$root/build/portable" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFEN_PORTABLE=ON \
  -DQUILLFEN_BENCH=OFF -DQUILLFEN_TERMINAL_TESTS=OFF
cmake --build "$root/build/portable" -j "$jobs" --target quillfen test_query
ctest --test-dir "$root/build/portable" --output-on-failure -j "$jobs" -R '^query\.'

echo "== web build (Emscripten) and the page in headless Chromium"
if ! quillfen_install_packages "${QUILLFEN_WEB_PACKAGES[@]}"; then
  echo "skipped: Debian's ${QUILLFEN_WEB_PACKAGES[*]} could not be installed"
elif ! command -v emcmake >/dev/null || ! command -v chromium >/dev/null; then
  echo "skipped: emcmake or chromium is missing"
else
  # The reference runs and the sample data come from the normal build above.
  emcmake cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLFEN_NATIVE_BUILD="$root/build/test"
  cmake --build "$root/build/web" -j "$jobs" --target web
  ctest --test-dir "$root/build/web" --output-on-failure
fi

#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from the build, linted by lintian (when it
# is installed) at its most pedantic, unpacked with dpkg-deb, and its quillfen run headless on its
# own sample data.
# Arguments: the cpack program, the build folder.
set -euo pipefail
cpack=$1
build=$2

if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb is missing (Debian's dpkg package): no Debian package can be made or unpacked"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pack" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack -G DEB failed"
fi
packages=("$scratch"/pack/quillfen_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "no single quillfen_*.deb in $scratch/pack"
deb=${packages[0]}

[ "$(dpkg-deb -f "$deb" Package)" = quillfen ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libcups2 libcsv3 libcairo2 libfontconfig1 libpaper1; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

if command -v lintian >/dev/null; then
  # Nothing but the tags the package overrides, each with its reason.
  status=0
  lintian --pedantic -I "$deb" >"$scratch/lintian.out" 2>"$scratch/lintian.err" || status=$?
  [ ! -s "$scratch/lintian.out" ] || fail "lintian --pedantic -I: $(cat "$scratch/lintian.out")"
  [ $status -eq 0 ] || fail "lintian exited $status: $(cat "$scratch/lintian.err")"
else
  echo "lintian is not installed: the package is not linted"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/quillfen usr/bin/quillfen-data usr/share/man/man1/quillfen.1.gz \
  usr/share/man/man1/quillfen-data.1.gz usr/share/doc/quillfen/copyright usr/share/doc/quillfen/changelog.gz \
  usr/share/doc/quillfen/README.md usr/share/lintian/overrides/quillfen \
  usr/share/bash-completion/completions/quillfen usr/share/bash-completion/completions/quillfen-data \
  usr/share/zsh/vendor-completions/_quillfen usr/share/fish/vendor_completions.d/quillfen-data.fish \
  usr/share/quillfen/sample/386.SVV usr/share/quillfen/sample/VENDORS.RE2 \
  usr/share/quillfen/sample-source/386.csv usr/share/quillfen/sample-source/README.md; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done

# Past the welcome and the help page to the main menu, then the 386 category's search window.
printf '<ENTER><ENTER><DUMP>c' >"$scratch/keys"
cd "$scratch"
status=0
"$root/usr/bin/quillfen" --data "$root/usr/share/quillfen/sample" --keys keys --screen-out snapshots.jsonl \
  2>err || status=$?
[ $status -eq 0 ] || fail "quillfen exited $status: $(cat err)"
[ "$(wc -l <snapshots.jsonl)" -eq 2 ] || fail "expected two snapshots, got $(wc -l <snapshots.jsonl)"
head -n 1 snapshots.jsonl | grep -q 'C. 386 Compatibles' || fail "the first snapshot is not the main menu"
tail -n 1 snapshots.jsonl | grep -q 'SEARCH' || fail "the last snapshot is not the search window"
echo "package $(basename "$deb") unpacks and runs on its sample"

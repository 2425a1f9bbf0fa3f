#!/usr/bin/env bash
# The bash completion offers every option that a program's --help names.
# Arguments: the completion folder, the quillfen binary, the quillfen-data binary.
set -euo pipefail
completions=$1
quillfen=$2
data_tool=$3
status=0

# The long options of the option lines of a help text.
help_options() { grep -E '^ +-' | grep -oE -- '--[a-z][a-z-]*' | sort -u; }

# What the completion offers for the words given, the last one being completed.
offered() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  printf '%s\n' "${COMPREPLY[@]}"
}

expect_all() {
  local what=$1 wanted=$2 got=$3 option
  for option in $wanted; do
    if ! grep -qxF -- "$option" <<<"$got"; then
      echo "FAIL: the completion of $what does not offer $option"
      status=1
    fi
  done
}

# shellcheck source=/dev/null
source "$completions/quillfen"
# shellcheck source=/dev/null
source "$completions/quillfen-data"
expect_all quillfen "$("$quillfen" --help | help_options)" "$(offered _quillfen quillfen --)"
expect_all quillfen-data "$("$data_tool" --help | help_options)" "$(offered _quillfen_data quillfen-data --)"
for command in build check export; do
  expect_all "quillfen-data $command" "$("$data_tool" "$command" --help | help_options)" \
    "$(offered _quillfen_data quillfen-data "$command" --)"
done
exit $status

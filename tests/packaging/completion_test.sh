#!/usr/bin/env bash
# The completions for bash, zsh and fish offer every option that a program's --help names, and
# none that it does not. zsh and fish are tried when they are installed.
# Arguments: the completion folder, the quillfen binary, the quillfen-data binary.
set -euo pipefail
completions=$1
quillfen=$2
data_tool=$3
status=0

# The long options of the option lines of a help text.
help_options() { grep -E '^ +-' | grep -oE -- '--[a-z][a-z-]*' | sort -u; }
long_options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }

# What each shell's completion offers for the words given, the last one being completed.
offered_bash() {
  local function=_${1//-/_}
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  printf '%s\n' "${COMPREPLY[@]}"
}
# The completion system's functions stand in as ones that print what they are given.
offered_zsh() {
  zsh -f -c '
    fpath=("$1" $fpath)
    shift
    _arguments() { printf "%s\n" "$@"; }
    _alternatives() { :; }
    _files() { :; }
    autoload -Uz "_$1"
    words=("$@")
    CURRENT=$#words
    "_$1"
  ' zsh "$completions/zsh" "$@"
}
offered_fish() {
  fish --no-config -c 'source $argv[1]; complete -C (string join " " -- $argv[2..])' \
    "$completions/fish/$1.fish" "$@" | cut -f1
}

# shellcheck source=/dev/null
source "$completions/quillfen"
# shellcheck source=/dev/null
source "$completions/quillfen-data"
shells=(bash)
for shell in zsh fish; do
  if command -v $shell >/dev/null; then
    shells+=($shell)
  else
    echo "$shell is not installed: its completions are not tried"
  fi
done

# The options of PROGRAM [COMMAND] --help against what each shell offers after it.
compare() {
  local wanted got shell
  wanted=$("$@" --help | help_options)
  local words=("$(basename "$1")" "${@:2}")
  for shell in "${shells[@]}"; do
    got=$("offered_$shell" "${words[@]}" -- | long_options)
    missing=$(comm -23 <(echo "$wanted") <(echo "$got"))
    unknown=$(comm -13 <(echo "$wanted") <(echo "$got"))
    if [ -n "$missing" ]; then
      echo "FAIL: the $shell completion of ${words[*]} does not offer" $missing
      status=1
    fi
    if [ -n "$unknown" ]; then
      echo "FAIL: the $shell completion of ${words[*]} offers" $unknown "that --help does not name"
      status=1
    fi
  done
}

compare "$quillfen"
compare "$data_tool"
for command in build check export; do
  compare "$data_tool" "$command"
done
exit $status

#!/usr/bin/env bash
# The walls between the floors, as the includes show them: no include climbs out of its folder
# with "..", only the entry points, the tools, tests, benchmarks and fuzz targets include a back
# end, and the rooms of platform/ include only the rooms below them. Names each offending line.
#   includes_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# The rooms of platform/, lowest first; each may include those before it.
rooms=(text signals printer machine)

declare -A rank
for i in "${!rooms[@]}"; do rank[${rooms[$i]}]=$i; done

status=0
fault() {
  echo "$1: $2" >&2
  status=1
}

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  [[ ${rest#*:} =~ \"([^\"]*)\" ]] && target=${BASH_REMATCH[1]}
  where="$file:$line: #include \"$target\""
  case $target in
    ../* | */../* | *"/.." | ..) fault "$where" "climbs out of its folder; name the file from src/ instead" ;;
  esac
  case $target in
    platform/terminal/* | platform/headless/* | platform/web/*)
      case $file in
        src/main.cpp | src/web_main.cpp | src/platform/terminal/* | src/platform/headless/* | src/platform/web/* | tools/* | \
          tests/* | bench/* | fuzz/*) ;;
        *) fault "$where" "a back end, which only the entry points, tools, tests, benchmarks and fuzz targets include" ;;
      esac
      ;;
  esac
  if [[ $file == src/platform/* && $target == platform/* ]]; then
    from=${file#src/platform/}
    from=${from%%/*}
    to=${target#platform/}
    to=${to%%/*}
    from_rank=${rank[$from]:--1}
    to_rank=${rank[$to]:--1}
    if [ "$from_rank" -ge 0 ] && [ "$to_rank" -gt "$from_rank" ]; then
      fault "$where" "platform/$from/ is below platform/$to/ and may not include it"
    fi
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.cpp' --include='*.h' --include='*.inc' \
           src tools tests bench fuzz)

exit "$status"

#!/usr/bin/env bash
# The manual pages format without a single warning.
# Arguments: the manual page sources.
set -euo pipefail
if ! command -v groff >/dev/null; then
  echo "groff is missing (Debian's groff-base package): the manual pages cannot be checked"
  exit 77
fi
status=0
for page in "$@"; do
  warnings=$(groff -ww -z -man "$page" 2>&1) || true
  if [ -n "$warnings" ]; then
    echo "FAIL: $page"
    echo "$warnings"
    status=1
  fi
done
exit $status

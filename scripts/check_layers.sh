#!/usr/bin/env bash
# Includes never run back up a floor:
#   platform <- framework/util <- framework/dataui <- framework/core <- app,
# and the library (dialogs_library) sits beside the core, including util,
# dataui and the export contract lrv_api only. Prints every include that
# breaks a rule as file:line and fails when there is one.
#
#   bash scripts/check_layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

found=0
# check RULE FOLDER FORBIDDEN [ALLOWED [EXCLUDED...]]: no file below FOLDER
# ("." for the whole tree; EXCLUDED folders and file names skipped) includes
# a path that begins with FORBIDDEN, unless it begins with ALLOWED (regular
# expressions).
check() {
  local rule=$1 from=$2 forbidden=$3 allowed=${4:-}
  shift $(($# < 4 ? $# : 4))
  [ -e "$from" ] || return 0
  local args=(-rnE --exclude-dir=.git --exclude-dir='build*' --include='*.h' --include='*.cpp')
  for d in "$@"; do
    case $d in
      *.cpp | *.h) args+=(--exclude="$d") ;;
      *) args+=(--exclude-dir="$d") ;;
    esac
  done
  local include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
  local hit
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    if [ -n "$allowed" ] && grep -qE "$include($allowed)" <<<"${hit#*:*:}"; then
      continue
    fi
    hit=${hit#./}
    echo "$(cut -d: -f1,2 <<<"$hit"): $rule: ${hit#*:*:}"
    found=1
  done <<<"$(grep "${args[@]}" "$include($forbidden)" "$from" || true)"
}

check "platform includes a floor above it" platform 'framework/|lrv_api/|dialogs_library/|app/'
check "the export contract includes only itself" lrv_api 'platform/|framework/|dialogs_library/|app/'
check "framework/util includes dataui or core" framework/util 'framework/(dataui|core)/'
check "framework/dataui includes core" framework/dataui 'framework/core/'
check "the framework includes app" framework 'app/'
check "the library includes core" dialogs_library 'framework/core/'
check "the library includes app" dialogs_library 'app/'
# Outside the library and its tests the contract is lrv_api/.
check "dialogs_library/ included from outside the library (use lrv_api/)" . 'dialogs_library/' '' dialogs_library tests
# main() of the program sits there, outside the shell's library: it calls
# each module's registration.
check "app/shell includes a register module" app/shell 'app/(moulds|maintenance|parts|statistics)/' '' main.cpp
check "app/events includes another app module" app/events 'app/' 'app/events/'

exit "$found"

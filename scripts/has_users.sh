#!/usr/bin/env bash
# has_users.sh DATABASE: whether the embedded main database holds a user.
# Exit 0: at least one row in LN_USERS; 1: none; 2: the database cannot be
# read (the reason on standard error).
set -euo pipefail
db=${1:?usage: has_users.sh DATABASE}
[ -f "$db" ] || { echo "$db: no such database" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/../db/embedded_env.sh"
out=$(printf 'SET LIST ON;\nSELECT COUNT(*) AS N FROM LN_USERS;\n' \
      | "$isql" -q -b -ch UTF8 "$db" 2>&1) || { echo "$db: $out" >&2; exit 2; }
n=$(awk '$1 == "N" { print $2 + 0 }' <<< "$out")
[ -n "$n" ] || { echo "$db: $out" >&2; exit 2; }
[ "$n" -gt 0 ]

#!/usr/bin/env bash
# Set-up, then start the program. When the main database beside the program
# holds no user yet, the first administrator is made first (name and password
# asked on the terminal); without a terminal the program starts and the way
# to make one is told.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
prog=$TANDREL_BUILD/bin/tandrel
if [ ! -x "$prog" ]; then
  echo "Built; the databases are in $TANDREL_BUILD/bin. The program tandrel is not part of this build yet."
  exit 0
fi
cd "$TANDREL_BUILD/bin"
db=$PWD/formy_db.fdb
users=0
bash "$TANDREL_ROOT/scripts/has_users.sh" "$db" || users=$?
if [ "$users" -eq 1 ]; then
  if [ -t 0 ]; then
    echo "$db has no user yet: create the first administrator."
    ./tandrel_adduser "$db" || { echo "No administrator was made; the program is not started." >&2; exit 1; }
  else
    echo "$db has no user yet: create the first administrator with $PWD/tandrel_adduser $db"
  fi
fi
exec "$prog" "$@"

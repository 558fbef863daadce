#!/usr/bin/env bash
# Set-up, then start the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
prog=$TANDREL_BUILD/bin/tandrel
if [ ! -x "$prog" ]; then
  echo "Built; the databases are in $TANDREL_BUILD/bin. The program tandrel is not part of this build yet."
  exit 0
fi
cd "$TANDREL_BUILD/bin"
exec "$prog" "$@"

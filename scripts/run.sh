#!/usr/bin/env bash
# Set-up, installation, then the installed program's start. The program is
# installed into /opt/tandrel when run as root, else into
# ~/.local/opt/tandrel (TANDREL_PREFIX names another folder); its databases
# and deployment settings live beside it there, outside the source and
# build trees, and are created once and then only upgraded. The desktop
# entry and the icon go into the application menu (/usr/local/share or
# $XDG_DATA_HOME). When the main database holds no user yet, the first
# administrator is made first (name and password asked on the terminal);
# without a terminal the program starts and the way to make one is told.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [ "$(id -u)" -eq 0 ]; then
  prefix=${TANDREL_PREFIX:-/opt/tandrel}
  menu=/usr/local/share
else
  prefix=${TANDREL_PREFIX:-$HOME/.local/opt/tandrel}
  menu=${XDG_DATA_HOME:-$HOME/.local/share}
fi
bash "$TANDREL_ROOT/scripts/install.sh" "$TANDREL_BUILD" "$prefix"
prefix=$(cd "$prefix" && pwd)

if [ "$prefix/share" != "$menu" ]; then
  mkdir -p "$menu/applications" "$menu/icons/hicolor/scalable/apps"
  cp "$prefix/share/applications/tandrel.desktop" "$menu/applications/tandrel.desktop"
  cp "$prefix/share/icons/hicolor/scalable/apps/tandrel.svg" "$menu/icons/hicolor/scalable/apps/tandrel.svg"
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$menu/applications" 2>/dev/null || true
fi

cd "$prefix/bin"
db=$PWD/formy_db.fdb
users=0
bash "$prefix/share/tandrel/scripts/has_users.sh" "$db" || users=$?
if [ "$users" -eq 1 ]; then
  if [ -t 0 ]; then
    echo "$db has no user yet: create the first administrator."
    ./tandrel_adduser "$db" || { echo "No administrator was made; the program is not started." >&2; exit 1; }
  else
    echo "$db has no user yet: create the first administrator with $PWD/tandrel_adduser $db"
  fi
fi
echo "Starting $PWD/tandrel"
exec ./tandrel "$@"

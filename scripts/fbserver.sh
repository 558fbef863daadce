#!/usr/bin/env bash
# A private Firebird server for the multi-user tests: its own root folder,
# configuration and security database, listening on a loopback port only.
# Usage: fbserver.sh start DIR PORT PASSWORD | fbserver.sh stop DIR
set -euo pipefail
cmd=${1:?usage: fbserver.sh start DIR PORT PASSWORD | stop DIR}
dir=${2:?DIR}
sysroot=/usr/lib/x86_64-linux-gnu/firebird/3.0

case "$cmd" in
start)
  port=${3:?PORT}; password=${4:?PASSWORD}
  "$0" stop "$dir" >/dev/null 2>&1 || true
  rm -rf "$dir"; mkdir -p "$dir/root" "$dir/data"
  root=$dir/root
  for f in plugins UDF lib firebird.msg; do ln -s "$sysroot/$f" "$root/$f"; done
  # The character-set module is loaded only from a real folder of the root (not through links).
  mkdir -p "$root/intl"
  cp "$sysroot/intl/libfbintl.so" "$sysroot/intl/fbintl.conf" "$root/intl/"
  cp /var/lib/firebird/3.0/system/security3.fdb "$dir/security3.fdb"
  cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp, Legacy_Auth
AuthClient = Srp, Legacy_Auth
UserManager = Srp
WireCrypt = Enabled
UdfAccess = None
ServerMode = Super
IpcName = tandrel_test_$port
CONF
  : > "$root/databases.conf"
  : > "$root/plugins.conf"
  # Set the administrator's password in the private security database (embedded access).
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" \
    | FIREBIRD=$root ISC_USER=SYSDBA isql-fb -q "$dir/security3.fdb" >/dev/null
  FIREBIRD=$root nohup /usr/sbin/firebird > "$dir/server.log" 2>&1 &
  echo $! > "$dir/server.pid"
  for _ in $(seq 1 100); do
    kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
    if (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then exit 0; fi
    sleep 0.1
  done
  echo "Firebird test server did not start" >&2; cat "$dir/server.log" >&2; exit 1
  ;;
stop)
  if [ -f "$dir/server.pid" ]; then
    pid=$(cat "$dir/server.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/server.pid"
  fi
  ;;
*) echo "usage: fbserver.sh start DIR PORT PASSWORD | stop DIR" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# server.sh [DEPLOYMENT_FILE]: makes this computer the database server of
# several workstations. Run as root on the computer that will hold the
# databases. It installs Debian's Firebird 3 server, sets the server's
# SYSDBA password to the database password ([db] password) of
# DEPLOYMENT_FILE (default: the installation's /opt/tandrel/bin/
# tandrel_deploy.ini), creates the two databases in the server's folder
# /var/lib/firebird/3.0/data/tandrel (owner firebird) or upgrades those there
# with db/upgrade_databases.sh (the server stopped meanwhile, rows kept),
# opens the server to the network (port 3050) and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deploy=${1:-/opt/tandrel/bin/tandrel_deploy.ini}
data=/var/lib/firebird/3.0/data/tandrel
conf=/etc/firebird/3.0/firebird.conf
security=/var/lib/firebird/3.0/system/security3.fdb

[ "$(id -u)" -eq 0 ] || { echo "Run as root: sudo bash scripts/server.sh" >&2; exit 1; }
[ -r "$deploy" ] || {
  echo "$deploy: no deployment file. Give the one the workstations use (or run scripts/run.sh here first)." >&2
  exit 1
}
# The [db] password of the deployment file, as the program reads it.
password=$(awk -F= '
  /^[[:space:]]*\[/ { s = tolower($0); gsub(/[][[:space:]]/, "", s); next }
  s == "db" && tolower($1) ~ /^[[:space:]]*password[[:space:]]*$/ {
    v = substr($0, index($0, "=") + 1); gsub(/^[[:space:]]+|[[:space:]]+$/, "", v); print v; exit }' "$deploy")
[ -n "$password" ] || { echo "$deploy: [db] password is empty; set the server's password there first." >&2; exit 1; }

packages=(firebird3.0-server firebird3.0-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

service_do() { # start | stop
  if [ -d /run/systemd/system ]; then
    systemctl "$1" firebird3.0
  else
    service firebird3.0 "$1"
  fi
}
# The databases and the security database are changed with the server
# stopped, through the embedded engine with lock files apart from the server's.
service_do stop >/dev/null 2>&1 || true
lock=$(mktemp -d)
trap 'rm -rf "$lock"' EXIT
export FIREBIRD_LOCK=$lock

# The server's SYSDBA password (embedded access to its security database),
# and Debian's copy of it for the package's maintenance scripts.
sql_password=${password//\'/\'\'}
printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$sql_password" \
  | ISC_USER=SYSDBA isql-fb -q "$security" >/dev/null
chown firebird:firebird "$security"
if [ -f /etc/firebird/3.0/SYSDBA.password ]; then
  tmp=$(mktemp /etc/firebird/3.0/SYSDBA.password.XXXXXX)
  chmod 600 "$tmp"
  grep -v '^ISC_PASSWORD=' /etc/firebird/3.0/SYSDBA.password > "$tmp" || true
  printf 'ISC_PASSWORD="%s"\n' "${password//\"/\\\"}" >> "$tmp"
  mv "$tmp" /etc/firebird/3.0/SYSDBA.password
fi

# Create or upgrade both databases.
mkdir -p "$data"
bash "$root/db/upgrade_databases.sh" "$data"
chown -R firebird:firebird "$data"
chmod 770 "$data"
chmod 660 "$data"/*.fdb

# Debian's server listens on this computer only: the workstations reach it over the network.
sed -i -E 's/^[[:space:]]*RemoteBindAddress[[:space:]]*=.*/#&/' "$conf"
service_do start
if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
  systemctl enable firebird3.0 >/dev/null 2>&1 || true
fi

host=$(hostname)
cat <<TEXT
The Firebird server holds the databases in $data.
On each workstation, beside the program (e.g. /opt/tandrel/bin):
  serwer.ini:         [sql]  baza=$host:$data/
  tandrel_deploy.ini: [db]   password= the same password as $deploy
A new main database has no user: on a workstation run
  tandrel_adduser $host:$data/formy_db.fdb
To upgrade the databases after a new release, run this script again.
TEXT

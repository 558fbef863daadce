#!/usr/bin/env bash
# Creates the main database "formy_db.fdb" (dialect 3) and the photo database
# "fotobase.fdb" (dialect 1) in FOLDER from the scripts of db/main and db/foto,
# in file-name order. A database file that already exists is left alone.
# Usage: create_databases.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=${1:?usage: create_databases.sh FOLDER}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
isql=$(command -v isql-fb || command -v isql || true)
[ -n "$isql" ] || { echo "isql-fb not found (package firebird3.0-utils)" >&2; exit 1; }
# Embedded access: no server, no password check.
export ISC_USER=SYSDBA
unset ISC_PASSWORD

create() { # file dialect scriptdir
  local file=$1 dialect=$2 dir=$3 tmp
  if [ -e "$folder/$file" ]; then return 0; fi
  tmp=$(mktemp)
  {
    echo "SET SQL DIALECT $dialect;"
    echo "CREATE DATABASE '$folder/$file.part' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250 COLLATION PXW_PLK;"
    echo "SET AUTODDL ON;"
    for f in "$dir"/*.sql; do
      [ -e "$f" ] || continue
      cat "$f"; echo
    done
    echo "COMMIT;"
  } > "$tmp"
  rm -f "$folder/$file.part"
  if ! "$isql" -q -b -ch UTF8 -i "$tmp" > "$tmp.out" 2>&1; then
    cat "$tmp.out" >&2
    rm -f "$tmp" "$tmp.out" "$folder/$file.part"
    echo "creating $file failed" >&2
    exit 1
  fi
  rm -f "$tmp" "$tmp.out"
  mv "$folder/$file.part" "$folder/$file"
}

create formy_db.fdb 3 "$here/main"
create fotobase.fdb 1 "$here/foto"

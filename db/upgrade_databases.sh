#!/usr/bin/env bash
# Creates and upgrades the main database "formy_db.fdb" (dialect 3) and the
# photo database "fotobase.fdb" (dialect 1) in FOLDER from the numbered
# scripts of db/main and db/foto.
#
# A script is named NNN_what.sql; its three-digit number orders it and is its
# identity. Every database records the scripts it has had in SCHEMA_SCRIPTS.
# A database that FOLDER lacks is made and gets every script; an existing one
# gets every script it has not had yet, in number order. Each script runs in
# a transaction of its own, together with its SCHEMA_SCRIPTS row: a failing
# script leaves nothing behind, the scripts before it stay applied, and the
# tool stops and names it. A database without SCHEMA_SCRIPTS was made before
# the scripts were recorded: it has had db/main 000-200 and db/foto 000.
#
# A script holds no COMMIT, ROLLBACK or SET AUTODDL, leaves the terminator
# at ";", and does not fill a table it creates (Firebird applies DDL at
# commit): the rows go into a script of their own.
# Usage: upgrade_databases.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=${1:?usage: upgrade_databases.sh FOLDER}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
source "$here/embedded_env.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "$*" >&2; exit 1; }

# The scripts of a folder in number order, checked: "NNN<TAB>file" lines.
list_scripts() { # dir
  local dir=$1 f name nr seen=" "
  for f in "$dir"/*.sql; do
    [ -e "$f" ] || continue
    name=${f##*/}
    [[ $name =~ ^([0-9]{3})_[A-Za-z0-9_]+\.sql$ ]] || fail "$dir/$name: a script is named NNN_name.sql"
    nr=$((10#${BASH_REMATCH[1]}))
    [[ $seen == *" $nr "* ]] && fail "$dir/$name: number ${BASH_REMATCH[1]} is used twice"
    seen+="$nr "
    if grep -qiE '^[[:space:]]*(commit|rollback|set[[:space:]]+autoddl)([[:space:]]|;|$)' "$f"; then
      fail "$dir/$name: a script holds no COMMIT, ROLLBACK or SET AUTODDL (the tool runs each in its own transaction)"
    fi
    printf '%03d\t%s\n' "$nr" "$name"
  done
}

# Runs isql on a database with the statements of a file; output in $work/out.
run_isql() { # database dialect input
  { echo "SET SQL DIALECT $2;"; cat "$3"; } > "$work/in.sql"
  "$isql" -q -b -ch UTF8 -i "$work/in.sql" "$1" > "$work/out" 2>&1
}

# The numbers recorded in SCHEMA_SCRIPTS, one a line.
recorded() { # database dialect
  printf 'SET LIST ON;\nSELECT NR FROM SCHEMA_SCRIPTS ORDER BY NR;\n' > "$work/q.sql"
  run_isql "$1" "$2" "$work/q.sql" || { cat "$work/out" >&2; fail "$1: SCHEMA_SCRIPTS cannot be read"; }
  awk '$1 == "NR" { print $2 + 0 }' "$work/out"
}

has_record_table() { # database dialect
  printf "SET LIST ON;\nSELECT COUNT(*) AS N FROM RDB\$RELATIONS WHERE RDB\$RELATION_NAME = 'SCHEMA_SCRIPTS';\n" > "$work/q.sql"
  run_isql "$1" "$2" "$work/q.sql" || { cat "$work/out" >&2; fail "$1: the database cannot be opened"; }
  [ "$(awk '$1 == "N" { print $2 + 0 }' "$work/out")" = 1 ]
}

record_table_sql() {
  cat <<'SQL'
/* The numbered scripts this database has had. */
CREATE TABLE SCHEMA_SCRIPTS (
  NR      INTEGER NOT NULL PRIMARY KEY,
  NAME    VARCHAR(100) NOT NULL,
  APPLIED TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
COMMIT;
SQL
}

# Applies the scripts of $work/pending ("NNN<TAB>file") to a database, each
# in its own transaction, in one isql run; on a failure names the script.
apply_pending() { # database dialect dir label [quiet]
  local db=$1 dialect=$2 dir=$3 label=$4 quiet=${5:-} nr name
  [ -s "$work/pending" ] || return 0
  {
    echo "SET AUTODDL OFF;"
    while IFS=$'\t' read -r nr name; do
      cat "$dir/$name"; echo
      echo "INSERT INTO SCHEMA_SCRIPTS (NR, NAME) VALUES ($((10#$nr)), '$name');"
      echo "COMMIT;"
    done < "$work/pending"
  } > "$work/apply.sql"
  if run_isql "$db" "$dialect" "$work/apply.sql"; then
    [ -n "$quiet" ] || while IFS=$'\t' read -r nr name; do echo "$label: applied $name"; done < "$work/pending"
    return 0
  fi
  cp "$work/out" "$work/error"
  # The failing script is the first pending one that was not recorded.
  local done_list failed=""
  done_list=" $(recorded "$db" "$dialect" | tr '\n' ' ') "
  while IFS=$'\t' read -r nr name; do
    if [[ $done_list == *" $((10#$nr)) "* ]]; then
      [ -n "$quiet" ] || echo "$label: applied $name"
    elif [ -z "$failed" ]; then
      failed=$name
    fi
  done < "$work/pending"
  cat "$work/error" >&2
  fail "$label: script $dir/${failed:-?} failed and was rolled back; the scripts after it were not applied"
}

upgrade() { # file dialect dir legacy_last
  local file=$1 dialect=$2 dir=$3 legacy_last=$4 db="$folder/$1" nr name
  list_scripts "$dir" > "$work/all"
  if [ ! -e "$db" ]; then
    # A new database is made under a temporary name and gets every script.
    rm -f "$db.part"
    {
      echo "CREATE DATABASE '$db.part' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250 COLLATION PXW_PLK;"
      echo "SET AUTODDL OFF;"
      record_table_sql
    } > "$work/create.sql"
    { echo "SET SQL DIALECT $dialect;"; cat "$work/create.sql"; } > "$work/in.sql"
    if ! "$isql" -q -b -ch UTF8 -i "$work/in.sql" > "$work/out" 2>&1; then
      cat "$work/out" >&2; rm -f "$db.part"; fail "creating $file failed"
    fi
    cp "$work/all" "$work/pending"
    if ! (apply_pending "$db.part" "$dialect" "$dir" "$file" quiet); then
      rm -f "$db.part"; fail "creating $file failed"
    fi
    mv "$db.part" "$db"
    echo "$file: created with $(wc -l < "$work/all") scripts"
    return 0
  fi
  if ! has_record_table "$db" "$dialect"; then
    # Made before the scripts were recorded: the scripts up to legacy_last count as applied.
    {
      echo "SET AUTODDL OFF;"
      record_table_sql
      while IFS=$'\t' read -r nr name; do
        [ "$((10#$nr))" -le "$legacy_last" ] || continue
        echo "INSERT INTO SCHEMA_SCRIPTS (NR, NAME, APPLIED) VALUES ($((10#$nr)), '$name', NULL);"
      done < "$work/all"
      echo "COMMIT;"
    } > "$work/legacy.sql"
    run_isql "$db" "$dialect" "$work/legacy.sql" || { cat "$work/out" >&2; fail "$file: SCHEMA_SCRIPTS cannot be made"; }
    echo "$file: recorded the scripts up to $(printf '%03d' "$legacy_last") as applied"
  fi
  local done_list
  done_list=" $(recorded "$db" "$dialect" | tr '\n' ' ') "
  : > "$work/pending"
  while IFS=$'\t' read -r nr name; do
    [[ $done_list == *" $((10#$nr)) "* ]] || printf '%s\t%s\n' "$nr" "$name" >> "$work/pending"
  done < "$work/all"
  apply_pending "$db" "$dialect" "$dir" "$file"
}

upgrade formy_db.fdb 3 "$here/main" 200
upgrade fotobase.fdb 1 "$here/foto" 0

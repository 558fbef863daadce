#!/usr/bin/env bash
# The layering check, set-up, then all tests: embedded databases per fixture
# and a private Firebird server on a loopback port for the multi-user cases.
set -euo pipefail
# Floors first: a back include fails the run before anything is built.
bash "$(dirname "${BASH_SOURCE[0]}")/check_layers.sh"
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

server_dir=$(mktemp -d /tmp/tandrel-fbserver.XXXXXX)
# A loopback port that nothing listens on yet.
port=${TANDREL_TEST_PORT:-}
while [ -z "$port" ]; do
  port=$((30000 + RANDOM % 20000))
  if (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then port=""; fi
done
password=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)
stop_server() { bash "$TANDREL_ROOT/scripts/fbserver.sh" stop "$server_dir" || true; rm -rf "$server_dir"; }
trap stop_server EXIT
bash "$TANDREL_ROOT/scripts/fbserver.sh" start "$server_dir" "$port" "$password"

export TANDREL_TEST_SERVER="127.0.0.1/$port"
export TANDREL_TEST_SERVER_USER=SYSDBA
export TANDREL_TEST_SERVER_PASSWORD=$password
export TANDREL_TEST_SERVER_DIR=$server_dir
export TANDREL_TEST_SERVER_SCRIPT=$TANDREL_ROOT/scripts/fbserver.sh

cd "$TANDREL_BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"

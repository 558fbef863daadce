#!/usr/bin/env bash
# install.sh BUILD PREFIX: installs the built program into PREFIX and makes
# its folder PREFIX/bin ready to start from: the plant's deployment settings
# (copied there once, mode 600, then only given the keys a newer shipped file
# adds) and both databases (created when missing, else upgraded, their rows
# kept). Nothing of PREFIX/bin but the program files is ever replaced.
set -euo pipefail
build=${1:?usage: install.sh BUILD PREFIX}
prefix=${2:?usage: install.sh BUILD PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
cmake --install "$build" --prefix "$prefix" >/dev/null
bin=$prefix/bin
share=$prefix/share/tandrel
"$bin/tandrel_deploy" "$share/tandrel_deploy.ini" "$bin/tandrel_deploy.ini"
bash "$share/db/upgrade_databases.sh" "$bin"

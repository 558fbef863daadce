#!/usr/bin/env bash
# Installs what the project needs from Debian's packages, builds it, creates
# the embedded databases beside the program when they are missing and
# upgrades them in place when they are there (their rows are kept). Sourced
# by run.sh and test.sh.
set -euo pipefail
TANDREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TANDREL_BUILD=${TANDREL_BUILD:-$TANDREL_ROOT/build}
export TANDREL_ROOT TANDREL_BUILD

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-webengine-dev libgl-dev libxkbcommon-dev libvulkan-dev
  firebird3.0-server-core firebird3.0-utils firebird-dev firebird3.0-server
  libssl-dev libxlsxwriter-dev libgcab-dev libzip-dev
  qt6-image-formats-plugins poppler-utils python3-openpyxl
  libgtest-dev googletest
  fonts-dejavu-core fonts-liberation xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo -E)
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The project runs its own Firebird processes; the package's system service is not used.
if command -v systemctl >/dev/null 2>&1 && systemctl is-active --quiet firebird3.0 2>/dev/null; then
  echo "note: the system Firebird service is running; the project does not use it"
fi

jobs=$(nproc)
cmake -S "$TANDREL_ROOT" -B "$TANDREL_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$TANDREL_BUILD" -j "$jobs"

bin=$TANDREL_BUILD/bin
mkdir -p "$bin"
bash "$TANDREL_ROOT/db/upgrade_databases.sh" "$bin"
# The build writes the deployment settings (config/tandrel_deploy.ini) beside the program.
chmod 600 "$bin/tandrel_deploy.ini"

#!/usr/bin/env bash
# Installs what the project needs from Debian's packages and builds it.
# Sourced by run.sh (which then installs the program and its databases
# outside the build tree) and test.sh (whose tests make their own databases).
set -euo pipefail
TANDREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TANDREL_BUILD=${TANDREL_BUILD:-$TANDREL_ROOT/build}
export TANDREL_ROOT TANDREL_BUILD

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-webengine-dev libgl-dev libxkbcommon-dev libvulkan-dev
  firebird3.0-server-core firebird3.0-utils firebird-dev firebird3.0-server
  libssl-dev libxlsxwriter-dev libgcab-dev libzip-dev
  qt6-image-formats-plugins qt6-translations-l10n poppler-utils python3-openpyxl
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
  echo "note: the system Firebird service is running (scripts/server.sh); the tests use a server of their own"
fi

jobs=${TANDREL_JOBS:-$(nproc)}
cmake -S "$TANDREL_ROOT" -B "$TANDREL_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$TANDREL_BUILD" -j "$jobs"

# The build copies the shipped deployment settings beside the built program.
chmod 600 "$TANDREL_BUILD/bin/tandrel_deploy.ini"

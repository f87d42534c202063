#!/usr/bin/env bash
# Installs every Debian package the project needs, idempotently: when all are
# present it prints nothing and runs no apt command at all. Then prepares the
# private 32-bit Wine root (scripts/wine/wine32-root.sh), which installs
# nothing on the system.
set -euo pipefail

packages=(
  cmake make g++ ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
  python3 python3-unicorn
  wine wine64 xvfb x11-utils x11-apps imagemagick
  clang libclang-rt-14-dev
  nsis strace
  xz-utils
  # the sample font: its builder (fontTools) and its source, Lohit Tamil
  python3-fonttools fonts-lohit-taml
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm fetches the pinned database engine. Machines of this kind come with
# Node.js and npm from outside Debian; Debian's own packages only when none.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The private 32-bit Wine root of the Wine suite's 32-bit check (downloaded
# once, then only compared with the system's Wine). Without the network it
# cannot be made: the build goes on, and that check fails saying so.
if ! bash "$(dirname "$0")/wine/wine32-root.sh" prepare; then
  echo "warning: no 32-bit Wine root; the Wine check hook.wow32 will fail until" \
       "scripts/install-deps.sh runs once with the network" >&2
fi

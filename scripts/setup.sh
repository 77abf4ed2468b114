#!/usr/bin/env bash
# Sets up a fresh Debian machine and builds the module and its test stand-ins.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

packages=(
  g++ clang libclang-rt-dev cmake make python3 pkg-config
  libgtest-dev libgmock-dev libuv1-dev
  libgnustep-base-dev gnustep-make
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "missing packages (install them as root): ${missing[*]}" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$repo"
npm install --no-audit --no-fund
node_gyp rebuild -j "$jobs" --directory test
node_gyp rebuild -j "$jobs" --directory test/frameworks

#!/usr/bin/env bash
# The Windows checks: builds with mingw-w64 what the Makefile lists (the
# platform layer for both targets, a compile check of the 32-bit deliverable,
# the test program and its stand-in libraries), then runs the test program
# under wine64 in a private prefix. Arguments go to the test program (for
# instance --gtest_filter=IconFiles.*). Exits non-zero on failure.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build"

# Debian's wine64 package keeps its programs in /usr/lib/wine, off the PATH.
find_wine_tool() {
  local tool
  for tool in "$(command -v "$1" || true)" "/usr/lib/wine/$1"; do
    if [ -n "$tool" ] && [ -x "$tool" ]; then
      echo "$tool"
      return
    fi
  done
  echo "run.sh: $1 not found; install Debian's wine64" >&2
  return 1
}
wine="$(find_wine_tool wine64)"
wineserver="$(find_wine_tool wineserver)"

make -s -C "$here" -j"$(nproc)" all

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko installers when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes its ANSI code page from the locale: en-US gives 1252. Only wine
# gets it, since the machine need not have the locale installed.
run_wine() { env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$wine" "$@"; }
wine_log="$build/wine.log"
: >"$wine_log"
trap '"$wineserver" -k 2>/dev/null || true' EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  run_wine wineboot -i >>"$wine_log" 2>&1
fi

# Every run starts in an empty folder, which the tests fill.
scratch="$build/scratch"
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
status=0
run_wine "$build/platform_test.exe" "$@" 2>>"$wine_log" || status=$?

# Wine starts no program whose path is longer than MAX_PATH from another
# program, only from here, so the checks of the program's own path run again
# from copies that deep: one whose folder fits the SDK folder's buffer (238
# characters) but whose file name makes the path too long, one whose folder
# alone is too long, and a script host there, which takes this short current
# directory instead. Wine sees this folder as Z: followed by its path.
repeat() { head -c "$1" /dev/zero | tr '\0' "$2"; }
# Prints a folder below $scratch whose Windows path is $1 characters long.
deep_folder() {
  local folder="$scratch/deep$1" room
  while (( ${#folder} + 2 < $1 )); do
    room=$(( $1 - 2 - ${#folder} - 1 ))
    folder+="/$(repeat $(( room <= 100 ? room : 50 )) d)"
  done
  echo "$folder"
}
if [ "$status" -eq 0 ] && [ "$#" -eq 0 ]; then
  for copy in "$(deep_folder 238)/platform_test_$(repeat 40 n).exe" \
              "$(deep_folder 300)/platform_test.exe" \
              "$(deep_folder 300)/node.exe"; do
    mkdir -p "$(dirname "$copy")"
    cp "$build/platform_test.exe" "$copy"
    run_wine "$copy" --gtest_filter='HostPaths.*:SdkFolder.TheFolderTaken*' \
      2>>"$wine_log" || status=$?
  done
fi
if [ "$status" -ne 0 ]; then
  echo "run.sh: the Windows tests failed ($status)." \
    "Wine's own messages are in $wine_log" >&2
fi
exit "$status"

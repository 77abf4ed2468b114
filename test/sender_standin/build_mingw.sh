#!/usr/bin/env bash
# Builds the three variants of the stand-in as Windows DLLs with mingw-w64,
# for tests under wine: build_mingw.sh [OUT_DIR] (default test/build/mingw).
# Each lands as OUT_DIR/sender_standin_<variant>.dll; a test copies one to
# VQSDK\windows\lib_32\tovrix_sender_wrapper.dll below the host's folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../build/mingw}
cxx=${CXX_MINGW:-x86_64-w64-mingw32-g++-posix}
mkdir -p "$out"
for variant in full partial nocreate; do
  "$cxx" -std=c++17 -O2 -Wall -Wextra -shared -static -static-libgcc -static-libstdc++ \
    -DSTANDIN_VARIANT_${variant^^} -o "$out/sender_standin_$variant.dll" \
    "$here/sender_standin.cc"
done

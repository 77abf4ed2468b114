#!/usr/bin/env bash
# Builds the native unit tests into test/native/build and runs them.
# NODE_INCLUDE_DIR in the environment overrides where the node headers lie.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build"
jobs="$(nproc 2>/dev/null || echo 4)"

configure=(-S "$here" -B "$build")
if [[ -n "${NODE_INCLUDE_DIR:-}" ]]; then
  configure+=("-DNODE_INCLUDE_DIR=$NODE_INCLUDE_DIR")
fi

cmake "${configure[@]}"
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "$jobs"

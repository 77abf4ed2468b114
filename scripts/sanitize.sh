#!/usr/bin/env bash
# Builds the modules with clang, AddressSanitizer and UBSan and runs the
# script-level suite against them. Clang, since the shipped modules come from
# Apple clang and MSVC, not from the gcc of the normal build: code whose
# meaning depends on the compiler's choices shows here. The build happens in a
# copy of the working tree, so that ./build keeps the normal modules for
# whoever else builds or tests there. Node itself is not instrumented: clang's
# shared sanitizer runtime (ASan with UBSan inside) is preloaded into it and,
# through the inherited environment, into every node process the suite starts.
# Reports go to files, so that a report from a child process whose failure a
# test expected is not lost; any report fails the run.
# SANITIZE_TREE names the folder of the copy (default: $TMPDIR/tovrix-sanitize).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

tree="${SANITIZE_TREE:-${TMPDIR:-/tmp}/tovrix-sanitize}"
reports="$tree/sanitizer-reports"

rm -rf "$tree"
mkdir -p "$tree" "$reports"
# The files git tracks or would add, as they are now (deleted ones skipped).
git -C "$repo" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    if [[ -e "$repo/$file" ]]; then printf '%s\0' "$file"; fi
  done |
  tar -C "$repo" --null -T - -cf - | tar -C "$tree" -xf -
ln -s "$repo/node_modules" "$tree/node_modules"

cd "$tree"
CC=clang CXX=clang++ LDFLAGS=-shared-libasan node_gyp rebuild -j "$jobs" --sanitize=1
node_gyp rebuild -j "$jobs" --directory test
node_gyp rebuild -j "$jobs" --directory test/frameworks

# Without the runtime, clang prints the bare name.
runtime="$(clang -print-file-name=libclang_rt.asan-x86_64.so)"
if [[ ! -f "$runtime" ]]; then
  echo "clang's shared ASan runtime is missing (libclang-rt-dev): run scripts/setup.sh" >&2
  exit 1
fi
export LD_PRELOAD="$runtime"
# Node frees not all it holds at exit, and ASan is not the first library it
# loads: neither is a fault of the modules.
export ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"

status=0
node --test --test-concurrency="$jobs" test/js/ || status=$?

if compgen -G "$reports/*" >/dev/null; then
  echo "sanitizer reports:" >&2
  cat "$reports"/* >&2
  status=1
fi
exit "$status"

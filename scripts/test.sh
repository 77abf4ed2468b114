#!/usr/bin/env bash
# Runs every test: the script-level suites against the built modules, the
# native units, and the Windows checks under mingw and wine.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$repo"

failed=()
# Where GNUstep is, the macOS build must have been built: its suites would
# otherwise skip themselves.
if command -v gnustep-config >/dev/null && [[ ! -f build/Release/tovrix_project_addon_mac.node ]]; then
  failed+=("the macOS build is missing: run scripts/setup.sh")
fi
run() {
  echo "==> $*"
  "$@" || failed+=("$*")
}

run node --test --test-concurrency="$jobs" test/js/
run bash test/native/run.sh
run bash test/win32/run.sh
run bash scripts/sanitize.sh

if ((${#failed[@]})); then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "all test suites passed"

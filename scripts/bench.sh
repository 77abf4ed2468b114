#!/usr/bin/env bash
# Builds the module, the test stand-ins and the benchmarks' own helpers, then
# runs every benchmark, or only those named (call_cost event_latency ...).
# Needs a machine set up by scripts/setup.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$repo"

node_gyp rebuild -j "$jobs"
node_gyp rebuild -j "$jobs" --directory test
node_gyp rebuild -j "$jobs" --directory bench

benchmarks=("$@")
if ((${#benchmarks[@]} == 0)); then
  benchmarks=(call_cost event_latency post_burst window_list)
fi
for benchmark in "${benchmarks[@]}"; do
  echo "==> $benchmark"
  node "bench/$benchmark.js"
done

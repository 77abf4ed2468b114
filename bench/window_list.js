'use strict';
// What one getWindowList costs against a library that fills 3 windows,
// beside a memset of the same 50 records (about 15 MB), as medians over many
// calls in one run. Run by hand, not by the test suite, after building the
// module, the stand-in library and this folder's baseline helper:
//   node-gyp rebuild --nodedir=/usr
//   node-gyp rebuild --nodedir=/usr --directory test
//   node-gyp rebuild --nodedir=/usr --directory bench
//   node bench/window_list.js [calls]

const path = require('path');
const { runScenario } = require('../test/support/scenario');

const calls = Number(process.argv[2] ?? 500);
const BASELINE = path.join(__dirname, 'build', 'Release', 'memset_baseline.node');
// Icons of 4 KB, about what a window's PNG icon takes.
const WINDOWS = [1, 2, 3].map((id) => ({ id, title: `Window ${id}`, icon: 4096 }));

// Runs in the scenario's child process, which the harness starts beside a copy
// of the stand-in; the module's trace lines go to the harness, not here.
function measure({ addon, standin, params }) {
  const baseline = require(params.baseline);
  const median = (call) => {
    const times = [];
    for (let i = 0; i < params.warmUp + params.calls; i++) {
      const start = process.hrtime.bigint();
      call();
      const end = process.hrtime.bigint();
      if (i >= params.warmUp) times.push(Number(end - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    return times[times.length >> 1];
  };
  standin.setWindows(params.windows);
  addon.initVqSdk(0, 'logs', () => {});
  const list = addon.getWindowList('');
  if (list.windowCount !== params.windows.length) throw new Error(`the stand-in filled ${list.windowCount} windows`);
  return {
    getWindowList: median(() => addon.getWindowList('')),
    memset: median(() => baseline.memsetWindowRecords()),
    bytes: baseline.recordsSize(),
  };
}

async function main() {
  const run = await runScenario(measure, {
    params: { baseline: BASELINE, windows: WINDOWS, calls, warmUp: 20 },
    timeoutMs: 600000,
  });
  if (run.code !== 0 || !run.result) throw new Error(`the measuring process failed:\n${run.stderr}`);
  const { getWindowList, memset, bytes } = run.result;
  console.log(`median of ${calls} calls each`);
  console.log(`getWindowList, 3 windows filled:           ${getWindowList.toFixed(3)} ms`);
  console.log(`memset of the same ${bytes} bytes:     ${memset.toFixed(3)} ms`);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});

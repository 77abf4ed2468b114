'use strict';
// Memory per call: 10,000 calls of each function that takes a text or a
// callback leave the process's resident size where a warm-up of twice as many
// calls left it (the first 20,000 still settle the allocators by a few
// hundred KB), in each of two batches in a row. A leak of 100 bytes a call
// would add about 1 MB to both.

const test = require('node:test');
const assert = require('node:assert/strict');
const { runScenario } = require('../support/scenario');
const { skipUnlessBuilt } = require('../frameworks/mac_scenario');

const CALLS = 10000;
const TOLERANCE = 512 * 1024;  // the smaller growth of two batches seen is up to 256 KB

// ASan keeps freed memory in quarantine, so the resident size says nothing
// under scripts/sanitize.sh; its own leak check covers the native units.
const underAsan = /lib(clang_rt\.)?asan/.test(process.env.LD_PRELOAD ?? '') && 'rss is no measure under ASan';

// Each call as a function of the module and a text; no closure, since it runs
// in the scenario's child. Texts are long enough that a copy kept costs over
// 100 bytes.
const SHARED_CALLS = {
  initVqSdk: (addon, text) => addon.initVqSdk(0, text, () => {}),
  startTovrixSession: (addon, text) =>
    addon.startTovrixSession(text, 8190, text, () => {}, () => {}, () => {}),
  setLogPosition: (addon, text) => addon.setLogPosition(1, text),
  startServerDetecting: (addon) => addon.startServerDetecting(() => {}),
  probe: (addon, text) => addon.probe(text, () => {}),
  startListenScreenLockEvent: (addon) => addon.startListenScreenLockEvent(() => {}),
  initReverse: (addon, text) => addon.initReverse(text, text),
  registerToReceiver: (addon, text) => addon.registerToReceiver(text),
  restDeviceName: (addon, text) => addon.restDeviceName(text),
  getWindowList: (addon, text) => addon.getWindowList(text),
  getWindowCount: (addon) => addon.getWindowCount(),
  deleteIcoFile: (addon, text) => addon.deleteIcoFile(text),
  asyncGetWindowList: (addon, text) => addon.asyncGetWindowList(text, () => {}),
  startConfigAirplayProxyConfiger: (addon, text) => addon.startConfigAirplayProxyConfiger(text, text),
};
const MAC_CALLS = {
  ...SHARED_CALLS,
  asyncAddVirtualMonitor: (addon) => addon.asyncAddVirtualMonitor(() => {}),
  asyncQueryDriverVersion: (addon) => addon.asyncQueryDriverVersion(() => {}),
};

// In the child: the growth of the resident size over `calls` calls, after a
// warm-up of twice as many. The stand-in's call log (or the frameworks' message
// log) is emptied every 100 calls, so that it does not grow either. The trace
// goes to /dev/null, which takes it at once: lines held for a reader that
// lags would count as growth.
async function residentGrowth({ addon, standin, params, turn }) {
  const fs = require('fs');
  fs.closeSync(1);
  if (fs.openSync('/dev/null', 'w') !== 1) throw new Error('stdout not redirected');
  require('v8').setFlagsFromString('--expose-gc');
  const gc = require('vm').runInNewContext('gc');
  const forget = standin ? standin.reset : require('../frameworks/frameworks').reset;
  const call = new Function(`return (${params.call})`)();
  addon.initVqSdk(0, 'logs', () => {});
  forget();  // the library forgets the module's callbacks: no events, no threads

  const text = `n\u00e4me-${'x'.repeat(100)}`;
  const calls = () => {
    for (let i = 1; i <= params.calls; i++) {
      call(addon, text);
      if (i % 100 === 0) forget();
    }
  };
  // Deliveries that the calls caused run first.
  const settledRss = async () => {
    await turn();
    gc();
    gc();
    return process.memoryUsage().rss;
  };
  calls();
  calls();
  // On a loaded machine the heap's own timing moves the resident size by up
  // to a megabyte either way from one batch to the next. A leak grows it in
  // every batch, so the smaller growth of two batches in a row is the measure.
  const before = await settledRss();
  calls();
  const between = await settledRss();
  calls();
  const after = await settledRss();
  return Math.min(between - before, after - between);
}

const BUILDS = [
  { module: 'win', library: 'full', calls: SHARED_CALLS, skip: underAsan },
  { module: 'mac', library: null, calls: MAC_CALLS, skip: skipUnlessBuilt || underAsan },
];

for (const { module, library, calls, skip } of BUILDS) {
  test(`${module}: ${CALLS} calls hold no memory`, { skip, concurrency: 8 }, async (t) => {
    await Promise.all(Object.entries(calls).map(([name, call]) =>
      t.test(name, async () => {
        const run = await runScenario(residentGrowth, {
          module,
          library,
          params: { call: call.toString(), calls: CALLS },
          timeoutMs: 120000,
        });
        assert.equal(run.code, 0, run.stderr);
        assert.ok(run.result < TOLERANCE,
          `${name}: ${CALLS} calls grew the process by ${(run.result / 1024).toFixed(0)} KB`);
      })));
  });
}

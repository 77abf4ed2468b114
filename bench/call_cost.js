'use strict';
// The cost of one synchronous call from script, against a NAN function that
// does nothing (goal: at most 1.5 times as long): getScreenCount over the
// stand-in sender library, with its call log switched off, beside a NAN
// function that only calls the stand-in's TovrixScreenCount; and
// getScreenCount before initVqSdk, which is the binding and the facade
// alone. Run by hand:
//   node bench/call_cost.js

const { helper, measureIsolated, median, printTable } = require('./measure');

const CALLS = 100000;  // per batch
const ROUNDS = 40;     // batches of each, taken in turn

async function measure({ addon, standin, params, library }) {
  const nanCalls = require(params.nanCalls);
  const candidates = { noop: () => nanCalls.noop(), getScreenCount: () => addon.getScreenCount() };
  if (params.bound) {
    addon.initVqSdk(0, 'logs');
    if (!nanCalls.bindScreenCount(library)) throw new Error('no TovrixScreenCount in the stand-in');
    candidates.libraryOnly = () => nanCalls.callScreenCount();
  }
  const perCallNs = Object.fromEntries(Object.keys(candidates).map((name) => [name, []]));
  for (let round = 0; round < params.rounds; round++) {
    for (const [name, call] of Object.entries(candidates)) {
      standin.reset();  // empties the call log
      standin.setRecording(false);
      const start = process.hrtime.bigint();
      for (let i = 0; i < params.calls; i++) call();
      perCallNs[name].push(Number(process.hrtime.bigint() - start) / params.calls);
    }
  }
  return perCallNs;
}

const medians = (perCallNs) =>
  Object.fromEntries(Object.entries(perCallNs).map(([name, values]) => [name, median(values)]));

(async () => {
  const params = { nanCalls: helper('nan_calls'), calls: CALLS, rounds: ROUNDS };
  const absent = medians(await measureIsolated(measure, { ...params, bound: false }));
  const bound = medians(await measureIsolated(measure, { ...params, bound: true }));
  const ns = (value) => `${value.toFixed(1)} ns`;
  const times = (value, baseline) => `${(value / baseline).toFixed(2)}x`;
  console.log(`one synchronous call, median of ${ROUNDS} batches of ${CALLS}:`);
  printTable([
    ['', 'per call', 'against the baseline'],
    ['NAN noop (baseline)', ns(absent.noop), ''],
    ['getScreenCount, library absent', ns(absent.getScreenCount),
      `${times(absent.getScreenCount, absent.noop)} (goal 1.5x)`],
    ['NAN noop (baseline), second run', ns(bound.noop), ''],
    ['NAN call of the stand-in\'s TovrixScreenCount', ns(bound.libraryOnly),
      times(bound.libraryOnly, bound.noop)],
    ['getScreenCount over the stand-in', ns(bound.getScreenCount),
      `${times(bound.getScreenCount, bound.noop)} (${times(bound.getScreenCount, bound.libraryOnly)} the NAN call of the stand-in)`],
  ]);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

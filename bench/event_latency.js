'use strict';
// The latency from a post on an SDK thread to the script callback: the
// module's session-end event, posted through the callback table that the
// module handed to the stand-in library, against an N-API threadsafe function
// fed from the same kind of thread (goal: at most 1.2 times as long, median
// and 99th percentile). Each post waits until script has the one before, and
// comes after a pause, so that it finds the loop waiting. Run by hand:
//   node bench/event_latency.js

const { helper, measureIsolated, median, percentile, printTable } = require('./measure');

const SAMPLES = 2000;  // per run
const ROUNDS = 5;      // runs of each, taken in turn
const GAP_MICROS = 200;

async function measure({ addon, params, library }) {
  const posters = require(params.posters);
  const base = process.hrtime.bigint();
  let onValue = null;
  addon.initVqSdk(0, 'logs');
  addon.startTovrixSession('10.0.0.2', 8190, '', (code) => onValue(code), () => {}, () => {});
  if (!posters.bindSessionEnd(library)) throw new Error('the stand-in holds no session-end callback');

  // Latencies in microseconds: each value is the time of its post.
  const paced = (target, latencies) => new Promise((resolve) => {
    let seen = 0;
    onValue = (postedMicros) => {
      latencies.push(Number(process.hrtime.bigint() - base) / 1000 - postedMicros);
      posters.acknowledge();
      if (++seen === params.samples) resolve();
    };
    posters.start(target, params.samples, true, params.gapMicros, base);
  });
  const latencies = { module: [], threadsafe: [] };
  const postCallNs = { module: [], threadsafe: [] };
  for (let round = 0; round < params.rounds; round++) {
    await paced('module', latencies.module);
    postCallNs.module.push(...posters.finish().postCallNs);
    await paced((value) => onValue(value), latencies.threadsafe);
    postCallNs.threadsafe.push(...posters.finish().postCallNs);
  }
  return { latencies, postCallNs };
}

(async () => {
  const { latencies, postCallNs } = await measureIsolated(measure, {
    posters: helper('posters'), samples: SAMPLES, rounds: ROUNDS, gapMicros: GAP_MICROS,
  });
  const figures = (values) => [median(values), percentile(values, 0.99)];
  const [moduleMedian, module99] = figures(latencies.module);
  const [baseMedian, base99] = figures(latencies.threadsafe);
  const us = (value) => `${value.toFixed(1)} us`;
  console.log(`post on a thread to script callback, ${ROUNDS * SAMPLES} posts each, ${GAP_MICROS} us apart:`);
  // How much of it the SDK thread spends inside the post call itself.
  const inCall = (values) => figures(values.map((ns) => ns / 1000)).map(us);
  printTable([
    ['', 'median', '99th percentile', 'in the post call: median', '99th'],
    ['N-API threadsafe function (baseline)', us(baseMedian), us(base99), ...inCall(postCallNs.threadsafe)],
    ['module (onCallEnd to session-end callback)', us(moduleMedian), us(module99), ...inCall(postCallNs.module)],
    ['ratio (goal 1.2x)', `${(moduleMedian / baseMedian).toFixed(2)}x`, `${(module99 / base99).toFixed(2)}x`],
  ]);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

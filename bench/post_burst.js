'use strict';
// A burst of a million posts from one SDK thread, as fast as it can post:
// the module's session-end event through the callback table that the module
// handed to the stand-in library, beside an N-API threadsafe function fed the
// same way. How many deliveries reach script, how long the thread posts and
// how long until script has the last value, and that the last value arrives.
// Run by hand:
//   node bench/post_burst.js

const { helper, measureIsolated, printTable } = require('./measure');

const POSTS = 1000000;

async function measure({ addon, params, library }) {
  const posters = require(params.posters);
  let onValue = null;
  addon.initVqSdk(0, 'logs');
  addon.startTovrixSession('10.0.0.2', 8190, '', (code) => onValue(code), () => {}, () => {});
  if (!posters.bindSessionEnd(library)) throw new Error('the stand-in holds no session-end callback');

  const burst = (target) => new Promise((resolve) => {
    const last = params.posts - 1;
    let deliveries = 0;
    let lastSeen = null;
    const start = process.hrtime.bigint();
    onValue = (value) => {
      deliveries++;
      lastSeen = value;
      if (value !== last) return;
      const untilLastMs = Number(process.hrtime.bigint() - start) / 1e6;
      resolve({ deliveries, lastSeen, untilLastMs, postingMs: posters.finish().postingNs / 1e6 });
    };
    posters.start(target, params.posts, false, 0, 0n);
  });
  return {
    module: await burst('module'),
    threadsafe: await burst((value) => onValue(value)),
  };
}

(async () => {
  const results = await measureIsolated(measure, { posters: helper('posters'), posts: POSTS });
  const ms = (value) => `${value.toFixed(0)} ms`;
  console.log(`a burst of ${POSTS} posts from one thread:`);
  printTable([
    ['', 'deliveries', 'thread posting', 'until the last value', 'last value'],
    ...Object.entries({
      'N-API threadsafe function': results.threadsafe,
      'module (onCallEnd)': results.module,
    }).map(([name, r]) => [name, String(r.deliveries), ms(r.postingMs), ms(r.untilLastMs), String(r.lastSeen)]),
  ]);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

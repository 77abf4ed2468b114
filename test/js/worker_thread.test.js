'use strict';
// The module on worker threads: it works on the host's main thread only. A
// worker's load throws and starts nothing, so the worker cannot arm an event
// whose delivery would then run its callback on the main thread, or leave the
// main loop, a thread or the SDK holding code that its end unloads. The
// process runs on, events that the stand-ins fire while the worker lives or
// once it has gone reach nobody, and a later load on the main thread either
// works or gets node's own error. Each scenario runs on both builds over
// their stand-ins.

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('child_process');
const path = require('path');
const { MODULES } = require('../support/scenario');
const { skipUnlessBuilt } = require('../frameworks/mac_scenario');
const { runClean } = require('./helpers/scenario_checks');
const { EVENTS } = require('./helpers/one_event');

const REPO = path.join(__dirname, '../..');

const MAIN_THREAD_ONLY = /must be loaded on the main thread/;
// What node answers a load of a module that is loaded already, or kept
// loaded, and registers itself only once.
const NODE_REFUSES = /^Module did not self-register/;

// afterRefusal: what a main-thread load gets once a refused worker has
// ended. The Windows build is unloaded with the worker and loads afresh; the
// macOS build stays loaded, since the Objective-C runtime keeps its classes,
// so node refuses it.
const BUILDS = [
  { build: 'win', library: 'full', functions: 52, afterRefusal: 'loads', skip: false },
  { build: 'mac', library: null, functions: 54, afterRefusal: 'node refuses', skip: skipUnlessBuilt },
];

// A clean run whose stderr shows no fatal error either: node can report one
// and still end with status 0.
async function runBuild({ build, library }, fn) {
  const run = await runClean(fn, {
    module: null, library, params: { build, file: path.join(REPO, MODULES[build]) },
  });
  assert.doesNotMatch(run.stderr, /FATAL ERROR/);
  return run;
}

for (const buildCase of BUILDS) {
  const { build, functions, afterRefusal, skip } = buildCase;

  test(`${build}: a worker's load throws, sets no function, and an event while it lives reaches nobody`,
    { skip }, async () => {
      const run = await runBuild(buildCase, async ({ params: { build, file }, turn }) => {
        const { loadInWorker } = require('../js/helpers/worker_load');
        const { EVENTS } = require('../js/helpers/one_event');
        const controls = EVENTS[build].controls();
        const worker = loadInWorker(build, file, { stay: true });
        const loaded = await worker.loaded;
        EVENTS[build].fire(controls);
        await turn(200);
        worker.end();
        const exitCode = await worker.ended;
        return { loaded, exitCode, events: worker.events };
      });
      const { loaded: { error, exportNames }, exitCode, events } = run.result;
      assert.equal(error.isError, true);
      assert.match(error.message, MAIN_THREAD_ONLY);
      assert.deepEqual(exportNames, []);
      assert.deepEqual(events, []);
      assert.equal(exitCode, 0);
    });

  test(`${build}: an event after the refused worker has ended, then a main-thread load`, { skip }, async () => {
    const run = await runBuild(buildCase, async ({ params: { build, file }, turn, until }) => {
      const { loadInWorker, loadHere } = require('../js/helpers/worker_load');
      const { EVENTS } = require('../js/helpers/one_event');
      const event = EVENTS[build];
      // Taken first: the controls hold the libraries the module shares with
      // them beyond the worker's end.
      const controls = event.controls();
      const worker = loadInWorker(build, file);
      await worker.loaded;
      await worker.ended;
      event.fire(controls);
      await turn(200);
      const load = loadHere(file);
      const received = [];
      if (load.exportNames) {
        event.arm(require(file), (value) => received.push(value));
        await turn(50);
        event.fire(controls);
        await until(() => received.length > 0, 2000);
      }
      await turn(200);
      return { load, received };
    });
    const { load, received } = run.result;
    if (afterRefusal === 'loads') {
      assert.equal(load.exportNames.length, functions);
      assert.deepEqual(received, [EVENTS[build].delivered]);
    } else {
      assert.match(load.error, NODE_REFUSES);
    }
  });

  test(`${build}: a main-thread load while the refused worker lives gets node's error`, { skip }, async () => {
    const run = await runBuild(buildCase, async ({ params: { build, file }, turn }) => {
      const { loadInWorker, loadHere } = require('../js/helpers/worker_load');
      const worker = loadInWorker(build, file, { stay: true });
      const { error } = await worker.loaded;
      const whileAlive = loadHere(file);
      worker.end();
      await worker.ended;
      await turn(200);
      return { error, whileAlive, afterEnd: loadHere(file) };
    });
    const { error, whileAlive, afterEnd } = run.result;
    assert.match(error.message, MAIN_THREAD_ONLY);
    assert.match(whileAlive.error, NODE_REFUSES);
    if (afterRefusal === 'loads') assert.equal(afterEnd.exportNames.length, functions);
    else assert.match(afterEnd.error, NODE_REFUSES);
  });

  // A refused load must leave no handle on the main thread's loop, also when
  // the worker goes on as if the load had worked.
  test(`${build}: a script that loads the module only in a worker ends by itself`, { skip }, async () => {
    const file = path.join(REPO, MODULES[build]);
    const source = `
      const { Worker } = require('worker_threads');
      new Worker(\`
        const { EVENTS } = require(${JSON.stringify(require.resolve('./helpers/one_event'))});
        try {
          EVENTS[${JSON.stringify(build)}].arm(require(${JSON.stringify(file)}), () => {});
        } catch {}\`, { eval: true });`;
    const child = spawn(process.execPath, ['-e', source], { stdio: 'ignore' });
    const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    const stillRunning = new Promise((resolve) => setTimeout(resolve, 5000, 'running'));
    const state = await Promise.race([ended, stillRunning]);
    child.kill('SIGKILL');
    assert.deepEqual(state, { code: 0, signal: null });
  });
}

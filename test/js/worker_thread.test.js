'use strict';
// The module on worker threads: it works on the host's main thread only. A
// worker's load throws and starts nothing, the process runs on, events that
// the stand-ins fire after the worker has gone harm nothing, and a load on
// the main thread, before or after, stays sound. Each scenario runs on both
// builds over their stand-ins.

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

function runBuild({ build, library }, fn) {
  return runClean(fn, {
    module: null, library, params: { build, file: path.join(REPO, MODULES[build]) },
  });
}

for (const spec of BUILDS) {
  const { build, functions, afterRefusal, skip } = spec;

  test(`${build}: a worker's load throws, sets no function, and the process runs on`, { skip }, async () => {
    const run = await runBuild(spec, async ({ params: { file }, turn }) => {
      const { loadInWorker } = require('../js/helpers/worker_load');
      const worker = loadInWorker(file);
      const loaded = await worker.loaded;
      const exitCode = await worker.ended;
      await turn(200);
      return { loaded, exitCode };
    });
    const { loaded: { error, exportNames }, exitCode } = run.result;
    assert.equal(error.isError, true);
    assert.match(error.message, MAIN_THREAD_ONLY);
    assert.deepEqual(exportNames, []);
    assert.equal(exitCode, 0);
  });

  test(`${build}: events after the refused worker has ended, then a main-thread load`, { skip }, async () => {
    const run = await runBuild(spec, async ({ params: { build, file }, turn, until }) => {
      const { loadInWorker, loadHere } = require('../js/helpers/worker_load');
      const { EVENTS } = require('../js/helpers/one_event');
      const event = EVENTS[build];
      // Taken first: the controls hold the libraries the module shares with
      // them beyond the worker's end.
      const controls = event.controls();
      const worker = loadInWorker(file);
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
    const run = await runBuild(spec, async ({ params: { file }, turn }) => {
      const { loadInWorker, loadHere } = require('../js/helpers/worker_load');
      const worker = loadInWorker(file, { stay: true });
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

  test(`${build}: a main-thread load, then a worker's: the main thread's module keeps working`,
    { skip }, async () => {
      const run = await runBuild(spec, async ({ params: { build, file }, turn, until }) => {
        const { loadInWorker } = require('../js/helpers/worker_load');
        const { EVENTS } = require('../js/helpers/one_event');
        const event = EVENTS[build];
        const addon = require(file);
        const controls = event.controls();
        const received = [];
        event.arm(addon, (value) => received.push(value));
        const worker = loadInWorker(file);
        const loaded = await worker.loaded;
        await worker.ended;
        await turn(200);
        event.fire(controls);
        await until(() => received.length > 0, 2000);
        await turn(200);
        return { loaded, received, functions: Object.keys(addon).length };
      });
      const { loaded, received, functions: kept } = run.result;
      assert.match(loaded.error.message, NODE_REFUSES);
      assert.deepEqual(loaded.exportNames, []);
      assert.deepEqual(received, [EVENTS[build].delivered]);
      assert.equal(kept, functions);
    });

  // A refused load must leave no handle on the main thread's loop.
  test(`${build}: a script that loads the module only in a worker ends by itself`, { skip }, async () => {
    const file = path.join(REPO, MODULES[build]);
    const source = `
      const { Worker } = require('worker_threads');
      new Worker('try { require(${JSON.stringify(file)}); } catch {}', { eval: true });`;
    const child = spawn(process.execPath, ['-e', source], { stdio: 'ignore' });
    const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    const stillRunning = new Promise((resolve) => setTimeout(resolve, 5000, 'running'));
    const state = await Promise.race([ended, stillRunning]);
    child.kill('SIGKILL');
    assert.deepEqual(state, { code: 0, signal: null });
  });
}

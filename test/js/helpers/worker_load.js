'use strict';
// Runs inside scenarios (fn requires it as '../js/helpers/worker_load'): loads
// a module file on a new worker thread by require's own steps, keeping the
// module object, so that its exports can be looked at after the load threw.
// Where the load succeeds, the worker goes on as a script would: it arms the
// build's event (helpers/one_event.js) with a callback of its own.

const { Worker } = require('worker_threads');

const WORKER_SOURCE = `
const { parentPort, workerData } = require('worker_threads');
const { Module } = require('module');
const { EVENTS } = require(workerData.eventsFile);
const module = new Module(workerData.file);
let error = null;
try {
  module.load(workerData.file);
} catch (thrown) {
  error = { isError: thrown instanceof Error, message: String(thrown && thrown.message) };
}
if (error === null) {
  EVENTS[workerData.build].arm(module.exports, (value) => parentPort.postMessage({ event: value }));
}
parentPort.postMessage({ loaded: { error, exportNames: Object.getOwnPropertyNames(module.exports) } });
// A listener keeps the worker alive until the parent says end.
if (workerData.stay) parentPort.once('message', () => parentPort.close());
`;

// Loads the module file of `build` ('win' or 'mac') on a new worker.
// Resolves `loaded` to {error: null | {isError, message}, exportNames} and
// `ended` to the worker's exit code; `events` lists the values that reached
// the worker's callback. With stay, the worker lives on after the load until
// end() is called.
function loadInWorker(build, file, { stay = false } = {}) {
  const workerData = { build, file, stay, eventsFile: require.resolve('./one_event') };
  const worker = new Worker(WORKER_SOURCE, { eval: true, workerData });
  const events = [];
  const loaded = new Promise((resolve, reject) => {
    worker.on('message', (message) => {
      if ('event' in message) events.push(message.event);
      else resolve(message.loaded);
    });
    worker.once('error', reject);
  });
  const ended = new Promise((resolve) => worker.once('exit', resolve));
  return { loaded, ended, events, end: () => worker.postMessage('end') };
}

// require on this thread: {exportNames} or {error: message}.
function loadHere(file) {
  try {
    return { exportNames: Object.keys(require(file)) };
  } catch (error) {
    return { error: error.message };
  }
}

module.exports = { loadInWorker, loadHere };

'use strict';
// Runs inside scenarios (fn requires it as '../js/helpers/worker_load'): loads
// a module file on a new worker thread by require's own steps, keeping the
// module object, so that its exports can be looked at after the load threw.

const { Worker } = require('worker_threads');

const WORKER_SOURCE = `
const { parentPort, workerData } = require('worker_threads');
const { Module } = require('module');
const module = new Module(workerData.file);
let error = null;
try {
  module.load(workerData.file);
} catch (thrown) {
  error = { isError: thrown instanceof Error, message: String(thrown && thrown.message) };
}
parentPort.postMessage({ error, exportNames: Object.getOwnPropertyNames(module.exports) });
// A listener keeps the worker alive until the parent says end.
if (workerData.stay) parentPort.once('message', () => parentPort.close());
`;

// Resolves `loaded` to {error: null | {isError, message}, exportNames} and
// `ended` to the worker's exit code. With stay, the worker lives on after the
// load until end() is called.
function loadInWorker(file, { stay = false } = {}) {
  const worker = new Worker(WORKER_SOURCE, { eval: true, workerData: { file, stay } });
  const loaded = new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  const ended = new Promise((resolve) => worker.once('exit', resolve));
  return { loaded, ended, end: () => worker.postMessage('end') };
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

'use strict';
// The test side of scenarios: runs that must end cleanly, and the module's
// trace lines read from their stdout.

const assert = require('node:assert/strict');
const { runScenario } = require('../../support/scenario');

// runScenario, then checks that the child ended as the harness ends it, with
// code 0: not by a crash, a signal or the timeout.
async function runClean(fn, options) {
  const run = await runScenario(fn, options);
  assert.equal(run.timedOut, false, `the scenario timed out\n${run.stderr}`);
  assert.equal(run.signal, null, `the scenario was killed by ${run.signal}\n${run.stderr}`);
  assert.equal(run.code, 0, `the scenario failed\n${run.stderr}`);
  return run;
}

function traceLines(stdout) {
  return stdout === '' ? [] : stdout.replace(/\n$/, '').split('\n');
}

// The lines after the first one equal to `line`.
function linesAfter(stdout, line) {
  const lines = traceLines(stdout);
  const index = lines.indexOf(line);
  assert.notEqual(index, -1, `no line "${line}" in:\n${stdout}`);
  return lines.slice(index + 1);
}

// Matches `prefix` followed by a pointer value other than the null one.
function pointerLine(prefix) {
  return new RegExp(`^${prefix}(?!0$)\\S+$`);
}

// The trace is exactly `expected`: texts, or patterns for the pointer lines.
function assertTrace(stdout, expected) {
  const lines = traceLines(stdout);
  const shown = lines.map((line, i) => (expected[i] instanceof RegExp && expected[i].test(line) ? expected[i] : line));
  assert.deepEqual(shown, expected);
}

// Sorts logged calls [name, ...args] by name, for deliveries of one loop
// turn, whose order across records is libuv's.
function byName(calls) {
  return [...calls].sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
}

module.exports = { runClean, traceLines, linesAfter, pointerLine, assertTrace, byName };

'use strict';
// Runs a table of script calls against the module in one scenario and checks,
// row by row, what each call returned and which stand-in entry point it
// reached with which arguments; then the scenario's whole standard output.

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { runScenario } = require('../../support/scenario');

// The control-manager handle that the stand-in hands out in these tables, so
// that a handle passed on is told apart from a constant.
const HANDLE = 4242;

const START = { call: "initVqSdk(0, 'logs', fn)" };

// The loader's lines for a start that finds the stand-in in the scenario's
// folder; pointers vary from run to run.
function loaderLines(cwd, { hasSwitchTransMode = true } = {}) {
  const folder = path.join(fs.realpathSync(path.dirname(cwd)), path.basename(cwd));
  return [
    'set transform mode is 0',
    `path = ${folder}/VQSDK/windows/lib_32`,
    /^dll = 0x[0-9a-f]+$/,
    ...(hasSwitchTransMode ? [/^switch_transmode_fun = 0x[0-9a-f]+$/] : []),
    `libHander = ${HANDLE}`,
  ];
}

// Compares stdout line by line with `expected` (strings, or RegExps for
// lines that hold pointers).
function assertLines(stdout, expected) {
  assert.ok(stdout === '' || stdout.endsWith('\n'), `stdout ends with a line break: ${stdout}`);
  const lines = stdout === '' ? [] : stdout.slice(0, -1).split('\n');
  const seen = lines.map((line, i) =>
    (expected[i] instanceof RegExp && expected[i].test(line) ? expected[i] : line));
  assert.deepEqual(seen, expected);
}

// Rows: {call, setup, answer, entry}. `call` is the source of a call on the
// module ("setMirrorMode(2)"), where `fn` is a function that is never called;
// `setup` is source run first with `standin` in scope; `answer` is what
// `entry` answers from then on. Resolves to {run, outcomes}: per row
// {type, value} or {threw}, and the stand-in calls that the row made.
async function runRows(rows, { library = 'full' } = {}) {
  const run = await runScenario(({ addon, standin, params }) => {
    standin.setResult('TovrixCreateControlManagerIntf', params.handle);
    const fn = () => {};
    return params.rows.map((row) => {
      if (row.setup) new Function('standin', row.setup)(standin);
      if (row.answer !== undefined) standin.setResult(row.entry, row.answer);
      const before = standin.calls().length;
      const outcome = {};
      try {
        const value = new Function('addon', 'fn', `return addon.${row.call};`)(addon, fn);
        Object.assign(outcome, { type: typeof value, value });
      } catch (error) {
        outcome.threw = String(error);
      }
      outcome.calls = standin.calls().slice(before);
      return outcome;
    });
  }, { library, params: { rows, handle: HANDLE } });
  assert.equal(run.code, 0, run.stderr);
  return { run, outcomes: run.result };
}

// Rows as runRows takes them, each with what it must give:
//   result: the script result (undefined, a number or a string);
//   entry, args: the one entry point called, with its arguments after the
//     handle (handle: false for those that take none; texts as strings);
//     no entry: no call.
// The START row is checked only for having run.
function assertRows(rows, outcomes) {
  rows.forEach((row, i) => {
    const { threw, type, value, calls } = outcomes[i];
    assert.equal(threw, undefined, row.call);
    if (row === START) return;
    assert.equal(type, typeof row.result, row.call);
    assert.equal(value, row.result, row.call);
    const args = (row.args ?? []).map((arg) => (typeof arg === 'string' ? Buffer.from(arg) : arg));
    const expected = row.entry
      ? [{ name: row.entry, args: row.handle === false ? args : [HANDLE, ...args] }]
      : [];
    assert.deepEqual(calls, expected, row.call);
  });
}

// The trace lines that the rows expect (row.lines), in order.
const linesOf = (rows) => rows.flatMap((row) => row.lines ?? []);

module.exports = { HANDLE, START, loaderLines, assertLines, runRows, assertRows, linesOf };
